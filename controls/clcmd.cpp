/*
 * Keeps keyboard command tables that map one key, or a sequence of two keys, each with its shift
 * state, to a command number, and translates key presses through them. TClCommandTable holds a
 * name, an active flag and an ordered list of entries, and reads and writes them as text: a name
 * line, then five numbers a line. TClCommandProcessor owns the tables, starting with three
 * built-in ones of which only the default is active, and finds tables by name without regard to
 * case. Translate keeps state between calls, so the first key of a sequence is answered with
 * FirstKeyAccepted and the next call completes or breaks the sequence. WriteTableList and
 * ReadTableList store the tables in a binary stream; a built-in table is stored as its differences
 * from the built-in commands, and reading applies them back onto those commands.
 */
#include "controls/clcmd.h"

#include "platform/VirtualKeys.h"
#include "controls/clmisc.h"
#include "platform/BinaryStream.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QKeyEvent>
#include <QList>

// A table made this way is active and holds no entries; LoadFromText then replaces its name with
// the file's first line.
TClCommandTable::TClCommandTable() : TClCommandTable(GetClString(ClStr::UnknownTable), true) {}

TClCommandTable::TClCommandTable(QString name, bool active, std::span<const TClCommandEntry> entries)
    : name_(std::move(name)), active_(active), entries_(entries.begin(), entries.end()) {}

// The bounds are half-open: with three entries, indexes 0 to 2 pass and 3 or -1 throw.
void TClCommandTable::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

const TClCommandEntry& TClCommandTable::GetCommand(int index) const {
  CheckIndex(index, Count());
  return entries_[static_cast<size_t>(index)];
}

void TClCommandTable::PutCommand(int index, const TClCommandEntry& entry) {
  CheckIndex(index, Count());
  entries_[static_cast<size_t>(index)] = entry;
}

void TClCommandTable::DeleteCommand(int index) {
  CheckIndex(index, Count());
  entries_.erase(entries_.begin() + index);
}

int TClCommandTable::FindCommand(const TClCommandEntry& keys) const {
  for (int i = 0; i < Count(); ++i) {
    if (entries_[static_cast<size_t>(i)].SameKeys(keys)) return i;
  }
  return -1;
}

void TClCommandTable::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EReadError(QStringLiteral("Cannot open the command table file %1: %2").arg(fileName, file.errorString()));
  }
  LoadFromText(file.readAll(), fileName);
}

// Every line is checked before anything changes, so a bad line throws and leaves the name and
// entries as they were. Entries read are appended after those already held, not put in their
// place. A line with only spaces or nothing on it is skipped, which also covers the empty piece
// after a final newline.
void TClCommandTable::LoadFromText(const QByteArray& text, const QString& fileName) {
  const QList<QByteArray> lines = text.split('\n');
  std::vector<TClCommandEntry> read;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> fields = lines[i].simplified().split(' ');
    if (fields.size() == 1 && fields[0].isEmpty()) continue;
    int values[5] = {};
    bool valid = fields.size() == 5;
    for (int f = 0; valid && f < 5; ++f) {
      values[f] = fields[f].toInt(&valid);
      // The four key and shift fields must lie in 0 to 255 and the command in 0 to 65535, the
      // ranges of the fields they are narrowed into below.
      valid = valid && values[f] >= 0 && values[f] <= (f < 4 ? 255 : 65535);
    }
    if (!valid) {
      throw EReadError(QStringLiteral("Line %1 of the command table file %2 is not five key and command numbers")
                           .arg(i + 1)
                           .arg(fileName));
    }
    read.push_back({static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]),
                    static_cast<uint8_t>(values[2]), static_cast<uint8_t>(values[3]),
                    static_cast<uint16_t>(values[4])});
  }
  name_ = QString::fromUtf8(lines.value(0).trimmed());
  entries_.insert(entries_.end(), read.begin(), read.end());
}

QByteArray TClCommandTable::SaveToText() const {
  QByteArray text = name_.toUtf8() + '\n';
  for (const TClCommandEntry& entry : entries_) {
    // The field widths always leave a space between numbers: a key or shift field is at most three
    // digits in a width of four, and a command is at most five digits (65535) in a width of six.
    // LoadFromText can therefore split the fields again after simplified().
    text += QString::asprintf("%4d%4d%4d%4d%6d\n", entry.key1, entry.shift1, entry.key2, entry.shift2,
                              entry.command).toLatin1();
  }
  return text;
}

void TClCommandTable::SaveToFile(const QString& fileName) const { WriteFileSafely(fileName, SaveToText(), false); }

// A table that is not built in is listed whole. For a built-in table the list holds only its
// differences: built-in keys the table lacks, paired with command 0 to mark their removal;
// built-in keys whose entry differs; and keys of the table's own.
std::vector<std::pair<uint32_t, int>> StoredCommandList(const TClCommandTable& table) {
  std::vector<std::pair<uint32_t, int>> pairs;
  TClBuiltInTable builtIn;
  if (!FindBuiltInTable(table.TableName(), builtIn)) {
    for (const TClCommandEntry& entry : table.Entries()) pairs.emplace_back(entry.Keys(), entry.command);
    return pairs;
  }
  const std::span<const TClCommandEntry> original = BuiltInCommands(builtIn);
  for (const TClCommandEntry& entry : original) {
    if (table.FindCommand(entry) < 0) pairs.emplace_back(entry.Keys(), 0);
  }
  // Built-in keys with another command go in the built-in order: reading puts them back
  // in their built-in place wherever the table held them, so this order reads back the
  // same list. Keys of the table's own follow in its order.
  for (const TClCommandEntry& entry : original) {
    const int index = table.FindCommand(entry);
    if (index >= 0 && table.Entries()[static_cast<size_t>(index)] != entry) {
      pairs.emplace_back(entry.Keys(), table.Entries()[static_cast<size_t>(index)].command);
    }
  }
  for (const TClCommandEntry& entry : table.Entries()) {
    const bool builtInKeys = std::any_of(original.begin(), original.end(),
                                         [&](const TClCommandEntry& o) { return o.SameKeys(entry); });
    if (!builtInKeys) pairs.emplace_back(entry.Keys(), entry.command);
  }
  return pairs;
}

// The reverse of StoredCommandList. A table that is not built in is built from the pairs as given.
// A built-in table starts from its built-in commands, and each pair then replaces, adds or, with
// command 0, deletes the entry with those keys.
std::unique_ptr<TClCommandTable> ReadCommandList(const QString& name, bool active,
                                                 const std::vector<std::pair<uint32_t, int>>& pairs) {
  TClBuiltInTable builtIn;
  if (!FindBuiltInTable(name, builtIn)) {
    auto table = std::make_unique<TClCommandTable>(name, active);
    for (const auto& [keys, command] : pairs) {
      table->AddCommand(TClCommandEntry::FromKeys(keys, static_cast<uint16_t>(command)));
    }
    return table;
  }
  auto table = std::make_unique<TClCommandTable>(name, active, BuiltInCommands(builtIn));
  for (const auto& [keys, command] : pairs) {
    const TClCommandEntry entry = TClCommandEntry::FromKeys(keys, static_cast<uint16_t>(command));
    const int index = table->FindCommand(entry);
    if (index < 0) {
      // In a built-in table a pair without a command removes those keys; keys that are
      // gone already (a damaged list names them twice) stay gone, rather than coming back
      // as an entry the next save would write as a removal of the built-in keys.
      if (command != 0) table->AddCommand(entry);
    } else if (command != 0) {
      table->PutCommand(index, entry);
    } else {
      table->DeleteCommand(index);
    }
  }
  return table;
}

TClCommandProcessor::TClCommandProcessor() {
  // The order here is the search order of Translate, so the default table is tried first.
  for (TClBuiltInTable table : {TClBuiltInTable::Default, TClBuiltInTable::WordStar, TClBuiltInTable::Grid}) {
    tables_.push_back(std::make_unique<TClCommandTable>(BuiltInTableName(table), table == TClBuiltInTable::Default,
                                                        BuiltInCommands(table)));
  }
}

TClCommandProcessor::~TClCommandProcessor() = default;

TClCommandTable& TClCommandProcessor::Tables(int index) const {
  if (index < 0 || index >= Count()) throw ETableNotFound();
  return *tables_[static_cast<size_t>(index)];
}

QString TClCommandProcessor::UniqueTableName(const QString& name) const {
  // Trailing digits are stripped to find a base, keeping at least one character. If "Grid" is
  // already taken, asking for "Grid" tries "Grid1", "Grid2" and so on until a name is free. The
  // check against existing names ignores case.
  QString base = name;
  while (base.size() >= 2 && base.back().isDigit()) base.chop(1);
  if (GetCommandTable(base) == nullptr) return name;
  for (int number = 1;; ++number) {
    const QString candidate = base + QString::number(number);
    if (GetCommandTable(candidate) == nullptr) return candidate;
  }
}

// The table may be renamed so that no two tables share a name. The index returned is the table's
// place at the end of the list.
int TClCommandProcessor::Add(std::unique_ptr<TClCommandTable> table) {
  table->SetTableName(UniqueTableName(table->TableName()));
  tables_.push_back(std::move(table));
  return Count() - 1;
}

TClCommandTable& TClCommandProcessor::CreateCommandTable(const QString& name, bool active) {
  return Tables(Add(std::make_unique<TClCommandTable>(name, active)));
}

// Throws if no table has that name, or if the table already holds an entry with the same keys.
void TClCommandProcessor::AddCommand(const QString& tableName, const TClCommandEntry& entry) {
  TClCommandTable* table = GetCommandTable(tableName);
  if (table == nullptr) throw ETableNotFound();
  if (table->FindCommand(entry) >= 0) throw EDuplicateCommand();
  table->AddCommand(entry);
}

int TClCommandProcessor::GetCommandTableIndex(const QString& name) const {
  const QString wanted = name.toUpper();
  for (int i = 0; i < Count(); ++i) {
    if (tables_[static_cast<size_t>(i)]->TableName().toUpper() == wanted) return i;
  }
  return -1;
}

TClCommandTable* TClCommandProcessor::GetCommandTable(const QString& name) const {
  const int index = GetCommandTableIndex(name);
  return index < 0 ? nullptr : tables_[static_cast<size_t>(index)].get();
}

int TClCommandProcessor::LoadCommandTable(const QString& fileName) {
  auto table = std::make_unique<TClCommandTable>();
  table->LoadFromFile(fileName);
  return Add(std::move(table));
}

// A name that matches no table writes nothing and throws nothing.
void TClCommandProcessor::SaveCommandTable(const QString& tableName, const QString& fileName) const {
  if (const TClCommandTable* table = GetCommandTable(tableName)) table->SaveToFile(fileName);
}

// A result of 0 means this table has no match and leaves the state unchanged, so Translate goes on
// to the next active table.
int TClCommandProcessor::TranslateIn(const TClCommandTable& table, int key, int shift) {
  for (const TClCommandEntry& entry : table.Entries()) {
    if (state_ == State::WaitingForSecondKey) {
      // An entry whose second shift is kNoShiftOrCtrl accepts the second key either plain or with
      // Ctrl alone.
      const bool secondShiftMatches =
          entry.shift2 == shift || (entry.shift2 == kNoShiftOrCtrl && (shift == 0 || shift == sfCtrl));
      if (entry.key1 == firstKey_ && entry.shift1 == firstShift_ && entry.key2 == key && secondShiftMatches) {
        state_ = entry.command == ClCmd::TakeNextLiterally ? State::TakeNextLiterally : State::Normal;
        return entry.command;
      }
    } else if (entry.key1 == key && entry.shift1 == shift) {
      // An entry with a second key only starts a sequence. The first key and shift are kept for
      // the call that brings the next key.
      if (entry.key2 != 0) {
        firstKey_ = static_cast<uint8_t>(key);
        firstShift_ = static_cast<uint8_t>(shift);
        state_ = State::WaitingForSecondKey;
        return ClCmd::FirstKeyAccepted;
      }
      if (entry.command == ClCmd::TakeNextLiterally) state_ = State::TakeNextLiterally;
      return entry.command;
    }
  }
  return 0;
}

int TClCommandProcessor::Translate(int key, int shift) {
  switch (key) {
    case vk::Shift:
    case vk::Control:
    case vk::Menu:
    case vk::Capital:
    case vk::NumLock:
    // A modifier key pressed on its own neither ends a pending sequence nor counts as a key. While
    // waiting for a second key it answers FirstKeyAccepted again, so the sequence stays open.
    case vk::Scroll: return state_ == State::WaitingForSecondKey ? ClCmd::FirstKeyAccepted : ClCmd::NoCommand;
    default: break;
  }
  // After a TakeNextLiterally command, the next key that is not a modifier is passed through
  // without being looked up.
  if (state_ == State::TakeNextLiterally) {
    state_ = State::Normal;
    return ClCmd::NoCommand;
  }
  const bool wasWaiting = state_ == State::WaitingForSecondKey;
  // Only active tables are searched, in list order, and the first that returns a command wins.
  for (const auto& table : tables_) {
    if (!table->IsActive()) continue;
    if (const int command = TranslateIn(*table, key, shift); command != 0) return command;
  }
  // No table matched, so any pending sequence is dropped. BrokenOff tells the caller that its
  // first key came to nothing.
  state_ = State::Normal;
  return wasWaiting ? ClCmd::BrokenOff : ClCmd::NoCommand;
}

int TClCommandProcessor::Translate(const QKeyEvent& event) {
  return Translate(VirtualKeyOf(event), ShiftFlagsFromModifiers(event.modifiers()));
}

namespace {

bool WorthStoring(const TClCommandTable& table, const std::vector<std::pair<uint32_t, int>>& pairs) {
  // An emptied built-in table is kept too: left out, it would come back whole.
  return table.Count() > 0 || !pairs.empty();
}

}  // namespace

// The stream holds a table count, then for each table its name, an active byte, a pair count and
// each pair as a 32-bit key value with a 32-bit command. An unchanged built-in table still holds
// entries, so it is written, with no pairs.
void TClCommandProcessor::WriteTableList(BinaryWriter& writer) const {
  std::vector<std::pair<const TClCommandTable*, std::vector<std::pair<uint32_t, int>>>> stored;
  for (const auto& table : tables_) {
    auto pairs = StoredCommandList(*table);
    if (WorthStoring(*table, pairs)) stored.emplace_back(table.get(), std::move(pairs));
  }
  writer.WriteInt32(static_cast<int32_t>(stored.size()));
  for (const auto& [table, pairs] : stored) {
    writer.WriteString(table->TableName());
    writer.WriteUInt8(table->IsActive() ? 1 : 0);
    writer.WriteInt32(static_cast<int32_t>(pairs.size()));
    for (const auto& [keys, command] : pairs) {
      writer.WriteUInt32(keys);
      writer.WriteInt32(command);
    }
  }
}

// The tables are built in a local list and replace the current ones only after the whole stream is
// read, so a read that throws leaves the tables as they were. Names read are not passed through
// UniqueTableName.
void TClCommandProcessor::ReadTableList(BinaryReader& reader) {
  std::vector<std::unique_ptr<TClCommandTable>> read;
  const int32_t tableCount = reader.ReadInt32();
  for (int32_t t = 0; t < tableCount; ++t) {
    const QString name = reader.ReadString();
    const bool active = reader.ReadUInt8() != 0;
    const int32_t pairCount = reader.ReadInt32();
    std::vector<std::pair<uint32_t, int>> pairs;
    for (int32_t p = 0; p < pairCount; ++p) {
      const uint32_t keys = reader.ReadUInt32();
      const int32_t command = reader.ReadInt32();
      if (command < 0 || command > 65535) {
        throw EReadError(QStringLiteral("The command tables hold a command number out of range (%1)").arg(command));
      }
      pairs.emplace_back(keys, command);
    }
    read.push_back(ReadCommandList(name, active, pairs));
  }
  tables_ = std::move(read);
  // A sequence pending before the read is dropped, since the tables it began in are gone.
  state_ = State::Normal;
}
