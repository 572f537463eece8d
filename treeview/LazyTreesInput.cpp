// Keyboard, mouse, wheel and wheel panning, focus, timers and the frame's bevels.
#include "platform/Application.h"
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeInputController.h"
#include "treeview/LazyTreeResources.h"
#include "treeview/LazyTrees.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

namespace {
// "*", "+", "-" and "/" act the same from the main keys and from the numeric pad.
int NormalizedKey(int key, const QString& text) {
  // The typed text decides, so a key with a different code that types one of these four characters
  // maps to the same code; any other key keeps its own code.
  if (text == QLatin1String("*")) return Qt::Key_Asterisk;
  if (text == QLatin1String("+")) return Qt::Key_Plus;
  if (text == QLatin1String("-")) return Qt::Key_Minus;
  if (text == QLatin1String("/")) return Qt::Key_Slash;
  return key;
}
}  // namespace

// Wheel panning, the auto-scroll timer's step and the frame's bevels.
struct TBaseLazyTree::TInputSteps {
  // Sets tsWheelPanning, grabs the mouse and starts ScrollTimer. PanningStep then runs on each
  // tick until StopWheelPanning.
  static void StartWheelPanning(TBaseLazyTree& t, QPoint position);
  static void PanningStep(TBaseLazyTree& t);
  // Timer 4 while nothing pans: a step at the edge, or the timer stops.
  static void AutoScrollTick(TBaseLazyTree& t);
  // Draws after the base paint, on the tree widget itself rather than on the viewport.
  static void PaintBevels(TBaseLazyTree& t);
};

// ---- Keyboard -------------------------------------------------------------------------

void TBaseLazyTree::keyPressEvent(QKeyEvent* e) {
  // The order matters: Escape first lets the header abort a mouse action, then a pending Space
  // check is undone. DoKeyAction may then consume the key before the tree's own handling.
  int key = NormalizedKey(e->key(), e->text());
  TShiftState shift = ShiftStateOf(e->modifiers());
  if (key == Qt::Key_Escape && header_->CancelMouseAction()) {
    e->accept();
    return;
  }
  if (view_.states.Contains(tsKeyCheckPending) && key != Qt::Key_Space) {
    // Another key before Space came up undoes the pressed look.
    DoStateChange({}, {tsKeyCheckPending});
    if (PLazyNode node = input_->TakeKeyCheckNode()) InvalidateNodeRow(node);
  }
  // A false answer from DoKeyAction means the key is taken and ends here as accepted.
  if (!DoKeyAction(key, shift)) {
    e->accept();
    return;
  }
  // Keys HandleKeyDown does not use fall through to the scroll area.
  if (HandleKeyDown(key, shift, e->text()))
    e->accept();
  else
    QAbstractScrollArea::keyPressEvent(e);
}

void TBaseLazyTree::keyReleaseEvent(QKeyEvent* e) {
  // Auto-repeat releases are skipped, so a held Space sets the check state once, on the real
  // release.
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && view_.states.Contains(tsKeyCheckPending)) {
    DoStateChange({}, {tsKeyCheckPending});
    PLazyNode node = input_->TakeKeyCheckNode();
    // Released over another node: the press is forgotten.
    if (node && node == view_.focusedNode) SetNodeCheckState(node, input_->KeyCheckState());
    e->accept();
    return;
  }
  QAbstractScrollArea::keyReleaseEvent(e);
}

// Precondition: to is non-null. A null from starts at the first visible node. A from hidden under
// a collapsed ancestor P is replaced by the visible node just before P, or by P itself when
// nothing comes before it.
void TBaseLazyTree::SelectRange(PLazyNode from, PLazyNode to, bool addOnly) {
  if (!LazyTreeCheck(to != nullptr, "EndNode must not be nil!")) return;
  if (!from) from = GetFirstVisible();
  if (from && !IsNodeInView(from)) {
    PLazyNode shown = GetNearestShownAncestor(from);
    from = shown ? (GetPreviousVisibleNode(shown) ? GetPreviousVisibleNode(shown) : shown) : GetFirstVisible();
  }
  if (!from) return;
  const PLazyNode anchor = selection_.Anchor();
  // One walk collects the range, one merge adds it: a long range costs O(k log k + n),
  // not one insertion per node.
  QVector<PLazyNode> range;
  // An anchor that is not selected is put into the range too, so it ends up selected with the
  // rest.
  if (anchor && !anchor->Has(nsSelected)) range.append(anchor);
  // The walk runs down when from is above or level with to and up otherwise, stopping at to or at
  // the end of the visible nodes.
  const bool forward = NodeTop(from) <= NodeTop(to);
  for (PLazyNode run = from; run; run = forward ? GetNextVisible(run) : GetPreviousVisibleNode(run)) {
    range.append(run);
    if (run == to) break;
  }
  // addOnly keeps the current selection (the Ctrl+Shift click); otherwise the range replaces it.
  if (!addOnly) UnselectAll();
  AddToSelection(range);
  // The anchor is set again once it is selected, so a further Shift step extends from the same
  // node.
  if (anchor && anchor->Has(nsSelected)) selection_.SetAnchor(anchor);
}

// Moves focus as a key step does. Shift with multi-selection, while not editing, selects from the
// anchor to node. Ctrl alone moves only the focus. Any other step makes node the sole selection
// and the new anchor.
void TBaseLazyTree::FocusAndSelect(PLazyNode node, TShiftState shift) {
  if (!node) return;
  const PLazyNode anchor = selection_.Anchor();
  const PLazyNode old = view_.focusedNode;
  if (!ChangeFocus(node, true)) return;
  // A negative focused column takes the main column when one exists.
  if (view_.focusedColumn < 0 && MainColumn() >= 0) view_.focusedColumn = MainColumn();
  if (view_.focusedNode != old) DoFocusChange(view_.focusedNode, view_.focusedColumn);
  if (shift.Contains(ssShift) && options_->SelectionOptions().Contains(toMultiSelect) && !IsEditing()) {
    SelectRange(anchor ? anchor : node, node, false);
    selection_.SetAnchor(anchor ? anchor : node);
  } else if (!shift.Contains(ssCtrl)) {
    // A node that is already the only selected one skips UnselectAll and AddToSelection.
    if (!(node->Has(nsSelected) && selection_.Count() == 1)) {
      UnselectAll();
      AddToSelection(node);
    }
    selection_.SetAnchor(node);
    InvalidateNodeRow(node);
  }
}

void TBaseLazyTree::ShowPopupAt(PLazyNode node, int column, QPoint viewportPos) {
  // A popupMenu_ that is set wins over DoGetPopupMenu; with no menu nothing is shown and the state
  // stays unchanged.
  QMenu* menu = popupMenu_ ? popupMenu_.data() : DoGetPopupMenu(node, column, viewportPos);
  if (!menu) return;
  DoStateChange({tsPopupMenuShown});
  menu->popup(viewport()->mapToGlobal(viewportPos));
}

bool TBaseLazyTree::focusNextPrevChild(bool next) {
  // Tab belongs to the tree when it wants tabs; otherwise it moves on to the next control.
  if (wantTabs_) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// ---- Mouse ----------------------------------------------------------------------------

THitInfo TBaseLazyTree::HitAt(QPoint viewportPos) {
  THitInfo hit;
  HitTestAt(viewportPos.x(), viewportPos.y(), true, hit);
  return hit;
}

void TBaseLazyTree::mousePressEvent(QMouseEvent* e) {
  if (HeaderHandlesMouse(e)) return;
  // Mouse events of a scroll area arrive from its viewport, in the viewport's coordinates.
  const QPoint pos = e->position().toPoint();
  // The press position is kept for later steps; a click beside the nodes starts its selection
  // rectangle from it, minus the scroll offsets.
  input_->SetPressPosition(pos);
  const THitInfo hit = HitAt(pos);
  const TShiftState shift = ShiftStateOf(e->modifiers(), e->buttons());
  switch (e->button()) {
    case Qt::LeftButton:
      // A left press ends any running wheel panning before the click is handled.
      StopWheelPanning();
      DoStateChange({tsLeftButtonDown});
      HandleMouseDown(Qt::LeftButton, shift, hit);
      // A press on a node may become a drag once the mouse moves far enough.
      if (hit.HitNode && !hit.HitPositions.Intersects({hpOnButton, hpOnCheckBox}) &&
          (dragMode_ == dmAutomatic || DoDragAllowed(hit.HitNode, hit.HitColumn)))
        DoStateChange({dragType_ == dtVCL ? tsVCLDragPending : tsOLEDragPending});
      break;
    case Qt::MiddleButton:
      DoStateChange({tsMiddleButtonDown});
      // A second middle press while panning stops it. Panning starts only when the content is
      // wider or taller than the client area; otherwise a middle click selects only with
      // toMiddleClickSelect.
      if (view_.states.Contains(tsWheelPanning)) {
        StopWheelPanning();
      } else if (options_->MiscOptions().Contains(toWheelPanning) &&
                 (view_.rangeY > ClientHeight() || view_.rangeX > ClientWidth())) {
        TInputSteps::StartWheelPanning(*this, pos);
      } else if (options_->SelectionOptions().Contains(toMiddleClickSelect)) {
        HandleMouseDown(Qt::MiddleButton, shift, hit);
      }
      break;
    case Qt::RightButton:
      // tsRightButtonDown is set on every right press; selection follows only with
      // toRightClickSelect.
      DoStateChange({tsRightButtonDown});
      if (options_->SelectionOptions().Contains(toRightClickSelect)) HandleMouseDown(Qt::RightButton, shift, hit);
      break;
    default:
      break;
  }
  e->accept();
}

void TBaseLazyTree::mouseReleaseEvent(QMouseEvent* e) {
  if (HeaderHandlesMouse(e)) return;
  const QPoint pos = e->position().toPoint();
  const THitInfo hit = HitAt(pos);
  const TShiftState shift = ShiftStateOf(e->modifiers(), e->buttons());
  switch (e->button()) {
    case Qt::LeftButton:
      // Clearing both drag pending states at release means no drag can start after the button is
      // up.
      DoStateChange({}, {tsLeftButtonDown, tsOLEDragPending, tsVCLDragPending});
      HandleMouseUp(Qt::LeftButton, shift, hit);
      break;
    case Qt::MiddleButton:
      DoStateChange({}, {tsMiddleButtonDown});
      // A middle click starts panning that runs until the next click; holding the button
      // and letting go after moving ends it at once.
      if (view_.states.Contains(tsWheelPanning) && input_->MovedSincePanningStart(pos))
        StopWheelPanning();
      else if (options_->SelectionOptions().Contains(toMiddleClickSelect))
        HandleMouseUp(Qt::MiddleButton, shift, hit);
      break;
    case Qt::RightButton:
      // A right release ends any hint and any selection rectangle still being drawn.
      DoStateChange({}, {tsRightButtonDown});
      CancelHint();
      if (view_.states.Contains(tsDrawSelecting)) DoStateChange({}, {tsDrawSelecting, tsDrawSelPending});
      if (options_->SelectionOptions().Contains(toRightClickSelect)) HandleMouseUp(Qt::RightButton, shift, hit);
      break;
    default:
      break;
  }
  e->accept();
}

void TBaseLazyTree::mouseDoubleClickEvent(QMouseEvent* e) {
  if (HeaderHandlesMouse(e)) return;
  const QPoint pos = e->position().toPoint();
  const THitInfo hit = HitAt(pos);
  // tsLeftDblClick is set only while the double click is handled. A double click of any other
  // button is handled as a second press.
  if (e->button() == Qt::LeftButton) {
    DoStateChange({tsLeftDblClick});
    HandleMouseDblClick(Qt::LeftButton, ShiftStateOf(e->modifiers(), e->buttons()), hit);
    DoStateChange({}, {tsLeftDblClick});
  } else {
    mousePressEvent(e);
  }
  e->accept();
}

void TBaseLazyTree::mouseMoveEvent(QMouseEvent* e) {
  if (HeaderHandlesMouse(e)) return;
  const QPoint pos = e->position().toPoint();
  // The hot node follows every move, before the drawing of a rectangle or a drag check.
  UpdateHotNode(pos);
  if (view_.states.Intersects({tsDrawSelPending, tsDrawSelecting})) {
    DragSelectionRectangle(pos);
    DoAutoScroll(pos);
  }
  // While a drag may still start, the move ends after CheckDragStart, so hints and cursor are not
  // updated.
  if (view_.states.Intersects({tsOLEDragPending, tsVCLDragPending})) {
    CheckDragStart(pos);
    return;
  }
  // A pause of zero shows the hint at once.
  if (HintShowPause(pos) == 0) ShowHintFor(pos);
  if (view_.states.Contains(tsWheelPanning)) {
    const QPoint d = pos - input_->PanningStart();
    // While panning, the cursor shows the direction from the panning start, limited to the axes
    // that can scroll.
    viewport()->setCursor(PanningCursor(PanningCursorName(d.x(), d.y(), view_.rangeX > ClientWidth(), view_.rangeY > ClientHeight())));
  } else {
    // The hot cursor applies only over a hot node with hot tracking; DoGetCursor may still replace
    // it.
    QCursor cursor = view_.hotNode && options_->PaintOptions().Contains(toHotTrack) ? appearance_.hotCursor : QCursor();
    DoGetCursor(cursor);
    viewport()->setCursor(cursor);
  }
  QAbstractScrollArea::mouseMoveEvent(e);
}

// Press, release and double click all go to the node click handling.
void TBaseLazyTree::HandleMouseDown(Qt::MouseButton button, TShiftState shift, const THitInfo& hit) {
  HandleNodeClick(button, shift, hit);
}

void TBaseLazyTree::HandleMouseUp(Qt::MouseButton button, TShiftState shift, const THitInfo& hit) {
  HandleNodeRelease(button, shift, hit);
}

void TBaseLazyTree::HandleMouseDblClick(Qt::MouseButton button, TShiftState shift, const THitInfo& hit) {
  HandleNodeDblClick(button, shift, hit);
}

void TBaseLazyTree::UpdateHotNode(QPoint viewportPos) {
  // A node is hot under the mouse on its label or check box, or anywhere on its row with
  // full-row selection.
  PLazyNode hot = nullptr;
  if (viewport()->rect().contains(viewportPos)) {
    THitInfo hit;
    HitTestAt(viewportPos.x(), viewportPos.y(), true, hit);
    if (hit.HitNode && (options_->SelectionOptions().Contains(toFullRowSelect) ||
                        hit.HitPositions.Intersects({hpOnLabel, hpOnCheckBox})))
      hot = hit.HitNode;
  }
  // An unchanged hot node neither calls DoHotChange nor repaints.
  if (hot == view_.hotNode) return;
  PLazyNode old = view_.hotNode;
  view_.hotNode = hot;
  DoHotChange(old, hot);
  // Both the old and new rows are repainted when hot tracking or check boxes draw the hot state.
  if (options_->PaintOptions().Contains(toHotTrack) || options_->MiscOptions().Contains(toCheckSupport)) {
    InvalidateNodeRow(old);
    InvalidateNodeRow(hot);
  }
}

bool TBaseLazyTree::viewportEvent(QEvent* e) {
  // Leaving the viewport clears the hot node and any hint.
  if (e->type() == QEvent::Leave && view_.hotNode) {
    PLazyNode old = view_.hotNode;
    view_.hotNode = nullptr;
    DoHotChange(old, nullptr);
    InvalidateNodeRow(old);
  }
  if (e->type() == QEvent::Leave) CancelHint();
  // Tooltip events are answered by ShowHintFor and consumed, so the scroll area shows no tooltip
  // of its own.
  if (e->type() == QEvent::ToolTip) {
    ShowHintFor(static_cast<QHelpEvent*>(e)->pos());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

void TBaseLazyTree::contextMenuEvent(QContextMenuEvent* e) {
  // If the popup flag is still set, the event is only consumed and the flag cleared.
  if (view_.states.Contains(tsPopupMenuShown)) {
    DoStateChange({}, {tsPopupMenuShown});
    e->accept();
    return;
  }
  const QPoint pos = e->pos();
  const THitInfo hit = HitAt(pos);
  ShowPopupAt(hit.HitNode, hit.HitColumn, pos);
  // QMenu::popup returns at once, so the flag is cleared while the menu is still open.
  DoStateChange({}, {tsPopupMenuShown});
  e->accept();
}

// ---- Wheel and panning ----------------------------------------------------------------

void TBaseLazyTree::wheelEvent(QWheelEvent* e) {
  StopWheelPanning();
  // The vertical delta is used unless it is zero, then the horizontal one; zero whole notches
  // means there is nothing to scroll.
  const int notches = input_->TakeWheelNotches(e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x());
  e->accept();
  if (notches == 0) return;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  // Vertical scrolling wins whenever the content is taller than the client area. With Ctrl a notch
  // moves a page of whole rows: a client height of 200 with rows of 18 gives 11 rows, 198 pixels.
  // Without Ctrl it moves wheelScrollLines rows, 3 × 18 = 54.
  if (view_.rangeY > ClientHeight()) {
    const int perNotch = ctrl ? std::max(ClientHeight() / DefaultNodeHeight(), 1) * DefaultNodeHeight()
                              : QApplication::wheelScrollLines() * DefaultNodeHeight();
    SetOffsetY(view_.offsetY + notches * perNotch);
  } else {
    // Horizontally a notch moves one indent, or with Ctrl as many whole indents as fit: a client
    // width of 300 and an indent of 18 give 16 × 18 = 288.
    const int perNotch = ctrl ? std::max(ClientWidth() / std::max(appearance_.indent, 1), 1) * appearance_.indent : appearance_.indent;
    SetOffsetX(view_.offsetX + notches * perNotch);
  }
}

QString TBaseLazyTree::PanningCursorName(int dx, int dy, bool horizontal, bool vertical) {
  return TLazyTreeInputController::PanningCursorName(dx, dy, horizontal, vertical);
}

QCursor TBaseLazyTree::PanningCursor(const QString& name) const { return TreeCursor(name); }

void TBaseLazyTree::TInputSteps::StartWheelPanning(TBaseLazyTree& t, QPoint position) {
  t.DoStateChange({tsWheelPanning});
  const bool wide = t.view_.rangeX > t.ClientWidth(), tall = t.view_.rangeY > t.ClientHeight();
  // The picture follows the axes that can scroll: both, only horizontal, or otherwise vertical.
  const QString picture = wide && tall ? QStringLiteral("LT_MOVEALL") : wide ? QStringLiteral("LT_MOVEEW") : QStringLiteral("LT_MOVENS");
  t.input_->StartPanning(t.viewport(), position, picture);
  // The grab keeps moves and the next click at the viewport while panning; StopWheelPanning
  // releases it.
  t.viewport()->grabMouse();
  t.viewport()->setCursor(t.PanningCursor(t.PanningCursorName(0, 0, wide, tall)));
  // While tsWheelPanning is set, HandleTimer turns each ScrollTimer tick into a PanningStep.
  t.input_->StartTimer(ScrollTimer, kMinimumTimerInterval);
}

void TBaseLazyTree::StopWheelPanning() {
  // Does nothing unless panning runs, so every press and wheel event may call it.
  if (!view_.states.Contains(tsWheelPanning)) return;
  DoStateChange({}, {tsWheelPanning, tsScrolling});
  StopTimer(ScrollTimer);
  viewport()->releaseMouse();
  input_->EndPanning();
  viewport()->unsetCursor();
}

void TBaseLazyTree::TInputSteps::PanningStep(TBaseLazyTree& t) {
  // The further the mouse is from the start, the faster the view moves; within the dead
  // zone it stands still.
  const QPoint d = t.viewport()->mapFromGlobal(QCursor::pos()) - t.input_->PanningStart();
  // Only an axis whose content exceeds the client area moves; the speed comes from the distance to
  // the start on that axis.
  const int dx = t.view_.rangeX > t.ClientWidth() ? TLazyTreeInputController::PanningSpeed(d.x()) : 0;
  const int dy = t.view_.rangeY > t.ClientHeight() ? TLazyTreeInputController::PanningSpeed(d.y()) : 0;
  if (dx != 0 || dy != 0) {
    // tsScrolling is set only on a step that actually moves the view.
    t.DoStateChange({tsScrolling});
    t.SetOffsets(QPoint(t.view_.offsetX - dx, t.view_.offsetY - dy));
    t.input_->RaisePanningWindow();
  }
}

// ---- Focus, timers, frame -------------------------------------------------------------

void TBaseLazyTree::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // Selection colours depend on focus, so the tree is repainted, unless nothing is selected and it
  // is drawn ghosted when unfocused.
  if (!(selection_.IsEmpty() && options_->PaintOptions().Contains(toGhostedIfUnfocused))) InvalidateTree();
}

void TBaseLazyTree::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  header_->CancelMouseAction();
  // Losing focus stops the expand, edit, header, scroll and search timers and ends a pending edit,
  // a pending scroll, an incremental search and any panning.
  for (int id : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer, SearchTimer}) StopTimer(id);
  DoStateChange({}, {tsEditPending, tsScrollPending, tsIncrementalSearching});
  ForgetSearchHit();
  StopWheelPanning();
  // With no selection and ghosting, only the focused row needs repainting.
  if (selection_.IsEmpty() && options_->PaintOptions().Contains(toGhostedIfUnfocused))
    InvalidateNodeRow(view_.focusedNode);
  else
    InvalidateTree();
}

void TBaseLazyTree::HandleTimer(int id) {
  switch (id) {
    case ExpandTimer:
      // The expand timer fires once; the drop target opens only if it is collapsed and has
      // children.
      StopTimer(id);
      // A drag has hovered long enough over a collapsed node.
      if (drag_.dropTarget && !drag_.dropTarget->Has(nsExpanded) && drag_.dropTarget->Has(nsHasChildren))
        ToggleExpanded(drag_.dropTarget);
      break;
    case HeaderTimer:
      header_->HotTrackTimer();
      break;
    case EditTimer:
      // The edit timer, started at release by HandleNodeRelease, fires once and edits the focused
      // cell only if CanEdit still allows it.
      StopTimer(EditTimer);
      DoStateChange({}, {tsEditPending});
      if (view_.focusedNode && CanEdit(view_.focusedNode, view_.focusedColumn)) EditNode(view_.focusedNode, view_.focusedColumn);
      break;
    case ScrollTimer:
      if (view_.states.Contains(tsWheelPanning)) {
        TInputSteps::PanningStep(*this);
      } else {
        // The first tick after tsScrollPending restarts the timer at autoScrollInterval_ and
        // switches to tsScrolling, so the first wait can differ from the repeat interval.
        if (view_.states.Contains(tsScrollPending)) {
          CancelHint();
          input_->StartTimer(ScrollTimer, autoScrollInterval_);
          DoStateChange({tsScrolling}, {tsScrollPending});
        }
        TInputSteps::AutoScrollTick(*this);
      }
      break;
    case ChangeTimer:
      DeliverChange();
      break;
    case StructureChangeTimer:
      DeliverStructureChange();
      break;
    case SearchTimer:
      search_->TimedOut();
      break;
    case AnimationTimer:
      AnimationTick();
      break;
    default:
      break;
  }
}

void TBaseLazyTree::TInputSteps::AutoScrollTick(TBaseLazyTree& t) {
  // A drag over this tree scrolls at its last point; a selection rectangle at the mouse,
  // and the rectangle follows.
  const bool dropTarget = t.dragManager_ && t.dragManager_->IsDropTarget();
  // Under a drag onto this tree, the point is the drag's last point; otherwise the cursor is
  // mapped into the viewport.
  const QPoint at = dropTarget ? t.drag_.lastPoint : t.viewport()->mapFromGlobal(QCursor::pos());
  // With no direction to scroll at that point, the timer stops and both scroll states end.
  if (t.AutoScrollDirections(at).Empty()) {
    t.StopTimer(ScrollTimer);
    t.DoStateChange({}, {tsScrolling, tsScrollPending});
    return;
  }
  // The rectangle is redrawn only after a step that scrolled.
  if (t.AutoScrollStep(at) && t.view_.states.Contains(tsDrawSelecting)) t.DragSelectionRectangle(at);
}

void TBaseLazyTree::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  // Font, palette and style changes alter how rows look, so all of them are repainted; a change of
  // layout direction updates the scroll bars.
  if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
    InvalidateTree();
  if (e->type() == QEvent::LayoutDirectionChange) UpdateScrollBars(true);
}

bool TBaseLazyTree::event(QEvent* e) {
  const bool result = QAbstractScrollArea::event(e);
  // The bevels are drawn after the base class has painted, so they lie on top of it.
  if (e->type() == QEvent::Paint && appearance_.bevelKind != bkNone) TInputSteps::PaintBevels(*this);
  return result;
}

void TBaseLazyTree::TInputSteps::PaintBevels(TBaseLazyTree& t) {
  // The bevels sit between the border and the rows, in the margins kept around the viewport.
  QPainter painter(&t);
  const QRect inner = t.viewport()->geometry();
  QRect area = inner;
  // The width is bevelWidth for each cut that is not bvNone: a bevelWidth of 2 with inner and
  // outer cuts gives 4. bvSpace takes room but draws nothing.
  const int width = t.appearance_.bevelWidth * ((t.appearance_.bevelInner != bvNone ? 1 : 0) + (t.appearance_.bevelOuter != bvNone ? 1 : 0));
  // The area grows outward from the viewport on each chosen edge, and at the top also over the
  // header: a viewport top of 30, a header of 20 and a width of 4 put the top at 6.
  area.adjust(t.appearance_.bevelEdges.Contains(beLeft) ? -width : 0, t.appearance_.bevelEdges.Contains(beTop) ? -width - t.HeaderHeight() : 0,
              t.appearance_.bevelEdges.Contains(beRight) ? width : 0, t.appearance_.bevelEdges.Contains(beBottom) ? width : 0);
  const QPalette& p = t.palette();
  auto cut = [&](TBevelCut c, const QRect& r) {
    if (c == bvNone || c == bvSpace) return;
    // A raised cut is light at top and left and dark at bottom and right; any other cut that draws
    // is the reverse.
    const QColor topLeft = c == bvRaised ? p.color(QPalette::Light) : p.color(QPalette::Dark);
    const QColor bottomRight = c == bvRaised ? p.color(QPalette::Dark) : p.color(QPalette::Light);
    // Each of the bevelWidth rings is one pixel further in than the last.
    for (int i = 0; i < t.appearance_.bevelWidth; ++i) {
      const QRect ring = r.adjusted(i, i, -i, -i);
      painter.setPen(topLeft);
      if (t.appearance_.bevelEdges.Contains(beTop)) painter.drawLine(ring.topLeft(), ring.topRight());
      if (t.appearance_.bevelEdges.Contains(beLeft)) painter.drawLine(ring.topLeft(), ring.bottomLeft());
      painter.setPen(bottomRight);
      if (t.appearance_.bevelEdges.Contains(beBottom)) painter.drawLine(ring.bottomLeft(), ring.bottomRight());
      if (t.appearance_.bevelEdges.Contains(beRight)) painter.drawLine(ring.topRight(), ring.bottomRight());
    }
  };
  cut(t.appearance_.bevelOuter, area);
  // The inner cut sits inside the outer one, one bevelWidth further in.
  cut(t.appearance_.bevelInner, area.adjusted(t.appearance_.bevelWidth, t.appearance_.bevelWidth, -t.appearance_.bevelWidth, -t.appearance_.bevelWidth));
}
