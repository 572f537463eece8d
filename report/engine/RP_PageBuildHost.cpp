// The build as the language's host: the names only a build can answer (LINE#, PAGE#,
// TOTALPAGES, ...), the requests scripts make of it (NEWPAGE, NEWCOLUMN, STOPREPORT,
// SHOWBAND) and the aggregates; everything else goes to the callbacks installed before.
#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Class.h"
#include "report/engine/RP_Page.h"
#include "report/engine/RP_PageBuild.h"
#include "report/engine/RP_Utils.h"

TrpBuildContext& TrpReportBuild::Context() const { return report_.Context(); }

TrpBuildContext& TrpPageRun::Context() const { return build_.Context(); }

// Saves the parser's previous callbacks and installs the build's. Installed resolvers go first;
// otherwise GetValue and Function answer build names and pass the rest to the saved callbacks.
void TrpReportBuild::HookParser() {
  TrpParser& parser = Context().Parser();
  previousGetValue_ = parser.OnGetValue;
  previousFunction_ = parser.OnFunction;
  parser.OnGetValue = [this](const QString& name, TrpValue& value) {
    if (ValueResolver)
      ValueResolver(name, value);
    else
      GetValue(name, value);
  };
  parser.OnFunction = [this](const QString& name, const QString& p1, const QString& p2, const QString& p3,
                             TrpValue& value) {
    if (FunctionResolver)
      FunctionResolver(name, p1, p2, p3, value);
    else
      Function(name, p1, p2, p3, value);
  };
  Context().SetCurrentReport(this);
}

void TrpReportBuild::UnhookParser() {
  // When nothing was saved there is nothing to restore, and the current report is left as it is.
  if (!previousGetValue_ && !previousFunction_) return;
  TrpParser& parser = Context().Parser();
  parser.OnGetValue = std::move(previousGetValue_);
  parser.OnFunction = std::move(previousFunction_);
  previousGetValue_ = nullptr;
  previousFunction_ = nullptr;
  // Another build may have become current since, so only this build clears itself.
  if (Context().CurrentReport() == this) Context().SetCurrentReport(nullptr);
}

// Returns false for a name that is not one of its own, so GetValue goes on to the next lookup.
// PAGE# is PrepPage + 1, making the first page 1.
bool TrpReportBuild::CounterValue(const QString& upper, TrpValue& value) {
  TrpPageRun* page = CurrentPage;
  if (upper == QLatin1String("PAGE#")) {
    value = TrpValue(PrepPage + 1);
  } else if (upper == QLatin1String("TOTALPAGES")) {
    value = TrpValue(TotalPages);
  } else if (upper == QLatin1String("LINE#") || upper == QLatin1String("LINETHROUGH#")) {
    // A footer shows the counters of its data band.
    TrpBand* band = CurrentBand;
    // A header or footer of level N reads the counters of its level's first data band; for
    // example, a master footer shows the master data band's LINE#. A group header keeps its own.
    if (band && !band->IsDataBand() && band->Type != rpBand::GroupHeader && page) {
      for (int level = 1; level <= 3; ++level) {
        if (band->Type == rpBandLevel::Footer[level] || band->Type == rpBandLevel::Header[level])
          band = page->Band(rpBandLevel::Data[level]);
      }
    }
    value = TrpValue(band ? (upper == QLatin1String("LINE#") ? band->LineNo : band->LineThrough) : 0);
  } else if (upper == QLatin1String("COLUMN#")) {
    value = TrpValue(page ? page->CurColumn : 0);
  } else if (upper == QLatin1String("CURRENT#")) {
    value = TrpValue(page ? page->CurPosition : 0);
  } else {
    return false;
  }
  return true;
}

// FREESPACE is the room left above the bottom limit: with CurBottomY 1000 and CurY 760 it is 240.
// Without a current page every value is 0.
bool TrpReportBuild::PositionValue(const QString& upper, TrpValue& value) {
  TrpPageRun* page = CurrentPage;
  if (upper == QLatin1String("FINALPASS")) {
    value = TrpValue(FinalPass);
  } else if (upper == QLatin1String("CURY")) {
    value = TrpValue(page ? page->CurY : 0);
  } else if (upper == QLatin1String("FREESPACE")) {
    value = TrpValue(page ? page->CurBottomY - page->CurY : 0);
  } else if (upper == QLatin1String("PAGEHEIGHT")) {
    value = TrpValue(page ? page->Page().PaperHeightUnits() : 0);
  } else if (upper == QLatin1String("PAGEWIDTH")) {
    value = TrpValue(page ? page->Page().PaperWidthUnits() : 0);
  } else {
    return false;
  }
  return true;
}

bool TrpReportBuild::ScriptProcedure(const QString& upper, const QString& p1) {
  if (upper == QLatin1String("NEWPAGE")) {
    // NEWPAGE and NEWCOLUMN only count requests on the band being printed; nothing is started
    // here.
    if (CurrentBand) ++CurrentBand->NewPageRequests;
  } else if (upper == QLatin1String("NEWCOLUMN")) {
    if (CurrentBand) ++CurrentBand->NewColumnRequests;
  } else if (upper == QLatin1String("STOPREPORT")) {
    Terminated = true;
  } else if (upper == QLatin1String("SHOWBAND")) {
    if (CurrentPage) CurrentPage->ShowBandByName(p1.trimmed());
  } else {
    return false;
  }
  return true;
}

void TrpReportBuild::GetValue(const QString& name, TrpValue& value) {
  const QString upper = name.toUpper();
  // Built-in names are matched upper-cased, but the bound-field check and the fallbacks get the
  // name as written.
  if (CounterValue(upper, value) || PositionValue(upper, value) || BoundFieldValue(name, value)) return;
  if (previousGetValue_)
    previousGetValue_(name, value);
  else
    Context().DefaultGetValue(name, value);
}

void TrpReportBuild::Function(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                              TrpValue& value) {
  // Anything not a build procedure goes to the saved callback, or else to the context's default.
  if (ScriptProcedure(name.toUpper(), p1)) return;
  if (previousFunction_)
    previousFunction_(name, p1, p2, p3, value);
  else
    Context().DefaultFunction(name, p1, p2, p3, value);
}

bool TrpReportBuild::BoundFieldValue(const QString& name, TrpValue& value) {
  const TrpView* view = report_.CurrentView();
  if (!view || !view->BoundDataSet || view->BoundName.isEmpty()) return false;
  // Only the printing view's own bracketed name, compared trimmed and case-insensitively, reads
  // its bound field directly.
  if (name.trimmed().compare(view->BoundName.trimmed(), Qt::CaseInsensitive) != 0) return false;
  TrpField* field = view->BoundDataSet->FindField(view->BoundField);
  if (!field) return false;
  value = rpGetFieldValue(*field);
  return true;
}

void TrpReportBuild::BeforePrint(TrpView& view) {
  if (view.BoundDataSet && !view.BoundField.isEmpty()) {
    TrpTableDataSet* dataSet = view.BoundDataSet;
    // An inactive bound data set is opened first, so FindField can find the field; a blob field's
    // data is loaded into the view.
    if (!dataSet->Active()) dataSet->Open();
    if (TrpField* field = dataSet->FindField(view.BoundField); field && rpIsBlob(*field)) view.GetBlob(*field);
  }
  if (OnBeforePrint) OnBeforePrint(view);
}

// A dictionary variable reads the script variable of its name before its own text (the
// text is the design, which a build leaves as it was): setting one is setting that
// script variable. A name that is a data field, or no dictionary name, is none.
bool TrpReportBuild::SetDictionaryVariable(const QString& name, const TrpValue& value) {
  if (name.startsWith(u' ') || report_.Dictionary.Variables.IndexOf(name) < 0) return false;
  Context().Variables().SetVariable(name, value);
  return true;
}

void TrpReportBuild::SetCurY(int y) {
  if (CurrentPage) CurrentPage->CurY = y;
}

TrpObjectProperty TrpReportBuild::GetObjectByName(const QString& text) { return rpGetObjectByName(report_, text); }

TrpDataset* TrpReportBuild::DataBandDataSet(int bandType) {
  // A band type outside 0 to Count-1, or no current page, gives no data set.
  if (!CurrentPage || bandType < 0 || bandType >= rpBand::Count) return nullptr;
  TrpBand* band = CurrentPage->Band(bandType);
  return band ? band->DataSet : nullptr;
}
