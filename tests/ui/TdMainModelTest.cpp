// The main window's commands without the window: each kind of change a command makes,
// the groups it reports and the refreshes the window runs for them.
#include "core/TdAppTestSupport.h"

#include "FakeMainDialogs.h"
#include "core/TdApp.h"
#include "support/ContextPins.h"
#include "support/FakeDesktop.h"
#include "ui/TdMainModel.h"

#include <gtest/gtest.h>

#include <ostream>

// gtest finds this overload by argument lookup and uses it to print a step in a failure message.
// The name is picked by the step's numeric value, so the list must follow the enumerators' order.
// It covers values 0 to 14 only.
void PrintTo(TRefreshStep step, std::ostream* os) {
  static const char* const names[] = {"ViewSettings", "FilterButton", "TemplatesCheck", "StayOnTop", "Tray",
                                      "LookupNames",  "Rows",         "Tabs",           "TabCounts", "Refilter",
                                      "Sort",         "FitColumns",   "Focus",          "Notes",     "Status"};
  *os << names[static_cast<size_t>(step)];
}

// Prints the set bits of the groups as their indices. For example, Bits() of 0b101 prints "{ 0 2
// }", so a mismatch shows which groups differ.
void PrintTo(const TChangeGroups& groups, std::ostream* os) {
  *os << "{";
  // Checks bits 0 to 31 one by one. A bit above 31 would not be printed.
  for (unsigned i = 0; i < 32; ++i)
    if (groups.Bits() & (1u << i)) *os << " " << i;
  *os << " }";
}

namespace {

using G = TChangeGroup;
using S = TRefreshStep;
using LookupEditor::TLookupKind;

// Each call to Start replaces the handler and the model, so a test that loops over rows gets a
// fresh pair for every row. The desktop, the data folder and the dialogs fake stay for the whole
// test.
class MainModelTest : public ::testing::Test {
protected:
  // The baseline options are set first and the row's change second, so a row can override them. An
  // empty change is skipped. The returned reference is valid until the next Start.
  TMainWindowModel& Start(const std::function<void(TTdAppOptions&)>& change) {
    // Any question the code asks is answered Yes, unless a test sets another answer later.
    desktop.messageResult = Msg::Yes;  // every question
    handler = std::make_unique<TTodoAppHandler>();
    handler->EditOptions([&](TTdAppOptions& o) {
      // The expected steps assume this baseline. With tabs off (0), Tabs and TabCounts appear only
      // where a change forces them. With fitting on, FitColumns appears in the refreshes.
      o.QuickFilterMode = 0;
      o.AutoFitColumns = true;
      if (change) change(o);
    });
    // The model is built after the options are in place, so it starts from the options the row
    // asked for.
    model = std::make_unique<TMainWindowModel>(*handler, dialogs);
    return *model;
  }

  FakeDesktop desktop;  // answers the questions; no box shows
  DataFolderPin data;
  FakeMainDialogs dialogs;
  // The model is declared after the handler, so it is destroyed before the handler it was built
  // on.
  std::unique_ptr<TTodoAppHandler> handler;
  std::unique_ptr<TMainWindowModel> model;
};

using OptionsChange = std::function<void(TTdAppOptions&)>;
using ModelCommand = std::function<TMainChange(TMainWindowModel&, FakeMainDialogs&)>;

// The options dialog answering OK after the change.
ModelCommand WithOptionsDialog(OptionsChange change) {
  // The returned command installs an options dialog that applies the change and answers OK. The
  // folder-move callback answers true, so a folder change in the options goes ahead.
  return [change](TMainWindowModel& m, FakeMainDialogs& d) {
    d.onOptions = [change](TTdAppOptions& o) {
      change(o);
      return true;
    };
    return m.EditOptions([](const QString&, const QString&) { return true; });
  };
}

// Does the same for the filter dialog. EditFilter is given no move callback.
ModelCommand WithFilterDialog(OptionsChange change) {
  return [change](TMainWindowModel& m, FakeMainDialogs& d) {
    d.onFilter = [change](TTdAppOptions& o) {
      change(o);
      return true;
    };
    return m.EditFilter();
  };
}

// A new task's editor answering OK.
ModelCommand Confirmed(std::function<TMainChange(TMainWindowModel&)> command) {
  // The editor accepts the task as it is, so a new task is added with the fields it was opened
  // with.
  return [command](TMainWindowModel& m, FakeMainDialogs& d) {
    d.onEditTodo = [](TTdTodo&, bool) { return true; };
    return command(m);
  };
}

// A command on an open task of the store.
ModelCommand OnATask(std::function<TMainChange(TMainWindowModel&, FakeMainDialogs&, TTdTodo&)> command) {
  // A task is added first through an accepting editor. The editor is then cleared, so the command
  // under test sees no editor unless it sets one itself. The const_cast is there because FocusTask
  // points to a const task.
  return [command](TMainWindowModel& m, FakeMainDialogs& d) {
    d.onEditTodo = [](TTdTodo&, bool) { return true; };
    const TMainChange added = m.AddTask(0, std::nullopt);
    d.onEditTodo = nullptr;
    return command(m, d, *const_cast<TTdTodo*>(added.FocusTask));
  };
}

// The lookup callback receives the default id and the include list from the options. The third
// array is ignored. Returning true answers OK.
ModelCommand WithListEditor(TLookupKind kind, std::function<void(int32_t&, TIdArray&)> change) {
  return [kind, change](TMainWindowModel& m, FakeMainDialogs& d) {
    d.onLookup = [change](int32_t& id, TIdArray& include, TIdArray&) {
      change(id, include);
      return true;
    };
    return m.EditLookupList(kind);
  };
}

TEST_F(MainModelTest, EachChangeReportsItsGroupsAndTheWindowRefreshesByThem) {
  // The list shown afresh after a change of the filter or the tabs.
  const TRefreshSteps afresh = {S::Refilter, S::Sort, S::FitColumns, S::Focus, S::Notes, S::Status};
  // Joins two step lists, keeping their order. For example, with({S::Tabs}, afresh) gives Tabs
  // followed by the six steps of afresh.
  const auto with = [](TRefreshSteps before, const TRefreshSteps& after) {
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  // Each row has a label for the trace, an options change made before the model starts, the
  // command, the groups it must report and the refresh steps those groups and the options must
  // produce.
  const struct {
    const char* change;
    OptionsChange before;
    ModelCommand command;
    TChangeGroups groups;
    TRefreshSteps steps;
  } rows[] = {
      {"templates shown, no tabs", {}, [](TMainWindowModel& m, FakeMainDialogs&) { return m.ToggleTemplates(); },
       {G::Templates}, with({S::TemplatesCheck}, afresh)},
      {"templates shown, the tabs count them", [](TTdAppOptions& o) { o.QuickFilterMode = 1; },
       [](TMainWindowModel& m, FakeMainDialogs&) { return m.ToggleTemplates(); }, {G::Templates},
       with({S::TemplatesCheck, S::Tabs}, afresh)},
      {"filter switched", {}, [](TMainWindowModel& m, FakeMainDialogs&) { return m.ToggleFilter(); },
       {G::FilterSwitch}, with({S::FilterButton}, afresh)},
      {"filter criteria while the filter is off", {}, WithFilterDialog([](TTdAppOptions& o) { o.FilterStatus = {1}; }),
       {G::Filter}, {S::Status}},
      {"filter criteria while the filter is on",
       [](TTdAppOptions& o) {
         // The filter is on with a status criterion, so changing the criterion must re-filter the
         // list (afresh). In the row before, where the filter is off, only Status is refreshed.
         o.FilterOn = true;
         o.FilterStatus = {1};
       },
       WithFilterDialog([](TTdAppOptions& o) { o.FilterStatus = {2}; }), {G::Filter}, afresh},
      {"the filter left without criteria goes off",
       [](TTdAppOptions& o) {
         // The criterion is cleared while the filter is on. The model turns the filter off as
         // well, which is why FilterSwitch joins Filter and the FilterButton step appears.
         o.FilterOn = true;
         o.FilterStatus = {1};
       },
       WithFilterDialog([](TTdAppOptions& o) { o.FilterStatus.clear(); }), {G::FilterSwitch, G::Filter},
       with({S::FilterButton}, afresh)},
      {"sort keys",
       {},
       [](TMainWindowModel& m, FakeMainDialogs& d) {
         // Turns round the first sort key's direction. Only the sort and the status line refresh;
         // the rows are not filtered again.
         d.onSort = [](TTdAppOptions& o) {
           o.SortAsc1 = !o.SortAsc1;
           return true;
         };
         return m.EditSort();
       },
       {G::Sort}, {S::Sort, S::Status}},
      {"grid lines", {}, WithOptionsDialog([](TTdAppOptions& o) { o.ShowHorzGridLines = !o.ShowHorzGridLines; }),
       {G::View}, with({S::ViewSettings, S::Tabs}, afresh)},
      {"tool bar captions", {}, WithOptionsDialog([](TTdAppOptions& o) { o.ButtonText = !o.ButtonText; }),
       {G::Toolbar}, with({S::ViewSettings, S::Tabs}, afresh)},
      {"a column shown and the header font",
       {},
       WithOptionsDialog([](TTdAppOptions& o) {
         // One dialog changes two kinds of option. Both groups are reported, and the steps come
         // out the same as for a single view change.
         o.DisplayID = !o.DisplayID;
         o.ColHeaderFont.Size += 2;
       }),
       {G::Fields, G::Fonts}, with({S::ViewSettings, S::Tabs}, afresh)},
      {"tab mode", {}, WithOptionsDialog([](TTdAppOptions& o) { o.QuickFilterMode = 2; }), {G::Tabs},
       with({S::Tabs}, afresh)},
      {"tray", {}, WithOptionsDialog([](TTdAppOptions& o) { o.UseSystemTray = !o.UseSystemTray; }), {G::Tray},
       {S::Tray, S::Status}},
      {"stay on top", {}, WithOptionsDialog([](TTdAppOptions& o) { o.AlwaysOnTop = !o.AlwaysOnTop; }),
       {G::StayOnTop}, {S::StayOnTop, S::Status}},
      {"questions and new-task defaults only",
       {},
       WithOptionsDialog([](TTdAppOptions& o) {
         // These options change nothing on screen, so only the status line refreshes.
         o.ConfirmDelete = !o.ConfirmDelete;
         o.DefaultPriority = 4;
       }),
       {G::Confirm, G::Defaults}, {S::Status}},
      {"database folder moved", {},
       WithOptionsDialog([](TTdAppOptions& o) {
         // A folder with a trailing slash is used here. The callback from WithOptionsDialog lets
         // the move happen, so DataFolder is reported.
         o.SpecialDbLocation = true;
         o.DatabaseFolder = QStringLiteral("/elsewhere/");
       }),
       {G::DataFolder}, with({S::LookupNames, S::Tabs}, afresh)},
      {"tabs by the status the filter held: the filter left without criteria goes off",
       [](TTdAppOptions& o) {
         // Both options change in one dialog. The tab mode and the emptied filter together report
         // three groups, and FilterButton comes before Tabs.
         o.FilterOn = true;
         o.FilterStatus = {1};
       },
       WithOptionsDialog([](TTdAppOptions& o) {
         o.QuickFilterMode = 1;
         o.FilterStatus.clear();
       }),
       {G::Tabs, G::FilterSwitch, G::Filter}, with({S::FilterButton, S::Tabs}, afresh)},
      {"options dialog cancelled", {}, [](TMainWindowModel& m, FakeMainDialogs&) {
         // After the reset of dialogs, no options callback is installed, and the row expects no
         // groups and no steps.
         return m.EditOptions([](const QString&, const QString&) { return true; });
       }, {}, {}},
      // A list editor may have deleted entries the tasks used: every row is made afresh.
      {"categories edited", [](TTdAppOptions& o) { o.QuickFilterMode = 3; },
       WithListEditor(TLookupKind::Category, [](int32_t&, TIdArray&) {}), {G::Categories},
       {S::LookupNames, S::Rows, S::Tabs, S::Sort, S::FitColumns, S::Focus, S::Notes, S::Status}},
      {"resource default changed, no column fitting", [](TTdAppOptions& o) { o.AutoFitColumns = false; },
       WithListEditor(TLookupKind::Resource, [](int32_t& id, TIdArray&) { id = 2; }), {G::Defaults, G::Resources},
       {S::LookupNames, S::Rows, S::Tabs, S::Sort, S::Focus, S::Notes, S::Status}},
      {"a type gone from the filter while it is on",
       [](TTdAppOptions& o) {
         // The filter is on with types 1 and 2. The editor narrows the include list to 1, so
         // Filter is reported next to Types and the list is shown afresh.
         o.FilterOn = true;
         o.FilterType = {1, 2};
       },
       WithListEditor(TLookupKind::Type, [](int32_t&, TIdArray& include) { include = {1}; }), {G::Filter, G::Types},
       with({S::LookupNames, S::Rows, S::Tabs}, afresh)},
      {"lookup editor closed without a change", {},
       [](TMainWindowModel& m, FakeMainDialogs&) { return m.EditLookupList(TLookupKind::Resource); }, {}, {}},

      // Tasks: the rows follow the change; the tabs count, the order and the widths follow
      // what the change can move.
      {"new task confirmed", {}, Confirmed([](TMainWindowModel& m) { return m.AddTask(0, std::nullopt); }), {},
       {S::Rows, S::Sort, S::FitColumns, S::Focus, S::Notes, S::Status}},
      {"new task confirmed, tabs by priority", [](TTdAppOptions& o) { o.QuickFilterMode = 2; },
       Confirmed([](TMainWindowModel& m) { return m.AddTask(0, std::nullopt); }), {},
       {S::Rows, S::TabCounts, S::Sort, S::FitColumns, S::Focus, S::Notes, S::Status}},
      {"new task cancelled: Undo Delete offers it", {},
       [](TMainWindowModel& m, FakeMainDialogs&) { return m.AddTask(0, std::nullopt); }, {}, {S::Status}},
      {"priority edited, tabs by status", [](TTdAppOptions& o) { o.QuickFilterMode = 1; },
       OnATask([](TMainWindowModel& m, FakeMainDialogs& d, TTdTodo& t) {
         // The priority change is what must make the row refresh. With tabs by status, TabCounts
         // is not expected.
         d.onEditTodo = [](TTdTodo& edited, bool) {
           // Options saved by an earlier row may have made 4 the new task's priority.
           edited.Priority = edited.Priority == 4 ? 3 : 4;
           return true;
         };
         return m.EditTask(t);
       }),
       {}, {S::Rows, S::Sort, S::FitColumns, S::Focus, S::Notes, S::Status}},
      {"checked off, tabs by due day", [](TTdAppOptions& o) { o.QuickFilterMode = 6; },
       OnATask([](TMainWindowModel& m, FakeMainDialogs&, TTdTodo& t) { return m.SetTaskDone(t, true); }), {},
       {S::Rows, S::TabCounts, S::Sort, S::FitColumns, S::Focus, S::Notes, S::Status}},
      {"edited without a change", {},
       OnATask([](TMainWindowModel& m, FakeMainDialogs& d, TTdTodo& t) {
         // The editor answers OK without touching the task, and the model reports only a Status
         // refresh.
         d.onEditTodo = [](TTdTodo&, bool) { return true; };
         return m.EditTask(t);
       }),
       {}, {S::Status}},
      {"deleted", {}, OnATask([](TMainWindowModel& m, FakeMainDialogs&, TTdTodo& t) { return m.DeleteTask(t); }), {},
       {S::Rows, S::FitColumns, S::Focus, S::Notes, S::Status}},
      {"notes typed, no column fitting", [](TTdAppOptions& o) { o.AutoFitColumns = false; },
       OnATask([](TMainWindowModel& m, FakeMainDialogs&, TTdTodo& t) { return m.SetNotes(t, QStringLiteral("n")); }),
       {}, {S::Rows, S::Status}},
      {"closed tasks archived", {},
       OnATask([](TMainWindowModel& m, FakeMainDialogs&, TTdTodo& t) {
         // The status is set before ArchiveClosed is called, so the row expects Rows and Tabs
         // among the steps.
         t.SetStatus(tsOK);
         return m.ArchiveClosed();
       }),
       {}, {S::Rows, S::Tabs, S::Sort, S::FitColumns, S::Focus, S::Notes, S::Status}},

      // What the user moved in the list.
      {"another tab", {}, [](TMainWindowModel&, FakeMainDialogs&) { return TMainChange(TListEvent::TabSwitched); },
       {}, afresh},
      {"another row", {}, [](TMainWindowModel&, FakeMainDialogs&) { return TMainChange(TListEvent::FocusMoved); },
       {}, {S::FitColumns, S::Notes, S::Status}},
      {"the start", {}, [](TMainWindowModel&, FakeMainDialogs&) { return TMainChange(TListEvent::Started); }, {},
       with({S::Tabs}, afresh)},
  };
  // The rows share one data folder, so options saved by a row can reach the rows after it. Each
  // row still gets fresh dialogs and a fresh model.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.change);
    // The reset clears callbacks and the log left by the row before, so a dialog answers only as
    // this row sets it.
    dialogs = FakeMainDialogs();
    TMainWindowModel& m = Start(row.before);
    const TMainChange change = row.command(m, dialogs);
    EXPECT_EQ(change.Options, row.groups);
    // The steps depend on the options as well as the change. For example, the same confirmed new
    // task adds TabCounts only when the tabs go by priority (mode 2).
    EXPECT_EQ(RefreshSteps(change, handler->Options()), row.steps);
  }
}

TEST_F(MainModelTest, AFolderMoveThatStopsKeepsTheOldFolder) {
  TMainWindowModel& m = Start({});
  // A copy of the options is taken before the dialog, so the check below can compare against the
  // folder settings as they were.
  const TTdAppOptions before = handler->Options();
  dialogs.onOptions = [](TTdAppOptions& o) {
    o.SpecialDbLocation = true;
    o.DatabaseFolder = QStringLiteral("/elsewhere");
    o.ShowVertGridLines = !o.ShowVertGridLines;
    return true;
  };
  QStringList moves;
  // The callback receives the old and the new folder. Returning false stops the move.
  const TChangeGroups groups = m.EditOptions([&](const QString& from, const QString& to) {
    moves << from << to;
    return false;
  });
  // The move is asked with the new folder ending in a slash: "/elsewhere" becomes "/elsewhere/".
  EXPECT_EQ(moves, (QStringList{before.DatabaseFolder, QStringLiteral("/elsewhere/")}));
  EXPECT_EQ(handler->Options().DatabaseFolder, before.DatabaseFolder);
  EXPECT_EQ(handler->Options().SpecialDbLocation, before.SpecialDbLocation);
  // The grid-line change stays while the folder change is taken back, so View is the only group
  // left.
  EXPECT_EQ(groups, TChangeGroups{G::View}) << "only what stayed changed is refreshed";
}

TEST_F(MainModelTest, TheListEditorsWorkOnTheirOwnOptions) {
  const struct {
    TLookupKind kind;
    const char* log;
    // Pointers to members let one loop check that each kind reads and writes its own default and
    // include option.
    int32_t TTdAppOptions::*defaultId;
    TIdArray TTdAppOptions::*include;
  } rows[] = {
      {TLookupKind::Category, "categories", &TTdAppOptions::DefaultCategoryIndex, &TTdAppOptions::FilterCategoryIncl},
      {TLookupKind::Resource, "resources", &TTdAppOptions::DefaultResourceIndex, &TTdAppOptions::FilterResourceIncl},
      {TLookupKind::Type, "types", &TTdAppOptions::DefaultType, &TTdAppOptions::FilterType},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.log);
    dialogs = FakeMainDialogs();
    // Each kind starts with default 1 and include {1}. The callback below checks that it receives
    // exactly these values, then writes 3.
    TMainWindowModel& m = Start([&](TTdAppOptions& o) {
      o.*row.defaultId = 1;
      o.*row.include = {1};
    });
    dialogs.onLookup = [](int32_t& id, TIdArray& include, TIdArray&) {
      EXPECT_EQ(id, 1);
      EXPECT_EQ(include, TIdArray{1});
      id = 3;
      include = {3};
      return true;
    };
    m.EditLookupList(row.kind);
    // The fake logs one entry per editor opened, named by kind.
    EXPECT_EQ(dialogs.log, QStringList{QString::fromLatin1(row.log)});
    EXPECT_EQ(handler->Options().*row.defaultId, 3);
    EXPECT_EQ(handler->Options().*row.include, TIdArray{3});
  }
}

}  // namespace

// Undo Delete asks by the option, except for a new task given up in the editor: that
// one waits untitled and is never added without asking, named as the editor named it.
TEST_F(MainModelTest, AnUntitledUndoCopyIsNeverRestoredUnasked) {
  const struct {
    bool confirmOption;
    const char* title;
    Msg::Button answer;
    const char* question;  // null: none is asked
    bool goesOn;
  } rows[] = {
      {false, "Pay the rent", Msg::No, nullptr, true},
      {true, "Pay the rent", Msg::Yes, "Do you want to restore \"Pay the rent\"?", true},
      {true, "Pay the rent", Msg::Cancel, "Do you want to restore \"Pay the rent\"?", false},
      {false, "", Msg::No, "Do you want to restore \"New Task\"?", false},
      {false, "", Msg::Yes, "Do you want to restore \"New Task\"?", true},
      {true, "", Msg::Cancel, "Do you want to restore \"New Task\"?", false},
      {false, " ", Msg::No, nullptr, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.title) + (row.confirmOption ? ", asking" : ""));
    TMainWindowModel& m = Start([&](TTdAppOptions& o) { o.ConfirmUndoDelete = row.confirmOption; });
    // A task with the row's title is pushed as the undo copy. An empty title gets the question
    // with "New Task" as its name even when the option is off. A title of one space counts as a
    // title.
    TTdTodo copy;
    copy.Title = QString::fromUtf8(row.title);
    handler->TodoHandler().PushUndo(copy);
    // Messages from Start are cleared, so only the question asked by ConfirmUndoDelete is counted.
    desktop.Clear();
    desktop.messageResult = row.answer;
    // The result says whether the restore goes on. No or Cancel on a question stops it, and no
    // question at all lets it go on.
    EXPECT_EQ(m.ConfirmUndoDelete(), row.goesOn);
    if (row.question == nullptr) {
      EXPECT_TRUE(desktop.Messages().empty());
    } else {
      ASSERT_EQ(desktop.Messages().size(), 1u);
      EXPECT_EQ(desktop.Messages()[0].text, QString::fromUtf8(row.question));
      EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Message"));
    }
  }
}
