#pragma once
// The tree as its data-transfer controller (LazyTreeTransferController.h) sees it: the node
// bookkeeping a paste needs, the owner's say on copies and data objects, and the tree as
// the source of a paste or drop, which may be another tree of this process. The tree's
// answers are in TreeFaceTransferHost.h.
#include "treeview/LazyTreeClipboard.h"
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeOptions.h"
#include "treeview/LazyTreeTypes.h"

#include <QVector>

#include <memory>

class QMimeData;
class QObject;
class TLazyTreeStream;

class TLazyTreeTransferHost {
public:
  virtual ~TLazyTreeTransferHost() = default;

  // ---- The tree ----
  // The object whose class names the registered formats.
  virtual const QObject* TreeObject() const = 0;
  virtual TLTMiscOptions MiscOptions() const = 0;
  virtual bool MultiSelect() const = 0;
  virtual TLazyTreeStates States() const = 0;
  virtual void StateChange(TLazyTreeStates Enter, TLazyTreeStates Leave) = 0;
  // The update bracket (held through TTreeUpdateGuard).
  virtual void BeginTreeUpdate() = 0;
  virtual void EndTreeUpdate() = 0;
  virtual void InvalidateTree() = 0;
  virtual PLazyNode RootNode() const = 0;
  virtual PLazyNode FocusedNode() const = 0;
  virtual TLTNodeAttachMode DefaultPasteMode() const = 0;
  virtual unsigned VisibleCount() const = 0;
  // What the cut-copy walk hands back when asked from the root (the raw walk's answer).
  virtual PLazyNode GetNextRaw(PLazyNode Node) = 0;
  // The selection in tree order, each node standing for its subtree.
  virtual QVector<PLazyNode> SortedSelection() = 0;
  virtual void SelectAllNodes() = 0;
  virtual void DeleteSelectedItems() = 0;

  // ---- Nodes a paste adds ----
  // A new node linked in at Destination by Mode, before anything of it is read.
  virtual PLazyNode ConnectNewNode(PLazyNode Destination, TLTNodeAttachMode Mode) = 0;
  virtual void SkipNodeChunk(TLazyTreeStream& Stream) = 0;
  virtual void WriteNodeChunk(TLazyTreeStream& Stream, PLazyNode Node) = 0;
  virtual void AddNodesFromStream(TLazyTreeStream& Stream, PLazyNode Node) = 0;
  virtual void DeleteNode(PLazyNode Node) = 0;
  virtual void StructureChange(PLazyNode Node, TChangeReason Reason) = 0;

  // ---- The owner's say ----
  virtual bool NodeCopying(PLazyNode Node, PLazyNode Target) = 0;  // OnNodeCopying
  virtual void NodeCopied(PLazyNode Node) = 0;                     // OnNodeCopied
  virtual void UserClipboardFormats(QVector<TFormatEtc>& Formats) = 0;  // OnGetUserClipboardFormats
  // OnRenderOLEData for a format other than tree data.
  virtual THResult RenderOtherFormat(const TFormatEtc& FormatEtc, TStgMedium& Medium, bool ForClipboard) = 0;
  // The owner's data object (OnCreateDataObject), else the tree's own.
  virtual std::unique_ptr<QMimeData> NewDataObject(bool ForClipboard) = 0;
  // Data is a data object this tree made.
  virtual bool IsOwnDataObject(const QMimeData* Data) const = 0;

  // ---- What a descendant of the tree may take over ----
  virtual std::unique_ptr<QMimeData> CreateClipboardData(bool ForCut) = 0;
  virtual QVector<TFormatEtc> ClipboardFormatEtcs() = 0;
  virtual void CopySelectedToClipboard() = 0;
  virtual void CutSelectedToClipboard() = 0;
  virtual bool PasteFromClipboard() = 0;

  // ---- The tree as the source of a paste or drop ----
  // The host of the live tree of this process that Data came from, nil for other data.
  virtual TLazyTreeTransferHost* SourceOf(const QMimeData* Data) = 0;
  virtual QVector<PLazyNode> DragSelection() = 0;
  virtual QVector<PLazyNode> SortedCutCopySet() = 0;
  virtual bool MoveNode(PLazyNode Node, PLazyNode Target, TLTNodeAttachMode Mode) = 0;
  virtual void ForgetDraggedNode(PLazyNode Node) = 0;
  virtual void CancelCutCopyMarks() = 0;
};
