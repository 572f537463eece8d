#include "core/GOneInst.h"

#include "platform/Descriptors.h"
#include "platform/Desktop.h"
#include "platform/InstanceChannel.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstdio>
#include <memory>

namespace {

// The listening channel of the first copy; owned by the application object.
QPointer<InstanceChannel> listening;

std::function<void()>& ComeForward() {
  static std::function<void()> comeForward;
  return comeForward;
}

QString ApplicationTitle() {
  const QString title = QCoreApplication::applicationName();
  return title.isEmpty() ? QStringLiteral("Velmora") : title;
}

QString ChannelName() {
  // The application object's class and title stand for the application window that
  // identifies the program.
  const QCoreApplication* app = QCoreApplication::instance();
  return InstanceChannel::ServerName(QString::fromLatin1(app->metaObject()->className()), ApplicationTitle(),
                                     InstanceChannel::CurrentUserName());
}

void ShowAlreadyRunning() {
  const QString text = QStringLiteral("Application is already running");
  // A box the toolkit cannot open its fonts for never paints and never closes.
  if (FreeDescriptors() < kWindowDescriptors) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(ApplicationTitle()), qPrintable(text));
    return;
  }
  Desktop().MessageBox(ApplicationTitle(), text, Msg::NoIcon, Msg::Ok);
}

}  // namespace

bool CheckSingleInstance() {
  if (listening != nullptr) return false;

  auto channel = std::make_unique<InstanceChannel>(ChannelName());
  if (channel->Start() == InstanceChannel::Role::Second) {
    ShowAlreadyRunning();
    channel->AskToComeForward();
    return true;
  }
  channel->OnComeForward = [] {
    if (ComeForward()) ComeForward()();
  };
  channel->setParent(QCoreApplication::instance());
  listening = channel.release();
  return false;
}

void ReportAlreadyRunning() {
  // This copy listens on the name now: it must not answer its own call.
  EndSingleInstance();
  ShowAlreadyRunning();
  InstanceChannel(ChannelName()).AskToComeForward();
}

void SetComeForwardHandler(std::function<void()> comeForward) { ComeForward() = std::move(comeForward); }

void EndSingleInstance() {
  // Taken back from the application object, so the socket closes now.
  const std::unique_ptr<InstanceChannel> channel(listening.data());
}
