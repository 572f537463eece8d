#pragma once
// The tree's input rules: what a click, a release and a double click over the rows do
// to focus, selection, check boxes and a pending edit, and what each key command does.
// The tree's Qt events hand it the event's facts; it asks the tree through
// TLazyTreeInputHost (LazyTreeInputHost.h), reads and moves the view state, and keeps
// the check boxes (LazyTreeCheckBoxes.h). Tested with a fake host, without a tree.
#include "treeview/LazyTreeCheckBoxes.h"
#include "treeview/LazyTreeInputHost.h"
#include "treeview/LazyTreeKeyTable.h"

#include <QString>

class TLazySelection;
class TLazyTreeInputController;

class TLazyTreeInputHandler {
public:
  // State is the input state between events (timers, press position, pending checks).
  TLazyTreeInputHandler(TLazyTreeInputHost& Host, TLazyTreeViewState& View, TLazySelection& Selection,
                        TLazyTreeInputController& State);
  TLazyTreeInputHandler(const TLazyTreeInputHandler&) = delete;
  TLazyTreeInputHandler& operator=(const TLazyTreeInputHandler&) = delete;

  TLazyTreeCheckBoxController& CheckBoxes() { return checks_; }

  // ---- Mouse over the rows ----
  void NodeClick(Qt::MouseButton Button, TShiftState Shift, const THitInfo& Hit);
  void NodeRelease(Qt::MouseButton Button, TShiftState Shift, const THitInfo& Hit);
  void NodeDblClick(Qt::MouseButton Button, TShiftState Shift, const THitInfo& Hit);

  // ---- Keys ----
  // A key after the owner allowed it; false when the key is not the tree's.
  bool KeyDown(int Key, TShiftState Shift, const QString& Text);

  // ---- Wheel, wheel panning and auto-scroll ----
  // Notches of the wheel (Ctrl: a page a notch) scroll down, or across without room down.
  void Wheel(int AngleDelta, bool Ctrl);
  void StartWheelPanning(QPoint Position);
  void StopWheelPanning();
  // The scroll timer's expiry: a panning step, or an auto-scroll step at the edge.
  void ScrollTimerFired();

private:
  // What a key command did with its key.
  struct TKeyOutcome {
    enum TKind { Taken, Declined, NotMine, Move } kind;
    PLazyNode target = nullptr;  // for Move: where the focus goes (nil: nowhere)
  };
  TKeyOutcome RunKeyCommand(TTreeKeyCommand Command);
  TKeyOutcome ScrollBy(int Dx, int Dy);
  TKeyOutcome ScrollToEdge(bool Right);
  TKeyOutcome FocusParent();
  TKeyOutcome StepColumn(bool Back);
  TKeyOutcome Page(bool Down);
  TKeyOutcome StepRow(bool Down);
  TKeyOutcome CollapseOrParent();
  TKeyOutcome ExpandOrChild();
  TKeyOutcome Fold(bool Expand);
  TKeyOutcome Cancel();
  TKeyOutcome Edit();
  // The first column in display order, other than Skip, that may take the focus and that
  // the owner lets the user edit in Node; -1 for none.
  int EditableColumn(PLazyNode Node, int Skip);

  void EmptyClick(Qt::MouseButton Button, TShiftState Shift);
  int ClickedColumn(const THitInfo& Hit) const;
  void ClearSelectionForPlainClick(PLazyNode Node);
  void ModifierClick(PLazyNode Node, TShiftState Shift, bool MayDrag);
  void PanningStep();
  void AutoScrollTick();

  TLazyTreeInputHost& host_;
  TLazyTreeViewState& view_;
  TLazySelection& selection_;
  TLazyTreeInputController& state_;
  TLazyTreeCheckBoxController checks_;
};
