// The texts of a loaded store are kept compact (their bytes in the store's arena, decoded
// when read). These tests hold them to what reading every text into a QString as it was
// read, field by field, gives, and to what writing those strings gives on a save.
#include "TodoTestSupport.h"

#include "platform/BinaryStream.h"
#include "platform/FileText.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <thread>
#include <vector>

namespace {

// This is the number of text fields per record, in the order that FieldsOf, TextsOf and
// RecordTexts use.
constexpr int kTexts = 4;  // Title, Notes, ReminderPath, Association
using RecordTexts = std::array<QByteArray, kTexts>;

// The texts are raw bytes written exactly as given. isTemplate decides whether the recurrence
// block follows and sets tfIsTemplate in the flags.
struct Record {
  RecordTexts texts;
  bool isTemplate = false;
  QByteArray reserved;  // the first reserved string
};

// One record as the file lays it out, the texts' bytes as given.
void WriteRecord(BinaryWriter& out, const Record& r, int id) {
  // The field order must match ReadWithStrings step by step. The numbers come from the id so that
  // tasks differ from one another.
  out.WriteInt32(id);
  out.WriteInt32(0);
  out.WriteInt32(id % 5);
  out.WriteInt32(id % 3);
  out.WriteRawString(r.texts[0]);
  out.WriteRawString(r.texts[1]);
  out.WriteInt32(id % 5);
  out.WriteInt32(id % 6);
  out.WriteInt32(1);
  out.WriteUInt8(static_cast<uint8_t>(id % 101));
  out.WriteDouble(38000.5 + id);
  out.WriteDouble(38100.25);
  out.WriteDouble(0);
  out.WriteRawString(r.texts[2]);
  out.WriteInt32(id % 8);
  out.WriteDouble(38099.75);
  out.WriteUInt32((r.isTemplate ? tfIsTemplate : 0u) | tfOnlyOneOpen | 0x100u);
  out.WriteRawString(r.texts[3]);
  // Only a template record carries this block. ReadWithStrings reads it only when the flags hold
  // tfIsTemplate.
  if (r.isTemplate) {
    for (int v : {1, 2, 0x55, 3}) out.WriteInt32(v);
    for (double d : {38001.0, 38400.0, 38050.0}) out.WriteDouble(d);
    for (int v : {id, 7, 8, 9}) out.WriteInt32(v);
  }
  out.WriteRawString(r.reserved);
  // The first reserved string is r.reserved; the other kCount - 1 are written empty.
  for (int i = 1; i < TReservedStrings::kCount; ++i) out.WriteRawString({});
}

// The file holds 1, the record count, a reserved header of filler bytes, the count again, and then
// records numbered from 1.
QByteArray FileOf(const std::vector<Record>& records) {
  BinaryWriter out;
  out.WriteInt32(1);
  out.WriteInt32(static_cast<int32_t>(records.size()));
  out.WriteBytes(QByteArray(TTdTodoHandler::kReservedHeaderSize, '\x5a'));
  out.WriteInt32(static_cast<int32_t>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) WriteRecord(out, records[i], static_cast<int>(i) + 1);
  return out.Take();
}

// What a save writes for a text read as a QString: its UTF-8.
QByteArray SavedBytes(const QByteArray& fileBytes) { return DecodeFileText(fileBytes).toUtf8(); }

// A task as it was read before its texts were kept compact: every field in file order,
// each text read into a QString by the file reader.
struct StringTask {
  TTdTodo numbers;  // the texts left empty
  std::array<QString, kTexts> texts;
};

std::vector<StringTask> ReadWithStrings(const QByteArray& file) {
  BinaryReader in(file, QStringLiteral("t.tbl"));
  in.ReadInt32();
  in.ReadInt32();
  in.ReadBytes(TTdTodoHandler::kReservedHeaderSize);
  // The second count sizes the vector. The first two ints and the header are skipped.
  std::vector<StringTask> tasks(static_cast<size_t>(in.ReadInt32()));
  for (StringTask& s : tasks) {
    TTdTodo& t = s.numbers;
    t.ID = in.ReadInt32();
    t.Reserved = in.ReadInt32();
    t.Category = in.ReadInt32();
    t.Resource = in.ReadInt32();
    s.texts[0] = in.ReadString();
    s.texts[1] = in.ReadString();
    t.Priority = in.ReadInt32();
    t.Status = in.ReadInt32();
    t.Type = in.ReadInt32();
    t.Percent = in.ReadUInt8();
    t.Created = in.ReadDouble();
    t.Due = in.ReadDouble();
    t.Completed = in.ReadDouble();
    s.texts[2] = in.ReadString();
    t.ReminderType = in.ReadInt32();
    t.ReminderDateTime = in.ReadDouble();
    t.Flags = in.ReadUInt32();
    s.texts[3] = in.ReadString();
    if (t.Flags & tfIsTemplate) {
      t.RecurKind = in.ReadInt32();
      t.RecurInterval = in.ReadInt32();
      t.RecurDayMask = in.ReadInt32();
      t.RecurLeadDays = in.ReadInt32();
      t.RecurFirstDate = in.ReadDouble();
      t.RecurLastDate = in.ReadDouble();
      t.RecurLastGenerated = in.ReadDouble();
      t.TemplateId = in.ReadInt32();
      for (auto& r : t.RecurReserved) r = in.ReadInt32();
    }
    for (int i = 0; i < TReservedStrings::kCount; ++i) {
      const QByteArray raw = in.ReadRawStringView().toByteArray();
      // An empty raw string leaves that reserved slot at its default instead of storing an empty
      // value.
      if (!raw.isEmpty()) t.ReservedStrings[i] = raw;
    }
  }
  // ExpectEnd fails if any bytes remain, which catches a layout that drifts out of step with
  // FileOf.
  in.ExpectEnd();
  return tasks;
}

// The pointers point into t and are valid only while t lives.
std::array<const CompactText*, kTexts> FieldsOf(const TTdTodo& t) {
  return {&t.Title, &t.Notes, &t.ReminderPath, &t.Association};
}

std::array<QString, kTexts> TextsOf(const TTdTodo& t) { return {t.Title, t.Notes, t.ReminderPath, t.Association}; }

void ExpectAsReadWithStrings(const TTdTodoHandler& store, const QByteArray& file, const char* name) {
  const std::vector<StringTask> expected = ReadWithStrings(file);
  ASSERT_EQ(store.TaskCount(), static_cast<int>(expected.size())) << name;
  for (int i = 0; i < store.TaskCount(); ++i) {
    const TTdTodo& loaded = *store.GetTodo(i);
    const StringTask& s = expected[static_cast<size_t>(i)];
    const auto fields = FieldsOf(loaded);
    for (size_t f = 0; f < kTexts; ++f) {
      ASSERT_EQ(fields[f]->toString(), s.texts[f]) << name << ": task " << i << " text " << f;
      // isEmpty must agree as well as toString. The compact form has its own emptiness check.
      EXPECT_EQ(fields[f]->isEmpty(), s.texts[f].isEmpty()) << name << ": task " << i << " text " << f;
    }
    TTdTodo numbers = loaded;
    // The copy's texts are cleared so that ExpectSameTask compares only the non-text fields with
    // the reference reader's record.
    numbers.Title = numbers.Notes = numbers.ReminderPath = numbers.Association = QString();
    ExpectSameTask(numbers, s.numbers);
  }
}

struct TextCase {
  const char* name;
  std::vector<Record> records;
};

Record R(QByteArray title, QByteArray notes, QByteArray path, QByteArray link, bool isTemplate = false,
         QByteArray reserved = {}) {
  return {{std::move(title), std::move(notes), std::move(path), std::move(link)}, isTemplate, std::move(reserved)};
}

std::vector<TextCase> TextCases() {
  // Texts appear on different cycles. Notes are on for even i, paths every 7th, links every 5th, a
  // template every 40th and a reserved string every 9th. Notes vary from 1 to 60 repeats, so texts
  // differ in size across the 3000 records.
  std::vector<Record> many;
  for (int i = 0; i < 3000; ++i) {
    const QByteArray n = QByteArray::number(i);
    many.push_back(R("Aufgabe " + n + " f\xc3\xbcr J\xc3\xbcrgen",
                     i % 2 ? QByteArray() : QByteArray("Notiz \xe2\x82\xac ").repeated(1 + i % 60),
                     i % 7 ? QByteArray() : "/snd/" + n + ".wav", i % 5 ? QByteArray() : "caf\xe9 " + n, i % 40 == 0,
                     i % 9 ? QByteArray() : "r" + n));
  }
  std::vector<TextCase> cases;
  cases.push_back({"UTF-8", {R("Caf\xc3\xa9", "Gr\xc3\xbc\xc3\x9f" "e\r\nJ\xc3\xbcrgen", "/snd/ding.wav",
                               "https://ex.org/\xc3\xa4")}});
  cases.push_back({"Windows-1252", {R("Caf\xe9", "\x80 price", "\x93quoted\x94", "na\xefve \x9f")}});
  cases.push_back({"UTF-8 and Windows-1252 in one record", {R("\xc3\xa9t\xc3\xa9", "\xe9t\xe9", "plain", {}, true)}});
  cases.push_back({"empty texts", {R({}, {}, {}, {}), R("only a title", {}, {}, {}), R({}, {}, {}, "only a link")}});
  cases.push_back({"NULs inside and alone",
                   {R(QByteArray("a\0b", 3), QByteArray("\0", 1), QByteArray("\0\0\xc3\xa4", 4), QByteArray("\xe9\0", 2))}});
  cases.push_back({"almost UTF-8",
                   {R("\xc0\x80 overlong", "\xed\xa0\x80 surrogate", "cut \xe2\x82", "\xf5\x80\x80\x80 past the planes"),
                    R("\xef\xbb\xbf" "mark", "\xef\xbf\xbe", "\xf0\x9f\x98\x80 emoji", "\xf4\x8f\xbf\xbf last")}});
  cases.push_back({"very long", {R(QByteArray("\xc3\xa4").repeated(150000), QByteArray(3 << 20, 'n'),
                                   QByteArray(70000, '\xe9'), "short", true, QByteArray(1000, 'r'))}});
  cases.push_back({"thousands of tasks over many blocks", std::move(many)});
  return cases;
}

}  // namespace

TEST(TodoFileTexts, LoadGivesWhatReadingIntoStringsGave) {
  // The reference reader never sets the recurrence fields of plain tasks. The pinned clock makes
  // the store's values for them predictable.
  ClockPin clock(38000.5);  // the recurrence dates of plain tasks are Now
  for (const TextCase& c : TextCases()) {
    const QByteArray file = FileOf(c.records);
    TTdTodoHandler store(QStringLiteral("/x/todo.tbl"));
    store.LoadFromBytes(file);
    ExpectAsReadWithStrings(store, file, c.name);
  }
}

// The expected file has every text decoded and re-encoded as UTF-8 by SavedBytes. Any non-UTF-8
// input therefore saves as UTF-8 and not as its original bytes.
TEST(TodoFileTexts, SaveWritesWhatWritingTheStringsWrote) {
  for (const TextCase& c : TextCases()) {
    std::vector<Record> asSaved = c.records;
    for (Record& r : asSaved)
      for (QByteArray& text : r.texts) text = SavedBytes(text);
    TTdTodoHandler store(QStringLiteral("/x/todo.tbl"));
    store.LoadFromBytes(FileOf(c.records));
    const QByteArray saved = store.SaveToBytes();
    EXPECT_EQ(saved, FileOf(asSaved)) << c.name;
    // A file of UTF-8 comes back byte for byte.
    TTdTodoHandler again(QStringLiteral("/x/todo.tbl"));
    // Once saved as UTF-8, a load and save must reproduce the same bytes.
    again.LoadFromBytes(saved);
    EXPECT_EQ(again.SaveToBytes(), saved) << c.name;
  }
}

TEST(TodoFileTexts, EditedTextsReadBackAndSaveAsStrings) {
  // Strings an editor may set, among them one UTF-8 has no form for.
  const QString edits[] = {QString::fromUtf8("Neu: Grüße 😀"), QString(), QStringLiteral("plain"),
                           QStringLiteral("half ") + QChar(0xD83D), QString::fromUtf16(u"nul\0x", 5)};
  const std::vector<TextCase> cases = TextCases();
  const QByteArray file = FileOf(cases.back().records);
  TTdTodoHandler store(QStringLiteral("/x/todo.tbl"));
  store.LoadFromBytes(file);
  std::vector<std::array<QString, kTexts>> expected;
  for (int i = 0; i < store.TaskCount(); ++i) {
    TTdTodo& t = *store.GetTodo(i);
    const QString edit = edits[static_cast<size_t>(i) % std::size(edits)];
    std::array<QString, kTexts> texts = TextsOf(t);
    switch (i % 4) {
      case 0: t.Title = edit; break;
      case 1: t.Notes = edit; break;
      case 2: t.ReminderPath = edit; break;
      default: t.Association += edit; break;
    }
    // This mirrors the switch on the plain strings, which is the expected state of the record.
    texts[static_cast<size_t>(i % 4)] = i % 4 == 3 ? texts[3] + edit : edit;
    ASSERT_EQ(TextsOf(t), texts) << i;
    expected.push_back(texts);
  }
  // The store is marked modified so the save writes the edited texts.
  store.SetModified(true);
  const QByteArray saved = store.SaveToBytes();

  // The bytes are those of the strings written one by one.
  std::vector<Record> asStrings = cases.back().records;
  for (size_t i = 0; i < asStrings.size(); ++i)
    for (int f = 0; f < kTexts; ++f) {
      BinaryWriter out;
      out.WriteString(expected[i][static_cast<size_t>(f)]);
      // Each expected text is what WriteString produces, minus its first four bytes. FileOf then
      // writes the remaining bytes with WriteRawString.
      asStrings[i].texts[static_cast<size_t>(f)] = out.Take().mid(4);
    }
  EXPECT_EQ(saved, FileOf(asStrings));

  ClockPin clock(38000.5);
  TTdTodoHandler back(QStringLiteral("/x/todo.tbl"));
  back.LoadFromBytes(saved);
  ExpectAsReadWithStrings(back, saved, "saved after edits");
  for (int i = 0; i < back.TaskCount(); ++i) {
    // An unpaired surrogate is written as the writer writes it; every other text is back.
    if (!expected[static_cast<size_t>(i)][static_cast<size_t>(i % 4)].isValidUtf16()) continue;
    EXPECT_EQ(TextsOf(*back.GetTodo(i)), expected[static_cast<size_t>(i)]) << i;
  }
  EXPECT_EQ(back.SaveToBytes(), saved);
}

TEST(TodoFileTexts, LoadedTextsOutliveTheirStore) {
  // Copies, undo copies and archived tasks take their texts with them.
  const QByteArray file = FileOf(TextCases().back().records);
  std::vector<TTdTodo> copies;
  TTdTodoHandler archive(QStringLiteral("/x/archive.tbl"));
  QString undone;
  {
    TTdTodoHandler store(QStringLiteral("/x/todo.tbl"));
    store.LoadFromBytes(file);
    for (int i = 0; i < store.TaskCount(); i += 100) copies.push_back(*store.GetTodo(i));
    // The moved task and the copies must keep their texts after store is destroyed at the closing
    // brace.
    TTdTodo moved = std::move(*store.GetTodo(1));
    copies.push_back(std::move(moved));
    // Delete followed by Undo returns the deleted task. Its title is read into a QString while
    // store is still alive.
    store.Delete(store.GetTodo(2));
    TTdTodo* back = store.Undo();
    undone = back->Title;
    // Odd-indexed tasks become tsOK, and MoveClosedTo moves them into archive, which outlives
    // store. From 3000 tasks this should leave well over 1000 archived.
    for (int i = 0; i < store.TaskCount(); ++i) store.GetTodo(i)->SetStatus(i % 2 ? tsOK : tsOpen);
    store.Todos().MoveClosedTo(archive);
  }
  TTdTodoHandler fresh(QStringLiteral("/x/todo.tbl"));
  fresh.LoadFromBytes(file);
  size_t c = 0;
  // The copies were taken every 100th task, so index c advances in step with i.
  for (int i = 0; i < fresh.TaskCount(); i += 100) EXPECT_EQ(TextsOf(copies[c++]), TextsOf(*fresh.GetTodo(i))) << i;
  EXPECT_EQ(TextsOf(copies.back()), TextsOf(*fresh.GetTodo(1)));
  EXPECT_EQ(undone, QString(fresh.GetTodo(2)->Title));
  ASSERT_GT(archive.TaskCount(), 1000);
  QHash<int32_t, const TTdTodo*> byId;
  // Archived tasks are matched to a fresh load by ID, because moving them changes their positions.
  for (const auto& task : fresh.Todos()) byId.insert(task->ID, task.get());
  for (const auto& task : archive.Todos()) {
    ASSERT_TRUE(byId.contains(task->ID)) << task->ID;
    EXPECT_EQ(TextsOf(*task), TextsOf(*byId.value(task->ID))) << task->ID;
  }
}

TEST(TodoFileTexts, ThreadsReadTheTextsOfOneStoreAtOnce) {
  // As the title collation does: several threads decode and compare the same loaded and
  // edited texts while none changes them.
  TTdTodoHandler store(QStringLiteral("/x/todo.tbl"));
  store.LoadFromBytes(FileOf(TextCases().back().records));
  // Every third title is replaced, so the threads read both edited and still-compact loaded texts.
  for (int i = 0; i < store.TaskCount(); i += 3) store.GetTodo(i)->Title = QString::fromUtf8("edited ä %1").arg(i);
  std::vector<QString> expected;
  for (const auto& task : store.Todos()) expected.push_back(task->Title);
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> readers;
  for (size_t r = 0; r < mismatches.size(); ++r)
    readers.emplace_back([&, r] {
      for (int i = 0; i < store.TaskCount(); ++i) {
        const TTdTodo& t = *store.GetTodo(i);
        const QString& want = expected[static_cast<size_t>(i)];
        // Each title is read three ways: toString, comparison with a QString and left(5). Each
        // must agree with the title read before the threads started.
        if (t.Title.toString() != want || !(t.Title == want) || t.Title.left(5) != want.left(5)) ++mismatches[r];
      }
    });
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
