// The Qt events of keyboard, mouse, wheel and focus, handed to the input rules
// (LazyTreeInputHandler), timer expiry and the frame's bevels.
#include "platform/Application.h"
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeInputController.h"
#include "treeview/LazyTreeResources.h"
#include "treeview/LazyTrees.h"
#include "treeview/face/TreeFaceInputHost.h"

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
  // The typed text decides, not the key code. Any key that produces one of these four characters
  // maps to the same code. Other keys keep their own code, so a key with empty text passes through
  // unchanged.
  if (text == QLatin1String("*")) return Qt::Key_Asterisk;
  if (text == QLatin1String("+")) return Qt::Key_Plus;
  if (text == QLatin1String("-")) return Qt::Key_Minus;
  if (text == QLatin1String("/")) return Qt::Key_Slash;
  return key;
}
}  // namespace

// ---- Keyboard -------------------------------------------------------------------------

void TBaseLazyTree::keyPressEvent(QKeyEvent* e) {
  // The key is normalized first, so the Escape test, DoKeyAction and the input rules all see the
  // mapped code.
  int key = NormalizedKey(e->key(), e->text());
  TShiftState shift = ShiftStateOf(e->modifiers());
  // Escape first cancels a header mouse action. If the header had one, the key goes no further.
  if (key == Qt::Key_Escape && header_->CancelMouseAction()) {
    e->accept();
    return;
  }
  // Every key but Space is reported to the check-box rules before it is handled. Space is left out
  // because its press and its release in keyReleaseEvent drive the check box.
  if (key != Qt::Key_Space) inputs_->CheckBoxes().OtherKeyPressed();
  // When DoKeyAction returns false, the key is accepted and HandleKeyDown never runs.
  if (!DoKeyAction(key, shift)) {
    e->accept();
    return;
  }
  // Keys the input rules leave unhandled go to the scroll area's own handling.
  if (HandleKeyDown(key, shift, e->text()))
    e->accept();
  else
    QAbstractScrollArea::keyPressEvent(e);
}

void TBaseLazyTree::keyReleaseEvent(QKeyEvent* e) {
  // Auto-repeated releases are ignored, so a held Space counts as one release. The release is
  // consumed only when the check-box rules take it for the focused node.
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && inputs_->CheckBoxes().KeyRelease(view_.focusedNode)) {
    e->accept();
    return;
  }
  QAbstractScrollArea::keyReleaseEvent(e);
}

void TBaseLazyTree::SelectRange(PLazyNode from, PLazyNode to, bool addOnly) {
  // A null end node fails the check and leaves the selection as it was.
  if (!LazyTreeCheck(to != nullptr, "EndNode must not be nil!")) return;
  // A null start means the first visible node. A start that is out of view is replaced by the
  // visible node just above its nearest shown ancestor, by that ancestor when nothing is above it,
  // or by the first visible node when it has no shown ancestor.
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
  // An unselected anchor is put into the range, so it ends up selected along with the walked
  // nodes.
  if (anchor && !anchor->Has(nsSelected)) range.append(anchor);
  // The walk goes downward when the start's top is at or above the end's; a start at top 40 and an
  // end at top 0 walk upward. If the end is never met, the walk runs to the last visible node in
  // that direction.
  const bool forward = NodeTop(from) <= NodeTop(to);
  for (PLazyNode run = from; run; run = forward ? GetNextVisible(run) : GetPreviousVisibleNode(run)) {
    range.append(run);
    if (run == to) break;
  }
  // Unselecting waits until the walk is done and comes before the single merge.
  if (!addOnly) UnselectAll();
  AddToSelection(range);
  // The anchor read before the change is set again only if it is selected after the merge.
  if (anchor && anchor->Has(nsSelected)) selection_.SetAnchor(anchor);
}

void TBaseLazyTree::FocusAndSelect(PLazyNode node, TShiftState shift) {
  if (!node) return;
  const PLazyNode anchor = selection_.Anchor();
  const PLazyNode old = view_.focusedNode;
  // If the focus change is refused, nothing is selected and the anchor is kept.
  if (!ChangeFocus(node, true)) return;
  // When no column has focus, the main column takes it, if there is one.
  if (view_.focusedColumn < 0 && MainColumn() >= 0) view_.focusedColumn = MainColumn();
  // The focus event fires only when the focused node actually changed.
  if (view_.focusedNode != old) DoFocusChange(view_.focusedNode, view_.focusedColumn);
  // A Shift range needs toMultiSelect and no running edit. It runs from the old anchor to the
  // node, or from the node itself when there is no anchor, and that start stays the anchor.
  if (shift.Contains(ssShift) && options_->SelectionOptions().Contains(toMultiSelect) && !IsEditing()) {
    SelectRange(anchor ? anchor : node, node, false);
    selection_.SetAnchor(anchor ? anchor : node);
  } else if (!shift.Contains(ssCtrl)) {
    // Example: with the node selected and selection_.Count() equal to 1, nothing is unselected or
    // added, but the anchor is still set and the row repainted.
    if (!(node->Has(nsSelected) && selection_.Count() == 1)) {
      UnselectAll();
      AddToSelection(node);
    }
    selection_.SetAnchor(node);
    InvalidateNodeRow(node);
  }
}

void TBaseLazyTree::ShowPopupAt(PLazyNode node, int column, QPoint viewportPos) {
  // A fixed popupMenu_ wins over the per-node DoGetPopupMenu. With no menu at all, no state
  // changes.
  QMenu* menu = popupMenu_ ? popupMenu_.data() : DoGetPopupMenu(node, column, viewportPos);
  if (!menu) return;
  // The flag is set before the menu opens. contextMenuEvent reads it, so an event that follows a
  // menu raised here only clears the flag.
  DoStateChange({tsPopupMenuShown});
  menu->popup(viewport()->mapToGlobal(viewportPos));
}

// Returning false keeps Tab inside the tree, where keyPressEvent receives it.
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
  // Presses the header takes never reach the rows.
  if (HeaderHandlesMouse(e)) return;
  // Mouse events of a scroll area arrive from its viewport, in the viewport's coordinates.
  const QPoint pos = e->position().toPoint();
  // The press position is kept in input_ before any handling.
  input_->SetPressPosition(pos);
  const THitInfo hit = HitAt(pos);
  const TShiftState shift = ShiftStateOf(e->modifiers(), e->buttons());
  switch (e->button()) {
    case Qt::LeftButton:
      // A left press ends any running wheel panning before selection is handled.
      StopWheelPanning();
      DoStateChange({tsLeftButtonDown});
      // Focus and selection change on the press itself, before the drag-pending state is set.
      HandleMouseDown(Qt::LeftButton, shift, hit);
      // A press on a node may become a drag once the mouse moves far enough.
      if (hit.HitNode && !hit.HitPositions.Intersects({hpOnButton, hpOnCheckBox}) &&
          (dragMode_ == dmAutomatic || DoDragAllowed(hit.HitNode, hit.HitColumn)))
        DoStateChange({dragType_ == dtVCL ? tsVCLDragPending : tsOLEDragPending});
      break;
    case Qt::MiddleButton:
      DoStateChange({tsMiddleButtonDown});
      // The middle button toggles panning. It stops panning if panning is running. Otherwise it
      // starts panning when toWheelPanning is set and the content is taller or wider than the
      // client area. Failing both, it selects only with toMiddleClickSelect.
      if (view_.states.Contains(tsWheelPanning)) {
        StopWheelPanning();
      } else if (options_->MiscOptions().Contains(toWheelPanning) &&
                 (view_.rangeY > ClientHeight() || view_.rangeX > ClientWidth())) {
        inputs_->StartWheelPanning(pos);
      } else if (options_->SelectionOptions().Contains(toMiddleClickSelect)) {
        HandleMouseDown(Qt::MiddleButton, shift, hit);
      }
      break;
    case Qt::RightButton:
      DoStateChange({tsRightButtonDown});
      // The button state is always entered, but the press selects only with toRightClickSelect.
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
      // Releasing the left button drops both drag-pending states, so a drag that never started is
      // forgotten.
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
      DoStateChange({}, {tsRightButtonDown});
      // A right release cancels the hint. If a selection rectangle was being drawn, both of its
      // states are left.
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
  if (e->button() == Qt::LeftButton) {
    // tsLeftDblClick is set only for the duration of the handler call.
    DoStateChange({tsLeftDblClick});
    HandleMouseDblClick(Qt::LeftButton, ShiftStateOf(e->modifiers(), e->buttons()), hit);
    DoStateChange({}, {tsLeftDblClick});
  } else {
    // Double clicks of other buttons are treated as one more press.
    mousePressEvent(e);
  }
  e->accept();
}

void TBaseLazyTree::mouseMoveEvent(QMouseEvent* e) {
  if (HeaderHandlesMouse(e)) return;
  const QPoint pos = e->position().toPoint();
  // The hot node is updated on every move, before any rectangle or drag handling.
  UpdateHotNode(pos);
  if (view_.states.Intersects({tsDrawSelPending, tsDrawSelecting})) {
    DragSelectionRectangle(pos);
    DoAutoScroll(pos);
  }
  // While a drag is pending, a move only checks whether the drag should start. Hints, cursor and
  // the base handler are skipped.
  if (view_.states.Intersects({tsOLEDragPending, tsVCLDragPending})) {
    CheckDragStart(pos);
    return;
  }
  // A hint is shown here only when the controller reports no pause for this point.
  if (HintShowPause(pos) == 0) ShowHintFor(pos);
  if (view_.states.Contains(tsWheelPanning)) {
    const QPoint d = pos - input_->PanningStart();
    // The panning cursor depends on the offset from the panning start and on which directions can
    // scroll at all.
    viewport()->setCursor(PanningCursor(PanningCursorName(d.x(), d.y(), view_.rangeX > ClientWidth(), view_.rangeY > ClientHeight())));
  } else {
    // The hot cursor applies only over a hot node with toHotTrack. DoGetCursor may replace the
    // cursor either way.
    QCursor cursor = view_.hotNode && options_->PaintOptions().Contains(toHotTrack) ? appearance_.hotCursor : QCursor();
    DoGetCursor(cursor);
    viewport()->setCursor(cursor);
  }
  QAbstractScrollArea::mouseMoveEvent(e);
}

void TBaseLazyTree::HandleMouseDown(Qt::MouseButton button, TShiftState shift, const THitInfo& hit) {
  inputs_->NodeClick(button, shift, hit);
}

void TBaseLazyTree::HandleMouseUp(Qt::MouseButton button, TShiftState shift, const THitInfo& hit) {
  inputs_->NodeRelease(button, shift, hit);
}

void TBaseLazyTree::HandleMouseDblClick(Qt::MouseButton button, TShiftState shift, const THitInfo& hit) {
  inputs_->NodeDblClick(button, shift, hit);
}

bool TBaseLazyTree::HandleKeyDown(int key, TShiftState shift, const QString& text) {
  return inputs_->KeyDown(key, shift, text);
}

void TBaseLazyTree::UpdateHotNode(QPoint viewportPos) {
  // A node is hot under the mouse on its label or check box, or anywhere on its row with
  // full-row selection.
  PLazyNode hot = nullptr;
  // A point outside the viewport leaves no hot node.
  if (viewport()->rect().contains(viewportPos)) {
    THitInfo hit;
    HitTestAt(viewportPos.x(), viewportPos.y(), true, hit);
    if (hit.HitNode && (options_->SelectionOptions().Contains(toFullRowSelect) ||
                        hit.HitPositions.Intersects({hpOnLabel, hpOnCheckBox})))
      hot = hit.HitNode;
  }
  // When the hot node is unchanged, no event is sent and nothing is repainted.
  if (hot == view_.hotNode) return;
  PLazyNode old = view_.hotNode;
  view_.hotNode = hot;
  DoHotChange(old, hot);
  // The old and new rows are repainted only when hot tracking or check boxes can make them look
  // different.
  if (options_->PaintOptions().Contains(toHotTrack) || options_->MiscOptions().Contains(toCheckSupport)) {
    InvalidateNodeRow(old);
    InvalidateNodeRow(hot);
  }
}

bool TBaseLazyTree::viewportEvent(QEvent* e) {
  // Leaving the viewport clears the hot node and repaints its old row whatever the options are,
  // unlike UpdateHotNode.
  if (e->type() == QEvent::Leave && view_.hotNode) {
    PLazyNode old = view_.hotNode;
    view_.hotNode = nullptr;
    DoHotChange(old, nullptr);
    InvalidateNodeRow(old);
  }
  if (e->type() == QEvent::Leave) CancelHint();
  // Qt's tooltip request shows the tree's own hint instead, and returning true keeps the default
  // tooltip from appearing.
  if (e->type() == QEvent::ToolTip) {
    ShowHintFor(static_cast<QHelpEvent*>(e)->pos());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

void TBaseLazyTree::contextMenuEvent(QContextMenuEvent* e) {
  // A menu already raised through ShowPopupAt left tsPopupMenuShown set. The context menu event
  // that follows then only clears the flag, so one request never opens two menus.
  if (view_.states.Contains(tsPopupMenuShown)) {
    DoStateChange({}, {tsPopupMenuShown});
    e->accept();
    return;
  }
  if (e->reason() == QContextMenuEvent::Keyboard) {
    // The desktop sends the menu key as a context menu of its own, at the middle of the
    // control: the menu belongs to the focused node, as the key's own command has it.
    inputHost_->ShowPopupMenu(view_.focusedNode, view_.focusedColumn);
  } else {
    const QPoint pos = e->pos();
    const THitInfo hit = HitAt(pos);
    ShowPopupAt(hit.HitNode, hit.HitColumn, pos);
  }
  // QMenu::popup returns at once, so the flag is cleared while the menu is still open.
  DoStateChange({}, {tsPopupMenuShown});
  e->accept();
}

// ---- Wheel and panning ----------------------------------------------------------------

void TBaseLazyTree::wheelEvent(QWheelEvent* e) {
  // The vertical delta is preferred; the horizontal one is used only when the vertical one is
  // zero. Ctrl is passed as a separate flag.
  e->accept();
  inputs_->Wheel(e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x(),
                 e->modifiers() & Qt::ControlModifier);
}

QString TBaseLazyTree::PanningCursorName(int dx, int dy, bool horizontal, bool vertical) {
  return TLazyTreeInputController::PanningCursorName(dx, dy, horizontal, vertical);
}

QCursor TBaseLazyTree::PanningCursor(const QString& name) const { return TreeCursor(name); }

void TBaseLazyTree::StopWheelPanning() { inputs_->StopWheelPanning(); }

// ---- Focus, timers, frame -------------------------------------------------------------

void TBaseLazyTree::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // The whole tree is repainted unless the selection is empty and toGhostedIfUnfocused is set.
  if (!(selection_.IsEmpty() && options_->PaintOptions().Contains(toGhostedIfUnfocused))) InvalidateTree();
}

void TBaseLazyTree::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  header_->CancelMouseAction();
  // Focus loss stops these five timers. The change, structure-change and animation timers keep
  // running.
  for (int id : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer, SearchTimer}) StopTimer(id);
  DoStateChange({}, {tsEditPending, tsScrollPending, tsIncrementalSearching});
  ForgetSearchHit();
  StopWheelPanning();
  // With an empty selection and ghosting, only the focused row is repainted.
  if (selection_.IsEmpty() && options_->PaintOptions().Contains(toGhostedIfUnfocused))
    InvalidateNodeRow(view_.focusedNode);
  else
    InvalidateTree();
}

void TBaseLazyTree::HandleTimer(int id) {
  switch (id) {
    case ExpandTimer:
      // The expand timer fires once. It expands the drop target only if that target is collapsed
      // and has children.
      StopTimer(id);
      // A drag has hovered long enough over a collapsed node.
      if (drag_.dropTarget && !drag_.dropTarget->Has(nsExpanded) && drag_.dropTarget->Has(nsHasChildren))
        ToggleExpanded(drag_.dropTarget);
      break;
    case HeaderTimer:
      header_->HotTrackTimer();
      break;
    case EditTimer:
      // The edit timer also fires once, and the edit starts only if the focused node can still be
      // edited in its focused column.
      StopTimer(EditTimer);
      DoStateChange({}, {tsEditPending});
      if (view_.focusedNode && CanEdit(view_.focusedNode, view_.focusedColumn)) EditNode(view_.focusedNode, view_.focusedColumn);
      break;
    case ScrollTimer:
      inputs_->ScrollTimerFired();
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

void TBaseLazyTree::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  // Font, palette and style changes repaint everything. A direction change recomputes the scroll
  // bars.
  if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
    InvalidateTree();
  if (e->type() == QEvent::LayoutDirectionChange) UpdateScrollBars(true);
}

bool TBaseLazyTree::event(QEvent* e) {
  // The bevels are painted after the base class has painted, so they lie over its frame.
  const bool result = QAbstractScrollArea::event(e);
  if (e->type() == QEvent::Paint && appearance_.bevelKind != bkNone) PaintBevels();
  return result;
}

void TBaseLazyTree::PaintBevels() {
  // The bevels sit between the border and the rows, in the margins kept around the viewport.
  QPainter painter(this);
  const QRect inner = viewport()->geometry();
  QRect area = inner;
  // The width counts each cut that is not bvNone. Example: bevelWidth 2 with an outer and an inner
  // cut gives 4. A bvSpace cut takes its width but draws nothing.
  const int width = appearance_.bevelWidth * ((appearance_.bevelInner != bvNone ? 1 : 0) + (appearance_.bevelOuter != bvNone ? 1 : 0));
  // With a top edge the area also grows by the header height, so the bevel encloses the header.
  area.adjust(appearance_.bevelEdges.Contains(beLeft) ? -width : 0, appearance_.bevelEdges.Contains(beTop) ? -width - HeaderHeight() : 0,
              appearance_.bevelEdges.Contains(beRight) ? width : 0, appearance_.bevelEdges.Contains(beBottom) ? width : 0);
  const QPalette& p = palette();
  auto cut = [&](TBevelCut c, const QRect& r) {
    if (c == bvNone || c == bvSpace) return;
    // Raised cuts draw light on the top and left and dark on the bottom and right; other cuts
    // reverse this.
    const QColor topLeft = c == bvRaised ? p.color(QPalette::Light) : p.color(QPalette::Dark);
    const QColor bottomRight = c == bvRaised ? p.color(QPalette::Dark) : p.color(QPalette::Light);
    // Each pass draws one ring one pixel further in, bevelWidth rings in all.
    for (int i = 0; i < appearance_.bevelWidth; ++i) {
      const QRect ring = r.adjusted(i, i, -i, -i);
      painter.setPen(topLeft);
      if (appearance_.bevelEdges.Contains(beTop)) painter.drawLine(ring.topLeft(), ring.topRight());
      if (appearance_.bevelEdges.Contains(beLeft)) painter.drawLine(ring.topLeft(), ring.bottomLeft());
      painter.setPen(bottomRight);
      if (appearance_.bevelEdges.Contains(beBottom)) painter.drawLine(ring.bottomLeft(), ring.bottomRight());
      if (appearance_.bevelEdges.Contains(beRight)) painter.drawLine(ring.topRight(), ring.bottomRight());
    }
  };
  cut(appearance_.bevelOuter, area);
  // The inner cut starts bevelWidth pixels inside the outer one.
  cut(appearance_.bevelInner, area.adjusted(appearance_.bevelWidth, appearance_.bevelWidth, -appearance_.bevelWidth, -appearance_.bevelWidth));
}
