// The report's form side: pages, information, object lookup, and the component's
// property in its owner's form file.
#include "report/engine/RP_Class.h"

#include "platform/DateTime.h"
#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Locale.h"
#include "report/engine/RP_MemoExpand.h"
#include "report/engine/RP_PageBuild.h"
#include "report/engine/RP_PreviewView.h"
#include "report/engine/RP_StringTable.h"
#include "report/engine/RP_Utils.h"

#include <QBuffer>

TrpReport::TrpReport(QObject* owner)
    : Now([] { return static_cast<double>(DateTime::Now()); }), owner_(owner), prepared_(this) {
  FileName = rpLoadStr(rpStrings::Untitled);
  // Gives the report its own context from the start.
  RenewContext();
  prepared_.OnBeginPage = [this](int index) {
    if (OnBeginPage) OnBeginPage(index);
  };
  prepared_.OnObjectClick = [this](TrpView& view) {
    if (OnObjectClick) OnObjectClick(view);
  };
  prepared_.OnMouseOverObject = [this](TrpView& view, Qt::CursorShape& cursor) {
    if (OnMouseOverObject) OnMouseOverObject(view, cursor);
  };
}

TrpReport::~TrpReport() {
  // The window shows our pages: it goes first.
  previewWindow_.reset();
}

void TrpReport::RenewContext() {
  // Replacing the pointer destroys the previous context. The dictionary is pointed at the new one
  // immediately, so it never keeps the freed one.
  context_ = std::make_unique<TrpBuildContext>();
  Dictionary.SetContext(context_.get());
}

TrpPage* TrpReport::AddPage() {
  pages_.push_back(std::make_unique<TrpPage>(this));
  return pages_.back().get();
}

void TrpReport::Clear() {
  // The current view and page point into the pages, so they are cleared before the pages are
  // freed.
  currentView_ = nullptr;
  currentPage_ = nullptr;
  pages_.clear();
  Dictionary.Clear();
  // Report information is left alone here; ClearInfo resets it separately.
  TwoPass = false;
}

TrpView* TrpReport::FindObject(const QString& name) const {
  for (const auto& page : pages_) {
    // Returns the first match in page order.
    if (TrpView* view = page->FindObject(name)) return view;
  }
  return nullptr;
}

void TrpReport::ClearInfo() {
  InfoComment.clear();
  InfoName.clear();
  InfoAuthor.clear();
  InfoVersionMajor.clear();
  InfoVersionMinor.clear();
  InfoVersionRelease.clear();
  InfoVersionBuild.clear();
  ReportPassword.clear();
  ReportProtected = false;
  InfoCreateDate = 0;
  InfoLastChange = 0;
}

QString TrpReport::ExpandFields(const QString& text) {
  // While building, bracket expansion goes through ExpressionText. Otherwise each bracketed
  // expression is computed directly with the context's parser.
  if (building_) return rpExpandBrackets(text, [this](const QString& expression) { return ExpressionText(expression); });
  QString result;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype start = pos, stop = pos;
    const QString expression = GetBracketedText(text, start, stop);
    // When no expression is found, or its end lies at or past the end of the text, the rest is
    // copied unchanged.
    if (stop == start || stop >= text.size()) {
      result += text.mid(pos);
      break;
    }
    result += text.mid(pos, start - pos);
    result += Context().Parser().Calc(expression).ToString();
    // The text before start is copied, the computed value stands in for the span from start to
    // stop, and the scan resumes after stop.
    pos = stop + 1;
  }
  return result;
}

TrpObjectProperty rpGetObjectByName(TrpReport& report, const QString& text) {
  TrpView* current = report.CurrentView();
  const qsizetype dot = text.indexOf(u'.');
  // A name without a dot is taken as a property of the current view.
  if (dot < 0) return {current, text};
  const QString head = text.left(dot);
  const QString rest = text.mid(dot + 1);
  const QString upper = head.toUpper();
  // "Page3.Width" gives page index 2 when the report has at least three pages. Otherwise, and for
  // a bare "PAGE", lookup falls through to the object names.
  if (upper.size() > 4 && upper.startsWith(QLatin1String("PAGE")) && upper[4].isDigit()) {
    bool ok = false;
    const int number = upper.mid(4).toInt(&ok);
    if (ok && number >= 1 && number <= report.PageCount()) return {report.Page(number - 1), rest};
  }
  if (TrpView* view = report.FindObject(head)) {
    view->Properties();
    return {view, rest};
  }
  // When the head is a property of the current view, the whole text is kept as a property path on
  // that view.
  if (current && current->FindProperty(head)) return {current, text};
  // An empty result means no target, and the interpreter then stores the name as a script
  // variable.
  return {};
}

namespace {
constexpr int32_t kReportFormPropertyVersion = 25;
}

QByteArray TrpReport::WriteReportFormProperty() {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  // The version word is always written. The form bytes follow, preceded by their length, only when
  // storeInDFM_ is set.
  rpWriteInt(out, kReportFormPropertyVersion);
  if (storeInDFM_) {
    QBuffer form;
    form.open(QIODevice::WriteOnly);
    WriteToStream(form);
    rpWriteInt(out, static_cast<int32_t>(form.size()));
    out.write(form.data());
  }
  return out.data();
}

bool TrpReport::ReadReportFormProperty(QIODevice& stream) {
  keptForm_.clear();
  if (stream.bytesAvailable() < 4) return false;
  // The version value is read past and not checked.
  rpReadInt(stream);  // the version word
  if (!storeInDFM_) return true;
  if (stream.bytesAvailable() < 4) return false;
  const int32_t size = rpReadInt(stream);
  // The size is checked against the bytes remaining, so a truncated stream fails instead of giving
  // a short form.
  if (size < 0 || size > stream.bytesAvailable()) return false;
  // The bytes are kept until Loaded reads them once form loading has finished, after which they
  // are dropped.
  keptForm_ = stream.read(size);
  return true;
}

void TrpReport::Loaded() {
  if (keptForm_.isEmpty()) return;
  QBuffer form(&keptForm_);
  form.open(QIODevice::ReadOnly);
  ReadFromStream(form);
  form.close();
  keptForm_.clear();
}

void TrpReport::ComponentRemoved(const void* component) {
  // Forgets a data set or preview that is being removed, so the report no longer points at it; a
  // null pointer matches neither.
  if (component && component == dataset_) dataset_ = nullptr;
  if (component && component == preview_) preview_ = nullptr;
}
