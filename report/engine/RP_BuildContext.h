#pragma once
// The language state of one report build: the parser and the interpreter scripts run
// with, the script variables, the function libraries (one instance of each registered
// class, attached to this context) and the report being built. Each report holds one
// and takes a fresh one when it prepares, so nothing one build leaves behind reaches
// the next, and two reports each answer their own names. What never changes (band
// names, formats, constants, the library classes) stays with the process (TrpGlobals).
//
// The page run reaches it through its build, views through their report (Context()),
// libraries through their host. Objects on no report share a detached context.
#include "report/engine/RP_FuncLib.h"
#include "report/engine/RP_Host.h"
#include "report/engine/RP_Intrp.h"
#include "report/engine/RP_Pars.h"

#include <cstdint>
#include <memory>
#include <vector>

class TrpBuildContext;

// The report's interpreter: names and functions go to the parser's callbacks (the
// report's name and function resolution); assignments to script variables,
// dictionary variables, MODALRESULT, CURY, PROGRESS and object properties, and
// anything else becomes a new script variable.
class TInterpretator : public TrpInterpretator {
public:
  explicit TInterpretator(TrpBuildContext& context) : context_(context) {}

  void GetValue(const QString& name, TrpValue& value) override;
  void SetValue(const QString& name, const TrpValue& value) override;
  void RunFunction(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                   TrpValue& value) override;

private:
  TrpBuildContext& context_;
};

class TrpBuildContext : public TrpLibraryHost {
public:
  TrpBuildContext();
  ~TrpBuildContext() override;
  TrpBuildContext(const TrpBuildContext&) = delete;
  TrpBuildContext& operator=(const TrpBuildContext&) = delete;

  TrpParser& Parser() { return *parser_; }
  TInterpretator& Interpreter() { return *interpreter_; }
  // The scripts' variables (sorted); the named constants are the process's.
  TrpVariables& Variables();
  TrpVariables& Constants();

  // The report being built, if any.
  TrpReportHost* CurrentReport() const override { return currentReport_; }
  void SetCurrentReport(TrpReportHost* report) { currentReport_ = report; }
  // Computes an argument text with this context's parser.
  TrpValue Calc(const QString& text) override { return parser_->Calc(text); }

  // The libraries in registration order, made for this context when first asked after
  // a class was registered or removed.
  std::vector<TrpFunctionLibrary*> Libraries();
  // Asks the libraries in order; true when one of them answered.
  bool CallLibraries(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                     TrpValue& value);

  // What the parser's callbacks do until a report hooks its own: names are script
  // variables, then constants; functions start as "0" and go to the libraries.
  void DefaultGetValue(const QString& name, TrpValue& value);
  void DefaultFunction(const QString& name, const QString& p1, const QString& p2, const QString& p3, TrpValue& value);
  void InstallDefaultCallbacks();

private:
  void SyncLibraries();
  void SyncStartVariables();

  std::unique_ptr<TrpParser> parser_;
  std::unique_ptr<TInterpretator> interpreter_;
  std::unique_ptr<TrpVariables> variables_;
  std::vector<std::unique_ptr<TrpFunctionLibrary>> libraries_;
  uint64_t librariesGeneration_ = UINT64_MAX;  // of the process's table they were made from
  uint64_t startGeneration_ = UINT64_MAX;  // of the process's start variables
  TrpReportHost* currentReport_ = nullptr;
};

// The context of objects that belong to no report (a view made on its own); freed with
// the globals (rpResetGlobals).
TrpBuildContext& rpDetachedContext();
// Frees the detached context; the next use makes a fresh one.
void rpResetDetachedContext();
