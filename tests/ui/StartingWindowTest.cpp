// A long list shows a window with a progress word while it loads; a short one, or a start
// minimised, shows none. The size is the task file's, read from the folder the settings
// name (a sparse file stands for a long list).
#include "core/TdAppTestSupport.h"
#include "support/FakeDesktop.h"
#include "ui/StartingWindow.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class StartingWindowTest : public ::testing::Test {
protected:
  FakeDesktop desktop;
  DataFolderPin data;

  void TaskFileOf(qint64 bytes) {
    data.Write(QStringLiteral("todo.tbl"), QByteArray());
    QFile file(data.File(QStringLiteral("todo.tbl")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(bytes));
  }
  std::unique_ptr<TStartingWindow> Make() { return TStartingWindow::ForLongStart(data.File(QStringLiteral("pendra.ini"))); }
};

TEST_F(StartingWindowTest, ShownForALongListUnlessTheStartIsMinimised) {
  struct Case {
    const char* name;
    qint64 bytes;
    const char* settings;
    bool shown;
  };
  const Case cases[] = {
      {"a long list", TStartingWindow::kLongStartBytes, "", true},
      {"a short list", TStartingWindow::kLongStartBytes - 1, "", false},
      {"a long list, started minimised", TStartingWindow::kLongStartBytes, "[General]\nMinimizeOnStart=1\n", false},
  };
  for (const Case& c : cases) {
    data.WriteSettings(QString::fromLatin1(c.settings));
    TaskFileOf(c.bytes);
    EXPECT_EQ(Make() != nullptr, c.shown) << c.name;
  }
  QFile::remove(data.File(QStringLiteral("todo.tbl")));
  data.WriteSettings(QString());
  EXPECT_EQ(Make(), nullptr) << "no task file yet";
}

TEST_F(StartingWindowTest, StandsWhereTheMainWindowWillWithItsProgressWord) {
  desktop.screenSize = QSize(1000, 800);
  TaskFileOf(TStartingWindow::kLongStartBytes);
  struct Case {
    const char* name;
    const char* settings;
    QRect want;
  };
  const Case cases[] = {
      {"stored place", "[General]\nLeft=30\nTop=40\nWidth=600\nHeight=450\n", QRect(30, 40, 600, 450)},
      {"centred", "[General]\nLeft=-1\nTop=40\nWidth=600\nHeight=450\n", QRect(200, 175, 600, 450)},
  };
  for (const Case& c : cases) {
    data.WriteSettings(QString::fromLatin1(c.settings));
    const auto window = Make();
    ASSERT_NE(window, nullptr) << c.name;
    EXPECT_EQ(QRect(window->pos(), window->size()), c.want) << c.name;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora"));
    window->ShowAndPaint();
    // The word is drawn: the middle of the window is not all background.
    const QImage shot = window->grab().toImage();
    const QRgb background = shot.pixel(2, 2);
    bool drawn = false;
    for (int y = shot.height() / 2 - 10; y < shot.height() / 2 + 10 && !drawn; ++y)
      for (int x = shot.width() / 2 - 40; x < shot.width() / 2 + 40 && !drawn; ++x) drawn = shot.pixel(x, y) != background;
    EXPECT_TRUE(drawn) << c.name;
    window->close();
    EXPECT_TRUE(window->isVisible()) << "only the main window's coming takes it away";
  }
}

}  // namespace
