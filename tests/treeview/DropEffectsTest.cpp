// The drop effects between the tree's effect sets, the effect bits of the drag manager
// and Qt's drop actions: which one effect a set of bits stands for, and that an effect
// survives the way from a set through bits to a Qt action and back.
#include "treeview/LazyTreeDropEffects.h"

#include <gtest/gtest.h>

namespace {

TEST(DropEffects, BitsStandForOneEffectMoveFirstThenCopyThenLink) {
  const struct {
    std::uint32_t bits;
    TDropEffect effect;
    Qt::DropAction action;
  } cases[] = {
      {DROPEFFECT_NONE, deNone, Qt::IgnoreAction},
      {DROPEFFECT_COPY, deCopy, Qt::CopyAction},
      {DROPEFFECT_MOVE, deMove, Qt::MoveAction},
      {DROPEFFECT_LINK, deLink, Qt::LinkAction},
      {DROPEFFECT_COPY | DROPEFFECT_MOVE, deMove, Qt::MoveAction},
      {DROPEFFECT_COPY | DROPEFFECT_LINK, deCopy, Qt::CopyAction},
      {DROPEFFECT_MOVE | DROPEFFECT_LINK, deMove, Qt::MoveAction},
      // The scroll bit a drag over adds while the view scrolls is no effect of its own.
      {DROPEFFECT_SCROLL, deNone, Qt::IgnoreAction},
      {DROPEFFECT_SCROLL | DROPEFFECT_LINK, deLink, Qt::LinkAction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(SingleEffect(c.bits), c.effect);
    EXPECT_EQ(QtAction(c.bits), c.action);
  }
}

TEST(DropEffects, SetsBitsAndQtActionsCarryTheSameEffects) {
  const struct {
    Qt::DropActions actions;
    TDropEffects effects;
  } cases[] = {
      {Qt::IgnoreAction, {}},
      {Qt::CopyAction, {deCopy}},
      {Qt::MoveAction, {deMove}},
      {Qt::LinkAction, {deLink}},
      {Qt::CopyAction | Qt::MoveAction, {deCopy, deMove}},
      {Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, {deCopy, deMove, deLink}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.actions));
    EXPECT_EQ(EffectsOf(OleEffects(c.actions)), c.effects);
  }
  for (TDropEffect effect : {deNone, deCopy, deMove, deLink}) EXPECT_EQ(SingleEffect(OleEffect(effect)), effect);
}

TEST(DropEffects, ADragWithoutOperationsAllowsEveryAction) {
  const struct {
    TDragOperations operations;
    Qt::DropActions allowed;
  } cases[] = {
      {{}, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction},
      {{doCopy}, Qt::CopyAction},
      {{doCopy, doMove}, Qt::CopyAction | Qt::MoveAction},
      {{doLink}, Qt::LinkAction},
  };
  for (const auto& c : cases) EXPECT_EQ(DropActionsOf(c.operations), c.allowed);
}

}  // namespace
