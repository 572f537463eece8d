#pragma once
// Tree data on the clipboard and in drags: the formats a tree offers, its nodes rendered
// as tree data, pasting and dropping tree data, the cut and copy marks and the edit
// actions. It keeps the marks in the selection it is given and asks everything else of
// its host (LazyTreeTransferHost.h), the source of a paste through that tree's own host.
#include "treeview/LazyTreeTransferHost.h"

#include <memory>

class TLazySelection;

class TLazyTreeTransferController {
public:
  // Formats: the descriptions of the registered formats the tree offers.
  TLazyTreeTransferController(TLazyTreeTransferHost& Host, TLazySelection& Selection, TClipboardFormats& Formats);
  TLazyTreeTransferController(const TLazyTreeTransferController&) = delete;
  TLazyTreeTransferController& operator=(const TLazyTreeTransferController&) = delete;

  // The registered formats of the tree's class that the formats allow, in priority
  // order, then the owner's own.
  QVector<TFormatEtc> ClipboardFormatEtcs();
  // "Lazy Tree Data" for the cut and copy set (clipboard) or the dragged nodes (drag), as
  // a block (a 32-bit size, then node chunks) or a stream of node chunks; other formats go
  // to the owner.
  THResult RenderTreeData(const TFormatEtc& FormatEtc, TStgMedium& Medium, bool ForClipboard);
  // The clipboard's tree data at the focused node by the default paste mode; a cut from a
  // live tree leaves that tree without marks. Raises ELazyTreeError 2007 without a clipboard.
  bool PasteFromClipboard();
  // Tree data inserted at Target (nil: the root) by Mode: a cut from a live tree of this
  // process (Source) moves its nodes, anything else is read from the data, which is
  // checked whole before a node is added. False when the data holds no tree data or the
  // tree is read-only.
  bool ProcessTreeData(TLazyTreeTransferHost* Source, const QMimeData* Data, bool IsCut, TLTNodeAttachMode Mode,
                       PLazyNode Target);
  // A data object of this tree on the clipboard gets every format rendered.
  void FlushClipboard();
  void EmptyClipboardOfThisTree();

  // The selection goes to the clipboard and its nodes are marked until the marks are
  // cancelled, the cut nodes deleted or pasted elsewhere.
  void CopySelectedToClipboard() { MarkSelectionOnClipboard(false); }
  void CutSelectedToClipboard();
  void CancelCutCopyMarks();
  void DeleteMarkedCutNodes();
  QVector<PLazyNode> SortedCutCopySet(bool Resolve);
  PLazyNode GetNextCutCopyNode(PLazyNode Node);
  bool EditActionEnabled(TLTEditAction Action);
  bool ExecuteEditAction(TLTEditAction Action);

private:
  void MarkSelectionOnClipboard(bool ForCut);
  bool ReadOnly() const { return host_.MiscOptions().Contains(toReadOnly); }

  TLazyTreeTransferHost& host_;
  TLazySelection& selection_;
  TClipboardFormats& formats_;
};
