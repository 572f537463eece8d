#pragma once
// An exclusive advisory lock on the lock file of a folder, so that only one running copy
// of the program reads and writes the files there. The system drops the lock with the
// process however it ends (a crash or a kill too), so no stale lock can keep a later
// start out.
#include <QString>

class FolderLock {
public:
  enum class State {
    Held,         // this object holds the lock
    HeldByOther,  // another process (or another lock object) holds it
    Unavailable,  // no lock file could be opened there (a read-only or missing folder)
  };

  // Tries the lock at once, without waiting. `folder` may end with "/".
  explicit FolderLock(const QString& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State GetState() const { return state_; }
  // The system's reason when the lock is unavailable.
  const QString& Reason() const { return reason_; }
  // The lock file's full name.
  const QString& FileName() const { return fileName_; }

  // The lock file's name in every folder.
  static QString LockFileName();

private:
  QString fileName_;
  QString reason_;
  State state_ = State::Unavailable;
  int fd_ = -1;
};
