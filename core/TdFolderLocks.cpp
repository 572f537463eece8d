#include "core/TdFolderLocks.h"

#include "core/TdDataFolder.h"
#include "core/TdOption.h"
#include "core/UtFiles.h"
#include "platform/FolderLock.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One name for a folder however it is written: links, "." and ".." resolved.
QString FolderKey(const QString& folder) {
  const QFileInfo info(folder);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

struct TTdFolderLocks::Entry {
  QString key;
  std::unique_ptr<FolderLock> lock;
};

TTdFolderLocks::TTdFolderLocks() = default;
TTdFolderLocks::~TTdFolderLocks() = default;

TFolderHold TTdFolderLocks::Hold(const QString& folder) {
  problem_.clear();
  if (Holds(folder)) return TFolderHold::Held;
  auto lock = std::make_unique<FolderLock>(folder);
  switch (lock->GetState()) {
    case FolderLock::State::HeldByOther:
      return TFolderHold::InUse;
    case FolderLock::State::OutOfDescriptors:
      qCWarning(lcVelmora, "No lock on \"%s\": %s", qPrintable(lock->FileName()), qPrintable(lock->Reason()));
      return TFolderHold::InUse;
    case FolderLock::State::Blocked:
      problem_ = lock->Reason();
      return TFolderHold::Blocked;
    case FolderLock::State::Unavailable:
      qCWarning(lcVelmora, "No lock on \"%s\": %s", qPrintable(lock->FileName()), qPrintable(lock->Reason()));
      break;
    case FolderLock::State::Held:
      break;
  }
  held_.push_back(std::make_unique<Entry>(Entry{FolderKey(folder), std::move(lock)}));
  return TFolderHold::Held;
}

void TTdFolderLocks::Release(const QString& folder) {
  const QString key = FolderKey(folder);
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if ((*it)->key != key) continue;
    if (it != held_.begin()) held_.erase(it);
    return;
  }
}

bool TTdFolderLocks::Holds(const QString& folder) const {
  const QString key = FolderKey(folder);
  for (const auto& entry : held_) {
    if (entry->key == key) return true;
  }
  return false;
}

TFolderHold HoldStartFolders(TTdFolderLocks& locks) {
  const QString dataFolder = DefaultDataFolder();
  // A folder that cannot be made is the start's own error to report when it loads.
  try {
    EnsureDirectory(dataFolder);
  } catch (const std::exception&) {
    return TFolderHold::Held;
  }
  const TFolderHold data = locks.Hold(dataFolder);
  if (data != TFolderHold::Held) return data;
  // The settings file is read under the data folder's lock: no other copy can be
  // changing it now. Whatever fails here fails again when the start loads, which
  // reports it.
  QString databaseFolder;
  try {
    TTdAppOptionsHandler settings(dataFolder + QStringLiteral("pendra.ini"));
    settings.ReadOptions();
    databaseFolder = settings.Options().DatabaseFolder;
    EnsureDirectory(databaseFolder);
  } catch (const std::exception&) {
    return TFolderHold::Held;
  }
  return locks.Hold(databaseFolder);
}

QString BlockedStartMessage(const QString& problem) {
  return problem + QStringLiteral(
                       " Through that file Velmora makes sure that no other running copy uses the same data, "
                       "and it does not start while it cannot. Remove or repair what is there, then start Velmora "
                       "again.");
}
