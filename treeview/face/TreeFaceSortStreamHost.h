/*
 * Adapts the tree to the two interfaces its sorter and its streamer query: each override forwards
 * through a held reference to the tree's own operation, so neither helper reaches into the tree
 * directly. One object serves both interfaces, so questions both of them ask, such as initialising
 * nodes, halting validation and handing over the position cache, are answered in one place. The
 * tree is referenced, not owned, so the host must not outlive the tree it was made with.
 */
#pragma once
// The control as its sorter and its streamer see it: the questions of TLazyTreeSortHost
// and TLazyTreeStreamHost answered by the control's own operations. Made with the control;
// the operations it forwards to them are TreeFaceSortStream.cpp.
#include "treeview/LazyTrees.h"

class TBaseLazyTree::TSortStreamHost final : public TLazyTreeSortHost, public TLazyTreeStreamHost {
public:
  // Binds the tree by reference.
  explicit TSortStreamHost(TBaseLazyTree& tree) : t_(tree) {}

  // Asked by both.
  void InitializeNode(PLazyNode node) override { t_.InitializeNode(node); }
  void InitializeChildren(PLazyNode node) override { t_.InitializeChildren(node); }
  void StopValidation() override { t_.StopValidation(); }
  void RestartValidation() override { t_.RestartValidation(); }
  void InvalidateCache() override { t_.InvalidateCache(); }
  void AdoptPositionCache(TCache entries) override { t_.AdoptPositionCache(std::move(entries)); }

  // Asked by the sorter.
  bool EndEditBeforeSort() override {
    // A pending edit is dropped, its timer stopped, so it cannot start while sorting.
    if (t_.view_.states.Contains(tsEditPending)) {
      t_.StopTimer(EditTimer);
      t_.DoStateChange({}, {tsEditPending});
    }
    // True when no edit is open or the open one ends.
    return !t_.IsEditing() || t_.EndEditNode();
  }
  void InvalidateTree() override { t_.InvalidateTree(); }

  // Asked by the streamer.
  bool IsReadOnly() const override { return t_.TreeOptions().MiscOptions().Contains(toReadOnly); }
  bool InitializesOnSave() const override { return t_.TreeOptions().MiscOptions().Contains(toInitOnSave); }
  bool MultiSelects() const override { return t_.TreeOptions().SelectionOptions().Contains(toMultiSelect); }
  PLazyNode MakeNewNode() override { return t_.MakeNewNode(); }
  // InternalConnectNode halts validation and leaves invalidation to the caller once all nodes are
  // in.
  void ConnectNode(PLazyNode node, PLazyNode destination, TLTNodeAttachMode mode) override {
    t_.InternalConnectNode(node, destination, mode);
  }
  void Clear() override { t_.Clear(); }
  void DeleteNode(PLazyNode node) override { t_.DeleteNode(node); }
  void BeginTreeUpdate() override { t_.BeginTreeUpdate(); }
  void EndTreeUpdate() override { t_.EndTreeUpdate(); }
  // Reaches the owner's data through the tree's Do methods.
  void SaveNode(PLazyNode node, TLazyTreeStream& stream) override { t_.DoSaveNode(node, stream); }
  void LoadNode(PLazyNode node, TLazyTreeStream& stream) override { t_.DoLoadNode(node, stream); }
  void NodeCopied(PLazyNode node) override { t_.DoNodeCopied(node); }
  void Change(PLazyNode node) override { t_.Change(node); }
  void WriteNodeParts(TLazyTreeStream& stream, PLazyNode node) override { t_.WriteNodeParts(stream, node); }
  bool ReadNodePart(TLazyTreeStream& stream, int version, PLazyNode node, std::uint32_t chunkType,
                    std::uint32_t chunkSize) override {
    return t_.ReadNodePart(stream, version, node, chunkType, chunkSize);
  }
  void SkipNodeChunk(TLazyTreeStream& stream) override { t_.SkipNodeChunk(stream); }
  // Updates scroll bars and repaints the whole window.
  void ShowChangedRows() override {
    t_.UpdateScrollBars(true);
    t_.InvalidateTree();
  }
  // Tells the streamer whether an update is open.
  int UpdateCount() const override { return t_.view_.updateCount; }

private:
  TBaseLazyTree& t_;
};
