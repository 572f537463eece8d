#include "ui/StartingWindow.h"

#include "core/TdOption.h"
#include "ui/SavedBounds.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

namespace {

// How long the start waits for the window's first frame: a display that shows nothing
// (a minimised start, no window manager) must not hold the start up.
constexpr int kPaintWaitMs = 1000;

}  // namespace

bool TStartingWindow::WantedFor(const TTdAppOptions& o, qint64 taskFileBytes) {
  return taskFileBytes >= kLongStartBytes && !o.MinimizeOnStart;
}

std::unique_ptr<TStartingWindow> TStartingWindow::ForLongStart(const QString& settingsFile) {
  TTdAppOptionsHandler settings(settingsFile);
  settings.ReadOptions();
  const TTdAppOptions& o = settings.Options();
  if (!WantedFor(o, QFileInfo(o.DatabaseFolder + QStringLiteral("todo.tbl")).size())) return nullptr;
  return std::make_unique<TStartingWindow>(o);
}

TStartingWindow::TStartingWindow(const TTdAppOptions& o) {
  setObjectName(QStringLiteral("StartingWindow"));
  setWindowTitle(QStringLiteral("Velmora"));
  PlaceAtSavedBounds(*this, o);
}

void TStartingWindow::ShowAndPaint() {
  show();
  if (painted_) return;
  QEventLoop loop;
  waiting_ = &loop;
  QTimer::singleShot(kPaintWaitMs, &loop, &QEventLoop::quit);
  loop.exec();
  waiting_ = nullptr;
  // What the paint left for the next turn of the loop (a report that the frame is up).
  QCoreApplication::processEvents();
}

void TStartingWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Loading..."));
  painted_ = true;
  // The loop ends after this turn, which flushes the frame to the screen.
  if (waiting_) waiting_->quit();
}

void TStartingWindow::closeEvent(QCloseEvent* event) { event->ignore(); }
