/*
 * Implements the desktop services that CreateSessionDesktop hands out: sounds, opening documents
 * and addresses, message boxes, the wait cursor, screen geometry, raising windows, and file, font
 * and colour choosers. Completion reports from the sound library's threads pass through a shared
 * SoundReports holder and are queued to receiver_, so callbacks run on receiver_'s thread.
 * Failures are also delivered later through receiver_ by zero-delay timers rather than inside the
 * call. The destructor unlinks the holder before stopping all sounds.
 */
#include "platform/SessionDesktop.h"

#include "platform/DesktopLauncher.h"
#include "platform/DialogOwner.h"
#include "platform/EventSound.h"
#include "platform/FileDialogStart.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFontDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <mutex>

namespace {

// The toolkit's font chooser is a dialog of its own: Escape would close it inside ours and
// leave an empty window, and Enter would do nothing. Both are passed to the dialog around
// it, as in any other dialog.
class OuterDialogKeys final : public QObject {
public:
  // Parented to the outer dialog, so the filter is deleted with it and its reference never
  // outlives that dialog.
  explicit OuterDialogKeys(QDialog& outer) : QObject(&outer), outer_(outer) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Cancel)) {
      outer_.reject();
      return true;
    }
    // The keypad bit is dropped so keypad Enter counts as plain Enter; any other held modifier,
    // such as Ctrl+Return, lets the key through to the chooser.
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
      outer_.accept();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QDialog& outer_;
};

// A backend that never reports the end of a sound must not keep it going forever.
constexpr std::chrono::minutes kLongestSound{2};

// Where the sound library's threads hand their reports to the event loop. The desktop
// cuts the link when it goes, so a late report finds nobody and touches nothing.
struct SoundReports {
  std::mutex mutex;
  QObject* receiver = nullptr;
};

class SessionDesktop final : public DesktopServices {
public:
  // receiver_ is declared before reports_, so its address is valid when stored here.
  SessionDesktop() : reports_(std::make_shared<SoundReports>()) { reports_->receiver = &receiver_; }

  // The link is cut under the lock first: a report thread already holding the lock finishes
  // posting before this goes on, and any later report sees null. Queued calls not yet run are
  // dropped when receiver_ is destroyed.
  ~SessionDesktop() override {
    {
      std::lock_guard lock(reports_->mutex);
      reports_->receiver = nullptr;
    }
    EventSound::StopAll();
  }

  void Beep() override { EventSound::PlayBell(); }
  bool BeepAndReport() override { return EventSound::PlayBell(); }

  void PlaySoundFile(const QString& path, std::function<void(bool)> finished) override {
    // The lambda holds its own shared_ptr, so the holder stays alive for as long as the sound
    // library keeps the callback, even after the desktop is gone.
    auto report = [reports = reports_, finished](bool played) {
      std::lock_guard lock(reports->mutex);
      if (reports->receiver == nullptr || !finished) return;
      // Queued rather than called directly, so finished never runs on the sound library's thread.
      QMetaObject::invokeMethod(reports->receiver, [finished, played] { finished(played); }, Qt::QueuedConnection);
    };
    const uint32_t id = EventSound::StartFile(path, report);
    // An id of 0 means the sound never started; false is still reported on a later pass of the
    // event loop, as a played sound's result would be.
    if (id == 0) {
      QTimer::singleShot(0, &receiver_, [finished] {
        if (finished) finished(false);
      });
      return;
    }
    // The timer belongs to receiver_, so it is dropped if the desktop goes first.
    QTimer::singleShot(kLongestSound, &receiver_, [id] { EventSound::Stop(id); });
  }

  void StopSounds() override { EventSound::StopAll(); }

  bool OpenUrl(const QString& pathOrAddress) override { return StartOpening(pathOrAddress, {}); }

  void OpenUrlAndReport(const QString& pathOrAddress, std::function<void(bool)> finished) override {
    // On true, finished belongs to the launcher; on false, it gets false on the next pass of the
    // event loop.
    if (StartOpening(pathOrAddress, finished)) return;
    QTimer::singleShot(0, &receiver_, [finished] {
      if (finished) finished(false);
    });
  }

  Msg::Button MessageBox(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons,
                         Msg::Button defaultButton, QWidget* parent) override {
    // A box nobody owns belongs to the window the user works in: alone, it would open
    // behind a main window that stays on top and block the program out of sight.
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), caption, text,
                    QMessageBox::StandardButtons(buttons.toInt()), parent != nullptr ? parent : ActiveDialogOwner());
    KeepAboveWindowsOnTop(box);
    if (defaultButton != Msg::NoButton) box.setDefaultButton(static_cast<QMessageBox::StandardButton>(defaultButton));
    // Msg values are cast straight to and from the toolkit's, so both sets of values must keep the
    // same numbers.
    return static_cast<Msg::Button>(box.exec());
  }

  void SetWaitCursor(bool on) override {
    // Without a GUI application, cursor calls are skipped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    if (on) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (QGuiApplication::overrideCursor() != nullptr) {
      QGuiApplication::restoreOverrideCursor();
    }
  }

  QSize ScreenSize() override {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
      if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
    }
    // Used when there is no GUI application or no primary screen.
    return {1024, 768};
  }

  QList<QRect> ScreenAreas() override {
    QList<QRect> areas;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
      // The primary screen is added first, so callers reading entry 0 get it whenever one exists.
      if (const QScreen* primary = QGuiApplication::primaryScreen()) areas << primary->availableGeometry();
      for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) areas << screen->availableGeometry();
      }
    }
    // Never empty: with no GUI this gives one 1024 x 768 rectangle at the origin.
    if (areas.isEmpty()) areas << QRect(QPoint(0, 0), ScreenSize());
    return areas;
  }

  void BringToFront(QWidget* window) override {
    if (window == nullptr) return;
    if (window->isMinimized()) {
      // Only the minimized bit is cleared, so a maximized window comes back maximized.
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->show();
    }
    window->raise();
    window->activateWindow();
  }

  QString OpenFileName(const FileDialogRequest& request, QWidget* parent) override {
    return QFileDialog::getOpenFileName(parent, request.caption, FileDialogStartPath(request), request.filter);
  }

  QString SaveFileName(const FileDialogRequest& request, QWidget* parent) override {
    QFileDialog dialog(parent, request.caption, FileDialogStartPath(request), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    // Empty when the dialog is cancelled or returns no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
  }

  // The toolkit's font dialog has no colour; ours puts it inside a dialog with a
  // "Color..." button beside OK and Cancel.
  bool ChooseFont(QFont& font, QColor& color, const QString& caption, QWidget* parent) override {
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(font, &dialog);
    // Without buttons, the chooser relies on the outer dialog's OK and Cancel; the non-native form
    // is what can be embedded as a child widget.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->installEventFilter(new OuterDialogKeys(dialog));
    // Enter in its lists ends the chooser by itself: that ends ours too.
    QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
    layout->addWidget(fonts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* colorButton = buttons->addButton(QStringLiteral("&Color..."), QDialogButtonBox::ActionRole);
    // Works on a copy so that Cancel leaves the caller's colour untouched.
    QColor chosenColor = color;
    const auto showColor = [&] {
      QPixmap swatch(16, 16);
      // An invalid colour shows as a black swatch.
      swatch.fill(chosenColor.isValid() ? chosenColor : QColor(Qt::black));
      colorButton->setIcon(QIcon(swatch));
    };
    showColor();
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
      const QColor picked = QColorDialog::getColor(chosenColor, &dialog, QStringLiteral("Color"));
      // A cancelled colour dialog returns an invalid colour, which keeps the previous choice.
      if (picked.isValid()) chosenColor = picked;
      showColor();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // font and color are written only when the dialog is accepted.
    if (dialog.exec() != QDialog::Accepted) return false;
    font = fonts->currentFont();
    color = chosenColor;
    return true;
  }

  bool ChooseColor(QColor& color, const QString& caption, QWidget* parent) override {
    const QColor chosen = QColorDialog::getColor(color, parent, caption);
    // A cancelled dialog returns an invalid colour; color is then left as it was.
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
  }

private:
  bool StartOpening(const QString& pathOrAddress, std::function<void(bool)> finished) {
    const QUrl url = DocumentUrl(pathOrAddress);
    if (!url.isValid()) return false;
    // A local path that does not exist fails here without reaching the launcher.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    return launcher_.Open(url, std::move(finished));
  }

  // Owns the timers and receives the queued sound reports.
  QObject receiver_;
  std::shared_ptr<SoundReports> reports_;
  DesktopLauncher launcher_;
};

}  // namespace

std::unique_ptr<DesktopServices> CreateSessionDesktop() { return std::make_unique<SessionDesktop>(); }
