/*
 * Tests TClCommandProcessor, which turns a key and its shift state into a command number through a
 * set of named tables. A new processor holds three of them, Default, WordStar and Grid, at indexes
 * 0 to 2. The tests cover the built-in key maps, two-key sequences and literal keys, the state
 * between keys, and Qt key events. They also cover unique table names, rejected additions, the
 * text file format, and the binary stream, which stores only how a built-in table differs from its
 * built-in contents.
 */
#include "platform/VirtualKeys.h"
#include "controls/clcmd.h"
#include "platform/BinaryStream.h"
#include "support/TempDir.h"

#include <QKeyEvent>
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The bits of the shift argument, combined with OR: Ctrl | Shift is 6.
constexpr int Shift = 2, Ctrl = 4, Alt = 8;

struct KeyPress {
  int key;
  int shift;
};

// Each case uses a fresh processor. A named table becomes the only active one, and a null name
// keeps the default set-up. In the default set-up Alt+Left maps to nothing, and so does S without
// Ctrl under WordStar alone.
TEST(ClCommandProcessor, BuiltInTablesTranslateTheirKeys) {
  const struct {
    const char* table;  // the one active table; null for the default set-up
    KeyPress key;
    int command;
  } cases[] = {
      {nullptr, {vk::Left, 0}, 46},
      {nullptr, {vk::Prior, Ctrl}, 71},
      {nullptr, {vk::Back, Alt}, 54},
      {nullptr, {'Z', Ctrl | Shift}, 53},
      {nullptr, {'7', Ctrl | Shift}, 65},
      {nullptr, {vk::Tab, Ctrl}, 68},
      {nullptr, {vk::Left, Alt}, ClCmd::NoCommand},
      {"Grid", {vk::Up, Ctrl}, 70},
      {"Grid", {vk::F1 + 1, 0}, 69},
      {"Grid", {'Z', Ctrl}, 54},
      {"WordStar", {'S', Ctrl}, 46},
      {"WordStar", {'S', 0}, ClCmd::NoCommand},
  };
  for (const auto& c : cases) {
    TClCommandProcessor processor;
    if (c.table != nullptr) {
      for (int i = 0; i < processor.Count(); ++i) {
        processor.Tables(i).SetIsActive(processor.Tables(i).TableName() == QLatin1String(c.table));
      }
    }
    EXPECT_EQ(processor.Translate(c.key.key, c.key.shift), c.command)
        << (c.table ? c.table : "Default") << " key " << c.key.key << " shift " << c.key.shift;
  }
}

// In the expected values, 255 means the first key of a sequence is held and 254 means the second
// key matched nothing. Ctrl+P gives 7, and the next key, Shift presses included, gives 252. After
// 254 the state is normal again, so Left gives 46.
TEST(ClCommandProcessor, TwoKeyCommandsLiteralKeysAndShiftKeys) {
  // Each sequence runs on a fresh processor with "WordStar" active as well.
  const struct {
    const char* what;
    std::vector<KeyPress> keys;
    std::vector<int> commands;
  } cases[] = {
      {"second key with Ctrl", {{'Q', Ctrl}, {'S', Ctrl}}, {255, 42}},
      {"second key without Ctrl", {{'Q', Ctrl}, {'S', 0}}, {255, 42}},
      {"second key with Shift", {{'Q', Ctrl}, {'S', Shift}}, {255, 254}},
      {"unmapped second key", {{'Q', Ctrl}, {'B', 0}}, {255, 254}},
      {"after a break the state is normal", {{'Q', Ctrl}, {'B', 0}, {vk::Left, 0}}, {255, 254, 46}},
      {"shift keys keep the wait", {{'Q', Ctrl}, {vk::Shift, Ctrl}, {vk::Control, Ctrl}, {'D', 0}}, {255, 255, 255, 16}},
      {"Ctrl+P takes the next key literally", {{'P', Ctrl}, {vk::Left, 0}, {vk::Left, 0}}, {7, 252, 46}},
      {"literal after a shift key", {{'P', Ctrl}, {vk::Shift, Shift}, {'A', Shift}}, {7, 252, 252}},
  };
  for (const auto& c : cases) {
    TClCommandProcessor processor;
    // WordStar is active on top of the default set-up, so both tables' keys translate.
    processor.GetCommandTable("WordStar")->SetIsActive(true);
    std::vector<int> commands;
    for (const KeyPress& key : c.keys) commands.push_back(processor.Translate(key.key, key.shift));
    EXPECT_EQ(commands, c.commands) << c.what;
  }
}

// A lone Shift press gives no command and must not leave the Normal state.
TEST(ClCommandProcessor, ShiftAloneLeavesTheStateAlone) {
  TClCommandProcessor processor;
  EXPECT_EQ(processor.Translate(vk::Shift, Shift), ClCmd::NoCommand);
  EXPECT_EQ(processor.TranslateState(), TClCommandProcessor::State::Normal);
}

// A Qt event reports Shift+1 as the exclamation key, which must still match the Ctrl+Shift+1
// entry. The keypad modifier must not stop Home from matching.
TEST(ClCommandProcessor, TranslatesQtKeyEvents) {
  TClCommandProcessor processor;
  const QKeyEvent ctrlShiftOne(QEvent::KeyPress, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(processor.Translate(ctrlShiftOne), 59) << "Shift+1 is reported as '!'";
  const QKeyEvent ctrlPageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(processor.Translate(ctrlPageDown), 2);
  const QKeyEvent keypadHome(QEvent::KeyPress, Qt::Key_Home, Qt::KeypadModifier);
  EXPECT_EQ(processor.Translate(keypadHome), 42);
}

// The expected names show trailing digits being dropped and the lowest free number being appended,
// with names compared without case. Mine12 becomes Mine1 because Mine is taken. Default7 becomes
// Default3 because Default, Default1 and default2 are already in use.
TEST(ClCommandProcessor, TableNamesAreMadeUniqueAndFoundWithoutCase) {
  TClCommandProcessor processor;
  const struct {
    const char* given;
    const char* named;
  } cases[] = {
      {"Default", "Default1"}, {"default", "default2"}, {"Default7", "Default3"},
      {"Mine", "Mine"},        {"Mine12", "Mine1"},     {"7", "7"},
      {"77", "71"},
  };
  for (const auto& c : cases) {
    processor.CreateCommandTable(QString::fromLatin1(c.given), true);
    EXPECT_EQ(processor.Tables(processor.Count() - 1).TableName(), QLatin1String(c.named)) << c.given;
  }
  // The lookup by name ignores case, and WordStar is the second built-in table.
  EXPECT_EQ(processor.GetCommandTableIndex("WORDSTAR"), 1);
  EXPECT_EQ(processor.GetCommandTable("nothing"), nullptr);
}

// The table name is matched without case, and Grid ends with 39 entries. The same keys added again
// raise EDuplicateCommand even with another command. An unknown table, or index 3 when only three
// tables exist, raises ETableNotFound.
TEST(ClCommandProcessor, AddingCommandsChecksTableAndKeys) {
  TClCommandProcessor processor;
  processor.AddCommand("grid", {'K', Ctrl, 0, 0, 300});
  EXPECT_EQ(processor.GetCommandTable("Grid")->Count(), 39);
  EXPECT_THROW(processor.AddCommand("Grid", {'K', Ctrl, 0, 0, 301}), EDuplicateCommand);
  EXPECT_THROW(processor.AddCommand("None", {'K', Ctrl, 0, 0, 301}), ETableNotFound);
  EXPECT_THROW(processor.Tables(3), ETableNotFound);
  try {
    processor.AddCommand("Default", {vk::Left, 0, 0, 0, 1});
    FAIL();
  } catch (const EDuplicateCommand& error) {
    EXPECT_EQ(error.Message(), "Duplicate command found while adding a new command to the table");
  }
}

// Ctrl+K waits with 255, and B still completes the sequence when pressed with Ctrl.
// ResetCommandProcessor drops the held first key, so B alone then maps to nothing.
TEST(ClCommandProcessor, UserCommandsOfAnAddedTable) {
  TClCommandProcessor processor;
  TClCommandTable& mine = processor.CreateCommandTable("Mine", true);
  mine.AddCommand({'K', Ctrl, 'B', kNoShiftOrCtrl, 300});
  EXPECT_EQ(processor.Translate('K', Ctrl), 255);
  EXPECT_EQ(processor.Translate('B', Ctrl), 300);
  processor.Translate('K', Ctrl);
  processor.ResetCommandProcessor();
  EXPECT_EQ(processor.Translate('B', Ctrl), ClCmd::NoCommand);
}

// Each line after the name holds key, shift, second key, second shift and command, right-aligned:
// 83 4 0 0 46 is Ctrl+S giving 46. An unknown table writes no file. Loading adds the table at
// index 3 under the unique name WordStar1.
TEST(ClCommandTable, TextFileRoundTrip) {
  TempDir dir;
  TClCommandProcessor processor;
  processor.SaveCommandTable("WordStar", dir.File("ws.txt"));
  processor.SaveCommandTable("Missing", dir.File("missing.txt"));
  EXPECT_FALSE(QFile::exists(dir.File("missing.txt")));
  const QByteArray text = ReadAll(dir.File("ws.txt"));
  EXPECT_TRUE(text.startsWith("WordStar\n  83   4   0   0    46\n")) << text.left(60).toStdString();
  EXPECT_TRUE(text.contains("\n  81   4  83 128    42\n"));

  const int index = processor.LoadCommandTable(dir.File("ws.txt"));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(processor.Tables(3).TableName(), "WordStar1");
  EXPECT_EQ(processor.Tables(3).Entries(), processor.Tables(1).Entries());
}

// Every bad file raises EReadError and leaves the three built-in tables as they were: a line of
// four numbers, a non-number, a key above 255, or a command above 65535. Blank lines, CR LF
// endings and leading spaces are accepted.
TEST(ClCommandTable, BadTextFilesRaiseAndAddNothing) {
  TempDir dir;
  const struct {
    const char* what;
    QByteArray text;
  } cases[] = {
      {"four numbers", "T\n1 2 3 4\n"},
      {"not a number", "T\n1 2 3 4 x\n"},
      {"key out of range", "T\n256 0 0 0 1\n"},
      {"command out of range", "T\n1 0 0 0 65536\n"},
  };
  for (const auto& c : cases) {
    WriteAll(dir.File("t.txt"), c.text);
    TClCommandProcessor processor;
    EXPECT_THROW(processor.LoadCommandTable(dir.File("t.txt")), EReadError) << c.what;
    EXPECT_EQ(processor.Count(), 3) << c.what;
  }
  TClCommandProcessor processor;
  EXPECT_THROW(processor.LoadCommandTable(dir.File("absent.txt")), EReadError);
  WriteAll(dir.File("blank.txt"), "Blank lines\r\n\r\n 65 4 0 0 300\r\n\r\n");
  processor.LoadCommandTable(dir.File("blank.txt"));
  EXPECT_EQ(processor.Tables(3).TableName(), "Blank lines");
  EXPECT_EQ(processor.Tables(3).Count(), 1);
}

// An unchanged built-in table stores no pairs. A deleted built-in key is stored as its Keys with
// command 0. A replaced or added entry is stored with its new command. The entries built with
// command 0 only supply Keys, which ignores the command.
TEST(ClCommandStreaming, BuiltInTablesStoreOnlyTheirDifferences) {
  TClCommandProcessor processor;
  TClCommandTable& defaults = *processor.GetCommandTable("Default");
  EXPECT_TRUE(StoredCommandList(defaults).empty());

  const TClCommandEntry home = defaults.GetCommand(defaults.FindCommand({vk::Home, 0, 0, 0, 0}));
  defaults.DeleteCommand(defaults.FindCommand(home));
  EXPECT_EQ(StoredCommandList(defaults), (std::vector<std::pair<uint32_t, int>>{{home.Keys(), 0}}));

  defaults.PutCommand(0, {vk::Left, 0, 0, 0, 300});
  defaults.AddCommand({'K', Ctrl, 0, 0, 301});
  const std::vector<std::pair<uint32_t, int>> expected{
      {home.Keys(), 0}, {TClCommandEntry{vk::Left, 0, 0, 0, 0}.Keys(), 300}, {TClCommandEntry{'K', Ctrl, 0, 0, 0}.Keys(), 301}};
  EXPECT_EQ(StoredCommandList(defaults), expected);
}

// Five tables are written, but the empty Mine-like Empty table is left out, so four are read back.
// Grid keeps its cleared state at index 2.
TEST(ClCommandStreaming, TablesRoundTrip) {
  TClCommandProcessor written;
  TClCommandTable& defaults = *written.GetCommandTable("Default");
  defaults.DeleteCommand(defaults.FindCommand({vk::End, 0, 0, 0, 0}));
  defaults.PutCommand(0, {vk::Left, 0, 0, 0, 300});
  written.GetCommandTable("WordStar")->SetIsActive(true);
  written.GetCommandTable("Grid")->Clear();
  TClCommandTable& mine = written.CreateCommandTable("Mine", false);
  mine.AddCommand({'K', Ctrl, 'B', kNoShiftOrCtrl, 400});
  written.CreateCommandTable("Empty", true);

  BinaryWriter writer;
  written.WriteTableList(writer);
  const QByteArray bytes = writer.Take();
  TClCommandProcessor read;
  BinaryReader reader(bytes, "tables");
  read.ReadTableList(reader);

  ASSERT_EQ(read.Count(), 4) << "an empty table of its own is not stored";
  for (int i = 0; i < read.Count(); ++i) {
    EXPECT_EQ(read.Tables(i).TableName(), written.Tables(i).TableName());
    EXPECT_EQ(read.Tables(i).IsActive(), written.Tables(i).IsActive());
    EXPECT_EQ(read.Tables(i).Entries(), written.Tables(i).Entries()) << written.Tables(i).TableName().toStdString();
  }
  EXPECT_EQ(read.Tables(2).Count(), 0) << "an emptied built-in table stays empty";
}

// Lists another writer may have stored (or a damaged file holds) read into tables that
// save and read back the same: keys removed twice stay removed once, and built-in keys
// removed and then given another command go back to their built-in place.
TEST(ClCommandStreaming, ListsOutOfTheUsualOrderSaveAndReadBackTheSame) {
  const uint32_t home = TClCommandEntry{vk::Home, 0, 0, 0, 0}.Keys();
  const uint32_t backspace = TClCommandEntry{vk::Back, 0, 0, 0, 0}.Keys();
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, int>> pairs;
    int count;     // entries of the table read
    int homeCommand;  // -1: Home removed
  };
  // The stream is written by hand: table count, name, active byte, pair count, then the pairs.
  // Default has 64 entries, so removing Home leaves 63, and giving it command 6 restores 64.
  const Case cases[] = {
      {"removed twice", {{backspace, 4}, {home, 0}, {home, 0}}, 63, -1},
      {"removed, then another command", {{backspace, 4}, {home, 0}, {home, 6}}, 64, 6},
  };
  for (const Case& c : cases) {
    BinaryWriter writer;
    writer.WriteInt32(1);
    writer.WriteString(QStringLiteral("Default"));
    writer.WriteUInt8(1);
    writer.WriteInt32(static_cast<int32_t>(c.pairs.size()));
    for (const auto& [keys, command] : c.pairs) {
      writer.WriteUInt32(keys);
      writer.WriteInt32(command);
    }
    const QByteArray stored = writer.Take();
    TClCommandProcessor read;
    BinaryReader reader(stored, "tables");
    read.ReadTableList(reader);
    const TClCommandTable& defaults = *read.GetCommandTable("Default");
    EXPECT_EQ(defaults.Count(), c.count) << c.name;
    const int at = defaults.FindCommand({vk::Home, 0, 0, 0, 0});
    EXPECT_EQ(at < 0 ? -1 : defaults.GetCommand(at).command, c.homeCommand) << c.name;

    // Saving, reading and saving again must give the same bytes as the first save.
    BinaryWriter saved;
    read.WriteTableList(saved);
    const QByteArray once = saved.Take();
    TClCommandProcessor again;
    BinaryReader back(once, "again");
    again.ReadTableList(back);
    BinaryWriter savedAgain;
    again.WriteTableList(savedAgain);
    EXPECT_EQ(savedAgain.Take(), once) << c.name;
  }
}

// Each cut raises EReadError and leaves the three built-in tables, with Default's 64 entries,
// unchanged: after 2 bytes, half way, and one byte short.
TEST(ClCommandStreaming, ACutStreamLeavesTheTables) {
  TClCommandProcessor written;
  written.CreateCommandTable("Mine", true).AddCommand({'K', Ctrl, 0, 0, 300});
  BinaryWriter writer;
  written.WriteTableList(writer);
  const QByteArray bytes = writer.Take();
  for (const qsizetype cut : {qsizetype{2}, bytes.size() / 2, bytes.size() - 1}) {
    TClCommandProcessor read;
    const QByteArray part = bytes.left(cut);
    BinaryReader reader(part, "tables");
    EXPECT_THROW(read.ReadTableList(reader), EReadError) << cut;
    EXPECT_EQ(read.Count(), 3) << cut;
    EXPECT_EQ(read.Tables(0).Count(), 64) << cut;
  }
}

}  // namespace
