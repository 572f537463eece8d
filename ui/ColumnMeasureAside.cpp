#include "ui/ColumnMeasureAside.h"

#include "ui/TextWidthBound.h"

#include <QThread>

#include <algorithm>

struct TColumnMeasureAside::TShare {
  std::vector<const TTdTodo*> tasks;
  TTaskViewContext context;
  // Made on the worker, read by the owner after the join.
  std::unique_ptr<TRowStateMeasurer> measurer;
  std::unique_ptr<TColumnFitter> fitter;

  void Measure() {
    try {
      MeasureShare();
    } catch (...) {
      // Nothing is handed over: the owner's first fit measures these rows itself.
      fitter.reset();
    }
  }

  void MeasureShare() {
    measurer = std::make_unique<TRowStateMeasurer>();
    measurer->Reset(*context.Options);
    fitter = std::make_unique<TColumnFitter>(*measurer);
    // Counting a share measures each row once (exactly, or by a bound below the share's
    // widest, which the owner measures should it come to matter).
    fitter->LargestTexts(
        [this](const std::function<void(const TTdTodo&)>& visit) {
          for (const TTdTodo* task : tasks) visit(*task);
        },
        context);
  }
};

TColumnMeasureAside::TColumnMeasureAside(TRunner runner) : runner_(std::move(runner)) {}

TColumnMeasureAside::~TColumnMeasureAside() { Cancel(); }

int TColumnMeasureAside::WorkersFor(int rows, int processors) {
  if (rows < kRowsAside) return 0;
  // The window's thread keeps building the window beside them.
  const int spare = std::max(1, processors - 1);
  return std::clamp(rows / kRowsPerWorker, 1, std::min(spare, kMaxWorkers));
}

void TColumnMeasureAside::Start(std::vector<const TTdTodo*> tasks, const TTaskViewContext& context, int workers) {
  Cancel();
  if (workers < 0) workers = WorkersFor(static_cast<int>(tasks.size()), QThread::idealThreadCount());
  if (workers <= 0 || tasks.empty()) return;
  options_ = std::make_unique<TTdAppOptions>(*context.Options);
  const size_t per = (tasks.size() + static_cast<size_t>(workers) - 1) / static_cast<size_t>(workers);
  for (size_t from = 0; from < tasks.size(); from += per) {
    auto share = std::make_unique<TShare>();
    share->tasks.assign(tasks.begin() + static_cast<std::ptrdiff_t>(from),
                        tasks.begin() + static_cast<std::ptrdiff_t>(std::min(tasks.size(), from + per)));
    share->context = context;
    share->context.Options = options_.get();
    // Texts only: the icons are the window's (and no column's text needs one).
    share->context.AssociationImage = nullptr;
    shares_.push_back(std::move(share));
  }
  for (const auto& share : shares_) {
    TShare* s = share.get();
    if (runner_) runner_([s] { s->Measure(); });
    else threads_.emplace_back([s] { s->Measure(); });
  }
}

void TColumnMeasureAside::Join() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void TColumnMeasureAside::Finish(TColumnFitter& fitter) {
  Join();
  for (const auto& share : shares_)
    if (share->fitter) fitter.Adopt(*share->fitter);
  shares_.clear();
  options_.reset();
}

void TColumnMeasureAside::Cancel() {
  Join();
  shares_.clear();
  options_.reset();
}
