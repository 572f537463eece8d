// The drag-and-drop controller against a fake host, no tree widget: where a drop goes and
// what the owner is asked while a drag moves over the tree and drops, and what starting a
// drag of the selection does to the tree.
#include "treeview/LazyNodeStore.h"
#include "treeview/LazySelection.h"
#include "treeview/LazyTreeDragDropController.h"
#include "treeview/LazyTreeDragImage.h"
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeDropEffects.h"
#include "treeview/LazyTreeReference.h"
#include "treeview/LazyTreeTimers.h"
#include "treeview/LazyTreeViewState.h"

#include <QDrag>
#include <QMimeData>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Rows of 18 pixels: node A at the top (0), B with children below it (18). Every call
// that changes the tree or asks the owner is written to the log.
class FakeHost final : public TLazyTreeDragDropHost {
public:
  // The host holds only a reference to the store, so the store must outlive it; the fixture
  // declares the store first for that reason. Name reads a node's data as one character.
  explicit FakeHost(TLazyNodeStore& store) : store_(store) {}

  // Each call the controller makes is appended as one formatted string, and the tests compare
  // whole lists, so both the entries and their order are checked.
  QStringList log;
  // HitAt returns this whatever point it is given; the fixture's HitAt helper fills it before each
  // call.
  THitInfo hit;
  bool ownerAccepts = true;
  TDropEffect ownerDropEffect = deNone;  // deNone: the owner keeps the effect it is given
  TLTMiscOptions misc;
  TLTAutoOptions autoOptions;
  // Drop marks start on, which is what lets a hit on the indent give above, on or below rather
  // than always on.
  TLTPaintOptions paint{toShowDropmark};
  // NodeTop uses at(), so asking for a node never added through the fixture's Add throws
  // std::out_of_range.
  std::map<PLazyNode, int> tops;
  // DragObject hands this out, and DragOver compares the source against it to log "self" or
  // "other".
  QObject self;
  // DeleteNodes replaces this with the last list it was given; it does not append.
  QVector<PLazyNode> deleted;

  // Example: node A gives "A", a null node gives "-" and the store's root gives "root".
  QString Name(PLazyNode node) const {
    if (!node) return "-";
    return node == store_.Root() ? "root" : QString(*static_cast<const char*>(store_.NodeData(node)));
  }

  QObject* DragObject() override { return &self; }
  std::uint32_t TreeId() const override { return 7; }
  TLTMiscOptions MiscOptions() const override { return misc; }
  TLTAutoOptions AutoOptions() const override { return autoOptions; }
  TLTPaintOptions PaintOptions() const override { return paint; }
  std::unique_ptr<TLTDragManager> CreateDragManager() override { return nullptr; }
  PLazyNode RootNode() const override { return store_.Root(); }
  // The point is ignored; the answer is whatever the test stored in hit.
  THitInfo HitAt(QPoint) override { return hit; }
  int NodeTop(PLazyNode node) override { return tops.at(node); }
  // Every row is 18 pixels high, so B, with its top at 18, covers the pixel rows 18 to 35.
  int NodeHeight(PLazyNode) override { return 18; }
  int DefaultNodeHeight() const override { return 18; }
  QSize ClientSize() const override { return {200, 100}; }
  QPoint ScrollIncrements() const override { return {20, 20}; }
  // Returning false reports that nothing scrolled.
  bool SetOffsets(QPoint) override { return false; }
  int ColumnCount() override { return 2; }
  int MainColumn() override { return 0; }
  QRect ColumnBounds(int) override { return {}; }
  // Only starting a timer is logged. For example, "start timer 1 500" is the auto-expand timer
  // started with the 500 returned by AutoExpandDelay.
  void StartTimer(int id, int ms) override { log << QString("start timer %1 %2").arg(id).arg(ms); }
  void StopTimer(int) override {}
  bool TimerRunning(int) override { return false; }
  qint64 Now() const override { return 0; }
  int AutoExpandDelay() const override { return 500; }
  // The entered states are added before the left ones are removed, so a state named in both ends
  // up absent.
  void ChangeStates(TLazyTreeStates enter, TLazyTreeStates leave) override { states = (states + enter) - leave; }
  // Writes through drag, so the fixture must set that pointer before any drag call; its
  // constructor does.
  void SetDropTarget(PLazyNode node, TDropMode mode) override {
    log << QString("target %1 %2").arg(Name(node)).arg(mode);
    drag->dropTarget = node;
    drag->dropMode = mode;
  }
  // The entry logs the state, mode and effect as numbers. In the tests, an effect of 1 goes with
  // DROPEFFECT_COPY and 2 with DROPEFFECT_MOVE.
  bool DragOver(QObject* source, TShiftState, TDragState state, QPoint, TDropMode mode, TDropEffect& effect) override {
    log << QString("over %1 %2 %3 from %4").arg(state).arg(mode).arg(effect).arg(source == &self ? "self" : "other");
    return ownerAccepts;
  }
  // The effect is overwritten only when the test chose something other than deNone, so the
  // controller's own choice passes through by default.
  void DragDrop(QObject*, const QMimeData*, const QStringList&, TShiftState, QPoint, TDropEffect& effect,
                TDropMode mode) override {
    log << QString("drop %1 %2").arg(mode).arg(effect);
    if (ownerDropEffect != deNone) effect = ownerDropEffect;
  }
  QPoint PressPosition() override { return {}; }
  bool IsEditing() override { return editing; }
  void CancelEdit() override { log << "cancel edit"; }
  void HotChange(PLazyNode old, PLazyNode now) override { log << QString("hot %1 -> %2").arg(Name(old), Name(now)); }
  // Sets the selected flag and inserts the node into the shared selection; selection must point at
  // the fixture's selection first.
  bool AddToSelection(PLazyNode node) override {
    log << "select " + Name(node);
    node->Include(nsSelected);
    selection->Insert(node);
    return true;
  }
  std::unique_ptr<QMimeData> CreateDataObject(bool) override { return std::make_unique<QMimeData>(); }
  QImage PaintDraggedRows(QRect) override { return {}; }
  QPoint WindowToGlobal(QPoint pt) override { return pt; }
  QPoint CursorInWindow() override { return {}; }
  void DeleteNodes(const QVector<PLazyNode>& nodes) override { deleted = nodes; }
  // The button is logged as its number, so Qt::LeftButton appears as "mouse up 1".
  void MouseUp(Qt::MouseButton button, const THitInfo&) override { log << QString("mouse up %1").arg(button); }

  // This aliases view.states. ChangeStates and the tests' writes to host.states therefore change
  // the same view state the controller was built with.
  TLazyTreeStates& states = view.states;
  TLazyTreeViewState view;
  TLazySelection* selection = nullptr;
  TLazyTreeDragState* drag = nullptr;
  bool editing = false;

private:
  TLazyNodeStore& store_;
};

// The settings object keeps the running drag, the drop target and the picture.
struct Settings : TLazyTreeDragSettings {
  // The accessors expose the base's protected drag state, drag manager and picture so the fixture
  // can pass them to the controller. Image dereferences the picture pointer, so the base must hold
  // one.
  TLazyTreeDragState& Drag() { return drag_; }
  std::unique_ptr<TLTDragManager>& Manager() { return dragManager_; }
  TLTDragImage& Image() { return *dragImage_; }
};

class DragDropController : public ::testing::Test {
protected:
  // Each node's data is one character. A is placed at top 0 and B at top 18, and only B is flagged
  // as having children, so only B is a candidate for auto-expansion.
  DragDropController() {
    store.SetNodeDataSize(sizeof(char));
    a = Add('A', 0);
    b = Add('B', 18);
    b->Include(nsHasChildren);
    // The host's pointers are filled in here because the host is constructed before the settings
    // and the selection it points to are handed over.
    host.selection = &selection;
    host.drag = &settings.Drag();
  }
  // Allocates a node, writes its character, appends it as the root's last child and records its
  // top for NodeTop.
  PLazyNode Add(char name, int top) {
    PLazyNode node = store.NewNode();
    *static_cast<char*>(store.NodeData(node)) = name;
    store.Link(node, store.Root(), amAddChildLast);
    host.tops[node] = top;
    return node;
  }
  // The hit info is reset first, so no field from a previous case carries over.
  void HitAt(PLazyNode node, THitPositions positions, int column = 0) {
    host.hit = {};
    host.hit.HitNode = node;
    host.hit.HitPositions = positions;
    host.hit.HitColumn = column;
  }

  // Members are built in declaration order. The store comes before the selection and host that
  // take it, and all of them before the controller, which takes references to the others.
  TLazyNodeStore store{this};
  TLazySelection selection{store};
  FakeHost host{store};
  Settings settings;
  TLazyTreeDragDropController controller{
      host, host.view, selection, settings, settings.Drag(), settings.Manager(), settings.Image()};
  PLazyNode a = nullptr, b = nullptr;
};

// In the logged modes, 0 is nowhere, 1 above, 2 on and 3 below; state 0 is the enter.
TEST_F(DragDropController, EnterFindsTheDropModeAndAsksTheOwner) {
  struct Case {
    const char* name;
    char node;  // '-': nothing under the mouse, 'r': the hidden root
    THitPositions positions;
    int y;
    bool dropMark;
    bool accepts;
    QStringList log;
    std::uint32_t effect;
  };
  // Worked middle-row case: B spans rows 18 to 35 with hpOnIndent, so y 26 logs mode 1, y 27 logs
  // mode 2 and y 28 logs mode 3. A hit on the label is mode 2 whatever the y.
  const Case cases[] = {
      {"the label takes the drop itself",
       'B',
       {hpOnLabel},
       18,
       true,
       true,
       {"over 0 2 1 from other", "target B 2"},
       DROPEFFECT_COPY},
      {"above the middle pixel row",
       'B',
       {hpOnIndent},
       26,
       true,
       true,
       {"over 0 1 1 from other", "target B 1"},
       DROPEFFECT_COPY},
      {"the middle pixel row",
       'B',
       {hpOnIndent},
       27,
       true,
       true,
       {"over 0 2 1 from other", "target B 2"},
       DROPEFFECT_COPY},
      {"below the middle pixel row",
       'B',
       {hpOnIndent},
       28,
       true,
       true,
       {"over 0 3 1 from other", "target B 3"},
       DROPEFFECT_COPY},
      {"without drop marks always on the node",
       'A',
       {hpOnIndent},
       0,
       false,
       true,
       {"over 0 2 1 from other", "target A 2"},
       DROPEFFECT_COPY},
      {"nothing under the mouse",
       '-',
       {hpNowhere},
       90,
       true,
       true,
       {"over 0 0 1 from other", "target - 0"},
       DROPEFFECT_COPY},
      {"the hidden root is nowhere",
       'r',
       {hpNowhere},
       90,
       true,
       true,
       {"over 0 0 1 from other", "target root 0"},
       DROPEFFECT_COPY},
      {"a refusing owner leaves no target",
       'A',
       {hpOnLabel},
       0,
       true,
       false,
       {"over 0 2 1 from other"},
       DROPEFFECT_NONE},
  };
  // A source other than host.self makes the controller suggest a copy, not a move.
  QObject other;
  for (const Case& c : cases) {
    host.log.clear();
    HitAt(c.node == '-' ? nullptr : c.node == 'r' ? store.Root() : c.node == 'A' ? a : b, c.positions);
    host.paint = c.dropMark ? TLTPaintOptions{toShowDropmark} : TLTPaintOptions{};
    host.ownerAccepts = c.accepts;
    // The effect is reset for each case because OLEDragEnter narrows it: to a copy when accepted,
    // or to DROPEFFECT_NONE when the owner refuses.
    std::uint32_t effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // S_OK is expected even when the owner refuses; the refusal shows only in the effect and the
    // missing target.
    EXPECT_EQ(controller.OLEDragEnter(&other, {}, QPoint(5, c.y), effect), S_OK) << c.name;
    EXPECT_EQ(host.log, c.log) << c.name;
    EXPECT_EQ(effect, c.effect) << c.name;
  }
}

// Auto-expand on a collapsed node with children starts a timer. The expected log shows the target
// set first, then timer 1 with the 500-millisecond delay, then the owner asked with state 2, a
// move over the tree.
TEST_F(DragDropController, OverMovesTheTargetOnlyWhenItChangesAndOpensCollapsedTargets) {
  host.autoOptions = {toAutoDropExpand};
  HitAt(b, {hpOnLabel});
  std::uint32_t effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  // A drag of the tree's own nodes moves them.
  ASSERT_EQ(controller.OLEDragOver(&host.self, {}, QPoint(5, 20), effect), S_OK);
  EXPECT_EQ(host.log, QStringList({"target B 2", "start timer 1 500", "over 2 2 2 from self"}));
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  host.log.clear();
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  // Same label at y 21, so the target is unchanged: there is no "target" entry and no new timer.
  // Holding Ctrl turns the suggested move into a copy.
  controller.OLEDragOver(&host.self, {ssCtrl}, QPoint(5, 21), effect);
  EXPECT_EQ(host.log, QStringList({"over 2 2 1 from self"}));
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  // A node without children is not opened.
  host.log.clear();
  HitAt(a, {hpOnLabel});
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  controller.OLEDragOver(&host.self, {}, QPoint(5, 2), effect);
  EXPECT_EQ(host.log, QStringList({"target A 2", "over 2 2 2 from self"}));
}

// In report mode, only the label or normal icon of the main column (0) takes a drop on the node.
// The indent and another column fall to nowhere, "target - 0".
TEST_F(DragDropController, ReportModeTakesDropsOnlyOnTheMainColumnsLabelAndImages) {
  host.misc = {toReportMode};
  struct Case {
    THitPositions positions;
    int column;
    const char* target;
  };
  const Case cases[] = {
      {{hpOnLabel}, 0, "target A 2"},
      {{hpOnNormalIcon}, 0, "target A 2"},
      {{hpOnIndent}, 0, "target - 0"},
      {{hpOnLabel}, 1, "target - 0"},
  };
  for (const Case& c : cases) {
    settings.Drag().dropTarget = b;  // some other target before, so that each case moves it
    host.log.clear();
    HitAt(a, c.positions, c.column);
    std::uint32_t effect = DROPEFFECT_COPY;
    // A null source is enough here, since only the first log entry, the target, is compared.
    controller.OLEDragOver(nullptr, {}, QPoint(5, 2), effect);
    ASSERT_FALSE(host.log.isEmpty());
    EXPECT_EQ(host.log.first(), c.target) << c.column;
  }
}

// y 19 lies in the upper part of B's rows 18 to 35 on the indent, so the target is B with mode 1
// (above). The last entry clears the target in every case, including a refusal.
TEST_F(DragDropController, DropHandsTheLastEffectAndModeToTheOwnerAndForgetsTheTarget) {
  struct Case {
    const char* name;
    bool accepts;
    TDropEffect ownerChoice;
    QStringList log;
    std::uint32_t effect;
  };
  const Case cases[] = {
      {"the owner takes the suggestion",
       true,
       deNone,
       {"target B 1", "over 2 1 1 from other", "drop 1 1", "target - 0"},
       DROPEFFECT_COPY},
      {"the owner links instead",
       true,
       deLink,
       {"target B 1", "over 2 1 1 from other", "drop 1 1", "target - 0"},
       DROPEFFECT_LINK},
      {"a refusing owner gets no drop",
       false,
       deNone,
       {"target B 1", "over 2 1 1 from other", "target - 0"},
       DROPEFFECT_NONE},
  };
  QObject other;
  QMimeData data;
  for (const Case& c : cases) {
    host.log.clear();
    HitAt(b, {hpOnIndent});
    host.ownerAccepts = c.accepts;
    host.ownerDropEffect = c.ownerChoice;
    std::uint32_t effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The owner's deLink becomes DROPEFFECT_LINK, and a refusal leaves DROPEFFECT_NONE with no
    // "drop" entry in the log.
    EXPECT_EQ(controller.OLEDragDrop(&other, &data, {}, QPoint(5, 19), effect), S_OK) << c.name;
    EXPECT_EQ(host.log, c.log) << c.name;
    EXPECT_EQ(effect, c.effect) << c.name;
    EXPECT_EQ(settings.DropTargetNode(), nullptr) << c.name;
  }
}

TEST_F(DragDropController, DragOfTheSelectionEndsTheEditAndHotNodeAndDeletesWhatMoved) {
  struct Case {
    const char* name;
    TLTDragType type;
    Qt::DropAction result;
    bool autoDelete;
    bool deletes;
  };
  const Case cases[] = {
      {"a move with auto-delete deletes", dtOLE, Qt::MoveAction, true, true},
      {"a copy deletes nothing", dtOLE, Qt::CopyAction, true, false},
      {"a move without auto-delete deletes nothing", dtOLE, Qt::MoveAction, false, false},
      {"a class drag deletes nothing", dtVCL, Qt::MoveAction, true, false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty selection, with an edit open, B hot, A focused and a drag
    // pending.
    selection.Clear(true);
    host.log.clear();
    host.deleted.clear();
    host.editing = true;
    host.view.hotNode = b;
    host.view.focusedNode = a;
    host.states = {tsLeftButtonDown, tsOLEDragPending, tsEditPending};
    host.autoOptions = c.autoDelete ? TLTAutoOptions{toAutoDeleteMovedNodes} : TLTAutoOptions{};
    settings.SetDragType(c.type);
    // No drag picture is requested, so the loop runs without painting rows.
    settings.SetDragImageKind(diNoImage);
    TLazyTreeStates during;
    QVector<PLazyNode> dragged;
    QByteArray classData;
    // The loop stands in for the real drag. It records the states, the dragged nodes and the
    // class-drag data as they are while the drag runs, checks that copy and move are allowed, and
    // returns the case's result.
    settings.DragLoop = [&](QDrag& drag, Qt::DropActions allowed) {
      during = host.states;
      dragged = settings.DragSelection();
      classData = drag.mimeData()->data(ClassDragType());
      EXPECT_EQ(allowed, Qt::CopyAction | Qt::MoveAction);
      return c.result;
    };
    controller.BeginDrag();
    // The order is: the edit is cancelled, the hot node is cleared, the focused node A is added to
    // the empty selection, and then mouse up with the left button is reported.
    EXPECT_EQ(host.log, QStringList({"cancel edit", "hot B -> -", "select A", "mouse up 1"})) << c.name;
    EXPECT_EQ(host.view.hotNode, nullptr) << c.name;
    EXPECT_EQ(dragged, QVector<PLazyNode>{a}) << c.name;
    EXPECT_TRUE(during.Contains(c.type == dtVCL ? tsVCLDragging : tsOLEDragging)) << c.name;
    EXPECT_FALSE(during.Intersects({tsOLEDragPending, tsEditPending})) << c.name;
    // Class-drag data is put into the mime data only for a dtVCL drag.
    EXPECT_EQ(classData.isEmpty(), c.type != dtVCL) << c.name;
    // After the drag, no state is left, including the left-button-down state set before it.
    EXPECT_EQ(host.states, TLazyTreeStates{}) << c.name;
    // Compared as standard vectors: Qt's comparison of an emptied list with an empty one
    // hands memcmp a null pointer.
    EXPECT_EQ(std::vector<PLazyNode>(host.deleted.begin(), host.deleted.end()),
              c.deletes ? std::vector<PLazyNode>{a} : std::vector<PLazyNode>{})
        << c.name;
    // The dragged list is emptied after the drag in every case.
    EXPECT_TRUE(settings.DragSelection().isEmpty()) << c.name;
  }
}

// Unlike an OLE drag-over, a class drag asks the owner before setting the target. Entering from
// self with no keys suggests a move and enters tsVCLDragging.
TEST_F(DragDropController, ClassDragHoldsItsStateFromEnterToLeaveOrDrop) {
  HitAt(b, {hpOnLabel});
  Qt::DropAction action = Qt::IgnoreAction;
  const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
  EXPECT_TRUE(controller.ClassDragOver(&host.self, {}, dsDragEnter, QPoint(5, 20), allowed, action));
  EXPECT_EQ(action, Qt::MoveAction);
  EXPECT_TRUE(host.states.Contains(tsVCLDragging));
  EXPECT_EQ(host.log, QStringList({"over 0 2 2 from self", "target B 2"}));
  // A refusing owner keeps the drag going, with no drop target.
  host.log.clear();
  host.ownerAccepts = false;
  // A refusal returns false and gives IgnoreAction. It clears the target node but keeps mode 2.
  EXPECT_FALSE(controller.ClassDragOver(&host.self, {ssCtrl}, dsDragMove, QPoint(5, 20), allowed, action));
  EXPECT_EQ(action, Qt::IgnoreAction);
  EXPECT_EQ(host.log, QStringList({"over 2 2 1 from self", "target - 2"}));
  host.log.clear();
  // Leaving with a null source logs state 1, mode 0 and effect 0, clears the target and leaves
  // tsVCLDragging.
  EXPECT_FALSE(controller.ClassDragOver(nullptr, {}, dsDragLeave, QPoint(), {}, action));
  EXPECT_EQ(host.log, QStringList({"over 1 0 0 from other", "target - 0"}));
  EXPECT_FALSE(host.states.Contains(tsVCLDragging));
  // The drop asks the owner with the last drop mode and ends the class drag.
  host.ownerAccepts = true;
  controller.ClassDragOver(&host.self, {}, dsDragEnter, QPoint(5, 20), allowed, action);
  host.log.clear();
  // The drop passes mode 2 from the enter, and Ctrl makes the effect a copy, 1. The target is then
  // cleared and the class-drag state is left.
  controller.ClassDragDrop(&host.self, {ssCtrl}, QPoint(5, 20), allowed, action);
  EXPECT_EQ(action, Qt::CopyAction);
  EXPECT_EQ(host.log, QStringList({"drop 2 1", "target - 0"}));
  EXPECT_FALSE(host.states.Contains(tsVCLDragging));
}

}  // namespace
