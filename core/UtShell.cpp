#include "core/UtShell.h"

#include "platform/Desktop.h"
#include "platform/FileIcons.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The longest command text the open call has ever taken.
constexpr int kMaxDocumentLength = 1023;

QIcon IconForFile(const QString& fileName) {
  const QFileInfo info(fileName);
  const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix().toUpper();
  if (extension == QLatin1String(".ICO") && info.isFile()) {
    const QIcon own = FileIcons::IconFromIconFile(fileName);
    if (!own.isNull()) return own;
  }
  const QIcon themed = FileIcons::ThemeIconForFile(fileName);
  if (!themed.isNull()) return themed;
  return FileIcons::FallbackFileIcon();
}

// Files, web pages and mail. Any other scheme hands the text to whatever program claims
// that scheme, and a link in a task could so start a program of its choosing.
bool HasOpenableScheme(const QString& pathOrAddress) {
  const QString scheme = DocumentUrl(pathOrAddress).scheme().toLower();
  return scheme == QLatin1String("file") || scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}

// Says why a text is not opened, when its scheme is not one of those above.
bool RefusedScheme(const QString& text) {
  if (HasOpenableScheme(text)) return false;
  Desktop().MessageBox(QStringLiteral("Message"),
                       QStringLiteral("\"%1\" is not opened: Velmora opens files, web pages (http, https) and "
                                      "mail addresses (mailto) only.")
                           .arg(text),
                       Msg::Warning, Msg::Ok);
  return true;
}

}  // namespace

void OpenDocument(const QString& pathOrAddress) {
  if (pathOrAddress.isEmpty()) return;
  const QString text = pathOrAddress.left(kMaxDocumentLength);
  try {
    if (RefusedScheme(text)) return;
    if (Desktop().OpenUrl(text)) return;
  } catch (...) {
    // A failure to start anything is answered like any other failure: with the beep.
  }
  try {
    Desktop().Beep();
  } catch (...) {
  }
}

void OpenDocumentAndReport(const QString& pathOrAddress, std::function<void(bool)> finished) {
  if (pathOrAddress.isEmpty()) return;
  auto told = [finished](bool opened) {
    if (!opened) {
      try {
        Desktop().Beep();
      } catch (...) {
      }
    }
    if (finished) finished(opened);
  };
  const QString text = pathOrAddress.left(kMaxDocumentLength);
  bool refused = false;
  try {
    refused = RefusedScheme(text);
  } catch (...) {
  }
  if (refused) {
    // Said in words already: no beep besides.
    if (finished) finished(false);
    return;
  }
  bool asked = false;
  try {
    Desktop().OpenUrlAndReport(text, told);
    asked = true;
  } catch (...) {
    // Nothing was started: told as any other failure.
  }
  if (!asked) told(false);
}

bool GetFileIcon(const QString& fileName, QIcon* largeIcon, QIcon* smallIcon) {
  QIcon icon;
  try {
    icon = IconForFile(fileName);
  } catch (...) {
    icon = QIcon();
  }
  if (largeIcon != nullptr) *largeIcon = icon;
  if (smallIcon != nullptr) *smallIcon = icon;
  return !icon.isNull();
}
