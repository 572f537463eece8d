// The audit of the running totals without a widget: a store whose totals agree passes,
// and each kind of damage to a node's links or totals is named with the node it hit.
#include "treeview/LazyTreeTotalsAudit.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Root: A (expanded) with 1 and 2; B. Every node is visible; the store keeps the totals.
class Audited : public TLazyTreeTotalsAudit {
public:
  // Builds root → A (expanded, holding 1 then 2) → B by hand, then fills in the totals the store
  // would keep. Each damage case starts from this agreeing state.
  Audited() {
    store.SetNodeDataSize(0);
    a = Add(store.Root());
    // A is expanded, so its two children count as rows. That makes four visible rows (A, 1, 2, B),
    // which is the count set below.
    a->Include(nsExpanded);
    one = Add(a);
    two = Add(a);
    b = Add(store.Root());
    // A expanded after its children came: its subtree's height and the rows follow.
    a->TotalHeight = a->NodeHeight + one->NodeHeight + two->NodeHeight;
    // The root's height is its own height plus the whole subtrees of A and B. B has no children,
    // so its TotalHeight is used as the store left it.
    store.Root()->TotalHeight = store.Root()->NodeHeight + a->TotalHeight + b->TotalHeight;
    // Four rows: A, 1, 2 and B. The "visible count off" case raises this to 5 and expects "rows 4"
    // back.
    store.SetVisibleCount(4);
    AttachTotalsAudit(store);
  }
  // Adds the node as the parent's last child, so siblings keep creation order. One gets Index 0
  // and two gets Index 1, as the "expected 1" message assumes.
  PLazyNode Add(PLazyNode parent) {
    PLazyNode node = store.NewNode();
    store.Link(node, parent, amAddChildLast);
    return node;
  }

  TLazyNodeStore store{nullptr};
  PLazyNode a, one, two, b;
};

// The undamaged fixture must produce an empty problem list, not just a short one.
TEST(TotalsAudit, AStoreWhoseTotalsAgreeHasNoProblems) {
  Audited tree;
  EXPECT_EQ(tree.CheckTotals(), QStringList());
}

// The expected messages name a node by the Index values along its Parent links: A is node 0, B is
// node 1 and two is node 0/1. After its Parent is pointed at B, two reads as node 1/1.
TEST(TotalsAudit, EachDamageIsNamedWithItsNode) {
  const struct {
    const char* name;
    std::function<void(Audited&)> damage;
    std::function<QString(const Audited&)> problem;
  } cases[] = {
      {"a total count off by one", [](Audited& t) { ++t.a->TotalCount; },
       [](const Audited& t) {
         // Built after the damage, so it reads the raised value. If TotalCount had been N, it is
         // now N+1 and the message reads "total count N+1, recounted N".
         return QStringLiteral("node 0: total count %1, recounted %2").arg(t.a->TotalCount).arg(t.a->TotalCount - 1);
       }},
      {"a total height off", [](Audited& t) { t.b->TotalHeight += 5; },
       [](const Audited& t) {
         return QStringLiteral("node 1: total height %1, recounted %2").arg(t.b->TotalHeight).arg(t.b->TotalHeight - 5);
       }},
      {"a child count off", [](Audited& t) { ++t.a->ChildCount; },
       [](const Audited&) { return QStringLiteral("node 0: child count 3, has 2"); }},
      {"an index out of order", [](Audited& t) { t.two->Index = 7; },
       [](const Audited&) { return QStringLiteral("node 0/7: index 7, expected 1"); }},
      {"numbers that fall while the store has them pending",
       [](Audited& t) {
         // Linking a new node before `one` leaves the store with renumbering pending. The expected
         // message therefore concerns the order of the indices rather than an exact value.
         t.store.Link(t.store.NewNode(), t.one, amInsertBefore);
         t.one->Index = 5;
       },
       [](const Audited&) { return QStringLiteral("node 0/1: index falls below the one before it"); }},
      {"a wrong parent link", [](Audited& t) { t.two->Parent = t.b; },
       [](const Audited&) { return QStringLiteral("node 1/1: wrong parent link"); }},
      {"a wrong previous link", [](Audited& t) { t.two->PrevSibling = nullptr; },
       [](const Audited&) { return QStringLiteral("node 0/1: wrong previous link"); }},
      {"a wrong last child", [](Audited& t) { t.a->LastChild = t.one; },
       [](const Audited&) { return QStringLiteral("node 0: wrong last child"); }},
      {"the hidden-children flag on a node with visible children",
       [](Audited& t) { t.a->Include(nsAllChildrenHidden); },
       [](const Audited&) { return QStringLiteral("node 0: all-children-hidden flag wrong"); }},
      {"a visible count off", [](Audited& t) { t.store.SetVisibleCount(5); },
       [](const Audited&) { return QStringLiteral("visible count 5, rows 4"); }},
  };
  // Each case gets a fresh Audited, so damages never pile up. The check only needs the named
  // message among those reported, and a failure prints the whole list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Audited tree;
    c.damage(tree);
    const QStringList problems = tree.CheckTotals();
    EXPECT_TRUE(problems.contains(c.problem(tree))) << problems.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
