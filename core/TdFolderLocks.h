#pragma once
// The folder locks of a run: the data folder's for the whole run, and the database
// folder's while the tables are there. A second process that cannot have them must not
// load or write a single table.
#include <QString>

#include <memory>
#include <vector>

class FolderLock;

// What came of asking for a folder's lock.
enum class TFolderHold {
  Held,     // this run holds it, or the folder takes no file at all (read-only, missing)
            // and the run goes on there unguarded, as nothing could be saved there anyway
  InUse,    // another process holds it, or this one can open no further file to find out
  Blocked,  // something else is where the lock file belongs: Problem() names it
};

class TTdFolderLocks {
public:
  TTdFolderLocks();
  ~TTdFolderLocks();
  TTdFolderLocks(const TTdFolderLocks&) = delete;
  TTdFolderLocks& operator=(const TTdFolderLocks&) = delete;

  // Locks the folder unless this run holds its lock already. The first folder held is
  // the data folder: it stays locked until the end.
  TFolderHold Hold(const QString& folder);
  // Why the last Hold was Blocked: a sentence naming the lock file and what is wrong.
  const QString& Problem() const { return problem_; }
  // Drops the folder's lock, unless it is the data folder's.
  void Release(const QString& folder);
  // Whether this run holds the folder's lock.
  bool Holds(const QString& folder) const;

private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> held_;
  QString problem_;
};

// Locks the default data folder and the database folder the settings file names, for a
// start that is about to load the tables. Unless both are Held nothing has been loaded or
// written (beyond the folders and their lock files), and the start must end.
TFolderHold HoldStartFolders(TTdFolderLocks& locks);

// What a start refused for a Blocked lock tells the user: the problem, and what to do.
QString BlockedStartMessage(const QString& problem);
