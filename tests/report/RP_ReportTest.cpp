// The report component: what a build answers for names, formats and functions, one and
// two passes, builds that cannot nest or hang, the preview, and the form property.
#include "ReportComponentFixture.h"
#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_PageBuild.h"
#include "report/engine/RP_PreviewView.h"
#include "report/engine/RP_StringTable.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QFile>

namespace {

// Packs a format into one 32-bit value: category in the top byte, then kind, then decimals, with
// the separator character in the low bits. For example, Fmt(1, 1, 2, u',') is
// (1<<24)|(1<<16)|(2<<8)|0x2C, which is 0x0101022C.
constexpr uint32_t Fmt(uint32_t category, uint32_t kind, uint32_t decimals, char16_t separator) {
  return (category << 24) | (kind << 16) | (decimals << 8) | separator;
}

// --- names ---

struct NameCase {
  // Short case description; CaseName turns it into the test's name.
  const char* what;
  // The memo's single line of text.
  const char* memo;
  // OnGetValue: the name it knows, its answer, whether it says it handled it.
  const char* answers;
  // The value OnGetValue gives when it is asked for the name in answers.
  const char* answer;
  // What OnGetValue sets handled to, which decides whether an empty answer stands.
  bool handled;
  // The only text expected in the prepared report.
  const char* expected;
};

class VariableResolutionTest : public ReportComponentTest, public ::testing::WithParamInterface<NameCase> {};

// The dictionary holds Notes as "15" and Total as the expression "2 + 3". The handler answers only
// for its own name, case-insensitively, and leaves every other name to the next source.
TEST_P(VariableResolutionTest, FirstSourceThatHasTheNameWins) {
  const NameCase& c = GetParam();
  rows->SetRangeEndCount(1);
  report.Dictionary.Variables.Append(QStringLiteral("Notes"), QStringLiteral("15"));
  report.Dictionary.Variables.Append(QStringLiteral("Total"), QStringLiteral("2 + 3"));
  report.InfoName = QStringLiteral("Tasks");
  report.OnGetValue = [&c](const QString& name, TrpValue& value, bool& handled) {
    if (name.compare(QLatin1String(c.answers), Qt::CaseInsensitive) != 0) return;
    value = TrpValue(QString::fromUtf8(c.answer));
    handled = c.handled;
  };
  AddRowBand(60, {QString::fromUtf8(c.memo)});
  ASSERT_TRUE(report.PrepareReport()) << windows->log.join(u'\n').toStdString();
  EXPECT_EQ(AllTexts(), QStringList{QString::fromUtf8(c.expected)});
}

// The cases traced: [Total] evaluates to 5. A handled empty answer prints empty, while an
// unhandled one falls through to the dictionary's 15. A non-empty answer wins even when not marked
// handled, and it beats the build's own PAGE#. [Total * 2] gives 10. [Cell.Width] reads the band's
// memo, 700 wide.
INSTANTIATE_TEST_SUITE_P(
    Report, VariableResolutionTest,
    ::testing::Values(NameCase{"dictionary", "[Total]", "", "", false, "5"},
                      NameCase{"handled empty prints empty", "<[Notes]>", "Notes", "", true, "<>"},
                      NameCase{"unhandled empty falls through", "<[Notes]>", "Notes", "", false, "<15>"},
                      NameCase{"an answer beats the dictionary", "[Total]", "Total", "7", false, "7"},
                      NameCase{"an answer beats the build's names", "[PAGE#]", "PAGE#", "x", true, "x"},
                      NameCase{"an expression", "[Total * 2]", "", "", false, "10"},
                      NameCase{"report information", "[REPORTNAME]", "", "", false, "Tasks"},
                      NameCase{"a view's property", "[Cell.Width]", "", "", false, "700"}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST_F(ReportComponentTest, ANameThatMeetsItselfStopsTheBuildWithUndefinedSymbol) {
  rows->SetRangeEndCount(1);
  // Loop is defined but the memo asks for Nowhere, a name no source knows.
  report.Dictionary.Variables.Append(QStringLiteral("Loop"), QStringLiteral("Nowhere"));
  AddRowBand(60, {QStringLiteral("[Nowhere]")});
  // An unknown name fails the whole build: no pages are kept and exactly one error message is
  // shown.
  EXPECT_FALSE(report.PrepareReport());
  EXPECT_EQ(report.EMFPages().Count(), 0);
  ASSERT_EQ(windows->log.size(), 1);
  EXPECT_TRUE(windows->log[0].startsWith(QStringLiteral("message:Undefined symbol \"Nowhere\""), Qt::CaseInsensitive))
      << windows->log[0].toStdString();
  EXPECT_TRUE(windows->log[0].endsWith(QStringLiteral("|Error|16")));
}

// --- passes ---

TEST_F(ReportComponentTest, TotalPagesIsZeroInOnePassAndTheCountInTwo) {
  // With 60-unit bands on a 900-unit page, 15 rows fit, so 25 rows make pages of 15 and 10.
  rows->SetRangeEndCount(25);  // 15 rows of 60 units to a page of 900: two pages
  AddRowBand(60, {QStringLiteral("[PAGE#]/[TOTALPAGES]")});
  // The same report is built twice. A single pass has no total yet, so TOTALPAGES reads 0; two
  // passes give the real count of 2.
  for (const bool twoPass : {false, true}) {
    report.TwoPass = twoPass;
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_EQ(report.EMFPages().Count(), 2);
    EXPECT_EQ(PageTexts(0).front(), twoPass ? "1/2" : "1/0");
    EXPECT_EQ(PageTexts(1).back(), twoPass ? "2/2" : "2/0");
  }
}

TEST_F(ReportComponentTest, TheProgressWindowCountsPagesAgainstTheFirstPassTotal) {
  report.SetShowProgress(true);
  report.SetTitle(QStringLiteral("Tasks"));
  report.TwoPass = true;
  rows->SetRangeEndCount(12);
  // One 900-unit row fills a page, so 12 rows make 12 pages.
  AddRowBand(900, {QStringLiteral("row")});
  QStringList labels;  // at the end of the third page: in the first pass, then the final one
  // Index 2 is the third page. It ends once in each pass, so two labels are collected: the first
  // pass shows only the page number, and the final pass counts against the first pass's total of
  // 12.
  report.OnEndPage = [&](int index) {
    if (index == 2) labels << windows->progress->first;
  };
  ASSERT_TRUE(report.PrepareReport());
  ASSERT_EQ(report.EMFPages().Count(), 12);
  EXPECT_EQ(windows->progress->caption, "Preparing report - Tasks");
  EXPECT_EQ(labels, (QStringList{QStringLiteral("Performing 1st pass:  3"), QStringLiteral("Processing page:  3 from 12")}));
}

TEST_F(ReportComponentTest, WhatScriptsChangeInTheDesignIsUndoneAfterTheBuild) {
  TrpMemoView* memo = AddRowBand(60, {QStringLiteral("row")});
  // The script shrinks Cell to 100 during the build; afterwards the design's Cell must be back at
  // 700.
  memo->Script = QStringList{QStringLiteral("Cell.Width := 100")};
  ASSERT_TRUE(report.PrepareReport());
  ASSERT_EQ(report.PageCount(), 1);
  EXPECT_EQ(report.FindObject(QStringLiteral("Cell"))->Width, 700);
}

// The build measures the page's A4 on the "PDF file" printer (757 units across): between
// margins 36 and 721, aligned to the width, an object spans them, though inside a band
// only a cross band would give it a width.
TEST_F(ReportComponentTest, ObjectsAlignedToTheirBandTakeTheirPlaceBeforeTheBuild) {
  struct Case {
    uint8_t align;
    int left, width;
  };
  // Width spans the margins: 721 − 36 = 685. Center places 50 units midway: 36 + (685 − 50) / 2 =
  // 353.5, expected as 354. None leaves the design's left of 100.
  const Case cases[] = {
      {rpBandAlign::Width, 36, 685},
      {rpBandAlign::Center, 354, 50},
      {rpBandAlign::None, 100, 50},
  };
  page->UseMargins = -1;
  // Equal margins of 36 on both sides of the 757-unit A4 width.
  page->MarginLeft = page->MarginRight = 36;
  rows->SetRangeEndCount(1);
  TrpMemoView* memo = AddRowBand(60, {QStringLiteral("row")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    // Each case starts from the same design geometry, left 100 and width 50, before its alignment
    // is applied.
    memo->SetGeometry(100, 0, 50, 20);
    memo->BandAlign = c.align;
    ASSERT_TRUE(report.PrepareReport());
    TrpPage* prepared = report.EMFPages().PageToObjects(0);
    ASSERT_NE(prepared->FindObject(QStringLiteral("Cell")), nullptr);
    EXPECT_EQ(prepared->FindObject(QStringLiteral("Cell"))->Left, c.left);
    EXPECT_EQ(prepared->FindObject(QStringLiteral("Cell"))->Width, c.width);
  }
}

TEST_F(ReportComponentTest, ABuildCannotStartWhileOneRuns) {
  AddRowBand(60, {QStringLiteral("row")});
  std::optional<bool> nested;
  // The nested call happens inside the running build; it must return false without harming the
  // outer build.
  report.OnBeginDoc = [&] { nested = report.PrepareReport(); };
  EXPECT_TRUE(report.PrepareReport());
  ASSERT_TRUE(nested.has_value());
  EXPECT_FALSE(*nested);
  EXPECT_EQ(report.EMFPages().Count(), 1);
  // Busy is false once the outer build returns, so the next build may start.
  EXPECT_FALSE(TrpReport::Busy());
}

// --- scripts that never end ---

TEST_F(ReportComponentTest, AnEndlessScriptStopsAtTheStepLimitWithoutTheProgressWindow) {
  TrpMemoView* memo = AddRowBand(60, {QStringLiteral("row")});
  memo->Script = QStringList{QStringLiteral("while 1 = 1 do a := 1")};
  // Without the progress window the step limit is in force; after 10000 steps the build fails with
  // no pages and one message naming the too-long script.
  report.ScriptStepLimit = 10000;
  EXPECT_FALSE(report.PrepareReport());
  EXPECT_EQ(report.EMFPages().Count(), 0);
  ASSERT_EQ(windows->log.size(), 1);
  EXPECT_TRUE(windows->log[0].contains(rpLoadStr(rpStrings::ScriptRunsTooLong))) << windows->log[0].toStdString();
}

// A progress window whose user presses Cancel as soon as it serves events.
class CancelledProgress : public FakeProgress {
public:
  explicit CancelledProgress(const TrpReport& report) : report_(report) {}
  // The build passes through here before and during the script. Cancel is pressed only once the
  // variable "a" exists, which the script creates before its endless loop.
  void ProcessEvents() override {
    FakeProgress::ProcessEvents();
    // Pressed once the script runs (it sets its variable first).
    if (OnCancel && report_.Context().Variables().IndexOf(QStringLiteral("a")) >= 0) OnCancel();
  }
  // Runs the work at once on the caller's thread and answers false.
  bool Run(std::function<void()> work) override {
    work();
    return false;
  }

private:
  const TrpReport& report_;
};

class CancellingWindows : public FakeWindows {
public:
  explicit CancellingWindows(const TrpReport& report) : report_(report) {}
  // Every progress window this creates is a CancelledProgress watching the given report.
  std::unique_ptr<TrpProgressView> CreateProgressWindow() override {
    return std::make_unique<CancelledProgress>(report_);
  }

private:
  const TrpReport& report_;
};

TEST_F(ReportComponentTest, CancelInTheProgressWindowEndsAnEndlessScript) {
  // The fixture's windows are replaced, and rpResetGlobals is called after the swap, so it runs
  // with the cancelling windows in place.
  windows.reset();
  windows = std::make_unique<CancellingWindows>(report);
  rpResetGlobals();
  report.SetShowProgress(true);
  TrpMemoView* memo = AddRowBand(60, {QStringLiteral("row")});
  memo->Script = QStringList{QStringLiteral("begin a := 1; while 1 = 1 do a := a + 1 end")};
  report.ScriptStepLimit = 10;  // not in force with the progress window up
  EXPECT_FALSE(report.PrepareReport());
  EXPECT_EQ(report.EMFPages().Count(), 0);
  // A cancelled build also keeps no pages, but, unlike the step limit, it shows no message.
  EXPECT_TRUE(windows->log.isEmpty()) << windows->log.join(u'\n').toStdString();
}

// --- formats ---

struct FormatCase {
  // The value to format.
  TrpValue value;
  // A value built with Fmt: category, kind, decimals and separator.
  uint32_t format;
  // The pattern text, used only by kinds that take one.
  const char* pattern;
  const char* expected;
};

class FormatValueTest : public ReportComponentTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatValueTest, FormatsByCategoryAndKind) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(report.FormatValue(c.value, c.format, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

// Text with format 0 passes through. Blank text and an empty value give empty, and non-numeric
// text such as "n/a" is returned as it stands. Numbers: kind 0 gives the shortest form, kind 1
// fixed decimals with its own separator, kind 2 a thousands separator, kind 3 both, kind 4 the
// pattern. Category 2 formats dates by kind or pattern. Category 4 maps zero to "No" and nonzero
// to "Yes", or to the pattern's "off;on".
INSTANTIATE_TEST_SUITE_P(
    Report, FormatValueTest,
    ::testing::Values(FormatCase{TrpValue(QStringLiteral("abc")), 0, "", "abc"},
                      FormatCase{TrpValue(QStringLiteral("   ")), Fmt(1, 1, 2, u'.'), "", ""},
                      FormatCase{TrpValue(), Fmt(1, 1, 2, u'.'), "", ""},
                      FormatCase{TrpValue(1234.5), Fmt(1, 0, 2, u'.'), "", "1234.5"},
                      FormatCase{TrpValue(1234.5), Fmt(1, 1, 2, u','), "", "1234,50"},
                      FormatCase{TrpValue(1234.5), Fmt(1, 2, 2, u'.'), "", "1,234.5"},
                      FormatCase{TrpValue(1234.5), Fmt(1, 3, 2, u'.'), "", "1,234.50"},
                      FormatCase{TrpValue(2.5), Fmt(1, 4, 0, u'.'), "0.000", "2.500"},
                      FormatCase{TrpValue::DateTime(Day(2024, 3, 10)), Fmt(2, 4, 0, 0), "yyyy-mm-dd", "2024-03-10"},
                      FormatCase{TrpValue::DateTime(Day(2024, 3, 10)), Fmt(2, 3, 0, 0), "", "Sunday, March 10, 2024"},
                      FormatCase{TrpValue(0), Fmt(4, 1, 0, 0), "", "No"},
                      FormatCase{TrpValue(3), Fmt(4, 1, 0, 0), "", "Yes"},
                      FormatCase{TrpValue(0), Fmt(4, 4, 0, 0), "off;on", "off"},
                      FormatCase{TrpValue(QStringLiteral("n/a")), Fmt(1, 1, 2, u'.'), "", "n/a"}));

// The memo expression, with an optional # suffix.
struct ExpressionCase {
  // Whether the memo hides zeros.
  const char* expression;
  bool hideZeros;
  const char* expected;
};

class MemoExpressionTest : public ReportComponentTest, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(MemoExpressionTest, TheHashSuffixChoosesTheFormat) {
  const ExpressionCase& c = GetParam();
  // A decimal comma in the locale: the format's own separator wins.
  TrpContextScope comma(rpContextWith([](TrpContext& context) { context.Formats->DecimalSeparator = u','; }));
  TrpMemoView* memo = AddRowBand(60, {});
  memo->Format = Fmt(1, 1, 1, u',');  // the view's own format, used without a suffix
  if (c.hideZeros) memo->Flags |= rpMemoFlag::HideZeros;
  report.SetCurrentView(memo);
  // With the view set as current, ExpressionText formats the result either by the suffix or, when
  // there is none, by the view's format with one decimal and a comma: "1234.5" becomes "1234,5".
  EXPECT_EQ(report.ExpressionText(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected));
}

// #N takes a number pattern and #B a "false;true" pair. HideZeros blanks the number 0, but the
// quoted text '0' still goes through the view's format and comes out as "0,0".
INSTANTIATE_TEST_SUITE_P(Report, MemoExpressionTest,
                         ::testing::Values(ExpressionCase{"1234.5 #N0.00", false, "1234.50"},
                                           ExpressionCase{"1234.5 #N0,000", false, "1234,500"},
                                           ExpressionCase{"1234.5 #2.0", false, "1234.5"},
                                           ExpressionCase{"1234.5 #N#,##0.0", false, "1,234.5"},
                                           ExpressionCase{"0 #BNo;Yes", false, "No"},
                                           ExpressionCase{"1 #BNo;Yes", false, "Yes"},
                                           ExpressionCase{"1234.5", false, "1234,5"},
                                           ExpressionCase{"0", true, ""},
                                           ExpressionCase{"'0'", true, "0,0"}));

// --- before print ---

// The handler sees a memo's text before its expressions are expanded; a text it
// rewrites is printed as it stands, one it leaves is expanded.
TEST_F(ReportComponentTest, BeforePrintSeesTheTextAndWhatItWritesIsNotExpanded) {
  // Both modes run on one fixture; the page is cleared so each run builds a single fresh band.
  for (bool rewrite : {false, true}) {
    SCOPED_TRACE(rewrite);
    rows->SetRangeEndCount(2);
    page->Clear();
    AddRowBand(60, {QStringLiteral("[1+1]")});
    QStringList seen;
    // The memo's lines are joined with "|" so that each call is recorded as one entry.
    report.OnBeforePrint = [&](QStringList& memo, TrpView&) {
      seen << memo.join(u'|');
      if (rewrite) memo = QStringList{QStringLiteral("said [1+1]")};
    };
    ASSERT_TRUE(report.PrepareReport());
    const QString printed = rewrite ? QStringLiteral("said [1+1]") : QStringLiteral("2");
    EXPECT_EQ(AllTexts(), (QStringList{printed, printed}));
    ASSERT_FALSE(seen.isEmpty());
    // Every call, for both rows and both modes, saw the unexpanded "[1+1]".
    EXPECT_EQ(seen.count(QStringLiteral("[1+1]")), seen.size());
  }
}

// --- functions and procedures ---

TEST_F(ReportComponentTest, SuppressedRepeatsStartOverWithEachDetailLoopAndEachBuild) {
  // Two orders, each with two items on a detail band below the master band.
  rows->SetRangeEndCount(2);
  AddRowBand(20, {QStringLiteral("order")});
  TrpUserDataset* items = AddDataset(QStringLiteral("Items"));
  items->SetRangeEndCount(2);
  auto* detail = static_cast<TrpBandView*>(page->Add(std::make_unique<TrpBandView>()));
  detail->SetBandType(rpBand::DetailData);
  detail->SetGeometry(0, 50, 720, 20);
  detail->FormatPattern = QStringLiteral("Items");
  auto* item = static_cast<TrpMemoView*>(page->Add(std::make_unique<TrpMemoView>()));
  item->SetGeometry(0, 50, 700, 20);
  item->Memo = QStringList{QStringLiteral("same")};
  // Suppress prints "same" once per run of repeats. The expected text shows it again under the
  // second order, so the suppression restarts with each detail loop.
  item->Flags |= rpMemoFlag::Suppress;
  const QStringList once = {"order", "same", "order", "same"};
  ASSERT_TRUE(report.PrepareReport());
  EXPECT_EQ(AllTexts(), once);
  // A second build gives the same text, so nothing suppressed in the first build carries over.
  ASSERT_TRUE(report.PrepareReport());
  EXPECT_EQ(AllTexts(), once);
}

TEST_F(ReportComponentTest, ArraysLiveInScriptVariablesByIndex) {
  TrpValue ignored;
  // Index and value are both evaluated: 1 + 1 gives index 2 and 40 + 2 gives 42.
  report.CallFunction(QStringLiteral("SETARRAY"), QStringLiteral("Totals"), QStringLiteral("1 + 1"),
                      QStringLiteral("40 + 2"), ignored);
  // A quoted string works as a key just like a number.
  report.CallFunction(QStringLiteral("SETARRAY"), QStringLiteral("Totals"), QStringLiteral("'k'"),
                      QStringLiteral("'text'"), ignored);
  TrpValue second, keyed, missing;
  report.CallFunction(QStringLiteral("GETARRAY"), QStringLiteral("Totals"), QStringLiteral("2"), QString(), second);
  report.CallFunction(QStringLiteral("GETARRAY"), QStringLiteral("Totals"), QStringLiteral("'k'"), QString(), keyed);
  report.CallFunction(QStringLiteral("GETARRAY"), QStringLiteral("Totals"), QStringLiteral("3"), QString(), missing);
  EXPECT_EQ(second.ToString(), "42");
  EXPECT_EQ(keyed.ToString(), "text");
  EXPECT_EQ(missing.ToString(), "0") << "a function's result starts as \"0\"";
  // The element lives in a script variable named from the array name and the index.
  EXPECT_GE(report.Context().Variables().IndexOf(QStringLiteral("Arr_Totals_2")), 0);
}

TEST_F(ReportComponentTest, UnknownFunctionsReachOnUserFunctionWithTheirValues) {
  QStringList calls;
  // Only the first two parameters are checked; the third is passed empty.
  report.OnUserFunction = [&](const QString& name, const TrpValue& p1, const TrpValue& p2, const TrpValue&,
                              TrpValue& value) {
    calls << name + u':' + p1.ToString() + u',' + p2.ToString();
    value = TrpValue(QStringLiteral("done"));
  };
  TrpValue value;
  // The parameters arrive evaluated: "1 + 2" as 3 and the quoted 'b' as b.
  report.CallFunction(QStringLiteral("MYFUNC"), QStringLiteral("1 + 2"), QStringLiteral("'b'"), QString(), value);
  EXPECT_EQ(calls, QStringList{QStringLiteral("MYFUNC:3,b")});
  EXPECT_EQ(value.ToString(), "done");
}

TEST_F(ReportComponentTest, StopReportEndsTheBuildAndKeepsItsPages) {
  // With 60-unit bands 15 rows fit on a page, so 40 rows would make three pages.
  rows->SetRangeEndCount(40);
  TrpMemoView* memo = AddRowBand(60, {QStringLiteral("row")});
  // StopReport on page 2 ends the build early but successfully, keeping the two pages made so far.
  memo->Script = QStringList{QStringLiteral("if PAGE# = 2 then StopReport")};
  EXPECT_TRUE(report.PrepareReport());
  EXPECT_EQ(report.EMFPages().Count(), 2);
}

// --- preview ---

class FakePreviewWindow : public TrpPreviewWindow {
public:
  // Logs each call, so the test can see both whether the window was made and in what order its
  // calls came.
  explicit FakePreviewWindow(QStringList& log) : log_(log) {}
  void ConnectReport(TrpReport& report) override {
    log_ << QStringLiteral("connect:%1").arg(report.EMFPages().Count());
    shows_ = true;
  }
  void Disconnect() override {
    log_ << QStringLiteral("disconnect");
    shows_ = false;
  }
  // True only between ConnectReport and Disconnect.
  bool ShowsPages() const override { return shows_; }
  void ShowWindow(const QString& caption, bool modal, bool mdi) override {
    log_ << QStringLiteral("show:%1:%2:%3").arg(caption).arg(modal).arg(mdi);
  }

private:
  QStringList& log_;
  bool shows_ = false;
};

TEST_F(ReportComponentTest, ShowPreparedReportOpensThePreviewWindowOrConnectsTheAssignedPreview) {
  QStringList log;
  TrpContextScope previews(rpContextWith([&log](TrpContext& c) {
    c.CreatePreviewWindow = [&log]() -> std::unique_ptr<TrpPreviewWindow> {
      return std::make_unique<FakePreviewWindow>(log);
    };
  }));
  AddRowBand(60, {QStringLiteral("row")});
  // With no prepared pages nothing is created or connected.
  report.ShowPreparedReport();
  EXPECT_TRUE(log.isEmpty()) << "nothing without prepared pages";

  ASSERT_TRUE(report.PrepareReport());
  // The first show creates a window through the context's factory, connects it with the page
  // count, then shows it modally under the caption "Preview".
  report.ShowPreparedReport();
  EXPECT_EQ(log, (QStringList{QStringLiteral("connect:1"), QStringLiteral("show:Preview:1:0")}));
  ASSERT_NE(report.PreviewWindow(), nullptr);

  log.clear();
  report.SetTitle(QStringLiteral("Tasks"));
  report.SetModalPreview(false);
  // The title is appended to the caption, and modal now passes as 0.
  report.ShowPreparedReport();
  EXPECT_EQ(log, (QStringList{QStringLiteral("connect:1"), QStringLiteral("show:Preview - Tasks:0:0")}));

  log.clear();
  FakePreviewWindow assigned(log);
  report.SetPreview(&assigned);
  // An assigned preview is only connected; no window is created or shown.
  report.ShowPreparedReport();
  EXPECT_EQ(log, QStringList{QStringLiteral("connect:1")});
  // Removing the assigned component clears the report's link to it.
  report.ComponentRemoved(static_cast<TrpPreviewView*>(&assigned));
  EXPECT_EQ(report.Preview(), nullptr);
}

// --- export ---

class RecordingFilter : public TrpReportExportFilter {
public:
  // veto makes the filter refuse before any file is opened.
  bool OnBeforeExport(const QString&) override { return !veto; }
  // The first hook writes to the device it is handed; the later hooks write through File, and
  // every write ends up in the same file.
  void OnBeginDoc(QIODevice& file) override { file.write("begin;"); }
  void OnBeginPage(int index) override { File->write(QByteArray::number(index) + '['); }
  void OnText(const TrpView&, const QString& text, const QRect&, uint16_t) override { File->write(text.toUtf8()); }
  void OnObject(TrpView&) override {}
  void OnEndPage(int) override { File->write("];"); }
  void OnEndDoc() override { File->write("end"); }
  bool veto = false;
};

TEST_F(ReportComponentTest, ExportRunsTheFilterOverEveryPageIntoTheFile) {
  rows->SetRangeEndCount(2);
  // One 900-unit row to a page, so two pages, indexed 0 and 1 in the output.
  AddRowBand(900, {QStringLiteral("row [LINE#]")});
  ASSERT_TRUE(report.PrepareReport());
  TempDir dir;
  const QString file = dir.File(QStringLiteral("export.txt"));
  RecordingFilter filter;
  filter.veto = true;
  // A vetoed export fails and creates no file at all.
  EXPECT_FALSE(report.ExportTo(filter, file));
  EXPECT_FALSE(QFile::exists(file));

  filter.veto = false;
  QString after;
  filter.OnAfterExport = [&after](const QString& name) { after = name; };
  ASSERT_TRUE(report.ExportTo(filter, file));
  EXPECT_EQ(ReadAll(file), QByteArray("begin;0[row 1];1[row 2];end"));
  // OnAfterExport receives the file name once the export is done.
  EXPECT_EQ(after, file);
}

// --- the component in its owner's form ---

TEST_F(ReportComponentTest, TheReportFormPropertyHoldsTheFormOnlyWhenStoredInTheForm) {
  AddRowBand(60, {QStringLiteral("row")});
  // While the form is not stored in the owner's form, the property holds only the four-byte
  // header.
  EXPECT_EQ(report.WriteReportFormProperty(), QByteArray("\x19\0\0\0", 4));

  report.SetStoreInDFM(true);
  const QByteArray property = report.WriteReportFormProperty();
  QBuffer form;
  form.open(QIODevice::WriteOnly);
  report.WriteToStream(form);
  ASSERT_GT(form.size(), 0);
  const qint64 size = form.size();
  // With storing on, the header is followed by the stream's size as its first four raw bytes in
  // host byte order, then the stream itself.
  EXPECT_EQ(property.left(8), QByteArray("\x19\0\0\0", 4) + QByteArray(reinterpret_cast<const char*>(&size), 4));
  EXPECT_EQ(property.mid(8), form.data());

  TrpReport loaded;
  loaded.SetStoreInDFM(true);
  QBuffer in;
  in.setData(property);
  in.open(QIODevice::ReadOnly);
  ASSERT_TRUE(loaded.ReadReportFormProperty(in));
  // Reading only holds on to the form; its pages appear once Loaded() is called.
  EXPECT_EQ(loaded.PageCount(), 0) << "read once the owner has loaded";
  loaded.Loaded();
  ASSERT_EQ(loaded.PageCount(), 1);
  EXPECT_NE(loaded.FindObject(QStringLiteral("Cell")), nullptr);

  QBuffer shortBytes;
  // Ten bytes hold the header and size but not the stream they announce, so reading fails.
  shortBytes.setData(property.left(10));
  shortBytes.open(QIODevice::ReadOnly);
  EXPECT_FALSE(loaded.ReadReportFormProperty(shortBytes));
}

}  // namespace
