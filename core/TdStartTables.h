#pragma once
// The table files as a start loads them. A damaged one (empty, cut short, or not a table
// of ours) is told with the store's own message, what it means in plain words and where
// the file is. When its "~" safety copy loads whole the user may start from that copy:
// the damaged file is kept beside it under a name of its own, never overwritten or
// deleted, and the copy takes its place. Otherwise, or when the user declines, the start
// ends with nothing written.
#include "core/UtFiles.h"
#include "platform/Exception.h"

#include <QString>

#include <memory>

// The user chose to end rather than start from a safety copy; the question said it all,
// so the start ends without a further message.
class EStartDeclined : public Exception {
public:
  using Exception::Exception;
};

// The store's message followed by what is wrong in plain words, when `error` comes from
// reading the file (a file that opens but does not read as a table); empty for any other
// error (a file that cannot be opened, a folder in its place).
QString TableDamageMessage(const std::exception& error, const QString& fileName);

// The name the damaged file is kept under: "todo.tbl.damaged", or with "-2", "-3"...
// when that is taken.
QString DamagedTableName(const QString& fileName);

// After `damage` (TableDamageMessage) in the file: `copyCount` is how many `entries`
// ("tasks") the safety copy holds, or -1 when there is none that loads. Without a copy
// raises the start's error, which also says where the file is. With one asks the user;
// No raises EStartDeclined, Yes keeps the damaged file under DamagedTableName and puts
// the copy in its place. Raises EWriteError naming the file when that cannot be done.
void StartFromSafetyCopy(const QString& fileName, const QString& damage, int copyCount, const QString& entries);

// Makes the store on the file and loads it, offering the safety copy as above when the
// file is damaged. `entries` names what the store holds, for the user ("tasks").
template <typename Store>
std::unique_ptr<Store> LoadStartTable(const QString& fileName, const QString& entries) {
  QString damage;
  try {
    auto store = std::make_unique<Store>(fileName);
    store->Load();
    return store;
  } catch (const std::exception& error) {
    damage = TableDamageMessage(error, fileName);
    if (damage.isEmpty()) throw;
  }
  int copyCount = -1;
  const QString copy = BackupFileName(fileName);
  if (FileExists(copy)) {
    try {
      Store safetyCopy(copy);
      safetyCopy.Load();
      if constexpr (requires { safetyCopy.TaskCount(); }) copyCount = safetyCopy.TaskCount();
      else copyCount = safetyCopy.Count();
    } catch (const std::exception&) {
      // Damaged as well: there is nothing to offer.
    }
  }
  StartFromSafetyCopy(fileName, damage, copyCount, entries);
  auto store = std::make_unique<Store>(fileName);
  store->Load();
  return store;
}
