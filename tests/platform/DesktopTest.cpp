/*
 * Tests the desktop services reached through Desktop(): the session's own desktop, used by
 * SessionDesktop tests while their SessionDesktopScope lives, and FakeDesktop, which takes
 * Desktop()'s place for its lifetime and logs each call. Sound tests go through PlayAndWait, which
 * starts a sound, runs a local event loop until the end is reported or a one-minute guard runs
 * out, and notes whether the report came from inside the starting call. The other cases check the
 * folder a file dialog starts in, how DocumentUrl turns text into an address, message boxes, the
 * wait cursor, bringing a window forward and how fakes nest.
 */
#include "platform/Desktop.h"
#include "support/FakeDesktop.h"
#include "support/FakeHome.h"
#include "platform/FileDialogStart.h"
#include "support/TempDir.h"

#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cmath>
#include "support/WaveFile.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {


// Tests of the real desktop, which every other test keeps out of reach.
class SessionDesktop : public ::testing::Test {
  // A member, so the scope is set up before each test body and undone after it, however the test
  // ends.
  SessionDesktopScope session_;
};

// Starts a sound and runs the event loop until its end is reported (the guard only
// keeps a broken test from hanging). The report, and whether it came from inside the call.
struct SoundEnd {
  // True only when the sound was reported as played to its end.
  bool played = false;
  // Whether any report came at all; false means the guard ran out first.
  bool reported = false;
  // Copied from inCall when the report comes: true means the callback ran before PlaySoundFile
  // returned.
  bool duringTheCall = false;
};

SoundEnd PlayAndWait(const QString& path, const std::function<void()>& whilePlaying = {}) {
  // Stays all false if no report comes before the guard, so callers check reported first.
  SoundEnd end;
  // True until PlaySoundFile returns: a callback made at once sees true, one made later from the
  // event loop sees false.
  bool inCall = true;
  QEventLoop loop;
  Desktop().PlaySoundFile(path, [&](bool played) {
    end = {played, true, inCall};
    loop.quit();
  });
  inCall = false;
  // Runs after the start call has returned but before the loop, so a StopSounds here reaches a
  // sound already playing.
  if (whilePlaying) whilePlaying();
  // The timer belongs to loop, so it goes with it and can never quit a later loop.
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  // A report made before exec would have called quit too early to end this loop, so the wait is
  // skipped when the report is already in.
  if (!end.reported) loop.exec();
  return end;
}

}  // namespace

// A file dialog never opens in the process's working folder: what the request names
// when its folder exists, else the user's home.
TEST(FileDialogStart, TheProposalWhereItsFolderExistsElseTheHome) {
  // home.Path() is what every fallback to the home below is compared with.
  const FakeHome home;
  TempDir where;
  // Never created, so it stands for a folder that no longer exists.
  const QString gone = where.File(QStringLiteral("gone"));
  struct Case {
    const char* what;
    QString folder;
    QString fileName;
    QString expected;
  };
  // Traced: a bare "a.txt" with the folder gone falls back to the home and keeps its name, giving
  // home/a.txt; a full file name keeps its own folder only while that folder exists.
  const Case cases[] = {
      {"nothing given", QString(), QString(), home.Path()},
      {"a folder", where.Path(), QString(), where.Path()},
      {"a folder that is gone", gone, QString(), home.Path()},
      {"a full file name", QString(), where.File(QStringLiteral("a.txt")), where.File(QStringLiteral("a.txt"))},
      {"a full name in a folder that is gone", QString(), gone + QStringLiteral("/a.txt"),
       home.Path() + QStringLiteral("/a.txt")},
      {"a bare name", QString(), QStringLiteral("a.txt"), home.Path() + QStringLiteral("/a.txt")},
      {"a bare name and a folder", where.Path(), QStringLiteral("a.txt"), where.File(QStringLiteral("a.txt"))},
      {"a bare name and a folder that is gone", gone, QStringLiteral("a.txt"),
       home.Path() + QStringLiteral("/a.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileDialogRequest request;
    request.folder = c.folder;
    request.fileName = c.fileName;
    EXPECT_EQ(FileDialogStartPath(request), c.expected);
  }
  // The fallback on its own: an empty or missing folder gives the home.
  EXPECT_EQ(ExistingFolderOrHome(QString()), home.Path());
  EXPECT_EQ(ExistingFolderOrHome(where.Path()), where.Path());
  EXPECT_EQ(ExistingFolderOrHome(gone), home.Path());
}

TEST_F(SessionDesktop, ASoundFilePlaysWhileTheLoopGoesOnAndReportsItsEnd) {
  TempDir dir;
  const QString wave = dir.File("tone.wav");
  ASSERT_TRUE(WriteToneWave(wave, 0.2));
  // The end is the event itself: reported once, later, through the event loop, as played
  // to its end (a stopped or refused sound reports false).
  const SoundEnd end = PlayAndWait(wave);
  ASSERT_TRUE(end.reported);
  EXPECT_FALSE(end.duringTheCall);
  // A refusal still comes back as a report of false, so the test is skipped, not failed, where no
  // sound server runs.
  if (!end.played) GTEST_SKIP() << "no sound server: the file was refused quietly";
}

TEST_F(SessionDesktop, StoppingEndsASoundEarly) {
  TempDir dir;
  const QString wave = dir.File("long.wav");
  ASSERT_TRUE(WriteToneWave(wave, 30));
  // The 30-second tone is stopped just after the start call, so it must be reported as not played
  // to its end.
  const SoundEnd end = PlayAndWait(wave, [] { Desktop().StopSounds(); });
  ASSERT_TRUE(end.reported);
  EXPECT_FALSE(end.played);
}

TEST_F(SessionDesktop, UnplayableSoundFilesAreRefusedQuietly) {
  TempDir dir;
  WriteAll(dir.File("garbage.wav"), "not a sound at all");
  // A missing file, a file with no sound in it and an empty path must each be refused through the
  // same later report, never from inside the call.
  for (const QString& path : {dir.File("missing.wav"), dir.File("garbage.wav"), QString()}) {
    const SoundEnd end = PlayAndWait(path);
    EXPECT_TRUE(end.reported) << path.toStdString();
    EXPECT_FALSE(end.played) << path.toStdString();
    EXPECT_FALSE(end.duringTheCall) << path.toStdString();
  }
  Desktop().Beep();  // without a sound server: nothing, and no crash
}

TEST_F(SessionDesktop, OpeningAMissingLocalFileFailsWithoutStartingAnything) {
  TempDir dir;
  // A plain path and the file address of one both count as local files; neither exists, so OpenUrl
  // must return false.
  EXPECT_FALSE(Desktop().OpenUrl(dir.File("no such file.txt")));
  EXPECT_FALSE(Desktop().OpenUrl(QUrl::fromLocalFile(dir.File("gone.txt")).toString()));
}

TEST(DocumentUrl, SchemesWebAddressesAndLocalFiles) {
  // Relative names resolve against the process's working folder, so the expected addresses are
  // built from it.
  const QString here = QDir::currentPath();
  const struct {
    QString text;
    QUrl url;
  } cases[] = {
      {"https://example.org/a?b=1", QUrl("https://example.org/a?b=1")},
      {"mailto:someone@example.org", QUrl("mailto:someone@example.org")},
      {"www.example.org", QUrl("http://www.example.org")},
      {"/tmp/a b.txt", QUrl::fromLocalFile("/tmp/a b.txt")},
      {"notes/today.txt", QUrl::fromLocalFile(here + "/notes/today.txt")},
      {"c:report.txt", QUrl::fromLocalFile(here + "/c:report.txt")},
      {"", QUrl()},
  };
  for (const auto& c : cases) EXPECT_EQ(DocumentUrl(c.text), c.url) << c.text.toStdString();
}

TEST_F(SessionDesktop, MessageBoxShowsCaptionTextIconAndReturnsTheButton) {
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButton initialDefault = QMessageBox::NoButton;
  // Queued with no delay, so it runs inside the box's own modal event loop once the box is the
  // active modal widget; clicking No ends MessageBox with that answer.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    // Read before the click, so it is the default the call asked for, Msg::No.
    initialDefault = box->standardButton(box->defaultButton());
    box->button(QMessageBox::No)->click();
  });
  const auto answer = Desktop().MessageBox("Message", "Delete the task?", Msg::Question, Msg::Yes | Msg::No, Msg::No);
  EXPECT_EQ(answer, Msg::No);
  EXPECT_EQ(caption, "Message");
  EXPECT_EQ(text, "Delete the task?");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(initialDefault, QMessageBox::No);
}

TEST_F(SessionDesktop, WaitCursorAndScreen) {
  {
    // Sets the override cursor while it lives and takes it away at the end of the scope.
    ScopedWaitCursor wait;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Desktop().SetWaitCursor(false);  // an unmatched "off" takes away nobody else's cursor
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Only checks that the session's screen gives a positive size.
  const QSize screen = Desktop().ScreenSize();
  EXPECT_GT(screen.width(), 0);
  EXPECT_GT(screen.height(), 0);
}

TEST_F(SessionDesktop, BringToFrontRestoresAMinimisedWindow) {
  QWidget window;
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());
  Desktop().BringToFront(&window);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
  // A null window must be taken without a crash.
  Desktop().BringToFront(nullptr);
}

TEST(FakeDesktop, StandsInForItsLifetimeAndNests) {
  // Whatever Desktop() gives with no fake alive, so the test can check it comes back.
  DesktopServices* before = &Desktop();
  {
    FakeDesktop outer;
    EXPECT_EQ(&Desktop(), &outer);
    {
      FakeDesktop inner;
      EXPECT_EQ(&Desktop(), &inner);
      Desktop().Beep();
      // Calls made while inner lives go to inner alone; outer's log stays empty.
      EXPECT_EQ(inner.Log(), QStringList{"beep"});
    }
    EXPECT_EQ(&Desktop(), &outer);
    EXPECT_TRUE(outer.Log().isEmpty());
  }
  EXPECT_EQ(&Desktop(), before);
}

TEST(FakeDesktop, AnswersMessagesFromItsScript) {
  FakeDesktop desktop;
  // The scripted answers are given out in order; once they are used up, messageResult answers each
  // further box.
  desktop.messageAnswers = {Msg::Yes, Msg::No};
  desktop.messageResult = Msg::Cancel;
  const auto ask = [] { return Desktop().MessageBox("Message", "Sure?", Msg::Question, Msg::Yes | Msg::No); };
  EXPECT_EQ(ask(), Msg::Yes);
  EXPECT_EQ(ask(), Msg::No);
  EXPECT_EQ(ask(), Msg::Cancel);
  // Each box is logged once under the "message:" prefix, however it was answered.
  EXPECT_EQ(desktop.Calls("message:").size(), 3);
  EXPECT_EQ(desktop.Messages().back().icon, Msg::Question);
}

TEST(ScopedWaitCursor, IsTakenAwayWhenAnErrorLeavesTheScope) {
  FakeDesktop desktop;
  try {
    ScopedWaitCursor wait;
    // The throw unwinds through the scope, so the destructor must log wait:off and bring the depth
    // back to zero.
    throw std::runtime_error("failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(desktop.Log(), (QStringList{"wait:on", "wait:off"}));
  EXPECT_EQ(desktop.WaitDepth(), 0);
}
