#pragma once
// Points HOME at a fresh folder for one test, so that a dialog that falls back on the
// user's home can be seen to do so. QDir::homePath reads HOME on every call.
#include "support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

class FakeHome {
public:
  FakeHome() : old_(qgetenv("HOME")), had_(qEnvironmentVariableIsSet("HOME")) {
    qputenv("HOME", QFile::encodeName(Path()));
  }
  ~FakeHome() {
    if (had_) qputenv("HOME", old_);
    else qunsetenv("HOME");
  }
  FakeHome(const FakeHome&) = delete;
  FakeHome& operator=(const FakeHome&) = delete;

  QString Path() const { return QDir(dir_.Path()).canonicalPath(); }

private:
  TempDir dir_;
  QByteArray old_;
  bool had_;
};
