// One process at a time holds a folder's lock: a second process on the same folder is
// refused while the first holds it, and takes it once the first has ended, however it
// ended (a kill -9 too).
#include "platform/FolderLock.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <sys/stat.h>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Only keeps a broken run from hanging the suite.
constexpr int kGuardMs = 60000;

// A helper process holding (or trying) the lock of a folder.
class LockProcess {
public:
  explicit LockProcess(const QString& folder) {
    process_.start(QStringLiteral(FOLDER_LOCK_HELPER), {folder});
    process_.waitForStarted(kGuardMs);
  }
  ~LockProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kGuardMs);
  }

  // The state the helper reported.
  QString State() {
    while (!process_.canReadLine()) {
      if (!process_.waitForReadyRead(kGuardMs)) return QStringLiteral("<no answer>");
    }
    return QString::fromLocal8Bit(process_.readLine()).trimmed();
  }
  // Lets the helper end by itself, dropping the lock as it goes.
  void End() {
    process_.closeWriteChannel();
    process_.waitForFinished(kGuardMs);
  }
  void Kill() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished(kGuardMs);
  }
  bool Ended() const { return process_.state() == QProcess::NotRunning; }

private:
  QProcess process_;
};

enum class FirstEnds { No, ByItself, ByKill };

struct LockCase {
  const char* name;
  FirstEnds firstEnds;
  const char* second;  // what the second process reports
};

class FolderLockProcessTest : public ::testing::TestWithParam<LockCase> {};

}  // namespace

TEST_P(FolderLockProcessTest, TheSecondProcessOnTheFolder) {
  const LockCase& c = GetParam();
  TempDir dir;
  LockProcess first(dir.Path());
  ASSERT_EQ(first.State(), QStringLiteral("held"));
  if (c.firstEnds == FirstEnds::ByItself) first.End();
  if (c.firstEnds == FirstEnds::ByKill) first.Kill();
  ASSERT_EQ(first.Ended(), c.firstEnds != FirstEnds::No);

  LockProcess second(dir.Path());
  EXPECT_EQ(second.State(), QString::fromLatin1(c.second));
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderLockProcessTest,
                         ::testing::Values(LockCase{"WhileTheFirstRuns", FirstEnds::No, "held by other"},
                                           LockCase{"AfterTheFirstEnded", FirstEnds::ByItself, "held"},
                                           LockCase{"AfterTheFirstWasKilled", FirstEnds::ByKill, "held"}),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST(FolderLock, ALockHeldHereKeepsAnotherProcessOutUntilItGoes) {
  TempDir dir;
  {
    const FolderLock lock(dir.Path() + QStringLiteral("/"));
    ASSERT_EQ(lock.GetState(), FolderLock::State::Held);
    EXPECT_EQ(lock.FileName(), dir.Path() + QStringLiteral("/velmora.lock"));
    LockProcess other(dir.Path());
    EXPECT_EQ(other.State(), QStringLiteral("held by other"));
  }
  LockProcess other(dir.Path());
  EXPECT_EQ(other.State(), QStringLiteral("held"));
}

// What is where the lock file belongs decides: a missing folder takes no file and holds
// nothing to guard; anything that is not a plain file of ours keeps the lock from being
// had, and says which file is in the way.
TEST(FolderLock, WhatIsWhereTheLockFileBelongs) {
  struct Case {
    const char* name;
    std::function<QString(const TempDir&)> make;  // the folder to lock
    FolderLock::State state;
  } cases[] = {
      {"AMissingFolder", [](const TempDir& dir) { return dir.File(QStringLiteral("missing")); },
       FolderLock::State::Unavailable},
      {"ALockFileOfAnEarlierRun",
       [](const TempDir& dir) {
         WriteAll(dir.File(QStringLiteral("velmora.lock")), "");
         return dir.Path();
       },
       FolderLock::State::Held},
      {"ALink",
       [](const TempDir& dir) {
         QFile::link(dir.File(QStringLiteral("elsewhere")), dir.File(QStringLiteral("velmora.lock")));
         return dir.Path();
       },
       FolderLock::State::Blocked},
      {"AFolder",
       [](const TempDir& dir) {
         QDir().mkpath(dir.File(QStringLiteral("velmora.lock")));
         return dir.Path();
       },
       FolderLock::State::Blocked},
      {"ANamedPipe",
       [](const TempDir& dir) {
         ::mkfifo(QFile::encodeName(dir.File(QStringLiteral("velmora.lock"))).constData(), 0600);
         return dir.Path();
       },
       FolderLock::State::Blocked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const FolderLock lock(c.make(dir));
    EXPECT_EQ(lock.GetState(), c.state);
    if (c.state == FolderLock::State::Held) continue;
    EXPECT_FALSE(lock.Reason().isEmpty());
    if (c.state == FolderLock::State::Blocked) {
      EXPECT_TRUE(lock.Reason().contains(lock.FileName())) << lock.Reason().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("elsewhere")))) << "a link is never followed";
  }
}

// A process that can open no further file cannot tell whether another holds the lock.
TEST(FolderLock, NoDescriptorLeftIsNotTakenForAFolderWithoutLocks) {
  TempDir dir;
  QProcess helper;
  helper.start(QStringLiteral(FOLDER_LOCK_HELPER), {dir.Path(), QStringLiteral("--no-descriptors-left")});
  ASSERT_TRUE(helper.waitForFinished(kGuardMs));
  EXPECT_EQ(QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed(), QStringLiteral("out of descriptors"));
}
