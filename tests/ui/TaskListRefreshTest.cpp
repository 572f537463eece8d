// A change refreshes the task list by the work of the change alone, and leaves it as the
// whole pass would: every row filtered again, the rows sorted by the options' keys, the
// columns fitted over all visible rows, the tabs built again. Random sequences of every
// kind of change, each followed by the whole pass's result worked out from scratch.
#include "core/TdAppTestSupport.h"

#include "FakeMainDialogs.h"
#include "ViewRefresh.h"
#include "core/BTodo.h"
#include "core/TdApp.h"
#include "platform/FormatSettings.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyStringTree.h"
#include "treeview/LazyTreeColumns.h"
#include "treeview/LazyTreeHeader.h"
#include "ui/ColumnFit.h"
#include "ui/TaskCellTexts.h"
#include "ui/TaskCompare.h"
#include "ui/TaskFilter.h"
#include "ui/TaskRowState.h"
#include "ui/TdCommon.h"
#include "ui/TdMainModel.h"
#include "ui/TdTaskTree.h"
#include "ui/TdTreeHelpers.h"
#include "ui/TextWidthBound.h"

#include <QPlainTextEdit>
#include "controls/TabRowBar.h"
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <random>

using DateTime::EncodeDateTime;

namespace {

// The options of one sequence; the rest are the defaults.
struct Sequence {
  const char* name;
  int tasks;
  int changes;
  // Columns are fitted on every change; widths are only checked against a fresh fit on these steps
  // and the last.
  int widthsEvery;  // the widths are worked out afresh every so many changes
  // Applied in Show on top of the defaults that Show sets.
  std::function<void(TTdAppOptions&)> options;
};

class TaskListRefreshTest : public ::testing::TestWithParam<Sequence> {
protected:
  const TDateTime now = EncodeDateTime(2024, 3, 10, 12, 0);
  FakeDesktop desktop;
  DataFolderPin data;
  ClockPin clock{now};
  FormatPin formats;
  std::unique_ptr<TTodoAppHandler> handler;
  FakeMainDialogs dialogs;
  std::unique_ptr<TMainWindowModel> model;
  QWidget window;
  TTabRowBar* tabs = nullptr;
  TLazyStringTree* tree = nullptr;
  QPlainTextEdit* notes = nullptr;
  std::unique_ptr<TTaskTreeView> view;
  // A fixed seed makes a failing sequence repeat change for change.
  std::mt19937 rng{20240310};
  TRowStateMeasurer measurer;
  std::unique_ptr<TTaskComparer> comparer;  // the whole pass's order

  TTdAppOptions& Options() { return handler->OptionsHandler().Options(); }
  TTdTodoHandler& Store() { return handler->TodoHandler(); }
  // A value from 0 to n-1.
  int Random(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  void SetUp() override {
    desktop.messageResult = Msg::Yes;  // every question
    handler = std::make_unique<TTodoAppHandler>(nullptr, TTodoAppTimings{25000, 0});
    // Scramble draws categories 0 to 3, resources 0 to 2 and types 0 to 1, one more value than the
    // names added here.
    for (const char* name : {"Work", "home", "Garden"}) handler->CategoryHandler().Items().Add()->Name = name;
    for (const char* name : {"Anna", "Bob"}) handler->ResourceHandler().Items().Add()->Name = name;
    handler->TypeHandler().Items().Add()->Name = QStringLiteral("Call");
    model = std::make_unique<TMainWindowModel>(*handler, dialogs);
  }

  QString Title() {
    static const char* const words[] = {"call", "Call", "invoice", "Müller", "report", "fix", "a", "zebra", "Plan"};
    QString title;
    // One to four words from nine, among them "call" and "Call", which differ only in case, and a
    // word with an umlaut. The trailing space is trimmed.
    for (int i = 0, n = 1 + Random(4); i < n; ++i) title += QString::fromUtf8(words[Random(9)]) + QLatin1Char(' ');
    return title.trimmed();
  }

  // One or a few fields of a task changed at random.
  void Scramble(TTdTodo& t) {
    // Each pass changes one to three fields, each chosen among twelve; the default branch is the
    // twelfth.
    for (int i = 0, n = 1 + Random(3); i < n; ++i) {
      switch (Random(12)) {
        case 0: t.Title = Title(); break;
        case 1: t.Priority = Random(5); break;
        case 2: t.SetStatus(Random(6)); break;
        case 3: t.Category = Random(4); break;
        case 4: t.Resource = Random(3); break;
        case 5: t.Type = Random(2); break;
        // One in five tasks gets 0. The rest get now plus -30 to 59 whole days, plus half a day.
        case 6: t.Due = Random(5) == 0 ? 0.0 : now + Random(90) - 30 + 0.5; break;
        case 7: t.SetFlagged(!t.Flagged()); break;
        case 8: t.Notes = Random(2) ? QString() : Title() + QStringLiteral("\nmore"); break;
        case 9: t.SetIsTemplate(Random(8) == 0); break;
        // Percent is 0, 25, 50, 75 or 100.
        case 10: t.Percent = static_cast<uint8_t>(Random(5) * 25); break;
        default: t.Created = now - Random(400); break;
      }
    }
  }

  void AddTasks(int count) {
    for (int i = 0; i < count; ++i) {
      TTdTodo& t = *Store().AddTodo();
      // IDs come from the store's LastId, so they are unique and rising. The order checks depend
      // on this, since they match tasks by ID.
      t.ID = ++Store().LastId;
      t.Title = Title();
      t.SetStatus(tsOpen);
      t.Due = now + 1;
      Scramble(t);
    }
  }

  void Show(const std::function<void(TTdAppOptions&)>& options) {
    TTdAppOptions& o = Options();
    o.AutoFitColumns = true;
    o.ShowNumbersOnTabs = true;
    o.DisplayID = o.DisplayCategory = o.DisplayTextCategory = o.DisplayResource = o.DisplayNotes = true;
    o.DisplayDaysLeft = o.DisplayType = o.DisplayTextType = true;
    options(o);
    // Reset after the options are set, so the measurer works from the options the view will use.
    measurer.Reset(o);
    auto* layout = new QVBoxLayout(&window);
    tabs = new TTabRowBar(&window);
    tree = new TLazyStringTree(&window);
    notes = new QPlainTextEdit(&window);
    layout->addWidget(tabs);
    layout->addWidget(tree);
    layout->addWidget(notes);
    view = std::make_unique<TTaskTreeView>(*handler, tree, tabs, notes, CommonModule());
    // The view takes its time from the fixed now, as the expected values do.
    view->Now = [this] { return now; };
    TTaskTreeView::TRequests& requests = view->Requests;
    // Each request goes through the model and then Refresh, as the main window would route it. A
    // check-box click therefore refreshes through Check with no call in the test.
    requests.Check = [this](TTdTodo& task, bool done) { Refresh(model->SetTaskDone(task, done)); };
    requests.Rename = [this](TTdTodo& task, const QString& text) { Refresh(model->RenameTask(task, text)); };
    requests.ToggleFlag = [this](TTdTodo& task) { Refresh(model->ToggleFlag(task)); };
    requests.WriteNotes = [this](TTdTodo& task, const QString& text) { Refresh(model->SetNotes(task, text)); };
    requests.Refresh = [this](TMainChange change) { Refresh(std::move(change)); };
    view->Setup();
    view->ApplyViewSettings();
    // The first fill of the list, before any change.
    Refresh(TMainChange(TListEvent::Started));
    window.resize(900, 600);
  }

  void Refresh(TMainChange change) { RefreshView(*view, Options(), std::move(change)); }

  // ---- What the whole pass gives --------------------------------------------------

  std::vector<TTdTodo*> Rows() {
    std::vector<TTdTodo*> rows;
    // Raw order includes filtered-out rows; VisibleRows walks only the shown ones.
    for (PLazyNode n = tree->GetFirstRaw(); n; n = tree->GetNextRaw(n)) rows.push_back(view->TaskOf(n));
    return rows;
  }
  std::vector<TTdTodo*> VisibleRows() {
    std::vector<TTdTodo*> rows;
    for (PLazyNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n)) rows.push_back(view->TaskOf(n));
    return rows;
  }
  static std::vector<int> Ids(const std::vector<TTdTodo*>& tasks) {
    std::vector<int> ids;
    for (const TTdTodo* t : tasks) ids.push_back(t ? t->ID : -1);
    return ids;
  }

  // What the list stood at before a change: the rows' order (by id: a task's address may
  // be taken by a new one), the tab, the focused row and its visible neighbours.
  struct Before {
    std::vector<int> order;
    int tab = -1;
    int focused = -1, after = -1, before = -1;
    int anchor = -1, anchorAfter = -1, anchorBefore = -1;  // the row a command is on
  };

  int IdOf(PLazyNode node) {
    const TTdTodo* task = node ? view->TaskOf(node) : nullptr;
    return task ? task->ID : -1;
  }

  // A target is passed only for a check-box change, whose row may hide itself once checked. Its
  // visible neighbours are kept to find where the focus goes next.
  Before Remember(const TTdTodo* target = nullptr) {
    Before b;
    b.order = Ids(Rows());
    b.tab = tabs->currentIndex();
    PLazyNode focused = tree->FocusedNode();
    if (focused && tree->GetNodeVisible(focused)) {
      b.focused = IdOf(focused);
      b.after = IdOf(tree->GetNextVisible(focused));
      b.before = IdOf(tree->GetPreviousVisibleNode(focused));
    }
    PLazyNode anchor = target ? view->NodeOf(target) : nullptr;
    if (anchor && tree->GetNodeVisible(anchor)) {
      b.anchor = target->ID;
      b.anchorAfter = IdOf(tree->GetNextVisible(anchor));
      b.anchorBefore = IdOf(tree->GetPreviousVisibleNode(anchor));
    }
    return b;
  }

  // What a change was, as the whole pass needs it.
  struct Done {
    const char* kind = "";
    // Set only by archiving, whose rows come back in the store's order.
    bool reset = false;       // the rows made afresh in the store's order
    bool tabChosen = false;   // the user chose the tab
    int target = -1;          // the row the command puts the focus on
    bool focusedChanged = false;  // the focused task was changed or removed
  };

  void ExpectWholePass(const Before& b, const Done& d, bool widths, const std::string& step) {
    const TTdAppOptions& o = Options();
    const TDateTime today = DateTime::DateOf(now);
    std::unordered_map<int, TTdTodo*> byId;
    byId.reserve(static_cast<size_t>(Store().TaskCount()));
    // Tasks are looked up by ID, since a recorded ID may no longer be in the store.
    for (const auto& t : Store().Todos()) byId[t->ID] = t.get();

    // The tabs built again, the tab kept by its index.
    const std::vector<TQuickFilterTab> wantTabs =
        BuildQuickFilterTabList({&Store(), &handler->CategoryHandler(), &handler->ResourceHandler(),
                                 &handler->TypeHandler()},
                                o, FormatSettings(), today);
    ASSERT_EQ(view->QuickFilterTabs(), wantTabs) << step;
    ASSERT_EQ(tabs->count(), static_cast<int>(wantTabs.size())) << step;
    for (int i = 0; i < tabs->count(); ++i) ASSERT_EQ(tabs->tabText(i), wantTabs[static_cast<size_t>(i)].Text) << step;
    // The tab the user picked stands; otherwise the earlier index is kept, as ReselectTab keeps it
    // without a reset.
    const int tab = d.tabChosen ? tabs->currentIndex() : ReselectTab(b.tab, static_cast<int>(wantTabs.size()), false);
    ASSERT_EQ(tabs->currentIndex(), tab) << step;
    TTabFilter filter;
    filter.Active = tab >= 0;
    if (filter.Active) filter.Value = wantTabs[static_cast<size_t>(tab)].Value;

    // Every row filtered and sorted: the rows that stayed in their order, new ones
    // last (or the store's order for rows made afresh), then a stable sort.
    std::vector<TTdTodo*> want;
    if (d.reset) {
      for (const auto& t : Store().Todos()) want.push_back(t.get());
    } else {
      std::unordered_set<int> listed;
      for (int id : b.order)
        if (byId.count(id)) {
          want.push_back(byId[id]);
          listed.insert(id);
        }
      for (const auto& t : Store().Todos())
        if (!listed.count(t->ID)) want.push_back(t.get());
    }
    if (o.SortElement1 != kNoSortElement) {
      // Keys prepared again collate only the titles changed since.
      if (!comparer) comparer = std::make_unique<TTaskComparer>(view->Context());
      comparer->PrepareKeys(Store().Todos(), 1);
      // A stable sort keeps that prior order among tied tasks, so the incremental refresh must
      // break ties the same way. SortAsc1 flips the whole comparison.
      std::stable_sort(want.begin(), want.end(), [&](const TTdTodo* x, const TTdTodo* y) {
        const int c = comparer->CompareForSort(NoColumn, *x, *y);
        return o.SortAsc1 ? c < 0 : c > 0;
      });
    }
    ASSERT_EQ(Ids(Rows()), Ids(want)) << step;
    std::vector<TTdTodo*> visible;
    for (PLazyNode n = tree->GetFirstRaw(); n; n = tree->GetNextRaw(n)) {
      const TTdTodo& t = *view->TaskOf(n);
      const bool passes = IsTaskVisible(t, o, filter, today);
      ASSERT_EQ(tree->GetNodeVisible(n), passes) << step << ", task " << t.ID;
      // Each row's height and check state must follow the task as it now stands, not as it was
      // before the change.
      ASSERT_EQ(n->NodeHeight, RowHeight(TaskRowState(t, o, now), o)) << step << ", task " << t.ID;
      ASSERT_EQ(n->CheckState, t.IsOK() ? csCheckedNormal : csUncheckedNormal) << step << ", task " << t.ID;
      if (passes) visible.push_back(view->TaskOf(n));
    }
    ASSERT_EQ(tree->VisibleCount(), visible.size()) << step;

    // The focus: the command's row when it shows; else the focused row; else the row
    // after the one that went, else the one before; else the first row.
    const std::unordered_set<const TTdTodo*> shown(visible.begin(), visible.end());
    const auto shows = [&](int id) { return id >= 0 && byId.count(id) && shown.count(byId[id]); };
    int focus = -1;
    // The chain tried in order, from the command's own row down to the first visible row.
    if (shows(d.target)) focus = d.target;
    else if (d.target >= 0 && d.target == b.anchor) focus = shows(b.anchorAfter) ? b.anchorAfter : b.anchorBefore;
    else if (shows(b.focused)) focus = b.focused;
    else if (d.focusedChanged) focus = shows(b.after) ? b.after : b.before;
    if (!shows(focus)) focus = visible.empty() ? -1 : visible.front()->ID;
    const TTdTodo* selected = view->SelectedTask();
    ASSERT_EQ(selected ? selected->ID : -1, focus) << step;
    // The notes pane must follow the focused task, and be empty when nothing is focused.
    ASSERT_EQ(view->MemoTask, focus >= 0 ? byId[focus] : nullptr) << step;

    if (!widths) return;
    // The columns fitted over all visible rows, every text measured.
    TColumnFitter fresh(measurer, std::numeric_limits<int>::max());
    const TColumnWidths& largest = fresh.LargestTexts(
        [&](const std::function<void(const TTdTodo&)>& visit) {
          for (const TTdTodo* t : visible) visit(*t);
        },
        view->Context());
    TLazyTreeColumns& columns = tree->Header().Columns();
    for (int k = 0; k < kColumnCount; ++k) {
      // Hidden columns are not checked.
      if (!columns[k]->Visible()) continue;
      const int measured = MeasuredColumnWidth(largest[static_cast<size_t>(k)], tree->TextMargin());
      ASSERT_EQ(columns[k]->Width(), FitColumnWidth(k, measured, o, view->ColumnMinWidths[static_cast<size_t>(k)]))
          << step << ", column " << k;
    }
  }

  // ---- Changes, as a user makes them ----------------------------------------------

  TTdTodo* RandomVisible() {
    const std::vector<TTdTodo*> rows = VisibleRows();
    return rows.empty() ? nullptr : rows[static_cast<size_t>(Random(static_cast<int>(rows.size())))];
  }
  // The row a command works on: selected as a click selects it.
  TTdTodo* Select() {
    TTdTodo* task = RandomVisible();
    if (task) FocusNode(tree, view->NodeOf(task));
    return task;
  }

  // One change of a kind picked at random; false when it had nothing to work on.
  bool RandomChange(Done& d, Before& b) {
    static const char* const kinds[] = {"add",    "edit",   "delete",    "undo",        "check",  "rename",
                                        "flag",   "notes",  "reminders", "another tab", "filter", "header click",
                                        "find",   "archive", "sort keys"};
    // Kinds 0 (add), 3 (undo) and 8 onward need no row. The rest pick a visible row and give up
    // when none shows.
    const int kind = Random(static_cast<int>(std::size(kinds)));
    d.kind = kinds[kind];
    TTdTodo* task = kind == 0 || kind == 3 || kind >= 8 ? nullptr : Select();
    if (kind != 0 && kind != 3 && kind < 8 && !task) return false;
    b = Remember(kind == 4 ? task : nullptr);
    const auto focused = [&] { d.focusedChanged = true; };
    switch (kind) {
      case 0: {
        // The fake add dialog gives the new task a random title and fields, and accepts.
        dialogs.onEditTodo = [this](TTdTodo& t, bool) {
          t.Title = Title();
          Scramble(t);
          return true;
        };
        // The selected tab's value goes with the new task, or none when no tab is selected.
        const std::optional<int32_t> tabValue =
            tabs->currentIndex() >= 0 ? std::optional<int32_t>(tabs->tabData(tabs->currentIndex()).toInt())
                                      : std::nullopt;
        TMainChange change = model->AddTask(now, tabValue);
        if (change.FocusTask) d.target = change.FocusTask->ID;
        Refresh(std::move(change));
        break;
      }
      case 1:
        dialogs.onEditTodo = [this](TTdTodo& t, bool) {
          Scramble(t);
          return true;
        };
        focused();
        Refresh(model->EditTask(*task));
        break;
      case 2:
        focused();
        Refresh(model->DeleteTask(*task));
        break;
      case 3: {
        TMainChange change = model->UndoDelete();
        if (change.FocusTask) d.target = change.FocusTask->ID;
        Refresh(std::move(change));
        break;
      }
      case 4: {
        // A check box of any visible row, clicked or keyed.
        d.target = task->ID;
        focused();
        // The row's check state is set directly; the view's own handling then calls Check, which
        // refreshes.
        tree->SetNodeCheckState(view->NodeOf(task), task->IsOK() ? csUncheckedNormal : csCheckedNormal);
        break;
      }
      case 5:
        focused();
        // Half the time the new text starts with "[template] ". The trailing space is part of the
        // text given.
        Refresh(model->RenameTask(*task, (Random(2) ? QStringLiteral("[template] ") : QString()) + Title() + " "));
        break;
      case 6:
        focused();
        Refresh(model->ToggleFlag(*task));
        break;
      case 7:
        focused();
        Refresh(model->SetNotes(*task, Title()));
        break;
      case 8: {
        // A reminder pass: the tasks answered in their windows changed, instances added.
        TTaskChange change;
        // Up to two random tasks are edited and their changes merged. Editing the focused row
        // counts as a change to the focused task.
        for (int i = 0, n = Random(3); i < n && Store().TaskCount() > 0; ++i) {
          TTdTodo& t = *Store().GetTodo(Random(Store().TaskCount()));
          if (&t == view->TaskOf(tree->FocusedNode())) focused();
          change |= handler->EditTask(t, [this](TTdTodo& x) {
            Scramble(x);
            return true;
          });
        }
        const int added = Random(3);
        AddTasks(added);
        change |= TTaskChange::Appended(added);
        TMainChange changed(std::move(change));
        // Appended tasks go to the end of the store, and the last one gets the focus.
        if (added > 0) {
          changed.FocusTask = Store().GetTodo(Store().TaskCount() - 1);
          d.target = changed.FocusTask->ID;
        }
        Refresh(std::move(changed));
        break;
      }
      case 9:
        if (tabs->count() == 0) return false;
        d.tabChosen = true;
        // Changing the tab directly, as a click would, marks the tab as the user's choice.
        tabs->setCurrentIndex(Random(tabs->count()));
        break;
      case 10: Refresh(model->ToggleFilter()); break;
      case 11: {
        static const int columns[] = {tcDone, tcID, tcTitle, tcCategory, tcPriority, tcCreated, tcDue,
                                      tcStatus, tcFlag,  tcResource, tcType};
        // A left click on a random column header, which refreshes through the view's own requests.
        view->TaskTreeHeaderClick(columns[Random(static_cast<int>(std::size(columns)))], Qt::LeftButton);
        break;
      }
      case 12: {
        // Searches for the first three letters of a random title. The hit may be null, and then no
        // target is set.
        TTdTodo* hit = view->FindNextTask(Title().left(3));
        if (hit) d.target = hit->ID;
        TMainChange change(TListEvent::FocusMoved, hit);
        change.Status = true;
        Refresh(std::move(change));
        break;
      }
      case 13:
        if (Random(8) != 0) return false;  // now and then
        d.reset = true;
        focused();
        Refresh(model->ArchiveClosed());
        break;
      default:
        // The fake sort dialog picks the first and second keys, either of which may be none, and a
        // direction.
        dialogs.onSort = [this](TTdAppOptions& o) {
          static const int keys[] = {tcTitle, tcDue, tcPriority, tcCategory, kNoSortElement};
          o.SortElement1 = keys[Random(5)];
          o.SortElement2 = keys[Random(5)];
          o.SortAsc1 = Random(2) == 0;
          return true;
        };
        Refresh(model->EditSort());
        break;
    }
    return true;
  }
};

TEST_P(TaskListRefreshTest, EveryChangeLeavesTheListAsTheWholePassWould) {
  const Sequence& setup = GetParam();
  AddTasks(setup.tasks);
  Show(setup.options);
  // The starting state is checked with widths before any change.
  ExpectWholePass(Remember(), {}, true, "the start");
  for (int step = 0; step < setup.changes; ++step) {
    Done done;
    Before before;
    // A change with nothing to work on uses up its step without a check.
    if (!RandomChange(done, before)) continue;
    ExpectWholePass(before, done, step % setup.widthsEvery == 0 || step == setup.changes - 1,
                    "change " + std::to_string(step) + " (" + done.kind + ")");
    // Stops at the first fatal failure, since every later step would build on a wrong list.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TaskListRefreshTest,
    ::testing::Values(
        Sequence{"PriorityTabsTitleOrderFilterOfOpenTasks", 300, 600, 1,
              [](TTdAppOptions& o) {
                o.QuickFilterMode = 2;
                o.HideZeroTabs = true;
                o.SortElement1 = tcTitle;
                // Cancelled and OK are left out of the status set.
                o.FilterStatus = {tsCreated, tsOpen, tsWaiting, tsOnHold};
                o.FilterOn = true;
              }},
        Sequence{"DayTabsDueDescendingFlaggedFilter", 300, 600, 1,
              [](TTdAppOptions& o) {
                o.QuickFilterMode = 6;
                o.SortElement1 = tcDue;
                o.SortElement2 = tcPriority;
                o.SortAsc1 = false;
                o.FilterFlagMode = 2;
                o.ViewTemplates = false;
              }},
        Sequence{"NoTabsUnsorted", 300, 400, 1,
              [](TTdAppOptions& o) {
                o.QuickFilterMode = 0;
                o.SortElement1 = kNoSortElement;
                o.FilterCategoryIncl = {1, 2};
              }},
        Sequence{"ThousandsOfChangesOverThousandsOfTasks", 2000, 2000, 20,
              [](TTdAppOptions& o) {
                o.QuickFilterMode = 3;
                o.HideZeroTabs = true;
                o.SortElement1 = tcCategory;
                o.SortElement2 = tcTitle;
                o.FilterStatus = {tsOpen, tsWaiting};
              }}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

}  // namespace
