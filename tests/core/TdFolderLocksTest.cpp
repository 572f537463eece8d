// The locks a start takes before it loads a table: the data folder's, and the database
// folder's the settings name. A folder another holder has locked keeps the start out, and
// so does one where something else is in the lock file's place.
#include "core/TdAppTestSupport.h"
#include "core/TdFolderLocks.h"
#include "platform/FolderLock.h"

namespace {

// These are the holders that may exist before the start. There may be none, or a FolderLock on the
// data folder, or one on the database folder. The last case is a link placed where the database
// folder's lock file would go.
enum class Elsewhere { None, DataFolder, DatabaseFolder, LinkInDatabaseFolder };

// ownDatabaseFolder makes the settings point at a separate tables folder. starts is the
// TFolderHold that HoldStartFolders must return.
struct StartCase {
  const char* name;
  bool ownDatabaseFolder;  // the settings name a database folder of its own
  Elsewhere lockedElsewhere;
  TFolderHold starts;
};

class StartFoldersTest : public ::testing::TestWithParam<StartCase> {
protected:
  // The separate database folder lies under the temporary root, beside the data folder. Its
  // trailing "/" lets the settings value and the lock-file path be built by plain concatenation.
  QString Database() const { return data.Root() + QStringLiteral("/tables/"); }

  DataFolderPin data;
};

}  // namespace

TEST_P(StartFoldersTest, LocksBothFoldersOrRefuses) {
  const StartCase& c = GetParam();
  // Without a folder of its own, the data folder also serves as the database folder, so both locks
  // land on one folder.
  const QString databaseFolder = c.ownDatabaseFolder ? Database() : data.Folder();
  if (c.ownDatabaseFolder) {
    data.WriteSettings(QStringLiteral("[General]\nSpecialDbLocation=1\nDatabaseFolder=%1\n").arg(Database()));
  }
  QDir().mkpath(data.Folder());
  QDir().mkpath(databaseFolder);
  std::unique_ptr<FolderLock> other;
  // other keeps its lock for the rest of the test. It lives in this same process, yet a start must
  // see it as InUse.
  if (c.lockedElsewhere == Elsewhere::DataFolder) other = std::make_unique<FolderLock>(data.Folder());
  if (c.lockedElsewhere == Elsewhere::DatabaseFolder) other = std::make_unique<FolderLock>(databaseFolder);
  if (other) {
    // The competing lock must really be held, or the InUse expectation would prove nothing.
    ASSERT_EQ(other->GetState(), FolderLock::State::Held);
  }
  const QString lockFile = databaseFolder + FolderLock::LockFileName();
  if (c.lockedElsewhere == Elsewhere::LinkInDatabaseFolder) {
    // The link points at a path under the root that is never created. The expected result is
    // Blocked rather than InUse, and Problem() must name the lock file's path.
    ASSERT_TRUE(QFile::link(data.Root() + QStringLiteral("/x"), lockFile));
  }

  TTdFolderLocks locks;
  EXPECT_EQ(HoldStartFolders(locks), c.starts);
  if (c.starts == TFolderHold::Blocked) {
    EXPECT_TRUE(locks.Problem().contains(lockFile)) << locks.Problem().toStdString();
    // The message shown to the user starts with the problem text itself.
    EXPECT_TRUE(BlockedStartMessage(locks.Problem()).startsWith(locks.Problem()));
  }
  // Only a Held start is required to own both folders, so InUse and Blocked cases end here.
  if (c.starts != TFolderHold::Held) return;
  EXPECT_TRUE(locks.Holds(data.Folder()));
  EXPECT_TRUE(locks.Holds(databaseFolder));
  // A second FolderLock on the database folder reports HeldByOther. This shows that locks really
  // holds it.
  EXPECT_EQ(FolderLock(databaseFolder).GetState(), FolderLock::State::HeldByOther);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFoldersTest,
    ::testing::Values(StartCase{"OneFolderFree", false, Elsewhere::None, TFolderHold::Held},
                      StartCase{"OneFolderLocked", false, Elsewhere::DataFolder, TFolderHold::InUse},
                      StartCase{"TwoFoldersFree", true, Elsewhere::None, TFolderHold::Held},
                      StartCase{"DataFolderLocked", true, Elsewhere::DataFolder, TFolderHold::InUse},
                      StartCase{"DatabaseFolderLocked", true, Elsewhere::DatabaseFolder, TFolderHold::InUse},
                      StartCase{"ALinkForTheDatabaseFolderLock", true, Elsewhere::LinkInDatabaseFolder,
                                TFolderHold::Blocked}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// Release lets go of any folder except the data folder. A path written with "/../" that names an
// already held folder is held once, so a single Release frees it.
TEST(TdFolderLocks, TheDataFolderStaysLockedAndAnotherFolderIsLetGo) {
  DataFolderPin data;
  const QString other = data.Root() + QStringLiteral("/other/");
  QDir().mkpath(data.Folder());
  QDir().mkpath(other);
  TTdFolderLocks locks;
  ASSERT_EQ(locks.Hold(data.Folder()), TFolderHold::Held);
  ASSERT_EQ(locks.Hold(other), TFolderHold::Held);
  EXPECT_EQ(locks.Hold(data.Root() + QStringLiteral("/other/../other")), TFolderHold::Held)
      << "the same folder is held once";
  locks.Release(data.Folder());
  locks.Release(other);
  EXPECT_TRUE(locks.Holds(data.Folder()));
  EXPECT_EQ(FolderLock(data.Folder()).GetState(), FolderLock::State::HeldByOther);
  EXPECT_FALSE(locks.Holds(other));
  // A new FolderLock gets Held on the released folder, so nothing still holds it.
  EXPECT_EQ(FolderLock(other).GetState(), FolderLock::State::Held);
}
