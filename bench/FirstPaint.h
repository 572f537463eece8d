#pragma once
// Notes the first paint of the window it watches (installed as its event filter).
#include <QEvent>
#include <QObject>

class FirstPaint : public QObject {
public:
  bool painted = false;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};
