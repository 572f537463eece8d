/*
 * Collates title keys off the window's thread, on a thread of the worker's own or through a test's
 * runner, and wakes the worker's thread through an eventfd watched by a QSocketNotifier. The run
 * stores its keys in made_ under the mutex and then writes to the eventfd. The notifier drains it
 * and emits Ready only if made_ is still set, so a Cancel in between also drops the Ready. Each
 * run keeps its own cancel flag, so a later Start cannot revive an older run.
 */
#include "ui/TitleKeyWorker.h"

#include "platform/Exception.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

TTitleKeyWorker::TTitleKeyWorker(QObject* parent, TRunner runner) : QObject(parent), runner_(std::move(runner)) {
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0)
    throw Exception(QStringLiteral("The title keys cannot be made aside: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
  notifier_ = new QSocketNotifier(wakeFd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    // Reading resets the eventfd's counter, so wakes from several writes collapse into one
    // activation.
    std::uint64_t count = 0;
    while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
    bool made = false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      made = made_ != nullptr;
    }
    if (made) emit Ready();
  });
}

TTitleKeyWorker::~TTitleKeyWorker() {
  Cancel();
  // The thread may still be writing to the eventfd: it must be done before that closes.
  Join();
  delete notifier_;
  ::close(wakeFd_);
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
  const int wakeFd = wakeFd_;
  auto collate = [this, cancel, titles, wakeFd] {
    if (!titles->Collate(*cancel)) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // Checked under the lock so that a Cancel that already cleared made_ is not undone by this
      // run storing its keys afterwards.
      if (cancel->load()) return;
      made_ = titles;
    }
    const std::uint64_t one = 1;
    while (::write(wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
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
  // Busy stays true after a Take that finds nothing, so a Take before Ready still counts as
  // waiting.
  if (made_) busy_ = false;
  return std::move(made_);
}
