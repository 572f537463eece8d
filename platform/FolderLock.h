#pragma once
// An exclusive advisory lock on the lock file of a folder, so that only one running copy
// of the program reads and writes the files there. The system drops the lock with the
// process however it ends (a crash or a kill too), so no stale lock can keep a later
// start out.
#include <QString>

class FolderLock {
public:
  enum class State {
    Held,              // this object holds the lock
    HeldByOther,       // another process (or another lock object) holds it
    Unavailable,       // the folder takes no file (read-only or missing): nothing can be
                       // saved there either, so there is nothing to guard
    OutOfDescriptors,  // the process can open no further file: whether another process
                       // holds the lock cannot be told
    Blocked,           // something else is where the lock file belongs (a link, a folder,
                       // a file that cannot be opened or locked): Reason() says what
  };

  // Tries the lock at once, without waiting. `folder` may end with "/".
  explicit FolderLock(const QString& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State GetState() const { return state_; }
  // Why the lock was not had, unless another process holds it: the system's reason,
  // or, when Blocked, a sentence that names the lock file.
  const QString& Reason() const { return reason_; }
  // The lock file's full name.
  const QString& FileName() const { return fileName_; }

  // The lock file's name in every folder.
  static QString LockFileName();

private:
  void Refuse(int error);

  QString fileName_;
  QString reason_;
  State state_ = State::Unavailable;
  int fd_ = -1;
};
