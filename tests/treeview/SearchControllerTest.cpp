// The search controller without a tree: keys typed over a flat list of named nodes, as
// the tree's key handling hands them on, with the search timer run by a fake clock.
#include "treeview/LazyTreeSearchController.h"
#include "treeview/LazyTreeTimers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int kTimeout = 1000;

class FakeSearchHost : public TLazyTreeSearchHost {
public:
  FakeSearchHost(const QStringList& names, TLazyTreeViewState& view) : names_(names), view_(view), nodes_(names.size()) {
    for (TLazyNode& node : nodes_) node.Include(nsInitialized);
  }
  PLazyNode At(int index) { return index < 0 ? nullptr : &nodes_[index]; }
  QString Name(PLazyNode node) const { return node ? names_.at(node - nodes_.data()) : QStringLiteral("nil"); }

  // The clock moves on; a timer whose time has come fires once, as the tree's does.
  void Advance(int ms, TLazyTreeSearchController& search) {
    now_ += ms;
    auto due = deadlines_.find(SearchTimer);
    if (due != deadlines_.end() && due->second <= now_) search.TimedOut();
  }
  bool Running(int id) const { return deadlines_.count(id) != 0; }

  void StatesChanging(TLazyTreeStates enter, TLazyTreeStates leave) override {
    static const std::pair<TLazyTreeState, char> kSigns[] = {
        {tsIncrementalSearching, 'S'}, {tsIncrementalSearchPending, 'Q'}, {tsEditPending, 'P'}};
    for (auto [state, sign] : kSigns) {
      if (enter.Contains(state)) log << QStringLiteral("+%1").arg(sign);
      if (leave.Contains(state) && view_.states.Contains(state)) log << QStringLiteral("-%1").arg(sign);
    }
  }
  void StartTimer(int id, int ms) override { deadlines_[id] = now_ + ms; }
  void StopTimer(int id) override { deadlines_.erase(id); }
  int MatchNode(PLazyNode node, const QString& text) override {
    ++matches;
    return Name(node).startsWith(text, Qt::CaseInsensitive) ? 0 : 1;
  }
  PLazyNode Neighbour(PLazyNode node, bool forward, TLTIncrementalSearch) override {
    const int count = static_cast<int>(nodes_.size());
    if (!node) return forward ? At(0) : At(count - 1);
    const int next = static_cast<int>(node - nodes_.data()) + (forward ? 1 : -1);
    return next < 0 || next >= count ? nullptr : At(next);
  }
  bool IsNodeInView(PLazyNode) override { return true; }
  bool SeekMatch(PLazyNode node, const QString& text, bool forward, PLazyNode& found) override {
    return seek && seek(node, text, forward, found);
  }
  void ClearSelection() override { log << "unselect"; }
  bool MoveFocus(PLazyNode node) override {
    if (refuseFocus) return false;
    view_.focusedNode = node;
    return true;
  }
  void FocusChanged(PLazyNode node, int) override { log << "focus " + Name(node); }
  void SelectNode(PLazyNode node) override { log << "select " + Name(node); }
  void Beep() override { log << "beep"; }

  QStringList log;
  bool refuseFocus = false;
  int matches = 0;
  std::function<bool(PLazyNode, const QString&, bool, PLazyNode&)> seek;

private:
  QStringList names_;
  TLazyTreeViewState& view_;
  std::vector<TLazyNode> nodes_;
  qint64 now_ = 0;
  std::map<int, qint64> deadlines_;
};

class SearchController : public ::testing::Test {
protected:
  // Presses the keys as the tree's key handling does: a running search first, then the
  // key commands (here only the keypad signs), then a search the key may start.
  // '<' is Backspace, '.' lets half the timeout pass.
  void Press(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      if (*k == '.') {
        host.Advance(kTimeout / 2, search);
        continue;
      }
      const int key = *k == '<' ? Qt::Key_Backspace : *k == '+' ? Qt::Key_Plus : Qt::Key_A + (*k - 'a');
      const QString text = *k == '<' ? QStringLiteral("\b") : QString(QChar(*k));
      if (search.RunningSearchKey(key, text)) continue;
      if (key == Qt::Key_Plus) {
        commands += *k;
        continue;
      }
      search.StartingKey(text, {});
    }
  }
  QString Focused() { return host.Name(view.focusedNode); }

  TLazyTreeViewState view;
  FakeSearchHost host{{"apple", "banana", "berry", "blue", "cherry", "bean"}, view};
  TLazyTreeSearchController search{host, view};
  QString commands;
};

TEST_F(SearchController, KeysAndTimeoutMoveTheFocusToTheMatch) {
  struct Case {
    const char* keys;
    TLTSearchStart start;
    TLTSearchDirection direction;
    int focus;  // index of the focused node before typing, -1: none
    const char* focused;
    const char* buffer;
    int beeps;
  };
  const Case cases[] = {
      {"bea<", ssFocusedNode, sdForward, -1, "berry", "be", 0},  // backspace searches back
      {"bbbbb", ssFocusedNode, sdForward, -1, "banana", "b", 0},  // the same letter steps and wraps
      {"bb", ssFocusedNode, sdBackward, -1, "blue", "b", 0},
      {"b<", ssFocusedNode, sdForward, -1, "banana", "b", 0},    // the last letter stays
      {"b.c", ssFocusedNode, sdForward, -1, "banana", "b", 1},   // within the timeout: "bc"
      {"b..c", ssFocusedNode, sdForward, -1, "cherry", "c", 0},  // the timeout started afresh
      {"b.e.a", ssFocusedNode, sdForward, -1, "bean", "bea", 0},  // each key restarts the timer
      {"b", ssFocusedNode, sdForward, 4, "bean", "b", 0},        // from the focus on
      {"b", ssLastHit, sdForward, 4, "banana", "b", 0},          // no last hit yet: from the top
      {"b", ssAlwaysStartOver, sdForward, 4, "banana", "b", 0},
      {"bl..b", ssLastHit, sdForward, -1, "banana", "b", 0},     // a timeout forgets the last hit
      {"+b+", ssFocusedNode, sdForward, -1, "banana", "b", 1},   // a running search keeps "+"
      {"x", ssFocusedNode, sdForward, 1, "banana", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    view = {};
    view.focusedNode = host.At(c.focus);
    search.TimedOut();
    search.SetMode(isAll);
    search.SetStart(c.start);
    search.SetDirection(c.direction);
    search.SetTimeout(kTimeout);
    host.log.clear();
    Press(c.keys);
    EXPECT_EQ(Focused(), c.focused);
    EXPECT_EQ(search.Buffer(), c.buffer);
    EXPECT_EQ(host.log.count("beep"), c.beeps);
    EXPECT_TRUE(view.states.Contains(tsIncrementalSearching));
    EXPECT_TRUE(host.Running(SearchTimer));
  }
  EXPECT_EQ(commands, "+");  // only the "+" before the search went to the key commands
}

TEST_F(SearchController, AHitReachesTheOwnerAndTheStateRecordInOrder) {
  search.SetMode(isAll);
  view.states += TLazyTreeStates{tsEditPending};  // a click made an edit pending
  host.StartTimer(EditTimer, 500);
  Press("b");
  EXPECT_EQ(host.log, QStringList({"+Q", "-P", "+S", "unselect", "focus banana", "select banana", "-Q"}));
  EXPECT_FALSE(host.Running(EditTimer));
  EXPECT_EQ(view.states, TLazyTreeStates{tsIncrementalSearching});
  host.log.clear();
  host.Advance(kTimeout, search);
  EXPECT_EQ(host.log, QStringList{"-S"});
  EXPECT_TRUE(view.states.Empty());
  EXPECT_FALSE(host.Running(SearchTimer));
}

TEST_F(SearchController, RefusedKeysAndARefusedFocus) {
  search.SetMode(isNone);
  Press("b");
  EXPECT_TRUE(host.log.isEmpty());
  EXPECT_FALSE(host.Running(SearchTimer));
  search.SetMode(isAll);
  EXPECT_FALSE(search.StartingKey("b", {ssCtrl}));
  EXPECT_FALSE(search.StartingKey("b", {ssAlt}));
  EXPECT_FALSE(search.RunningSearchKey(Qt::Key_Backspace, "\b"));  // no search runs
  // The owner keeps the focus where it is: the hit is selected all the same.
  host.refuseFocus = true;
  Press("b");
  EXPECT_EQ(host.log, QStringList({"+Q", "+S", "unselect", "select banana", "-Q"}));
  EXPECT_EQ(view.focusedNode, nullptr);
}

TEST_F(SearchController, AChangedSettingEndsTheRunningTimer) {
  search.SetMode(isAll);
  const std::function<void()> changes[] = {[&] { search.SetStart(ssLastHit); },
                                           [&] { search.SetDirection(sdBackward); },
                                           [&] { search.SetTimeout(200); }, [&] { search.SetMode(isVisibleOnly); }};
  for (const auto& change : changes) {
    Press("b");
    ASSERT_TRUE(host.Running(SearchTimer));
    change();
    EXPECT_FALSE(host.Running(SearchTimer));
  }
}

}  // namespace

// An owner that answers a whole search in the isAll order is asked instead of the walk;
// in any other order, or when it declines, the walk runs.
TEST_F(SearchController, AnOwnersSeekStandsInForTheWalkOfTheWholeList) {
  struct Case {
    TLTIncrementalSearch mode;
    bool answers;
    const char* focused;
    bool walked;
  };
  const Case cases[] = {
      {isAll, true, "cherry", false},
      {isAll, false, "banana", true},
      {isVisibleOnly, true, "banana", true},
      {isInitializedOnly, true, "banana", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode) * 2 + c.answers);
    view = {};
    search.TimedOut();
    search.SetMode(c.mode);
    host.matches = 0;
    QString asked;
    host.seek = [&](PLazyNode from, const QString& text, bool forward, PLazyNode& found) {
      asked = host.Name(from) + " " + text + (forward ? " >" : " <");
      found = host.At(4);
      return c.answers;
    };
    Press("b");
    EXPECT_EQ(Focused(), c.focused);
    EXPECT_EQ(host.matches > 0, c.walked);
    if (c.mode == isAll) {
      EXPECT_EQ(asked, "apple b >");  // from the first node, forward
    }
  }
}
