// The drop target and drag source of a tree.
#include "treeview/LazyTreeDragManager.h"

#include "treeview/LazyTrees.h"

// Remembers the source tree (nil when the drag is not from a tree of this process), so that later
// steps pass the owner the same source.
THResult TLTDragManager::DragEnter(const QMimeData* dataObject, TShiftState keyState, QPoint pt, std::uint32_t& effect) {
  isDropTarget_ = true;
  dragSource_ = TBaseLazyTree::SourceTreeOf(dataObject);
  return owner_.OLEDragEnter(dragSource_, keyState, pt, effect);
}

THResult TLTDragManager::DragOver(TShiftState keyState, QPoint pt, std::uint32_t& effect) {
  return owner_.OLEDragOver(dragSource_, keyState, pt, effect);
}

THResult TLTDragManager::DragLeave() {
  owner_.OLEDragLeave();
  isDropTarget_ = false;
  dragSource_ = nullptr;
  return S_OK;
}

THResult TLTDragManager::Drop(const QMimeData* dataObject, TShiftState keyState, QPoint pt, std::uint32_t& effect) {
  const THResult result = owner_.OLEDragDrop(dragSource_, dataObject, keyState, pt, effect);
  // Cleared only after the owner's drop handling, which still receives the source.
  isDropTarget_ = false;
  dragSource_ = nullptr;
  return result;
}

THResult TLTDragManager::QueryContinueDrag(bool escapePressed, TShiftState keyState) {
  // Escape or both main buttons cancel; releasing every button drops.
  if (escapePressed || (keyState.Contains(ssLeft) && keyState.Contains(ssRight))) return DRAGDROP_S_CANCEL;
  if (!keyState.Intersects({ssLeft, ssRight, ssMiddle})) return DRAGDROP_S_DROP;
  return S_OK;
}

void TLTDragManager::ForceDragLeave() {
  // Only a drag still over the tree runs the owner's leave handling.
  if (isDropTarget_) DragLeave();
}
