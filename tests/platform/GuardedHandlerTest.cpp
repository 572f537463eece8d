/*
 * Tests ConnectGuarded and GuardedHandler, which wrap a slot or handler so that what it throws is
 * shown in an Application Error box, here logged by a FakeDesktop, and does not leave the call.
 * ConnectGuarded ties the slot to a receiver whose end also ends the connection; GuardedHandler
 * gives back a callable with the handler's own parameters. Handlers sharing one TRepeatedErrors
 * show a fault repeated in a row once, and hold back a fault raised while a box is up.
 */
#include "platform/Exception.h"
#include "platform/GuardedHandler.h"
#include "support/FakeDesktop.h"

#include <QAction>
#include <QObject>
#include <QString>

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each logged box is this prefix followed by the exception's text, so the expected entries append
// the message.
const QString kBox = QStringLiteral("message:Application Error|");

// A receiver with a method slot, as the dialogs connect theirs.
class Receiver : public QObject {
public:
  int calls = 0;
  // Counts before throwing, so calls shows the slot ran even though it failed.
  void Fail() {
    ++calls;
    throw Exception("cannot save");
  }
  void Take(int value) { calls += value; }
};

TEST(GuardedHandler, AThrowingSlotIsReportedAndTheEmitterGoesOn) {
  FakeDesktop desktop;
  QObject emitter;  // objectNameChanged carries the name, which a slot may skip
  Receiver receiver;
  bool laterSlotRan = false;
  ConnectGuarded(&emitter, &QObject::objectNameChanged, &receiver, &Receiver::Fail);
  // Throws the signal's name argument as its text, so the box shows that the argument reached the
  // slot.
  ConnectGuarded(&emitter, &QObject::objectNameChanged, &receiver, [](const QString& name) {
    throw std::runtime_error(name.toStdString());
  });
  QObject::connect(&emitter, &QObject::objectNameChanged, &receiver, [&] { laterSlotRan = true; });

  // setObjectName emits objectNameChanged at once, so both boxes are logged by the time it
  // returns.
  EXPECT_NO_THROW(emitter.setObjectName(QStringLiteral("bad name")));
  EXPECT_EQ(receiver.calls, 1);
  EXPECT_TRUE(laterSlotRan) << "the slots after the failing ones still run";
  EXPECT_EQ(desktop.Calls("message:"), (QStringList{kBox + "cannot save", kBox + "bad name"}));
}

TEST(GuardedHandler, ASlotGetsTheSignalsArgumentsAndEndsWithItsReceiver) {
  FakeDesktop desktop;
  QAction action;
  action.setCheckable(true);
  int checkedCalls = 0;
  {
    Receiver receiver;
    // The action is checkable, so trigger turns it on and this slot counts one.
    ConnectGuarded(&action, &QAction::triggered, &receiver, [&](bool checked) { checkedCalls += checked ? 1 : 0; });
    ConnectGuarded(&action, &QAction::triggered, &receiver, &Receiver::Fail);
    action.trigger();
    EXPECT_EQ(checkedCalls, 1);
    EXPECT_EQ(receiver.calls, 1);
  }
  action.trigger();  // the receiver is gone: its slots with it
  EXPECT_EQ(checkedCalls, 1);
  EXPECT_EQ(desktop.Calls("message:"), QStringList{kBox + "cannot save"});
}

TEST(GuardedHandler, AControlsEventKeepsItsParametersAndReportsWhatItRaises) {
  FakeDesktop desktop;
  // An event with an out parameter, as the tree's events have.
  std::function<void(int, QString&)> onGetText = GuardedHandler([](int row, QString& text) {
    if (row < 0) throw Exception("no such row");
    text = QString::number(row);
  });
  QString text = QStringLiteral("default");
  onGetText(7, text);
  EXPECT_EQ(text, "7");
  text = QStringLiteral("default");
  EXPECT_NO_THROW(onGetText(-1, text));
  EXPECT_EQ(text, "default") << "a failing handler leaves the caller's value alone";
  EXPECT_EQ(desktop.Calls("message:"), QStringList{kBox + "no such row"});
}

TEST(GuardedHandler, AFaultRepeatedInOnePassShowsOnce) {
  FakeDesktop desktop;
  TRepeatedErrors errors;
  const auto cell = GuardedHandler(errors, [](int row) {
    if (row % 2) throw Exception("cell failed");
  });
  // Rows 1, 3, 5, 7 and 9 throw the same fault; only the first makes a box.
  for (int row = 0; row < 10; ++row) cell(row);
  EXPECT_EQ(desktop.Calls("message:"), QStringList{kBox + "cell failed"});

  // Another fault shows; so does the first again once another came between.
  const auto other = GuardedHandler(errors, [] { throw Exception("sort failed"); });
  other();
  // Fails again after "sort failed" came between, so it shows a second time.
  cell(1);
  EXPECT_EQ(desktop.Calls("message:"),
            (QStringList{kBox + "cell failed", kBox + "sort failed", kBox + "cell failed"}));
}

TEST(GuardedHandler, AFaultWhileTheBoxIsUpIsHeldBack) {
  FakeDesktop desktop;
  TRepeatedErrors errors;
  const auto paint = GuardedHandler(errors, [](const QString& message) { throw Exception(message); });
  int boxes = 0;
  desktop.onMessage = [&](const FakeDesktop::Message&) {
    ++boxes;
    paint(QStringLiteral("while the box is up"));  // the event loop runs under a real box
    return Msg::Ok;
  };
  paint(QStringLiteral("first"));
  // The fault raised from inside the box is held back, so the box comes up once and never
  // recurses.
  EXPECT_EQ(boxes, 1);
}

}  // namespace
