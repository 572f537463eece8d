// The desktop's launcher run as a process of ours, here a small script in its place: its
// verdict comes back through the event loop, what it writes never reaches our standard
// error, and one still running when the launcher goes is ended without a report.
#include "platform/DesktopLauncher.h"
#include "support/FakeDesktop.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A launcher script that notes its argument and where its standard error goes, says
// something there, and then runs `ending`.
QString Launcher(const TempDir& dir, const QByteArray& ending) {
  const QString path = dir.File(QStringLiteral("launch"));
  WriteAll(path, "#!/bin/sh\n"
                 "printf '%s' \"$1\" > \"" + dir.Path().toUtf8() + "/argument\"\n"
                 "readlink /proc/$$/fd/2 > \"" + dir.Path().toUtf8() + "/error-output\"\n"
                 "echo 'launch: no method available' >&2\n" + ending + "\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// Runs the event loop until `done` holds; the bound only keeps a broken test from hanging.
bool WaitFor(const std::function<bool()>& done) {
  const QDeadlineTimer bound(60000);
  while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

struct Verdict {
  bool reported = false;
  bool opened = false;
};

}  // namespace

TEST(DesktopLauncher, ReportsTheLaunchersVerdictQuietly) {
  const struct {
    const char* ending;
    bool opened;
  } cases[] = {{"exit 0", true}, {"exit 3", false}, {"exit 4", false}, {"kill -9 $$", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    TempDir dir;
    DesktopLauncher launcher(Launcher(dir, c.ending));
    Verdict verdict;
    bool inCall = true;
    bool duringTheCall = false;
    ASSERT_TRUE(launcher.Open(QUrl(QStringLiteral("https://example.org/a b?c=1")), [&](bool opened) {
      verdict = {true, opened};
      duringTheCall = inCall;
    }));
    inCall = false;
    ASSERT_TRUE(WaitFor([&] { return verdict.reported; }));
    EXPECT_FALSE(duringTheCall);
    EXPECT_EQ(verdict.opened, c.opened);
    EXPECT_EQ(ReadAll(dir.File(QStringLiteral("argument"))), "https://example.org/a%20b?c=1");
    EXPECT_EQ(ReadAll(dir.File(QStringLiteral("error-output"))).trimmed(), "/dev/null");
  }
}

TEST(DesktopLauncher, ALocalFileIsHandedOnAsItsPath) {
  TempDir dir;
  DesktopLauncher launcher(Launcher(dir, "exit 0"));
  bool reported = false;
  ASSERT_TRUE(launcher.Open(QUrl::fromLocalFile(QStringLiteral("/tmp/a b.wav")), [&](bool) { reported = true; }));
  ASSERT_TRUE(WaitFor([&] { return reported; }));
  EXPECT_EQ(ReadAll(dir.File(QStringLiteral("argument"))), "/tmp/a b.wav");
}

TEST(DesktopLauncher, WithoutALauncherNothingStartsAndNothingIsReported) {
  TempDir dir;
  DesktopLauncher launcher(dir.File(QStringLiteral("no-such-launcher")));
  bool reported = false;
  EXPECT_FALSE(launcher.Open(QUrl(QStringLiteral("https://example.org/")), [&](bool) { reported = true; }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(reported);
}

TEST(DesktopLauncher, ALaunchStillRunningEndsWithTheLauncherUntold) {
  TempDir dir;
  bool reported = false;
  {
    DesktopLauncher launcher(Launcher(dir, "exec sleep 600"));
    ASSERT_TRUE(launcher.Open(QUrl(QStringLiteral("https://example.org/")), [&](bool) { reported = true; }));
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(reported);
}

// The session desktop opens through the launcher found on the path, and reports what
// it said; without one it reports false, later, as it does for a missing file.
TEST(DesktopLauncher, TheSessionDesktopOpensThroughTheLauncherOnThePath) {
  const QByteArray savedPath = qgetenv("PATH");
  const struct {
    const char* what;
    const char* ending;  // null: no launcher on the path
    QString address;
    bool opened;
  } cases[] = {
      {"opened", "exit 0", QStringLiteral("https://example.org/"), true},
      {"no program for it", "exit 3", QStringLiteral("https://example.org/"), false},
      {"no launcher", nullptr, QStringLiteral("https://example.org/"), false},
      {"a missing file", "exit 0", QStringLiteral("/no/such/file.wav"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.ending != nullptr) {
      QFile::rename(Launcher(dir, c.ending), dir.File(QStringLiteral("xdg-open")));
    }
    qputenv("PATH", dir.Path().toUtf8());
    const SessionDesktopScope session;
    Verdict verdict;
    bool inCall = true;
    bool duringTheCall = false;
    Desktop().OpenUrlAndReport(c.address, [&](bool opened) {
      verdict = {true, opened};
      duringTheCall = inCall;
    });
    inCall = false;
    qputenv("PATH", savedPath);
    ASSERT_TRUE(WaitFor([&] { return verdict.reported; }));
    EXPECT_FALSE(duringTheCall);
    EXPECT_EQ(verdict.opened, c.opened);
  }
}
