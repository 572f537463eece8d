// Initialisation on demand, expand and collapse with their animation, the update bracket
// and the delivery of pending change notifications.
#include "treeview/LazyTreeAnimation.h"
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeUpdateGuard.h"
#include "treeview/LazyTrees.h"

#include <QCoreApplication>

// ---- Initialisation -------------------------------------------------------------------

void TBaseLazyTree::InitializeNode(PLazyNode node) {
  if (!IsRealNode(node)) return;
  // Marked before the owner is asked, so the ToggleExpanded call below finds the node initialised
  // and does not call InitializeNode again.
  node->Include(nsInitialized);
  TLazyNodeInitStates states;
  // Top-level nodes reach the owner with a null parent rather than the hidden root.
  DoInitNode(node->Parent == RootNode() ? nullptr : node->Parent, node, states);
  if (states.Contains(ivsDisabled)) node->Include(nsDisabled);
  if (states.Contains(ivsHasChildren)) node->Include(nsHasChildren);
  if (states.Contains(ivsSelected)) AddToSelection(node);
  if (states.Contains(ivsMultiline)) node->Include(nsMultiline);
  // Acts only where the owner's wish and the node's expanded state differ. A wish to open opens
  // the node. An open node that was not asked to be open stays open and only has its children
  // fetched.
  if (states.Contains(ivsExpanded) != node->Has(nsExpanded)) {
    if (states.Contains(ivsExpanded))
      ToggleExpanded(node);
    else if (node->Has(nsHasChildren))
      InitializeChildren(node);
  }
}

void TBaseLazyTree::InitializeChildren(PLazyNode node) {
  if (!IsRealNode(node) || !node->Has(nsHasChildren)) return;
  // The owner starts from the current child count and may raise or lower it; for example, 0 in and
  // 5 out creates five children.
  std::uint32_t count = node->ChildCount;
  DoInitChildren(node, count);
  // An owner that reports no children turns the node into a leaf, so it loses its button and is
  // not asked again.
  if (count == 0) {
    DeleteNodeChildren(node, true);
    node->Exclude(nsHasChildren);
  } else {
    SetNodeChildCount(node, count);
  }
}

void TBaseLazyTree::ReinitializeNode(PLazyNode node, bool recursive) {
  if (IsRealNode(node)) {
    // Transient states are cleared first. The measured height is cleared as well, so the row is
    // measured anew after the owner's answers.
    for (TLazyNodeState s : {nsChecking, nsCutOrCopy, nsDeleting, nsHeightMeasured}) node->Exclude(s);
    InitializeNode(node);
  }
  // Runs for a non-real node as well, so ReinitializeNode(nullptr, true) reaches the whole tree
  // through the root.
  if (recursive) ReinitializeChildren(node, true);
}

void TBaseLazyTree::ReinitializeChildren(PLazyNode node, bool recursive) {
  if (!node) node = RootNode();
  InitializeChildren(node);
  for (PLazyNode run = node->FirstChild; run;) {
    PLazyNode next = run->NextSibling;  // an owner may delete the node it is asked about
    ReinitializeNode(run, recursive);
    run = next;
  }
}

void TBaseLazyTree::UninitializeNode(PLazyNode node) {
  if (IsEditing()) CancelEditNode();
  // Uninitialising a non-real node empties the whole tree.
  if (!IsRealNode(node)) {
    Clear();
    return;
  }
  DoReset(node);
  DeleteNodeChildren(node);
  // Without nsInitialized, the next access initialises the node through the owner again.
  for (TLazyNodeState s : {nsInitialized, nsChecking, nsCutOrCopy, nsDeleting, nsExpanded, nsHasChildren,
                           nsHeightMeasured})
    node->Exclude(s);
  InvalidateNodeRow(node);
}

// ---- Expand and collapse --------------------------------------------------------------

void TBaseLazyTree::SetExpanded(PLazyNode node, bool value) {
  if (IsRealNode(node) && node->Has(nsExpanded) != value) ToggleExpanded(node);
}

void TBaseLazyTree::ToggleExpanded(PLazyNode node) {
  // Null, the root and nodes being deleted are never toggled.
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil.") || node == RootNode() || node->Has(nsDeleting)) return;
  // Animation runs only outside an update bracket, on a visible widget, and while the application
  // is not closing. ExpandAll and CollapseAll open a bracket, so their toggles never animate.
  const bool animate = options_->AnimationOptions().Contains(toAnimatedToggle) && view_.updateCount == 0 &&
                       isVisible() && !QCoreApplication::closingDown();
  int animationDistance = 0;
  if (node->Has(nsExpanded)) {
    // The owner may veto collapsing; then nothing has changed.
    if (!DoCollapsing(node)) return;
    StopValidation();
    if (animate && !view_.states.Contains(tsCollapsing)) {
      CancelHint();
      // The distance is the height of the subtree below the row: TotalHeight 120 and NodeHeight 20
      // give 100 pixels.
      animationDistance = static_cast<int>(node->TotalHeight - node->NodeHeight);
    }
    const bool inView = IsNodeInView(node);
    // Children of a node out of view are not counted among the visible rows, so none are removed.
    const unsigned hidden = inView ? store_.CountVisibleChildren(node) : 0;
    // Taken before UpdateTotalHeight shrinks TotalHeight to the row's own height; afterwards the
    // difference would be 0.
    const std::int64_t childrenHeight = std::int64_t(node->TotalHeight) - node->NodeHeight;
    store_.UpdateTotalHeight(node, node->NodeHeight, false);
    store_.AddVisibleRows(-std::int64_t(hidden));
    node->Exclude(nsExpanded);
    // Cache entries of the descendants move by the removed height. This happens only for a node in
    // view, matching the row count above.
    if (inView) layouter_.AdjustCache(node, -childrenHeight, TLazyTreeLayouter::rgDescendants, 0);
    DoCollapsed(node);
    // With auto-free, the children are discarded on collapse. nsHasChildren is set again so the
    // node keeps its button, and the next expand fetches the children again through
    // InitializeChildren.
    if (options_->AutoOptions().Contains(toAutoFreeOnCollapse) && node->ChildCount > 0) {
      DeleteNodeChildren(node);
      node->Include(nsHasChildren);
    }
  } else {
    if (!DoExpanding(node)) return;
    StopValidation();
    if (!node->Has(nsInitialized)) {
      InitializeNode(node);
      if (node->Has(nsExpanded)) return;  // the owner's initial states opened it already
    }
    // Children are created on the first expand only; a node that already has children keeps them.
    if (node->Has(nsHasChildren) && node->ChildCount == 0) InitializeChildren(node);
    std::int64_t childrenHeight = 0;
    // Only visible children count, each with its whole open subtree: children of 20, 20 and 60
    // pixels give 100.
    for (PLazyNode run = node->FirstChild; run; run = run->NextSibling)
      if (run->Has(nsVisible)) childrenHeight += run->TotalHeight;
    // Animates only when there is something to show, not during ExpandAll or painting, when the
    // row's bottom lies inside the client area, and when a row follows it to move.
    if (animate && childrenHeight > 0 && !view_.states.Intersects({tsExpanding, tsPainting}) &&
        NodeTop(node) + view_.offsetY + node->NodeHeight < ClientHeight() && GetNextVisibleRaw(node)) {
      CancelHint();
      // Capped at the client height: 900 pixels of children in a 400 pixel view animate over 400.
      animationDistance = static_cast<int>(std::min<std::int64_t>(childrenHeight, ClientHeight()));
    }
    node->Include(nsExpanded);
    store_.UpdateTotalHeight(node, static_cast<int>(childrenHeight), true);
    if (IsNodeInView(node)) {
      const unsigned shown = store_.CountVisibleChildren(node);
      store_.AddVisibleRows(shown);
      layouter_.AdjustCache(node, childrenHeight, TLazyTreeLayouter::rgNone, shown);
    }
    DoExpanded(node);
  }
  // Inside an update bracket, the repaint, scroll bars and notifications wait for EndTreeUpdate.
  if (view_.updateCount > 0) return;
  RestartValidation();
  // Without children, only the node's own row needs repainting.
  if (node->ChildCount == 0) {
    InvalidateNodeRow(node);
    return;
  }
  UpdateScrollBars(true);
  // An opened subtree taller than the view is scrolled so its node sits at the top. Otherwise its
  // last visible descendant is scrolled into view.
  if (node->Has(nsExpanded) && options_->AutoOptions().Contains(toAutoScrollOnExpand) && IsNodeInView(node)) {
    if (static_cast<int>(node->TotalHeight) > ClientHeight())
      SetOffsetY(-NodeTop(node));
    else if (PLazyNode last = GetLastVisibleRaw(node); last && last != node)
      ScrollIntoView(last, options_->SelectionOptions().Contains(toCenterScrollIntoView));
  }
  if (animationDistance > 0)
    RunToggleAnimation(node, animationDistance, node->Has(nsExpanded));
  else
    InvalidateTree();
}

void TBaseLazyTree::ExpandAll(PLazyNode node) {
  // An empty tree has nothing to open; otherwise only nodes that have or may have children
  // are opened, so a lone leaf stays as it is.
  if (RootNode()->TotalCount < 2) return;
  if (!node) node = RootNode();
  // The bracket keeps each toggle from animating, scrolling or repainting; EndTreeUpdate does that
  // once.
  TTreeUpdateGuard update(*this);
  DoStateChange({tsExpanding});
  PLazyNode run = node == RootNode() ? GetFirst() : node;
  while (run) {
    if (run->Has(nsHasChildren) && !run->Has(nsExpanded)) ToggleExpanded(run);
    // Taken after the toggle, so children created by it are visited next.
    PLazyNode next = GetNext(run);
    // The walk stops as soon as it leaves the subtree of the given node.
    if (node != RootNode() && next && !NodeHasAncestor(next, node)) next = nullptr;
    run = next;
  }
  DoStateChange({}, {tsExpanding});
}

void TBaseLazyTree::CollapseAll(PLazyNode node) {
  if (RootNode()->TotalCount < 2) return;
  if (!node) node = RootNode();
  TTreeUpdateGuard update(*this);
  DoStateChange({tsCollapsing});
  // The expanded nodes in view, parents before children; closing them from the back
  // closes every child before its parent.
  QVector<PLazyNode> open;
  // The starting node goes first in the list, so it is closed last.
  if (node != RootNode() && node->Has(nsExpanded) && node->ChildCount > 0) open.append(node);
  QVector<PLazyNode> pending{node};
  while (!pending.isEmpty()) {
    // Children are pushed from the last, so taking from the back visits them first to last, depth
    // first.
    PLazyNode parent = pending.takeLast();
    for (PLazyNode run = parent->LastChild; run; run = run->PrevSibling)
      if (run->Has(nsVisible) && run->Has(nsExpanded) && run->ChildCount > 0) pending.append(run);
    if (parent != node) open.append(parent);
  }
  for (qsizetype i = open.size() - 1; i >= 0; --i) ToggleExpanded(open[i]);
  DoStateChange({}, {tsCollapsing});
}

// ---- Animation ------------------------------------------------------------------------

void TBaseLazyTree::RunToggleAnimation(PLazyNode node, int distance, bool expanding) {
  // The structure has changed already; the animation only moves the rows below the node
  // into their new place, and the exposed strip paints from the new structure.
  if (animation_) FinishToggleAnimation();
  // The animation is built from the distance, the duration and the current time of input_, against
  // which each tick measures its step.
  animation_ = std::make_unique<TToggleAnimation>(distance, animationDuration_, input_->Now());
  animatedNode_ = node;
  animationExpanding_ = expanding;
  DoStateChange({tsInAnimation});
  input_->StartTimer(AnimationTimer, kMinimumTimerInterval);
}

void TBaseLazyTree::AnimationTick() {
  if (!animation_) {
    StopTimer(AnimationTimer);
    return;
  }
  const int step = animation_->NextStep(input_->Now());
  if (step > 0) AnimateToggleStep(animatedNode_, step, animationExpanding_);
  // Closing the application ends the animation at once.
  if (animation_->Finished() || QCoreApplication::closingDown()) FinishToggleAnimation();
}

void TBaseLazyTree::FinishToggleAnimation() {
  StopTimer(AnimationTimer);
  animation_.reset();
  animatedNode_ = nullptr;
  DoStateChange({}, {tsInAnimation});
  // The final repaint draws the new structure in full, including any strip a cut-short animation
  // left.
  InvalidateTree();
}

void TBaseLazyTree::AnimateToggleStep(PLazyNode node, int delta, bool expanding) {
  if (!node) return;
  const int top = NodeTop(node);
  if (top < 0) return;
  // The strip to move starts at the row's bottom: NodeTop 40, offsetY 0 and NodeHeight 20 start it
  // at 60.
  const int below = top + view_.offsetY + node->NodeHeight;
  const QRect area(0, below, viewport()->width(), viewport()->height() - below);
  // Rows move down by delta when expanding and up when collapsing; an empty strip is not scrolled.
  if (area.height() > 0) viewport()->scroll(0, expanding ? delta : -delta, area);
}

// ---- Update bracket -------------------------------------------------------------------

void TBaseLazyTree::BeginTreeUpdate(bool holdRedraw) {
  if (destroying_) return;
  // Only the outermost call reports usBegin and decides whether painting is held; nested calls
  // report usUpdate.
  if (view_.updateCount == 0) {
    DoUpdating(usBegin);
    view_.redrawHeld = holdRedraw;
    if (holdRedraw) SetWindowRedraw(false);
  } else {
    DoUpdating(usUpdate);
  }
  ++view_.updateCount;
  DoStateChange({tsUpdating});
}

void TBaseLazyTree::EndTreeUpdate(bool repaintAll) {
  // The counter never goes below zero, even on an unmatched call, and it is counted down even
  // during destruction.
  if (view_.updateCount > 0) --view_.updateCount;
  if (destroying_) return;
  // Only the closing of the outermost bracket does the deferred work.
  if (view_.updateCount == 0 && view_.states.Contains(tsUpdating)) {
    if (view_.states.Contains(tsUpdateHiddenChildrenNeeded)) {
      // Hidden-children counts marked stale during the bracket are recomputed once for the whole
      // tree.
      store_.RecomputeAllHiddenChildren(RootNode());
      DoStateChange({}, {tsUpdateHiddenChildrenNeeded});
    }
    DoStateChange({}, {tsUpdating});
    selection_.Pack();
    // Every change inside the update invalidated the cache or moved its entries itself.
    RestartValidation();
    UpdateScrollBars(false);
    // Notifications held back while updateCount was above zero go out now, structure first.
    if (view_.states.Contains(tsStructureChangePending))
      AdviseChangeEvent(true);
    if (view_.states.Contains(tsChangePending)) AdviseChangeEvent(false);
    // Auto-sort that the header's sort setters skipped inside the bracket runs here.
    if (options_->AutoOptions().Contains(toAutoSort)) SortTree(SortColumn(), SortAscending(), true);
    // Painting turned on again repaints the whole viewport by itself.
    if (view_.redrawHeld) SetWindowRedraw(true);
    view_.redrawHeld = false;
    if (repaintAll) InvalidateTree();
  }
  // Every call reports to the owner: usEnd for the outermost, usUpdate otherwise.
  DoUpdating(view_.updateCount == 0 ? usEnd : usUpdate);
}

void TBaseLazyTree::SetWindowRedraw(bool on) {
  if (isVisible()) viewport()->setUpdatesEnabled(on);
}

// ---- Change notification --------------------------------------------------------------

void TBaseLazyTree::StructureChange(PLazyNode node, TChangeReason reason) {
  // Two pending structure changes with different reasons merge into crAccumulated; the same reason
  // twice stays as it is.
  if (view_.states.Contains(tsStructureChangePending) && view_.lastStructureChangeReason != reason) reason = crAccumulated;
  view_.lastStructureChangeNode = node;
  view_.lastStructureChangeReason = reason;
  DoStateChange({tsStructureChangePending});
  // Inside an update bracket, delivery waits for EndTreeUpdate.
  if (view_.updateCount == 0) AdviseChangeEvent(true);
}

void TBaseLazyTree::Change(PLazyNode node) {
  view_.lastChangedNode = node;
  DoStateChange({tsChangePending});
  if (view_.updateCount == 0) AdviseChangeEvent(false);
}

void TBaseLazyTree::AdviseChangeEvent(bool structureChange) {
  // Without a delay (or in synchronous mode) the owner hears at once; with one, each new
  // change restarts the wait, so a burst of changes reaches the owner once.
  if (changeDelay_ == 0 || view_.states.Contains(tsSynchMode)) {
    structureChange ? DeliverStructureChange() : DeliverChange();
    return;
  }
  // Starting the timer again restarts the wait of changeDelay_.
  input_->StartTimer(structureChange ? StructureChangeTimer : ChangeTimer, changeDelay_);
}

void TBaseLazyTree::DeliverStructureChange() {
  StopTimer(StructureChangeTimer);
  // The pending node and reason are taken and cleared before the owner is called, so changes made
  // in DoStructureChange start a new pending notice.
  const PLazyNode node = view_.lastStructureChangeNode;
  const TChangeReason reason = view_.lastStructureChangeReason;
  view_.lastStructureChangeNode = nullptr;
  view_.lastStructureChangeReason = crIgnore;
  DoStateChange({}, {tsStructureChangePending});
  DoStructureChange(node, reason);
}

void TBaseLazyTree::DeliverChange() {
  StopTimer(ChangeTimer);
  // Cleared before DoChange for the same reason as in DeliverStructureChange.
  const PLazyNode node = view_.lastChangedNode;
  view_.lastChangedNode = nullptr;
  DoStateChange({}, {tsChangePending});
  DoChange(node);
}

void TBaseLazyTree::DoStateChange(TLazyTreeStates enter, TLazyTreeStates leave) {
  // The owner hears only of real transitions. Entering a state already set, or leaving one not
  // set, gives no callback: states {tsUpdating} with enter {tsUpdating} stay silent.
  const bool changes = !(enter - view_.states).Empty() || view_.states.Intersects(leave);
  if (changes && OnStateChange && !destroying_) OnStateChange(this, enter, leave);
  // The set changes after the callback, so OnStateChange sees the old states.
  view_.states = (view_.states + enter) - leave;
}
