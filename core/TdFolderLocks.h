#pragma once
// The folder locks of a run: the data folder's for the whole run, and the database
// folder's while the tables are there. A second process that cannot have them must not
// load or write a single table.
#include <QString>

#include <memory>
#include <vector>

class FolderLock;

class TTdFolderLocks {
public:
  TTdFolderLocks();
  ~TTdFolderLocks();
  TTdFolderLocks(const TTdFolderLocks&) = delete;
  TTdFolderLocks& operator=(const TTdFolderLocks&) = delete;

  // Locks the folder unless this run holds its lock already. False when another process
  // holds it. A folder where no lock file can be made (read-only, missing) gives true:
  // the run goes on there unguarded, as nothing could be saved there anyway.
  // The first folder held is the data folder: it stays locked until the end.
  bool Hold(const QString& folder);
  // Drops the folder's lock, unless it is the data folder's.
  void Release(const QString& folder);
  // Whether this run holds the folder's lock.
  bool Holds(const QString& folder) const;

private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> held_;
};

// Locks the default data folder and the database folder the settings file names, for a
// start that is about to load the tables. False when another copy holds either: then
// nothing has been loaded or written (beyond the folders and their lock files).
bool HoldStartFolders(TTdFolderLocks& locks);
