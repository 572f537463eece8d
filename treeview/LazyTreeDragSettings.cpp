#include "treeview/LazyTreeDragSettings.h"

#include "treeview/LazyTreeDragImage.h"
#include "treeview/LazyTreeDragManager.h"

TLazyTreeDragSettings::TLazyTreeDragSettings() : dragImage_(std::make_unique<TLTDragImage>()) {
  // The node drag picture fades out from its centre.
  dragImage_->SetFade(true);
  dragImage_->SetTransparency(200);
}

TLazyTreeDragSettings::~TLazyTreeDragSettings() = default;
