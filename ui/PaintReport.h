#pragma once
// A launch timed from outside: a benchmark that starts the program as a process gives it
// a pipe and names the pipe's descriptor in VELMORA_PAINT_REPORT_FD. The program then
// writes one line when its first window has painted a frame ("frame") and one when the
// task list has painted rows ("rows"), and closes the descriptor after the rows. Each
// line is written once the paint's event has been handled, so the frame is on the
// screen when the reader sees it. Without the variable nothing is watched and nothing
// is written; the program keeps no time.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class TPaintReport : public QObject {
public:
  // The report of this process, or null when the variable names no open descriptor.
  static TPaintReport* Instance();

  // Reports "frame" after the first paint of `window` (once per process).
  void WatchFrame(QWidget* window);
  // Reports "rows" after the first paint of `viewport` for which `showsRows` holds, and
  // "frame" with it when no frame was reported yet.
  void WatchRows(QWidget* viewport, std::function<bool()> showsRows);

  // For tests: a report on the given descriptor (the caller keeps it open until then).
  explicit TPaintReport(int fd);
  ~TPaintReport() override;
  TPaintReport(const TPaintReport&) = delete;
  TPaintReport& operator=(const TPaintReport&) = delete;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void WriteLine(const char* line);
  void Close();

  int fd_;
  bool frameReported_ = false;
  bool rowsReported_ = false;
  QPointer<QWidget> frameWindow_;
  QPointer<QWidget> rowsViewport_;
  std::function<bool()> showsRows_;
};
