// Tree data on the clipboard and in drags: the formats a tree offers, the rendering of its
// nodes as tree data, and pasting and dropping tree data.
//
// Tree data is untrusted: whatever comes from the clipboard or a drop is checked whole
// (announced length, every chunk) before the first node is added, so bad data adds
// nothing. A cut from a live tree of this process moves the nodes themselves; the source
// then only drops its marks, so a node that could not move is never lost.
#include "treeview/LazyTreeTransferController.h"

#include "treeview/LazyTreeDataObject.h"
#include "treeview/LazySelection.h"
#include "treeview/LazyTreeStream.h"
#include "treeview/LazyTreeUpdateGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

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

// The clipboard's data object when Host's tree made it.
TLTDataObject* ClipboardObjectOf(const TLazyTreeTransferHost& host) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard) return nullptr;
  auto* data = qobject_cast<TLTDataObject*>(const_cast<QMimeData*>(clipboard->mimeData()));
  return data && host.IsOwnDataObject(data) ? data : nullptr;
}
}  // namespace

TLazyTreeTransferController::TLazyTreeTransferController(TLazyTreeTransferHost& host, TLazySelection& selection,
                                                         TClipboardFormats& formats)
    : host_(host), selection_(selection), formats_(formats) {}

QVector<TFormatEtc> TLazyTreeTransferController::ClipboardFormatEtcs() {
  QVector<TFormatEtc> formats =
      TClipboardFormatList::Instance().EnumerateFormats(host_.TreeObject()->metaObject(), &formats_);
  host_.UserClipboardFormats(formats);
  return formats;
}
THResult TLazyTreeTransferController::RenderTreeData(const TFormatEtc& formatEtc, TStgMedium& medium, bool forClipboard) {
  if (formatEtc.Format != CF_LAZYTREEDATA()) return host_.RenderOtherFormat(formatEtc, medium, forClipboard);
  if (!(formatEtc.Tymed & (TYMED_HGLOBAL | TYMED_ISTREAM))) return DV_E_TYMED;
  // The nodes in tree order, each standing for its subtree.
  const QVector<PLazyNode> dragged = forClipboard ? QVector<PLazyNode>() : host_.DragSelection();
  const QVector<PLazyNode> nodes = forClipboard       ? SortedCutCopySet(true)
                                   : dragged.isEmpty() ? host_.SortedSelection()
                                                       : dragged;
  auto stream = std::make_shared<TLazyTreeStream>();
  for (PLazyNode node : nodes) host_.WriteNodeChunk(*stream, node);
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

bool TLazyTreeTransferController::PasteFromClipboard() {
  if (ReadOnly()) return false;
  QClipboard* clipboard = Clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) throw ELazyTreeError(QStringLiteral("Clipboard operation failed."), hcTFClipboardFailed);
  TLazyTreeTransferHost* source = host_.SourceOf(data);
  const bool cut = source && source->States().Contains(tsCutPending);
  const bool result = ProcessTreeData(source, data, cut, host_.DefaultPasteMode(), host_.FocusedNode());
  // The nodes that moved have left their place; the rest stay where they are, unmarked.
  if (cut) source->CancelCutCopyMarks();
  return result;
}

bool TLazyTreeTransferController::ProcessTreeData(TLazyTreeTransferHost* source, const QMimeData* data, bool isCut,
                                                  TLTNodeAttachMode mode, PLazyNode target) {
  const PLazyNode root = host_.RootNode();
  if (!data || mode == amNoWhere || ReadOnly() || !data->hasFormat(TreeDataType()))
    return false;
  if (!target || target == root) {
    target = root;
    if (mode == amInsertBefore) mode = amAddChildFirst;
    if (mode == amInsertAfter) mode = amAddChildLast;
  }

  if (source && isCut) {
    // The source's own nodes move: those it is dragging, else its cut set.
    const QVector<PLazyNode> nodes =
        source->States().Contains(tsOLEDragging) ? source->DragSelection() : source->SortedCutCopySet();
    const bool inOrder = mode == amInsertBefore || mode == amAddChildLast;
    TTreeUpdateGuard update(host_);
    for (qsizetype k = 0; k < nodes.size(); ++k) {
      PLazyNode node = nodes[inOrder ? k : nodes.size() - 1 - k];
      // A node cannot go into its own subtree.
      if (source == &host_ && target != root && (node == target || TLazyNodeStore::NodeHasAncestor(target, node)))
        continue;
      if (source->MoveNode(node, target, mode)) source->ForgetDraggedNode(node);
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
    host_.SkipNodeChunk(stream);
  }
  stream.SetPosition(0);
  const TChangeReason reason = source == &host_ ? crNodeCopied : crNodeAdded;
  const PLazyNode reportedTarget = target == root ? nullptr : target;
  TTreeUpdateGuard update(host_);
  // Nodes keep their order: where each would go in front of the one before, the next
  // goes after the last one inserted.
  PLazyNode insertAt = target;
  TLTNodeAttachMode insertMode = mode;
  while (stream.Remaining() > 0) {
    PLazyNode node = host_.ConnectNewNode(insertAt, insertMode);
    try {
      host_.AddNodesFromStream(stream, node);
    } catch (...) {
      host_.DeleteNode(node);
      throw;
    }
    if (!host_.NodeCopying(node, reportedTarget)) {
      host_.DeleteNode(node);
      continue;
    }
    host_.NodeCopied(node);
    host_.StructureChange(node, reason);
    if (mode == amInsertAfter || mode == amAddChildFirst) {
      insertAt = node;
      insertMode = amInsertAfter;
    }
  }
  return true;
}

void TLazyTreeTransferController::FlushClipboard() {
  TLTDataObject* data = ClipboardObjectOf(host_);
  if (!data) return;
  host_.StateChange({tsClipboardFlushing}, {});
  data->Flush();
  host_.StateChange({}, {tsClipboardFlushing});
}

void TLazyTreeTransferController::EmptyClipboardOfThisTree() {
  if (ClipboardObjectOf(host_)) Clipboard()->clear();
}

// ---- Cut and copy marks ---------------------------------------------------------------

void TLazyTreeTransferController::CutSelectedToClipboard() {
  if (ReadOnly()) return;
  MarkSelectionOnClipboard(true);
}

void TLazyTreeTransferController::MarkSelectionOnClipboard(bool forCut) {
  if (selection_.IsEmpty()) return;
  CancelCutCopyMarks();
  if (!PutOnClipboard(host_.CreateClipboardData(forCut))) return;
  selection_.MarkCutCopy();
  host_.StateChange({forCut ? tsCutPending : tsCopyPending}, {});
  host_.InvalidateTree();
}

void TLazyTreeTransferController::CancelCutCopyMarks() {
  if (!host_.States().Intersects({tsCutPending, tsCopyPending})) return;
  selection_.ClearCutCopyMarks();
  host_.StateChange({}, {tsCutPending, tsCopyPending});
  host_.InvalidateTree();
}

QVector<PLazyNode> TLazyTreeTransferController::SortedCutCopySet(bool resolve) {
  return selection_.CutCopySet(resolve);
}

PLazyNode TLazyTreeTransferController::GetNextCutCopyNode(PLazyNode node) {
  if (!host_.States().Intersects({tsCutPending, tsCopyPending})) return nullptr;
  if (node == host_.RootNode()) return host_.GetNextRaw(node);  // reports the wrong call
  return selection_.NextCutCopyNode(node);
}

void TLazyTreeTransferController::DeleteMarkedCutNodes() {
  if (!host_.States().Contains(tsCutPending)) return;
  // Marked descendants of a marked node go with it; deleting from the back keeps the
  // nodes still to come alive.
  const QVector<PLazyNode> marked = SortedCutCopySet(true);
  {
    TTreeUpdateGuard update(host_);
    for (qsizetype i = marked.size() - 1; i >= 0; --i) host_.DeleteNode(marked[i]);
  }
  host_.StateChange({}, {tsCutPending});
}

// ---- Edit actions ---------------------------------------------------------------------

bool TLazyTreeTransferController::EditActionEnabled(TLTEditAction action) {
  switch (action) {
    case eaSelectAll:
      return host_.MultiSelect() && host_.VisibleCount() > 0;
    case eaCopy:
    case eaCut:
      return !selection_.IsEmpty() && !host_.ClipboardFormatEtcs().isEmpty();
    case eaDelete:
      return !selection_.IsEmpty();
    case eaPaste:
      return true;
  }
  return false;
}

bool TLazyTreeTransferController::ExecuteEditAction(TLTEditAction action) {
  if (!EditActionEnabled(action)) return false;
  const bool readOnly = ReadOnly();
  switch (action) {
    case eaSelectAll:
      host_.SelectAllNodes();
      return true;
    case eaCopy:
      host_.CopySelectedToClipboard();
      return true;
    case eaCut:
      if (!readOnly) host_.CutSelectedToClipboard();
      return !readOnly;
    case eaPaste:
      if (!readOnly) host_.PasteFromClipboard();
      return !readOnly;
    case eaDelete:
      if (!readOnly) host_.DeleteSelectedItems();
      return !readOnly;
  }
  return false;
}
