// The tree's key commands: the key table (LazyTreeKeyTable) says which command a key
// means, and each command has a small handler here.
#include "platform/ApplicationError.h"
#include "platform/HelpRequest.h"
#include "treeview/LazyTreeKeyTable.h"
#include "treeview/LazyTrees.h"

// What a command did with its key.
struct TBaseLazyTree::TKeyOutcome {
  // Taken makes HandleKeyDown report the key as handled and Declined makes it report unhandled,
  // both without trying the incremental search. NotMine lets the key fall through to the search
  // and the final key test. Move asks HandleKeyDown to focus and select target.
  enum TKind { Taken, Declined, NotMine, Move } kind;
  PLazyNode target = nullptr;  // for Move: where the focus goes (nil: nowhere)
};

// The handlers, one per command; a nested class, so they work on the tree as the tree.
struct TBaseLazyTree::TKeyCommands {
  using O = TKeyOutcome;
  using C = TTreeKeyCommand;
  using THandler = O (*)(TBaseLazyTree&, TShiftState);
  // Pairs one command with its handler; Run finds the row by a linear scan over the table.
  struct TRow {
    C command;
    THandler handler;
  };

  static O Taken() { return {O::Taken}; }
  static O MoveTo(PLazyNode node) { return {O::Move, node}; }

  static O Run(TBaseLazyTree& t, C command, TShiftState shift) {
    // The table is a function-local static, so it is built once on the first call, and the
    // captureless lambdas convert to THandler pointers. Offsets become more negative as the view
    // moves right or down (see ScrollToEdge), which is why ScrollPageDown, ScrollLineDown and
    // ScrollRight pass negative amounts.
    static const TRow kRows[] = {
        {C::Copy, [](TBaseLazyTree& t, TShiftState) { return t.CopyToClipboard(), Taken(); }},
        {C::Cut, [](TBaseLazyTree& t, TShiftState) { return t.CutToClipboard(), Taken(); }},
        {C::Paste, [](TBaseLazyTree& t, TShiftState) { return RunGuarded([&t] { t.PasteFromClipboard(); }), Taken(); }},
        {C::FocusParent, FocusParent},
        {C::NextColumn, [](TBaseLazyTree& t, TShiftState) { return StepColumn(t, false); }},
        {C::PreviousColumn, [](TBaseLazyTree& t, TShiftState) { return StepColumn(t, true); }},
        {C::ScrollPageUp, [](TBaseLazyTree& t, TShiftState) { return ScrollBy(t, 0, t.ClientHeight()); }},
        {C::ScrollPageDown, [](TBaseLazyTree& t, TShiftState) { return ScrollBy(t, 0, -t.ClientHeight()); }},
        {C::PageUp, [](TBaseLazyTree& t, TShiftState) { return Page(t, false); }},
        {C::PageDown, [](TBaseLazyTree& t, TShiftState) { return Page(t, true); }},
        {C::ScrollToLeftEdge, [](TBaseLazyTree& t, TShiftState) { return ScrollToEdge(t, false); }},
        {C::ScrollToRightEdge, [](TBaseLazyTree& t, TShiftState) { return ScrollToEdge(t, true); }},
        {C::FocusFirst, [](TBaseLazyTree& t, TShiftState) { return MoveTo(t.GetFirstVisible()); }},
        {C::FocusLast, [](TBaseLazyTree& t, TShiftState) { return MoveTo(t.GetLastVisibleNode()); }},
        {C::ScrollLeft, [](TBaseLazyTree& t, TShiftState) { return ScrollBy(t, t.appearance_.indent, 0); }},
        {C::ScrollRight, [](TBaseLazyTree& t, TShiftState) { return ScrollBy(t, -t.appearance_.indent, 0); }},
        {C::CollapseOrParent, CollapseOrParent},
        {C::ExpandOrChild, ExpandOrChild},
        {C::ScrollLineUp, [](TBaseLazyTree& t, TShiftState) { return ScrollBy(t, 0, t.DefaultNodeHeight()); }},
        {C::ScrollLineDown, [](TBaseLazyTree& t, TShiftState) { return ScrollBy(t, 0, -t.DefaultNodeHeight()); }},
        {C::FocusUp, [](TBaseLazyTree& t, TShiftState) { return StepRow(t, false); }},
        {C::FocusDown, [](TBaseLazyTree& t, TShiftState) { return StepRow(t, true); }},
        {C::Cancel, Cancel},
        {C::PressCheck, PressCheck},
        {C::SelectAll, [](TBaseLazyTree& t, TShiftState) { return t.SelectAllNodes(true), Taken(); }},
        {C::PopupMenu, PopupMenu},
        {C::ExpandSubtree, [](TBaseLazyTree& t, TShiftState) { return OnFocused(t, &TBaseLazyTree::ExpandAll); }},
        {C::ExpandAll, [](TBaseLazyTree& t, TShiftState) { return t.ExpandAll(nullptr), Taken(); }},
        {C::FitColumns, [](TBaseLazyTree& t, TShiftState) { return t.FitColumnsToContent(), Taken(); }},
        {C::Expand, [](TBaseLazyTree& t, TShiftState) { return Fold(t, true); }},
        {C::CollapseAll, [](TBaseLazyTree& t, TShiftState) { return t.CollapseAll(nullptr), Taken(); }},
        {C::RestoreColumns, [](TBaseLazyTree& t, TShiftState) { return t.RestoreColumnWidths(), Taken(); }},
        {C::Collapse, [](TBaseLazyTree& t, TShiftState) { return Fold(t, false); }},
        {C::CollapseSubtree, [](TBaseLazyTree& t, TShiftState) { return OnFocused(t, &TBaseLazyTree::CollapseAll); }},
        {C::Help, Help},
        {C::Edit, Edit},
        {C::Swallow, [](TBaseLazyTree&, TShiftState) { return Taken(); }},
    };
    // If a command appeared twice, the first row would win; a command with no row yields NotMine.
    for (const TRow& row : kRows)
      if (row.command == command) return row.handler(t, shift);
    return {O::NotMine};
  }

  // A zero delta skips its setter, so a vertical scroll never touches X. For example,
  // ScrollLineDown with a DefaultNodeHeight of 18 calls SetOffsetY(offsetY - 18).
  static O ScrollBy(TBaseLazyTree& t, int dx, int dy) {
    if (dx) t.SetOffsetX(t.view_.offsetX + dx);
    if (dy) t.SetOffsetY(t.view_.offsetY + dy);
    return Taken();
  }
  // The focused node is first scrolled into view; the X offset is then overwritten with 0 for the
  // left edge or -rangeX for the right edge.
  static O ScrollToEdge(TBaseLazyTree& t, bool right) {
    if (t.view_.focusedNode) t.ScrollIntoView(t.view_.focusedNode, false);
    t.SetOffsetX(right ? -t.view_.rangeX : 0);
    return Taken();
  }
  // With no focused node nothing runs, but the key still counts as taken.
  static O OnFocused(TBaseLazyTree& t, void (TBaseLazyTree::*action)(PLazyNode)) {
    if (t.view_.focusedNode) (t.*action)(t.view_.focusedNode);
    return Taken();
  }
  // With no focus, or with a top-level node (whose parent is the root), the key is left to the
  // search and the final key test.
  static O FocusParent(TBaseLazyTree& t, TShiftState) {
    PLazyNode node = t.view_.focusedNode;
    if (node && node->Parent != t.RootNode()) return MoveTo(node->Parent);
    return {O::NotMine};
  }
  // Tab walks the focusable columns, and on from the last one to the next row.
  static O StepColumn(TBaseLazyTree& t, bool back) {
    // Declined makes HandleKeyDown return false at once, so Tab is not consumed when tabs are
    // unwanted, extended focus is off or there are no columns.
    if (!t.wantTabs_ || !t.options_->SelectionOptions().Contains(toExtendedFocus) || t.ColumnCount() == 0)
      return {O::Declined};
    int column = back ? t.PreviousVisibleColumn(t.view_.focusedColumn) : t.NextVisibleColumn(t.view_.focusedColumn);
    // Skips visible columns that refuse focus; a negative result means the walk ran off the end of
    // the columns.
    while (column >= 0 && !t.ColumnCanFocus(column))
      column = back ? t.PreviousVisibleColumn(column) : t.NextVisibleColumn(column);
    if (column >= 0) {
      t.SetFocusedColumn(column);
    } else if (PLazyNode node = t.view_.focusedNode) {
      PLazyNode next = back ? t.GetPreviousVisibleNode(node) : t.GetNextVisible(node);
      if (next) {
        // An empty shift state is passed, so this move never extends the selection.
        t.FocusAndSelect(next, {});
        t.SetFocusedColumn(back ? t.LastVisibleColumn() : t.FirstVisibleColumn());
      }
    }
    return Taken();
  }
  // As many rows as fit into the window.
  static O Page(TBaseLazyTree& t, bool down) {
    PLazyNode target = t.view_.focusedNode;
    // With no focus, paging jumps straight to the last or the first visible row.
    if (!target) return MoveTo(down ? t.GetLastVisibleNode() : t.GetFirstVisible());
    // The focused row's own height is not counted. With a ClientHeight of 100 and rows of 30, room
    // goes 70, 40, 10, so focus advances three rows; the fourth row drives room to -20 and stops
    // the walk.
    int room = t.ClientHeight();
    while (PLazyNode next = down ? t.GetNextVisible(target) : t.GetPreviousVisibleNode(target)) {
      room -= next->NodeHeight;
      if (room < 0) break;
      target = next;
    }
    return MoveTo(target);
  }
  static O StepRow(TBaseLazyTree& t, bool down) {
    PLazyNode node = t.view_.focusedNode;
    // At the end of the list the neighbour is null, so HandleKeyDown moves nothing but still
    // reports the key as handled. With no focus, Down starts at the first row and Up at the last.
    return MoveTo(node ? (down ? t.GetNextVisible(node) : t.GetPreviousVisibleNode(node))
                       : (down ? t.GetFirstVisible() : t.GetLastVisibleNode()));
  }
  // An expanded node with children is collapsed, and the key then falls through as NotMine to the
  // search and final checks. A collapsed or childless node moves focus to its parent unless it is
  // top-level.
  static O CollapseOrParent(TBaseLazyTree& t, TShiftState) {
    PLazyNode node = t.view_.focusedNode;
    if (!node) return Taken();
    if (node->Has(nsExpanded) && node->ChildCount > 0)
      t.ToggleExpanded(node);
    else if (node->Parent != t.RootNode())
      return MoveTo(node->Parent);
    return {O::NotMine};
  }
  // A collapsed node flagged nsHasChildren is expanded. An expanded node moves focus to its first
  // visible child; if that is null, nothing moves.
  static O ExpandOrChild(TBaseLazyTree& t, TShiftState) {
    PLazyNode node = t.view_.focusedNode;
    if (!node) return Taken();
    if (!node->Has(nsExpanded) && node->Has(nsHasChildren))
      t.ToggleExpanded(node);
    else if (node->Has(nsExpanded))
      return MoveTo(t.GetFirstVisibleChildNode(node));
    return {O::NotMine};
  }
  static O Fold(TBaseLazyTree& t, bool expand) {
    PLazyNode node = t.view_.focusedNode;
    // The node is toggled only when its state differs, so Expand on an already expanded node does
    // nothing.
    if (node && node->Has(nsExpanded) != expand) t.ToggleExpanded(node);
    return Taken();
  }
  static O Cancel(TBaseLazyTree& t, TShiftState) {
    // An ongoing rubber-band selection takes priority over cancelling an edit; tsDrawSelecting and
    // tsDrawSelPending are passed together in DoStateChange's second set.
    if (t.view_.states.Contains(tsDrawSelecting))
      t.DoStateChange({}, {tsDrawSelecting, tsDrawSelPending});
    else if (t.IsEditing())
      t.CancelEditNode();
    return Taken();
  }
  // Space presses the check box; the change comes when it is released (keyReleaseEvent).
  static O PressCheck(TBaseLazyTree& t, TShiftState) {
    PLazyNode node = t.view_.focusedNode;
    // While a mouse check is pending, Space is left as NotMine and may start a search instead.
    if (!t.options_->MiscOptions().Contains(toCheckSupport) || !node || node->Has(nsDisabled) ||
        node->CheckType == ctNone || t.view_.states.Contains(tsMouseCheckPending))
      return {O::NotMine};
    TCheckState next = t.CheckStateAfterClick(TCheckType(node->CheckType), TCheckState(node->CheckState));
    // DoChecking can refuse the change; the key is taken even then. Only an accepted change
    // records the pending key check, enters tsKeyCheckPending and repaints the row.
    if (t.DoChecking(node, next)) {
      t.input_->BeginKeyCheck(node, next);
      t.DoStateChange({tsKeyCheckPending});
      t.InvalidateNodeRow(node);
    }
    return Taken();
  }
  static O PopupMenu(TBaseLazyTree& t, TShiftState) {
    if (PLazyNode node = t.view_.focusedNode) {
      // The menu appears at the centre of the focused cell. With no focus it appears at the
      // viewport's centre with column -1.
      const QRect r = t.GetDisplayRect(node, t.view_.focusedColumn, false);
      t.ShowPopupAt(node, t.view_.focusedColumn, r.center());
    } else {
      t.ShowPopupAt(nullptr, -1, t.viewport()->rect().center());
    }
    return Taken();
  }
  static O Help(TBaseLazyTree& t, TShiftState) {
    if (t.OnGetHelpContext) {
      // The context is asked for only when OnGetHelpContext is set, and a result of 0 shows
      // nothing.
      const int context = t.DoGetHelpContext(t.view_.focusedNode, t.view_.focusedColumn);
      if (context != 0) ShowHelpContext(context);
    }
    return Taken();
  }
  static O Edit(TBaseLazyTree& t, TShiftState) {
    PLazyNode node = t.view_.focusedNode;
    // Editing happens only when CanEdit accepts the focused node and column.
    if (node && t.CanEdit(node, t.view_.focusedColumn)) RunGuarded([&] { t.EditNode(node, t.view_.focusedColumn); });
    return Taken();
  }
};

bool TBaseLazyTree::HandleKeyDown(int key, TShiftState shift, const QString& text) {
  // Order matters: a running search consumes the key before any command can.
  if (search_->RunningSearchKey(key, text)) return true;
  const TKeyOutcome outcome = TKeyCommands::Run(*this, LazyTreeKeyCommand(key, shift), shift);
  switch (outcome.kind) {
    case TKeyOutcome::Taken:
      return true;
    case TKeyOutcome::Declined:
      return false;
    case TKeyOutcome::Move:
      if (outcome.target) {
        // A move made with no focused column puts focus in the main column, when there is one.
        if (view_.focusedColumn < 0 && MainColumn() >= 0) view_.focusedColumn = MainColumn();
        FocusAndSelect(outcome.target, shift);
      }
      return true;
    case TKeyOutcome::NotMine:
      break;
  }
  // A printable key no command took starts or continues an incremental search.
  if (search_->StartingKey(text, shift)) return true;
  // Backspace, Left and Right are reported as handled even when no command or search acted on
  // them.
  return key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right;
}
