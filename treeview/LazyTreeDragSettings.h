#pragma once
// The tree's side of drag and drop: the plain settings (whether a drag starts by itself,
// what a drag may do, its kind and picture, where a paste goes, the auto-scroll timing),
// whose change has no side effect, the drop target (made on first use by the tree, which
// asks its owner for it), the picture a drag shows, and what a running drag keeps between
// events. The drag-and-drop controller drags (LazyTreeDragDropController.h), started from
// TreeFaceInput.cpp.
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeEvents.h"
#include "treeview/LazyTreeTypes.h"

#include <QPoint>
#include <QVector>

#include <functional>
#include <memory>

class QDrag;
class TLTDragManager;
class TLTDragImage;

// A running drag between events: the nodes it carries, the button that started it, where
// a drop would go, and the auto-scroll times on the tree's clock.
struct TLazyTreeDragState {
  QVector<PLazyNode> selection;  // in tree order, without descendants
  Qt::MouseButton button = Qt::NoButton;
  PLazyNode dropTarget = nullptr;
  TDropMode dropMode = dmNowhere;
  QPoint lastPoint;                // window coordinates of the last drag over
  qint64 autoScrollRequest = -1;   // this drag's first auto-scroll request
  qint64 lastAutoScrollStep = -1;
};

class TLazyTreeDragSettings {
public:
  TLTDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TLTDragMode v) { dragMode_ = v; }
  TLTNodeAttachMode DefaultPasteMode() const { return defaultPasteMode_; }
  void SetDefaultPasteMode(TLTNodeAttachMode v) { defaultPasteMode_ = v; }
  TDragOperations DragOperations() const { return dragOperations_; }
  void SetDragOperations(TDragOperations v) { dragOperations_ = v; }
  TLTDragType DragType() const { return dragType_; }
  void SetDragType(TLTDragType v) { dragType_ = v; }
  TLTDragImageKind DragImageKind() const { return dragImageKind_; }
  void SetDragImageKind(TLTDragImageKind v) { dragImageKind_ = v; }
  int DragWidth() const { return dragWidth_; }
  void SetDragWidth(int v) { dragWidth_ = v; }
  int DragHeight() const { return dragHeight_; }
  void SetDragHeight(int v) { dragHeight_ = v; }
  // Milliseconds before a drag at the edge starts scrolling, and between its steps.
  int AutoScrollDelay() const { return autoScrollDelay_; }
  void SetAutoScrollDelay(int v) { autoScrollDelay_ = v; }
  int AutoScrollInterval() const { return autoScrollInterval_; }
  void SetAutoScrollInterval(int v) { autoScrollInterval_ = v; }

  // The nodes of the running drag: the selection in tree order without descendants, kept
  // for the whole drag; a node that is deleted or moved away leaves the list.
  const QVector<PLazyNode>& DragSelection() const { return drag_.selection; }
  // Where a drop would go while something is dragged over the tree.
  PLazyNode DropTargetNode() const { return drag_.dropTarget; }
  TDropMode LastDropMode() const { return drag_.dropMode; }
  // A node moved away by the drop target leaves the running drag's nodes.
  void ForgetDraggedNode(PLazyNode Node) { drag_.selection.removeAll(Node); }
  // Runs the drag: QDrag::exec unless replaced (tests drive the target from here).
  std::function<Qt::DropAction(QDrag& Drag, Qt::DropActions Allowed)> DragLoop;

protected:
  // Out of line, where the drop target and the picture are complete types.
  TLazyTreeDragSettings();
  ~TLazyTreeDragSettings();

  TLTDragMode dragMode_ = dmManual;
  TLTNodeAttachMode defaultPasteMode_ = amAddChildLast;
  TDragOperations dragOperations_ = {doCopy, doMove};
  TLTDragType dragType_ = dtOLE;
  TLTDragImageKind dragImageKind_ = diComplete;
  int dragWidth_ = 200;
  int dragHeight_ = 350;
  int autoScrollDelay_ = 1000;
  int autoScrollInterval_ = 1;

  std::unique_ptr<TLTDragManager> dragManager_;
  std::unique_ptr<TLTDragImage> dragImage_;
  TLazyTreeDragState drag_;
};
