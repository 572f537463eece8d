#include "ui/PaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// An open descriptor from the environment, else -1. Taken out of the environment, so no
// process the program starts (a document opened, a help browser) writes to it.
int DescriptorFromEnvironment() {
  bool ok = false;
  const int fd = qEnvironmentVariableIntValue("VELMORA_PAINT_REPORT_FD", &ok);
  qunsetenv("VELMORA_PAINT_REPORT_FD");
  if (!ok || fd < 0 || ::fcntl(fd, F_GETFD) == -1) return -1;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

}  // namespace

TPaintReport* TPaintReport::Instance() {
  static TPaintReport* report = [] {
    const int fd = DescriptorFromEnvironment();
    // Parented to the application, so it goes with it.
    return fd < 0 ? nullptr : new TPaintReport(fd);
  }();
  return report;
}

TPaintReport::TPaintReport(int fd) : QObject(QCoreApplication::instance()), fd_(fd) {}

TPaintReport::~TPaintReport() { Close(); }

void TPaintReport::WatchFrame(QWidget* window) {
  if (frameReported_ || window == nullptr) return;
  if (frameWindow_) frameWindow_->removeEventFilter(this);
  frameWindow_ = window;
  window->installEventFilter(this);
}

void TPaintReport::WatchRows(QWidget* viewport, std::function<bool()> showsRows) {
  if (rowsReported_ || viewport == nullptr) return;
  rowsViewport_ = viewport;
  showsRows_ = std::move(showsRows);
  viewport->installEventFilter(this);
}

bool TPaintReport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint) return false;
  // The line goes out once this paint has been handled and its frame flushed, which
  // happen in the same turn of the event loop as the paint event.
  if (watched == frameWindow_ && !frameReported_) {
    frameReported_ = true;
    frameWindow_->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] { WriteLine("frame\n"); });
  } else if (watched == rowsViewport_ && !rowsReported_ && showsRows_ && showsRows_()) {
    rowsReported_ = true;
    rowsViewport_->removeEventFilter(this);
    const bool withFrame = !frameReported_;
    frameReported_ = true;
    QTimer::singleShot(0, this, [this, withFrame] {
      if (withFrame) WriteLine("frame\n");
      WriteLine("rows\n");
      Close();
    });
  }
  return false;
}

void TPaintReport::WriteLine(const char* line) {
  if (fd_ < 0) return;
  const size_t size = std::strlen(line);
  ssize_t written;
  do written = ::write(fd_, line, size);
  while (written < 0 && errno == EINTR);
}

void TPaintReport::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}
