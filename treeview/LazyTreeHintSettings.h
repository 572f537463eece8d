#pragma once
// The tree's hints: the plain settings (the control's own hint text, whether it shows
// hints at all, how a hint window opens and which kind of hint a cell gets), whose change
// has no side effect, and the hint on screen: where it stands, so a mouse that stays
// inside keeps it, and its window, made on first use as a child of the tree. The hint
// logic is the hint base (LazyTreeHints.h).
#include "treeview/LazyTreeControlTypes.h"

#include <QPointer>
#include <QRect>
#include <QString>

class TLazyTreeHintWindow;

class TLazyTreeHintSettings {
public:
  QString Hint() const { return hint_; }
  void SetHint(const QString& Value) { hint_ = Value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool Value) { showHint_ = Value; }
  THintAnimationType HintAnimation() const { return hintAnimation_; }
  void SetHintAnimation(THintAnimationType v) { hintAnimation_ = v; }
  TLTHintMode HintMode() const { return hintMode_; }
  void SetHintMode(TLTHintMode v) { hintMode_ = v; }
  // The hint window closed: the next hint starts afresh.
  void HintWindowHidden() { lastHintRect_ = QRect(); }

protected:
  QString hint_;
  bool showHint_ = false;
  THintAnimationType hintAnimation_ = hatSystemDefault;
  TLTHintMode hintMode_ = hmDefault;
  QRect lastHintRect_;
  QPointer<TLazyTreeHintWindow> hintWindow_;
};
