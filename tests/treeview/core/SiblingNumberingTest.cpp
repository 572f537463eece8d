// Sibling numbers that the node store brings up to date only when a position is asked
// for, against a numbering of the whole list: before anything is numbered every order
// comparison answers as the positions do (and writes no number), and every position
// asked for afterwards, in any order, is the node's place.
#include "support/CaseName.h"
#include "treeview/LazyNodeStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

// Builds 60 children under the root and 30 under rows[3], so each change acts on a list long
// enough to have a middle and also on a second level; removed nodes are collected so the
// destructor can free them.
class Siblings {
public:
  Siblings() {
    // Nodes carry no owner data, since only links and sibling numbers are checked.
    store.SetNodeDataSize(0);
    for (int i = 0; i < 60; ++i) rows.push_back(Add(store.Root(), amAddChildLast));
    parent = rows[3];
    for (int i = 0; i < 30; ++i) nested.push_back(Add(parent, amAddChildLast));
  }
  ~Siblings() {
    // Only nodes taken out through Remove are freed here; nodes still linked are not.
    for (PLazyNode node : unlinked) store.FreeNode(node);
  }
  PLazyNode Add(PLazyNode destination, TLTNodeAttachMode mode) {
    PLazyNode node = store.NewNode();
    store.Link(node, destination, mode);
    return node;
  }
  // Callers pass reindex false to leave the following siblings numbered as before, as a caller
  // deleting many nodes at once does.
  void Remove(PLazyNode node, bool reindex = true) {
    store.Unlink(node, reindex);
    unlinked.push_back(node);
  }
  // The node is renumbered out, relinked and stays in use, so it is not added to unlinked.
  void Move(PLazyNode node, PLazyNode destination, TLTNodeAttachMode mode) {
    store.Unlink(node, true);
    store.Link(node, destination, mode);
  }

  TLazyNodeStore store{nullptr};
  std::vector<PLazyNode> rows;    // the root's children as first made
  PLazyNode parent = nullptr;     // rows[3]
  std::vector<PLazyNode> nested;  // its children as first made
  std::vector<PLazyNode> unlinked;
};

// The link order is the truth that every number and comparison is checked against.
std::vector<PLazyNode> ChildrenOf(PLazyNode parent) {
  std::vector<PLazyNode> children;
  for (PLazyNode run = parent->FirstChild; run; run = run->NextSibling) children.push_back(run);
  return children;
}

// Reads Index directly rather than through IndexOf, so reading the numbers does not bring them up
// to date.
std::vector<std::uint32_t> NumbersOf(const std::vector<PLazyNode>& nodes) {
  std::vector<std::uint32_t> numbers;
  for (PLazyNode node : nodes) numbers.push_back(node->Index);
  return numbers;
}

// Every pair of children compares as their places do, and nothing was numbered for it.
void ExpectOrderAsPlaces(const TLazyNodeStore& store, PLazyNode parent) {
  const std::vector<PLazyNode> children = ChildrenOf(parent);
  const std::vector<std::uint32_t> before = NumbersOf(children);
  // Each child is compared with every child, itself included: order < 0 must hold exactly when i <
  // j, and 0 only when i == j.
  for (std::size_t i = 0; i < children.size(); ++i)
    for (std::size_t j = 0; j < children.size(); ++j) {
      const int order = store.CompareSiblings(children[i], children[j]);
      ASSERT_EQ(order < 0, i < j) << i << " against " << j;
      ASSERT_EQ(order == 0, i == j) << i << " against " << j;
    }
  // Comparing must not have written any sibling number.
  EXPECT_EQ(NumbersOf(children), before);
}

// Positions asked from the middle outwards (so some lie before what is pending and some
// after), then all of them again.
void ExpectPlaces(const TLazyNodeStore& store, PLazyNode parent) {
  const std::vector<PLazyNode> children = ChildrenOf(parent);
  const std::size_t middle = children.size() / 2;
  for (std::size_t step = 0; step < children.size(); ++step) {
    // For 6 children, middle is 3 and the steps ask places 3, 2, 4, 1, 5, 0; for 5 children,
    // middle is 2 and they ask 2, 1, 3, 0, 4.
    const std::size_t i = step % 2 ? middle - 1 - step / 2 : middle + step / 2;
    ASSERT_EQ(store.IndexOf(children[i]), i);
  }
  // Once every position has been asked, each stored Index must already equal its place.
  for (std::size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->Index, i);
}

struct NumberingCase {
  const char* name;
  std::function<void(Siblings&)> change;
};

// Lets gtest print a case by its name instead of the bytes of its std::function.
void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }

class SiblingNumbering : public testing::TestWithParam<NumberingCase> {};

// Order is checked before places, while nothing has been numbered, and both lists are checked, so
// a change at one level must leave the other intact.
TEST_P(SiblingNumbering, GivesWhatAWholeRenumberingGives) {
  Siblings s;
  GetParam().change(s);
  for (PLazyNode parent : {s.store.Root(), s.parent}) {
    SCOPED_TRACE(parent == s.parent ? "nested" : "top level");
    ExpectOrderAsPlaces(s.store, parent);
    ExpectPlaces(s.store, parent);
  }
}

const NumberingCase kNumberingCases[] = {
    {"insert before the middle", [](Siblings& s) { s.Add(s.rows[30], amInsertBefore); }},
    {"insert after the middle", [](Siblings& s) { s.Add(s.rows[30], amInsertAfter); }},
    {"first child", [](Siblings& s) { s.Add(s.store.Root(), amAddChildFirst); }},
    {"last child", [](Siblings& s) { s.Add(s.store.Root(), amAddChildLast); }},
    {"many before one node",
     [](Siblings& s) {
       // Each new node goes directly before rows[30], so they line up after one another in front
       // of it.
       for (int i = 0; i < 25; ++i) s.Add(s.rows[30], amInsertBefore);
     }},
    {"many after one node",
     [](Siblings& s) {
       for (int i = 0; i < 25; ++i) s.Add(s.rows[30], amInsertAfter);
     }},
    {"many at the front",
     [](Siblings& s) {
       for (int i = 0; i < 25; ++i) s.Add(s.store.Root(), amAddChildFirst);
     }},
    {"each before the one added last",
     [](Siblings& s) {
       PLazyNode at = s.rows[30];
       // Each new node goes before the previous one, so the inserts grow towards the front.
       for (int i = 0; i < 25; ++i) at = s.Add(at, amInsertBefore);
     }},
    {"inserts all over, then appends",
     [](Siblings& s) {
       // Touches rows 0, 7, …, 56, inserting after the odd ones and before the even ones.
       for (std::size_t i = 0; i < s.rows.size(); i += 7) s.Add(s.rows[i], i % 2 ? amInsertAfter : amInsertBefore);
       for (int i = 0; i < 5; ++i) s.Add(s.store.Root(), amAddChildLast);
     }},
    {"delete in the middle", [](Siblings& s) { s.Remove(s.rows[30]); }},
    {"delete the first and the last",
     [](Siblings& s) {
       s.Remove(s.rows.front());
       s.Remove(s.rows.back());
     }},
    {"delete the node the numbering is pending from",
     [](Siblings& s) {
       PLazyNode added = s.Add(s.rows[30], amInsertBefore);
       // The node inserted last is removed at once without renumbering.
       s.Remove(added, false);
     }},
    {"delete the last node while the ones before are pending",
     [](Siblings& s) {
       s.Add(s.rows[58], amInsertBefore);
       // rows[59] is the last child, removed without renumbering after an insert before rows[58].
       s.Remove(s.rows[59], false);
     }},
    {"a selection deleted from the last, renumbering at the first",
     [](Siblings& s) {
       // Removed from the highest place down without renumbering; only the last removal, the
       // earliest place, renumbers.
       for (std::size_t i : {40u, 35u, 20u}) s.Remove(s.rows[i], false);
       s.Remove(s.rows[10], true);
     }},
    {"delete and put back, as an undo does",
     [](Siblings& s) {
       // rows[31] is taken before the unlink, so linking before it puts rows[30] back at place 30.
       PLazyNode next = s.rows[31];
       s.store.Unlink(s.rows[30], true);
       s.store.Link(s.rows[30], next, amInsertBefore);
     }},
    {"insert, then its undo",
     [](Siblings& s) {
       // Each insert is undone straight away, at two different places.
       s.Remove(s.Add(s.rows[30], amInsertBefore));
       s.Remove(s.Add(s.rows[10], amInsertAfter));
     }},
    {"moves down and up",
     [](Siblings& s) {
       s.Move(s.rows[5], s.rows[50], amInsertAfter);
       s.Move(s.rows[55], s.rows[2], amInsertBefore);
       // Moving rows[30] after rows[31] swaps the two.
       s.Move(s.rows[30], s.rows[30 + 1], amInsertAfter);
     }},
    {"reversed by moving each to the front",
     [](Siblings& s) {
       // Moving each row to the front in its first order reverses the list, leaving rows[59]
       // first.
       for (PLazyNode row : s.rows) s.Move(row, s.store.Root(), amAddChildFirst);
     }},
    {"moves between parents",
     [](Siblings& s) {
       // nested[4] leaves the nested list, rows[41] joins it after nested[20] and rows[42] becomes
       // its first child.
       s.Move(s.nested[4], s.rows[40], amInsertBefore);
       s.Move(s.rows[41], s.nested[20], amInsertAfter);
       s.Move(s.rows[42], s.parent, amAddChildFirst);
     }},
    {"positions read between the changes",
     [](Siblings& s) {
       s.Add(s.rows[30], amInsertBefore);
       EXPECT_EQ(s.store.IndexOf(s.rows[10]), 10u);  // before what is pending
       // One node went before rows[30]: rows[10] keeps 10 and rows[50] moves from 50 to 51.
       EXPECT_EQ(s.store.IndexOf(s.rows[50]), 51u);
       s.Add(s.rows[20], amInsertAfter);
       s.Remove(s.rows[40]);
       // The node after rows[20] pushes rows[21] to 22; the insert before rows[30] and the removal
       // of rows[40] lie after it.
       EXPECT_EQ(s.store.IndexOf(s.rows[21]), 22u);
       s.Add(s.rows[21], amInsertBefore);
       s.Add(s.rows[21], amInsertBefore);
     }},
    {"both levels pending at once",
     [](Siblings& s) {
       s.Add(s.nested[10], amInsertBefore);
       s.Add(s.rows[10], amInsertBefore);
       s.Remove(s.nested[3]);
       s.Add(s.parent, amAddChildFirst);
     }},
    {"a parent emptied while pending, then filled",
     [](Siblings& s) {
       s.Add(s.nested[10], amInsertBefore);
       // ChildrenOf copies the list first, so removing while walking it is fine.
       for (PLazyNode child : ChildrenOf(s.parent)) s.Remove(child);
       // The first child goes into an empty list; the next two go to its front.
       for (int i = 0; i < 3; ++i) s.Add(s.parent, i ? amAddChildFirst : amAddChildLast);
     }},
    {"renumbered whole, as a sort does",
     [](Siblings& s) {
       s.Add(s.rows[30], amInsertBefore);
       std::uint32_t index = 0;
       // Numbers written by hand as a sort does, then reported to the store, so the following
       // insert must build on them.
       for (PLazyNode run = s.store.Root()->FirstChild; run; run = run->NextSibling) run->Index = index++;
       s.store.ChildrenRenumbered(s.store.Root());
       s.Add(s.rows[20], amInsertBefore);
     }},
};
INSTANTIATE_TEST_SUITE_P(Changes, SiblingNumbering, testing::ValuesIn(kNumberingCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// A long mix of inserts, deletes and moves, with positions and orders asked now and then,
// against a plain list kept beside the store.
TEST(SiblingNumberingMix, AgreesWithAPlainListThroughout) {
  TLazyNodeStore store(nullptr);
  store.SetNodeDataSize(0);
  std::vector<PLazyNode> list;
  std::vector<PLazyNode> spare;
  // A fixed seed makes every run take the same steps.
  std::mt19937 random(42);
  auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  for (int step = 0; step < 4000; ++step) {
    // Below 20 nodes only inserts happen, so the delete, order and position picks never see an
    // empty list; otherwise kinds 0–4 insert, 5–7 delete or move, 8 compares and 9 asks a
    // position.
    const unsigned kind = list.size() < 20 ? 0 : random() % 10;
    if (kind <= 4) {  // insert somewhere
      PLazyNode node = spare.empty() ? store.NewNode() : spare.back();
      if (!spare.empty()) spare.pop_back();
      const std::size_t at = list.empty() ? 0 : pick(list.size());
      // One of four modes is drawn; the place below handles before, after and first, and treats
      // any other as last.
      const TLTNodeAttachMode mode = list.empty() ? amAddChildLast : static_cast<TLTNodeAttachMode>(1 + random() % 4);
      // Child modes attach to the root, the others to the drawn node.
      PLazyNode destination = list.empty() || mode == amAddChildFirst || mode == amAddChildLast ? store.Root() : list[at];
      store.Link(node, destination, mode);
      const std::size_t place = mode == amInsertBefore  ? at
                                : mode == amInsertAfter ? at + 1
                                : mode == amAddChildFirst ? 0
                                                          : list.size();
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), node);
    } else if (kind <= 7) {  // delete or move
      const std::size_t at = pick(list.size());
      PLazyNode node = list[at];
      store.Unlink(node, true);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
      if (kind == 7) {
        // The list has already lost the node, and at least 19 remain, so to is a valid
        // destination.
        const std::size_t to = pick(list.size());
        store.Link(node, list[to], amInsertBefore);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), node);
      } else {
        // Removed nodes are kept to be linked again by later inserts and freed at the end.
        spare.push_back(node);
      }
    } else if (kind == 8) {  // an order asked
      const std::size_t a = pick(list.size()), b = pick(list.size());
      ASSERT_EQ(store.CompareSiblings(list[a], list[b]) < 0, a < b) << "step " << step;
    } else {  // a position asked
      const std::size_t at = pick(list.size());
      ASSERT_EQ(store.IndexOf(list[at]), at) << "step " << step;
    }
  }
  // After the mix, the whole list is checked as the parameterised cases check theirs.
  ExpectOrderAsPlaces(store, store.Root());
  ExpectPlaces(store, store.Root());
  for (PLazyNode node : spare) store.FreeNode(node);
}

}  // namespace
