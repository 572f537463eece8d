#pragma once
// Tree data on the clipboard and in drags, as a base of the control: the formats a tree
// offers, its nodes rendered as tree data, pasting and dropping tree data, the cut and
// copy marks and the edit actions (LazyTreeDataTransfer.cpp). It works on the tree
// through the tree's public operations and, for the node bookkeeping a paste needs,
// through hooks the tree attaches once.
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeTransferIdentity.h"
#include "treeview/LazyTreeTypes.h"

#include <functional>
#include <memory>

class QMimeData;
class TBaseLazyTree;
class TLazySelection;
class TLazyTreeStream;

class TLazyTreeDataTransfer : public TLazyTreeTransferIdentity {
public:
  // What a new data object offers: the registered formats of this tree's class that
  // ClipboardFormats allows, in priority order, then the owner's own.
  virtual QVector<TFormatEtc> ClipboardFormatEtcs();
  // "Lazy Tree Data" for the cut and copy set (clipboard) or the dragged nodes (drag), as
  // a block (a 32-bit size, then node chunks) or a stream of node chunks; other formats go
  // to OnRenderOLEData.
  virtual THResult RenderTreeData(const TFormatEtc& FormatEtc, TStgMedium& Medium, bool ForClipboard);
  // Pastes the clipboard's tree data at the focused node by DefaultPasteMode. Raises
  // ELazyTreeError 2007 when there is no clipboard, and the stream errors for bad data.
  virtual bool PasteFromClipboard();
  // Inserts tree data at Target (nil: the root) by Mode: a cut from a live tree of this
  // process moves its nodes, anything else is read from the data, which is checked whole
  // before a node is added. False when the data holds no tree data or the tree is read-only.
  bool ProcessTreeData(TBaseLazyTree* Source, const QMimeData* DataObject, bool IsCut, TLTNodeAttachMode Mode,
                       PLazyNode Target);
  // The live tree of this process that data came from, nil for any other data.
  static TBaseLazyTree* SourceTreeOf(const QMimeData* Data);
  // A data object of this tree on the clipboard gets every format rendered and stops
  // naming the tree (called as the tree goes away).
  void FlushClipboard();
  // Empties the clipboard when it holds a data object of this tree.
  void EmptyClipboardOfThisTree();

  // Cut and copy marks: the selection goes to the clipboard and its nodes are marked
  // until the marks are cancelled, the cut nodes deleted or pasted elsewhere.
  virtual void CopySelectedToClipboard();
  virtual void CutSelectedToClipboard();
  void CancelCutCopyMarks();
  void DeleteMarkedCutNodes();
  QVector<PLazyNode> SortedCutCopySet(bool Resolve);
  PLazyNode GetFirstCutCopyNode();
  PLazyNode GetNextCutCopyNode(PLazyNode Node);
  // The standard edit actions while the tree has the focus (LazyTreeControlTypes.h).
  using TLTEditAction = ::TLTEditAction;
  bool EditActionEnabled(TLTEditAction Action);
  bool ExecuteEditAction(TLTEditAction Action);

protected:
  // What a paste does to the tree beyond its public operations.
  struct TDataTransferHooks {
    // The selection, whose nodes carry the cut and copy marks.
    TLazySelection* Selection = nullptr;
    // A new node linked in at Destination by Mode, before anything of it is read.
    std::function<PLazyNode(PLazyNode Destination, TLTNodeAttachMode Mode)> ConnectNewNode;
    std::function<void(TLazyTreeStream& Stream)> SkipNodeChunk;
    // The owner's OnNodeCopying and OnNodeCopied.
    std::function<bool(PLazyNode Node, PLazyNode Target)> NodeCopying;
    std::function<void(PLazyNode Node)> NodeCopied;
    std::function<void(PLazyNode Node, TChangeReason Reason)> StructureChange;
  };
  // Only the pointer is kept: the tree is not built yet.
  explicit TLazyTreeDataTransfer(TBaseLazyTree* Tree);
  ~TLazyTreeDataTransfer();
  TLazyTreeDataTransfer(const TLazyTreeDataTransfer&) = delete;
  TLazyTreeDataTransfer& operator=(const TLazyTreeDataTransfer&) = delete;
  // Once, in the tree's constructor.
  void AttachDataTransfer(TDataTransferHooks Hooks) { transferHooks_ = std::move(Hooks); }

  // The clipboard data of the selection (or of the cut set).
  virtual std::unique_ptr<QMimeData> CreateClipboardData(bool ForCut);
  // The owner's data object (OnCreateDataObject), else the tree's own.
  std::unique_ptr<QMimeData> CreateDataObject(bool ForClipboard);
  // The edit actions' copy and cut; the node format comes with the tree stream.
  virtual void CopyToClipboard();
  virtual void CutToClipboard();

private:
  // The selection goes to the clipboard with its cut or copy marks.
  void MarkSelectionOnClipboard(bool ForCut);

  TBaseLazyTree& transferTree_;
  TDataTransferHooks transferHooks_;
};
