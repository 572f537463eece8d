// The report a launch benchmark reads: one line when a window first paints, one when
// the task list first paints rows, written after the paint was handled, each once, and
// the descriptor closed after the rows.
#include "ui/PaintReport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

class PaintReportTest : public ::testing::Test {
protected:
  int fds[2] = {-1, -1};
  QByteArray read;
  bool ended = false;

  void SetUp() override { ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
  void TearDown() override { ::close(fds[0]); }

  // Turns the event loop until the report wrote `lines` lines or closed the pipe.
  void WaitForLines(int lines) {
    QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
    QSignalSpy spy(&notifier, &QSocketNotifier::activated);
    while (read.count('\n') < lines && !ended) {
      char buffer[64];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n > 0) read.append(buffer, n);
      else if (n == 0) ended = true;
      else if (!spy.wait(10000)) break;
    }
  }
};

TEST_F(PaintReportTest, FrameThenRowsEachOnceThenTheEnd) {
  TPaintReport report(fds[1]);
  QWidget window;
  QWidget rows(&window);
  bool showsRows = false;
  report.WatchFrame(&window);
  report.WatchRows(&rows, [&] { return showsRows; });
  window.resize(200, 100);
  rows.resize(200, 100);
  window.show();
  WaitForLines(1);
  EXPECT_EQ(read, "frame\n") << "a paint without rows reports the frame alone";
  showsRows = true;
  rows.update();
  WaitForLines(2);
  window.update();
  rows.update();
  WaitForLines(3);
  EXPECT_EQ(read, "frame\nrows\n");
  EXPECT_TRUE(ended) << "the descriptor is closed after the rows";
}

TEST_F(PaintReportTest, RowsFirstReportTheFrameWithThem) {
  TPaintReport report(fds[1]);
  QWidget rows;
  rows.resize(200, 100);
  report.WatchRows(&rows, [] { return true; });
  rows.show();
  WaitForLines(3);
  EXPECT_EQ(read, "frame\nrows\n");
  EXPECT_TRUE(ended);
}

TEST(PaintReportEnvironment, NoDescriptorNamedNoReport) {
  // The test's environment names none (and a name that is no open descriptor is none).
  EXPECT_EQ(TPaintReport::Instance(), nullptr);
}

}  // namespace
