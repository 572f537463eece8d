#include "ui/TdHelpWindow.h"
#include "platform/DialogOwner.h"
#include "platform/GuardedHandler.h"

#include "ui/TdHelpContexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

static void InitHelpResources() { Q_INIT_RESOURCE(TdHelp); }

QString HelpTopicUrl(int context) {
  InitHelpResources();
  for (const THelpTopic& topic : kHelpTopics)
    if (topic.Context == context) return QStringLiteral("qrc:/help/") + QString::fromLatin1(topic.Page);
  return QStringLiteral("qrc:/help/index.html");
}

TTdHelpWindow::TTdHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  InitHelpResources();
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Velmora Help"));
  resize(560, 480);
  auto makeButton = [this](const QString& text, const char* name, const QString& icon) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
  };
  back_ = makeButton(QStringLiteral("&Back"), "HelpBack", QStringLiteral("go-previous"));
  forward_ = makeButton(QStringLiteral("&Forward"), "HelpForward", QStringLiteral("go-next"));
  contents_ = makeButton(QStringLiteral("&Contents"), "HelpContents", QStringLiteral("go-home"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  browser_->setOpenExternalLinks(true);

  // The page's text is read first: it takes the keyboard whenever a topic opens (Page
  // Down, Space, the arrows, Home and End scroll it), and Tab goes on from its links to
  // the buttons.
  setTabOrder(browser_, back_);
  setTabOrder(back_, forward_);
  setTabOrder(forward_, contents_);
  ConnectGuarded(browser_, &QTextBrowser::sourceChanged, this, [this] { ShowTitle(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addWidget(contents_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);

  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  ConnectGuarded(contents_, &QToolButton::clicked, this, [this] { ShowContext(kHelpContents); });
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  // Esc closes the help, as it closes a dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void TTdHelpWindow::ShowContext(int context) {
  browser_->setSource(QUrl(HelpTopicUrl(context)));
  browser_->setFocus();
}

// The window names the topic it shows, so the task bar and the window list tell help
// windows apart from the program's own.
void TTdHelpWindow::ShowTitle() {
  const QString product = QStringLiteral("Velmora Help");
  const QString topic = browser_->documentTitle();
  setWindowTitle(topic.isEmpty() || topic == product ? product : product + QStringLiteral(" - ") + topic);
}

namespace {
QPointer<TTdHelpWindow>& HelpWindow() {
  static QPointer<TTdHelpWindow> window;
  return window;
}

// While a modal dialog is open every other window of the program is blocked, and a
// window of its own would come up behind it. The help window therefore belongs to the
// modal dialog that asked for it (above it, and usable beside it); when that dialog
// goes, the help passes to the next modal dialog, or stands on its own again.
class HelpOwnerWatch : public QObject {
public:
  explicit HelpOwnerWatch(QObject* parent) : QObject(parent) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
      TTdHelpWindow* window = HelpWindow();
      if (window != nullptr && window->parentWidget() == watched) {
        watched->removeEventFilter(this);
        QWidget* next = QApplication::activeModalWidget();
        if (next == watched || (next != nullptr && !next->isVisible())) next = nullptr;
        // Hiding the owner may have hidden the help with it: the help is open until the
        // user closes it (closing frees it), so it shows again on its own.
        Reparent(*window, next);
        window->show();
      }
    }
    return false;
  }

  // Moves the help window under `owner` (null: on its own), keeping where it stands.
  // Changing the parent or the flags hides a window; the caller shows it again.
  void Reparent(TTdHelpWindow& window, QWidget* owner) {
    // On its own, the help stays on top while a window of the program does, or it
    // would open behind a main window that stays on top.
    const bool onTop = owner == nullptr && AnyWindowStaysOnTop(&window);
    if (window.parentWidget() == owner && window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    const QRect frame = window.geometry();
    window.setParent(owner, Qt::Window);
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window.setGeometry(frame);
    if (owner != nullptr) owner->installEventFilter(this);
  }
};

HelpOwnerWatch& OwnerWatch() {
  static QPointer<HelpOwnerWatch> watch;
  if (!watch) watch = new HelpOwnerWatch(QCoreApplication::instance());
  return *watch;
}

// Centred over the window the request came from (else the screen), inside the
// screen's free area.
void PlaceOver(QWidget& window, const QWidget* over) {
  QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
  const QRect free = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QPoint centre = over != nullptr ? over->frameGeometry().center() : free.center();
  QRect frame(QPoint(0, 0), window.size());
  frame.moveCenter(centre);
  frame.moveLeft(std::max(free.left(), std::min(frame.left(), free.right() - frame.width() + 1)));
  frame.moveTop(std::max(free.top(), std::min(frame.top(), free.bottom() - frame.height() + 1)));
  window.move(frame.topLeft());
}
}  // namespace

void ShowHelpWindow(int context) {
  QPointer<TTdHelpWindow>& window = HelpWindow();
  if (!window) {
    window = new TTdHelpWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  QWidget* modal = QApplication::activeModalWidget();
  const bool placed = window->isVisible();
  OwnerWatch().Reparent(*window, modal);
  if (!placed) {
    QWidget* over = modal != nullptr ? modal : QApplication::activeWindow();
    if (over == window) over = nullptr;
    PlaceOver(*window, over);
  }
  window->ShowContext(context);
  window->show();
  window->raise();
  window->activateWindow();
}

TTdHelpWindow* HelpWindowShown() { return HelpWindow(); }

void CloseHelpWindow() {
  if (HelpWindow()) HelpWindow()->close();
}
