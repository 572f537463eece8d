#pragma once
// Hints as a base of the control, over its hint settings: whether and where a hint shows
// (header hints, the owner's node hints and tooltips over cut-off cell texts, by
// HintMode) and the hint window that shows it (LazyTreeHints.cpp). It works on the tree
// through the tree's public operations and, for hit tests, the columns and what stands
// before a cell's text, through hooks the tree attaches once. The string tree answers the
// text and font questions.
#include "treeview/LazyTreeHintSettings.h"
#include "treeview/LazyTreeTypes.h"

#include <QFont>

#include <functional>

class TBaseLazyTree;

class TLazyTreeHints : public TLazyTreeHintSettings {
public:
  virtual ~TLazyTreeHints() = default;

  // HintShow fills Info and answers whether a hint shows at a viewport position (a
  // negative Y lies in the header above the rows); the header calls it for its area.
  using THintInfo = TLTHintInfo;
  bool HintShow(QPoint ViewportPos, THintInfo& Info);
  // Milliseconds before a hint opens at a viewport position: 0 for tooltips and for the
  // header while a hint animation was stopped; -1 means the desktop's delay.
  int HintShowPause(QPoint ViewportPos) const;
  // Runs the hint logic at a viewport position and shows the result.
  void ShowHintFor(QPoint ViewportPos);
  // Defined where the window is a complete type.
  TLazyTreeHintWindow* HintWindow() const;
  // The unclipped rectangle of a cell's text in viewport coordinates.
  QRect CellTextRect(PLazyNode Node, int Column);
  // The animation the hints use, resolving the system default.
  virtual THintAnimationType GetHintAnimationType() const;
  // The text a tooltip shows for a cell (the string tree's cell text).
  virtual QString HintCellText(PLazyNode, int) { return {}; }
  // The hint text of a cell from the owner (the string tree's OnGetHint).
  virtual QString DoGetHint(PLazyNode, int) { return {}; }
  // Font and text rectangle the hint of a cell is drawn with.
  virtual QFont CellFont(PLazyNode, int);
  virtual void CancelHint();

protected:
  struct THintHooks {
    std::function<THitInfo(QPoint ViewportPos)> HitAt;
    // The column queries a hint reads.
    std::function<int()> ColumnCount;
    std::function<int()> MainColumn;
    std::function<int(int Column)> NextVisibleColumn;
    std::function<int(int X)> ColumnAtX;
    std::function<QRect(int Column)> ColumnBounds;
    std::function<QString(int Column)> ColumnHint;
    std::function<int()> HeaderHeight;
    std::function<bool()> HeaderShowsHints;
    std::function<bool()> HeaderIsBusy;
    // What stands before a cell's text, the text's width, and whether a cell is empty.
    std::function<int()> CheckImageWidth;
    std::function<int(PLazyNode Node, int Column, TLTImageKind Kind)> ImageWidth;
    std::function<int(PLazyNode Node, int Column)> NodeWidth;
    std::function<bool(PLazyNode Node, int Column)> CellIsEmpty;
  };
  // Only the pointer is kept: the tree is not built yet.
  explicit TLazyTreeHints(TBaseLazyTree* Tree) : hintTree_(*Tree) {}
  // Once, in the tree's constructor.
  void AttachHints(THintHooks Hooks) { hintHooks_ = std::move(Hooks); }

private:
  // The steps of HintShow: a column's hint over the header, the control's own hint, and
  // a node's hint or tooltip; each answers whether its hint shows.
  bool HeaderHint(QPoint ViewportPos, THintInfo& Info);
  bool ControlHint(THintInfo& Info);
  bool NodeHint(QPoint ViewportPos, const THitInfo& Hit, THintInfo& Info);
  bool OverHeader(QPoint ViewportPos) const;

  TBaseLazyTree& hintTree_;
  THintHooks hintHooks_;
};
