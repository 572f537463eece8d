#pragma once
// What names the tree's data on the clipboard and in a drag: the number the live tree is
// registered under and the registered formats it offers. The tree registers itself as it
// is built and leaves as it goes (TreeFaceOptions.cpp).
#include "treeview/LazyTreeClipboard.h"

#include <QStringList>

#include <cstdint>

class QObject;

class TLazyTreeTransferIdentity {
public:
  // The number that names this tree in "Lazy Tree Reference" for its life.
  std::uint32_t TreeId() const { return treeId_; }
  // The descriptions of the registered formats this tree offers (empty: none of them).
  TClipboardFormats& ClipboardFormats() { return clipboardFormats_; }
  void SetClipboardFormats(const QStringList& Value) { clipboardFormats_.Assign(Value); }

protected:
  // The formats read the tree's class only when one is added.
  explicit TLazyTreeTransferIdentity(const QObject* Tree) : clipboardFormats_(Tree) {}

  std::uint32_t treeId_ = 0;
  TClipboardFormats clipboardFormats_;
};
