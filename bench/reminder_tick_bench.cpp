// The reminder tick as the program runs it every 25 seconds on the window thread: the
// reminder pass, then the recurrence pass, over realistic stores of 1k to 1M tasks (a
// fifth with reminders, one in fifty a template). Two kinds of tick, alternated round by
// round: an idle one (nothing changed since the last) and one after an edit (a task
// assigned anew, so the tick gathers its tasks again). Goal: under one frame (16.7 ms) at
// 100,000 tasks, and a cost that grows with the list no faster than the list.
#include "BenchRounds.h"
#include "RealisticTasks.h"

#include "core/TdReminders.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr double kFrameMs = 1000.0 / 60;

struct Figures {
  std::vector<double> idle, afterEdit;
};

Figures Measure(int count, int rounds) {
  TTdTodoHandler store(QStringLiteral("/nonexistent/todo.tbl"));
  std::mt19937 rng(42);
  AddRealisticTasks(store, count, rng, false);
  auto tick = [&store] {
    CheckReminders(store, true, 30, {});
    store.GenerateRecurring();
  };
  tick();  // the first tick creates the due instances
  Figures f;
  for (int round = 0; round < rounds; ++round) {
    f.idle.push_back(Ms(tick));
    TTdTodo& edited = *store.GetTodo(static_cast<int>(rng() % static_cast<unsigned>(store.TaskCount())));
    const TTdTodo copy = edited;
    f.afterEdit.push_back(Ms([&] {
      edited.Assign(copy);
      tick();
    }));
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 9;
  PrintLoadAverage();
  std::map<int, Figures> all;
  for (int count : {1000, 10000, 100000, 1000000}) {
    all[count] = Measure(count, rounds);
    std::printf("%8d tasks: idle tick %s; tick after an edit %s\n", count, qPrintable(MedianAndRange(all[count].idle)),
                qPrintable(MedianAndRange(all[count].afterEdit)));
  }
  PrintLoadAverage();
  const double at10k = Median(all[10000].afterEdit), at100k = Median(all[100000].afterEdit);
  std::printf("growth from 10k to 100k tasks (tick after an edit): %.1fx for 10x the tasks (linear: about 10x)\n",
              at100k / at10k);
  std::printf("goal: a tick under %.1f ms at 100k tasks; tick after an edit %.3f ms, %.2fx the goal; idle %.3f ms, "
              "%.3fx the goal\n",
              kFrameMs, at100k, at100k / kFrameMs, Median(all[100000].idle), Median(all[100000].idle) / kFrameMs);
  return 0;
}
