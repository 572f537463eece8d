#pragma once
// Tree data on the clipboard and in drags as the face offers it: a base of the control
// that owns the data-transfer controller (LazyTreeTransferController.h) and the host the
// control gives it at construction (TreeFaceTransferHost.h), and forwards the tree's
// public clipboard, paste and edit-action operations to it. The operations a descendant
// may take over stay virtual here; the controller reaches them through the host.
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeTransferController.h"
#include "treeview/LazyTreeTransferIdentity.h"
#include "treeview/LazyTreeTypes.h"

#include <memory>

class QMimeData;
class TBaseLazyTree;
class TLazySelection;

class TLazyTreeDataTransfer : public TLazyTreeTransferIdentity {
public:
  // What a new data object offers: the registered formats of this tree's class that
  // ClipboardFormats allows, in priority order, then the owner's own.
  virtual QVector<TFormatEtc> ClipboardFormatEtcs() { return transfer_.ClipboardFormatEtcs(); }
  // "Lazy Tree Data" for the cut and copy set (clipboard) or the dragged nodes (drag), as
  // a block (a 32-bit size, then node chunks) or a stream of node chunks; other formats go
  // to OnRenderOLEData.
  virtual THResult RenderTreeData(const TFormatEtc& FormatEtc, TStgMedium& Medium, bool ForClipboard) {
    return transfer_.RenderTreeData(FormatEtc, Medium, ForClipboard);
  }
  // Pastes the clipboard's tree data at the focused node by DefaultPasteMode. Raises
  // ELazyTreeError 2007 when there is no clipboard, and the stream errors for bad data.
  virtual bool PasteFromClipboard() { return transfer_.PasteFromClipboard(); }
  // Inserts tree data at Target (nil: the root) by Mode: a cut from a live tree of this
  // process moves its nodes, anything else is read from the data, which is checked whole
  // before a node is added. False when the data holds no tree data or the tree is read-only.
  bool ProcessTreeData(TBaseLazyTree* Source, const QMimeData* DataObject, bool IsCut, TLTNodeAttachMode Mode,
                       PLazyNode Target);
  // The live tree of this process that data came from, nil for any other data.
  static TBaseLazyTree* SourceTreeOf(const QMimeData* Data);
  // A data object of this tree on the clipboard gets every format rendered and stops
  // naming the tree (called as the tree goes away).
  void FlushClipboard() { transfer_.FlushClipboard(); }
  // Empties the clipboard when it holds a data object of this tree.
  void EmptyClipboardOfThisTree() { transfer_.EmptyClipboardOfThisTree(); }

  // Cut and copy marks: the selection goes to the clipboard and its nodes are marked
  // until the marks are cancelled, the cut nodes deleted or pasted elsewhere.
  virtual void CopySelectedToClipboard() { transfer_.CopySelectedToClipboard(); }
  virtual void CutSelectedToClipboard() { transfer_.CutSelectedToClipboard(); }
  void CancelCutCopyMarks() { transfer_.CancelCutCopyMarks(); }
  void DeleteMarkedCutNodes() { transfer_.DeleteMarkedCutNodes(); }
  QVector<PLazyNode> SortedCutCopySet(bool Resolve) { return transfer_.SortedCutCopySet(Resolve); }
  PLazyNode GetFirstCutCopyNode() { return transfer_.GetNextCutCopyNode(nullptr); }
  PLazyNode GetNextCutCopyNode(PLazyNode Node) { return transfer_.GetNextCutCopyNode(Node); }
  // The standard edit actions while the tree has the focus (LazyTreeControlTypes.h).
  using TLTEditAction = ::TLTEditAction;
  bool EditActionEnabled(TLTEditAction Action) { return transfer_.EditActionEnabled(Action); }
  bool ExecuteEditAction(TLTEditAction Action) { return transfer_.ExecuteEditAction(Action); }

protected:
  // The host and the selection are only kept: the tree is not built yet.
  TLazyTreeDataTransfer(const QObject* Tree, std::unique_ptr<TLazyTreeTransferHost> Host, TLazySelection& Selection);
  ~TLazyTreeDataTransfer();
  TLazyTreeDataTransfer(const TLazyTreeDataTransfer&) = delete;
  TLazyTreeDataTransfer& operator=(const TLazyTreeDataTransfer&) = delete;

  // The clipboard data of the selection (or of the cut set).
  virtual std::unique_ptr<QMimeData> CreateClipboardData(bool ForCut);
  // The owner's data object (OnCreateDataObject), else the tree's own.
  std::unique_ptr<QMimeData> CreateDataObject(bool ForClipboard);
  // The edit actions' copy and cut; the node format comes with the tree stream.
  virtual void CopyToClipboard() { CopySelectedToClipboard(); }
  virtual void CutToClipboard() { CutSelectedToClipboard(); }
  // The host a paste asks when this tree is the source.
  TLazyTreeTransferHost& TransferHost() { return *transferHost_; }

private:
  std::unique_ptr<TLazyTreeTransferHost> transferHost_;
  TLazyTreeTransferController transfer_;
};
