// The main window over realistic tasks (10k and 100k by default; sizes as arguments),
// each action timed as the user waits for it: from the request, through the event loop,
// until the task list's frame has been painted. Two figures per action: the wall time,
// and the window thread's busy time (its CPU time over the same span), which a busy
// machine does not inflate. Each action kind runs on a window started for it, so its
// first round is the first of its kind after the start, and every round counts.
//
//   add a task     the Add action, queued as a menu or key would queue it (its editor
//                  confirms at once)
//   check off      Space on a row (pressed and released)
//   edit           the Edit action, its editor changing title and priority
//   delete, undo   the Delete action on a row; Undo Delete bringing it back
//   rename         Enter in the title's in-place editor
//   title click    a click on the title's header
//   tab switch     another quick-filter tab (a tab per priority)
//   filter toggle  the filter switch (the filter hides closed tasks)
//   key down       Down on the list;  search letter: a letter the list searches titles by
// Beside ours, in the same run and alternating with it, a tuned QTreeView over a model of
// the same tasks' texts where Qt has the same action (uniform row heights, fixed
// sections, rows held by pointer): add (the title inserted at its place in title
// order), key down, and over a sort-filter proxy the title click (a sort of the proxy)
// and the tab switch and filter toggle (the proxy's filter). Goal: every action within
// 50 ms in its worst round at 100,000 tasks, 300 ms at 1,000,000; keys within a frame.
//
// Ours alone: the start (the window made, shown and its first rows painted) and the full
// save on the way out. The program's timers run at their real intervals, as a user's do.
//
// Usage: main_window_bench [--rounds=N] [--action=NAME] [size ...]
//        main_window_bench --write-data=N FOLDER   the tasks and settings the desktop
//                                                  benchmark (desktop_actions.sh) starts on
#include "PaintWatch.h"
#include "RealisticTasks.h"
#include "SideBySide.h"
#include "core/TdApp.h"
#include "core/TdOption.h"
#include "platform/AppContext.h"
#include "platform/ProcessHeap.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdMain.h"
#include "ui/TdMainDialogs.h"
#include "ui/TdTaskTree.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include "controls/TabRowBar.h"
#include <QTreeView>
#include <QWindow>

#include <time.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kAddedTitle = QStringLiteral("Added in the benchmark");
constexpr double kFrameMs = 1000.0 / 60;

// The window thread's CPU time: the event loop runs on this thread.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Every editor is confirmed at once: a new task gets a title, an edited one a new title
// and another priority.
class ConfirmingDialogs : public TNotAvailableDialogs {
public:
  bool EditTodo(TTodoAppHandler&, TTdTodo& task, bool isNew, bool) override {
    task.Title = isNew ? kAddedTitle : QStringLiteral("Edited %1").arg(++edits_);
    if (!isNew) task.Priority = (task.Priority + 1) % 5;
    return true;
  }

private:
  int edits_ = 0;
};

// Shown, exposed, and with the frames that showing causes painted.
void ShowAndSettle(QWidget& window, TPaintWatch& watch) {
  window.show();
  for (int turn = 0; turn < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++turn)
    watch.WaitBeyond(watch.Paints(), 100);
  watch.Settle();
}

using OptionsEdit = std::function<void(TTdAppOptions&)>;

struct Ours {
  explicit Ours(const QString& folder, const OptionsEdit& options = {})
      : scope(ContextWith([&](TAppContext& c) { c.DataFolder = folder; })),
        handler(std::make_unique<TTodoAppHandler>(nullptr, TTodoAppTimings{})) {
    handler->EditOptions([&options](TTdAppOptions& o) {
      // No question box may wait for an answer, no reminder window come up; a tab per
      // priority over the list (the first selected) and a filter of open tasks, off, as
      // the desktop benchmark has them.
      o.ConfirmDelete = o.ConfirmUndoDelete = o.ConfirmArchive = o.ConfirmExit = false;
      o.UseDTReminder = false;
      o.QuickFilterMode = 2;
      o.FilterStatus = {tsCreated, tsOpen, tsWaiting, tsOnHold};
      if (options) options(o);
    });
    form = std::make_unique<TTodoMainForm>(*handler, &dialogs);
    form->resize(1000, 700);
  }
  ~Ours() {
    form.reset();
    // What the benchmark changed is not the data folder's to keep.
    handler->TodoHandler().SetModified(false);
  }
  TAppContextScope scope;
  ConfirmingDialogs dialogs;
  std::unique_ptr<TTodoAppHandler> handler;
  std::unique_ptr<TTodoMainForm> form;
};

// The peer's rows: the texts of the columns a user sees most, made once.
constexpr int kPeerColumns = 6;
constexpr int kPeerPriority = 3, kPeerStatus = 4;
using PeerRow = std::array<QString, kPeerColumns>;

PeerRow RowOf(const TTdTodo& task) {
  return {task.Title, QString::number(task.Due, 'f', 2), QString::number(task.Category),
          QString::number(task.Priority), QString::number(task.Status), task.Notes.left(40)};
}

class PeerModel : public QAbstractTableModel {
public:
  explicit PeerModel(const TTdTodoList& tasks) {
    rows_.reserve(static_cast<size_t>(tasks.TaskCount()) + 64);
    for (int i = 0; i < tasks.TaskCount(); ++i) rows_.push_back(std::make_unique<PeerRow>(RowOf(*tasks.GetItem(i))));
    std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) { return (*a)[0] < (*b)[0]; });
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kPeerColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return (*rows_[static_cast<size_t>(index.row())])[static_cast<size_t>(index.column())];
  }
  // Inserted behind the rows of an equal title, as a stable sort would place it.
  int Add(const QString& title) {
    PeerRow row;
    row[0] = title;
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), title,
                                     [](const QString& t, const auto& r) { return t < (*r)[0]; });
    const int place = static_cast<int>(at - rows_.begin());
    beginInsertRows({}, place, place);
    rows_.insert(at, std::make_unique<PeerRow>(std::move(row)));
    endInsertRows();
    return place;
  }

private:
  std::vector<std::unique_ptr<PeerRow>> rows_;
};

void TuneView(QTreeView& view) {
  view.setUniformRowHeights(true);
  view.setRootIsDecorated(false);
  view.header()->setStretchLastSection(false);
  view.header()->setSectionResizeMode(QHeaderView::Interactive);
  for (int c = 0; c < kPeerColumns; ++c) view.header()->resizeSection(c, 150);
  view.resize(1000, 700);
}

struct Peer {
  explicit Peer(const TTdTodoList& tasks) : model(tasks) {
    TuneView(view);
    view.setModel(&model);
  }
  PeerModel model;
  QTreeView view;
};

// The same over a sort-filter proxy, for the actions that sort or filter.
struct ProxyPeer {
  explicit ProxyPeer(const TTdTodoList& tasks) : model(tasks) {
    proxy.setSourceModel(&model);
    proxy.setDynamicSortFilter(false);
    TuneView(view);
    view.setModel(&proxy);
  }
  PeerModel model;
  QSortFilterProxyModel proxy;
  QTreeView view;
};

struct TTimes {
  std::vector<double> wall, cpu;
};

// What one action cost: the wall time to the painted frame and the thread's CPU time
// over the same span.
void TimedFrame(TPaintWatch& watch, const std::function<void()>& queued, TTimes& times) {
  watch.Settle();
  const double cpu = ThreadCpuMs();
  times.wall.push_back(Ms([&] {
    queued();
    watch.WaitForFrame();
  }));
  times.cpu.push_back(ThreadCpuMs() - cpu);
}

void Queue(QAction* action) { QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection); }

void PostKey(QWidget* to, int key, const QString& text = {}) {
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// A row of the list, selected as a click selects it, not timed.
void SelectRow(TLazyStringTree& tree, int index) {
  PLazyNode node = tree.GetFirstVisible();
  for (int i = 0; i < index && node; ++i) node = tree.GetNextVisible(node);
  if (!node) node = tree.GetFirstVisible();
  tree.setFocus();
  tree.SetFocusedNode(node);
  tree.SetNodeSelected(node, true);
}

// The goal of an action at a size: the worst round within 50 ms at 100,000 tasks and
// within 300 ms at 1,000,000; keys within a frame.
double GoalMs(bool key, int size) {
  if (key) return kFrameMs;
  return size > 100000 ? 300 : 50;
}

void PrintAction(const char* what, int size, const TTimes& ours, const TTimes* peer, bool key) {
  const double goal = GoalMs(key, size);
  const char* goalText = key ? "one frame (16.7 ms)" : size > 100000 ? "300 ms" : "50 ms";
  for (const bool cpu : {false, true}) {
    const TSpread mine = Spread(cpu ? ours.cpu : ours.wall);
    std::printf("%-14s %8d %-4s", what, size, cpu ? "cpu" : "wall");
    PrintSpread("ours", mine);
    if (peer) {
      const TSpread theirs = Spread(cpu ? peer->cpu : peer->wall);
      PrintSpread("QTreeView", theirs);
      std::printf("  ours/QTreeView %.2fx", theirs.median > 0 ? mine.median / theirs.median : 0.0);
    }
    std::printf("  load %s  goal %s: worst/goal %.2fx\n", LoadAverage().c_str(), goalText, mine.high / goal);
  }
  std::fflush(stdout);
}

// Rounds of an action on a window started for it, ours and the peer's alternating.
struct TAction {
  const char* name;
  OptionsEdit options;  // the window's options
  bool key = false;     // a key press, whose goal is a frame
  // Untimed preparation before round `round` (ours), then what is queued and timed.
  std::function<void(Ours&, int round)> prepare;
  std::function<void(Ours&, int round)> run;
  // The peer's side, when Qt has the action; a proxy peer for sorting and filtering.
  bool proxy = false;
  std::function<void(QTreeView&, PeerModel&, QSortFilterProxyModel*, int round)> peer;
};

void RunAction(const TAction& action, const QString& folder, int size, int rounds, bool withPeer) {
  Ours ours(folder, action.options);
  TLazyStringTree& tree = ours.form->TaskTree();
  TPaintWatch ourWatch(tree.viewport());
  ShowAndSettle(*ours.form, ourWatch);
  tree.setFocus();
  // A user's first action comes once the window has shown its rows and done what it
  // does between actions (a second or so at a million tasks); that action is timed.
  for (int turn = 0; turn < 100000 && !ours.form->TaskView().PreparedAside(); ++turn)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);

  std::unique_ptr<Peer> plain;
  std::unique_ptr<ProxyPeer> proxied;
  QTreeView* peerView = nullptr;
  if (withPeer && action.peer) {
    if (action.proxy) {
      proxied = std::make_unique<ProxyPeer>(ours.handler->TodoHandler().Todos());
      peerView = &proxied->view;
    } else {
      plain = std::make_unique<Peer>(ours.handler->TodoHandler().Todos());
      peerView = &plain->view;
    }
  }
  std::unique_ptr<TPaintWatch> peerWatch;
  if (peerView) {
    peerWatch = std::make_unique<TPaintWatch>(peerView->viewport());
    ShowAndSettle(*peerView, *peerWatch);
    peerView->setFocus();
    peerView->setCurrentIndex(peerView->model()->index(0, 0));
  }

  TTimes mine, theirs;
  const auto oursRound = [&](int round) {
    if (action.prepare) action.prepare(ours, round);
    TimedFrame(ourWatch, [&] { action.run(ours, round); }, mine);
  };
  const auto peerRound = [&](int round) {
    PeerModel& model = proxied ? proxied->model : plain->model;
    TimedFrame(*peerWatch, [&] { action.peer(*peerView, model, proxied ? &proxied->proxy : nullptr, round); },
               theirs);
  };
  for (int round = 0; round < rounds; ++round) {
    // Ours first in even rounds: a busy stretch of the machine falls on both alike. The
    // very first round is ours, the first of its kind after the start.
    if (round % 2 == 0 || !peerView) {
      oursRound(round);
      if (peerView) peerRound(round);
    } else {
      peerRound(round);
      oursRound(round);
    }
  }
  if (!qEnvironmentVariableIsEmpty("BENCH_EACH_ROUND")) {
    std::printf("%s rounds, cpu ms:", action.name);
    for (double cpu : mine.cpu) std::printf(" %.1f", cpu);
    std::printf("\n");
  }
  PrintAction(action.name, size, mine, peerView ? &theirs : nullptr, action.key);
}

std::vector<TAction> Actions() {
  return {
      {"add a task", {}, false, {}, [](Ours& o, int) { Queue(o.form->Action("acAddTodo")); }, false,
       [](QTreeView& view, PeerModel& model, QSortFilterProxyModel*, int) {
         QMetaObject::invokeMethod(
             &view,
             [&] {
               const QModelIndex index = model.index(model.Add(kAddedTitle), 0);
               view.setCurrentIndex(index);
               view.scrollTo(index);
             },
             Qt::QueuedConnection);
       }},
      {"check off", {}, false, [](Ours& o, int round) { SelectRow(o.form->TaskTree(), 3 + round); },
       [](Ours& o, int) { PostKey(&o.form->TaskTree(), Qt::Key_Space, QStringLiteral(" ")); }, false, {}},
      {"edit", {}, false, [](Ours& o, int round) { SelectRow(o.form->TaskTree(), 5 + round); },
       [](Ours& o, int) { Queue(o.form->Action("acEditTodo")); }, false, {}},
      {"delete", {}, false, [](Ours& o, int round) { SelectRow(o.form->TaskTree(), 7 + round); },
       [](Ours& o, int) { Queue(o.form->Action("acDeleteTodo")); }, false, {}},
      {"undo", {}, false,
       [](Ours& o, int round) {
         // A deletion to undo, not timed.
         SelectRow(o.form->TaskTree(), 9 + round);
         o.form->Action("acDeleteTodo")->trigger();
       },
       [](Ours& o, int) { Queue(o.form->Action("acEditUndoDelete")); }, false, {}},
      {"rename", {}, false,
       [](Ours& o, int round) {
         TLazyStringTree& tree = o.form->TaskTree();
         SelectRow(tree, 11 + round);
         tree.EditNode(tree.FocusedNode(), tcTitle);
         if (auto* editor = QApplication::focusWidget()) {
           QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
           QCoreApplication::sendEvent(editor, &selectAll);
           QKeyEvent typed(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("Renamed %1").arg(round));
           QCoreApplication::sendEvent(editor, &typed);
         }
       },
       [](Ours&, int) {
         if (QWidget* editor = QApplication::focusWidget()) PostKey(editor, Qt::Key_Return);
       },
       false, {}},
      {"title click", {}, false, {},
       [](Ours& o, int) {
         TTaskTreeView* view = &o.form->TaskView();
         QMetaObject::invokeMethod(
             view, [view] { view->TaskTreeHeaderClick(tcTitle, Qt::LeftButton); }, Qt::QueuedConnection);
       },
       true,
       [](QTreeView& view, PeerModel&, QSortFilterProxyModel* proxy, int round) {
         QMetaObject::invokeMethod(
             &view, [proxy, round] { proxy->sort(0, round % 2 ? Qt::AscendingOrder : Qt::DescendingOrder); },
             Qt::QueuedConnection);
       }},
      {"tab switch", {}, false, {},
       [](Ours& o, int round) {
         TTabRowBar* tabs = o.form->TabControl();
         QMetaObject::invokeMethod(
             tabs, [tabs, round] { tabs->setCurrentIndex((round + 1) % std::max(1, tabs->count())); },
             Qt::QueuedConnection);
       },
       true,
       [](QTreeView& view, PeerModel&, QSortFilterProxyModel* proxy, int round) {
         QMetaObject::invokeMethod(
             &view,
             [proxy, round] {
               proxy->setFilterKeyColumn(kPeerPriority);
               proxy->setFilterFixedString(QString::number((round + 1) % 5));
             },
             Qt::QueuedConnection);
       }},
      {"filter toggle", {}, false, {}, [](Ours& o, int) { Queue(o.form->Action("acFilterOnOff")); }, true,
       [](QTreeView& view, PeerModel&, QSortFilterProxyModel* proxy, int round) {
         QMetaObject::invokeMethod(
             &view,
             [proxy, round] {
               proxy->setFilterKeyColumn(kPeerStatus);
               proxy->setFilterRegularExpression(round % 2 ? QString() : QStringLiteral("^[0-3]$"));
             },
             Qt::QueuedConnection);
       }},
      {"key down", {}, true, [](Ours& o, int round) {
         if (round == 0) SelectRow(o.form->TaskTree(), 0);
       },
       [](Ours& o, int) { PostKey(&o.form->TaskTree(), Qt::Key_Down); }, false,
       [](QTreeView& view, PeerModel&, QSortFilterProxyModel*, int) { PostKey(&view, Qt::Key_Down); }},
      // The same letter again steps to the next title that begins with it, from a focused
      // row on. Every row shows (no tab hides any): a search that lands on a hidden row
      // changes nothing on the screen, and no frame would end the wait.
      {"search letter", [](TTdAppOptions& o) { o.QuickFilterMode = 0; }, true,
       [](Ours& o, int round) {
         if (round == 0) SelectRow(o.form->TaskTree(), 0);
       },
       [](Ours& o, int) { PostKey(&o.form->TaskTree(), Qt::Key_C, QStringLiteral("c")); }, false, {}},
  };
}

void RunSize(int size, int rounds, const QString& only) {
  const QString& folder = RealisticDataFolder(size);
  // The peers hold every text as a string: at a million they would take more memory
  // than the comparison is worth.
  const bool withPeers = size <= 100000 && qEnvironmentVariableIsEmpty("BENCH_NO_PEERS");

  if (!only.isEmpty()) {
    // One action alone, as a profile wants it.
    for (const TAction& action : Actions())
      if (only == QLatin1String(action.name)) RunAction(action, folder, size, rounds, withPeers);
    return;
  }
  // The start, ours alone: made, shown, first rows painted.
  std::vector<double> starts;
  for (int round = 0; round < std::max(3, rounds / 2); ++round) {
    std::unique_ptr<Ours> started;
    std::unique_ptr<TPaintWatch> watch;
    starts.push_back(Ms([&] {
      started = std::make_unique<Ours>(folder);
      watch = std::make_unique<TPaintWatch>(started->form->TaskTree().viewport());
      started->form->show();
      watch->WaitForFrame();
    }));
    watch.reset();
    started.reset();  // the teardown is not the start's
  }
  PrintOurs("start", size, Spread(starts), "< 500 ms", 500);

  for (const TAction& action : Actions()) RunAction(action, folder, size, rounds, withPeers);

  Ours ours(folder);
  std::vector<double> saves;
  for (int round = 0; round < rounds; ++round) {
    saves.push_back(Ms([&] {
      ours.handler->TodoHandler().SetModified(true);
      ours.handler->SaveAll();
    }));
  }
  PrintOurs("full save", size, Spread(saves), "", 0);
}

}  // namespace

// N realistic tasks in FOLDER/todo.tbl, and settings with the tabs by priority, a filter
// of open tasks (off), no question before a deletion or an undo and no reminders.
int WriteData(int count, const QString& folder) {
  std::mt19937 rng(42);
  TTdTodoHandler todos(folder + QStringLiteral("todo.tbl"));
  AddRealisticTasks(todos, count, rng, false);
  todos.SetModified(true);
  todos.Save();
  TTdAppOptionsHandler options(folder + QStringLiteral("pendra.ini"));
  options.SetDefaultOptions();
  options.EditOptions([&folder](TTdAppOptions& o) {
    o.DatabaseFolder = folder;
    o.QuickFilterMode = 2;
    o.FilterStatus = {tsCreated, tsOpen, tsWaiting, tsOnHold};
    o.ConfirmDelete = o.ConfirmUndoDelete = o.ConfirmArchive = o.ConfirmExit = false;
    o.UseDTReminder = false;  // no reminder window may come up in the middle
  });
  options.WriteOptions(40, 40, 1000, 700);
  return 0;
}

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]).startsWith(QStringLiteral("--write-data="))) {
      QCoreApplication app(argc, argv);
      return WriteData(QString::fromLocal8Bit(argv[i]).mid(13).toInt(), QString::fromLocal8Bit(argv[i + 1]) + "/");
    }
  KeepLargeFreedBlocksForReuse();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const auto [rounds, sizes] = ParseBenchArguments(argc, argv, 9, {10000, 100000});
  std::printf("main window: %d rounds an action, the first after the window's start included; wall: to the painted "
              "frame, cpu: the window thread's busy time; ratios are medians, goals against the worst round\n",
              rounds);
  QString only;  // --action=NAME: that action alone
  for (int i = 1; i < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]).startsWith(QStringLiteral("--action=")))
      only = QString::fromLocal8Bit(argv[i]).mid(9);
  for (int size : sizes) RunSize(size, rounds, only);
  return 0;
}
