/*
 * Puts INI-file and registry access behind one object. The constructor fixes the mode and, for the
 * registry, derives the hive from the upper-cased root name. SetCurSubKey then sets the key or
 * section that every later read, write and delete uses. Each call holds the one mutex, so the
 * sub-key cannot change in the middle of a call. Failures throw EUtException carrying a
 * message-table number, with the error code appended except for INI writes.
 */
#include "core/UtRegIni.h"

#include "platform/PrivateProfile.h"

#include <cerrno>
#include <utility>

namespace {

struct Message {
  int number;
  const char* text;
};

constexpr Message kMessages[] = {
    {UtNoRootKey, "No Ini File or Primary Key specified"},
    {UtCreateKeyFailed, "Failed to create key"},
    {UtWriteRegistryFailed, "Failed to write value to Registry"},
    {UtWriteIniFailed, "Failed to write value to INI file"},
    {UtDeleteValueFailed, "Unable to delete value from key"},
};

// The name arrives already upper-cased, so "machine" gives LocalMachine; any other name falls to
// the current user.
RegistryHive HiveOf(const QString& root) {
  if (root == QLatin1String("MACHINE")) return RegistryHive::LocalMachine;
  if (root == QLatin1String("USERS")) return RegistryHive::Users;
  if (root == QLatin1String("ROOT")) return RegistryHive::ClassesRoot;
  return RegistryHive::CurrentUser;
}

constexpr int kIniStringBuffer = 4096;

}  // namespace

QString UtRegIniMessageText(int number) {
  for (const Message& message : kMessages)
    if (message.number == number) return QString::fromLatin1(message.text);
  return {};
}

TUtRegIni::TUtRegIni(const QString& rootName, bool iniFile) : TUtRegIni(rootName, iniFile, RegistryStore()) {}

// File names keep their spelling: unlike the hive names they are case-sensitive here.
TUtRegIni::TUtRegIni(const QString& rootName, bool iniFile, RegistryStore store)
    : rootName_(iniFile ? rootName : rootName.toUpper()), iniFile_(iniFile), store_(std::move(store)) {
  // Tested after the members are built, so an empty name throws whatever the mode.
  if (rootName.isEmpty()) throw EUtException(UtNoRootKey, UtRegIniMessageText(UtNoRootKey));
  if (!iniFile_) hive_ = HiveOf(rootName_);
}

void TUtRegIni::Raise(int number, int errorCode) {
  QString text = UtRegIniMessageText(number);
  if (number != UtWriteIniFailed) text += QStringLiteral("\nError Code: %1").arg(errorCode);
  throw EUtException(number, text);
}

void TUtRegIni::SetCurSubKey(const QString& subKey) {
  std::lock_guard guard(lock_);
  subKey_ = subKey;
}

void TUtRegIni::WriteString(const QString& name, const QString& value) {
  std::lock_guard guard(lock_);
  if (iniFile_) {
    if (!WritePrivateProfileString(subKey_, name, value, rootName_)) Raise(UtWriteIniFailed, 0);
    return;
  }
  // Registry writes create the key first, so writing into a sub-key that does not exist yet can
  // succeed.
  if (const int error = store_.CreateKey(hive_, subKey_)) Raise(UtCreateKeyFailed, error);
  if (const int error = store_.WriteString(hive_, subKey_, name, value)) Raise(UtWriteRegistryFailed, error);
}

QString TUtRegIni::ReadString(const QString& name, const QString& defaultValue) const {
  std::lock_guard guard(lock_);
  if (iniFile_) return GetPrivateProfileString(subKey_, name, defaultValue, kIniStringBuffer, rootName_);
  return store_.ReadString(hive_, subKey_, name).value_or(defaultValue);
}

void TUtRegIni::DeleteValue(const QString& name) {
  std::lock_guard guard(lock_);
  if (iniFile_) {
    // Like a profile write without a value: a missing key is already deleted.
    errno = 0;
    try {
      PrivateProfileFile file(rootName_);
      // The file is rewritten only when the key was found and deleted.
      if (file.DeleteKey(subKey_, name)) file.UpdateFile();
    } catch (const EWriteError&) {
      Raise(UtDeleteValueFailed, errno ? errno : EIO);
    }
    return;
  }
  if (const int error = store_.CreateKey(hive_, subKey_)) Raise(UtCreateKeyFailed, error);
  if (const int error = store_.DeleteValue(hive_, subKey_, name)) Raise(UtDeleteValueFailed, error);
}
