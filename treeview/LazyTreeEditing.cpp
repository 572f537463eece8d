// The editing life cycle of the base tree: which cell may be edited, starting an edit
// through an edit link, and ending it by accepting or cancelling.
#include "treeview/LazyTreeEditing.h"

#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeEditLink.h"
#include "treeview/LazyTrees.h"

TLazyTreeEditing::TLazyTreeEditing(TBaseLazyTree* tree, std::function<void(int Id)> timerFired)
    : TLazyTreeInteraction(tree, std::move(timerFired)), editTree_(*tree) {}

TLazyTreeEditing::~TLazyTreeEditing() = default;

bool TLazyTreeEditing::IsEditing() const { return editTree_.TreeStates().Contains(tsEditing); }

bool TLazyTreeEditing::IsEditingNode(PLazyNode node) const {
  return IsEditing() && node && node == editTree_.FocusedNode();
}

bool TLazyTreeEditing::CanEdit(PLazyNode node, int column) { return editingHooks_.CanEdit(node, column); }

bool TLazyTreeEditing::CanEditCell(PLazyNode node, int column) { return editingHooks_.CanEdit(node, column); }

// The column must fit the header: with 3 columns only 0 to 2 pass, and with none only -1. While an
// edit runs, or in a read-only tree, the focus is left alone and the answer is whether an edit
// runs. The focus change may be refused, so the edit starts only when Node really took the focus.
bool TLazyTreeEditing::EditCell(PLazyNode node, int column) {
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil.")) return false;
  const int columns = editingHooks_.ColumnCount();
  const bool validColumn = columns > 0 ? column >= 0 && column < columns : column == -1;
  if (!LazyTreeCheck(validColumn, "Column must be a valid column index (-1 if no header is shown)."))
    return false;
  TBaseLazyTree& tree = editTree_;
  if (IsEditing() || tree.TreeOptions().MiscOptions().Contains(toReadOnly)) return IsEditing();
  tree.SetFocusedNode(node);
  if (node == tree.FocusedNode() && CanEditCell(node, column)) {
    // Stored before StartEdit, because CreateEditLink and StartEdit read the edit's column from
    // the session.
    edit_.SetColumn(column);
    if (!node->Has(nsInitialized)) tree.InitializeNode(node);
    StartEdit();
  }
  return IsEditing();
}

// Without OnCreateEditor the link is nil and StartEdit ends without an edit. A handler that leaves
// it nil raises ELazyTreeError instead.
std::shared_ptr<ILTEditLink> TLazyTreeEditing::CreateEditLink() {
  std::shared_ptr<ILTEditLink> link;
  if (OnCreateEditor) {
    OnCreateEditor(&editTree_, editTree_.FocusedNode(), edit_.Column(), link);
    if (!link) throw ELazyTreeError(QStringLiteral("Edit link must not be nil."), hcTFEditLinkIsNil);
  }
  return link;
}

// tsEditPending is left on every path, including the early returns. An open session blocks a
// second edit.
void TLazyTreeEditing::StartEdit() {
  TBaseLazyTree& tree = editTree_;
  tree.CancelHint();
  StopTimer(ScrollTimer);
  StopTimer(EditTimer);
  tree.DoStateChange({}, {tsEditPending});
  const PLazyNode focused = tree.FocusedNode();
  if (!focused || focused->Has(nsDisabled) || tree.TreeOptions().MiscOptions().Contains(toReadOnly) || edit_.IsOpen())
    return;
  std::shared_ptr<ILTEditLink> link = CreateEditLink();
  if (!link) return;
  // The owner's editor may have moved the focus: the focus is read afresh at each step.
  edit_.Open(link, tree.FocusedNode());
  tree.DoStateChange({tsEditing});
  tree.ScrollIntoView(tree.FocusedNode(), tree.TreeOptions().SelectionOptions().Contains(toCenterScrollIntoView), true);
  bool started = false;
  if (link->PrepareEditing(&tree, tree.FocusedNode(), edit_.Column())) {
    QRect bounds = tree.GetDisplayRect(tree.FocusedNode(), edit_.Column(), true);
    link->SetEditorBounds(bounds);
    tree.InvalidateNodeRow(tree.FocusedNode());
    started = link->StartEditing();
  }
  // A link that cannot take the cell or refuses to start leaves the tree out of tsEditing, and
  // then the session is released below.
  if (!started) tree.DoStateChange({}, {tsEditing});
  // The release happens only while this link still runs the session, so a link already released
  // during StartEditing is not released twice.
  if (!IsEditing() && edit_.Link() == link.get()) {
    edit_.CloseIfRunBy(link);
    EditLinkReleased();
  }
}

// False only when the link refuses to finish: the edit then stays open. Without a running edit the
// answer is true. OnEdited is skipped while the tree is destroyed.
bool TLazyTreeEditing::FinishEdit() {
  bool ended = !IsEditing();
  if (IsEditing() && edit_.IsOpen()) {
    // Held here: the owner's events during the finish may end the edit a second time.
    std::shared_ptr<ILTEditLink> link = edit_.SharedLink();
    if (link->FinishEditing()) {
      editTree_.DoStateChange({}, {tsEditing});
      edit_.CloseIfRunBy(link);
      EditLinkReleased();
      if (!editTree_.IsDestroying()) editingHooks_.EndEdit();
      ended = true;
    }
  }
  editTree_.DoStateChange({}, {tsEditPending});
  return ended;
}

// The owner's OnEditCancelled runs after tsEditing is left, so it sees the tree no longer editing.
// A link that refuses to abort keeps the edit and gives false.
bool TLazyTreeEditing::AbortEdit() {
  StopTimer(EditTimer);
  editTree_.DoStateChange({}, {tsEditPending});
  if (!IsEditing() || !edit_.IsOpen()) return false;
  if (editTree_.IsDestroying()) {
    DropEditSilently();
    return true;
  }
  std::shared_ptr<ILTEditLink> link = edit_.SharedLink();
  if (!link->AbortEditing()) return false;
  editTree_.DoStateChange({}, {tsEditing});
  editingHooks_.CancelEdit();
  edit_.CloseIfRunBy(link);
  EditLinkReleased();
  return true;
}

// The session is dropped before the editing states are left.
void TLazyTreeEditing::DropEditSilently() {
  // No owner event here: the tree or the program is on its way out, or the node is gone.
  edit_.Drop();
  editingHooks_.DropEditStates();
  StopTimer(EditTimer);
}
