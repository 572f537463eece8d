// The locks a start takes before it loads a table: the data folder's, and the database
// folder's the settings name. A folder another holder has locked keeps the start out.
#include "core/TdAppTestSupport.h"
#include "core/TdFolderLocks.h"
#include "platform/FolderLock.h"

namespace {

enum class Elsewhere { None, DataFolder, DatabaseFolder };

struct StartCase {
  const char* name;
  bool ownDatabaseFolder;  // the settings name a database folder of its own
  Elsewhere lockedElsewhere;
  bool starts;
};

class StartFoldersTest : public ::testing::TestWithParam<StartCase> {
protected:
  QString Database() const { return data.Root() + QStringLiteral("/tables/"); }

  DataFolderPin data;
};

}  // namespace

TEST_P(StartFoldersTest, LocksBothFoldersOrRefuses) {
  const StartCase& c = GetParam();
  const QString databaseFolder = c.ownDatabaseFolder ? Database() : data.Folder();
  if (c.ownDatabaseFolder) {
    data.WriteSettings(QStringLiteral("[General]\nSpecialDbLocation=1\nDatabaseFolder=%1\n").arg(Database()));
  }
  QDir().mkpath(data.Folder());
  QDir().mkpath(databaseFolder);
  std::unique_ptr<FolderLock> other;
  if (c.lockedElsewhere == Elsewhere::DataFolder) other = std::make_unique<FolderLock>(data.Folder());
  if (c.lockedElsewhere == Elsewhere::DatabaseFolder) other = std::make_unique<FolderLock>(databaseFolder);
  if (other) {
    ASSERT_EQ(other->GetState(), FolderLock::State::Held);
  }

  TTdFolderLocks locks;
  EXPECT_EQ(HoldStartFolders(locks), c.starts);
  if (!c.starts) return;
  EXPECT_TRUE(locks.Holds(data.Folder()));
  EXPECT_TRUE(locks.Holds(databaseFolder));
  EXPECT_EQ(FolderLock(databaseFolder).GetState(), FolderLock::State::HeldByOther);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFoldersTest,
    ::testing::Values(StartCase{"OneFolderFree", false, Elsewhere::None, true},
                      StartCase{"OneFolderLocked", false, Elsewhere::DataFolder, false},
                      StartCase{"TwoFoldersFree", true, Elsewhere::None, true},
                      StartCase{"DataFolderLocked", true, Elsewhere::DataFolder, false},
                      StartCase{"DatabaseFolderLocked", true, Elsewhere::DatabaseFolder, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(TdFolderLocks, TheDataFolderStaysLockedAndAnotherFolderIsLetGo) {
  DataFolderPin data;
  const QString other = data.Root() + QStringLiteral("/other/");
  QDir().mkpath(data.Folder());
  QDir().mkpath(other);
  TTdFolderLocks locks;
  ASSERT_TRUE(locks.Hold(data.Folder()));
  ASSERT_TRUE(locks.Hold(other));
  EXPECT_TRUE(locks.Hold(data.Root() + QStringLiteral("/other/../other"))) << "the same folder is held once";
  locks.Release(data.Folder());
  locks.Release(other);
  EXPECT_TRUE(locks.Holds(data.Folder()));
  EXPECT_EQ(FolderLock(data.Folder()).GetState(), FolderLock::State::HeldByOther);
  EXPECT_FALSE(locks.Holds(other));
  EXPECT_EQ(FolderLock(other).GetState(), FolderLock::State::Held);
}
