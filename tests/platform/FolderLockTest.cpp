// One process at a time holds a folder's lock: a second process on the same folder is
// refused while the first holds it, and takes it once the first has ended, however it
// ended (a kill -9 too).
#include "platform/FolderLock.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>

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

TEST(FolderLock, NoLockFileWhereNoneCanBeMade) {
  TempDir dir;
  const FolderLock missing(dir.File(QStringLiteral("missing")));
  EXPECT_EQ(missing.GetState(), FolderLock::State::Unavailable);
  EXPECT_FALSE(missing.Reason().isEmpty());
  // A lock file that is a link leads elsewhere: it is not followed.
  ASSERT_TRUE(QFile::link(dir.File(QStringLiteral("elsewhere")), dir.File(QStringLiteral("velmora.lock"))));
  const FolderLock linked(dir.Path());
  EXPECT_EQ(linked.GetState(), FolderLock::State::Unavailable);
  EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("elsewhere"))));
}
