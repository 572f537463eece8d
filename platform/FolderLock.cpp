#include "platform/FolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString FolderLock::LockFileName() { return QStringLiteral("velmora.lock"); }

FolderLock::FolderLock(const QString& folder)
    : fileName_(QDir::cleanPath(folder) + QLatin1Char('/') + LockFileName()) {
  const QByteArray path = QFile::encodeName(fileName_);
  // A lock taken through a link could lock a file somewhere else altogether.
  fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    reason_ = QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  int result = 0;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::Held;
    return;
  }
  const int error = errno;
  ::close(fd_);
  fd_ = -1;
  if (error == EWOULDBLOCK) {
    state_ = State::HeldByOther;
  } else {
    reason_ = QString::fromLocal8Bit(std::strerror(error));
  }
}

FolderLock::~FolderLock() {
  // Closing the file drops the lock. The file stays: removing it could let two starts
  // lock two different files of the same name.
  if (fd_ >= 0) ::close(fd_);
}
