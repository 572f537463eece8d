#include "core/TdStartTables.h"

#include "core/BTodo.h"
#include "core/LookupList.h"
#include "platform/Desktop.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// What is wrong with the file, for someone who has never seen its insides.
QString WhatIsWrong(const std::exception& error, const QString& fileName) {
  if (QFileInfo(fileName).size() == 0) return QStringLiteral("The file is empty: it holds nothing of what was saved in it.");
  if (dynamic_cast<const ETodoFileError*>(&error) != nullptr || dynamic_cast<const ELookupFileError*>(&error) != nullptr)
    return QStringLiteral("The file does not begin as a Velmora table does: it is damaged, or it is not a Velmora table.");
  return QStringLiteral("The file is damaged: it ends before everything it announces, or holds more than it announces. "
                        "It may have been cut short or overwritten outside Velmora.");
}

QString MessageOf(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
  return QString::fromUtf8(error.what());
}

QString FolderOf(const QString& fileName) { return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath()); }

QString NameOf(const QString& fileName) { return QFileInfo(fileName).fileName(); }

// A second name for the damaged file that shares its content without copying it, so the
// file under its own name can be replaced at once and is never missing; a copy where the
// folder takes no links.
void KeepUnder(const QString& fileName, const QString& keptName) {
  const QByteArray from = QFile::encodeName(fileName);
  const QByteArray to = QFile::encodeName(keptName);
  // A name that is a symbolic link is replaced through the link: its target's content
  // must be kept, not a second link to what is about to change.
  int error = EPERM;
  if (!QFileInfo(fileName).isSymLink()) {
    if (::link(from.constData(), to.constData()) == 0) return;
    error = errno;
  }
  if (error == EEXIST) {
    throw EWriteError(QStringLiteral("Cannot keep the damaged file \"%1\" as \"%2\": that name is taken.")
                          .arg(FullPath(fileName), FullPath(keptName)));
  }
  QFile damaged(fileName);
  if (!damaged.open(QIODevice::ReadOnly)) {
    throw EWriteError(QStringLiteral("Cannot keep the damaged file \"%1\" as \"%2\". %3")
                          .arg(FullPath(fileName), FullPath(keptName), QString::fromLocal8Bit(std::strerror(error))));
  }
  const QString staged = keptName + QStringLiteral(".part");
  WriteFileSafely(staged, damaged.readAll(), false);
  RenameWithoutReplacing(staged, keptName);
}

}  // namespace

QString TableDamageMessage(const std::exception& error, const QString& fileName) {
  const bool readingError = dynamic_cast<const EReadError*>(&error) != nullptr ||
                            dynamic_cast<const ETodoFileError*>(&error) != nullptr ||
                            dynamic_cast<const ELookupFileError*>(&error) != nullptr;
  const QFileInfo info(fileName);
  if (!readingError || !info.isFile() || !info.isReadable()) return {};
  return MessageOf(error) + QStringLiteral("\n\n") + WhatIsWrong(error, fileName);
}

QString DamagedTableName(const QString& fileName) {
  const QString base = fileName + QStringLiteral(".damaged");
  QString name = base;
  for (int n = 2; FileExists(name) || FileExists(name + QStringLiteral(".part")); ++n)
    name = base + QStringLiteral("-%1").arg(n);
  return name;
}

void StartFromSafetyCopy(const QString& fileName, const QString& damage, int copyCount, const QString& entries) {
  const QString copy = BackupFileName(fileName);
  if (copyCount < 0) {
    const QString noCopy =
        FileExists(copy) ? QStringLiteral("Its safety copy \"%1\" cannot be read either.").arg(FullPath(copy))
                         : QStringLiteral("There is no safety copy (%1) to start from.").arg(NameOf(copy));
    throw Exception(damage + QStringLiteral("\n\n") + noCopy +
                    QStringLiteral(" The file is in the folder \"%1\"; Velmora ends and has changed nothing there.")
                        .arg(FolderOf(fileName)));
  }
  const QString kept = DamagedTableName(fileName);
  const QString question =
      damage + QStringLiteral("\n\n") +
      QStringLiteral("Velmora keeps a safety copy of the file as it was before its last save: \"%1\", with %2 %3. "
                     "Start from the safety copy? What the last save added is not in it.")
          .arg(FullPath(copy))
          .arg(copyCount)
          .arg(entries) +
      QStringLiteral("\n\nYes keeps the damaged file beside it as %1 and starts. No ends Velmora and changes nothing.")
          .arg(NameOf(kept));
  if (Desktop().MessageBox(QStringLiteral("Message"), question, Msg::Warning, Msg::Yes | Msg::No, Msg::Yes) != Msg::Yes)
    throw EStartDeclined(damage);
  KeepUnder(fileName, kept);
  // The copy replaces the damaged file in one step: the table file is never missing.
  CopyFileByStream(copy, fileName);
}
