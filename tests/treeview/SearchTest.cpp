// Incremental search typed into the tree, across the search timer.
#include "StringTreeFixture.h"

#include "support/FakeDesktop.h"

namespace {

class Search : public ::testing::Test {
protected:
  void SetUp() override {
    tree.SetIncrementalSearch(isAll);
    tree.SetTexts({"apple", "banana", "berry", "blue", "cherry", "bean"});
    tree.ShowAt();
  }
  // Gives the text of the focused node, looked up through its path in the fixture's text map, or
  // "nil" when no node has the focus.
  QString Focused() const { return tree.FocusedNode() ? tree.texts.at(tree.Path(tree.FocusedNode())) : "nil"; }
  // Sends each character as one key click; '\b' goes as the Backspace key, every other character
  // as itself.
  void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      if (*k == '\b')
        QTest::keyClick(&tree, Qt::Key_Backspace);
      else
        QTest::keyClick(&tree, *k);
    }
  }
  FakeDesktop desktop;
  TextTree tree;
};

TEST_F(Search, TypedKeysFollowTheTextUntilTheTimeout) {
  struct Step {
    const char* keys;
    const char* focused;
    const char* buffer;
  };
  // The steps come within the timeout, so the buffer grows. "bea" fails berry, blue and cherry
  // before reaching bean. The backspace then searches back from bean with "be", passing cherry and
  // blue to stop at berry.
  const Step steps[] = {
      {"b", "banana", "b"},
      {"e", "berry", "be"},   // "banana" fails the longer text: on to the next
      {"a", "bean", "bea"},
      {"\b", "berry", "be"},  // backspace searches backwards with the shorter text
  };
  for (const Step& step : steps) {
    Type(step.keys);
    EXPECT_EQ(Focused(), step.focused) << step.keys;
    EXPECT_EQ(tree.SearchBuffer(), step.buffer);
    EXPECT_TRUE(tree.fakeTimers->IsRunning(SearchTimer));
    EXPECT_EQ(tree.fakeTimers->Interval(SearchTimer), 1000);
  }
  // The hit is the only selected node, the focused one.
  EXPECT_EQ(tree.SelectionCount(), 1u);
  EXPECT_TRUE(tree.GetNodeSelected(tree.FocusedNode()));
  // Firing the timer by hand ends the search and empties the buffer.
  tree.HandleTimer(SearchTimer);
  EXPECT_FALSE(tree.TreeStates().Contains(tsIncrementalSearching));
  EXPECT_EQ(tree.SearchBuffer(), "");
  Type("c");  // a new text
  EXPECT_EQ(Focused(), "cherry");
  // No step asked the desktop for a beep or anything else.
  EXPECT_TRUE(desktop.Log().isEmpty());
}

// With check support on, a space typed during a search goes into the text instead of toggling the
// focused node's check box.
TEST_F(Search, ASpaceTypedIntoTheTextSearchesOnAndTicksNothing) {
  tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + TLTMiscOptions{toCheckSupport});
  tree.texts["2"] = "blue sky";
  tree.texts["3"] = "blue sea";
  for (const char* path : {"0", "1", "2", "3", "4", "5"}) tree.At(path)->CheckType = ctCheckBox;
  // "blue " and "blue s" rest on "blue sky", the first text they begin; the "e" moves on to "blue
  // sea".
  Type("blue se");
  EXPECT_EQ(Focused(), "blue sea");
  EXPECT_EQ(tree.SearchBuffer(), "blue se");
  for (const char* path : {"0", "1", "2", "3", "4", "5"}) EXPECT_EQ(tree.At(path)->CheckState, csUncheckedNormal) << path;
  tree.HandleTimer(SearchTimer);  // the search is over: Space ticks the focused node again
  QTest::keyClick(&tree, Qt::Key_Space);
  EXPECT_EQ(tree.At("3")->CheckState, csCheckedNormal);
}

TEST_F(Search, TheSameLetterStepsThroughAndWrapsAround) {
  // Each "b" goes to the next text starting with b; after bean, the last one, it wraps to banana.
  const char* expected[] = {"banana", "berry", "blue", "bean", "banana"};
  for (const char* name : expected) {
    Type("b");
    EXPECT_EQ(Focused(), name);
    EXPECT_EQ(tree.SearchBuffer(), "b");
  }
}

// With the focus on cherry, the first "b" finds bbq after it. The second "b" gives "bb", which bbq
// still matches, so the focus stays on it instead of stepping on to banana.
TEST_F(Search, TheSameLetterTwiceStaysOnANodeThatHasItTwice) {
  tree.texts["5"] = "bbq";
  tree.SetFocusedNode(tree.At("4"));
  Type("b");
  EXPECT_EQ(Focused(), "bbq");
  Type("b");
  EXPECT_EQ(Focused(), "bbq");
  EXPECT_EQ(tree.SearchBuffer(), "bb");
}

TEST_F(Search, AMissBeepsAndKeepsFocusSelectionAndText) {
  Type("bl");
  ASSERT_EQ(Focused(), "blue");
  // tree.inits counts initialisations per path; its value for node "0" shows whether the miss
  // initialised that node again.
  const int before = tree.inits.at("0");
  Type("x");
  EXPECT_EQ(desktop.Log(), QStringList{"beep"});
  EXPECT_EQ(Focused(), "blue");
  EXPECT_EQ(tree.SearchBuffer(), "bl");
  EXPECT_EQ(tree.SelectionCount(), 1u);
  EXPECT_EQ(tree.inits.at("0"), before);  // a miss initialises nothing again
}

// The comparison follows locale rules, so a precomposed é matches e followed by a combining acute.
TEST_F(Search, LocaleRulesMatchEquivalentSpellings) {
  tree.texts["2"] = QStringLiteral("e\u0301clair");  // e + combining acute
  tree.IncrementalSearchKey(QChar(0x00E9));             // é typed as one character
  EXPECT_EQ(Focused(), QStringLiteral("e\u0301clair"));
}

TEST_F(Search, InitialisedOnlyModeSkipsNodesNeverInitialised) {
  TextTree lazy;
  lazy.SetIncrementalSearch(isInitializedOnly);
  lazy.children = {{"", 200}};
  lazy.texts = {{"150", "target"}};
  lazy.SetRootNodeCount(200);  // only the rows a window would show get initialised
  ASSERT_FALSE(lazy.At("150")->Has(nsInitialized));
  const size_t initialised = lazy.inits.size();
  lazy.IncrementalSearchKey('t');
  // Node 150 is not initialised just to be compared: nothing gets the focus, the number of
  // initialised nodes stays the same, and the miss beeps.
  EXPECT_EQ(lazy.FocusedNode(), nullptr);
  EXPECT_EQ(lazy.inits.size(), initialised);
  EXPECT_EQ(desktop.Log(), QStringList{"beep"});
  lazy.GetNodeVisible(lazy.At("150"));  // initialises it
  // Once node 150 is initialised, the same key finds it.
  lazy.IncrementalSearchKey('t');
  EXPECT_EQ(lazy.FocusedNode(), lazy.At("150"));
  // With search turned off, a letter starts nothing, not even the search timer.
  lazy.SetIncrementalSearch(isNone);
  lazy.IncrementalSearchKey('x');
  EXPECT_FALSE(lazy.fakeTimers->IsRunning(SearchTimer));
}

TEST_F(Search, TheOwnerCanCompare) {
  // A result of 0 from the handler counts as a match. Node Index 4 is cherry, so "z", which no
  // text begins, still lands on cherry.
  tree.OnIncrementalSearch = [](TBaseLazyTree*, PLazyNode node, const QString&, int& result) {
    result = node->Index == 4 ? 0 : 1;
  };
  Type("z");
  EXPECT_EQ(Focused(), "cherry");
}

}  // namespace
