/*
 * Adapts the tree to the interface its input handler and check-box rules query. Each override
 * answers by calling a tree operation or reading a tree field or option, and the longer ones are
 * defined in TreeFaceInputHost.cpp. The host holds nothing but the tree reference. The
 * selection-rectangle calls write straight into the tree's own fields. Several overrides fix an
 * argument the interface leaves out: ChangeFocus passes true, ScrollIntoView false and
 * SelectAllVisible true. Options are read from the tree on every call, so a change to them applies
 * at once.
 */
#pragma once
// The control as its input handler and check boxes see it: each question answered by the
// control's own operations (TreeFaceInputHost.cpp). Only the control's own files that
// build or define it include this header.
#include "treeview/LazyTreeInputHost.h"
#include "treeview/LazyTrees.h"

class TBaseLazyTree::TInputHost final : public TLazyTreeInputHost {
public:
  // Only a reference is kept, so the host must not outlive the tree it was built from.
  explicit TInputHost(TBaseLazyTree& Tree) : t_(Tree) {}

  // NewState goes to DoChecking by reference, so the tree's handler can change the state the rules
  // go on with.
  bool CheckingAllowed(PLazyNode Node, TCheckState& NewState) override { return t_.DoChecking(Node, NewState); }
  void CheckedChanged(PLazyNode Node) override { t_.DoChecked(Node); }
  // The next state comes from TLazyTreeCheckBoxController's static click rule, reached through the
  // tree's own CheckStateAfterClick.
  TCheckState NextCheckState(TCheckType Type, TCheckState State) override { return t_.CheckStateAfterClick(Type, State); }
  // ApplyCheckState forwards to inputs_->CheckBoxes(), so this call re-enters the check-box rules.
  bool ChangeCheckState(PLazyNode Node, TCheckState State) override { return t_.ApplyCheckState(Node, State); }
  void EnterStates(TLazyTreeStates Enter, TLazyTreeStates Leave) override { t_.DoStateChange(Enter, Leave); }
  void InitializeCheckNode(PLazyNode Node) override { t_.InitializeNode(Node); }
  void RepaintNodeRow(PLazyNode Node) override { t_.InvalidateNodeRow(Node); }
  void RepaintTree() override { t_.InvalidateTree(); }
  PLazyNode TreeRoot() const override { return t_.RootNode(); }
  bool CheckSupport() const override { return t_.options_->MiscOptions().Contains(toCheckSupport); }
  bool AutoTristateTracking() const override { return t_.options_->AutoOptions().Contains(toAutoTristateTracking); }

  TLTSelectionOptions SelectionOptions() const override { return t_.options_->SelectionOptions(); }
  TLTMiscOptions MiscOptions() const override { return t_.options_->MiscOptions(); }
  // The same flag that makes focusNextPrevChild keep Tab inside the tree.
  bool WantTabs() const override { return t_.wantTabs_; }

  PLazyNode FirstNode() override { return t_.GetFirst(); }
  PLazyNode FirstVisible() override { return t_.GetFirstVisible(); }
  PLazyNode LastVisible() override { return t_.GetLastVisibleNode(); }
  PLazyNode NextVisible(PLazyNode Node) override { return t_.GetNextVisible(Node); }
  PLazyNode PreviousVisible(PLazyNode Node) override { return t_.GetPreviousVisibleNode(Node); }
  PLazyNode FirstVisibleChild(PLazyNode Node) override { return t_.GetFirstVisibleChildNode(Node); }
  unsigned NodeLevel(PLazyNode Node) override { return t_.LevelOfNode(Node); }

  int ColumnCount() const override { return t_.ColumnCount(); }
  int MainColumn() const override { return t_.MainColumn(); }
  int FirstVisibleColumn() const override { return t_.FirstVisibleColumn(); }
  int LastVisibleColumn() const override { return t_.LastVisibleColumn(); }
  int NextVisibleColumn(int Column) const override { return t_.NextVisibleColumn(Column); }
  int PreviousVisibleColumn(int Column) const override { return t_.PreviousVisibleColumn(Column); }
  bool ColumnCanFocus(int Column) const override { return t_.ColumnCanFocus(Column); }
  void SetFocusedColumn(int Column) override { t_.SetFocusedColumn(Column); }
  void FitColumnsToContent() override { t_.FitColumnsToContent(); }
  void RestoreColumnWidths() override { t_.RestoreColumnWidths(); }

  // The tree is always asked with true here.
  bool ChangeFocus(PLazyNode Node) override { return t_.ChangeFocus(Node, true); }
  bool FocusChanging(PLazyNode OldNode, PLazyNode NewNode, int OldColumn, int NewColumn) override {
    return t_.DoFocusChanging(OldNode, NewNode, OldColumn, NewColumn);
  }
  void FocusChanged(PLazyNode Node, int Column) override { t_.DoFocusChange(Node, Column); }
  // FocusAndSelect in TreeFaceInput.cpp handles Shift ranges, Ctrl and the anchor.
  void FocusAndSelect(PLazyNode Node, TShiftState Shift) override { t_.FocusAndSelect(Node, Shift); }
  void SelectRange(PLazyNode From, PLazyNode To, bool AddOnly) override { t_.SelectRange(From, To, AddOnly); }
  bool AddToSelection(PLazyNode Node) override { return t_.AddToSelection(Node); }
  void RemoveFromSelection(PLazyNode Node) override { t_.RemoveFromSelection(Node); }
  void UnselectAll() override { t_.UnselectAll(); }
  // Forwards to SelectAllNodes with true.
  void SelectAllVisible() override { t_.SelectAllNodes(true); }
  void TakeKeyboardFocus() override;

  void ToggleExpanded(PLazyNode Node) override { t_.ToggleExpanded(Node); }
  void ExpandAll(PLazyNode Node) override { t_.ExpandAll(Node); }
  void CollapseAll(PLazyNode Node) override { t_.CollapseAll(Node); }

  int ClientHeight() const override { return t_.ClientHeight(); }
  int DefaultNodeHeight() const override { return t_.DefaultNodeHeight(); }
  // Reads appearance_.indent directly, the value HitTestRow also uses for indent width.
  int Indent() const override { return t_.appearance_.indent; }
  void SetOffsetX(int Value) override { t_.SetOffsetX(Value); }
  void SetOffsetY(int Value) override { t_.SetOffsetY(Value); }
  // Always passes false as the second argument.
  void ScrollIntoView(PLazyNode Node) override { t_.ScrollIntoView(Node, false); }

  bool IsEditing() const override { return t_.IsEditing(); }
  bool EndEdit() override { return t_.EndEditNode(); }
  void CancelEdit() override { t_.CancelEditNode(); }
  bool CanEdit(PLazyNode Node, int Column) override { return t_.CanEdit(Node, Column); }
  bool CanEditCell(PLazyNode Node, int Column) override { return t_.CanEditCell(Node, Column); }
  void EditNode(PLazyNode Node, int Column) override { t_.EditNode(Node, Column); }
  int EditDelay() const override { return t_.edit_.Delay(); }

  bool RunningSearchKey(int Key, const QString& Text) override { return t_.search_->RunningSearchKey(Key, Text); }
  bool StartingSearchKey(const QString& Text, TShiftState Shift) override { return t_.search_->StartingKey(Text, Shift); }
  void CancelHint() override { t_.CancelHint(); }
  bool DragAllowed(PLazyNode Node, int Column) override { return t_.DoDragAllowed(Node, Column); }
  void CopyToClipboard() override { t_.CopyToClipboard(); }
  void CutToClipboard() override { t_.CutToClipboard(); }
  void PasteFromClipboard() override { t_.PasteFromClipboard(); }
  void ShowPopupMenu(PLazyNode Node, int Column) override;
  void ShowHelp(PLazyNode Node, int Column) override;

  // Starts a zero-size rectangle at the start point and keeps the shift state for the drag.
  // EndSelectionRectangle resets it to an empty QRect.
  void BeginSelectionRectangle(QPoint Start, TShiftState Shift) override {
    t_.drawSelectionShift_ = Shift;
    t_.selectRectangle_ = QRect(Start, Start);
  }
  void EndSelectionRectangle() override { t_.selectRectangle_ = QRect(); }
  void DragSelectionRectangle(QPoint At) override { t_.DragSelectionRectangle(At); }

  int ClientWidth() const override { return t_.ClientWidth(); }
  int WheelScrollLines() const override;
  int AutoScrollInterval() const override { return t_.autoScrollInterval_; }
  void SetOffsets(QPoint Offsets) override { t_.SetOffsets(Offsets); }
  void BeginPanning(QPoint Position, const QString& Picture, bool Horizontal, bool Vertical) override;
  void EndPanning() override;
  void RaisePanningPicture() override { t_.input_->RaisePanningWindow(); }
  QPoint MouseInViewport() const override;
  QPoint AutoScrollPoint() const override;
  // True when AutoScrollDirections finds any direction to scroll at the point.
  bool AutoScrollsAt(QPoint At) override { return !t_.AutoScrollDirections(At).Empty(); }
  bool AutoScrollStep(QPoint At) override { return t_.AutoScrollStep(At); }

private:
  TBaseLazyTree& t_;
};
