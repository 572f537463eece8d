// The edit's life cycle over the edit link and the state record.
#include "treeview/LazyTreeEditController.h"

#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeEditLink.h"
#include "treeview/LazyTreeTimers.h"

TLazyTreeEditController::TLazyTreeEditController(TLazyTreeEditHost& host, TLazyTreeViewState& view)
    : host_(host), view_(view) {}

bool TLazyTreeEditController::EditCell(PLazyNode node, int column) {
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil.")) return false;
  const int columns = host_.ColumnCount();
  const bool validColumn = columns > 0 ? column >= 0 && column < columns : column == -1;
  if (!LazyTreeCheck(validColumn, "Column must be a valid column index (-1 if no header is shown)."))
    return false;
  if (IsEditing() || host_.ReadOnly()) return IsEditing();
  host_.FocusNode(node);
  if (node == view_.focusedNode && host_.MayEditCell(node, column)) {
    session_.SetColumn(column);
    if (!node->Has(nsInitialized)) host_.InitializeNode(node);
    Start();
  }
  return IsEditing();
}

void TLazyTreeEditController::Release(const std::shared_ptr<ILTEditLink>& link) {
  session_.CloseIfRunBy(link);
  host_.EditLinkReleased();
}

void TLazyTreeEditController::Start() {
  host_.CancelHint();
  host_.StopTimer(ScrollTimer);
  host_.StopTimer(EditTimer);
  Leave({tsEditPending});
  const PLazyNode focused = view_.focusedNode;
  if (!focused || focused->Has(nsDisabled) || host_.ReadOnly() || session_.IsOpen()) return;
  std::shared_ptr<ILTEditLink> link = host_.CreateEditLink();
  if (!link) return;
  // The owner's editor may have moved the focus: the focus is read afresh at each step.
  session_.Open(link, view_.focusedNode);
  Enter({tsEditing});
  host_.ScrollIntoView(view_.focusedNode);
  const bool started = host_.PlaceEditor(*link, session_.Column()) && link->StartEditing();
  if (!started) Leave({tsEditing});
  if (!IsEditing() && session_.Link() == link.get()) Release(link);
}

bool TLazyTreeEditController::Finish() {
  bool ended = !IsEditing();
  if (IsEditing() && session_.IsOpen()) {
    // Held here: the owner's events during the finish may end the edit a second time.
    std::shared_ptr<ILTEditLink> link = session_.SharedLink();
    if (link->FinishEditing()) {
      Leave({tsEditing});
      Release(link);
      if (!host_.Destroying()) host_.EditEnded();
      ended = true;
    }
  }
  Leave({tsEditPending});
  return ended;
}

bool TLazyTreeEditController::Abort() {
  host_.StopTimer(EditTimer);
  Leave({tsEditPending});
  if (!IsEditing() || !session_.IsOpen()) return false;
  if (host_.Destroying()) {
    DropSilently();
    return true;
  }
  std::shared_ptr<ILTEditLink> link = session_.SharedLink();
  if (!link->AbortEditing()) return false;
  Leave({tsEditing});
  host_.EditCancelled();
  Release(link);
  return true;
}

void TLazyTreeEditController::DropSilently() {
  // No owner event here, not even the state change: the tree or the program is on its
  // way out, or the node is gone.
  session_.Drop();
  view_.states -= TLazyTreeStates{tsEditing, tsEditPending};
  host_.StopTimer(EditTimer);
}
