#include "platform/FolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Whether the folder itself takes no new file (read-only, or not there at all).
bool FolderTakesNoFile(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  if (::access(path.constData(), W_OK) == 0) return false;
  return errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOENT || errno == ENOTDIR;
}

}  // namespace

QString FolderLock::LockFileName() { return QStringLiteral("velmora.lock"); }

FolderLock::FolderLock(const QString& folder)
    : fileName_(QDir::cleanPath(folder) + QLatin1Char('/') + LockFileName()) {
  const QByteArray path = QFile::encodeName(fileName_);
  // A lock taken through a link could lock a file somewhere else altogether; a pipe or a
  // device must not hold the start up or be set off.
  fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd_ < 0) {
    const int error = errno;
    if (error == EMFILE || error == ENFILE) {
      state_ = State::OutOfDescriptors;
      reason_ = SystemReason(error);
    } else if (error == ELOOP) {
      state_ = State::Blocked;
      reason_ = QStringLiteral("The lock file \"%1\" is a symbolic link.").arg(fileName_);
    } else if (FolderTakesNoFile(QDir::cleanPath(folder))) {
      reason_ = SystemReason(error);
    } else {
      Refuse(error);
    }
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    state_ = State::Blocked;
    reason_ = QStringLiteral("The lock file \"%1\" is not a plain file.").arg(fileName_);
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
  if (error == EWOULDBLOCK) state_ = State::HeldByOther;
  else Refuse(error);
}

void FolderLock::Refuse(int error) {
  state_ = State::Blocked;
  reason_ = QStringLiteral("The lock file \"%1\" cannot be used: %2.").arg(fileName_, SystemReason(error));
}

FolderLock::~FolderLock() {
  // Closing the file drops the lock. The file stays: removing it could let two starts
  // lock two different files of the same name.
  if (fd_ >= 0) ::close(fd_);
}
