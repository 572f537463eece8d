// The control's answers to its input handler that need the widget, and its check-box
// operations.
#include "treeview/face/TreeFaceInputHost.h"

#include "platform/HelpRequest.h"
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeInputController.h"

#include <QApplication>
#include <QCursor>

void TBaseLazyTree::TInputHost::TakeKeyboardFocus() {
  // Focus is taken only when the policy allows it and the tree does not already have it, with the
  // mouse given as the reason.
  if (t_.focusPolicy() != Qt::NoFocus && !t_.hasFocus()) t_.setFocus(Qt::MouseFocusReason);
}

void TBaseLazyTree::TInputHost::ShowPopupMenu(PLazyNode node, int column) {
  // With a node, the menu opens at the centre of its cell. Without one, it opens at the centre of
  // the viewport with column -1.
  if (node)
    t_.ShowPopupAt(node, column, t_.GetDisplayRect(node, column, false).center());
  else
    t_.ShowPopupAt(nullptr, -1, t_.viewport()->rect().center());
}

int TBaseLazyTree::TInputHost::WheelScrollLines() const { return QApplication::wheelScrollLines(); }

void TBaseLazyTree::TInputHost::BeginPanning(QPoint position, const QString& picture, bool horizontal, bool vertical) {
  // The mouse is grabbed so that moves outside the viewport still reach the tree. The first cursor
  // is computed for a zero offset.
  t_.input_->StartPanning(t_.viewport(), position, picture);
  t_.viewport()->grabMouse();
  t_.viewport()->setCursor(t_.PanningCursor(t_.PanningCursorName(0, 0, horizontal, vertical)));
}

void TBaseLazyTree::TInputHost::EndPanning() {
  // Panning is undone in reverse order: grab released, panning ended, cursor reset.
  t_.viewport()->releaseMouse();
  t_.input_->EndPanning();
  t_.viewport()->unsetCursor();
}

QPoint TBaseLazyTree::TInputHost::MouseInViewport() const { return t_.viewport()->mapFromGlobal(QCursor::pos()); }

QPoint TBaseLazyTree::TInputHost::AutoScrollPoint() const {
  // During a drag over the tree, auto-scroll follows the last drop point instead of the current
  // cursor.
  const bool dropTarget = t_.dragManager_ && t_.dragManager_->IsDropTarget();
  return dropTarget ? t_.drag_.lastPoint : MouseInViewport();
}

void TBaseLazyTree::TInputHost::ShowHelp(PLazyNode node, int column) {
  // Without an OnGetHelpContext handler there is no help. A context of 0 means no help is shown.
  if (!t_.OnGetHelpContext) return;
  const int context = t_.DoGetHelpContext(node, column);
  if (context != 0) ShowHelpContext(context);
}

// ---- Check boxes: the face's operations forward to the rules ------------------------

TCheckState TBaseLazyTree::CheckStateAfterClick(TCheckType checkType, TCheckState checkState) const {
  return TLazyTreeCheckBoxController::StateAfterClick(checkType, checkState);
}

void TBaseLazyTree::SetNodeCheckState(PLazyNode node, TCheckState state) {
  inputs_->CheckBoxes().SetNodeCheckState(node, state);
}

void TBaseLazyTree::SetCheckType(PLazyNode node, TCheckType value) { inputs_->CheckBoxes().SetCheckType(node, value); }

bool TBaseLazyTree::ApplyCheckState(PLazyNode node, TCheckState state) {
  return inputs_->CheckBoxes().ApplyCheckState(node, state);
}
