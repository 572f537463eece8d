// The face's hint operations over its hint controller, and the control's answers to the
// controller: its geometry, focus and the hint window it owns.
#include "treeview/face/TreeFaceHintHost.h"

#include <QApplication>
#include <QToolTip>

// ---- The face's operations --------------------------------------------------------------

bool TBaseLazyTree::HintShow(QPoint pos, THintInfo& info) { return hints_->controller.HintShow(pos, info); }
int TBaseLazyTree::HintShowPause(QPoint pos) const { return hints_->controller.HintShowPause(pos); }
void TBaseLazyTree::ShowHintFor(QPoint pos) { hints_->controller.ShowHintFor(pos); }
TLazyTreeHintWindow* TBaseLazyTree::HintWindow() const { return hints_->window; }
QRect TBaseLazyTree::CellTextRect(PLazyNode node, int column) { return hints_->controller.CellTextRect(node, column); }
// A hint that closes while the tree takes down its members finds no controller.
void TBaseLazyTree::CancelHint() {
  if (hints_) hints_->controller.CancelHint();
}
QFont TBaseLazyTree::CellFont(PLazyNode, int) { return font(); }

void TBaseLazyTree::HintWindowHidden() {
  if (hints_) hints_->controller.HintWindowHidden();
}

THintAnimationType TBaseLazyTree::GetHintAnimationType() const {
  if (hintAnimation_ != hatSystemDefault) return hintAnimation_;
  if (!QApplication::isEffectEnabled(Qt::UI_AnimateTooltip)) return hatNone;
  return QApplication::isEffectEnabled(Qt::UI_FadeTooltip) ? hatFade : hatSlide;
}

// ---- The control as the hint controller sees it -----------------------------------------

int TBaseLazyTree::THintHost::IndentOf(PLazyNode node) {
  const bool showRoot = tree_.TreeOptions().PaintOptions().Contains(toShowRoot);
  return (static_cast<int>(tree_.LevelOfNode(node)) + (showRoot ? 1 : 0)) * tree_.Indent();
}

QRect TBaseLazyTree::THintHost::ViewportRect() const { return tree_.viewport()->rect(); }

QPoint TBaseLazyTree::THintHost::ViewportToGlobal(QPoint pos) const { return tree_.viewport()->mapToGlobal(pos); }

bool TBaseLazyTree::THintHost::HasFocusOrIsActive() const {
  return tree_.hasFocus() || tree_.isActiveWindow() || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool TBaseLazyTree::THintHost::MouseGrabbed() const { return QWidget::mouseGrabber() != nullptr; }

bool TBaseLazyTree::THintHost::LeftButtonDown() const {
  return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

bool TBaseLazyTree::THintHost::ShowHintWindow(const TLTHintInfo& info) {
  if (!window) window = new TLazyTreeHintWindow(&tree_);  // owned by the tree
  TLTHintData data;
  data.Tree = &tree_;
  data.Node = info.Node;
  data.Column = info.Column;
  data.Text = info.Text;
  const QRect area = TLazyTreeHintWindow::AvailableAreaAt()(info.HintPos);
  const QRect size = window->MeasureHintRect(area.width(), &data);
  if (size.isEmpty()) return false;
  window->ShowHintAt(size.translated(info.HintPos));
  return true;
}

void TBaseLazyTree::THintHost::CancelHintWindow() {
  if (!window) return;
  // A window that goes with its tree must not leave an animation behind.
  if (tree_.IsDestroying() && window->Animating()) TLazyTreeHintWindow::StopAnimations() = true;
  window->CancelHint();
}

void TBaseLazyTree::THintHost::ShowToolTip(QPoint globalPos, const QString& text) {
  QToolTip::showText(globalPos, text, tree_.viewport(), tree_.viewport()->rect());
}

void TBaseLazyTree::THintHost::HideToolTip() { QToolTip::hideText(); }
