#pragma once
// Check boxes as one object: what a click or Space gives, the press that waits for its
// release (mouse or key), and the check-state change with tri-state propagation and radio
// groups. Every rule about check boxes is here (LazyTreeCheckBoxes.cpp); the tree answers
// the few questions it asks through TLazyTreeCheckBoxHost.
#include "treeview/LazyTreeTypes.h"
#include "treeview/LazyTreeViewState.h"

class TLazyTreeInputController;

// What the check boxes ask of the tree.
class TLazyTreeCheckBoxHost {
public:
  virtual ~TLazyTreeCheckBoxHost() = default;
  // The owner's OnChecking (which may change the state) and OnChecked.
  virtual bool CheckingAllowed(PLazyNode Node, TCheckState& NewState) = 0;
  virtual void CheckedChanged(PLazyNode Node) = 0;
  // The tree's overridable rule and change (default: the controller's own).
  virtual TCheckState NextCheckState(TCheckType Type, TCheckState State) = 0;
  virtual bool ChangeCheckState(PLazyNode Node, TCheckState State) = 0;
  virtual void EnterStates(TLazyTreeStates Enter, TLazyTreeStates Leave) = 0;
  virtual void InitializeCheckNode(PLazyNode Node) = 0;
  virtual void RepaintNodeRow(PLazyNode Node) = 0;
  virtual void RepaintTree() = 0;
  virtual PLazyNode TreeRoot() const = 0;
  virtual bool CheckSupport() const = 0;
  virtual bool AutoTristateTracking() const = 0;
};

class TLazyTreeCheckBoxController {
public:
  // Pending holds the press between its events (painting reads the key press there).
  TLazyTreeCheckBoxController(TLazyTreeCheckBoxHost& Host, const TLazyTreeViewState& View,
                              TLazyTreeInputController& Pending)
      : host_(Host), view_(View), pending_(Pending) {}
  TLazyTreeCheckBoxController(const TLazyTreeCheckBoxController&) = delete;
  TLazyTreeCheckBoxController& operator=(const TLazyTreeCheckBoxController&) = delete;

  // The state a click gives a box of this type in this state.
  static TCheckState StateAfterClick(TCheckType CheckType, TCheckState CheckState);
  // Sets the state and tells the owner when it changed.
  void SetNodeCheckState(PLazyNode Node, TCheckState State);
  static TCheckState GetCheckState(PLazyNode Node) { return Node ? TCheckState(Node->CheckState) : csUncheckedNormal; }
  void SetCheckType(PLazyNode Node, TCheckType Value);
  // Sets a node's check state with tri-state propagation down and up and radio groups;
  // false when the node is already changing or its parent refused the change. Every
  // other node it changes is asked (OnChecking) and told (OnChecked) on its own. Walks
  // without recursion, however deep the tree.
  bool ApplyCheckState(PLazyNode Node, TCheckState State);

  // ---- Input: each answers whether the event was the check boxes' ----
  // A press of the left (or another) button; taken when it hit a box the tree checks.
  bool MousePress(bool LeftButton, const THitInfo& Hit);
  // The release after a box was pressed; the box changes only when released over it.
  bool MouseRelease(const THitInfo& Hit);
  // Space on the focused node presses its box.
  bool KeyPress(PLazyNode Focused);
  // Any other key before Space came up undoes the pressed look.
  void OtherKeyPressed();
  // Space came up: the focused node's box changes when it is still the one pressed.
  bool KeyRelease(PLazyNode Focused);
  // A node about to be freed leaves a pending mouse press.
  void ForgetNode(PLazyNode Node);

private:
  TLazyTreeCheckBoxHost& host_;
  const TLazyTreeViewState& view_;
  TLazyTreeInputController& pending_;
};
