/*
 * Tests backups at three levels: the dated name of one copy, the copy of the table files from a
 * data folder into a backup folder, and the user action that saves, copies, remembers the folder
 * and reports a message. BackupTest fills a temporary db folder with four table files before each
 * test. BackupActionTest pins the clock and the data folder and collects shown messages through a
 * fake desktop. ChosenFolder answers the folder picker for as long as it lives, so ExecuteBackup
 * can be driven to a choice or a cancel without a window.
 */
#include "core/TdAppTestSupport.h"

#include "core/BTodo.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "controls/FolderDialog.h"
#include "controls/UtBrowsr.h"
#include "ui/TdBackup.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using DateTime::EncodeDateTime;

namespace {

TEST(BackupNameTest, DateBeforeTheFileName) {
  // The day is written as eight digits, year then month then day, zero-padded (month 12, day 5
  // becomes 1205), with an underscore before the file name; the folder is passed with its trailing
  // slash.
  EXPECT_EQ(BackupCopyName("/b/", QDate(2024, 1, 31), "todo.tbl"), "/b/20240131_todo.tbl");
  EXPECT_EQ(BackupCopyName("/b/", QDate(2024, 12, 5), "archive.tbl"), "/b/20241205_archive.tbl");
}

class BackupTest : public ::testing::Test {
protected:
  TempDir dir;
  // Both folders end in a slash because the tests build paths by plain concatenation, as in db +
  // name.
  QString db = dir.File("db/");
  QString backup = dir.File("backup/");
  // A fixed day makes every copy name predictable: each starts with 20240131_.
  const QDate day{2024, 1, 31};

  void SetUp() override {
    QDir().mkpath(db);
    QDir().mkpath(backup);
    // Each file's bytes name the file, so a copy can be matched to its source by content alone.
    for (const char* name : {"todo.tbl", "cat.tbl", "res.tbl", "type.tbl"})
      WriteAll(db + name, QByteArray("bytes of ") + name);
  }
};

TEST_F(BackupTest, CopiesTheFourTablesAndTheArchiveWhenThereIsOne) {
  // The first run has no archive.tbl, so it copies exactly the four tables; the archive is
  // optional.
  TBackupResult result = CopyTableFiles(db, backup, day);
  ASSERT_TRUE(result.Ok) << result.Reason.toStdString();
  EXPECT_EQ(result.Copies.size(), 4);
  EXPECT_EQ(ReadAll(backup + "20240131_cat.tbl"), "bytes of cat.tbl");

  WriteAll(db + "archive.tbl", "archived");
  WriteAll(db + "todo.tbl", "newer tasks");
  result = CopyTableFiles(db, backup, day);
  ASSERT_TRUE(result.Ok);
  EXPECT_EQ(result.Copies.size(), 5);
  EXPECT_EQ(ReadAll(backup + "20240131_archive.tbl"), "archived");
  EXPECT_EQ(ReadAll(backup + "20240131_todo.tbl"), "newer tasks") << "the day's copy is replaced";
}

TEST_F(BackupTest, FailuresNameTheFileAndTheReason) {
  // A missing required table makes the run fail, and File names the missing source, not the
  // target.
  QFile::remove(db + "res.tbl");
  TBackupResult result = CopyTableFiles(db, backup, day);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.File, db + "res.tbl");
  EXPECT_FALSE(result.Reason.isEmpty());

  WriteAll(db + "res.tbl", "r");
  WriteAll(dir.File("plain"), "a file, not a folder");
  result = CopyTableFiles(db, dir.File("plain/"), day);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.File, dir.File("plain/20240131_todo.tbl"));
  EXPECT_FALSE(result.Reason.isEmpty());
}

class BackupActionTest : public ::testing::Test {
protected:
  FakeDesktop desktop;
  DataFolderPin data;
  // The pinned clock fixes the day that RunBackup puts in its copy names.
  ClockPin clock{EncodeDateTime(2024, 1, 31, 9, 0)};
  TempDir target;
};

TEST_F(BackupActionTest, SavesEveryStoreFirstThenReportsSuccess) {
  TTodoAppHandler handler(nullptr, TTodoAppTimings{25000, 0});
  // The task exists only in memory, so finding it in the copy shows that RunBackup saves the
  // stores before copying.
  handler.TodoHandler().AddTodo()->Title = QStringLiteral("not saved yet");
  EXPECT_TRUE(RunBackup(handler, target.Path()));
  // The folder is remembered in the options with a trailing slash added to the path given.
  EXPECT_EQ(handler.Options().BackupFolder, target.Path() + "/");
  const QByteArray copy = ReadAll(target.File("20240131_todo.tbl"));
  EXPECT_TRUE(copy.contains("not saved yet")) << "the unsaved task is in the copy";
  EXPECT_EQ(copy, data.Read("todo.tbl"));
  EXPECT_FALSE(ReadAll(target.File("20240131_type.tbl")).isEmpty());
  ASSERT_FALSE(desktop.Messages().empty());
  EXPECT_EQ(desktop.Messages().back().text, "Data files successfully backuped to " + target.Path() + "/");
  EXPECT_EQ(desktop.Messages().back().icon, Msg::Information);
}

TEST_F(BackupActionTest, AFailureIsReportedNotSuccess) {
  TTodoAppHandler handler(nullptr, TTodoAppTimings{25000, 0});
  WriteAll(target.File("plain"), "x");
  EXPECT_FALSE(RunBackup(handler, target.File("plain")));
  ASSERT_FALSE(desktop.Messages().empty());
  // The failure message begins with the first target that could not be written and uses the
  // critical icon.
  EXPECT_TRUE(desktop.Messages().back().text.startsWith("The backup failed: " + target.File("plain/20240131_todo.tbl")));
  EXPECT_EQ(desktop.Messages().back().icon, Msg::Critical);
}

// Chooses a folder, or cancels; remembers where the picker opened.
class ChosenFolder : public FolderDialogHost, public FolderDialogWindow {
public:
  // scope_ is built from this object, which is how ExecuteBackup reaches it; folder_ is declared
  // first, so it is set before the scope exists.
  explicit ChosenFolder(std::optional<QString> folder) : folder_(std::move(folder)), scope_(*this) {}
  // Plays one dialog session: keeps the title, hands itself over as the window so the caller's
  // SetSelection lands in openedAt, closes, then returns nothing for a cancel or the folder in
  // both of the choice's first two fields.
  std::optional<FolderChoice> Run(const FolderDialogRequest& request, FolderDialogEvents& events) override {
    title = request.title;
    events.Initialized(*this);
    events.Closed();
    if (!folder_) return std::nullopt;
    return FolderChoice{*folder_, *folder_, 0};
  }
  void SetCaption(const QString&) override {}
  void SetSelection(const QString& path) override { openedAt = path; }
  void SetStatusText(const QString&) override {}
  QSize Size() const override { return {400, 300}; }
  void Move(const QPoint&) override {}
  QString openedAt;
  QString title;

private:
  std::optional<QString> folder_;
  FolderDialogsScope scope_;
};

TEST_F(BackupActionTest, ThePickerAsksForTheBackupFolderAndOpensAtTheLastOne) {
  TTodoAppHandler handler(nullptr, TTodoAppTimings{25000, 0});
  // With a last backup folder set, the picker should open there; paths are compared after
  // cleanPath because the stored value ends in a slash.
  handler.OptionsHandler().Options().BackupFolder = target.Path() + "/";
  TUtBrowser browser;
  {
    ChosenFolder cancel(std::nullopt);
    EXPECT_FALSE(ExecuteBackup(handler, browser));
    EXPECT_TRUE(desktop.Messages().empty()) << "a cancel shows nothing";
    EXPECT_EQ(QDir::cleanPath(cancel.openedAt), QDir::cleanPath(target.Path()));
    EXPECT_EQ(cancel.title, "Select a backup folder");
  }
  ChosenFolder choose(target.Path());
  // Choosing the folder runs the backup into it at once.
  EXPECT_TRUE(ExecuteBackup(handler, browser));
  EXPECT_TRUE(QFileInfo::exists(target.File("20240131_todo.tbl")));
}

// With no backup folder yet, or one that has gone, the picker opens in the user's home,
// not in the folder the program was started from.
TEST_F(BackupActionTest, WithoutAUsableBackupFolderThePickerOpensInTheHome) {
  const FakeHome home;
  TTodoAppHandler handler(nullptr, TTodoAppTimings{25000, 0});
  TUtBrowser browser;
  // Covers both an empty option and a folder that does not exist.
  for (const QString& folder : {QString(), target.File("gone/")}) {
    SCOPED_TRACE(folder.toStdString());
    handler.OptionsHandler().Options().BackupFolder = folder;
    ChosenFolder cancel(std::nullopt);
    EXPECT_FALSE(ExecuteBackup(handler, browser));
    EXPECT_EQ(QDir::cleanPath(cancel.openedAt), home.Path());
  }
}

}  // namespace
