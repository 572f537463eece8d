// The input rules: clicks over the rows and beside them, their release and double click,
// a small handler per key command (the key table, LazyTreeKeyTable, says which command a
// key means), the wheel, wheel panning and auto-scroll steps.
#include "treeview/LazyTreeInputHandler.h"

#include "platform/ApplicationError.h"
#include "treeview/LazySelection.h"
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeInputController.h"

#include <algorithm>

TLazyTreeInputHandler::TLazyTreeInputHandler(TLazyTreeInputHost& host, TLazyTreeViewState& view,
                                             TLazySelection& selection, TLazyTreeInputController& state)
    : host_(host), view_(view), selection_(selection), state_(state), checks_(host, view, state) {}

// ---- Mouse ------------------------------------------------------------------------------

void TLazyTreeInputHandler::NodeClick(Qt::MouseButton button, TShiftState shift, const THitInfo& hit) {
  // A pending edit loses its timer and a running one ends before anything else happens.
  if (view_.states.Contains(tsEditPending)) {
    // The timer is stopped before the pending state is left, so a delayed edit cannot open after
    // this click has moved on.
    state_.StopTimer(EditTimer);
    host_.EnterStates({}, {tsEditPending});
  }
  // When a running edit refuses to end, the whole click is dropped: focus, selection and check
  // boxes stay as they were.
  if (host_.IsEditing() && !host_.EndEdit()) return;
  // Keyboard focus and the hint are dealt with before any hit test, so a click beside the nodes
  // takes the focus too.
  host_.TakeKeyboardFocus();
  host_.CancelHint();

  const TLTSelectionOptions selection = host_.SelectionOptions();
  const bool multi = selection.Contains(toMultiSelect);
  const bool ctrl = shift.Contains(ssCtrl);
  const bool shiftKey = shift.Contains(ssShift);
  PLazyNode node = hit.HitNode;

  if (!node) {
    EmptyClick(button, shift);
    return;
  }
  // The expand button is handled before check boxes and selection, and only for the left button on
  // a node with children; the focus does not move to the node.
  if (button == Qt::LeftButton && hit.HitPositions.Contains(hpOnButton) && node->Has(nsHasChildren)) {
    host_.ToggleExpanded(node);
    return;
  }
  // A press the check box controller claims leaves focus and selection alone; its change waits for
  // the release, which NodeRelease hands to the same controller first.
  if (checks_.MousePress(button == Qt::LeftButton, hit)) return;

  const int column = ClickedColumn(hit);
  const bool onContent = hit.HitPositions.Intersects({hpOnLabel, hpOnNormalIcon, hpOnStateIcon}) ||
                         selection.Contains(toFullRowSelect);
  // This is computed before the focus moves. Only a second plain left click on the cell that
  // already has the focus, over its content and not as part of a double click, can make an edit
  // pending at the end.
  const bool clickedFocused = button == Qt::LeftButton && node == view_.focusedNode && column == view_.focusedColumn &&
                              !ctrl && !shiftKey && onContent && !view_.states.Contains(tsLeftDblClick);
  // A plain click, or any click while nothing is selected, sets the selection's level to the
  // clicked node's level. A Ctrl or Shift click onto an existing selection keeps the level that
  // selection started with.
  if (!(ctrl || shiftKey) || selection_.IsEmpty()) selection_.SetLevel(static_cast<int>(host_.NodeLevel(node)));

  // The clearing happens before the focus change, so a refused ChangeFocus below still leaves the
  // old selection cleared.
  if (!multi || (!ctrl && !shiftKey)) ClearSelectionForPlainClick(node);

  const PLazyNode oldFocus = view_.focusedNode;
  const int oldColumn = view_.focusedColumn;
  // The owner is asked only when the column differs. A refusal keeps the old column, but the node
  // can still take the focus.
  if (column != view_.focusedColumn && host_.FocusChanging(view_.focusedNode, node, view_.focusedColumn, column))
    view_.focusedColumn = column;
  // ChangeFocus may refuse. The column is then put back and selection and edit state are left
  // untouched.
  if (!host_.ChangeFocus(node)) {
    view_.focusedColumn = oldColumn;
    return;
  }
  // One FocusChanged covers a change of node, of column or of both.
  if (view_.focusedNode != oldFocus || view_.focusedColumn != oldColumn)
    host_.FocusChanged(view_.focusedNode, view_.focusedColumn);

  // In MayDrag mode a Ctrl click only marks the node, and NodeRelease toggles it later.
  if (multi && (ctrl || shiftKey)) {
    ModifierClick(node, shift, host_.DragAllowed(node, view_.focusedColumn));
  } else {
    selection_.SetAnchor(node);
    // The row repaints only when the node was newly added, because an already selected node needs
    // no change.
    if (!node->Has(nsSelected) && host_.AddToSelection(node)) host_.RepaintNodeRow(node);
  }
  // The edit itself starts in NodeRelease: a left release on the same node arms EditTimer with the
  // owner's edit delay.
  if (clickedFocused && host_.CanEditCell(node, view_.focusedColumn)) host_.EnterStates({tsEditPending}, {});
}

// A click beside the nodes clears the selection (unless it extends it) and may start a
// selection rectangle at the press.
void TLazyTreeInputHandler::EmptyClick(Qt::MouseButton button, TShiftState shift) {
  const TLTSelectionOptions selection = host_.SelectionOptions();
  const bool multi = selection.Contains(toMultiSelect);
  // Only a Ctrl or Shift click in multi-select mode keeps the existing selection.
  if (!(multi && (shift.Contains(ssCtrl) || shift.Contains(ssShift)))) host_.UnselectAll();
  if (button == Qt::LeftButton && multi && !selection.Contains(toDisableDrawSelection)) {
    host_.EnterStates({tsDrawSelPending}, {});
    // Offsets are 0 or negative (the right edge is -rangeX), so subtracting them turns viewport
    // points into tree points. For example, with offsetY -200 a press at y 30 starts the rectangle
    // at 230.
    host_.BeginSelectionRectangle(state_.PressPosition() - QPoint(view_.offsetX, view_.offsetY), shift);
  }
}

// The focused column after a click: the clicked one when the label was hit or the whole
// row counts, the main column without extended focus.
int TLazyTreeInputHandler::ClickedColumn(const THitInfo& hit) const {
  const TLTSelectionOptions selection = host_.SelectionOptions();
  int column = view_.focusedColumn;
  // For example, a hit on the label in column 2 picks 2; a hit on an icon picks 2 only with
  // full-row select or grid extensions, otherwise the focused column stays.
  if (hit.HitColumn >= 0 && (hit.HitPositions.Contains(hpOnLabel) || selection.Contains(toFullRowSelect) ||
                             host_.MiscOptions().Contains(toGridExtensions)))
    column = hit.HitColumn;
  // Without extended focus the main column always wins, whatever was hit. With no columns at all
  // the focused column is kept.
  if (!selection.Contains(toExtendedFocus) && host_.ColumnCount() > 0) column = host_.MainColumn();
  return column;
}

// A plain click (any click without multi-selection) selects only the clicked node; on
// a node that is part of a larger selection the clearing waits for the release, so the
// selection can still be dragged.
void TLazyTreeInputHandler::ClearSelectionForPlainClick(PLazyNode node) {
  if (!node->Has(nsSelected)) {
    // The two clearing paths must not overlap. If a pending clearance is still set, it is dropped
    // so the release cannot clear a second time.
    if (!LazyTreeCheck(!view_.states.Contains(tsClearPending), "Pending and direct clearance are mutual exclusive!"))
      host_.EnterStates({}, {tsClearPending});
    const bool many = selection_.Count() > 1;
    host_.UnselectAll();
    // The whole tree repaints only when more than one node lost its selection.
    if (many) host_.RepaintTree();
  } else if (host_.SelectionOptions().Contains(toMultiSelect) && selection_.Count() > 1) {
    // The clearing is deferred to NodeRelease and happens only if the release lands on the focused
    // node, so a drag of the selected nodes keeps them.
    host_.EnterStates({tsClearPending}, {});
  }
}

void TLazyTreeInputHandler::ModifierClick(PLazyNode node, TShiftState shift, bool mayDrag) {
  const bool ctrl = shift.Contains(ssCtrl);
  const bool shiftKey = shift.Contains(ssShift);
  if (ctrl && shiftKey) {
    // Ctrl+Shift selects the range from the anchor, or from the node itself when there is no
    // anchor. The anchor does not move.
    host_.SelectRange(selection_.Anchor() ? selection_.Anchor() : node, node, true);
    host_.RepaintTree();
  } else if (shiftKey) {
    // Shift with no anchor ranges from the first node. In an empty tree the click does nothing
    // more.
    if (!selection_.Anchor()) selection_.SetAnchor(host_.FirstNode());
    if (!selection_.Anchor()) return;
    host_.SelectRange(selection_.Anchor(), node, false);
    host_.RepaintTree();
  } else {
    // With the sibling constraint the anchor stays where it was for later Shift ranges.
    if (!host_.SelectionOptions().Contains(toSiblingSelectConstraint)) selection_.SetAnchor(node);
    if (mayDrag) {
      // When a drag may follow, the toggle waits for the release, so pressing a selected node and
      // dragging does not unselect it first.
      host_.EnterStates({tsToggleFocusedSelection}, {});
      return;
    }
    if (node->Has(nsSelected))
      host_.RemoveFromSelection(node);
    else
      host_.AddToSelection(node);
    host_.RepaintNodeRow(node);
  }
}

void TLazyTreeInputHandler::NodeRelease(Qt::MouseButton button, TShiftState, const THitInfo& hit) {
  // A release the check box controller claims returns early and leaves every pending state below
  // as it was.
  if (checks_.MouseRelease(hit)) return;
  // Any button's release ends a selection rectangle, whether it is still pending or being drawn.
  if (view_.states.Intersects({tsDrawSelPending, tsDrawSelecting})) {
    host_.EnterStates({}, {tsDrawSelPending, tsDrawSelecting});
    host_.EndSelectionRectangle();
    host_.RepaintTree();
  }
  if (view_.states.Contains(tsToggleFocusedSelection)) {
    host_.EnterStates({}, {tsToggleFocusedSelection});
    // The toggle happens only when the release is over the focused node; releasing elsewhere after
    // a drag leaves the selection unchanged.
    if (hit.HitNode && hit.HitNode == view_.focusedNode) {
      if (view_.focusedNode->Has(nsSelected))
        host_.RemoveFromSelection(view_.focusedNode);
      else
        host_.AddToSelection(view_.focusedNode);
      host_.RepaintNodeRow(view_.focusedNode);
    }
  }
  if (view_.states.Contains(tsClearPending)) {
    host_.EnterStates({}, {tsClearPending});
    // The pending clearance leaves exactly the focused node selected, and that node becomes the
    // new anchor.
    if (hit.HitNode && hit.HitNode == view_.focusedNode) {
      host_.UnselectAll();
      host_.AddToSelection(view_.focusedNode);
      selection_.SetAnchor(view_.focusedNode);
      host_.RepaintTree();
    }
  }
  if (view_.states.Contains(tsEditPending)) {
    // Only a left release over the same focused, still editable cell arms the edit timer; any
    // other release drops the pending edit.
    if (button == Qt::LeftButton && hit.HitNode && hit.HitNode == view_.focusedNode &&
        host_.CanEditCell(view_.focusedNode, view_.focusedColumn))
      state_.StartTimer(EditTimer, host_.EditDelay());
    else
      host_.EnterStates({}, {tsEditPending});
  }
}

void TLazyTreeInputHandler::NodeDblClick(Qt::MouseButton, TShiftState, const THitInfo& hit) {
  // A double click never starts an edit: the press before it may have made one pending.
  state_.StopTimer(EditTimer);
  host_.EnterStates({}, {tsEditPending});
  PLazyNode node = hit.HitNode;
  if (!node) return;
  // The expand button toggles on a double click whatever the options say.
  if (hit.HitPositions.Contains(hpOnButton)) {
    host_.ToggleExpanded(node);
    return;
  }
  // Elsewhere on the row, a double click toggles only with toToggleOnDblClick set and only on a
  // node with children.
  if (!host_.MiscOptions().Contains(toToggleOnDblClick) || !node->Has(nsHasChildren)) return;
  const bool onNode = hit.HitPositions.Intersects({hpOnLabel, hpOnNormalIcon, hpOnStateIcon});
  if (onNode || host_.SelectionOptions().Contains(toFullRowSelect)) host_.ToggleExpanded(node);
}

// ---- Keys -------------------------------------------------------------------------------

bool TLazyTreeInputHandler::KeyDown(int key, TShiftState shift, const QString& text) {
  // A running search sees keys before the key table, so its characters never become commands.
  if (host_.RunningSearchKey(key, text)) return true;
  const TKeyOutcome outcome = RunKeyCommand(LazyTreeKeyCommand(key, shift));
  switch (outcome.kind) {
    case TKeyOutcome::Taken:
      return true;
    case TKeyOutcome::Declined:
      return false;
    case TKeyOutcome::Move:
      if (outcome.target) {
        // A move with no focused column gives the focus to the main column first.
        if (view_.focusedColumn < 0 && host_.MainColumn() >= 0) view_.focusedColumn = host_.MainColumn();
        // A Move with a nil target still counts as taken: the key is used even when there is
        // nowhere to go.
        host_.FocusAndSelect(outcome.target, shift);
      }
      return true;
    case TKeyOutcome::NotMine:
      break;
  }
  // A printable key no command took starts or continues an incremental search.
  if (host_.StartingSearchKey(text, shift)) return true;
  // Backspace, Left and Right count as the tree's own even when no command used them.
  return key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right;
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::RunKeyCommand(TTreeKeyCommand command) {
  using C = TTreeKeyCommand;
  // Each `call, taken` case runs the call and then answers Taken.
  const TKeyOutcome taken{TKeyOutcome::Taken};
  auto moveTo = [](PLazyNode node) { return TKeyOutcome{TKeyOutcome::Move, node}; };
  PLazyNode focused = view_.focusedNode;
  switch (command) {
    case C::Copy: return host_.CopyToClipboard(), taken;
    case C::Cut: return host_.CutToClipboard(), taken;
    case C::Paste: return RunGuarded([this] { host_.PasteFromClipboard(); }), taken;
    case C::FocusParent: return FocusParent();
    case C::NextColumn: return StepColumn(false);
    case C::PreviousColumn: return StepColumn(true);
    // Page up adds the client height to the offset, moving it toward 0 and so toward the top. Page
    // down subtracts it.
    case C::ScrollPageUp: return ScrollBy(0, host_.ClientHeight());
    case C::ScrollPageDown: return ScrollBy(0, -host_.ClientHeight());
    case C::PageUp: return Page(false);
    case C::PageDown: return Page(true);
    case C::ScrollToLeftEdge: return ScrollToEdge(false);
    case C::ScrollToRightEdge: return ScrollToEdge(true);
    case C::FocusFirst: return moveTo(host_.FirstVisible());
    case C::FocusLast: return moveTo(host_.LastVisible());
    case C::ScrollLeft: return ScrollBy(host_.Indent(), 0);
    case C::ScrollRight: return ScrollBy(-host_.Indent(), 0);
    case C::CollapseOrParent: return CollapseOrParent();
    case C::ExpandOrChild: return ExpandOrChild();
    case C::ScrollLineUp: return ScrollBy(0, host_.DefaultNodeHeight());
    case C::ScrollLineDown: return ScrollBy(0, -host_.DefaultNodeHeight());
    case C::FocusUp: return StepRow(false);
    case C::FocusDown: return StepRow(true);
    case C::Cancel: return Cancel();
    // A check press the controller declines answers NotMine, so KeyDown goes on to the search
    // check.
    case C::PressCheck: return checks_.KeyPress(focused) ? taken : TKeyOutcome{TKeyOutcome::NotMine};
    case C::SelectAll: return host_.SelectAllVisible(), taken;
    case C::PopupMenu: return host_.ShowPopupMenu(focused, view_.focusedColumn), taken;
    case C::ExpandSubtree:
      if (focused) host_.ExpandAll(focused);
      return taken;
    case C::ExpandAll: return host_.ExpandAll(nullptr), taken;
    case C::FitColumns: return host_.FitColumnsToContent(), taken;
    case C::Expand: return Fold(true);
    case C::CollapseAll: return host_.CollapseAll(nullptr), taken;
    case C::RestoreColumns: return host_.RestoreColumnWidths(), taken;
    case C::Collapse: return Fold(false);
    case C::CollapseSubtree:
      if (focused) host_.CollapseAll(focused);
      return taken;
    case C::Help: return host_.ShowHelp(focused, view_.focusedColumn), taken;
    case C::Edit: return Edit();
    case C::Swallow: return taken;
    case C::None: break;
  }
  return {TKeyOutcome::NotMine};
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::ScrollBy(int dx, int dy) {
  if (dx) host_.SetOffsetX(view_.offsetX + dx);
  if (dy) host_.SetOffsetY(view_.offsetY + dy);
  return {TKeyOutcome::Taken};
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::ScrollToEdge(bool right) {
  // The focused node is brought into view first. The horizontal offset is then set outright, to 0
  // for the left edge or -rangeX for the right edge.
  if (view_.focusedNode) host_.ScrollIntoView(view_.focusedNode);
  host_.SetOffsetX(right ? -view_.rangeX : 0);
  return {TKeyOutcome::Taken};
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::FocusParent() {
  PLazyNode node = view_.focusedNode;
  // Top-level nodes have the tree root as parent, which never takes the focus, so the key is not
  // used.
  if (node && node->Parent != host_.TreeRoot()) return {TKeyOutcome::Move, node->Parent};
  return {TKeyOutcome::NotMine};
}

// Tab walks the focusable columns, and on from the last one to the next row.
TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::StepColumn(bool back) {
  // Declined makes KeyDown answer false, leaving Tab to the widget's own focus handling.
  if (!host_.WantTabs() || !host_.SelectionOptions().Contains(toExtendedFocus) || host_.ColumnCount() == 0)
    return {TKeyOutcome::Declined};
  int column = back ? host_.PreviousVisibleColumn(view_.focusedColumn) : host_.NextVisibleColumn(view_.focusedColumn);
  // Columns that may not take the focus are skipped; -1 means no column is left in that direction.
  while (column >= 0 && !host_.ColumnCanFocus(column))
    column = back ? host_.PreviousVisibleColumn(column) : host_.NextVisibleColumn(column);
  if (column >= 0) {
    host_.SetFocusedColumn(column);
  } else if (PLazyNode node = view_.focusedNode) {
    PLazyNode next = back ? host_.PreviousVisible(node) : host_.NextVisible(node);
    if (next) {
      host_.FocusAndSelect(next, {});
      host_.SetFocusedColumn(back ? host_.LastVisibleColumn() : host_.FirstVisibleColumn());
    }
  }
  return {TKeyOutcome::Taken};
}

// As many rows as fit into the window.
TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::Page(bool down) {
  PLazyNode target = view_.focusedNode;
  // With no focused node, paging jumps to the last or the first visible node.
  if (!target) return {TKeyOutcome::Move, down ? host_.LastVisible() : host_.FirstVisible()};
  int room = host_.ClientHeight();
  // Rows are added while they fit in full. For example, with a client height of 100 and rows of
  // 20, room falls to 80, 60, 40, 20 and 0; the sixth row makes it -20, so the focus moves 5 rows.
  while (PLazyNode next = down ? host_.NextVisible(target) : host_.PreviousVisible(target)) {
    room -= next->NodeHeight;
    if (room < 0) break;
    target = next;
  }
  return {TKeyOutcome::Move, target};
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::StepRow(bool down) {
  PLazyNode node = view_.focusedNode;
  // With no focused node, Down goes to the first visible node and Up to the last.
  return {TKeyOutcome::Move, node ? (down ? host_.NextVisible(node) : host_.PreviousVisible(node))
                                  : (down ? host_.FirstVisible() : host_.LastVisible())};
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::CollapseOrParent() {
  PLazyNode node = view_.focusedNode;
  if (!node) return {TKeyOutcome::Taken};
  // A collapse answers NotMine, and so does a top-level node. KeyDown still reports Left as taken.
  if (node->Has(nsExpanded) && node->ChildCount > 0)
    host_.ToggleExpanded(node);
  else if (node->Parent != host_.TreeRoot())
    return {TKeyOutcome::Move, node->Parent};
  return {TKeyOutcome::NotMine};
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::ExpandOrChild() {
  PLazyNode node = view_.focusedNode;
  if (!node) return {TKeyOutcome::Taken};
  if (!node->Has(nsExpanded) && node->Has(nsHasChildren))
    host_.ToggleExpanded(node);
  else if (node->Has(nsExpanded))
    return {TKeyOutcome::Move, host_.FirstVisibleChild(node)};
  return {TKeyOutcome::NotMine};
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::Fold(bool expand) {
  PLazyNode node = view_.focusedNode;
  // The node toggles only when its state differs from the one asked for, so repeating the key
  // changes nothing.
  if (node && node->Has(nsExpanded) != expand) host_.ToggleExpanded(node);
  return {TKeyOutcome::Taken};
}

TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::Cancel() {
  // A rectangle being drawn is cancelled before an edit, and the key is taken even when there was
  // nothing to cancel.
  if (view_.states.Contains(tsDrawSelecting))
    host_.EnterStates({}, {tsDrawSelecting, tsDrawSelPending});
  else if (host_.IsEditing())
    host_.CancelEdit();
  return {TKeyOutcome::Taken};
}

// F2 edits the focused cell. Keys move the focus between rows, not columns, so a row
// reached by keys keeps a column the owner may not let the user edit (a check box
// column, say); then the focus goes to the editable column, as a click on it would
// take it, and that cell opens.
TLazyTreeInputHandler::TKeyOutcome TLazyTreeInputHandler::Edit() {
  PLazyNode node = view_.focusedNode;
  if (!node) return {TKeyOutcome::Taken};
  int column = view_.focusedColumn;
  if (!host_.CanEdit(node, column)) {
    // Without extended focus the focused column cannot change, so an uneditable cell stays closed.
    if (!host_.SelectionOptions().Contains(toExtendedFocus)) return {TKeyOutcome::Taken};
    column = EditableColumn(node, column);
    if (column < 0) return {TKeyOutcome::Taken};
    host_.SetFocusedColumn(column);
    // SetFocusedColumn may be refused by the owner, so the result is read back from the view
    // before editing.
    if (view_.focusedColumn != column || view_.focusedNode != node) return {TKeyOutcome::Taken};  // the owner said no
  }
  RunGuarded([&] { host_.EditNode(node, column); });
  return {TKeyOutcome::Taken};
}

int TLazyTreeInputHandler::EditableColumn(PLazyNode node, int skip) {
  // Columns are walked in display order until NextVisibleColumn answers -1.
  for (int column = host_.FirstVisibleColumn(); column >= 0; column = host_.NextVisibleColumn(column))
    if (column != skip && host_.ColumnCanFocus(column) && host_.CanEdit(node, column)) return column;
  return -1;
}

// ---- Wheel, wheel panning and auto-scroll ----------------------------------------------

void TLazyTreeInputHandler::Wheel(int angleDelta, bool ctrl) {
  // A wheel move ends wheel panning.
  StopWheelPanning();
  const int notches = state_.TakeWheelNotches(angleDelta);
  // A turn smaller than a notch scrolls nothing yet; its angle is kept for the next move.
  if (notches == 0) return;
  const int rowHeight = host_.DefaultNodeHeight();
  // The wheel scrolls vertically whenever the content is taller than the window, and otherwise
  // across.
  if (view_.rangeY > host_.ClientHeight()) {
    // For example, with a client height of 300 and rows of 20, Ctrl scrolls 15 rows (300 pixels)
    // per notch. Without Ctrl and 3 wheel lines it scrolls 60.
    const int perNotch = ctrl ? std::max(host_.ClientHeight() / rowHeight, 1) * rowHeight
                              : host_.WheelScrollLines() * rowHeight;
    host_.SetOffsetY(view_.offsetY + notches * perNotch);
  } else {
    const int indent = host_.Indent();
    // max(indent, 1) keeps a zero indent from dividing by zero. For example, a width of 400 and an
    // indent of 18 give 22 indents, or 396 pixels, per Ctrl notch.
    const int perNotch = ctrl ? std::max(host_.ClientWidth() / std::max(indent, 1), 1) * indent : indent;
    host_.SetOffsetX(view_.offsetX + notches * perNotch);
  }
}

void TLazyTreeInputHandler::StartWheelPanning(QPoint position) {
  host_.EnterStates({tsWheelPanning}, {});
  const bool wide = view_.rangeX > host_.ClientWidth(), tall = view_.rangeY > host_.ClientHeight();
  // Content that needs no scrolling either way still gets the vertical picture.
  const QString picture = wide && tall ? QStringLiteral("LT_MOVEALL") : wide ? QStringLiteral("LT_MOVEEW") : QStringLiteral("LT_MOVENS");
  host_.BeginPanning(position, picture, wide, tall);
  // Panning steps run on the shortest timer interval.
  state_.StartTimer(ScrollTimer, kMinimumTimerInterval);
}

void TLazyTreeInputHandler::StopWheelPanning() {
  if (!view_.states.Contains(tsWheelPanning)) return;
  // Both panning and scrolling end, and the picture is removed after the timer stops.
  host_.EnterStates({}, {tsWheelPanning, tsScrolling});
  state_.StopTimer(ScrollTimer);
  host_.EndPanning();
}

void TLazyTreeInputHandler::ScrollTimerFired() {
  // Wheel panning takes the scroll timer over from auto-scroll.
  if (view_.states.Contains(tsWheelPanning)) {
    PanningStep();
    return;
  }
  // The first expiry after a pending scroll restarts the timer at the auto-scroll interval. Every
  // expiry, this one included, then takes a step.
  if (view_.states.Contains(tsScrollPending)) {
    host_.CancelHint();
    state_.StartTimer(ScrollTimer, host_.AutoScrollInterval());
    host_.EnterStates({tsScrolling}, {tsScrollPending});
  }
  AutoScrollTick();
}

void TLazyTreeInputHandler::PanningStep() {
  // The further the mouse is from the start, the faster the view moves; within the dead
  // zone it stands still.
  const QPoint d = host_.MouseInViewport() - state_.PanningStart();
  // An axis without room to scroll keeps a speed of 0 whatever the mouse does.
  const int dx = view_.rangeX > host_.ClientWidth() ? TLazyTreeInputController::PanningSpeed(d.x()) : 0;
  const int dy = view_.rangeY > host_.ClientHeight() ? TLazyTreeInputController::PanningSpeed(d.y()) : 0;
  if (dx != 0 || dy != 0) {
    host_.EnterStates({tsScrolling}, {});
    host_.SetOffsets(QPoint(view_.offsetX - dx, view_.offsetY - dy));
    // The picture is raised after each scroll, because the rows scrolled under it are drawn again.
    host_.RaisePanningPicture();
  }
}

void TLazyTreeInputHandler::AutoScrollTick() {
  // A drag over this tree scrolls at its last point; a selection rectangle at the mouse,
  // and the rectangle follows.
  const QPoint at = host_.AutoScrollPoint();
  // Once the point no longer scrolls, the timer stops and both scroll states are cleared, so a
  // later scroll starts pending again.
  if (!host_.AutoScrollsAt(at)) {
    state_.StopTimer(ScrollTimer);
    host_.EnterStates({}, {tsScrolling, tsScrollPending});
    return;
  }
  // The rectangle is dragged to the point only when this step actually scrolled.
  if (host_.AutoScrollStep(at) && view_.states.Contains(tsDrawSelecting)) host_.DragSelectionRectangle(at);
}
