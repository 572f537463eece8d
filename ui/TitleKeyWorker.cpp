#include "ui/TitleKeyWorker.h"

#include <QMetaObject>

TTitleKeyWorker::TTitleKeyWorker(QObject* parent, TRunner runner) : QObject(parent), runner_(std::move(runner)) {}

TTitleKeyWorker::~TTitleKeyWorker() {
  Cancel();
  // The thread may be posting Ready to this object: it must be done before the object
  // goes (the object's pending events go with it).
  Join();
}

void TTitleKeyWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

void TTitleKeyWorker::Start(const TTdTodoList& tasks, const QLocale& locale) {
  Cancel();
  Join();
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancel;
  busy_ = true;
  std::shared_ptr<TTitleKeys> titles = TTitleKeys::TakeTitles(tasks, locale);
  auto collate = [this, cancel, titles] {
    if (!titles->Collate(*cancel)) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (cancel->load()) return;
      made_ = titles;
    }
    QMetaObject::invokeMethod(
        this,
        [this, cancel] {
          if (!cancel->load()) emit Ready();
        },
        Qt::QueuedConnection);
  };
  if (runner_) runner_(std::move(collate));
  else thread_ = std::thread(std::move(collate));
}

void TTitleKeyWorker::Cancel() {
  busy_ = false;
  if (cancel_) cancel_->store(true);
  const std::lock_guard<std::mutex> lock(mutex_);
  made_.reset();
}

std::shared_ptr<TTitleKeys> TTitleKeyWorker::Take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (made_) busy_ = false;
  return std::move(made_);
}
