/*
 * Adapts a TBaseLazyTree to the TLazyTreeTransferHost interface by forwarding nearly every
 * override to one member of the tree. Where the interface has fewer arguments, it fixes the rest:
 * sorted selections get true, SelectAllNodes gets false, streams are read at kTreeStreamVersion,
 * and moves get false. The few overrides that consult the owner's event handlers fall back to a
 * default when no handler is set. The host keeps no state beyond the tree reference, so it must
 * not outlive that tree.
 */
#pragma once
// The control as its data-transfer controller sees it (LazyTreeTransferHost.h), each
// question answered by the control's own operations or its owner's events; another tree
// of this process answers as a paste's source through its own host. Only the control's
// file that builds it includes this header.
#include "treeview/LazyTreeDataObject.h"
#include "treeview/LazyTreeStream.h"
#include "treeview/LazyTrees.h"

class TBaseLazyTree::TTransferHost final : public TLazyTreeTransferHost {
public:
  // Holds the tree by reference only; the host neither owns nor copies it.
  explicit TTransferHost(TBaseLazyTree& Tree) : t_(Tree) {}

  const QObject* TreeObject() const override { return &t_; }
  TLTMiscOptions MiscOptions() const override { return t_.TreeOptions().MiscOptions(); }
  bool MultiSelect() const override { return t_.TreeOptions().SelectionOptions().Contains(toMultiSelect); }
  TLazyTreeStates States() const override { return t_.TreeStates(); }
  void StateChange(TLazyTreeStates enter, TLazyTreeStates leave) override { t_.DoStateChange(enter, leave); }
  void BeginTreeUpdate() override { t_.BeginTreeUpdate(); }
  void EndTreeUpdate() override { t_.EndTreeUpdate(); }
  void InvalidateTree() override { t_.InvalidateTree(); }
  PLazyNode RootNode() const override { return t_.RootNode(); }
  PLazyNode FocusedNode() const override { return t_.FocusedNode(); }
  TLTNodeAttachMode DefaultPasteMode() const override { return t_.DefaultPasteMode(); }
  unsigned VisibleCount() const override { return t_.VisibleCount(); }
  PLazyNode GetNextRaw(PLazyNode node) override { return t_.GetNextRaw(node); }
  QVector<PLazyNode> SortedSelection() override { return t_.SortedSelection(true); }
  void SelectAllNodes() override { t_.SelectAllNodes(false); }
  void DeleteSelectedItems() override { t_.DeleteSelectedItems(); }

  // Makes a node and attaches it relative to destination in the given mode before returning it, so
  // the caller always gets a node already in the tree.
  PLazyNode ConnectNewNode(PLazyNode destination, TLTNodeAttachMode mode) override {
    PLazyNode node = t_.MakeNewNode();
    t_.InternalConnectNode(node, destination, mode);
    return node;
  }
  void SkipNodeChunk(TLazyTreeStream& stream) override { t_.SkipNodeChunk(stream); }
  void WriteNodeChunk(TLazyTreeStream& stream, PLazyNode node) override { t_.WriteNodeChunk(stream, node); }
  void AddNodesFromStream(TLazyTreeStream& stream, PLazyNode node) override {
    t_.AddNodesFromStream(stream, kTreeStreamVersion, node);
  }
  void DeleteNode(PLazyNode node) override { t_.DeleteNode(node); }
  void StructureChange(PLazyNode node, TChangeReason reason) override { t_.StructureChange(node, reason); }

  bool NodeCopying(PLazyNode node, PLazyNode target) override { return t_.DoNodeCopying(node, target); }
  void NodeCopied(PLazyNode node) override { t_.DoNodeCopied(node); }
  // With no handler set, the list stays exactly as the caller passed it.
  void UserClipboardFormats(QVector<TFormatEtc>& formats) override {
    if (t_.OnGetUserClipboardFormats) t_.OnGetUserClipboardFormats(&t_, formats);
  }
  // Starting from E_FAIL means an unset handler, or one that leaves result untouched, reports
  // failure for the format.
  THResult RenderOtherFormat(const TFormatEtc& formatEtc, TStgMedium& medium, bool forClipboard) override {
    THResult result = E_FAIL;
    if (t_.OnRenderOLEData) t_.OnRenderOLEData(&t_, formatEtc, medium, forClipboard, result);
    return result;
  }
  // A handler may supply its own object. If none is set, or it leaves data empty, a TLTDataObject
  // tied to this tree is made instead, so a data object is always returned.
  std::unique_ptr<QMimeData> NewDataObject(bool forClipboard) override {
    std::unique_ptr<QMimeData> data;
    if (t_.OnCreateDataObject) t_.OnCreateDataObject(&t_, data);
    if (!data) data = std::make_unique<TLTDataObject>(&t_, forClipboard);
    return data;
  }
  // True only for a TLTDataObject whose owner is this very tree; another tree's object or any
  // other QMimeData gives false.
  bool IsOwnDataObject(const QMimeData* data) const override {
    const auto* object = qobject_cast<const TLTDataObject*>(data);
    return object && object->Owner() == &t_;
  }

  std::unique_ptr<QMimeData> CreateClipboardData(bool forCut) override { return t_.CreateClipboardData(forCut); }
  QVector<TFormatEtc> ClipboardFormatEtcs() override { return t_.ClipboardFormatEtcs(); }
  void CopySelectedToClipboard() override { t_.CopySelectedToClipboard(); }
  void CutSelectedToClipboard() override { t_.CutSelectedToClipboard(); }
  bool PasteFromClipboard() override { return t_.PasteFromClipboard(); }

  // Returns the host of the tree that produced data, or null when SourceTreeOf finds no such tree.
  TLazyTreeTransferHost* SourceOf(const QMimeData* data) override {
    TBaseLazyTree* source = SourceTreeOf(data);
    return source ? &source->TransferHost() : nullptr;
  }
  QVector<PLazyNode> DragSelection() override { return t_.DragSelection(); }
  QVector<PLazyNode> SortedCutCopySet() override { return t_.SortedCutCopySet(true); }
  // The tree's fourth MoveNode argument is always passed as false from here.
  bool MoveNode(PLazyNode node, PLazyNode target, TLTNodeAttachMode mode) override {
    return t_.MoveNode(node, target, mode, false);
  }
  void ForgetDraggedNode(PLazyNode node) override { t_.ForgetDraggedNode(node); }
  void CancelCutCopyMarks() override { t_.CancelCutCopyMarks(); }

private:
  // Every override reads or changes the tree through this reference.
  TBaseLazyTree& t_;
};
