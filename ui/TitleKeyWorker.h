#pragma once
// Makes a store's title keys on a thread of its own (TTitleKeys), so that the first sort
// by title after the start finds them ready instead of collating 100,000 titles on the
// window's thread. Ready is emitted on the thread the worker lives on; Take hands the
// keys over there. A worker is used once per Start; starting again drops what the last
// run made.
//
//   worker.Start(store.Todos(), comparer.Locale());
//   connect(&worker, &TTitleKeyWorker::Ready, [&] {
//     if (auto keys = worker.Take()) comparer.AdoptTitleKeys(*keys, store.Todos());
//   });
#include "ui/TaskCompare.h"

#include <QObject>

class QSocketNotifier;

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TTitleKeyWorker : public QObject {
  Q_OBJECT

public:
  // Runs the collation: on a thread the worker owns when empty; a test passes its own
  // to decide when the collation happens.
  using TRunner = std::function<void(std::function<void()> collate)>;

  explicit TTitleKeyWorker(QObject* parent = nullptr, TRunner runner = {});
  // Cancels a collation still running and waits for its thread.
  ~TTitleKeyWorker() override;

  // Takes the titles now (on this thread) and has them collated.
  void Start(const TTdTodoList& tasks, const QLocale& locale);
  // The keys are no longer wanted: the collation stops soon and Ready does not follow.
  void Cancel();
  // The keys once Ready came; null before, after Cancel, or once taken.
  std::shared_ptr<TTitleKeys> Take();
  // Started, and neither cancelled nor taken since.
  bool Busy() const { return busy_; }
  // Waits until the collation on the worker's own thread is done, so that Take finds
  // the keys (Ready still follows). Returns at once with a runner of the caller's.
  void Wait() { Join(); }

signals:
  void Ready();

private:
  void Join();

  TRunner runner_;
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> cancel_;  // of the latest run; a run keeps its own
  std::mutex mutex_;                            // guards made_ between the threads
  std::shared_ptr<TTitleKeys> made_;
  bool busy_ = false;  // on this object's thread
  int wakeFd_ = -1;
  QSocketNotifier* notifier_ = nullptr;  // a child of this object
};
