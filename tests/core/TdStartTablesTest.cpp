// A damaged table file at start: with a safety copy that loads, the user is asked and may
// start from it, the damaged file kept beside it; declined, or without a usable copy,
// the start ends and nothing in the folder changes.
#include "TdAppTestSupport.h"

#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdApp.h"
#include "core/TdStartTables.h"
#include "support/FakeDesktop.h"

#include <functional>

namespace {

template <typename Handler>
QByteArray ListWith(const QString& name) {
  // Load() fills the default entries. The added entry comes last, which is where lastEntry looks
  // for it.
  Handler store(QStringLiteral("/x/list.tbl"));
  store.Load();  // the default entries
  store.Items().Add()->Name = name;
  return store.SaveToBytes();
}

// Each row names a table file and the bytes of its intact safety copy. It also gives a reader for
// the started app's last entry and the value that entry must have.
struct TableFile {
  const char* name;
  std::function<QByteArray()> saved;                   // what the safety copy holds
  std::function<QString(TTodoAppHandler&)> lastEntry;  // as the started program has it
  const char* last;                                    // what it is in the safety copy
};

const TableFile kTables[] = {
    {"cat.tbl", [] { return ListWith<TTdCategoryHandler>(QStringLiteral("Garden")); },
     [](TTodoAppHandler& app) { return app.CategoryHandler().NameOf(app.CategoryHandler().Count() - 1); }, "Garden"},
    {"res.tbl", [] { return ListWith<TTdResourceHandler>(QStringLiteral("Ann")); },
     [](TTodoAppHandler& app) { return app.ResourceHandler().NameOf(app.ResourceHandler().Count() - 1); }, "Ann"},
    {"type.tbl", [] { return ListWith<TTdTypeHandler>(QStringLiteral("Plant")); },
     [](TTodoAppHandler& app) { return app.TypeHandler().NameOf(app.TypeHandler().Count() - 1); }, "Plant"},
    {"todo.tbl", [] { return TaskFileWith({QStringLiteral("Water the plants"), QStringLiteral("Buy milk")}); },
     [](TTodoAppHandler& app) { return app.TodoHandler().GetTodo(app.TodoHandler().TaskCount() - 1)->Title; },
     "Buy milk"},
};

struct Damage {
  const char* name;
  std::function<QByteArray(const QByteArray& whole)> make;
  const char* told;  // words the user reads about it
};

// Three kinds of damage: no bytes, the last three bytes dropped, or every byte zeroed at the same
// length. told is a phrase the question must contain.
const Damage kDamages[] = {
    {"Empty", [](const QByteArray&) { return QByteArray(); }, "The file is empty"},
    {"CutShort", [](const QByteArray& whole) { return whole.left(whole.size() - 3); }, "ends before everything"},
    {"Overwritten", [](const QByteArray& whole) { return QByteArray(whole.size(), '\0'); }, "does not begin as"},
};

class StartTablesTest : public ::testing::Test {
protected:
  FakeDesktop desktop;
  DataFolderPin data;
  FakeMainLink link;
};

}  // namespace

// For each of the 4 x 3 table and damage pairs, the app must ask exactly once. Answered Yes, it
// must start from the safety copy.
TEST_F(StartTablesTest, ADamagedTableIsReplacedByItsSafetyCopyWhenTheUserAgrees) {
  for (const TableFile& table : kTables) {
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(std::string(table.name) + " " + damage.name);
      const QString name = QString::fromLatin1(table.name);
      const QString copyName = BackupFileName(name);
      const QByteArray saved = table.saved();
      const QByteArray damaged = damage.make(saved);
      // Wiping the folder removes the previous round's files, including its .damaged file. That
      // keeps the -2 naming, tested last, out of this loop.
      QDir(data.Folder()).removeRecursively();
      data.Write(name, damaged);
      data.Write(copyName, saved);
      // Messages from the previous round are cleared, so the size check counts only this start.
      desktop.Clear();
      desktop.messageResult = Msg::Yes;

      TTodoAppHandler app(&link);
      ASSERT_EQ(desktop.Messages().size(), 1u);
      const FakeDesktop::Message& question = desktop.Messages()[0];
      EXPECT_EQ(question.caption, QStringLiteral("Message"));
      EXPECT_EQ(question.buttons, Msg::Yes | Msg::No);
      EXPECT_EQ(question.defaultButton, Msg::Yes);
      // The question's first paragraph ends with a space and the damaged file's full path.
      EXPECT_TRUE(question.text.section(QStringLiteral("\n\n"), 0, 0).endsWith(QStringLiteral(" ") + data.File(name)))
          << "first the store's own message, which names the file: " << question.text.toStdString();
      EXPECT_TRUE(question.text.contains(QString::fromLatin1(damage.told))) << question.text.toStdString();
      EXPECT_TRUE(question.text.contains(data.File(copyName))) << question.text.toStdString();
      EXPECT_TRUE(question.text.contains(name + QStringLiteral(".damaged"))) << question.text.toStdString();

      EXPECT_EQ(table.lastEntry(app), QString::fromLatin1(table.last));
      // After a Yes, the table file holds the copy's bytes, the copy itself is unchanged, and the
      // damaged bytes sit under name.damaged.
      EXPECT_EQ(data.Read(name), saved) << "the safety copy took the file's place";
      EXPECT_EQ(data.Read(copyName), saved) << "the safety copy stays";
      EXPECT_TRUE(QFileInfo::exists(data.File(name + QStringLiteral(".damaged"))));
      EXPECT_EQ(data.Read(name + QStringLiteral(".damaged")), damaged) << "the damaged file is kept as it was";
    }
  }
}

TEST_F(StartTablesTest, DecliningTheSafetyCopyEndsTheStartAndChangesNothing) {
  const QByteArray saved = TaskFileWith({QStringLiteral("Water the plants")});
  data.Write(QStringLiteral("todo.tbl"), QByteArray());
  data.Write(QStringLiteral("todo.~tbl"), saved);
  const auto before = data.Snapshot();
  desktop.messageResult = Msg::No;

  // Answering No makes the constructor throw EStartDeclined. A snapshot of every file below the
  // root then equals the one taken before.
  EXPECT_THROW(TTodoAppHandler app(&link), EStartDeclined);
  EXPECT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(data.Snapshot(), before);
}

// Without a copy to start from the start ends as it always did, and says where the file
// is; the user is not asked anything.
TEST_F(StartTablesTest, WithoutAUsableSafetyCopyTheStartEndsAndSaysWhereTheFileIs) {
  struct Case {
    const char* name;
    QByteArray copy;  // empty: none
    const char* told;
  } cases[] = {
      {"NoCopy", {}, "There is no safety copy (todo.~tbl)"},
      {"ACopyCutShortToo", TaskFileWith({QStringLiteral("Water the plants")}).chopped(2), "cannot be read either"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(data.Folder()).removeRecursively();
    data.Write(QStringLiteral("todo.tbl"), QByteArray("\x01\0\0\0", 4));
    if (!c.copy.isEmpty()) data.Write(QStringLiteral("todo.~tbl"), c.copy);
    const auto before = data.Snapshot();
    desktop.Clear();
    // The constructor must throw an Exception, so reaching ADD_FAILURE means the start went on.
    try {
      TTodoAppHandler app(&link);
      ADD_FAILURE() << "the start went on";
    } catch (const Exception& error) {
      const QString message = error.Message();
      EXPECT_TRUE(message.startsWith(QStringLiteral("Stream read error in file ") + data.File(QStringLiteral("todo.tbl"))))
          << message.toStdString();
      EXPECT_TRUE(message.contains(QString::fromLatin1(c.told))) << message.toStdString();
      // The folder appears in quotes in its cleanPath form, without the trailing "/".
      EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(QDir::cleanPath(data.Folder())))) << message.toStdString();
    }
    // No question is asked, and no file below the root is created or changed.
    EXPECT_TRUE(desktop.Messages().empty());
    EXPECT_EQ(data.Snapshot(), before);
  }
}

// A damaged file kept from an earlier start is not overwritten by the next one.
TEST_F(StartTablesTest, AnEarlierDamagedFileKeepsItsName) {
  data.Write(QStringLiteral("todo.tbl.damaged"), "from before");
  data.Write(QStringLiteral("todo.tbl"), QByteArray());
  data.Write(QStringLiteral("todo.~tbl"), TaskFileWith({QStringLiteral("Water the plants")}));
  desktop.messageResult = Msg::Yes;

  TTodoAppHandler app(&link);
  EXPECT_EQ(app.TodoHandler().TaskCount(), 1);
  EXPECT_EQ(data.Read(QStringLiteral("todo.tbl.damaged")), QByteArray("from before"));
  EXPECT_TRUE(QFileInfo::exists(data.File(QStringLiteral("todo.tbl.damaged-2"))));
  EXPECT_TRUE(desktop.Messages()[0].text.contains(QStringLiteral("todo.tbl.damaged-2")));
}
