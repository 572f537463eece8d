#pragma once
// Opening documents and addresses with their associated programs, and file-type icons.
#include <QIcon>
#include <QString>

#include <functional>

// Opens a file or address with the program the desktop associates with it, as one
// argument and through no shell. Nothing happens for empty text; a failure beeps once.
// Only files, http, https and mailto addresses are opened: any other scheme is refused
// with a message. Never raises.
void OpenDocument(const QString& pathOrAddress);
// The same, and `finished` is told whether it was opened (false for a refused scheme),
// also when the desktop learns only later that nothing opens it (that failure beeps
// too). Nothing is told for empty text.
void OpenDocumentAndReport(const QString& pathOrAddress, std::function<void(bool opened)> finished);

// The icon for a file: an existing .ico file is its own icon; otherwise the icon of the
// file's type, or our own document icon. Either output may be null. False (and null
// icons) only when no icon could be had at all.
bool GetFileIcon(const QString& fileName, QIcon* largeIcon, QIcon* smallIcon);
