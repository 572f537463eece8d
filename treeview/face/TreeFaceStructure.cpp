// Node creation through the owner, child counts, insertion, deletion and moving; the blocks,
// links and running totals themselves are the node store's (LazyNodeStore).
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeStream.h"
#include "treeview/LazyTreeUpdateGuard.h"
#include "treeview/LazyTrees.h"

#include <vector>

namespace {

// Nodes that go while the tree is iterated would leave the walk on freed blocks.
void RefuseWhileIterating(const TLazyTreeViewState& view) {
  if (view.states.Contains(tsIterating))
    throw ELazyTreeError(QStringLiteral("Deleting nodes during tree iteration leads to invalid pointers."),
                         hcTFTreeIterating);
}

}  // namespace

// ---- Blocks ---------------------------------------------------------------------------

PLazyNode TBaseLazyTree::MakeNewNode() {
  if (store_.NodeDataSize() == -1) store_.SetNodeDataSize(std::max(DoGetNodeDataSize(), 0));
  return store_.NewNode();
}

TBaseLazyTree* TBaseLazyTree::TreeFromNode(PLazyNode node) {
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil.")) return nullptr;
  return static_cast<TBaseLazyTree*>(const_cast<void*>(TLazyNodeStore::OwnerOf(node)));
}

int TBaseLazyTree::ReserveInternalData(int size) { return store_.ReserveInternalData(size); }

void TBaseLazyTree::SetNodeDataSize(int value) {
  value = std::max(value, -1);
  if (value == NodeDataSize()) return;
  if (loading_) {
    store_.SetNodeDataSize(value);
    return;
  }
  const unsigned count = RootNodeCount();
  Clear();
  store_.SetNodeDataSize(value);
  if (count > 0) SetRootNodeCount(count);
}

// ---- Child counts ---------------------------------------------------------------------

unsigned TBaseLazyTree::RootNodeCount() const { return RootNode()->ChildCount; }
unsigned TBaseLazyTree::TotalCount() const { return RootNode()->TotalCount - 1; }

void TBaseLazyTree::SetRootNodeCount(unsigned value) {
  if (loading_) {
    storedRootCount_ = value;
    DoStateChange({tsNeedRootCountUpdate});
    return;
  }
  if (value == RootNode()->ChildCount) return;
  TTreeUpdateGuard update(*this);
  StopValidation();
  SetNodeChildCount(nullptr, value);
}

void TBaseLazyTree::SetNodeChildCount(PLazyNode node, unsigned newCount) {
  if (!node) node = RootNode();
  if (options_->MiscOptions().Contains(toReadOnly)) return;
  if (newCount == 0) {
    DeleteNodeChildren(node);
    return;
  }
  if (newCount == node->ChildCount) return;
  StopValidation();
  if (newCount < node->ChildCount) {
    while (node->ChildCount > newCount) DeleteNode(node->LastChild, true);
  } else {
    node->Include(nsHasChildren);
    const unsigned added = newCount - node->ChildCount;
    const bool measure = options_->MiscOptions().Contains(toVariableNodeHeight);
    std::uint32_t index = node->LastChild ? node->LastChild->Index + 1 : 0;
    std::int64_t addedHeight = 0;
    PLazyNode last = node->LastChild;
    for (unsigned i = 0; i < added; ++i) {
      PLazyNode child = MakeNewNode();
      if (i == 0) store_.ExpectNodes(added - 1);  // the first node has sized the blocks
      child->Index = index++;
      child->Parent = node;
      child->PrevSibling = last;
      if (last)
        last->NextSibling = child;
      else
        node->FirstChild = child;
      last = child;
      if (measure) layouter_.MeasureDetached(child);
      addedHeight += child->NodeHeight;
    }
    node->LastChild = last;
    node->ChildCount = newCount;
    store_.SiblingsChanged();
    if (node->Has(nsExpanded)) store_.UpdateTotalHeight(node, static_cast<int>(addedHeight), true);
    if (store_.ChildrenShown(node)) store_.AddVisibleRows(added);
    store_.UpdateTotalCount(node, static_cast<int>(added), true);
    if (node != RootNode()) node->Exclude(nsAllChildrenHidden);
    if (options_->AutoOptions().Contains(toAutoSort) && view_.updateCount == 0 && SortColumn() >= -1)
      SortChildren(node, SortColumn(), SortAscending(), true);
    InvalidateCache();
  }
  if (view_.updateCount == 0) {
    RestartValidation();
    UpdateScrollBars(true);
    InvalidateTree();
  }
  StructureChange(node == RootNode() ? nullptr : node, crChildAdded);
}

// ---- Linking --------------------------------------------------------------------------

void TBaseLazyTree::InternalConnectNode(PLazyNode node, PLazyNode destination, TLTNodeAttachMode mode) {
  StopValidation();
  store_.Link(node, destination, mode);
  layouter_.MarkUntold();  // the caller invalidates once its nodes are in
}

void TBaseLazyTree::InternalDisconnectNode(PLazyNode node, bool keepFocus, bool reindex) {
  if (!LazyTreeCheck(IsRealNode(node), "Node must neither be nil nor the root node.")) return;
  if (node == view_.focusedNode && !keepFocus) {
    ChangeFocus(nullptr, false);
    view_.focusedNode = nullptr;  // a refused edit end cannot keep a focus on a node that goes away
    DoFocusChange(view_.focusedNode, view_.focusedColumn);
  }
  if (node == selection_.Anchor()) selection_.SetAnchor(view_.focusedNode);
  if (node->Has(nsDeleting)) return;
  StopValidation();
  store_.Unlink(node, reindex);
}

PLazyNode TBaseLazyTree::InsertNode(PLazyNode destination, TLTNodeAttachMode mode) {
  if (mode == amNoWhere || options_->MiscOptions().Contains(toReadOnly)) return nullptr;
  if (!destination || destination == RootNode()) {
    destination = RootNode();
    if (mode == amInsertBefore) mode = amAddChildFirst;
    if (mode == amInsertAfter) mode = amAddChildLast;
  }
  PLazyNode node = MakeNewNode();
  if (options_->MiscOptions().Contains(toVariableNodeHeight)) layouter_.MeasureDetached(node);
  StopValidation();
  store_.Link(node, destination, mode);
  // A new node has no children yet: in view it is one row that moves the rows after it.
  if (IsNodeInView(node)) layouter_.AdjustCache(node, node->TotalHeight, TLazyTreeLayouter::rgNone, 1);
  if (view_.updateCount == 0) {
    RestartValidation();
    UpdateScrollBars(true);
    InvalidateTree();
  }
  StructureChange(node, crNodeAdded);
  return node;
}

// ---- Deletion -------------------------------------------------------------------------

void TBaseLazyTree::ForgetPendingNode(PLazyNode node) {
  // A pending notification must not outlive its node: a change is reported for the tree
  // as a whole, a structure change for the parent, where the change happened.
  if (view_.lastChangedNode == node) view_.lastChangedNode = nullptr;
  if (view_.lastStructureChangeNode == node)
    view_.lastStructureChangeNode = node->Parent == RootNode() ? nullptr : node->Parent;
  if (view_.hotNode == node) view_.hotNode = nullptr;
  if (input_->KeyCheckNode() == node) input_->TakeKeyCheckNode();
  if (animatedNode_ == node) animatedNode_ = nullptr;
  if (!drag_.selection.isEmpty()) drag_.selection.removeAll(node);
  if (drag_.dropTarget == node) {
    drag_.dropTarget = nullptr;
    drag_.dropMode = dmNowhere;
  }
  ForgetWorkingNode(node);
}

void TBaseLazyTree::DeleteNode(PLazyNode node, bool reindex) {
  if (!IsRealNode(node) || options_->MiscOptions().Contains(toReadOnly)) return;
  RefuseWhileIterating(view_);
  PLazyNode parent = node->Parent;
  const bool parentClearing = parent->Has(nsClearing);
  if (!parentClearing) StructureChange(parent == RootNode() ? nullptr : parent, crChildDeleted);
  BeginNodeDeletion(node);
  DeleteNodeChildren(node, false);
  // The rows that go are told while the node is still linked, where its place is known.
  if (!parentClearing && IsNodeInView(node))
    layouter_.AdjustCache(node, -std::int64_t(node->TotalHeight), TLazyTreeLayouter::rgSubtree, 0);
  FinishNodeDeletion(node, reindex);
  if (!parentClearing) {
    store_.UpdateHiddenChildren(parent);
    if (view_.updateCount == 0) {
      RestartValidation();
      UpdateScrollBars(true);
      InvalidateTree();
    }
  }
}

// Deleting one node goes around the deletion of its children: first it leaves the selection
// and the references, then it is unlinked, OnFreeNode is heard and its block freed.
void TBaseLazyTree::BeginNodeDeletion(PLazyNode node) {
  if (node->Has(nsSelected)) {
    if (view_.updateCount > 0) {
      node->Exclude(nsSelected);
      selection_.MarkDeleted(node);
    } else {
      DoStateChange({tsSynchMode});
      RemoveFromSelection(node);
      DoStateChange({}, {tsSynchMode});
    }
  }
  if (view_.states.Contains(tsHint)) CancelHint();
  ForgetWorkingNode(node);  // before the focus moves: an open edit must not write into it
}

void TBaseLazyTree::FinishNodeDeletion(PLazyNode node, bool reindex) {
  InternalDisconnectNode(node, false, reindex);
  ForgetPendingNode(node);
  if (node->Has(nsInitialized) || node->Has(nsFreeNotify)) DoFreeNode(node);
  store_.FreeNode(node);
}

void TBaseLazyTree::DeleteNodeChildren(PLazyNode node, bool resetHasChildren) {
  if (!node) node = RootNode();
  if (!node->FirstChild || options_->MiscOptions().Contains(toReadOnly)) return;
  RefuseWhileIterating(view_);
  // The depth is the user's: the subtree is taken apart with a stack of the nodes whose
  // children are being deleted, not by recursion. Each node goes as DeleteNode would
  // take it, children first, from the last child to the first.
  struct Clearing {
    PLazyNode node;
    PLazyNode next;  // the child to delete next, nil when all are gone
    bool shown;
    bool resetHasChildren;
  };
  std::vector<Clearing> open;
  auto beginClearing = [&](PLazyNode n, bool reset) {
    ++view_.updateCount;  // a private bracket: no update events, but no repaints per child either
    StopValidation();
    // Numbered before they go: an owner freeing one may ask where it stood.
    store_.NumberChildren(n);
    n->Include(nsClearing);
    open.push_back({n, n->LastChild, !n->Has(nsDeleting) && store_.ChildrenShown(n), reset});
  };
  beginClearing(node, resetHasChildren);
  while (!open.empty()) {
    Clearing& top = open.back();
    if (PLazyNode child = top.next) {
      PLazyNode previous = child->PrevSibling;
      if (top.shown && child->Has(nsVisible)) store_.AddVisibleRows(-1 - std::int64_t(store_.CountVisibleChildren(child)));
      child->Include(nsDeleting);
      if (previous) previous->NextSibling = nullptr;
      top.next = previous;
      BeginNodeDeletion(child);
      if (child->FirstChild)
        beginClearing(child, false);  // its children go first; it follows when they are gone
      else
        FinishNodeDeletion(child, false);
      continue;
    }
    const Clearing done = top;
    open.pop_back();
    EndClearing(done.node, done.resetHasChildren);
    if (!open.empty()) FinishNodeDeletion(done.node, false);
  }
}

// Deletes every node at once, as DeleteNodeChildren of the root would with no DoFreeNode
// to call: the tree's pointers into the nodes go, the blocks go together.
void TBaseLazyTree::DropAllNodes() {
  PLazyNode root = RootNode();
  if (!root->FirstChild) return;
  RefuseWhileIterating(view_);
  ++view_.updateCount;  // the bracket DeleteNodeChildren keeps, which EndClearing closes
  StopValidation();
  root->Include(nsClearing);
  // What deleting the nodes one by one would leave behind, done for the few nodes the
  // tree still points at instead of for every node.
  if (view_.states.Contains(tsHint)) CancelHint();
  selection_.Clear(true);
  const PLazyNode held[] = {search_->LastHit(), input_->MouseCheckNode(), edit_.Node(), view_.lastChangedNode,
                            view_.lastStructureChangeNode, view_.hotNode, input_->KeyCheckNode(), animatedNode_,
                            drag_.dropTarget};
  for (PLazyNode node : held)
    if (IsRealNode(node)) ForgetPendingNode(node);
  drag_.selection.clear();
  EndClearing(root, true);
  store_.ReleaseBlocks();
}

// The end of DeleteNodeChildren for one node whose children are all gone.
void TBaseLazyTree::EndClearing(PLazyNode node, bool resetHasChildren) {
  node->Exclude(nsClearing);
  if (resetHasChildren) node->Exclude(nsHasChildren);
  if (node != RootNode()) node->Exclude(nsExpanded);
  node->ChildCount = 0;
  node->FirstChild = nullptr;
  node->LastChild = nullptr;
  store_.SiblingsChanged();
  if (node == RootNode()) {
    RootNode()->TotalHeight = static_cast<std::uint32_t>(DefaultNodeHeight());
    RootNode()->TotalCount = 1;
  } else if (!node->Has(nsDeleting)) {
    node->Exclude(nsAllChildrenHidden);
    store_.UpdateTotalHeight(node, node->NodeHeight, false);
    store_.UpdateTotalCount(node, 1, false);
  }
  --view_.updateCount;
  InvalidateCache();
  if (view_.updateCount == 0) {
    RestartValidation();
    UpdateScrollBars(true);
    InvalidateTree();
  }
  if (!node->Has(nsDeleting)) StructureChange(node == RootNode() ? nullptr : node, crChildDeleted);
}

void TBaseLazyTree::DeleteSelectedItems() {
  if (selection_.IsEmpty() || options_->MiscOptions().Contains(toReadOnly)) return;
  TTreeUpdateGuard update(*this);
  const QVector<PLazyNode> nodes = SortedSelection(true);
  for (qsizetype i = nodes.size() - 1; i >= 1; --i) DeleteNode(nodes[i], nodes[i]->Parent != nodes[i - 1]->Parent);
  if (!nodes.isEmpty()) DeleteNode(nodes[0], true);
}

void TBaseLazyTree::Clear() {
  if (options_->MiscOptions().Contains(toReadOnly) && !destroying_) return;
  TTreeUpdateGuard update(*this);
  StopValidation();
  if (IsEditing()) CancelEditNode();
  if (view_.states.Intersects({tsCopyPending, tsCutPending})) {
    // The clipboard no longer holds anything of this tree's; a tree going away keeps its
    // flushed data there.
    if (!destroying_) EmptyClipboardOfThisTree();
    DoStateChange({}, {tsCopyPending, tsCutPending});
  }
  UnselectAll();
  view_.focusedNode = nullptr;
  view_.hotNode = nullptr;
  selection_.SetAnchor(nullptr);
  // A tree on its way out tells nobody but the owner's OnFreeNode of a freed node: a
  // descendant's DoFreeNode is out of reach in the base destructor (a descendant that
  // must see its nodes go clears the tree in its own destructor), and no state change
  // or structure event is heard any more.
  if (destroying_ && !OnFreeNode)
    DropAllNodes();
  else
    DeleteNodeChildren(RootNode(), true);
  store_.SetVisibleCount(0);
  view_.offsetX = 0;
  view_.offsetY = 0;
}

// ---- Moving ---------------------------------------------------------------------------

PLazyNode TBaseLazyTree::CopyNodeInto(PLazyNode source, TBaseLazyTree& targetTree, PLazyNode target,
                                      TLTNodeAttachMode mode) {
  // The node travels in the tree stream's node format, so the owner's data moves with it
  // through OnSaveNode and OnLoadNode, and the target takes it as any other stream.
  TLazyTreeStream stream;
  WriteNodeChunk(stream, source);
  stream.SetPosition(0);
  if (!target || target == targetTree.RootNode()) target = targetTree.RootNode();
  PLazyNode copied = targetTree.MakeNewNode();
  targetTree.InternalConnectNode(copied, target, mode);
  try {
    targetTree.AddNodesFromStream(stream, kTreeStreamVersion, copied);
  } catch (...) {
    targetTree.DeleteNode(copied);
    throw;
  }
  return copied;
}

bool TBaseLazyTree::MoveNode(PLazyNode source, PLazyNode target, TLTNodeAttachMode mode, bool childrenOnly) {
  if (!IsRealNode(source)) return false;
  if (!LazyTreeCheck(TreeFromNode(source) == this, "The source tree must contain the source node.")) return false;
  if (mode == amNoWhere || options_->MiscOptions().Contains(toReadOnly)) return false;
  if (source == target && !(childrenOnly && (mode == amInsertBefore || mode == amInsertAfter))) return false;
  RefuseWhileIterating(view_);
  TBaseLazyTree* targetTree = target ? TreeFromNode(target) : this;
  if (!target || target == targetTree->RootNode()) {
    if (!target) mode = amAddChildLast;
    target = targetTree->RootNode();
    if (mode == amInsertBefore) mode = amAddChildFirst;
    if (mode == amInsertAfter) mode = amAddChildLast;
  }
  PLazyNode reportedTarget = target == targetTree->RootNode() ? nullptr : target;
  bool cacheTold = false;  // a move of one row told the cache itself
  if (targetTree == this) {
    if (!DoNodeMoving(source, reportedTarget)) return false;
    const PLazyNode insertionParent = (mode == amAddChildFirst || mode == amAddChildLast) ? target : target->Parent;
    if (insertionParent == source || NodeHasAncestor(insertionParent, source) ||
        (!childrenOnly && (target == source || NodeHasAncestor(target, source))))
      throw ELazyTreeError(QStringLiteral("Target node cannot be a child node of the node to be moved."),
                           hcTFCannotMoveToChild);
    StopValidation();
    // With `tellCache`, the row is told to the cache as a delete and an insert instead of
    // leaving it to be built again.
    auto moveOne = [&](PLazyNode node, bool tellCache) {
      PLazyNode oldParent = node->Parent;
      if (tellCache && IsNodeInView(node))
        layouter_.AdjustCache(node, -std::int64_t(node->TotalHeight), TLazyTreeLayouter::rgSubtree, 0);
      InternalDisconnectNode(node, true, true);
      if (tellCache) {
        store_.Link(node, target, mode);
        if (IsNodeInView(node)) layouter_.AdjustCache(node, node->TotalHeight, TLazyTreeLayouter::rgNone, 1);
      } else {
        InternalConnectNode(node, target, mode);
      }
      store_.UpdateHiddenChildren(oldParent);
      DoNodeMoved(node);
    };
    if (childrenOnly) {
      // Each child goes in at the same place, so the walk direction keeps their order.
      const bool backwards = mode == amInsertAfter || mode == amAddChildFirst;
      PLazyNode child = backwards ? source->LastChild : source->FirstChild;
      while (child) {
        PLazyNode next = backwards ? child->PrevSibling : child->NextSibling;
        moveOne(child, false);
        child = next;
      }
    } else {
      // A sorted list moves an edited row so: a cache built again would leave the next
      // paint of a window far down the list to count every row above it.
      cacheTold = source->ChildCount == 0;
      moveOne(source, cacheTold);
    }
  } else {
    if (!DoNodeMoving(source, reportedTarget)) return false;
    {
      TTreeUpdateGuard update(*targetTree);
      auto copyOne = [&](PLazyNode node) { targetTree->DoNodeMoved(CopyNodeInto(node, *targetTree, target, mode)); };
      if (childrenOnly) {
        const bool backwards = mode == amInsertAfter || mode == amAddChildFirst;
        for (PLazyNode child = backwards ? source->LastChild : source->FirstChild; child;
             child = backwards ? child->PrevSibling : child->NextSibling)
          copyOne(child);
      } else {
        copyOne(source);
      }
      targetTree->StructureChange(reportedTarget, crNodeMoved);
    }
    if (childrenOnly)
      DeleteNodeChildren(source);
    else
      DeleteNode(source);
    return true;
  }
  if (!cacheTold) InvalidateCache();
  if (view_.updateCount == 0) {
    RestartValidation();
    UpdateScrollBars(true);
    InvalidateTree();
  }
  StructureChange(source, crNodeMoved);
  return true;
}

void TBaseLazyTree::IterateSubtree(PLazyNode node, const std::function<void(PLazyNode, bool&)>& callback) {
  if (!node) node = RootNode();
  const bool wasIterating = view_.states.Contains(tsIterating);
  DoStateChange({tsIterating});
  bool abort = false;
  try {
    PLazyNode stop = node == RootNode() ? nullptr : node;
    PLazyNode run = node == RootNode() ? GetFirst() : node;
    while (run && !abort) {
      callback(run, abort);
      PLazyNode next = GetNext(run);
      // Leaving the subtree ends the walk.
      if (stop && next && !NodeHasAncestor(next, stop)) next = nullptr;
      run = next;
    }
  } catch (...) {
    if (!wasIterating) DoStateChange({}, {tsIterating});
    throw;
  }
  if (!wasIterating) DoStateChange({}, {tsIterating});
}

void TBaseLazyTree::ForgetWorkingNode(PLazyNode node) {
  search_->ForgetNode(node);
  inputs_->CheckBoxes().ForgetNode(node);
  // An editor must never write into a node that is gone.
  if (edit_.Node() == node && IsEditing()) DropEditSilently();
}
