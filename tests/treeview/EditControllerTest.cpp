// The edit controller without a tree: which states it enters and leaves in the record,
// what it asks its host and the editor, and each way an edit is refused or ends.
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeEditController.h"
#include "treeview/LazyTreeEditLink.h"
#include "treeview/LazyTreeTimers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <set>

namespace {

// Scripted editor: the public flags decide what each call answers, and starting, aborting and
// finishing are logged into the host's list, so a case can read the order the controller asked in.
// PrepareEditing answers without a log entry, and ReleaseEditing logs "release editor".
class ScriptedLink : public ILTEditLink {
public:
  explicit ScriptedLink(QStringList& Log) : log(Log) {}
  bool StartEditing() override { return Say("start", starts); }
  bool AbortEditing() override { return Say("abort", aborts); }
  bool FinishEditing() override { return Say("finish", finishes); }
  bool PrepareEditing(TBaseLazyTree*, PLazyNode, int) override { return prepares; }
  QRect EditorBounds() override { return {}; }
  void ForwardMessage(QEvent*) override {}
  void SetEditorBounds(QRect) override {}
  void ReleaseEditing() override { log << "release editor"; }

  bool prepares = true, starts = true, finishes = true, aborts = true;

private:
  // Logs the call before it answers, so a refusal still shows in the log.
  bool Say(const char* what, bool answer) {
    log << what;
    return answer;
  }
  QStringList& log;
};

// Host that logs each question the controller puts to it. Its flags decide what the host answers:
// whether the cell may be edited, whether the tree is read-only or being destroyed, whether focus
// is taken, and whether an editor is handed out.
class FakeEditHost : public TLazyTreeEditHost {
public:
  explicit FakeEditHost(TLazyTreeViewState& View) : view(View) {}

  void StatesChanging(TLazyTreeStates enter, TLazyTreeStates leave) override {
    if (enter.Contains(tsEditing)) log << "+E";
    // "-E" and "-P" are logged only while the view record still holds that state. The log
    // therefore shows a state being left only when it was really set at that moment.
    if (leave.Contains(tsEditing) && view.states.Contains(tsEditing)) log << "-E";
    if (leave.Contains(tsEditPending) && view.states.Contains(tsEditPending)) log << "-P";
  }
  void StartTimer(int id, int) override { timers.insert(id); }
  void StopTimer(int id) override { timers.erase(id); }
  bool MayEditCell(PLazyNode, int) override { return Say("may", mayEdit); }
  void EditEnded() override { log << "ended"; }
  void EditCancelled() override { log << "cancelled"; }
  int ColumnCount() override { return 0; }
  bool ReadOnly() override { return readOnly; }
  bool Destroying() override { return destroying; }
  void FocusNode(PLazyNode node) override {
    log << "focus";
    // Only here does the view's focused node change, so with refuseFocus the controller finds the
    // focus unmoved and stops after "focus".
    if (!refuseFocus) view.focusedNode = node;
  }
  void InitializeNode(PLazyNode node) override {
    log << "init";
    node->Include(nsInitialized);
  }
  void CancelHint() override {}
  // Hands out the same scripted link each time, or null when giveLink is cleared, which is the "no
  // editor" case.
  std::shared_ptr<ILTEditLink> CreateEditLink() override {
    log << "link";
    return giveLink ? link : nullptr;
  }
  void EditLinkReleased() override { log << "released"; }
  void ScrollIntoView(PLazyNode) override { log << "scroll"; }
  bool PlaceEditor(ILTEditLink& editor, int column) override {
    log << "place";
    // Placing succeeds only if the link's PrepareEditing agrees, so link->prepares decides the
    // "editor cannot take the cell" case.
    return editor.PrepareEditing(nullptr, view.focusedNode, column);
  }

  TLazyTreeViewState& view;
  QStringList log;
  std::set<int> timers;
  // Declared after log, so the list exists when the link binds its reference to it; host and link
  // then write to one log.
  std::shared_ptr<ScriptedLink> link = std::make_shared<ScriptedLink>(log);
  bool mayEdit = true, readOnly = false, destroying = false, refuseFocus = false, giveLink = true;

private:
  bool Say(const char* what, bool answer) {
    log << what;
    return answer;
  }
};

class EditController : public ::testing::Test {
protected:
  TLazyNode node{};
  TLazyTreeViewState view;
  FakeEditHost host{view};
  TLazyTreeEditController edit{host, view};
};

// Column -1 is the main column. With ColumnCount returning 0, column 0 does not exist, so that
// case expects no questions at all and exactly one assertion report.
TEST_F(EditController, StartingAnEditAndItsRefusals) {
  struct Case {
    const char* name;
    void (*setUp)(FakeEditHost&);
    int column;
    bool editing;
    const char* asked;
  };
  const Case cases[] = {
      {"started", [](FakeEditHost&) {}, -1, true, "focus may init link +E scroll place start"},
      {"owner refuses", [](FakeEditHost& h) { h.mayEdit = false; }, -1, false, "focus may"},
      {"read-only tree", [](FakeEditHost& h) { h.readOnly = true; }, -1, false, ""},
      {"focus refused", [](FakeEditHost& h) { h.refuseFocus = true; }, -1, false, "focus"},
      {"no column of that index", [](FakeEditHost&) {}, 0, false, ""},
      {"no editor", [](FakeEditHost& h) { h.giveLink = false; }, -1, false, "focus may init link"},
      {"editor cannot take the cell", [](FakeEditHost& h) { h.link->prepares = false; }, -1, false,
       "focus may init link +E scroll place -E released"},
      {"editor does not start", [](FakeEditHost& h) { h.link->starts = false; }, -1, false,
       "focus may init link +E scroll place start -E released"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own view state, host and controller, so one case's flags and states
    // cannot carry into the next.
    TLazyTreeViewState fresh;
    TLazyNode cell{};
    FakeEditHost h(fresh);
    TLazyTreeEditController controller(h, fresh);
    c.setUp(h);
    QStringList reports;
    // While the scope lives, assertion messages land in reports; only the out-of-range column is
    // expected to raise one.
    TLazyTreeAssertScope scope([&](const QString& message) { reports << message; });
    EXPECT_EQ(controller.EditCell(&cell, c.column), c.editing);
    EXPECT_EQ(h.log.join(' '), c.asked);
    EXPECT_EQ(fresh.states.Contains(tsEditing), c.editing);
    EXPECT_EQ(controller.Link() != nullptr, c.editing);  // a refused editor is let go
    EXPECT_EQ(controller.IsEditingNode(&cell), c.editing);
    EXPECT_EQ(reports.size(), c.column == 0 ? 1 : 0);
  }
}

TEST_F(EditController, EndingAnEdit) {
  struct Case {
    const char* name;
    void (*setUp)(FakeEditHost&);
    bool cancel;
    bool result;
    bool stillEditing;
    const char* asked;
  };
  const Case cases[] = {
      // A pending edit ends after the finish and before the cancel.
      {"accepted", [](FakeEditHost&) {}, false, true, false, "finish -E released ended -P"},
      {"editor keeps it open", [](FakeEditHost& h) { h.link->finishes = false; }, false, false, true, "finish -P"},
      {"accepted while the tree goes", [](FakeEditHost& h) { h.destroying = true; }, false, true, false,
       "finish -E released -P"},
      {"cancelled", [](FakeEditHost&) {}, true, true, false, "-P abort -E cancelled released"},
      {"editor refuses to cancel", [](FakeEditHost& h) { h.link->aborts = false; }, true, false, true, "-P abort"},
      // Nobody hears of the edit's end, not even of its state.
      {"cancelled while the tree goes", [](FakeEditHost& h) { h.destroying = true; }, true, true, false,
       "-P release editor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLazyTreeViewState fresh;
    TLazyNode cell{};
    FakeEditHost h(fresh);
    TLazyTreeEditController controller(h, fresh);
    // Every case starts from an open edit and then adds the pending state and its timer, so the
    // end of the edit can be seen clearing both.
    ASSERT_TRUE(controller.EditCell(&cell, -1));
    fresh.states += TLazyTreeStates{tsEditPending};
    h.timers.insert(EditTimer);
    // Cleared so that only the calls made while ending the edit are compared.
    h.log.clear();
    c.setUp(h);
    EXPECT_EQ(c.cancel ? controller.Abort() : controller.Finish(), c.result);
    EXPECT_EQ(h.log.join(' '), c.asked);
    // The pending state goes in every case, even when the editor refuses and the edit stays open.
    EXPECT_FALSE(fresh.states.Contains(tsEditPending));
    EXPECT_EQ(controller.IsEditing(), c.stillEditing);
    EXPECT_EQ(controller.Link() != nullptr, c.stillEditing);
    // Only the cancelling path is checked for stopping the edit timer.
    if (c.cancel) {
      EXPECT_EQ(h.timers.count(EditTimer), 0u);
    }
  }
}

// While one edit is open, EditCell on another node answers true without asking the host anything,
// and the first node stays the edited one.
TEST_F(EditController, ASecondEditWaitsForTheFirst) {
  ASSERT_TRUE(edit.EditCell(&node, -1));
  host.log.clear();
  TLazyNode other{};
  EXPECT_TRUE(edit.EditCell(&other, -1));  // still the first one
  EXPECT_TRUE(host.log.isEmpty());
  EXPECT_EQ(edit.Node(), &node);
  EXPECT_FALSE(edit.IsEditingNode(&other));
}

// DropSilently tells the editor to release and nothing else: no state change reaches the host, and
// neither "ended", "cancelled" nor "released" is logged. Yet both states, the link, the node and
// every timer are cleared.
TEST_F(EditController, DroppingEndsEverythingSilently) {
  ASSERT_TRUE(edit.EditCell(&node, -1));
  view.states += TLazyTreeStates{tsEditPending};
  host.timers.insert(EditTimer);
  host.log.clear();
  edit.DropSilently();
  EXPECT_EQ(host.log, QStringList{"release editor"});
  EXPECT_FALSE(view.states.Intersects({tsEditing, tsEditPending}));
  EXPECT_EQ(edit.Link(), nullptr);
  EXPECT_EQ(edit.Node(), nullptr);
  EXPECT_TRUE(host.timers.empty());
  // Nothing open: accepting reports the edit ended, cancelling that there was nothing.
  EXPECT_TRUE(edit.Finish());
  EXPECT_FALSE(edit.Abort());
}

}  // namespace
