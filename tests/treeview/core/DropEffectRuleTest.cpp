// The drop effect rule: the default by where the drag comes from, the keys that change it
// and what happens when the wanted effect is not allowed.
#include "treeview/LazyTreeDropEffectRule.h"

#include <gtest/gtest.h>

TEST(DropEffectRule, EffectFollowsSourceKeysAndAllowedEffects) {
  // The full set is used where a key or the default should win. The copy-and-move set serves the
  // link fallback case.
  const TDropEffects all{deCopy, deMove, deLink}, copyMove{deCopy, deMove};
  struct Case {
    const char* name;
    bool fromThisTree;
    TShiftState keys;
    TDropEffects allowed;
    TDropEffect effect;
  };
  // The default is move for a drag from this tree and copy for a foreign one. Ctrl asks for copy,
  // Shift for move, and Ctrl+Shift or Alt for link, with Ctrl beating Alt. A key's effect that is
  // not allowed falls back to the default. A default that is not allowed falls to the other of
  // copy and move, then to link. Mouse-button bits are ignored.
  const Case cases[] = {
      {"own drag moves", true, {}, all, deMove},
      {"foreign drag copies", false, {}, all, deCopy},
      {"own drag copies when moving is not allowed", true, {}, TDropEffects{deCopy, deLink}, deCopy},
      {"foreign drag moves when copying is not allowed", false, {}, TDropEffects{deMove, deLink}, deMove},
      {"link is the last resort", false, {}, TDropEffects{deLink}, deLink},
      {"nothing allowed gives nothing", true, {ssCtrl}, {}, deNone},
      {"Ctrl copies an own drag", true, {ssCtrl}, all, deCopy},
      {"Shift moves a foreign drag", false, {ssShift}, all, deMove},
      {"Ctrl+Shift links", true, {ssCtrl, ssShift}, all, deLink},
      {"Alt links", false, {ssAlt}, all, deLink},
      {"Ctrl wins over Alt", false, {ssCtrl, ssAlt}, all, deCopy},
      {"Ctrl+Shift without link falls back to the default", true, {ssCtrl, ssShift}, copyMove, deMove},
      {"Ctrl without copy falls back to the default", true, {ssCtrl}, TDropEffects{deMove}, deMove},
      {"Shift without move falls back to the default", false, {ssShift}, TDropEffects{deCopy, deLink}, deCopy},
      {"mouse buttons change nothing", false, {ssLeft, ssRight}, all, deCopy},
  };
  // The case name is printed with any mismatch, since the cases share one loop.
  for (const Case& c : cases) EXPECT_EQ(SuggestedDropEffect(c.fromThisTree, c.keys, c.allowed), c.effect) << c.name;
}
