// The launch as the user waits for it: the real program started as a process of its own
// (fork and exec of the `velmora` binary, with its real start-up: libraries, the
// application object, fonts, the settings, the stores, the window) until its task list
// has painted rows on the screen, beside a plain Qt program over our store (the
// QTreeWidget stand-in, `launch_standin`) launched the same way on the same files.
//
// Each launch gets fresh XDG folders (home, data, configuration, runtime, cache) with
// the data folder of a fixture in them, on an X server of this benchmark's own (Xvfb
// with openbox, as the desktop tests run the program). Both programs report their first
// painted frame and their first painted rows through the pipe named in
// VELMORA_PAINT_REPORT_FD; the time runs from just before the fork to the line's arrival.
// The program is then ended with SIGTERM, as a session's end would, and waited for
// (not timed).
//
// Rounds alternate the sides (--rounds=N, at least five; default 5), after one launch
// of each that is not counted (it brings the files and fonts into the page cache, as any
// earlier start of the day has); titles numbered and realistic; at the sizes named on
// the command line (10k, 100k and 1M without). Printed per size and kind of title: the
// launch to the first painted rows of both sides (median, 95th percentile, maximum) with
// their ratio, and ours to its first frame, each with the load average and its goal.
//
// Options: --busy=N starts N processes that keep a processor busy for the run (with
// `taskset -c 0,1`, what two busy cores give; they inherit the affinity); --display
// uses the X server in DISPLAY instead of starting one.
#include "SideBySide.h"
#include "StartFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A child process: started from prepared arguments and environment (nothing but
// async-signal-safe calls between fork and exec), output to the given files.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const QString& out,
            const QString& err, int keepFd = -1) {
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const int outFd = ::open(QFile::encodeName(out).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const int errFd = ::open(QFile::encodeName(err).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (outFd >= 0) ::dup2(outFd, 1);
    if (errFd >= 0) ::dup2(errFd, 2);
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  if (outFd >= 0) ::close(outFd);
  if (errFd >= 0) ::close(errFd);
  return pid;
}

// Ends a child: SIGTERM, then SIGKILL when it has not ended within the grace time.
void End(pid_t pid, int graceMs = 60000) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  const Clock::time_point start = Clock::now();
  while (::waitpid(pid, nullptr, WNOHANG) == 0) {
    if (MsSince(start) > graceMs) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& set,
                                     const std::vector<std::string>& drop) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = std::find(drop.begin(), drop.end(), name) != drop.end();
    for (const auto& [key, value] : set) replaced |= key == name;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [key, value] : set) env.push_back(key + "=" + value);
  return env;
}

// An X server with a window manager, as the desktop tests start them: Xvfb picks a free
// display and names it through a pipe; the servers of this machine start one at a time
// under the desktop tests' lock.
class XDesktop {
public:
  bool Start(const QString& logFolder) {
    const int lock = ::open("/tmp/.velmora-desktop-x-servers.lock", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    xvfb_ = Spawn({"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                  Environment({}, {}), logFolder + "/xvfb.out", logFolder + "/xvfb.err", fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 30000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (lock >= 0) ::close(lock);
    if (number.empty()) return false;
    display_ = ":" + number;
    openbox_ = Spawn({"/usr/bin/openbox", "--sm-disable"}, Environment({{"DISPLAY", display_}}, {}),
                     logFolder + "/openbox.out", logFolder + "/openbox.err");
    // Up when the root window names the manager's check window.
    const Clock::time_point start = Clock::now();
    while (MsSince(start) < 30000) {
      const pid_t probe = Spawn({"/bin/sh", "-c", "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"},
                                Environment({{"DISPLAY", display_}}, {}), "/dev/null", "/dev/null");
      int status = 0;
      ::waitpid(probe, &status, 0);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void UseExisting(const std::string& display) { display_ = display; }
  ~XDesktop() {
    End(openbox_, 5000);
    End(xvfb_, 5000);
  }
  const std::string& Display() const { return display_; }

private:
  pid_t xvfb_ = -1, openbox_ = -1;
  std::string display_;
};

struct TLaunch {
  double frameMs = -1, rowsMs = -1;
};

// One launch of `program` on the fixture's files in fresh XDG folders.
TLaunch Launch(const QString& program, const Fixture& f, const std::string& display) {
  QTemporaryDir root;
  const QString r = root.path();
  for (const char* sub : {"home", "data", "config", "runtime", "cache", "tmp"}) QDir(r).mkpath(QLatin1String(sub));
  QFile::setPermissions(r + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString data = r + QStringLiteral("/data/velmora-software/velmora/");
  QDir().mkpath(data);
  for (const QString& name : kFiles)
    // The task file is linked, not copied: a save replaces the link, never the fixture.
    if (!QFile::link(f.folder + name, data + name) || name == QLatin1String("pendra.ini")) {
      QFile::remove(data + name);
      QFile::copy(f.folder + name, data + name);
    }

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  const auto path = [&](const char* sub) { return (r + "/" + sub).toStdString(); };
  const char* locale = std::getenv("LC_ALL");
  const std::vector<std::string> env = Environment(
      {{"HOME", path("home")},
       {"XDG_DATA_HOME", path("data")},
       {"XDG_CONFIG_HOME", path("config")},
       {"XDG_RUNTIME_DIR", path("runtime")},
       {"XDG_CACHE_HOME", path("cache")},
       {"TMPDIR", path("tmp")},
       {"DISPLAY", display},
       {"QT_QPA_PLATFORM", "xcb"},
       {"LC_ALL", locale && *locale ? locale : "C.UTF-8"},
       {"VELMORA_PAINT_REPORT_FD", std::to_string(fds[1])}},
      {"DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"});

  TLaunch times;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn({program.toStdString()}, env, r + "/out", r + "/err", fds[1]);
  ::close(fds[1]);
  std::string line;
  pollfd p{fds[0], POLLIN, 0};
  char buffer[64];
  while (times.rowsMs < 0) {
    const double left = 300000 - MsSince(start);
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;  // the program ended or closed the pipe without rows
    const double at = MsSince(start);
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      if (line == "frame") times.frameMs = at;
      if (line == "rows") times.rowsMs = at;
      line.clear();
    }
  }
  ::close(fds[0]);
  End(pid);
  if (times.rowsMs < 0) {
    QFile err(r + "/err");
    err.open(QIODevice::ReadOnly);
    std::fprintf(stderr, "%s reported no painted rows:\n%s\n", qPrintable(program), err.readAll().right(2000).constData());
  }
  return times;
}

// Processes that keep a processor busy until they are ended.
class BusyProcessors {
public:
  explicit BusyProcessors(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      pids_.push_back(pid);
    }
  }
  ~BusyProcessors() {
    for (pid_t pid : pids_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

private:
  std::vector<pid_t> pids_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const TBenchArguments arguments = ParseBenchArguments(argc, argv, 5, {10000, 100000, 1000000});
  int busy = 0;
  bool ownDisplay = true;
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg.startsWith("--busy=")) busy = arg.mid(7).toInt();
    if (arg == "--display") ownDisplay = false;
  }
  const QString here = QCoreApplication::applicationDirPath();
  const QString ours = QDir::cleanPath(here + QStringLiteral("/../app/velmora"));
  const QString peer = here + QStringLiteral("/launch_standin");
  for (const QString& program : {ours, peer})
    if (!QFile::exists(program)) {
      std::fprintf(stderr, "%s is not built\n", qPrintable(program));
      return 1;
    }

  QTemporaryDir logs;
  XDesktop desktop;
  if (!ownDisplay) desktop.UseExisting(qEnvironmentVariable("DISPLAY").toStdString());
  else if (!desktop.Start(logs.path())) {
    std::fprintf(stderr, "no X server with a window manager could be started\n");
    return 1;
  }
  const BusyProcessors load(busy);
  std::printf("Launch as a process to the first painted rows: ours (velmora) next to the QTreeWidget stand-in, "
              "%d rounds alternated after one uncounted launch of each%s\n",
              arguments.rounds, busy ? qPrintable(QStringLiteral(", %1 busy processes beside").arg(busy)) : "");
  for (int size : arguments.sizes)
    for (Titles titles : {Titles::Numbered, Titles::Realistic}) {
      const Fixture& f = FixtureFor(size, titles);
      Launch(ours, f, desktop.Display());
      Launch(peer, f, desktop.Display());
      std::vector<double> frames;
      const TSides sides = Alternate(
          arguments.rounds,
          [&] {
            const TLaunch t = Launch(ours, f, desktop.Display());
            frames.push_back(t.frameMs);
            return t.rowsMs;
          },
          [&] { return Launch(peer, f, desktop.Display()).rowsMs; });
      const std::string rows = std::string("rows-") + TitlesName(titles);
      const std::string frame = std::string("frame-") + TitlesName(titles);
      const bool large = size >= 1000000;
      PrintSides(rows.c_str(), size, sides, "QTreeWidget", large ? "6 s" : "1 s", large ? 6000 : 1000);
      PrintOurs(frame.c_str(), size, Spread(frames), "1 s", 1000);
    }
  return 0;
}
