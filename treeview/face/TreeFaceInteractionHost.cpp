// What the search and edit controllers ask of the control, answered by the control.
#include "treeview/face/TreeFaceInteractionHost.h"

#include "platform/Desktop.h"
#include "treeview/LazyTreeEditLink.h"

// Reports a state change to the owner's OnStateChange only while the tree is not being destroyed.
// The destructor sets destroying_ before it closes the layouter and clears the nodes, so no owner
// event fires during teardown.
void TBaseLazyTree::TInteractionHost::StatesChanging(TLazyTreeStates enter, TLazyTreeStates leave) {
  if (tree_.OnStateChange && !tree_.destroying_) tree_.OnStateChange(&tree_, enter, leave);
}

void TBaseLazyTree::TInteractionHost::StartTimer(int id, int milliseconds) { tree_.input_->StartTimer(id, milliseconds); }

void TBaseLazyTree::TInteractionHost::StopTimer(int id) { tree_.StopTimer(id); }

// ---- The search ------------------------------------------------------------------------

int TBaseLazyTree::TInteractionHost::MatchNode(PLazyNode node, const QString& text) {
  return tree_.SearchNodeText(node, text);
}

// Chooses how incremental search steps through the tree. isInitializedOnly walks the raw nodes,
// isVisibleOnly walks the visible ones, and any other mode walks all nodes. A null node gives the
// first node when going forward or the last when going back, so a search can start with nothing
// focused.
PLazyNode TBaseLazyTree::TInteractionHost::Neighbour(PLazyNode node, bool forward, TLTIncrementalSearch mode) {
  TBaseLazyTree& t = tree_;
  switch (mode) {
    case isInitializedOnly:
      if (node) return forward ? t.GetNextRaw(node) : t.GetPreviousRaw(node);
      return forward ? t.GetFirstRaw() : t.GetLastRaw();
    case isVisibleOnly:
      if (node) return forward ? t.GetNextVisible(node) : t.GetPreviousVisibleNode(node);
      return forward ? t.GetFirstVisible() : t.GetLastVisibleNode();
    default:
      if (node) return forward ? t.GetNext(node) : t.GetPrevious(node);
      return forward ? t.GetFirst() : t.GetLast();
  }
}

bool TBaseLazyTree::TInteractionHost::IsNodeInView(PLazyNode node) { return tree_.IsNodeInView(node); }

bool TBaseLazyTree::TInteractionHost::SeekMatch(PLazyNode node, const QString& text, bool forward, PLazyNode& found) {
  return tree_.DoIncrementalSearchSeek(node, text, forward, found);
}

void TBaseLazyTree::TInteractionHost::ClearSelection() { tree_.UnselectAll(); }

bool TBaseLazyTree::TInteractionHost::MoveFocus(PLazyNode node) { return tree_.ChangeFocus(node, true); }

void TBaseLazyTree::TInteractionHost::FocusChanged(PLazyNode node, int column) { tree_.DoFocusChange(node, column); }

void TBaseLazyTree::TInteractionHost::SelectNode(PLazyNode node) { tree_.SetNodeSelected(node, true); }

void TBaseLazyTree::TInteractionHost::Beep() { Desktop().Beep(); }

// ---- The edit --------------------------------------------------------------------------

bool TBaseLazyTree::TInteractionHost::MayEditCell(PLazyNode node, int column) { return tree_.CanEditCell(node, column); }

void TBaseLazyTree::TInteractionHost::EditEnded() { tree_.DoEndEdit(); }

void TBaseLazyTree::TInteractionHost::EditCancelled() { tree_.DoCancelEdit(); }

int TBaseLazyTree::TInteractionHost::ColumnCount() { return tree_.ColumnCount(); }

// The answer is read from the toReadOnly misc option at each call, so a change to the option takes
// effect for the next edit request.
bool TBaseLazyTree::TInteractionHost::ReadOnly() { return tree_.TreeOptions().MiscOptions().Contains(toReadOnly); }

// Becomes true in the destructor, before the layouter is closed and the nodes are cleared.
bool TBaseLazyTree::TInteractionHost::Destroying() { return tree_.destroying_; }

void TBaseLazyTree::TInteractionHost::FocusNode(PLazyNode node) { tree_.SetFocusedNode(node); }

void TBaseLazyTree::TInteractionHost::InitializeNode(PLazyNode node) { tree_.InitializeNode(node); }

void TBaseLazyTree::TInteractionHost::CancelHint() { tree_.CancelHint(); }

std::shared_ptr<ILTEditLink> TBaseLazyTree::TInteractionHost::CreateEditLink() { return tree_.CreateEditLink(); }

void TBaseLazyTree::TInteractionHost::EditLinkReleased() { tree_.EditLinkReleased(); }

void TBaseLazyTree::TInteractionHost::ScrollIntoView(PLazyNode node) {
  // The node is centred only when the toCenterScrollIntoView selection option is set.
  tree_.ScrollIntoView(node, tree_.TreeOptions().SelectionOptions().Contains(toCenterScrollIntoView), true);
}

// Works on the focused node, not on a node passed in. If the link refuses PrepareEditing, this
// returns false without setting bounds or repainting. Otherwise the editor gets the display
// rectangle of the focused node's cell, and the row is invalidated so the cell is redrawn beneath
// it.
bool TBaseLazyTree::TInteractionHost::PlaceEditor(ILTEditLink& link, int column) {
  if (!link.PrepareEditing(&tree_, tree_.FocusedNode(), column)) return false;
  link.SetEditorBounds(tree_.GetDisplayRect(tree_.FocusedNode(), column, true));
  tree_.InvalidateNodeRow(tree_.FocusedNode());
  return true;
}

// ---- The owner's answers ---------------------------------------------------------------

int TBaseLazyTree::TInteractionHost::OwnerSearch(PLazyNode node, const QString& text) {
  return tree_.DoIncrementalSearch(node, text);
}

bool TBaseLazyTree::TInteractionHost::OwnerMayEdit(PLazyNode node, int column) { return tree_.DoCanEdit(node, column); }

// With no OnCreateEditor handler the result is a null link. A handler that is present must supply
// a link, or ELazyTreeError with hcTFEditLinkIsNil is thrown, so a null return only ever means the
// owner offers no editor.
std::shared_ptr<ILTEditLink> TBaseLazyTree::TInteractionHost::OwnerEditLink(int column) {
  std::shared_ptr<ILTEditLink> link;
  if (tree_.OnCreateEditor) {
    tree_.OnCreateEditor(&tree_, tree_.FocusedNode(), column, link);
    if (!link) throw ELazyTreeError(QStringLiteral("Edit link must not be nil."), hcTFEditLinkIsNil);
  }
  return link;
}
