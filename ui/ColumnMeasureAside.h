#pragma once
// The first fit of a long list measures every row's texts, which took as long as the
// rest of the start together. So the start has them measured on worker threads while it
// builds the window: each worker takes a share of the tasks with a measurer and a fitter
// of its own (the same fonts, from a copy of the options), and the list's fitter adopts
// what they measured at its first fit, which then only counts. The widths are those a
// measure on the window's thread gives; only where they are made differs.
//
// What the workers read (the tasks, their texts, the lookup lists) must not change until
// Finish or Cancel returns: the owner finishes before anything else reaches its fitter
// and before the event loop runs again.
//
//   aside.Start(tasks, context);        // on the window's thread, as the start begins
//   ...                                 // the window is built meanwhile
//   aside.Finish(fitter);               // waits, then fitter.LargestTexts counts only
#include "ui/ColumnFit.h"
#include "ui/TaskViewContext.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class TTdTodo;

class TColumnMeasureAside {
public:
  // Runs one share's measuring: on a thread of the worker's own when empty; a test may
  // run it where it likes (it must have returned before Finish returns).
  using TRunner = std::function<void(std::function<void()> measure)>;

  // A worker's set-up (the fonts again, on its thread) costs about as much as measuring
  // this many rows; below it the start measures on its own thread.
  static constexpr int kRowsAside = 25000;
  // A share of at least this many rows per worker, and at most this many workers.
  static constexpr int kRowsPerWorker = 20000;
  static constexpr int kMaxWorkers = 4;

  explicit TColumnMeasureAside(TRunner runner = {});
  ~TColumnMeasureAside();
  TColumnMeasureAside(const TColumnMeasureAside&) = delete;
  TColumnMeasureAside& operator=(const TColumnMeasureAside&) = delete;

  // Starts measuring the tasks' texts in the context's fonts and options (copied now),
  // on `workers` threads; by default as many as WorkersFor gives, none for fewer than
  // kRowsAside tasks. A run still going is dropped.
  void Start(std::vector<const TTdTodo*> tasks, const TTaskViewContext& context, int workers = -1);
  // Waits for the workers and hands what they measured to `fitter`. Nothing when none
  // was started.
  void Finish(TColumnFitter& fitter);
  // Waits for the workers and drops what they measured (the tasks or fonts changed).
  void Cancel();
  bool Running() const { return !shares_.empty(); }
  // Whether a run is measuring in these options (fonts and texts alike).
  bool Measures(const TTdAppOptions& options) const { return options_ && *options_ == options; }

  // How many workers share `rows` rows (0: none) on a machine with `processors`.
  static int WorkersFor(int rows, int processors);

private:
  struct TShare;
  void Join();

  TRunner runner_;
  std::unique_ptr<TTdAppOptions> options_;  // the copy every worker reads
  std::vector<std::unique_ptr<TShare>> shares_;
  std::vector<std::thread> threads_;
};
