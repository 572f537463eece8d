// Moving the database folder: every table file reaches the new folder byte for byte
// before anything in the old one goes, a failure leaves everything as it was, and the
// same folder under another name is no move at all. A table file the new folder held
// already is used, and the old one of that name stays; a move killed half-way leaves
// nothing in the new folder that a later move could take for a table.
#include "core/TdAppTestSupport.h"

#include "FakeMainDialogs.h"
#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdApp.h"
#include "core/TdFolderLocks.h"
#include "core/UtFiles.h"
#include "platform/Exception.h"
#include "platform/FolderLock.h"
#include "support/FakeDesktop.h"
#include "support/FakeTimers.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdDbFolderMove.h"
#include "ui/TdMain.h"

#include <QAction>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

// Only keeps a broken run from hanging the suite.
constexpr int kGuardMs = 120000;

// Each test gets its own temporary folder. The "old" folder is already filled; the "new" one does
// not exist yet, so CopyTableFiles has to make it unless a test makes it first.
class DbFolderMoveTest : public ::testing::Test {
protected:
  DbFolderMoveTest() {
    // The constructor body runs after the members are built, so dir exists when Old() is asked
    // for. Each file holds its own name, so a file copied under the wrong name would not compare
    // equal.
    QDir().mkpath(Old());
    // Five table files, each with bytes of its own.
    for (const QString& name : DatabaseTableFiles()) WriteAll(Old() + name, ("bytes of " + name).toUtf8());
  }
  // Both paths end in a slash, so a table file's path is just the folder plus its name.
  QString Old() const { return dir.File(QStringLiteral("old/")); }
  QString New() const { return dir.File(QStringLiteral("new/")); }

  FakeDesktop desktop;
  TempDir dir;
};

}  // namespace

// Without a copier the default one is used. Copied must equal DatabaseTableFiles() as a list, so
// it also keeps that list's order, and each new file must match its old one exactly.
TEST_F(DbFolderMoveTest, CopiesEveryTableFileByteForByte) {
  const TDbFolderCopyResult result = CopyTableFiles(Old(), New());
  EXPECT_TRUE(result.Ok) << result.Message.toStdString();
  EXPECT_EQ(result.Copied, DatabaseTableFiles());
  for (const QString& name : DatabaseTableFiles()) EXPECT_EQ(ReadAll(New() + name), ReadAll(Old() + name)) << name.toStdString();
}

// The third copy writes a partial file and then throws. The message must name res.tbl, the file of
// that third call in DatabaseTableFiles() order. Afterwards the new folder must hold no file at
// all, the partial one included, and every old file must still be there.
TEST_F(DbFolderMoveTest, AFailedCopyRemovesTheCopiesAndLeavesTheOldFolderWhole) {
  const auto before = ReadAll(Old() + QStringLiteral("res.tbl"));
  int calls = 0;
  // The copier is called once per file with the source and the target it must write. Here it
  // counts its calls and does the real stream copy on every call but the third.
  const TDbFolderCopyResult result = CopyTableFiles(Old(), New(), [&](const QString& source, const QString& target) {
    if (++calls == 3) {
      WriteAll(target, "half");  // a copy cut short
      throw Exception(QStringLiteral("disk full"));
    }
    CopyFileByStream(source, target);
  });
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(result.Message.contains(QStringLiteral("res.tbl"))) << result.Message.toStdString();
  EXPECT_TRUE(QDir(New()).entryList(QDir::Files).isEmpty()) << "the copies made are gone";
  for (const QString& name : DatabaseTableFiles()) EXPECT_TRUE(QFileInfo::exists(Old() + name)) << name.toStdString();
  EXPECT_EQ(ReadAll(Old() + QStringLiteral("res.tbl")), before);
}

// This copier writes one byte too many and does not throw, so only reading the copy back against
// its source can find it. The result must still be a failure, with the new folder emptied.
TEST_F(DbFolderMoveTest, ACopyThatReadsBackWrongIsAFailure) {
  const TDbFolderCopyResult result = CopyTableFiles(Old(), New(), [](const QString& source, const QString& target) {
    WriteAll(target, ReadAll(source) + "x");
  });
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(QDir(New()).entryList(QDir::Files).isEmpty());
}

TEST_F(DbFolderMoveTest, TableFilesTheNewFolderHoldsAreKept) {
  QDir().mkpath(New());
  WriteAll(New() + QStringLiteral("todo.tbl"), "the new folder's tasks");
  const TDbFolderCopyResult result = CopyTableFiles(Old(), New());
  ASSERT_TRUE(result.Ok);
  EXPECT_FALSE(result.Copied.contains(QStringLiteral("todo.tbl")));
  EXPECT_EQ(ReadAll(New() + QStringLiteral("todo.tbl")), QByteArray("the new folder's tasks"));
}

// Every target the copier gets must end in the staged form of its source's name. During each call
// the new folder may hold none of the real table names: they appear only once all copies are made
// and checked.
TEST_F(DbFolderMoveTest, NoCopyHasItsRealNameBeforeEveryCopyIsChecked) {
  QStringList realNamesSeen;
  const TDbFolderCopyResult result = CopyTableFiles(Old(), New(), [&](const QString& source, const QString& target) {
    EXPECT_TRUE(target.endsWith(StagedTableName(QFileInfo(source).fileName()))) << target.toStdString();
    for (const QString& name : DatabaseTableFiles()) {
      // Collects any real name seen while copying is still going on; the list must stay empty.
      if (QFileInfo::exists(New() + name)) realNamesSeen << name;
    }
    CopyFileByStream(source, target);
  });
  ASSERT_TRUE(result.Ok) << result.Message.toStdString();
  EXPECT_TRUE(realNamesSeen.isEmpty()) << realNamesSeen.join(' ').toStdString();
  // QDir::Hidden is added so that a staged copy is listed even if its name makes it hidden. Both
  // lists are sorted because only the set of names matters.
  QStringList names = QDir(New()).entryList(QDir::Files | QDir::Hidden);
  names.sort();
  QStringList expected = DatabaseTableFiles();
  expected.sort();
  EXPECT_EQ(names, expected) << "no staged copy is left";
}

TEST_F(DbFolderMoveTest, AStagedCopyLeftBehindIsReplacedNotTaken) {
  QDir().mkpath(New());
  WriteAll(New() + StagedTableName(QStringLiteral("todo.tbl")), "a copy cut short");
  const TDbFolderCopyResult result = CopyTableFiles(Old(), New());
  ASSERT_TRUE(result.Ok);
  EXPECT_TRUE(result.Held.isEmpty());
  EXPECT_EQ(ReadAll(New() + QStringLiteral("todo.tbl")), ReadAll(Old() + QStringLiteral("todo.tbl")));
  EXPECT_FALSE(QFileInfo::exists(New() + StagedTableName(QStringLiteral("todo.tbl"))));
}

TEST_F(DbFolderMoveTest, RemovingTakesOnlyTheNamedFilesAndLeavesNoSafetyCopy) {
  RemoveTableFiles(Old(), {QStringLiteral("todo.tbl"), QStringLiteral("archive.tbl")});
  QStringList left = QDir(Old()).entryList(QDir::Files | QDir::Hidden);
  left.sort();
  EXPECT_EQ(left, (QStringList{QStringLiteral("cat.tbl"), QStringLiteral("res.tbl"), QStringLiteral("type.tbl")}));
}

// SameFolder must see the old folder through a symlink, through "old/../old" and without its
// trailing slash. In the last case neither new/ nor new2/ exists, so two missing folders must
// still be told apart.
TEST_F(DbFolderMoveTest, TheSameFolderUnderAnotherNameIsRecognised) {
  const QString link = dir.File(QStringLiteral("link"));
  // QFile::link makes a symbolic link here. The link's path has no trailing slash, so one is added
  // in the check.
  ASSERT_TRUE(QFile::link(dir.File(QStringLiteral("old")), link));
  EXPECT_TRUE(SameFolder(Old(), link + QStringLiteral("/")));
  EXPECT_TRUE(SameFolder(Old(), dir.File(QStringLiteral("old/../old"))));
  EXPECT_TRUE(SameFolder(Old(), dir.File(QStringLiteral("old"))));
  EXPECT_FALSE(SameFolder(Old(), New()));
  EXPECT_FALSE(SameFolder(New(), dir.File(QStringLiteral("new2/"))));
}

// ---- Through the options dialog --------------------------------------------------------

namespace {

// Builds a running app on a pinned data folder. Two stores are written first, then the handler is
// made and saves the rest. The main form is built over the handler with fake dialogs, so the
// options action can be triggered as a user would.
class OptionsFolderMoveTest : public ::testing::Test {
protected:
  // A task in the data folder's todo.tbl, an archived one in archive.tbl.
  OptionsFolderMoveTest() {
    QDir().mkpath(data.Folder());
    WriteStore(data.File(QStringLiteral("todo.tbl")), QStringLiteral("Water the plants"));
    WriteStore(data.File(QStringLiteral("archive.tbl")), QStringLiteral("Paid the rent"));
    // The handler is made only once both stores are on disk; the tests count on it starting with
    // their single task.
    handler = std::make_unique<TTodoAppHandler>();
    // All four stores on disk, so the move has five files to carry.
    handler->CategoryHandler().SetModified(true);
    handler->ResourceHandler().SetModified(true);
    handler->TypeHandler().SetModified(true);
    handler->SaveAll();
    form = std::make_unique<TTodoMainForm>(*handler, &dialogs);
  }

  // A standalone store writes a file with one task. It is marked modified before Save, the same
  // pairing the fixture uses before SaveAll.
  static void WriteStore(const QString& file, const QString& title) {
    TTdTodoHandler store(file);
    store.AddTodo()->Title = title;
    store.SetModified(true);
    store.Save();
  }

  // Chooses `folder` in the options dialog.
  void ChooseFolder(const QString& folder) {
    // The fake options dialog turns the special location on, sets the folder and returns true as
    // OK would. folder is captured by value because the callback is kept in dialogs after
    // ChooseFolder returns.
    dialogs.onOptions = [folder](TTdAppOptions& o) {
      o.SpecialDbLocation = true;
      o.DatabaseFolder = folder;
      return true;
    };
    // Triggering the action runs the options dialog and any move before it returns, so the checks
    // can follow at once.
    form->Action("acEditTodoOptions")->trigger();
  }

  // Lies under the data root but outside the data folder, and ends in a slash like the folder
  // values the options hold.
  QString Target() const { return data.Root() + QStringLiteral("/elsewhere/"); }

  FakeDesktop desktop;
  DataFolderPin data;
  FakeMainDialogs dialogs;
  std::unique_ptr<TTodoAppHandler> handler;
  // Declared after handler, so it is destroyed before the handler it was built from.
  std::unique_ptr<TTodoMainForm> form;
};

}  // namespace

// A task is added and not saved before the move. No message may show, and options and task file
// name must point at Target. Every table must be in Target and gone from the data folder, with the
// unsaved task along. The settings file stays behind and already names Target.
TEST_F(OptionsFolderMoveTest, MovesTheFilesAndGoesOnWithTheUnsavedTasks) {
  handler->TodoHandler().AddTodo()->Title = QStringLiteral("Not saved yet");
  handler->TodoHandler().SetModified(true);
  // Tells the form one task was appended, so its tree has the two roots checked below.
  form->TasksChanged(TTaskChange::Appended(1));
  ChooseFolder(Target());

  EXPECT_TRUE(desktop.Calls(QStringLiteral("message:")).isEmpty());
  EXPECT_EQ(handler->Options().DatabaseFolder, Target());
  EXPECT_EQ(handler->TodoHandler().FileName(), Target() + QStringLiteral("todo.tbl"));
  for (const QString& name : DatabaseTableFiles()) {
    EXPECT_TRUE(QFileInfo::exists(Target() + name)) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data.File(name))) << name.toStdString();
  }
  EXPECT_EQ(handler->TodoHandler().TaskCount(), 2) << "what was not saved came along";
  EXPECT_EQ(form->TaskTree().RootNodeCount(), 2u);
  EXPECT_TRUE(QFileInfo::exists(data.File(QStringLiteral("pendra.ini")))) << "the settings stay";
  TTdAppOptionsHandler settings(data.File(QStringLiteral("pendra.ini")));
  settings.ReadOptions();
  EXPECT_EQ(settings.Options().DatabaseFolder, Target()) << "the settings name the new folder at once";
  EXPECT_EQ(desktop.WaitDepth(), 0);
}

// The new folder holds some table files of its own.
struct HeldCase {
  // Gives the case its test name through the name generator of the instantiation.
  const char* name;
  QStringList held;
};

class OptionsFolderMoveHeldTest : public OptionsFolderMoveTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(OptionsFolderMoveHeldTest, TheNewFolderKeepsItsFilesAndTheOldOnesOfThoseNamesStay) {
  const QStringList& held = GetParam().held;
  QDir().mkpath(Target());
  for (const QString& name : held) {
    if (name == QStringLiteral("todo.tbl") || name == QStringLiteral("archive.tbl")) {
      WriteStore(Target() + name, QStringLiteral("Kept in the new folder"));
    } else {
      QFile::copy(data.File(name), Target() + name);
    }
  }
  const auto before = data.Snapshot();
  ChooseFolder(Target());

  // One information message must name Target, say "now uses" and name exactly the held tables.
  ASSERT_EQ(desktop.Messages().size(), 1u) << "one message says it all";
  const FakeDesktop::Message& message = desktop.Messages()[0];
  EXPECT_EQ(message.icon, Msg::Information);
  EXPECT_TRUE(message.text.contains(Target())) << message.text.toStdString();
  EXPECT_TRUE(message.text.contains(QStringLiteral("now uses"))) << message.text.toStdString();
  EXPECT_EQ(handler->Options().DatabaseFolder, Target());
  for (const QString& name : DatabaseTableFiles()) {
    const QString oldFile = data.File(name);
    const QString newFile = Target() + name;
    // A table's name appears in the message when, and only when, it is held.
    EXPECT_EQ(message.text.contains(name), held.contains(name)) << name.toStdString();
    if (held.contains(name)) {
      EXPECT_EQ(ReadAll(newFile), before.value(newFile)) << name.toStdString() << ": the new folder's file is used as it is";
      EXPECT_EQ(ReadAll(oldFile), before.value(oldFile)) << name.toStdString() << ": never copied, so never removed";
    } else {
      // Not held: the new file carries the old bytes and the old file is gone.
      EXPECT_EQ(ReadAll(newFile), before.value(oldFile)) << name.toStdString();
      EXPECT_FALSE(QFileInfo::exists(oldFile)) << name.toStdString() << ": copied and checked, so removed";
    }
    // No staged name is left for any table, held or not.
    EXPECT_FALSE(QFileInfo::exists(Target() + StagedTableName(name))) << name.toStdString();
  }
  const QString firstTitle = handler->TodoHandler().GetTodo(0)->Title;
  EXPECT_EQ(firstTitle, held.contains(QStringLiteral("todo.tbl")) ? QStringLiteral("Kept in the new folder")
                                                                  : QStringLiteral("Water the plants"));
  EXPECT_EQ(form->TasksInTreeOrder().front()->Title, firstTitle);
}

// In the last case every table is held, so no file is copied at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsFolderMoveHeldTest,
    ::testing::Values(HeldCase{"TheTaskFile", {QStringLiteral("todo.tbl")}},
                      HeldCase{"TheArchiveAndTheCategories", {QStringLiteral("archive.tbl"), QStringLiteral("cat.tbl")}},
                      HeldCase{"EveryTableFile", DatabaseTableFiles()}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// The copying is killed after three files, as a crash would; the user goes on, adds a
// task, and moves again: the files of the killed move must not be taken for tables.
TEST_F(OptionsFolderMoveTest, AMoveKilledAfterCopyingLeavesNothingALaterMoveTakes) {
  // The copying runs in a helper process, given the data folder, the target and 3.
  QProcess copying;
  copying.start(QStringLiteral(FOLDER_MOVE_HELPER), {data.Folder(), Target(), QStringLiteral("3")});
  // Waits for the start, then until a whole line can be read; each wait is bounded by kGuardMs.
  ASSERT_TRUE(copying.waitForStarted(kGuardMs));
  while (!copying.canReadLine()) ASSERT_TRUE(copying.waitForReadyRead(kGuardMs)) << "the copying never reported";
  // After reporting three copies the helper is killed with SIGKILL. It cannot catch that signal,
  // so it gets no chance to clean up, as after a crash; CrashExit confirms how it ended.
  ASSERT_EQ(copying.readLine().trimmed(), QByteArray("copied 3"));
  ::kill(static_cast<pid_t>(copying.processId()), SIGKILL);
  ASSERT_TRUE(copying.waitForFinished(kGuardMs));
  ASSERT_EQ(copying.exitStatus(), QProcess::CrashExit);

  // Hidden files are included. The helper left files behind, but none of them may carry a real
  // table name.
  const QStringList leftBehind = QDir(Target()).entryList(QDir::Files | QDir::Hidden);
  EXPECT_FALSE(leftBehind.isEmpty()) << "the copying had begun";
  for (const QString& name : leftBehind) EXPECT_FALSE(DatabaseTableFiles().contains(name)) << name.toStdString();

  handler->TodoHandler().AddTodo()->Title = QStringLiteral("Added after the crash");
  handler->TodoHandler().SetModified(true);
  form->TasksChanged(TTaskChange::Appended(1));
  ChooseFolder(Target());

  // No message means nothing left behind was taken as a table the new folder held.
  EXPECT_TRUE(desktop.Messages().empty()) << "nothing in the new folder was taken as held";
  EXPECT_EQ(handler->Options().DatabaseFolder, Target());
  EXPECT_EQ(handler->TodoHandler().TaskCount(), 2);
  // A separate store reads the moved file, so both tasks are checked on disk and not only in
  // memory.
  TTdTodoHandler moved(Target() + QStringLiteral("todo.tbl"));
  moved.Load();
  EXPECT_EQ(moved.TaskCount(), 2) << "the task added after the crash is in the new folder";
  for (const QString& name : DatabaseTableFiles()) {
    EXPECT_FALSE(QFileInfo::exists(Target() + StagedTableName(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data.File(name))) << name.toStdString();
  }
}

// A plain file stands where the path needs a folder, so the folder cannot be made. One message
// must show, and options, task file name, both stores, task count and settings file stay as they
// were. The snapshot is taken before the plain file is written.
TEST_F(OptionsFolderMoveTest, AFolderThatCannotBeMadeLeavesEverythingAsItWas) {
  const auto before = data.Snapshot();
  WriteAll(data.Root() + QStringLiteral("/a-file"), "not a folder");
  ChooseFolder(data.Root() + QStringLiteral("/a-file/sub/"));
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Message"));
  EXPECT_EQ(handler->Options().DatabaseFolder, data.Folder()) << "the options keep the old folder";
  EXPECT_EQ(handler->TodoHandler().FileName(), data.File(QStringLiteral("todo.tbl")));
  for (const QString& name : {QStringLiteral("todo.tbl"), QStringLiteral("archive.tbl")})
    EXPECT_EQ(data.Read(name), before.value(data.File(name))) << name.toStdString();
  EXPECT_EQ(handler->TodoHandler().TaskCount(), 1);
  TTdAppOptionsHandler settings(data.File(QStringLiteral("pendra.ini")));
  settings.ReadOptions();
  EXPECT_EQ(settings.Options().DatabaseFolder, data.Folder()) << "the settings never named the new folder";
}

TEST_F(OptionsFolderMoveTest, ADamagedTaskFileInTheNewFolderStopsTheMove) {
  QDir().mkpath(Target());
  WriteAll(Target() + QStringLiteral("todo.tbl"), QByteArray("\x07\0\0\0", 4));
  ChooseFolder(Target());
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_TRUE(desktop.Messages()[0].text.contains(QStringLiteral("Wrong version")));
  EXPECT_TRUE(QFileInfo::exists(data.File(QStringLiteral("todo.tbl"))));
  EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("cat.tbl"))) << "the copies are taken back";
  EXPECT_EQ(handler->Options().DatabaseFolder, data.Folder());
  EXPECT_EQ(form->TasksInTreeOrder().size(), 1u);
}

TEST_F(OptionsFolderMoveTest, TheSameFolderByASymlinkIsNoMove) {
  const QString link = data.Root() + QStringLiteral("/link");
  // cleanPath drops the data folder's trailing slash for the link's target.
  ASSERT_TRUE(QFile::link(QDir::cleanPath(data.Folder()), link));
  // Saved first, so the snapshot matches what is loaded. Choosing the folder by the link must show
  // no message, keep the task file on its real path and leave every table's bytes as they were.
  handler->SaveAll();
  const auto before = data.Snapshot();
  ChooseFolder(link + QStringLiteral("/"));
  EXPECT_TRUE(desktop.Calls(QStringLiteral("message:")).isEmpty());
  EXPECT_EQ(handler->TodoHandler().FileName(), data.File(QStringLiteral("todo.tbl")));
  for (const QString& name : DatabaseTableFiles())
    EXPECT_EQ(data.Read(name), before.value(data.File(name))) << name.toStdString();
}

// ---- While a reminder pass runs -------------------------------------------------------

// A reminder window is up, so the pass holds the stores and no save can be made; the
// move, asked for from inside the pass, must neither copy what was never saved nor
// remove the old tables.
TEST_F(OptionsFolderMoveTest, AMoveAskedDuringAReminderPassIsRefusedAndTheOldFolderStaysWhole) {
  // FakeTimers lets the test fire the reminder timer itself. The task's reminder lies one day in
  // the past, so the pass below shows it. The task is never saved.
  handler->SetTimerDriver(std::make_unique<FakeTimers>());
  handler->EditOptions([](TTdAppOptions& o) { o.UseDTReminder = true; });
  TTdTodo& due = *handler->TodoHandler().AddTodo();
  due.Title = QStringLiteral("Call back");
  due.SetReminderActivated(true);
  due.ReminderDateTime = DateTime::Now() - 1;
  form->TasksChanged(TTaskChange::Appended(1));
  const auto before = data.Snapshot();
  bool asked = false;
  // The callback stands in for the reminder window. It checks that the handler is busy, asks for
  // the move from inside the pass, then marks the task as answered.
  handler->SetShowReminder([&](TTdTodoHandler&, TTdTodo& task, int) {
    // An ASSERT here ends only the callback, so asked stays false and the ASSERT after TimerFired
    // reports it.
    ASSERT_TRUE(handler->Busy());
    ChooseFolder(Target());
    asked = true;
    task.SetReminderActivated(false);  // answered
  });

  // Runs the whole reminder pass, callback included, before returning.
  handler->TimerFired(ReminderTimerId);
  ASSERT_TRUE(asked);
  // One warning naming the old folder must show. Options, task file name, table bytes and settings
  // must be as before, nothing may appear in Target, and the tree still holds both tasks.
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].icon, Msg::Warning);
  EXPECT_TRUE(desktop.Messages()[0].text.contains(data.Folder())) << desktop.Messages()[0].text.toStdString();
  EXPECT_EQ(handler->Options().DatabaseFolder, data.Folder());
  EXPECT_EQ(handler->TodoHandler().FileName(), data.File(QStringLiteral("todo.tbl")));
  for (const QString& name : DatabaseTableFiles()) {
    EXPECT_EQ(data.Read(name), before.value(data.File(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Target() + name)) << name.toStdString();
  }
  TTdAppOptionsHandler settings(data.File(QStringLiteral("pendra.ini")));
  settings.ReadOptions();
  EXPECT_EQ(settings.Options().DatabaseFolder, data.Folder());
  EXPECT_EQ(form->TaskTree().RootNodeCount(), 2u);

  // Once the pass is over the same move goes through, the task of the pass with it.
  desktop.Clear();
  ChooseFolder(Target());
  EXPECT_TRUE(desktop.Messages().empty());
  EXPECT_EQ(handler->Options().DatabaseFolder, Target());
  TTdTodoHandler moved(Target() + QStringLiteral("todo.tbl"));
  moved.Load();
  EXPECT_EQ(moved.TaskCount(), 2);
}

// ---- With the run's folder locks ---------------------------------------------------------

TEST_F(OptionsFolderMoveTest, AFolderAnotherCopyHoldsIsRefusedAndNothingMoves) {
  // locks holds the data folder as a run does. A separate FolderLock on Target plays another copy
  // of the program. The move must be refused with a warning saying "in use", and nothing may move.
  TTdFolderLocks locks;
  ASSERT_EQ(locks.Hold(data.Folder()), TFolderHold::Held);
  handler->SetFolderLocks(&locks);
  QDir().mkpath(Target());
  const FolderLock otherCopy(Target());
  ASSERT_EQ(otherCopy.GetState(), FolderLock::State::Held);
  const auto before = data.Snapshot();

  ChooseFolder(Target());
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].icon, Msg::Warning);
  EXPECT_TRUE(desktop.Messages()[0].text.contains(QStringLiteral("in use"))) << desktop.Messages()[0].text.toStdString();
  EXPECT_EQ(handler->Options().DatabaseFolder, data.Folder());
  for (const QString& name : DatabaseTableFiles()) {
    EXPECT_EQ(data.Read(name), before.value(data.File(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Target() + name)) << name.toStdString();
  }
  // Cleared while locks, a local, still exists, so the handler keeps no pointer to it.
  handler->SetFolderLocks(nullptr);
}

// After the first move locks holds Target, and a fresh FolderLock on Target finds it held by
// another. The second move takes the lock on to further and lets Target go. The data folder's lock
// stays because the settings remain there.
TEST_F(OptionsFolderMoveTest, TheLockGoesWithTheTablesAndTheDataFolderKeepsItsOwn) {
  TTdFolderLocks locks;
  ASSERT_EQ(locks.Hold(data.Folder()), TFolderHold::Held);
  handler->SetFolderLocks(&locks);
  const QString further = data.Root() + QStringLiteral("/further/");

  ChooseFolder(Target());
  ASSERT_EQ(handler->Options().DatabaseFolder, Target());
  EXPECT_TRUE(locks.Holds(Target()));
  EXPECT_EQ(FolderLock(Target()).GetState(), FolderLock::State::HeldByOther);

  ChooseFolder(further);
  ASSERT_EQ(handler->Options().DatabaseFolder, further);
  EXPECT_TRUE(locks.Holds(further));
  EXPECT_FALSE(locks.Holds(Target())) << "the folder the tables left is let go";
  EXPECT_TRUE(locks.Holds(data.Folder())) << "the settings stay in the data folder";
  EXPECT_TRUE(desktop.Messages().empty());
  handler->SetFolderLocks(nullptr);
}
