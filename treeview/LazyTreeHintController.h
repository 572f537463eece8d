#pragma once
// Whether, where and what a hint shows, without a widget: a column's hint over the
// header, the control's own hint, the owner's hint of a node, or a tooltip over a cell
// text that is cut off, by HintMode; and the hint on screen, whose rectangle keeps it
// while the mouse stays inside. Everything it asks of the control, its header, its owner
// and the hint window goes through TLazyTreeHintHost; the control answers it and owns
// the window (TreeFaceHintHost.h, TreeFaceHints.cpp).
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeHintSettings.h"
#include "treeview/LazyTreeViewState.h"

#include <QPoint>
#include <QRect>
#include <QString>

class TLazyTreeHintHost {
public:
  virtual ~TLazyTreeHintHost() = default;

  // The node and column under a viewport point.
  virtual THitInfo HitAt(QPoint ViewportPos) = 0;
  // The columns (none for a tree without header columns) and the header above the rows.
  virtual int ColumnCount() const = 0;
  virtual int MainColumn() const = 0;
  virtual int NextVisibleColumn(int Column) const = 0;
  virtual int ColumnAtX(int X) const = 0;
  virtual QRect ColumnBounds(int Column) const = 0;
  virtual TLTAlignment ColumnAlignment(int Column) const = 0;
  virtual QString ColumnHint(int Column) const = 0;
  virtual int HeaderHeight() const = 0;
  virtual bool HeaderShowsHints() const = 0;
  virtual bool HeaderIsBusy() const = 0;
  // A cell in viewport coordinates, unclipped, and what stands before its text: the
  // indent of the node's level (the root's level counted when it shows), the check box
  // where the tree has them, the state and the normal image.
  virtual QRect CellRect(PLazyNode Node, int Column) = 0;
  virtual int IndentOf(PLazyNode Node) = 0;
  virtual int Margin() const = 0;
  virtual bool CheckBoxesShown() const = 0;
  virtual int CheckImageWidth() const = 0;
  virtual int StateImageWidth(PLazyNode Node, int Column) = 0;
  virtual int NormalImageWidth(PLazyNode Node, int Column) = 0;
  virtual int NodeWidth(PLazyNode Node, int Column) = 0;
  // Empty cells right of a cell take its text when the tree spans them.
  virtual bool SpansEmptyCells() const = 0;
  virtual bool CellIsEmpty(PLazyNode Node, int Column) = 0;
  // The viewport.
  virtual int ClientWidth() const = 0;
  virtual QRect ViewportRect() const = 0;
  virtual QPoint ViewportToGlobal(QPoint ViewportPos) const = 0;
  // Whether hints may show at all now.
  virtual bool IsEditing() const = 0;
  virtual bool HasFocusOrIsActive() const = 0;
  virtual bool MouseGrabbed() const = 0;
  virtual bool LeftButtonDown() const = 0;
  // Entering and leaving tsHint reaches the owner.
  virtual void DoStateChange(TLazyTreeStates Enter, TLazyTreeStates Leave) = 0;
  // The texts of a cell: what a tooltip repeats and the owner's hint.
  virtual QString HintCellText(PLazyNode Node, int Column) = 0;
  virtual QString OwnerHint(PLazyNode Node, int Column) = 0;
  // The tree's hint window and the desktop's tooltip.
  virtual bool HintAnimationsStopped() const = 0;
  virtual bool HintWindowShowing() const = 0;
  // Measures and shows the hint of Info; false when there is nothing to show.
  virtual bool ShowHintWindow(const TLTHintInfo& Info) = 0;
  virtual void CancelHintWindow() = 0;
  virtual void ShowToolTip(QPoint GlobalPos, const QString& Text) = 0;
  virtual void HideToolTip() = 0;
};

class TLazyTreeHintController {
public:
  TLazyTreeHintController(TLazyTreeHintHost& Host, const TLazyTreeHintSettings& Settings,
                          const TLazyTreeViewState& View)
      : host_(Host), settings_(Settings), view_(View) {}

  // Fills Info and answers whether a hint shows at a viewport position (a negative Y lies
  // in the header above the rows). Info.Text is filled for header hints only: a node's
  // text is asked for when its hint really opens.
  bool HintShow(QPoint ViewportPos, TLTHintInfo& Info);
  // Milliseconds before a hint opens: 0 for tooltips and for the header while hint
  // animations are stopped; -1 means the desktop's delay.
  int HintShowPause(QPoint ViewportPos) const;
  // Runs HintShow and shows its result, in the tree's window or as the desktop's tooltip.
  void ShowHintFor(QPoint ViewportPos);
  void CancelHint();
  // The unclipped rectangle of a cell's text in viewport coordinates.
  QRect CellTextRect(PLazyNode Node, int Column);
  // The hint window closed: the next hint starts afresh.
  void HintWindowHidden() { lastHintRect_ = QRect(); }
  QRect LastHintRect() const { return lastHintRect_; }

private:
  // The steps of HintShow; each answers whether its hint shows.
  bool HeaderHint(QPoint ViewportPos, TLTHintInfo& Info);
  bool ControlHint(TLTHintInfo& Info);
  bool NodeHint(QPoint ViewportPos, const THitInfo& Hit, TLTHintInfo& Info);
  bool OverHeader(QPoint ViewportPos) const;
  // What the hint of a node's cell says, by HintMode.
  QString NodeHintText(PLazyNode Node, int Column);

  TLazyTreeHintHost& host_;
  const TLazyTreeHintSettings& settings_;
  const TLazyTreeViewState& view_;
  QRect lastHintRect_;  // where the hint on screen stands: moving inside keeps it
};
