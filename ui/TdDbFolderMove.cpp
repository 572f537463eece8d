/*
 * Copies the table files from one database folder to another in two stages. Each file is first
 * written under a staged name and read back against its source. Only after every copy matches are
 * the copies renamed to their table names. Any failure deletes every staged or renamed file this
 * run wrote and leaves the old folder untouched. Files the new folder already held are recorded in
 * Held and are never overwritten or removed. Deleting the old files is left to RemoveTableFiles,
 * and HeldTableFilesMessage turns the held list into text for the user.
 */
#include "ui/TdDbFolderMove.h"

#include "core/UtFiles.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList DatabaseTableFiles() {
  return {QStringLiteral("todo.tbl"), QStringLiteral("cat.tbl"), QStringLiteral("res.tbl"),
          QStringLiteral("type.tbl"), QStringLiteral("archive.tbl")};
}

namespace {

// canonicalFilePath is empty for a path that does not exist, so such a folder falls back to its
// cleaned absolute path. Neither form keeps a trailing "/", so "a/b/" and "a/b" compare equal.
QString ResolvedFolder(const QString& folder) {
  const QFileInfo info(folder);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// ok is false when the file cannot be opened or a read error follows. The bytes are returned
// either way and must be ignored when ok is false.
QByteArray ReadWhole(const QString& path, bool& ok) {
  QFile file(path);
  ok = file.open(QIODevice::ReadOnly);
  if (!ok) return {};
  QByteArray bytes = file.readAll();
  ok = file.error() == QFile::NoError;
  return bytes;
}

}  // namespace

bool SameFolder(const QString& a, const QString& b) { return ResolvedFolder(a) == ResolvedFolder(b); }

QString StagedTableName(const QString& name) { return name + QStringLiteral(".moving"); }

// staged lists files still under their staged name. fail deletes those and the renamed files in
// Copied, never the Held files or anything in the old folder.
TDbFolderCopyResult CopyTableFiles(const QString& oldFolder, const QString& newFolder, const TTableFileCopy& copy) {
  TDbFolderCopyResult result;
  QStringList staged;  // names whose staged copy this run wrote
  auto fail = [&](const QString& message) {
    for (const QString& name : staged) QFile::remove(newFolder + StagedTableName(name));
    for (const QString& name : result.Copied) QFile::remove(newFolder + name);
    result.Copied.clear();
    result.Ok = false;
    result.Message = message;
    return result;
  };
  try {
    EnsureDirectory(newFolder);
  } catch (const std::exception&) {
    return fail(QStringLiteral("Unable to create directory \"%1\"").arg(newFolder));
  }
  auto failure = [&](const QString& name) {
    return QStringLiteral("Could not copy \"%1\" to \"%2\". The database stays in \"%3\".")
        .arg(oldFolder + name, newFolder + name, oldFolder);
  };
  for (const QString& name : DatabaseTableFiles()) {
    const QString target = newFolder + name;
    // An existing target is kept and used as it is; it is not compared with the old folder's file.
    if (FileExists(target)) {
      result.Held << name;
      continue;
    }
    const QString source = oldFolder + name;
    // A table file missing from the old folder is skipped, whichever one it is. It counts neither
    // as copied nor as held.
    if (!QFileInfo::exists(source)) continue;
    bool read = false;
    const QByteArray original = ReadWhole(source, read);
    if (!read) return fail(failure(name));
    // A staged copy a move cut short left behind is overwritten, never taken as it is.
    const QString stage = newFolder + StagedTableName(name);
    // The name is recorded before the copy runs, so a copy that fails halfway still has its
    // partial staged file removed.
    staged << name;
    try {
      if (copy) copy(source, stage);
      else CopyFileByStream(source, stage);
    } catch (...) {
      return fail(failure(name));
    }
    bool reread = false;
    // The staged copy must read back equal to the bytes read from the source; a short or altered
    // copy fails the whole run.
    if (ReadWhole(stage, reread) != original || !reread) return fail(failure(name));
  }
  // Every copy is whole: now they take their real names.
  for (const QString& name : QStringList(staged)) {
    try {
      RenameWithoutReplacing(newFolder + StagedTableName(name), newFolder + name);
    } catch (const std::exception& error) {
      return fail(failure(name) + QLatin1Char(' ') + QString::fromUtf8(error.what()));
    }
    staged.removeOne(name);
    result.Copied << name;
  }
  return result;
}

void RemoveTableFiles(const QString& oldFolder, const QStringList& names) {
  for (const QString& name : names) {
    const QString path = oldFolder + name;
    if (!QFileInfo::exists(path)) continue;
    // BackupFile runs first; what is then removed is the file at BackupFileName(path), not the
    // file at path itself.
    BackupFile(path);
    QFile::remove(BackupFileName(path));
  }
}

QString HeldTableFilesMessage(const TDbFolderCopyResult& result, const QString& oldFolder, const QString& newFolder) {
  if (result.Held.isEmpty()) return {};
  QStringList leftBehind;
  for (const QString& name : result.Held) {
    if (FileExists(oldFolder + name)) leftBehind << name;
  }
  QString text = QStringLiteral("The folder \"%1\" already held %2. Velmora now uses those files.")
                     .arg(newFolder, result.Held.join(QStringLiteral(", ")));
  if (!leftBehind.isEmpty()) {
    text += QStringLiteral(" The files of the same name in \"%1\" (%2) were left there as they were.")
                .arg(oldFolder, leftBehind.join(QStringLiteral(", ")));
  }
  return text;
}
