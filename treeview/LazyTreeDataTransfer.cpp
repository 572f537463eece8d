// The face's data-transfer operations that need the tree itself: the live tree a piece
// of data came from, and a paste's source named as a tree.
#include "treeview/LazyTreeDataTransfer.h"

#include "treeview/LazyTreeReference.h"
#include "treeview/LazyTrees.h"

#include <QMimeData>

// transferHost_ is declared before transfer_, so the host is moved in before the controller is
// built on a reference to it; reordering those members would hand the controller an empty host.
TLazyTreeDataTransfer::TLazyTreeDataTransfer(const QObject* tree, std::unique_ptr<TLazyTreeTransferHost> host,
                                             TLazySelection& selection)
    : TLazyTreeTransferIdentity(tree),
      transferHost_(std::move(host)),
      transfer_(*transferHost_, selection, clipboardFormats_) {}

TLazyTreeDataTransfer::~TLazyTreeDataTransfer() = default;

// The cut flag is not used here: cut and copy both get the same clipboard data object.
std::unique_ptr<QMimeData> TLazyTreeDataTransfer::CreateClipboardData(bool) { return CreateDataObject(true); }

std::unique_ptr<QMimeData> TLazyTreeDataTransfer::CreateDataObject(bool forClipboard) {
  return transferHost_->NewDataObject(forClipboard);
}

// Null data gives nil; otherwise the bytes of the tree-reference format are resolved to a live
// tree.
TBaseLazyTree* TLazyTreeDataTransfer::SourceTreeOf(const QMimeData* data) {
  if (!data) return nullptr;
  return ResolveTreeReference(data->data(ClipboardFormatMimeType(CF_LAZYTREEREFERENCE())));
}

bool TLazyTreeDataTransfer::ProcessTreeData(TBaseLazyTree* source, const QMimeData* data, bool isCut,
                                            TLTNodeAttachMode mode, PLazyNode target) {
  // A nil source passes a nil host, so the controller reads the nodes from the data instead of
  // moving them from a source tree.
  TLazyTreeTransferHost* sourceHost = source ? &static_cast<TLazyTreeDataTransfer*>(source)->TransferHost() : nullptr;
  return transfer_.ProcessTreeData(sourceHost, data, isCut, mode, target);
}
