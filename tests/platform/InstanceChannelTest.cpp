/*
 * Tests InstanceChannel, through which the first running copy listens on a local socket under a
 * given name and a later copy finds it and asks it to come forward. Names come from ServerName,
 * and the socket lives in the folder PrivateRuntimeFolder picks, which only the user may enter.
 * Start reports First or Second; the forwarding case runs its Second in a child process told the
 * name through an environment variable. Other cases cover a socket file left behind, a first copy
 * that closed, and listening again after an accept failed at the descriptor limit.
 */
#include "platform/InstanceChannel.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Carries the name to the child; only while it is set does the child test run.
const char* const kChildName = "VELMORA_TEST_CHANNEL";

QString UniqueName(const char* test) {
  // The process id and the test's own text keep names apart between tests and between runs going
  // at once.
  return InstanceChannel::ServerName("InstanceChannelTest", QString::number(QCoreApplication::applicationPid()) + test,
                                     InstanceChannel::CurrentUserName());
}

// Leaves a socket file that nobody listens on, as a copy that crashed would.
void LeaveStaleSocket(const QString& name) {
  // The path the channel itself would use, since bind makes the socket file at exactly that path.
  const QByteArray path = QFile::encodeName(InstanceChannel::PrivateRuntimeFolder() + "/" + name);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path has a fixed size; since the path is strictly shorter, the zeroed address still ends
  // it with a zero.
  ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
  memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closed without unlinking, so the file stays with nobody listening on it.
  close(fd);
  ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));
}

// Sets an environment variable for the lifetime of the object (unset for a null value).
class EnvironmentPin {
public:
  EnvironmentPin(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~EnvironmentPin() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }

private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// True only for a real folder, not a link, owned by this user, with read, write and search for the
// owner alone; the User flags match the Owner ones because this process runs as the owner.
bool OnlyTheOwnerMayEnter(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && !info.isSymLink() && info.ownerId() == getuid() &&
         info.permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

}  // namespace

// Another user must not be able to take the name first, and two starts of one user must
// meet whatever their temporary folder says.
TEST(InstanceChannel, TheSocketLivesInAFolderOfTheUsersOwn) {
  QTemporaryDir runtime;
  const QString privateRuntime = runtime.path() + "/run";
  ASSERT_TRUE(QDir().mkpath(privateRuntime));
  // Mode 0700, as a runtime folder of one's own is.
  QFile::setPermissions(privateRuntime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString sharedRuntime = runtime.path() + "/shared";
  ASSERT_TRUE(QDir().mkpath(sharedRuntime));
  // Open to every user, so it must not be taken as a private folder.
  QFile::setPermissions(sharedRuntime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
  {
    EnvironmentPin xdg("XDG_RUNTIME_DIR", QFile::encodeName(privateRuntime));
    EnvironmentPin tmp("TMPDIR", QFile::encodeName(runtime.path()));
    // With a usable runtime folder the socket lives directly in it, whatever TMPDIR says.
    EXPECT_EQ(InstanceChannel("velmora-x").Name(), privateRuntime + "/velmora-x");
  }
  // Unset, open to all, and relative values are each refused; the folder chosen instead must still
  // be the owner's alone.
  for (const QByteArray& unusable : {QByteArray(), QFile::encodeName(sharedRuntime), QByteArray("relative/run")}) {
    EnvironmentPin xdg("XDG_RUNTIME_DIR", unusable);
    const QString folder = InstanceChannel::PrivateRuntimeFolder();
    EXPECT_NE(folder, sharedRuntime);
    EXPECT_TRUE(OnlyTheOwnerMayEnter(folder)) << folder.toStdString();
    // Setting TMPDIR afterwards must not move the folder chosen.
    EnvironmentPin tmp("TMPDIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(InstanceChannel::PrivateRuntimeFolder(), folder) << "the temporary folder plays no part";
  }
}

TEST(InstanceChannel, ServerNamesAreSafeShortAndDistinct) {
  const QString plain = InstanceChannel::ServerName("Application", "Velmora", "anna");
  const QString slashed = InstanceChannel::ServerName("Application", "Vel/mora", "anna");
  const QString underscored = InstanceChannel::ServerName("Application", "Vel_mora", "anna");
  // A 300-character first part and accented text must still give at most 64 safe characters.
  const QString longOne = InstanceChannel::ServerName(QString(300, 'x'), "Velmora \u00e9t\u00e9", "anna");
  for (const QString& name : {plain, slashed, underscored, longOne}) {
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]+$").match(name).hasMatch()) << name.toStdString();
    EXPECT_LE(name.size(), 64);
  }
  EXPECT_EQ(plain, InstanceChannel::ServerName("Application", "Velmora", "anna"));
  EXPECT_NE(plain, InstanceChannel::ServerName("Application", "Velmora", "bert"));
  // The two names differ only by '/' against '_', so the mapping of unsafe characters must not
  // merge them.
  EXPECT_NE(slashed, underscored);
  EXPECT_FALSE(InstanceChannel::CurrentUserName().isEmpty());
}

TEST(InstanceChannel, ALaterCopyFindsTheFirstAndCallsItForward) {
  const QString name = UniqueName("forward");
  InstanceChannel first(name);
  int calls = 0;
  first.OnComeForward = [&] { ++calls; };
  // Must come before the child starts: only a listening first copy makes the child Second.
  ASSERT_EQ(first.Start(), InstanceChannel::Role::First);
  ASSERT_TRUE(first.IsListening());

  QProcessEnvironment env;
  env.insert(kChildName, name);
  // The child runs the InstanceChannelChild tests in a new process with the name in its
  // environment; exit code 0 means they passed.
  EXPECT_EQ(RunTestsInChild("InstanceChannelChild.*", env), 0);
  // The first copy is called before it confirms, so the child's success implies the call.
  EXPECT_EQ(calls, 1);
}

// Runs only as the child of the test above.
TEST(InstanceChannelChild, FindsTheRunningCopy) {
  const QString name = qEnvironmentVariable(kChildName);
  // In the normal run the variable is unset, so this does nothing.
  if (name.isEmpty()) GTEST_SKIP() << "runs as a child process only";
  InstanceChannel second(name);
  EXPECT_EQ(second.Start(), InstanceChannel::Role::Second);
  // A second copy holds no socket of its own.
  EXPECT_FALSE(second.IsListening());
  EXPECT_TRUE(second.AskToComeForward());
}

TEST(InstanceChannel, ASocketLeftByACrashedCopyIsTakenOver) {
  const QString name = UniqueName("stale");
  LeaveStaleSocket(name);
  InstanceChannel first(name);
  // The leftover file must not pass for a running copy: it is taken over and listened on.
  EXPECT_EQ(first.Start(), InstanceChannel::Role::First);
  EXPECT_TRUE(first.IsListening());
  // Shows the takeover really listens: a later copy finds it.
  InstanceChannel second(name);
  EXPECT_EQ(second.Start(), InstanceChannel::Role::Second);
}

TEST(InstanceChannel, ClosingTheFirstLetsTheNextBeFirst) {
  const QString name = UniqueName("closed");
  {
    InstanceChannel first(name);
    ASSERT_EQ(first.Start(), InstanceChannel::Role::First);
  }
  // Destroying first gave up the name, so next is First rather than finding a dead socket.
  InstanceChannel next(name);
  EXPECT_EQ(next.Start(), InstanceChannel::Role::First);
}

// At the descriptor limit the toolkit's accept fails and it closes the socket, file and
// all; a later start would find nobody and start a second copy. The running copy listens
// again.
TEST(InstanceChannel, AfterAnAcceptFailedAtTheDescriptorLimitItListensAgain) {
  const QString name = UniqueName("relisten");
  InstanceChannel first(name);
  ASSERT_EQ(first.Start(), InstanceChannel::Role::First);
  QEventLoop loop;
  bool listeningAgain = false;
  // Emitted once the channel has recovered; quitting here ends the wait at once.
  QObject::connect(&first, &InstanceChannel::listeningAgain, &loop, [&] {
    listeningAgain = true;
    loop.quit();
  });
  // Only keeps a broken run from hanging the suite.
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);

  const QByteArray path = QFile::encodeName(first.Name());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
  memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  // The client's descriptor is made first; then the limit leaves not one more.
  const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(client, 0);
  // open takes the lowest free descriptor, so probe is the number the next new descriptor would
  // get.
  const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  close(probe);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // A limit of probe allows descriptors 0 to probe-1 only: with probe 9, nothing numbered 9 or
  // above can open, so the server's accept has no descriptor left.
  low.rlim_cur = static_cast<rlim_t>(probe);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  // connect needs no new descriptor, so it succeeds and leaves a connection the server cannot
  // accept.
  const int connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The server meets the pending connection, fails to accept and must listen again; the loop ends
  // on listeningAgain or the guard.
  loop.exec();
  // Put back before any assertion, so a failure cannot leave the process short of descriptors.
  setrlimit(RLIMIT_NOFILE, &saved);
  close(client);

  // Checked only now, after the limit is back, for the same reason.
  ASSERT_EQ(connected, 0);
  EXPECT_TRUE(listeningAgain);
  EXPECT_TRUE(first.IsListening());
  InstanceChannel second(name);
  // A new copy finds the socket listening again, so no second First comes up.
  EXPECT_EQ(second.Start(), InstanceChannel::Role::Second);
}
