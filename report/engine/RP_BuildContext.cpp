/*
 * Implements the language state of one build. Constructing a context makes its parser, an
 * interpreter bound back to the context, and its own variable list, and then hooks the parser's
 * name and function callbacks to the defaults here. Start variables and libraries are copied
 * lazily from the process globals. Each copy is tagged with the globals' generation it came from
 * and is redone when that generation has moved. The interpreter sends reads and calls through the
 * parser callbacks and resolves an assignment through a fixed chain that ends in a new script
 * variable. One detached context, made on first use, serves objects outside any report.
 */
#include "report/engine/RP_BuildContext.h"

#include "report/engine/RP_Globals.h"

#include <algorithm>
#include <array>

namespace {

std::unique_ptr<TrpBuildContext>& Detached() {
  // A function-local static, so the detached context exists only after the first call that asks
  // for it.
  static std::unique_ptr<TrpBuildContext> context;
  return context;
}

}  // namespace

// Members are made in declaration order: the interpreter is given *this, and the callbacks are
// installed only after the parser exists.
TrpBuildContext::TrpBuildContext()
    : parser_(std::make_unique<TrpParser>()),
      interpreter_(std::make_unique<TInterpretator>(*this)),
      variables_(std::make_unique<TrpVariables>(true)) {
  InstallDefaultCallbacks();
}

TrpBuildContext::~TrpBuildContext() {
  // The libraries and the interpreter refer to the context; they go first.
  libraries_.clear();
  interpreter_.reset();
}

TrpVariables& TrpBuildContext::Constants() { return rpGlobals().Constants(); }

TrpVariables& TrpBuildContext::Variables() {
  // Both generations start at UINT64_MAX, so the first call normally copies the start variables.
  if (startGeneration_ != rpGlobals().StartVariablesGeneration()) SyncStartVariables();
  return *variables_;
}

void TrpBuildContext::SyncStartVariables() {
  const TrpGlobals& globals = rpGlobals();
  const TrpVariables& start = globals.StartVariables();
  // SetVariable overwrites same-named values, so a start variable resets what a script set under
  // that name. Other script variables stay, and a start variable dropped from the globals stays
  // here too.
  for (int i = 0; i < start.Count(); ++i) variables_->SetVariable(start.Name(i), start.Value(i));
  startGeneration_ = globals.StartVariablesGeneration();
}

void TrpBuildContext::SyncLibraries() {
  const TrpGlobals& globals = rpGlobals();
  if (librariesGeneration_ == globals.LibrariesGeneration()) return;
  // Keep the instances of classes still registered (a library may hold state between
  // calls of one build); make the new ones.
  std::vector<std::unique_ptr<TrpFunctionLibrary>> made;
  // Rebuilds the list in the globals' registration order. Instances whose class is no longer
  // registered are destroyed when libraries_ is replaced, and only newly made ones are attached.
  for (const TrpGlobals::Library& registered : globals.Libraries()) {
    const QString className = registered.prototype->ClassName();
    // A moved-from slot is null, hence the `library &&` test. A second registration under the same
    // class name therefore gets a fresh instance rather than the one already taken.
    auto kept = std::find_if(libraries_.begin(), libraries_.end(),
                             [&](const auto& library) { return library && library->ClassName() == className; });
    if (kept != libraries_.end()) {
      made.push_back(std::move(*kept));
    } else {
      made.push_back(registered.factory());
      made.back()->Attach(*this);
    }
  }
  libraries_ = std::move(made);
  librariesGeneration_ = globals.LibrariesGeneration();
}

std::vector<TrpFunctionLibrary*> TrpBuildContext::Libraries() {
  SyncLibraries();
  std::vector<TrpFunctionLibrary*> libraries;
  // The raw pointers stay valid only until a later sync replaces libraries_.
  for (const auto& library : libraries_) libraries.push_back(library.get());
  return libraries;
}

bool TrpBuildContext::CallLibraries(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                                    TrpValue& value) {
  SyncLibraries();
  // A library may register or remove libraries while it runs; walk a copy, kept on the
  // stack for the usual few, as every function call of every record comes here.
  const auto& libraries = libraries_;
  constexpr size_t kFew = 8;
  // Above eight libraries, the walk uses the heap vector that Libraries returns instead of the
  // fixed array.
  if (libraries.size() > kFew) {
    for (TrpFunctionLibrary* library : Libraries()) {
      if (library->OnFunction(name, p1, p2, p3, value)) return true;
    }
    return false;
  }
  std::array<TrpFunctionLibrary*, kFew> few{};
  const size_t count = libraries.size();
  // Copies the pointers first, so a library that changes libraries_ during OnFunction does not
  // disturb the index loop.
  for (size_t i = 0; i < count; ++i) few[i] = libraries[i].get();
  for (size_t i = 0; i < count; ++i) {
    if (few[i]->OnFunction(name, p1, p2, p3, value)) return true;
  }
  return false;
}

void TrpBuildContext::DefaultGetValue(const QString& name, TrpValue& value) {
  TrpVariables& variables = Variables();
  // A script variable shadows a constant of the same name. When neither holds the name, value is
  // left as the caller passed it.
  if (const int i = variables.IndexOf(name); i >= 0) {
    value = variables.Value(i);
    return;
  }
  TrpVariables& constants = Constants();
  if (const int k = constants.IndexOf(name); k >= 0) value = constants.Value(k);
}

void TrpBuildContext::DefaultFunction(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                                      TrpValue& value) {
  // When no library answers, the call yields "0".
  value = TrpValue(QStringLiteral("0"));
  CallLibraries(name, p1, p2, p3, value);
}

void TrpBuildContext::InstallDefaultCallbacks() {
  parser_->OnGetValue = [this](const QString& name, TrpValue& value) { DefaultGetValue(name, value); };
  parser_->OnFunction = [this](const QString& name, const QString& p1, const QString& p2, const QString& p3,
                               TrpValue& value) { DefaultFunction(name, p1, p2, p3, value); };
}

void TInterpretator::GetValue(const QString& name, TrpValue& value) {
  // With no callback installed, value is returned untouched.
  if (context_.Parser().OnGetValue) context_.Parser().OnGetValue(name, value);
}

void TInterpretator::RunFunction(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                                 TrpValue& value) {
  if (context_.Parser().OnFunction) context_.Parser().OnFunction(name, p1, p2, p3, value);
}

void TInterpretator::SetValue(const QString& name, const TrpValue& value) {
  TrpVariables& variables = context_.Variables();
  // An existing script variable wins over dictionary variables and object properties of the same
  // name.
  if (variables.IndexOf(name) >= 0) {
    variables.SetVariable(name, value);
    return;
  }
  TrpReportHost* report = context_.CurrentReport();
  if (report && report->SetDictionaryVariable(name, value)) return;
  // The special names are matched case-insensitively. With no current report, MODALRESULT and CURY
  // are accepted and dropped rather than becoming variables.
  const QString upper = name.toUpper();
  if (upper == QLatin1String("MODALRESULT")) {
    if (report) report->SetModalResult(static_cast<int>(value.ToInteger()));
    return;
  }
  if (upper == QLatin1String("CURY")) {
    if (report) report->SetCurY(static_cast<int>(value.ToInteger()));
    return;
  }
  if (upper == QLatin1String("PROGRESS")) {
    if (TrpProgressView* progress = rpGlobals().Progress()) {
      progress->SetSecondLine(value.ToString());
      // Processing events lets the progress window repaint with the new text while the build runs
      // on.
      progress->ProcessEvents();
    }
    return;
  }
  if (report) {
    const TrpObjectProperty target = report->GetObjectByName(name);
    if (target.object && target.object->HasProperty(target.property)) {
      target.object->SetPropValue(target.property, value);
      return;
    }
  }
  // Any name not taken above becomes a new script variable; for example, "Total" with no object of
  // that name.
  variables.SetVariable(name, value);
}

TrpBuildContext& rpDetachedContext() {
  auto& context = Detached();
  // Made on the first call after startup or after a reset.
  if (!context) context = std::make_unique<TrpBuildContext>();
  return *context;
}

// Frees the detached context; the next call to rpDetachedContext makes a new one.
void rpResetDetachedContext() { Detached().reset(); }
