#pragma once
// A long list takes seconds to load and lay out, and the main window can be shown only
// once it stands. Meanwhile a window of the main window's caption, place and size shows
// a progress word, so the start is seen to be under way; the main window takes its place.
#include <QEventLoop>
#include <QString>
#include <QWidget>

#include <memory>

struct TTdAppOptions;

class TStartingWindow : public QWidget {
public:
  // From a task file of this size on, the start takes long enough to show one.
  static constexpr qint64 kLongStartBytes = 32 * 1024 * 1024;

  // Made (not shown yet) when the settings in `settingsFile` name a task file of at
  // least kLongStartBytes and the window does not start minimised; else null.
  static std::unique_ptr<TStartingWindow> ForLongStart(const QString& settingsFile);
  // Whether a start in these options, with a task file of that size, shows one.
  static bool WantedFor(const TTdAppOptions& options, qint64 taskFileBytes);

  explicit TStartingWindow(const TTdAppOptions& options);
  // Shows the window and turns the event loop until it has painted (or a while has
  // passed, as on a display that shows nothing).
  void ShowAndPaint();

protected:
  void paintEvent(QPaintEvent* event) override;
  // The window goes when the main window comes; closed before, the start would go on
  // without a window to show for it.
  void closeEvent(QCloseEvent* event) override;

private:
  bool painted_ = false;
  QEventLoop* waiting_ = nullptr;
};
