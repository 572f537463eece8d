#pragma once
// What the engine holds for the whole process and no build changes: the string
// table's texts, the checker bitmap, the progress window, the hidden dialog form, the named
// constants and the library classes. Created on first use, in a fixed order, and freed
// in the reverse one. rpResetGlobals frees it, so the next use starts afresh (tests run
// in any order). What one build uses and changes is its TrpBuildContext.
#include "report/engine/RP_FuncLib.h"
#include "report/engine/RP_Host.h"
#include "report/engine/RP_Pars.h"

#include <QImage>
#include <QObject>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TrpGlobals {
public:
  TrpGlobals();
  ~TrpGlobals();
  TrpGlobals(const TrpGlobals&) = delete;
  TrpGlobals& operator=(const TrpGlobals&) = delete;

  // Texts from the string table.
  int DefaultCharset() const { return defaultCharset_; }
  const QString& BandName(int bandType) const;
  // For the format window: "0;1", "No;Yes", "_;x", "False;True" and the date and time
  // formats of its first four kinds.
  const std::array<QString, 4>& BooleanFormats() const { return booleanFormats_; }
  const std::array<QString, 4>& DateFormats() const { return dateFormats_; }
  const std::array<QString, 4>& TimeFormats() const { return timeFormats_; }

  // 8 x 8 pixels, a two-colour checker pattern.
  const QImage& CheckerBitmap() const { return checker_; }

  // Null when no windows are installed.
  TrpProgressView* Progress() { return progress_.get(); }

  TrpInstalledFunctions& InstalledFunctions() { return *installed_; }
  // The library table (see rpRegisterFunctionLibrary): one instance of each class,
  // never called, stands for it; each build context makes its own from the factory.
  struct Library {
    std::unique_ptr<TrpFunctionLibrary> prototype;
    TrpLibraryFactory factory;
  };
  const std::vector<Library>& Libraries() const { return libraries_; }
  // Counts the changes of the table, so that a context sees when its libraries are out
  // of date.
  uint64_t LibrariesGeneration() const { return librariesGeneration_; }
  void RegisterLibrary(const TrpLibraryFactory& factory);
  void UnregisterLibrary(const QString& className);

  // The named constants (colours, ...), sorted.
  TrpVariables& Constants() { return *constants_; }
  // Script variables every build context holds from the start: the names a class of
  // objects makes known when one of them is made (the check box's styles). Counted, so
  // that a context made earlier takes them on its next use.
  void AddStartVariable(const QString& name, const TrpValue& value);
  const TrpVariables& StartVariables() const { return *startVariables_; }
  uint64_t StartVariablesGeneration() const { return startGeneration_; }

  // The hidden parent of dialog-page controls; null when no windows are installed. It
  // stays for the process: the controls belong to their views, which outlive any
  // build, and wait here between the forms of their pages.
  QObject* DialogForm() { return dialogForm_.get(); }

private:
  void AddConstants();

  int defaultCharset_ = 1;
  std::array<QString, 23> bandNames_;
  std::array<QString, 4> booleanFormats_;
  std::array<QString, 4> dateFormats_;
  std::array<QString, 4> timeFormats_;
  QImage checker_;
  std::unique_ptr<TrpProgressView> progress_;
  std::unique_ptr<TrpInstalledFunctions> installed_;
  std::vector<Library> libraries_;
  uint64_t librariesGeneration_ = 0;
  std::unique_ptr<TrpVariables> constants_;
  std::unique_ptr<TrpVariables> startVariables_;
  uint64_t startGeneration_ = 0;
  std::unique_ptr<QObject> dialogForm_;
};

TrpGlobals& rpGlobals();
void rpResetGlobals();

// The engine's library table (held by the globals). Registering a class name that is
// registered already does nothing; the table holds at most 64 libraries and raises
// ErpError beyond that. Unregistering removes the library and its descriptions.
void rpRegisterFunctionLibrary(const TrpLibraryFactory& factory);
template <class T>
void rpRegisterFunctionLibrary() {
  rpRegisterFunctionLibrary([] { return std::make_unique<T>(); });
}
void rpUnRegisterFunctionLibrary(const QString& className);
// The registered library classes in order (one instance standing for each).
std::vector<TrpFunctionLibrary*> rpFunctionLibraries();
