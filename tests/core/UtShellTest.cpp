/*
 * Tests how OpenDocument, OpenDocumentAndReport and GetFileIcon behave. Each case makes its own
 * FakeDesktop, sets what its open call should answer, then compares what it recorded with the
 * expected result. The recorded results are opens, beeps and message boxes.
 */
#include "core/UtShell.h"
#include "support/FakeDesktop.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

// An empty text reaches no desktop call whatever openResult says, and only a failed open adds a
// single "beep" after its "open:" entry.
TEST(OpenDocument, BeepsOnceOnFailureAndOnlyThen) {
  const struct {
    QString text;
    bool opens;
    QStringList log;
  } cases[] = {
      {"", false, {}},
      {"", true, {}},
      {"/home/anna/plan.txt", true, {"open:/home/anna/plan.txt"}},
      {"https://example.org", false, {"open:https://example.org", "beep"}},
  };
  for (const auto& c : cases) {
    FakeDesktop desktop;
    // This flag is what the fake desktop answers to the open request, so it picks between the
    // success and the beep rows.
    desktop.openResult = c.opens;
    OpenDocument(c.text);
    EXPECT_EQ(desktop.Log(), c.log) << c.text.toStdString();
  }
}

// A file, a web page or a mail address goes to the desktop as it is; any other scheme
// could start a program of its own choosing and is refused with a message.
TEST(OpenDocument, OpensFilesWebPagesAndMailOnly) {
  const struct {
    const char* text;
    bool opens;
  } cases[] = {
      {"/home/anna/a b;touch x & 'q' \"d\" $(id).txt", true},
      {"plan.odt", true},
      {"file:///home/anna/run%20me.sh", true},
      {"FILE:///home/anna/plan.txt", true},
      {"http://example.org/?a=1&b=2", true},
      {"https://example.org", true},
      {"www.example.org", true},
      {"mailto:anna@example.org", true},
      {"C:\\Docs\\plan.doc", true},
      {"smb://server/share/plan.doc", false},
      {"javascript:alert(1)", false},
      {"ssh://server", false},
      {"x-scheme-handler:run", false},
  };
  // Both ways in: the Link column's and the task editor's Play, which waits for a verdict.
  const std::function<void(const QString&, std::optional<bool>&)> opens[] = {
      [](const QString& text, std::optional<bool>&) { OpenDocument(text); },
      [](const QString& text, std::optional<bool>& told) {
        OpenDocumentAndReport(text, [&told](bool opened) { told = opened; });
      },
  };
  for (const auto& open : opens) {
    for (const auto& c : cases) {
      FakeDesktop desktop;
      // The first way in never sets told, so the verdict is checked only for
      // OpenDocumentAndReport's callback.
      std::optional<bool> told;
      open(QString::fromUtf8(c.text), told);
      // A refused scheme must not reach the desktop at all, so the expected list is empty rather
      // than holding a failed open.
      EXPECT_EQ(desktop.Calls("open:"), c.opens ? QStringList{"open:" + QString::fromUtf8(c.text)} : QStringList())
          << c.text;
      if (told) {
        EXPECT_EQ(*told, c.opens) << c.text;
      }
      // ASSERT rather than EXPECT, since the lines below index Messages()[0].
      ASSERT_EQ(desktop.Messages().size(), c.opens ? 0u : 1u) << c.text;
      if (!c.opens) {
        EXPECT_EQ(desktop.Messages()[0].caption, "Message");
        EXPECT_TRUE(desktop.Messages()[0].text.contains(QString::fromUtf8(c.text))) << c.text;
        // A refusal is reported by the message alone; beeping is kept for failed opens.
        EXPECT_FALSE(desktop.Log().contains("beep")) << "the message says it: " << c.text;
      }
    }
  }
}

TEST(OpenDocument, PassesOnAtMost1023Characters) {
  FakeDesktop desktop;
  // That makes 2000 characters with the leading slash, and only the first 1023 may reach the
  // desktop.
  const QString text = "/" + QString(1999, 'a');
  OpenDocument(text);
  const QStringList opened = desktop.Calls("open:");
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], "open:" + text.left(1023));
}

TEST(GetFileIcon, AnIconFileIsItsOwnIcon) {
  TempDir dir;
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(dir.File("green.ico"), "PNG"));  // read by content, not by name
  QIcon large, small;
  ASSERT_TRUE(GetFileIcon(dir.File("green.ico"), &large, &small));
  // Both sizes are checked at their centres, so each icon must come from the picture itself.
  EXPECT_EQ(large.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::green));
  EXPECT_EQ(small.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
}

TEST(GetFileIcon, EveryOtherFileGetsSomeIcon) {
  TempDir dir;
  WriteAll(dir.File("broken.ico"), "not an icon");
  // These cover an undecodable icon file, missing files with and without an extension, and an
  // empty name; each must still yield non-null icons.
  for (const QString& name : {dir.File("broken.ico"), QString("/nowhere/letter.txt"), QString("/nowhere/setup.EXE"),
                              QString("/nowhere/no-extension"), QString()}) {
    QIcon large, small;
    EXPECT_TRUE(GetFileIcon(name, &large, &small)) << name.toStdString();
    EXPECT_FALSE(large.isNull());
    EXPECT_FALSE(small.isNull());
  }
  // Null output pointers are allowed, and the call still reports success.
  EXPECT_TRUE(GetFileIcon("/nowhere/letter.txt", nullptr, nullptr));
}
