// Tree data on the clipboard and in drags: the formats a tree offers, the rendering of its
// nodes as tree data, and pasting and dropping tree data.
//
// Tree data is untrusted: whatever comes from the clipboard or a drop is checked whole
// (announced length, every chunk) before the first node is added, so bad data adds
// nothing. A cut from a live tree of this process moves the nodes themselves; the source
// then only drops its marks, so a node that could not move is never lost.
#include "treeview/LazyTreeDataTransfer.h"

#include "treeview/LazyTreeDataObject.h"
#include "treeview/LazyTreeReference.h"
#include "treeview/LazyTreeStream.h"
#include "treeview/LazyTreeUpdateGuard.h"
#include "treeview/LazyTrees.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

inline constexpr int hcTFClipboardFailed = 2007;

namespace {
QString TreeDataType() { return ClipboardFormatMimeType(CF_LAZYTREEDATA()); }

QClipboard* Clipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

// False when there was nothing to put there.
bool PutOnClipboard(std::unique_ptr<QMimeData> data) {
  if (!data) return false;
  QGuiApplication::clipboard()->setMimeData(data.release());
  return true;
}

// The clipboard's data object when it belongs to Tree.
TLTDataObject* ClipboardObjectOf(const TBaseLazyTree* tree) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard) return nullptr;
  auto* data = qobject_cast<TLTDataObject*>(const_cast<QMimeData*>(clipboard->mimeData()));
  return data && data->Owner() == tree ? data : nullptr;
}
}  // namespace

TLazyTreeDataTransfer::TLazyTreeDataTransfer(TBaseLazyTree* tree)
    : TLazyTreeTransferIdentity(tree), transferTree_(*tree) {}

TLazyTreeDataTransfer::~TLazyTreeDataTransfer() = default;

QVector<TFormatEtc> TLazyTreeDataTransfer::ClipboardFormatEtcs() {
  QVector<TFormatEtc> formats =
      TClipboardFormatList::Instance().EnumerateFormats(transferTree_.metaObject(), &clipboardFormats_);
  if (transferTree_.OnGetUserClipboardFormats) transferTree_.OnGetUserClipboardFormats(&transferTree_, formats);
  return formats;
}

std::unique_ptr<QMimeData> TLazyTreeDataTransfer::CreateClipboardData(bool) { return CreateDataObject(true); }

std::unique_ptr<QMimeData> TLazyTreeDataTransfer::CreateDataObject(bool forClipboard) {
  std::unique_ptr<QMimeData> data;
  if (transferTree_.OnCreateDataObject) transferTree_.OnCreateDataObject(&transferTree_, data);
  if (!data) data = std::make_unique<TLTDataObject>(&transferTree_, forClipboard);
  return data;
}

void TLazyTreeDataTransfer::CopyToClipboard() { CopySelectedToClipboard(); }

void TLazyTreeDataTransfer::CutToClipboard() { CutSelectedToClipboard(); }

THResult TLazyTreeDataTransfer::RenderTreeData(const TFormatEtc& formatEtc, TStgMedium& medium, bool forClipboard) {
  TBaseLazyTree& tree = transferTree_;
  if (formatEtc.Format != CF_LAZYTREEDATA()) {
    THResult result = E_FAIL;
    if (tree.OnRenderOLEData) tree.OnRenderOLEData(&tree, formatEtc, medium, forClipboard, result);
    return result;
  }
  if (!(formatEtc.Tymed & (TYMED_HGLOBAL | TYMED_ISTREAM))) return DV_E_TYMED;
  // The nodes in tree order, each standing for its subtree.
  const QVector<PLazyNode> nodes = forClipboard                      ? tree.SortedCutCopySet(true)
                                   : tree.DragSelection().isEmpty() ? tree.SortedSelection(true)
                                                                     : tree.DragSelection();
  auto stream = std::make_shared<TLazyTreeStream>();
  for (PLazyNode node : nodes) tree.WriteNodeChunk(*stream, node);
  if (formatEtc.Tymed & TYMED_HGLOBAL) {
    if (stream->Size() == 0) return E_FAIL;
    QByteArray block(4, '\0');
    qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(stream->Size()), block.data());
    medium.Tymed = TYMED_HGLOBAL;
    medium.HGlobal = block + stream->Bytes();
    return S_OK;
  }
  stream->SetPosition(0);
  medium.Tymed = TYMED_ISTREAM;
  medium.Stream = std::move(stream);
  return S_OK;
}

TBaseLazyTree* TLazyTreeDataTransfer::SourceTreeOf(const QMimeData* data) {
  if (!data) return nullptr;
  return ResolveTreeReference(data->data(ClipboardFormatMimeType(CF_LAZYTREEREFERENCE())));
}

bool TLazyTreeDataTransfer::PasteFromClipboard() {
  const TBaseLazyTree& tree = transferTree_;
  if (tree.TreeOptions().MiscOptions().Contains(toReadOnly)) return false;
  QClipboard* clipboard = Clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) throw ELazyTreeError(QStringLiteral("Clipboard operation failed."), hcTFClipboardFailed);
  TBaseLazyTree* source = SourceTreeOf(data);
  const bool cut = source && source->TreeStates().Contains(tsCutPending);
  const bool result = ProcessTreeData(source, data, cut, tree.DefaultPasteMode(), tree.FocusedNode());
  // The nodes that moved have left their place; the rest stay where they are, unmarked.
  if (cut) source->CancelCutCopyMarks();
  return result;
}

bool TLazyTreeDataTransfer::ProcessTreeData(TBaseLazyTree* source, const QMimeData* data, bool isCut,
                                            TLTNodeAttachMode mode, PLazyNode target) {
  TBaseLazyTree& tree = transferTree_;
  const PLazyNode root = tree.RootNode();
  if (!data || mode == amNoWhere || tree.TreeOptions().MiscOptions().Contains(toReadOnly) ||
      !data->hasFormat(TreeDataType()))
    return false;
  if (!target || target == root) {
    target = root;
    if (mode == amInsertBefore) mode = amAddChildFirst;
    if (mode == amInsertAfter) mode = amAddChildLast;
  }

  if (source && isCut) {
    // The source's own nodes move: those it is dragging, else its cut set.
    const QVector<PLazyNode> nodes =
        source->TreeStates().Contains(tsOLEDragging) ? source->DragSelection() : source->SortedCutCopySet(true);
    const bool inOrder = mode == amInsertBefore || mode == amAddChildLast;
    TTreeUpdateGuard update(tree);
    for (qsizetype k = 0; k < nodes.size(); ++k) {
      PLazyNode node = nodes[inOrder ? k : nodes.size() - 1 - k];
      // A node cannot go into its own subtree.
      if (source == &tree && target != root && (node == target || tree.NodeHasAncestor(target, node))) continue;
      if (source->MoveNode(node, target, mode, false)) source->ForgetDraggedNode(node);
    }
    return true;
  }

  const QByteArray block = data->data(TreeDataType());
  if (block.size() < 4) return false;
  const std::uint32_t size = qFromLittleEndian<std::uint32_t>(block.constData());
  if (size > static_cast<std::uint32_t>(block.size() - 4)) RaiseTreeStreamError(hcTFCorruptStream2);
  TLazyTreeStream stream(block.mid(4, size));
  // Every chunk is checked before the first node goes in.
  while (stream.Remaining() > 0) {
    CheckNodeChunk(stream, kTreeStreamVersion);
    transferHooks_.SkipNodeChunk(stream);
  }
  stream.SetPosition(0);
  const TChangeReason reason = source == &tree ? crNodeCopied : crNodeAdded;
  const PLazyNode reportedTarget = target == root ? nullptr : target;
  TTreeUpdateGuard update(tree);
  // Nodes keep their order: where each would go in front of the one before, the next
  // goes after the last one inserted.
  PLazyNode insertAt = target;
  TLTNodeAttachMode insertMode = mode;
  while (stream.Remaining() > 0) {
    PLazyNode node = transferHooks_.ConnectNewNode(insertAt, insertMode);
    try {
      tree.AddNodesFromStream(stream, kTreeStreamVersion, node);
    } catch (...) {
      tree.DeleteNode(node);
      throw;
    }
    if (!transferHooks_.NodeCopying(node, reportedTarget)) {
      tree.DeleteNode(node);
      continue;
    }
    transferHooks_.NodeCopied(node);
    transferHooks_.StructureChange(node, reason);
    if (mode == amInsertAfter || mode == amAddChildFirst) {
      insertAt = node;
      insertMode = amInsertAfter;
    }
  }
  return true;
}

void TLazyTreeDataTransfer::FlushClipboard() {
  TLTDataObject* data = ClipboardObjectOf(&transferTree_);
  if (!data) return;
  transferTree_.DoStateChange({tsClipboardFlushing});
  data->Flush();
  transferTree_.DoStateChange({}, {tsClipboardFlushing});
}

void TLazyTreeDataTransfer::EmptyClipboardOfThisTree() {
  if (ClipboardObjectOf(&transferTree_)) Clipboard()->clear();
}

// ---- Cut and copy marks ---------------------------------------------------------------

void TLazyTreeDataTransfer::CopySelectedToClipboard() { MarkSelectionOnClipboard(false); }

void TLazyTreeDataTransfer::CutSelectedToClipboard() {
  if (transferTree_.TreeOptions().MiscOptions().Contains(toReadOnly)) return;
  MarkSelectionOnClipboard(true);
}

void TLazyTreeDataTransfer::MarkSelectionOnClipboard(bool forCut) {
  TLazySelection& selection = *transferHooks_.Selection;
  if (selection.IsEmpty()) return;
  CancelCutCopyMarks();
  if (!PutOnClipboard(CreateClipboardData(forCut))) return;
  selection.MarkCutCopy();
  transferTree_.DoStateChange({forCut ? tsCutPending : tsCopyPending});
  transferTree_.InvalidateTree();
}

void TLazyTreeDataTransfer::CancelCutCopyMarks() {
  if (!transferTree_.TreeStates().Intersects({tsCutPending, tsCopyPending})) return;
  transferHooks_.Selection->ClearCutCopyMarks();
  transferTree_.DoStateChange({}, {tsCutPending, tsCopyPending});
  transferTree_.InvalidateTree();
}

QVector<PLazyNode> TLazyTreeDataTransfer::SortedCutCopySet(bool resolve) {
  return transferHooks_.Selection->CutCopySet(resolve);
}

PLazyNode TLazyTreeDataTransfer::GetFirstCutCopyNode() { return GetNextCutCopyNode(nullptr); }

PLazyNode TLazyTreeDataTransfer::GetNextCutCopyNode(PLazyNode node) {
  if (!transferTree_.TreeStates().Intersects({tsCutPending, tsCopyPending})) return nullptr;
  if (node == transferTree_.RootNode()) return transferTree_.GetNextRaw(node);  // reports the wrong call
  return transferHooks_.Selection->NextCutCopyNode(node);
}

void TLazyTreeDataTransfer::DeleteMarkedCutNodes() {
  if (!transferTree_.TreeStates().Contains(tsCutPending)) return;
  // Marked descendants of a marked node go with it; deleting from the back keeps the
  // nodes still to come alive.
  const QVector<PLazyNode> marked = SortedCutCopySet(true);
  {
    TTreeUpdateGuard update(transferTree_);
    for (qsizetype i = marked.size() - 1; i >= 0; --i) transferTree_.DeleteNode(marked[i]);
  }
  transferTree_.DoStateChange({}, {tsCutPending});
}

// ---- Edit actions ---------------------------------------------------------------------

bool TLazyTreeDataTransfer::EditActionEnabled(TLTEditAction action) {
  switch (action) {
    case eaSelectAll:
      return transferTree_.TreeOptions().SelectionOptions().Contains(toMultiSelect) && transferTree_.VisibleCount() > 0;
    case eaCopy:
    case eaCut:
      return !transferHooks_.Selection->IsEmpty() && !ClipboardFormatEtcs().isEmpty();
    case eaDelete:
      return !transferHooks_.Selection->IsEmpty();
    case eaPaste:
      return true;
  }
  return false;
}

bool TLazyTreeDataTransfer::ExecuteEditAction(TLTEditAction action) {
  if (!EditActionEnabled(action)) return false;
  const bool readOnly = transferTree_.TreeOptions().MiscOptions().Contains(toReadOnly);
  switch (action) {
    case eaSelectAll:
      transferTree_.SelectAllNodes(false);
      return true;
    case eaCopy:
      CopySelectedToClipboard();
      return true;
    case eaCut:
      if (!readOnly) CutSelectedToClipboard();
      return !readOnly;
    case eaPaste:
      if (!readOnly) PasteFromClipboard();
      return !readOnly;
    case eaDelete:
      if (!readOnly) transferTree_.DeleteSelectedItems();
      return !readOnly;
  }
  return false;
}
