#pragma once
// How the tree behaves: its option sets and scroll-bar options, both made with the tree
// and reporting each change back to it (the reactions are the tree's ...OptionsChanged
// operations), the toggle animation's length, the delays before a hovered node expands
// and before a change is reported, whether Tab stays in the tree, and its context menu.
// A setter that also touches the options or a running timer stands on the tree
// (TreeFaceOptions.cpp).
#include "treeview/LazyTreeOptions.h"

#include <QMenu>
#include <QPointer>

#include <memory>

class TLazyTreeBehaviourSettings {
public:
  TCustomLazyTreeOptions& TreeOptions() { return *options_; }
  const TCustomLazyTreeOptions& TreeOptions() const { return *options_; }
  void SetTreeOptions(const TCustomLazyTreeOptions& Value) { options_->Assign(Value); }
  TScrollBarOptions& ScrollBarOptions() { return *scrollBarOptions_; }
  void SetScrollBarOptions(const TScrollBarOptions& Value) { scrollBarOptions_->Assign(Value); }

  int AnimationDuration() const { return animationDuration_; }
  int AutoExpandDelay() const { return autoExpandDelay_; }
  int ChangeDelay() const { return changeDelay_; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool v) { wantTabs_ = v; }
  QMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(QMenu* v) { popupMenu_ = v; }

protected:
  // Only the pointer is kept: the options call the tree once it is built.
  explicit TLazyTreeBehaviourSettings(TBaseLazyTree* Tree)
      : options_(std::make_unique<TCustomLazyTreeOptions>(Tree)),
        scrollBarOptions_(std::make_unique<TScrollBarOptions>(Tree)) {}

  std::unique_ptr<TCustomLazyTreeOptions> options_;
  std::unique_ptr<TScrollBarOptions> scrollBarOptions_;
  int animationDuration_ = 200;
  int autoExpandDelay_ = 1000;
  int changeDelay_ = 0;
  bool wantTabs_ = false;
  QPointer<QMenu> popupMenu_;
};
