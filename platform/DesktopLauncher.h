#pragma once
// Opening files and addresses through the desktop's launcher (xdg-open), run as a process
// of ours: what it writes goes nowhere (a desktop without a browser is told to the user
// by the program, not as a line on standard error), and its verdict, its exit code, is
// handed back.
#include <QObject>
#include <QString>

#include <functional>

class QUrl;

class DesktopLauncher : public QObject {
public:
  // `launcher`: the program, by name or by path, that opens the address given as its one
  // argument and ends with 0 when it did.
  explicit DesktopLauncher(QString launcher = QStringLiteral("xdg-open"), QObject* parent = nullptr);
  // A launch still running is ended: its verdict would find nobody to tell. What it
  // started already (a browser) goes on.
  ~DesktopLauncher() override;

  // Starts the launcher on the address; false when it could not be started, and then
  // `finished` is never called. Otherwise `finished` is told later, on the event loop,
  // whether the launcher opened the address.
  bool Open(const QUrl& url, std::function<void(bool opened)> finished);

private:
  QString launcher_;
};
