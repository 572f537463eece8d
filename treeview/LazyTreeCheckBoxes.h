#pragma once
// Check boxes as a base of the control: a click's press and release, the state a click
// gives, and the check-state change with tri-state propagation and radio groups
// (LazyTreeCheckBoxes.cpp). It works on the tree through the tree's public operations
// and, for the owner's check events and the press the input keeps between events,
// through hooks the tree attaches once.
#include "treeview/LazyTreeTypes.h"

#include <functional>

class TBaseLazyTree;

class TLazyTreeCheckBoxes {
public:
  virtual ~TLazyTreeCheckBoxes() = default;
  TLazyTreeCheckBoxes(const TLazyTreeCheckBoxes&) = delete;
  TLazyTreeCheckBoxes& operator=(const TLazyTreeCheckBoxes&) = delete;

  virtual TCheckState CheckStateAfterClick(TCheckType CheckType, TCheckState CheckState) const;
  // Sets the state and fires OnChecked when it changed.
  void SetNodeCheckState(PLazyNode Node, TCheckState State);
  TCheckState GetCheckState(PLazyNode Node) const { return Node ? TCheckState(Node->CheckState) : csUncheckedNormal; }
  void SetCheckType(PLazyNode Node, TCheckType Value);

protected:
  struct TCheckBoxHooks {
    // The owner's OnChecking (which may change the state) and OnChecked.
    std::function<bool(PLazyNode Node, TCheckState& NewState)> Checking;
    std::function<void(PLazyNode Node)> Checked;
    // The box pressed with the mouse and the state its release gives, kept between events.
    std::function<void(PLazyNode Node, TCheckState Next)> BeginMouseCheck;
    std::function<PLazyNode()> TakeMouseCheckNode;
    std::function<TCheckState()> MouseCheckState;
  };
  // Only the pointer is kept: the tree is not built yet.
  explicit TLazyTreeCheckBoxes(TBaseLazyTree* Tree) : checkTree_(*Tree) {}
  // Once, in the tree's constructor.
  void AttachCheckBoxes(TCheckBoxHooks Hooks) { checkHooks_ = std::move(Hooks); }

  // Sets a node's check state with tri-state propagation down and up and radio groups;
  // false when the node is already changing or its parent refused the change. Every
  // other node it changes is asked (OnChecking) and told (OnChecked) on its own. Walks
  // without recursion, however deep the tree.
  virtual bool ApplyCheckState(PLazyNode Node, TCheckState State);
  // A press and a release on a check box.
  void HandleCheckPress(PLazyNode Node);
  void HandleCheckRelease(const THitInfo& Hit);

private:
  TBaseLazyTree& checkTree_;
  TCheckBoxHooks checkHooks_;
};
