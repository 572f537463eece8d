// The sorter without a widget: the order a sibling list takes from the owner's comparison
// and sort numbers, and how many questions the owner is asked on the way.
#include "treeview/LazyNodeStore.h"
#include "treeview/LazyTreeSorting.h"
#include "treeview/LazyTreeViewState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {

// Nodes named by one letter; the owner orders them by the letter, ignoring case, so 'a'
// and 'A' are equal, and hands out the sort numbers in `keys` (a name without one has
// none). The host records what it is asked.
class SortFixture : public TLazyTreeSortOwner, public TLazyTreeSortHost {
public:
  SortFixture() {
    store.SetNodeDataSize(sizeof(char));
    store.Root()->Include(nsHasChildren);
  }
  PLazyNode Add(PLazyNode parent, const std::string& names) {
    PLazyNode last = nullptr;
    for (char name : names) {
      last = store.NewNode();
      *static_cast<char*>(store.NodeData(last)) = name;
      last->Include(nsInitialized);
      store.Link(last, parent, amAddChildLast);
      parent->Include(nsHasChildren);
    }
    return last;
  }
  char Name(PLazyNode node) const { return *static_cast<char*>(store.NodeData(node)); }
  std::string Order(PLazyNode parent) const {
    std::string order;
    std::uint32_t index = 0;
    for (PLazyNode run = parent->FirstChild; run; run = run->NextSibling, ++index) {
      order += Name(run);
      EXPECT_EQ(run->Index, index);
      EXPECT_EQ(run->Parent, parent);
      if (run->NextSibling) {
        EXPECT_EQ(run->NextSibling->PrevSibling, run);
      }
    }
    EXPECT_EQ(parent->LastChild ? parent->LastChild->NextSibling : nullptr, nullptr);
    return order;
  }

  TLazyNodeStore store{nullptr};
  TLazyTreeViewState view;
  TLazyTreeSorter sorter{*this, *this, store, view};
  std::map<char, std::int64_t> keys;
  bool everyNodeKeyed = false;
  int comparisons = 0;
  int keysAsked = 0;
  int askedColumn = -99;
  bool editEnds = true;
  std::string asked;  // what the host heard besides the owner's questions

private:
  int DoCompare(PLazyNode a, PLazyNode b, int column) override {
    ++comparisons;
    askedColumn = column;
    // With a number for every node, equal numbers are all the owner still has to order.
    if (everyNodeKeyed) {
      EXPECT_EQ(keys[Name(a)], keys[Name(b)]);
    }
    return std::tolower(Name(a)) - std::tolower(Name(b));
  }
  bool DoGetSortKey(PLazyNode node, int column, std::int64_t& key) override {
    ++keysAsked;
    askedColumn = column;
    auto it = keys.find(Name(node));
    if (it == keys.end()) return false;
    key = it->second;
    return true;
  }
  bool EndEditBeforeSort() override {
    asked += 'E';
    return editEnds;
  }
  void InitializeNode(PLazyNode node) override {
    node->Include(nsInitialized);
    asked += Name(node);
  }
  void InitializeChildren(PLazyNode node) override { asked += std::string("+") + Name(node); }
  void StopValidation() override { asked += 'S'; }
  void RestartValidation() override { asked += 'R'; }
  void InvalidateCache() override { asked += 'C'; }
  void InvalidateTree() override { asked += 'T'; }
};

struct SiblingCase {
  const char* name;
  const char* siblings;
  std::map<char, std::int64_t> keys;
  bool ascending;
  const char* order;
  int comparisons;
  int keysAsked;
};
const SiblingCase kSiblingCases[] = {
    {"reversed list, no sort numbers", "dcba", {}, true, "abcd", 4, 1},
    {"descending", "abcd", {}, false, "dcba", 4, 1},
    {"equal names keep their order ascending", "BaAb", {}, true, "aABb", 5, 1},
    {"equal names keep their order descending", "BaAb", {}, false, "BbaA", 5, 1},
    {"distinct sort numbers: no comparison", "dcba", {{'a', 3}, {'b', 1}, {'c', 2}, {'d', 0}}, true, "dbca", 0, 4},
    {"distinct sort numbers descending", "dcba", {{'a', 3}, {'b', 1}, {'c', 2}, {'d', 0}}, false, "acbd", 0, 4},
    {"negative numbers come first", "abc", {{'a', 5}, {'b', -7}, {'c', 0}}, true, "bca", 0, 3},
    {"equal numbers are compared among themselves", "dcba", {{'a', 1}, {'b', 1}, {'c', 2}, {'d', 2}}, true, "abcd", 2,
     4},
    {"one node without a number: the comparison sorts all", "dcba", {{'d', 0}, {'c', 1}}, true, "abcd", 4, 3},
    {"a single child asks nothing", "a", {}, true, "a", 0, 0},
};

TEST(Sorter, SiblingListTakesTheOwnersOrder) {
  for (const SiblingCase& c : kSiblingCases) {
    SCOPED_TRACE(c.name);
    SortFixture f;
    f.Add(f.store.Root(), c.siblings);
    f.keys = c.keys;
    f.everyNodeKeyed = c.keys.size() == std::string(c.siblings).size();
    f.sorter.SortChildren(nullptr, 3, c.ascending, false);
    EXPECT_EQ(f.Order(f.store.Root()), c.order);
    EXPECT_EQ(f.comparisons, c.comparisons);
    EXPECT_EQ(f.keysAsked, c.keysAsked);
    if (c.comparisons + c.keysAsked > 0) {
      EXPECT_EQ(f.askedColumn, 3);
    }
  }
}

TEST(Sorter, AnEditThatWillNotEndLeavesTheOrder) {
  SortFixture f;
  f.Add(f.store.Root(), "cba");
  f.editEnds = false;
  f.sorter.SortChildren(nullptr, 0, true, true);
  EXPECT_EQ(f.Order(f.store.Root()), "cba");
  EXPECT_EQ(f.comparisons, 0);
  EXPECT_EQ(f.asked, "E");
}

TEST(Sorter, InitialisesChildrenFirstAndRepaintsOutsideAnUpdate) {
  SortFixture f;
  PLazyNode b = f.Add(f.store.Root(), "b");
  f.Add(f.store.Root(), "a")->Exclude(nsInitialized);
  f.sorter.SortChildren(nullptr, 0, true, true);
  EXPECT_EQ(f.Order(f.store.Root()), "ab");
  EXPECT_EQ(f.asked, "EaSCRT");  // the links change only after initialising, which may restart the cache
  f.asked.clear();
  f.view.updateCount = 1;  // inside an update the cache and the rows wait for its end
  f.Add(b, "yx");
  f.sorter.SortChildren(b, 0, true, false);
  EXPECT_EQ(f.Order(b), "xy");
  EXPECT_EQ(f.asked, "ESC");
}

TEST(Sorter, WholeTreeSortsInitialisedLevelsAsOneUpdate) {
  SortFixture f;
  PLazyNode b = f.Add(f.store.Root(), "b");
  f.Add(b, "zyx");
  PLazyNode a = f.Add(f.store.Root(), "a");
  f.Add(a, "qp");
  a->Exclude(nsInitialized);  // its children stay as they are
  f.sorter.SortTree(0, true, false);
  EXPECT_EQ(f.Order(f.store.Root()), "ab");
  EXPECT_EQ(f.Order(b), "xyz");
  EXPECT_EQ(f.Order(a), "qp");
  EXPECT_EQ(f.view.updateCount, 0);
  // One restart and one repaint, at the end.
  EXPECT_EQ(std::count(f.asked.begin(), f.asked.end(), 'T'), 1);
  EXPECT_EQ(f.asked.back(), 'T');
}

TEST(Sorter, ColumnBelowMinusOneLeavesTheOrder) {
  SortFixture f;
  f.Add(f.store.Root(), "ba");
  f.sorter.SortTree(-2, true, false);
  EXPECT_EQ(f.Order(f.store.Root()), "ba");
  EXPECT_EQ(f.comparisons + f.keysAsked, 0);
  EXPECT_EQ(f.asked, "CRT");
}

}  // namespace
