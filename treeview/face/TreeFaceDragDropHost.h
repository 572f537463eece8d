/*
 * The tree is adapted to the interface its drag-and-drop controller works through. Each override
 * forwards a question to the tree's own operations, options or owner events, and the host holds
 * only a reference, so the tree must outlive it. The drag manager comes from the owner's
 * OnCreateDragManager when it supplies one, and from a default otherwise. The pictures of dragged
 * rows are painted off screen, and dropped-away nodes are deleted under a single update.
 */
#pragma once
// The control as its drag-and-drop controller sees it (LazyTreeDragDropHost.h), each
// question answered by the control's own operations or its owner's events. Only the
// control's own files that build it or handle Qt's drag events include this header.
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeUpdateGuard.h"
#include "treeview/LazyTrees.h"

#include <QCursor>
#include <QPainter>

class TBaseLazyTree::TDragDropHost final : public TLazyTreeDragDropHost {
public:
  explicit TDragDropHost(TBaseLazyTree& Tree) : t_(Tree) {}

  QObject* DragObject() override { return &t_; }
  std::uint32_t TreeId() const override { return t_.TreeId(); }
  TLTMiscOptions MiscOptions() const override { return t_.TreeOptions().MiscOptions(); }
  TLTAutoOptions AutoOptions() const override { return t_.TreeOptions().AutoOptions(); }
  TLTPaintOptions PaintOptions() const override { return t_.TreeOptions().PaintOptions(); }
  std::unique_ptr<TLTDragManager> CreateDragManager() override {
    std::unique_ptr<TLTDragManager> manager;
    if (t_.OnCreateDragManager) t_.OnCreateDragManager(&t_, manager);
    // A default manager is built whenever the owner has no handler or leaves the pointer empty.
    if (!manager) manager = std::make_unique<TLTDragManager>(t_);
    return manager;
  }

  PLazyNode RootNode() const override { return t_.RootNode(); }
  THitInfo HitAt(QPoint pt) override { return t_.HitAt(pt); }
  int NodeTop(PLazyNode node) override { return t_.NodeTop(node); }
  int NodeHeight(PLazyNode node) override { return t_.NodeHeight(node); }
  int DefaultNodeHeight() const override { return t_.DefaultNodeHeight(); }
  QSize ClientSize() const override { return {t_.ClientWidth(), t_.ClientHeight()}; }
  QPoint ScrollIncrements() const override {
    return {t_.ScrollBarOptions().HorizontalIncrement(), t_.ScrollBarOptions().VerticalIncrement()};
  }
  bool SetOffsets(QPoint offsets) override { return t_.SetOffsets(offsets); }
  int ColumnCount() override { return t_.ColumnCount(); }
  int MainColumn() override { return t_.MainColumn(); }
  QRect ColumnBounds(int column) override { return t_.ColumnBounds(column); }

  // Timers start and report through the tree's timer set, while stopping goes through the tree's
  // own StopTimer.
  void StartTimer(int id, int milliseconds) override { t_.Timers().Start(id, milliseconds); }
  void StopTimer(int id) override { t_.StopTimer(id); }
  bool TimerRunning(int id) override { return t_.Timers().IsRunning(id); }
  qint64 Now() const override { return t_.Now(); }
  int AutoExpandDelay() const override { return t_.AutoExpandDelay(); }
  void ChangeStates(TLazyTreeStates enter, TLazyTreeStates leave) override { t_.DoStateChange(enter, leave); }
  void SetDropTarget(PLazyNode node, TDropMode mode) override { t_.SetDropTarget(node, mode); }

  bool DragOver(QObject* source, TShiftState shift, TDragState state, QPoint pt, TDropMode mode,
                TDropEffect& effect) override {
    return t_.DoDragOver(source, shift, state, pt, mode, effect);
  }
  void DragDrop(QObject* source, const QMimeData* data, const QStringList& formats, TShiftState shift, QPoint pt,
                TDropEffect& effect, TDropMode mode) override {
    t_.DoDragDrop(source, data, formats, shift, pt, effect, mode);
  }

  QPoint PressPosition() override { return t_.input_->PressPosition(); }
  bool IsEditing() override { return t_.IsEditing(); }
  void CancelEdit() override { t_.CancelEditNode(); }
  // After the owner hears of the change, the row that lost the hot state is repainted.
  void HotChange(PLazyNode old, PLazyNode now) override {
    t_.DoHotChange(old, now);
    t_.InvalidateNodeRow(old);
  }
  bool AddToSelection(PLazyNode node) override { return t_.AddToSelection(node); }
  std::unique_ptr<QMimeData> CreateDataObject(bool forClipboard) override { return t_.CreateDataObject(forClipboard); }
  QImage PaintDraggedRows(QRect window) override {
    // The image is window-sized and filled with the tree's colour. The painter sits in its own
    // scope so that it ends before the image is returned, and only selected rows are painted, with
    // selection and column colours.
    QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(t_.Color());
    {
      QPainter painter(&picture);
      t_.PaintTree(painter, window, QPoint(0, 0), TLTPaintSwitches{poDrawSelection, poColumnColor, poSelectedOnly});
    }
    return picture;
  }
  QPoint WindowToGlobal(QPoint pt) override { return t_.viewport()->mapToGlobal(pt); }
  QPoint CursorInWindow() override { return t_.viewport()->mapFromGlobal(QCursor::pos()); }
  void DeleteNodes(const QVector<PLazyNode>& nodes) override {
    // All deletions run under one update guard, and go from the last node in the vector to the
    // first.
    TTreeUpdateGuard update(t_);
    for (qsizetype i = nodes.size() - 1; i >= 0; --i) t_.DeleteNode(nodes[i]);
  }
  // The mouse-up is passed on without modifier keys.
  void MouseUp(Qt::MouseButton button, const THitInfo& hit) override { t_.HandleMouseUp(button, {}, hit); }

private:
  TBaseLazyTree& t_;
};
