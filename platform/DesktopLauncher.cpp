/*
 * Opens addresses by starting the named launcher program from the search path, with one child
 * process per address, and reports each one's exit through its callback. A started process stays a
 * child of the launcher until it ends; the destructor disconnects and kills any still running, so
 * no callback outlives the launcher.
 */
#include "platform/DesktopLauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

DesktopLauncher::DesktopLauncher(QString launcher, QObject* parent) : QObject(parent), launcher_(std::move(launcher)) {}

DesktopLauncher::~DesktopLauncher() {
  for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) continue;
    process->kill();
    process->waitForFinished();
  }
}

// False, with finished never called, when the launcher is not on the path, the address is invalid
// or the process cannot start.
bool DesktopLauncher::Open(const QUrl& url, std::function<void(bool)> finished) {
  const QString program = QStandardPaths::findExecutable(launcher_);
  if (program.isEmpty() || !url.isValid()) return false;
  auto process = std::make_unique<QProcess>();
  process->setProgram(program);
  process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QProcess* running = process.get();
  connect(running, &QProcess::finished, this,
          [running, finished = std::move(finished)](int code, QProcess::ExitStatus status) {
            running->deleteLater();
            // Success means a normal exit with code 0.
            if (finished) finished(status == QProcess::NormalExit && code == 0);
          });
  process->start();
  if (!process->waitForStarted()) return false;
  // Kept as a child until it ends, so that its end is heard.
  process.release()->setParent(this);
  return true;
}
