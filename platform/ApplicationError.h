#pragma once
// The "Application Error" path: an error that nobody handled is shown in one box and the
// program goes on. Slots and timer handlers catch at their own boundary and come here,
// so no exception ever travels through the toolkit's signal machinery.
#include <QString>

#include <functional>

// Shows the text in the "Application Error" box (error icon, OK) through the desktop;
// once the program is ending on a signal, writes it to standard error instead, since a
// modal box would keep it from ending. Never raises.
void ShowApplicationError(const QString& message);

// Sends every later error to standard error instead of a box.
void SendErrorsToStandardError();

// The text of the exception being handled (for use inside a catch block): the message
// of our own errors, what() of others, a general text for anything else.
QString CurrentExceptionMessage();

// Shows the exception being handled in the box; call inside a catch block. Never raises.
void ShowCurrentException() noexcept;

// Shows the errors of one source of repeated calls: one is held back while a box is up
// (the event loop runs then, and the same source may fail again) and when its message
// equals the last one shown, so a fault repeated call after call gives one box.
class TRepeatedErrors {
public:
  // Shows the exception being handled unless held back; call inside a catch block.
  void ShowCurrent() noexcept;
  // The next error shows, even one equal to the last.
  void Forget() noexcept { lastShown_.clear(); }

private:
  QString lastShown_;
  bool showing_ = false;
};

// Runs a handler and shows what it raises. One per source of repeated calls (a timer):
// an error equal to the last one it showed is not shown again until the handler has
// once run without error, so a failing tick gives one box, not one per tick.
class TErrorGate {
public:
  // True when the handler ran without raising.
  bool Run(const std::function<void()>& handler) noexcept;

private:
  TRepeatedErrors errors_;
};

// Runs a one-off handler (a button, a menu command) and shows what it raises.
bool RunGuarded(const std::function<void()>& handler) noexcept;
