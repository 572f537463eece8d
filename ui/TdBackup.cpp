/*
 * Backs up the table files. RunBackup first forces every store to save, so the files on disk hold
 * the program's current data. It then copies each file into the chosen folder under a name
 * prefixed with the day, and reads each copy back to compare it with its source. ExecuteBackup
 * asks for the folder and hands it to RunBackup. The user sees one message box: either the target
 * folder, or the first file that failed and why.
 */
#include "ui/TdBackup.h"

#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "controls/UtBrowsr.h"
#include "core/TdApp.h"
#include "platform/DateTime.h"
#include "platform/Desktop.h"
#include "platform/FileDialogStart.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Reads a whole file; false with the reason when it cannot.
bool ReadFile(const QString& name, QByteArray& bytes, QString& reason) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    reason = file.errorString();
    return false;
  }
  bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    reason = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

QString BackupCopyName(const QString& backupFolder, const QDate& day, const QString& fileName) {
  return backupFolder + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + fileName;
}

// Stops at the first failure and returns the failing path and reason. Copies made before it stay
// on disk and stay listed in Copies. Only archive.tbl may be missing; any other missing file fails
// the backup.
TBackupResult CopyTableFiles(const QString& databaseFolder, const QString& backupFolder, const QDate& day) {
  TBackupResult result;
  const auto fail = [&](const QString& file, const QString& reason) {
    result.Ok = false;
    result.File = file;
    result.Reason = reason;
    return result;
  };
  static const char* const names[] = {"todo.tbl", "cat.tbl", "res.tbl", "type.tbl", "archive.tbl"};
  for (const char* name : names) {
    const QString fileName = QString::fromLatin1(name);
    const QString source = databaseFolder + fileName;
    if (!QFileInfo::exists(source)) {
      if (fileName == QLatin1String("archive.tbl")) continue;
      return fail(source, QStringLiteral("The file does not exist."));
    }
    QByteArray bytes;
    QString reason;
    if (!ReadFile(source, bytes, reason)) return fail(source, reason);
    const QString target = BackupCopyName(backupFolder, day, fileName);
    try {
      WriteFileSafely(target, bytes, false);
    } catch (const Exception& e) {
      return fail(target, e.Message());
    }
    // Reading the copy back checks what reached the disk, not just that the write returned. The
    // size check gives a clearer reason for a truncated copy than the byte comparison would.
    QByteArray copied;
    if (!ReadFile(target, copied, reason)) return fail(target, reason);
    if (copied.size() != bytes.size()) return fail(target, QStringLiteral("The copy has the wrong size."));
    if (copied != bytes) return fail(target, QStringLiteral("The copy differs from its file."));
    result.Copies << target;
  }
  return result;
}

// The chosen folder is stored in the options before anything is written, so it is remembered even
// when the backup fails.
bool RunBackup(TTodoAppHandler& handler, const QString& chosenFolder, QWidget* parent) {
  TTdAppOptions& options = handler.OptionsHandler().Options();
  QString folder = chosenFolder;
  // A trailing "/" is added because CopyTableFiles and BackupCopyName join names by plain
  // concatenation.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  options.BackupFolder = folder;
  TBackupResult result;
  {
    // The wait cursor lasts only through saving and copying. The block closes before either
    // message box, so no box is shown under a busy cursor.
    ScopedWaitCursor wait;
    // Every store is written, so every table file exists and holds what is on screen.
    handler.TodoHandler().SetModified(true);
    handler.CategoryHandler().SetModified(true);
    handler.ResourceHandler().SetModified(true);
    handler.TypeHandler().SetModified(true);
    try {
      // SaveAll returning false is reported as files held by a reminder; a raised Exception gives
      // its own message. In both cases the database folder is named as the failing file.
      if (!handler.SaveAll()) {
        result.Ok = false;
        result.File = options.DatabaseFolder;
        result.Reason = QStringLiteral("The files are in use by a reminder; try again when it is answered.");
      }
    } catch (const Exception& e) {
      result.Ok = false;
      result.File = options.DatabaseFolder;
      result.Reason = e.Message();
    }
    // Copying runs only when neither branch above marked the result failed, and the copies are
    // dated today.
    if (result.Ok) result = CopyTableFiles(options.DatabaseFolder, folder, DateTime::ToQDate(DateTime::Today()));
  }
  if (!result.Ok) {
    Desktop().MessageBox(QStringLiteral("Message"),
                         QStringLiteral("The backup failed: ") + result.File + QStringLiteral("\n") + result.Reason,
                         Msg::Critical, Msg::Ok, Msg::Ok, parent);
    return false;
  }
  Desktop().MessageBox(QStringLiteral("Message"), QStringLiteral("Data files successfully backuped to ") + folder,
                       Msg::Information, Msg::Ok, Msg::Ok, parent);
  return true;
}

bool ExecuteBackup(TTodoAppHandler& handler, TUtCustomBrowser& browser, QWidget* parent) {
  browser.SetAdditionalText(QStringLiteral("Select a backup folder"));
  browser.SetSelectedFolder(ExistingFolderOrHome(handler.Options().BackupFolder));
  // Cancelling the browser returns false with no save and no message.
  if (!browser.Execute()) return false;
  return RunBackup(handler, browser.Folder(), parent);
}
