// Sibling positions through the tree's own operations (sorts, deleting a selection,
// growing a child count, moves of children, clearing), asked only after a run of changes
// left them pending: the node order (which numbers what it meets) agrees with the places,
// then every position asked is the node's place. The store's own test covers the sibling
// comparison that numbers nothing.
#include "TreeFixture.h"
#include "support/CaseName.h"

#include <functional>

namespace {

// Fifty top-level nodes, the first with ten children; a node's key is its owner id.
void Build(TestTree& t) {
  t.shape = {{"", 50}, {"0", 10}};
  t.Build();
  t.OnCompareNodes = [&t](TBaseLazyTree*, PLazyNode a, PLazyNode b, int, int& result) {
    result = t.Data(a)->id - t.Data(b)->id;
  };
}

unsigned PlaceOf(PLazyNode node) {
  unsigned place = 0;
  for (PLazyNode run = node->PrevSibling; run; run = run->PrevSibling) ++place;
  return place;
}

void ExpectPlaces(TestTree& t) {
  std::vector<PLazyNode> nodes;  // in tree order
  for (PLazyNode run = t.GetFirstRaw(); run; run = t.GetNextRaw(run)) nodes.push_back(run);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    for (std::size_t j = 0; j < nodes.size(); j += 3) {
      const int order = t.NodeOrder(nodes[i], nodes[j]);
      ASSERT_EQ(order < 0, i < j) << i << " against " << j;
      ASSERT_EQ(order > 0, i > j) << i << " against " << j;
    }
  for (PLazyNode node : nodes) ASSERT_EQ(t.NodeIndex(node), PlaceOf(node)) << t.Path(node).toStdString();
  EXPECT_TOTALS_AGREE(t);
}

struct TreeNumberingCase {
  const char* name;
  std::function<void(TestTree&)> change;
};

void PrintTo(const TreeNumberingCase& c, std::ostream* os) { *os << c.name; }

class TreeSiblingNumbering : public ::testing::TestWithParam<TreeNumberingCase> {};

TEST_P(TreeSiblingNumbering, GivesEveryNodeItsPlace) {
  TestTree tree;
  Build(tree);
  GetParam().change(tree);
  ExpectPlaces(tree);
}

INSTANTIATE_TEST_SUITE_P(
    Tree, TreeSiblingNumbering,
    ::testing::Values(
        TreeNumberingCase{"insertsThenASortThenInserts",
                          [](TestTree& t) {
                            for (const char* at : {"3", "20", "20", "0.4"}) t.InsertNode(t.At(at), amInsertBefore);
                            t.SortTree(0, false, true);
                            for (const char* at : {"10", "11", "0.0"}) t.InsertNode(t.At(at), amInsertAfter);
                          }},
        TreeNumberingCase{"aSortOfOneLevelWhileTheOtherIsPending",
                          [](TestTree& t) {
                            t.InsertNode(t.At("0.2"), amInsertBefore);
                            t.InsertNode(t.At("7"), amInsertBefore);
                            t.SortChildren(t.At("0"), 0, false, true);
                          }},
        TreeNumberingCase{"aSelectionDeleted",
                          [](TestTree& t) {
                            t.InsertNode(t.At("30"), amInsertBefore);
                            t.TreeOptions().SetSelectionOptions(TLTSelectionOptions{toMultiSelect});
                            for (const char* at : {"2", "0.3", "17", "18", "40", "0.9"}) t.AddToSelection(t.At(at));
                            t.DeleteSelectedItems();
                          }},
        TreeNumberingCase{"aChildCountGrownAfterAnInsert",
                          [](TestTree& t) {
                            t.InsertNode(t.At("5"), amInsertBefore);
                            t.SetRootNodeCount(60);
                            t.SetNodeChildCount(t.At("0"), 5);
                          }},
        TreeNumberingCase{"childrenMovedAsAGroup",
                          [](TestTree& t) {
                            t.InsertNode(t.At("0.0"), amInsertAfter);
                            t.MoveNode(t.At("0"), t.At("20"), amInsertAfter, true);
                            t.MoveNode(t.At("40"), t.At("1"), amInsertBefore, false);
                          }},
        TreeNumberingCase{"deletesAndPutBack",
                          [](TestTree& t) {
                            t.DeleteNode(t.At("12"));
                            PLazyNode put = t.InsertNode(t.At("12"), amInsertBefore);
                            t.DeleteNode(t.At("44"), false);
                            t.DeleteNode(put);
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TreeSiblingNumbering, NodesFreedInAClearingKnowTheirPlaces) {
  TestTree tree;
  Build(tree);
  tree.InsertNode(tree.At("10"), amInsertBefore);  // the rows after it are pending
  std::vector<unsigned> freed;
  tree.OnFreeNode = [&](TBaseLazyTree* t, PLazyNode node) {
    if (node->Parent == t->RootNode()) freed.push_back(t->NodeIndex(node));
  };
  tree.Clear();
  std::vector<unsigned> lastToFirst;
  for (unsigned place = 51; place-- > 0;) lastToFirst.push_back(place);
  // The inserted node was never initialised: it is freed without notice.
  lastToFirst.erase(lastToFirst.begin() + (50 - 10));
  EXPECT_EQ(freed, lastToFirst);
}

}  // namespace
