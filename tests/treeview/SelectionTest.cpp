// The selection array, range selection with modifier clicks, check clicks and the cut
// and copy marks, driven through the mouse where a user would use it.
#include "StringTreeFixture.h"

#include <QClipboard>
#include <QMimeData>
#include <QPaintEvent>

#include <functional>

namespace {

// Eight top-level nodes "a" to "h", at paths "0" to "7", in a multi-select tree shown at 300 by
// 200.
class Selecting : public ::testing::Test {
protected:
  void SetUp() override {
    tree.TreeOptions().SetSelectionOptions({toMultiSelect});
    tree.SetTexts({"a", "b", "c", "d", "e", "f", "g", "h"});
    tree.ShowAt({300, 200});
  }
  PLazyNode N(int i) const { return tree.At(QString::number(i)); }
  // Clicks at the row's label x, so the click lands on the node's text.
  void Click(int i, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, tree.RowPoint(N(i), tree.LabelX(N(i))));
  }
  // Selected paths in tree order, joined by spaces, with no subtree resolution.
  QString Selected() {
    QStringList out;
    for (PLazyNode node : tree.SortedSelection(false)) out << tree.Path(node);
    return out.join(' ');
  }
  TextTree tree;
};

TEST_F(Selecting, ModifierClicksBuildRangesFromTheAnchor) {
  struct Step {
    int node;
    Qt::KeyboardModifiers modifiers;
    const char* selected;
    int focused;
  };
  // A Shift click replaces the selection with the range from the anchor to the clicked node. A
  // Ctrl click toggles one node and makes it the anchor. Ctrl+Shift adds the range to what is
  // already selected. So from "0 2 6" with the anchor on 1, Ctrl+Shift on 7 adds 1 through 7, and
  // every node is selected.
  const Step steps[] = {
      {2, {}, "2", 2},
      {5, Qt::ShiftModifier, "2 3 4 5", 5},                          // from the anchor at 2
      {0, Qt::ShiftModifier, "0 1 2", 0},                            // replaced, upwards
      {6, Qt::ControlModifier, "0 1 2 6", 6},                        // toggled in; 6 is the anchor now
      {1, Qt::ControlModifier, "0 2 6", 1},                          // toggled out
      {7, Qt::ControlModifier | Qt::ShiftModifier, "0 1 2 3 4 5 6 7", 7},  // added from anchor 1
      {4, {}, "4", 4},                                               // a plain click starts over
  };
  for (const Step& step : steps) {
    Click(step.node, step.modifiers);
    EXPECT_EQ(Selected(), step.selected) << "after clicking " << step.node;
    EXPECT_EQ(tree.FocusedNode(), N(step.focused));
  }
  // The plain click on 4 left the anchor there.
  EXPECT_EQ(tree.RangeAnchor(), N(4));
}

// The regions the viewport is told to paint while `act` runs and the events it posts
// are handled.
QRegion PaintedWhile(TextTree& tree, const std::function<void()>& act) {
  // Adds up the region of each paint event and returns false, so the viewport still paints.
  struct Recorder : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } recorder;
  // Flushes paints that are already pending, so they do not count toward what `act` causes.
  QCoreApplication::processEvents();  // what earlier steps left to paint
  tree.viewport()->installEventFilter(&recorder);
  act();
  QCoreApplication::processEvents();
  tree.viewport()->removeEventFilter(&recorder);
  return recorder.painted;
}

// Moving a single selection repaints the rows it leaves and reaches, not the window; a
// large selection cleared repaints the window at once.
TEST_F(Selecting, ClearingAFewSelectedRowsRepaintsThoseRowsAlone) {
  Click(2);
  // Down moves the single selection from row 2 to row 3.
  const QRegion moved = PaintedWhile(tree, [&] { QTest::keyClick(&tree, Qt::Key_Down); });
  EXPECT_EQ(Selected(), "3");
  EXPECT_TRUE(moved.contains(tree.RowPoint(N(2), 10)));
  EXPECT_TRUE(moved.contains(tree.RowPoint(N(3), 10)));
  EXPECT_FALSE(moved.contains(tree.RowPoint(N(5), 10))) << "a row the selection never touched";

  // A key that takes the selection out of view scrolls: the whole view is painted anew.
  {
    // 500 rows are far more than a 200-pixel-high view holds, so End has to scroll to reach row
    // "499".
    TextTree longer;
    QStringList rows;
    for (int i = 0; i < 500; ++i) rows << QString::number(i);
    longer.SetTexts(rows);
    longer.ShowAt({300, 200});
    QTest::mouseClick(longer.viewport(), Qt::LeftButton, {}, longer.RowPoint(longer.At("0"), longer.LabelX(longer.At("0"))));
    const QRegion scrolled = PaintedWhile(longer, [&] { QTest::keyClick(&longer, Qt::Key_End); });
    EXPECT_EQ(longer.FocusedNode(), longer.At("499"));
    EXPECT_EQ(scrolled.boundingRect(), longer.viewport()->rect());
  }

  // Sixty rows, all selected, more than the view shows. Clearing them is expected to repaint the
  // whole viewport.
  TextTree many;
  many.TreeOptions().SetSelectionOptions({toMultiSelect});
  QStringList texts;
  for (int i = 0; i < 60; ++i) texts << QString::number(i);
  many.SetTexts(texts);
  many.ShowAt({300, 200});
  many.SelectAllNodes(false);
  const QRegion cleared = PaintedWhile(many, [&] { many.UnselectAll(); });
  EXPECT_EQ(cleared.boundingRect(), many.viewport()->rect());
}

TEST_F(Selecting, PlainClickInsideASelectionClearsOnRelease) {
  tree.SelectAllNodes(false);
  // A plain press on an already selected node keeps the selection and sets tsClearPending. The
  // clear waits until the button is released.
  QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, tree.RowPoint(N(3), tree.LabelX(N(3))));
  EXPECT_EQ(tree.SelectionCount(), 8u);  // still there: the selection may be dragged
  EXPECT_TRUE(tree.TreeStates().Contains(tsClearPending));
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, tree.RowPoint(N(3), tree.LabelX(N(3))));
  EXPECT_EQ(Selected(), "3");
}

TEST_F(Selecting, BulkAddKeepsTheArraySortedAndUnique) {
  // The input may be unsorted and hold duplicates. Each call returns true only when it adds a node
  // not yet selected.
  EXPECT_TRUE(tree.AddToSelection(QVector<PLazyNode>{N(5), N(1), N(5), N(3)}));
  EXPECT_TRUE(tree.AddToSelection(QVector<PLazyNode>{N(0), N(3), N(7)}));
  EXPECT_FALSE(tree.AddToSelection(QVector<PLazyNode>{N(1)}));  // nothing new
  EXPECT_EQ(Selected(), "0 1 3 5 7");
  EXPECT_EQ(tree.SelectionCount(), 5u);
  tree.SetNodeDisabled(N(2), true);
  // A disabled node is refused unless the second argument is true.
  EXPECT_FALSE(tree.AddToSelection(QVector<PLazyNode>{N(2)}));
  EXPECT_TRUE(tree.AddToSelection(QVector<PLazyNode>{N(2)}, true));  // loading takes it as it is
  for (int i : {0, 1, 3, 5, 7}) tree.RemoveFromSelection(N(i));
  EXPECT_EQ(Selected(), "2");
}

TEST_F(Selecting, DeletionsInsideAnUpdateAreMarkedThenPacked) {
  // Within BeginTreeUpdate and EndTreeUpdate, deleted nodes stay counted in the selection.
  // SortedSelection already skips them, and EndTreeUpdate packs the array, so eight becomes six.
  tree.SelectAllNodes(true);
  tree.BeginTreeUpdate();
  tree.DeleteNode(N(1));
  tree.DeleteNode(N(4));  // was 5
  EXPECT_EQ(tree.SelectionCount(), 8u);  // marked, not yet removed
  EXPECT_EQ(tree.SortedSelection(false).size(), 6);
  tree.EndTreeUpdate();
  EXPECT_EQ(tree.SelectionCount(), 6u);
  tree.UnselectAll();
  EXPECT_EQ(tree.SelectionCount(), 0u);
  // UnselectAll clears each node's nsSelected flag as well as the array.
  for (PLazyNode run = tree.GetFirst(); run; run = tree.GetNext(run)) EXPECT_FALSE(run->Has(nsSelected));
}

TEST_F(Selecting, SortedSelectionResolvesSubtrees) {
  TextTree nested;
  nested.TreeOptions().SetSelectionOptions({toMultiSelect});
  // Two top-level nodes: "0" has two children and "1" has one; "1.0" is added under "1".
  nested.children = {{"", 2}, {"0", 2}, {"1", 1}};
  nested.SetRootNodeCount(2);
  for (PLazyNode run = nested.GetFirst(); run; run = nested.GetNext(run)) nested.AddToSelection(run);
  auto paths = [&](bool resolve) {
    QStringList out;
    for (PLazyNode node : nested.SortedSelection(resolve)) out << nested.Path(node);
    return out.join(' ');
  };
  EXPECT_EQ(paths(false), "0 0.0 0.1 1 1.0");
  // Resolving drops any node whose ancestor is selected, leaving only the two top-level nodes.
  EXPECT_EQ(paths(true), "0 1");
  EXPECT_EQ(nested.GetFirstSelectedNode(), nested.At("0"));
  EXPECT_EQ(nested.GetNextSelectedNode(nested.At("0.1")), nested.At("1"));
}

TEST_F(Selecting, SingleSelectionTreesKeepOneNode) {
  // Without toMultiSelect, Ctrl and Shift clicks each select only the clicked node, and
  // SelectAllNodes changes nothing.
  tree.TreeOptions().SetSelectionOptions({});
  Click(1);
  Click(3, Qt::ControlModifier);
  Click(5, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), "5");
  tree.SelectAllNodes(false);
  EXPECT_EQ(Selected(), "5");
}

TEST_F(Selecting, RefusedFocusChangeKeepsTheFocus) {
  Click(1);
  // The handler refuses every focus change, so the click on 4 leaves the focus on 1.
  tree.OnFocusChanging = [](TBaseLazyTree*, PLazyNode, PLazyNode, int, int, bool& allowed) { allowed = false; };
  Click(4);
  EXPECT_EQ(tree.FocusedNode(), N(1));
}

// ---- Check boxes ----------------------------------------------------------------------

TEST(CheckStates, NextStateByTypeAndState) {
  TextTree tree;
  struct Case {
    TCheckType type;
    TCheckState state;
    TCheckState next;
  };
  // Each row gives a check type, the state before a click, and the state the click leads to. A
  // radio button ends checked from either state, while a two-state box goes from mixed to checked.
  const Case cases[] = {
      {ctCheckBox, csUncheckedNormal, csCheckedNormal}, {ctCheckBox, csCheckedNormal, csUncheckedNormal},
      {ctCheckBox, csMixedNormal, csCheckedNormal},     {ctTriStateCheckBox, csCheckedNormal, csUncheckedNormal},
      {ctTriStateCheckBox, csMixedNormal, csCheckedNormal}, {ctRadioButton, csCheckedNormal, csCheckedNormal},
      {ctRadioButton, csUncheckedNormal, csCheckedNormal},  {ctButton, csCheckedNormal, csUncheckedNormal},
      {ctNone, csCheckedNormal, csMixedNormal},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tree.CheckStateAfterClick(c.type, c.state), c.next) << int(c.type) << " " << int(c.state);
}

class Checking : public Selecting {
protected:
  // Adds check support, gives every node a check box, and records the path of each node that
  // OnChecked reports.
  void SetUp() override {
    Selecting::SetUp();
    tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + TLTMiscOptions{toCheckSupport});
    for (int i = 0; i < 8; ++i) tree.SetCheckType(N(i), ctCheckBox);
    tree.OnChecked = [this](TBaseLazyTree*, PLazyNode node) { checked << tree.Path(node); };
  }
  // The point 3 pixels past indent plus margin on the node's row, which these tests click as its
  // check box.
  QPoint Box(int i) const { return tree.RowPoint(N(i), tree.Indent() + tree.Margin() + 3); }
  QStringList checked;
};

TEST_F(Checking, PressShowsPressedAndReleaseOnTheBoxSets) {
  // The press only shows the box pressed and marks a check as pending. The release on the same box
  // sets the new state and reports it once.
  QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, Box(2));
  EXPECT_EQ(tree.GetCheckState(N(2)), csUncheckedPressed);
  EXPECT_TRUE(tree.TreeStates().Contains(tsMouseCheckPending));
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, Box(2));
  EXPECT_EQ(tree.GetCheckState(N(2)), csCheckedNormal);
  EXPECT_EQ(checked, QStringList{"2"});
  EXPECT_EQ(tree.FocusedNode(), nullptr);  // a check click moves neither focus nor selection
  EXPECT_EQ(Selected(), "");
}

TEST_F(Checking, ReleaseElsewhereLeavesTheStateAsItWas) {
  // The release on another node's box cancels the check: neither node changes and OnChecked is not
  // called.
  QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, Box(2));
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, Box(3));
  EXPECT_EQ(tree.GetCheckState(N(2)), csUncheckedNormal);
  EXPECT_EQ(tree.GetCheckState(N(3)), csUncheckedNormal);
  EXPECT_FALSE(tree.TreeStates().Contains(tsMouseCheckPending));
  EXPECT_TRUE(checked.isEmpty());
}

TEST_F(Checking, OwnerVetoDisabledNodesAndReadOnlyRefuse) {
  // The owner vetoes node 1, node 4 is disabled, and node 5 is clicked once the tree is read-only.
  tree.OnChecking = [](TBaseLazyTree*, PLazyNode node, TCheckState&, bool& allowed) { allowed = node->Index != 1; };
  tree.SetNodeDisabled(N(4), true);
  for (int i : {1, 4}) QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Box(i));
  tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + TLTMiscOptions{toReadOnly});
  tree.OnChecking = nullptr;
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Box(5));
  for (int i : {1, 4, 5}) EXPECT_EQ(tree.GetCheckState(N(i)), csUncheckedNormal);
  EXPECT_TRUE(checked.isEmpty());
}

TEST_F(Checking, SetNodeCheckStateTellsTheOwnerOnlyOfChanges) {
  tree.SetNodeCheckState(N(0), csCheckedNormal);
  // Setting the same state a second time does not tell the owner again.
  tree.SetNodeCheckState(N(0), csCheckedNormal);
  EXPECT_EQ(checked, QStringList{"0"});
}

// ---- Cut and copy marks ---------------------------------------------------------------

TEST_F(Selecting, CutMarksTheSelectionAndDeletesMarkedNodes) {
  // Nodes 1 and 3 are selected, then 3 is disabled.
  tree.AddToSelection(QVector<PLazyNode>{N(1), N(3)});
  tree.SetNodeDisabled(N(3), true);
  tree.SetClipboardFormats({"Unicode text"});
  tree.CutSelectedToClipboard();
  EXPECT_TRUE(tree.TreeStates().Contains(tsCutPending));
  // The clipboard's text is the marked set's.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "b\r\n");
  EXPECT_TRUE(N(1)->Has(nsCutOrCopy));
  EXPECT_FALSE(N(3)->Has(nsCutOrCopy));  // disabled nodes are not marked
  EXPECT_EQ(tree.GetFirstCutCopyNode(), N(1));
  EXPECT_EQ(tree.GetNextCutCopyNode(N(1)), nullptr);
  // Only node 1 was marked, so deleting the marked cut nodes leaves seven nodes and ends the cut
  // state.
  tree.DeleteMarkedCutNodes();
  EXPECT_EQ(tree.TotalCount(), 7u);
  EXPECT_FALSE(tree.TreeStates().Contains(tsCutPending));
  EXPECT_TOTALS_AGREE(tree);
}

TEST_F(Selecting, CopyMarksUntilCancelledAndDeletesNothing) {
  tree.AddToSelection(N(2));
  tree.CopySelectedToClipboard();
  EXPECT_TRUE(tree.TreeStates().Contains(tsCopyPending));
  // Copy marks are not cut marks, so this deletes nothing, and node 2 stays marked.
  tree.DeleteMarkedCutNodes();
  EXPECT_EQ(tree.TotalCount(), 8u);
  EXPECT_EQ(tree.SortedCutCopySet(false), QVector<PLazyNode>{N(2)});
  tree.CancelCutCopyMarks();
  EXPECT_FALSE(N(2)->Has(nsCutOrCopy));
  EXPECT_FALSE(tree.TreeStates().Contains(tsCopyPending));
}

TEST_F(Selecting, EditActionsFollowSelectionAndOptions) {
  using A = TBaseLazyTree::TLTEditAction;
  // With nothing selected, select-all and paste are enabled but copy is not.
  EXPECT_TRUE(tree.EditActionEnabled(A::eaSelectAll));
  EXPECT_FALSE(tree.EditActionEnabled(A::eaCopy));
  EXPECT_TRUE(tree.EditActionEnabled(A::eaPaste));
  EXPECT_TRUE(tree.ExecuteEditAction(A::eaSelectAll));
  // Copying needs a format to offer as well as a selection.
  EXPECT_FALSE(tree.EditActionEnabled(A::eaCopy));
  tree.SetClipboardFormats({"CSV"});
  EXPECT_TRUE(tree.EditActionEnabled(A::eaCopy));
  EXPECT_EQ(tree.SelectionCount(), 8u);
  EXPECT_TRUE(tree.EditActionEnabled(A::eaDelete));
  tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + TLTMiscOptions{toReadOnly});
  // A read-only tree refuses delete and keeps all eight nodes. Once toReadOnly is removed, delete
  // removes every selected node.
  EXPECT_FALSE(tree.ExecuteEditAction(A::eaDelete));
  EXPECT_EQ(tree.TotalCount(), 8u);
  tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() - TLTMiscOptions{toReadOnly});
  EXPECT_TRUE(tree.ExecuteEditAction(A::eaDelete));
  EXPECT_EQ(tree.TotalCount(), 0u);
  tree.TreeOptions().SetSelectionOptions({});
  // A single-selection tree offers no select-all.
  EXPECT_FALSE(tree.EditActionEnabled(A::eaSelectAll));
}

}  // namespace
