// A second start while the program runs is refused and touches no table, whatever
// happened to the running copy's socket: flooded with idle connections under a low
// descriptor limit, or out of reach (another session's folder).
#include "core/BTodo.h"
#include "platform/InstanceChannel.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Only keeps a broken run from hanging the suite; a sound run ends long before.
constexpr int kGuardMs = 120000;
constexpr int kFloodConnections = 200;

// What happens to the running copy's socket before the second start.
enum class Trouble {
  Flood,         // many idle connections, more than its descriptor limit allows
  OtherSession,  // the second start looks for it in another folder
};

struct TroubleCase {
  const char* name;
  Trouble trouble;
  bool reached;  // the second start can bring the first forward
};

// A run of the program (the test's program helper) with its output collected.
class ProgramRun {
public:
  ProgramRun(const QString& dataFolder, const QString& runtimeFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtimeFolder);
    process_.setProcessEnvironment(env);
    process_.start(QStringLiteral(PROGRAM_END_HELPER), {dataFolder, QStringLiteral("fake")});
    process_.waitForStarted(kGuardMs);
  }
  ~ProgramRun() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kGuardMs);
  }

  pid_t Pid() const { return static_cast<pid_t>(process_.processId()); }

  // Waits for the line; false when the program ended or went quiet without it.
  bool WaitForLine(const QString& line) {
    while (!Lines().contains(line)) {
      if (!process_.waitForReadyRead(kGuardMs)) return false;
      output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    }
    return true;
  }
  bool WaitForEnd() {
    const bool ended = process_.waitForFinished(kGuardMs);
    output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    return ended;
  }
  // Everything it printed so far, its error output too: what a failure shows.
  std::string Report() {
    output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return (output_ + errors_).toStdString();
  }
  QStringList Lines() const { return output_.split('\n', Qt::SkipEmptyParts); }
  const QString& Output() const { return output_; }
  QProcess& Process() { return process_; }

private:
  QProcess process_;
  QString output_;
  QString errors_;
};

void SetDescriptorLimit(pid_t pid, rlim_t soft) {
  rlimit limit{};
  ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &limit), 0);
  limit.rlim_cur = soft;
  ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &limit, nullptr), 0);
}

int OpenDescriptors(pid_t pid) {
  return static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// The sockets among them: the listening one and the connections it keeps.
int OpenSockets(pid_t pid) {
  const QString folder = QStringLiteral("/proc/%1/fd/").arg(pid);
  int sockets = 0;
  for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    if (QFile::symLinkTarget(folder + name).contains(QLatin1String("socket:"))) ++sockets;
  }
  return sockets;
}

// A connection to the socket that says nothing; -1 when none could be made.
int Connect(const QString& socketPath) {
  const QByteArray path = QFile::encodeName(socketPath);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path, path.constData(), std::min(static_cast<size_t>(path.size()), sizeof address.sun_path - 1));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

class SecondStartTest : public ::testing::TestWithParam<TroubleCase> {
protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    for (const QString& folder : {Runtime(), OtherRuntime()}) {
      ASSERT_TRUE(QDir().mkpath(folder));
      QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    TTdTodoHandler store(DataFolder() + "todo.tbl");
    TTdTodo& task = *store.AddTodo();
    task.ID = ++store.LastId;
    task.Title = QStringLiteral("Plan the week");
    store.SetModified(true);
    store.Save();
  }
  void TearDown() override {
    for (const int fd : connections_) ::close(fd);
  }

  QString DataFolder() const { return data_.Path() + "/velmora/"; }
  QString Runtime() const { return runtime_.Path() + "/run"; }
  QString OtherRuntime() const { return runtime_.Path() + "/other"; }

  // The running copy's socket in the runtime folder; empty when there is none.
  QString SocketPath() const {
    const QStringList sockets = QDir(Runtime()).entryList({QStringLiteral("velmora-*")}, QDir::System | QDir::Files);
    return sockets.isEmpty() ? QString() : Runtime() + "/" + sockets.front();
  }
  // Every file of the data folder with its bytes.
  QMap<QString, QByteArray> DataFiles() const {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden)) files[name] = ReadAll(DataFolder() + name);
    return files;
  }

  TempDir data_;
  TempDir runtime_;
  std::vector<int> connections_;
};

}  // namespace

TEST_P(SecondStartTest, IsRefusedAndTouchesNoTable) {
  const TroubleCase& c = GetParam();
  ProgramRun first(DataFolder(), Runtime());
  ASSERT_TRUE(first.WaitForLine(QStringLiteral("running"))) << first.Output().toStdString();
  const QString socket = SocketPath();
  ASSERT_FALSE(socket.isEmpty()) << "the first copy listens";

  // Beyond its reserve, the flood's limit leaves the first this many descriptors.
  constexpr int kRoom = 4;
  const int socketsBefore = OpenSockets(first.Pid());
  switch (c.trouble) {
    case Trouble::Flood:
      // Room for the descriptors the channel keeps free for the rest of the program
      // (painting starts threads that each need one) and a few connections, far fewer
      // than the flood.
      SetDescriptorLimit(first.Pid(),
                         static_cast<rlim_t>(OpenDescriptors(first.Pid()) + InstanceChannel::kDescriptorReserve + kRoom));
      for (int i = 0; i < kFloodConnections; ++i) {
        const int fd = Connect(socket);
        if (fd >= 0) connections_.push_back(fd);
      }
      break;
    case Trouble::OtherSession:
      break;
  }

  const auto before = DataFiles();
  {
    ProgramRun second(DataFolder(), c.trouble == Trouble::OtherSession ? OtherRuntime() : Runtime());
    ASSERT_TRUE(second.WaitForEnd()) << "second: " << second.Report() << "\nfirst: " << first.Report();
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Process().exitCode(), 0);
    EXPECT_EQ(second.Lines().filter(QRegularExpression("^message ")),
              QStringList{"message Velmora: Application is already running"});
    EXPECT_FALSE(second.Lines().contains(QStringLiteral("running"))) << "the second start never ran";
  }
  EXPECT_EQ(DataFiles(), before) << "the second start wrote nothing";
  // The second asked after the whole flood, so every idle connection has been taken by
  // now: those kept fit the room left beside the reserve.
  EXPECT_LE(OpenSockets(first.Pid()) - socketsBefore, kRoom) << "the connections kept leave the reserve free";
  if (c.reached) {
    EXPECT_TRUE(first.WaitForLine(QStringLiteral("front"))) << first.Output().toStdString();
  }

  // The first copy runs on and ends as usual, its tasks saved.
  ::kill(first.Pid(), SIGTERM);
  ASSERT_TRUE(first.WaitForEnd()) << first.Report();
  EXPECT_EQ(first.Process().exitStatus(), QProcess::NormalExit) << first.Report();
  EXPECT_EQ(first.Process().exitCode(), 0);
  if (!c.reached) {
    EXPECT_FALSE(first.Lines().contains(QStringLiteral("front")));
  }
  TTdTodoHandler saved(DataFolder() + "todo.tbl");
  saved.Load();
  ASSERT_EQ(saved.TaskCount(), 1);
  EXPECT_EQ(saved.GetTodo(0)->Title, QStringLiteral("Plan the week"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondStartTest,
                         ::testing::Values(TroubleCase{"AfterAFloodOfIdleConnections", Trouble::Flood, true},
                                           TroubleCase{"FromASessionThatCannotReachIt", Trouble::OtherSession, false}),
                         [](const ::testing::TestParamInfo<TroubleCase>& info) { return std::string(info.param.name); });
