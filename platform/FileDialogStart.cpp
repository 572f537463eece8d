/*
 * Works out where a file dialog opens, falling back to the user's home when the folder is empty or
 * missing.
 */
#include "platform/FileDialogStart.h"

#include <QDir>
#include <QFileInfo>

QString ExistingFolderOrHome(const QString& folder) {
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QDir::homePath();
}

QString FileDialogStartPath(const FileDialogRequest& request) {
  const QFileInfo proposed(request.fileName);
  if (request.fileName.isEmpty()) return ExistingFolderOrHome(request.folder);
  if (proposed.isAbsolute()) {
    if (QFileInfo(proposed.absolutePath()).isDir()) return request.fileName;
    // An absolute name whose folder is gone keeps only its file name: /gone/a.txt becomes
    // <home>/a.txt.
    return QDir(QDir::homePath()).filePath(proposed.fileName());
  }
  return QDir(ExistingFolderOrHome(request.folder)).filePath(request.fileName);
}
