/*
 * Shows error messages either in a message box or, once SendErrorsToStandardError has been called,
 * as a prefixed line on standard error. It also turns the exception being handled into text.
 * RunGuarded and TErrorGate run a handler and report any exception it throws instead of letting it
 * escape. The gate, through TRepeatedErrors, skips a message equal to the last one shown.
 */
#include "platform/ApplicationError.h"

#include "platform/Desktop.h"
#include "platform/Exception.h"

#include <atomic>
#include <cstdio>
#include <exception>

namespace {
std::atomic<bool> toStandardError{false};
}  // namespace

void ShowApplicationError(const QString& message) {
  try {
    if (toStandardError.load()) {
      const QByteArray text = (QStringLiteral("Velmora: ") + message + QLatin1Char('\n')).toLocal8Bit();
      std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
      std::fflush(stderr);
      return;
    }
    Desktop().MessageBox(QStringLiteral("Application Error"), message, Msg::Critical, Msg::Ok);
  } catch (...) {
    // Nothing may leave the event loop, not even a failure to show the failure.
  }
}

void SendErrorsToStandardError() { toStandardError.store(true); }

QString CurrentExceptionMessage() {
  try {
    // Rethrows the exception currently being handled, so this works only when called inside a
    // catch block.
    throw;
  } catch (const Exception& error) {
    return error.Message();
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  } catch (...) {
    return QStringLiteral("An unknown error occurred.");
  }
}

void ShowCurrentException() noexcept {
  try {
    ShowApplicationError(CurrentExceptionMessage());
  } catch (...) {
    // Not even the text of the failure may leave a handler's boundary.
  }
}

void TRepeatedErrors::ShowCurrent() noexcept {
  try {
    const QString message = CurrentExceptionMessage();
    // A message equal to the last one shown, or one arriving while another is being shown, is
    // dropped.
    if (showing_ || message == lastShown_) return;
    lastShown_ = message;
    showing_ = true;
    ShowApplicationError(message);
  } catch (...) {
  }
  showing_ = false;
}

bool TErrorGate::Run(const std::function<void()>& handler) noexcept {
  try {
    handler();
    errors_.Forget();
    return true;
  } catch (...) {
    errors_.ShowCurrent();
    return false;
  }
}

bool RunGuarded(const std::function<void()>& handler) noexcept {
  try {
    handler();
    return true;
  } catch (...) {
    ShowCurrentException();
    return false;
  }
}
