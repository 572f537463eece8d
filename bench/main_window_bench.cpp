// The main window over realistic tasks (10k and 100k by default; sizes as arguments),
// timed as the user waits: from the request, through the event loop, until the task
// list's frame has been painted. Beside ours, in the same run and alternating with it,
// a tuned QTreeView over a model of the same tasks' texts (uniform row heights, fixed
// sections, rows kept in title order and held by pointer):
//   add a task   ours: the Add action, queued as a menu or key would queue it (its editor
//                confirms at once); the peer: the same title inserted at its place in the
//                sorted rows, made current and scrolled to. Goal: one 16.7 ms frame, and
//                flat from 10k to 100k.
//   key down     a Down key press queued to each list, to the painted frame. Goal: one frame.
// and ours alone: the start (the window made, shown and its first rows painted; goal:
// under 0.5 s at 100k) and the full save on the way out. The program's timers run at
// their real intervals, as a user's program does.
//
// Usage: main_window_bench [--rounds=N] [size ...]
#include "PaintWatch.h"
#include "RealisticTasks.h"
#include "SideBySide.h"
#include "core/TdApp.h"
#include "platform/AppContext.h"
#include "platform/ProcessHeap.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdMain.h"
#include "ui/TdMainDialogs.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

const QString kAddedTitle = QStringLiteral("Added in the benchmark");
constexpr double kFrameMs = 1000.0 / 60;

// Every editor is confirmed at once, with a title.
class ConfirmingDialogs : public TNotAvailableDialogs {
public:
  bool EditTodo(TTodoAppHandler&, TTdTodo& task, bool, bool) override {
    task.Title = kAddedTitle;
    return true;
  }
};

// Shown, exposed, and with the frames that showing causes painted.
void ShowAndSettle(QWidget& window, TPaintWatch& watch) {
  window.show();
  for (int turn = 0; turn < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++turn)
    watch.WaitBeyond(watch.Paints(), 100);
  watch.Settle();
}

struct Ours {
  explicit Ours(const QString& folder)
      : scope(ContextWith([&](TAppContext& c) { c.DataFolder = folder; })),
        handler(std::make_unique<TTodoAppHandler>(nullptr, TTodoAppTimings{})),
        form(std::make_unique<TTodoMainForm>(*handler, &dialogs)) {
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

struct Peer {
  explicit Peer(const TTdTodoList& tasks) : model(tasks) {
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.header()->setStretchLastSection(false);
    view.header()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < kPeerColumns; ++c) view.header()->resizeSection(c, 150);
    view.setModel(&model);
    view.resize(1000, 700);
  }
  PeerModel model;
  QTreeView view;
};

double TimedFrame(TPaintWatch& watch, const std::function<void()>& queued) {
  watch.Settle();
  return Ms([&] {
    queued();
    watch.WaitForFrame();
  });
}

void RunSize(int size, int rounds) {
  const QString& folder = RealisticDataFolder(size);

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

  Ours ours(folder);
  TLazyStringTree& tree = ours.form->TaskTree();
  TPaintWatch ourWatch(tree.viewport());
  ShowAndSettle(*ours.form, ourWatch);
  Peer peer(ours.handler->TodoHandler().Todos());
  TPaintWatch peerWatch(peer.view.viewport());
  ShowAndSettle(peer.view, peerWatch);

  const TSides add = Alternate(
      rounds,
      [&] {
        return TimedFrame(ourWatch, [&] {
          QMetaObject::invokeMethod(ours.form->Action("acAddTodo"), &QAction::trigger, Qt::QueuedConnection);
        });
      },
      [&] {
        return TimedFrame(peerWatch, [&] {
          QMetaObject::invokeMethod(
              &peer.view,
              [&] {
                const int place = peer.model.Add(kAddedTitle);
                const QModelIndex index = peer.model.index(place, 0);
                peer.view.setCurrentIndex(index);
                peer.view.scrollTo(index);
              },
              Qt::QueuedConnection);
        });
      });
  PrintSides("add a task", size, add, "QTreeView", "< 16.7 ms", kFrameMs);

  tree.setFocus();
  tree.SetFocusedNode(tree.GetFirst());
  peer.view.setFocus();
  peer.view.setCurrentIndex(peer.model.index(0, 0));
  const TSides down = Alternate(
      rounds,
      [&] {
        return TimedFrame(ourWatch, [&] {
          QCoreApplication::postEvent(&tree, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        });
      },
      [&] {
        return TimedFrame(peerWatch, [&] {
          QCoreApplication::postEvent(&peer.view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        });
      });
  PrintSides("key down", size, down, "QTreeView", "< 16.7 ms", kFrameMs);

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

int main(int argc, char** argv) {
  KeepLargeFreedBlocksForReuse();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const auto [rounds, sizes] = ParseBenchArguments(argc, argv, 9, {10000, 100000});
  std::printf("main window: %d rounds a figure, median (range); ratios are medians\n", rounds);
  for (int size : sizes) RunSize(size, rounds);
  return 0;
}
