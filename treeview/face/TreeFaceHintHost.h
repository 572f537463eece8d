/*
 * Adapts the tree to the hint controller's host interface. Almost every override forwards one
 * question to a tree operation, sometimes renamed (CellRect asks GetDisplayRect) or fixed to one
 * image kind or option flag. The host is built from the tree and builds the controller with
 * itself, so the controller's calls come back through these overrides. The hint window is held by
 * a QPointer, so after Qt deletes the window with the tree the pointer reads null and
 * HintWindowShowing returns false instead of using it.
 */
#pragma once
// The control as its hint controller sees it, with the controller and the hint window it
// owns: the window is made on first use as a child of the control (TreeFaceHints.cpp).
// Only the control's own files that build or define it include this header.
#include "treeview/LazyTreeHintController.h"
#include "treeview/LazyTreeHintWindow.h"
#include "treeview/LazyTrees.h"

class TBaseLazyTree::THintHost final : public TLazyTreeHintHost {
public:
  // tree_ is declared before controller, so the reference is bound before the controller is
  // constructed with *this.
  explicit THintHost(TBaseLazyTree& Tree) : tree_(Tree), controller(*this, Tree, Tree.view_) {}

  THitInfo HitAt(QPoint ViewportPos) override { return tree_.HitAt(ViewportPos); }
  int ColumnCount() const override { return tree_.ColumnCount(); }
  int MainColumn() const override { return tree_.MainColumn(); }
  int NextVisibleColumn(int Column) const override { return tree_.NextVisibleColumn(Column); }
  int ColumnAtX(int X) const override { return tree_.ColumnAtX(X); }
  QRect ColumnBounds(int Column) const override { return tree_.ColumnBounds(Column); }
  TLTAlignment ColumnAlignment(int Column) const override { return tree_.ColumnAlignment(Column); }
  QString ColumnHint(int Column) const override { return tree_.ColumnHint(Column); }
  int HeaderHeight() const override { return tree_.HeaderHeight(); }
  bool HeaderShowsHints() const override { return tree_.HeaderShowsHints(); }
  bool HeaderIsBusy() const override { return tree_.HeaderIsBusy(); }
  QRect CellRect(PLazyNode Node, int Column) override { return tree_.GetDisplayRect(Node, Column, false); }
  int IndentOf(PLazyNode Node) override;
  int Margin() const override { return tree_.Margin(); }
  // Check boxes count as shown whenever toCheckSupport is set in the misc options, whatever any
  // node's own check type is.
  bool CheckBoxesShown() const override { return tree_.TreeOptions().MiscOptions().Contains(toCheckSupport); }
  int CheckImageWidth() const override { return tree_.CheckImageWidth(); }
  int StateImageWidth(PLazyNode Node, int Column) override { return tree_.ImageWidth(Node, Column, ikState); }
  int NormalImageWidth(PLazyNode Node, int Column) override { return tree_.ImageWidth(Node, Column, ikNormal); }
  int NodeWidth(PLazyNode Node, int Column) override { return tree_.DoGetNodeWidth(Node, Column); }
  // The same toAutoSpanColumns option that CellSpan tests before widening a cell over empty
  // neighbours.
  bool SpansEmptyCells() const override { return tree_.TreeOptions().AutoOptions().Contains(toAutoSpanColumns); }
  bool CellIsEmpty(PLazyNode Node, int Column) override { return tree_.DoGetCellIsEmpty(Node, Column); }
  int ClientWidth() const override { return tree_.ClientWidth(); }
  QRect ViewportRect() const override;
  QPoint ViewportToGlobal(QPoint ViewportPos) const override;
  bool IsEditing() const override { return tree_.IsEditing(); }
  bool HasFocusOrIsActive() const override;
  bool MouseGrabbed() const override;
  bool LeftButtonDown() const override;
  void DoStateChange(TLazyTreeStates Enter, TLazyTreeStates Leave) override { tree_.DoStateChange(Enter, Leave); }
  QString HintCellText(PLazyNode Node, int Column) override { return tree_.HintCellText(Node, Column); }
  QString OwnerHint(PLazyNode Node, int Column) override { return tree_.DoGetHint(Node, Column); }
  bool HintAnimationsStopped() const override { return TLazyTreeHintWindow::StopAnimations(); }
  // False both before the first hint has created a window and after Qt has deleted it.
  bool HintWindowShowing() const override { return window && window->isVisible(); }
  bool ShowHintWindow(const TLTHintInfo& Info) override;
  void CancelHintWindow() override;
  void ShowToolTip(QPoint GlobalPos, const QString& Text) override;
  void HideToolTip() override;

private:
  TBaseLazyTree& tree_;

public:
  TLazyTreeHintController controller;
  // Stays null until ShowHintWindow first needs a window.
  QPointer<TLazyTreeHintWindow> window;  // a child of the tree, made on first use
};
