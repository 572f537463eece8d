// Printing a report's prepared pages: which pages go to the printer in which order for
// a page text, copies, collation and odd/even; what the user is told when nothing can
// be printed; and a printer change that fails.
#include "FakePrinterBackend.h"
#include "ReportComponentFixture.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_StringTable.h"

#include <QImage>
#include <QPainter>

namespace {

// A job that paints into an image and records its sheets.
class RecordingJob : public TrpPrintJob {
public:
  // The job paints into a real 200 x 300 image so that Painter() always has a device. image_ is
  // declared before painter_, so the image exists when the painter opens on it. log_ is the
  // backend's own list, so the job's entries follow the backend's "begin:" entry and the list must
  // outlive the job.
  explicit RecordingJob(QStringList& log) : log_(log), image_(200, 300, QImage::Format_RGB32), painter_(&image_) {}
  QPainter& Painter() override { return painter_; }
  // A plain sheet change. PagesGoToThePrinterInOrder expects one "sheet" fewer than the pages
  // printed, so the engine asks for a sheet between pages and not before the first.
  bool NewPage() override {
    log_ << QStringLiteral("sheet");
    return true;
  }
  // The paper code goes into the entry, so a sheet with a format is logged as "sheet:<code>" and
  // is not counted as a plain "sheet".
  bool NewPage(const TrpDeviceMode& format) override {
    log_ << QStringLiteral("sheet:%1").arg(format.paperSize);
    return true;
  }
  // Always succeeds and leaves the error text untouched; "end" is the entry a finished job leaves
  // last.
  bool End(QString&) override {
    log_ << QStringLiteral("end");
    return true;
  }
  // A stopped print logs "abort" in place of "end", as
  // TheJobCarriesTheTitleAndStopsAfterThePageWhenStopped expects.
  void Abort() override { log_ << QStringLiteral("abort"); }

private:
  QStringList& log_;
  QImage image_;
  QPainter painter_;
};

// Two printers. "Office" at index 0 can be selected; "Broken" at index 1 cannot, which
// AFailedPrinterChangeKeepsTheOldPrinterAndSaysSo relies on.
class RecordingBackend : public FakePrinterBackend {
public:
  RecordingBackend()
      : FakePrinterBackend({Named(QStringLiteral("Office"), true), Named(QStringLiteral("Broken"), false)}) {}
  // Only the name and the selectable flag are set; every other FakePrinter field keeps its
  // default.
  static FakePrinter Named(const QString& name, bool selectable) {
    FakePrinter printer;
    printer.name = name;
    printer.selectable = selectable;
    return printer;
  }
  // Never fails and ignores the file name. It logs the title the engine chose, then hands out a
  // job that writes into the same log.
  std::unique_ptr<TrpPrintJob> BeginJob(const QString& title, const QString&, QString&) override {
    log << QStringLiteral("begin:") + title;
    return std::make_unique<RecordingJob>(log);
  }
  // Holds "begin:<title>", then the job's sheet, end and abort entries in call order; tests clear
  // it between prints.
  QStringList log;
};

class ReportPrintTest : public ReportComponentTest {
protected:
  // The backend is installed before PrepareReport, so the build lays out its pages on it. Ten rows
  // on 450-unit bands give two rows to a page, so five prepared pages.
  void SetUp() override {
    ReportComponentTest::SetUp();
    rpSetPrinterBackend(&backend);
    rows->SetRangeEndCount(10);
    AddRowBand(450, {QStringLiteral("row")});  // two rows to a page: five pages
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_EQ(report.EMFPages().Count(), 5);
    // Set only after the build, so printed holds the page numbers reported while printing and
    // nothing from preparation.
    report.OnProgress = [this](int page) { printed.push_back(page); };
  }
  void TearDown() override {
    // The global backend is cleared before the fixture's members go, so it never points at a
    // destroyed backend.
    rpSetPrinterBackend(nullptr);
    ReportComponentTest::TearDown();
  }

  RecordingBackend backend;
  std::vector<int> printed;
};

// One print request: a page text, copies, collation and parity, with the 1-based page numbers
// expected from OnProgress in that order.
struct PrintCase {
  const char* pages;
  int copies;
  bool collate;
  TrpPageParity parity;
  std::vector<int> expected;
};

class PrintPagesTest : public ReportPrintTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintPagesTest, PagesGoToThePrinterInOrder) {
  const PrintCase& c = GetParam();
  report.PrintPreparedReport(QString::fromUtf8(c.pages), c.copies, c.collate, c.parity);
  EXPECT_EQ(printed, c.expected);
  EXPECT_TRUE(windows->log.isEmpty()) << windows->log.join(u'\n').toStdString();
  ASSERT_FALSE(backend.log.isEmpty());
  EXPECT_EQ(backend.log.front(), "begin:Untitled");
  // One job carries every copy: the sheet count is the number of printed pages minus one.
  EXPECT_EQ(backend.log.count(QStringLiteral("sheet")), static_cast<qsizetype>(c.expected.size()) - 1);
  EXPECT_EQ(backend.log.back(), "end");
}

// Spaces around numbers and commas are ignored, and ranges past the end are cut at page 5, even
// 2000000000. "4-" runs to the last page. Collated copies repeat the set (4 5 4 5), uncollated
// ones repeat each page (1 1 2 2). Even over 1-3 leaves only 2.
INSTANTIATE_TEST_SUITE_P(Report, PrintPagesTest,
                         ::testing::Values(PrintCase{"", 1, true, TrpPageParity::All, {1, 2, 3, 4, 5}},
                                           PrintCase{" 1 , 3,4-12 ", 1, true, TrpPageParity::All, {1, 3, 4, 5}},
                                           PrintCase{"4-", 2, true, TrpPageParity::All, {4, 5, 4, 5}},
                                           PrintCase{"1-2", 2, false, TrpPageParity::All, {1, 1, 2, 2}},
                                           PrintCase{"1-3", 1, true, TrpPageParity::Even, {2}},
                                           PrintCase{"", 1, true, TrpPageParity::Odd, {1, 3, 5}},
                                           PrintCase{"1-2000000000", 1, true, TrpPageParity::All, {1, 2, 3, 4, 5}}));

struct RefusedCase {
  const char* pages;
  TrpPageParity parity;
  const char* message;
};

class RefusedPrintTest : public ReportPrintTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refused request starts no job at all and puts up exactly one error message.
TEST_P(RefusedPrintTest, NothingIsPrintedAndTheUserIsTold) {
  const RefusedCase& c = GetParam();
  report.PrintPreparedReport(QString::fromUtf8(c.pages), 1, true, c.parity);
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(backend.log.isEmpty()) << backend.log.join(u' ').toStdString();
  ASSERT_EQ(windows->log.size(), 1);
  EXPECT_TRUE(windows->log[0].startsWith(QStringLiteral("message:") + QString::fromUtf8(c.message)))
      << windows->log[0].toStdString();
  EXPECT_TRUE(windows->log[0].endsWith(QStringLiteral("|Error|16")));
}

// "3-1" runs backwards, "6-" starts past page 5, and "2" under Odd filters to nothing; all three
// give the same message. "1,x" fails on parsing with its own text.
INSTANTIATE_TEST_SUITE_P(
    Report, RefusedPrintTest,
    ::testing::Values(RefusedCase{"3-1", TrpPageParity::All, "The pages asked for are not in the report"},
                      RefusedCase{"6-", TrpPageParity::All, "The pages asked for are not in the report"},
                      RefusedCase{"2", TrpPageParity::Odd, "The pages asked for are not in the report"},
                      RefusedCase{"1,x", TrpPageParity::All, "'x' is not a valid integer value"}));

TEST_F(ReportPrintTest, TheJobCarriesTheTitleAndStopsAfterThePageWhenStopped) {
  report.SetTitle(QStringLiteral("Tasks"));
  report.OnProgress = [this](int page) {
    printed.push_back(page);
    // Stopping during page 2's progress still lets page 2 finish, then the job is aborted rather
    // than ended.
    if (page == 2) report.Stop();
  };
  report.PrintPreparedReport(QString(), 1, true, TrpPageParity::All);
  EXPECT_EQ(printed, (std::vector<int>{1, 2}));
  EXPECT_EQ(backend.log, (QStringList{QStringLiteral("begin:Tasks"), QStringLiteral("sheet"), QStringLiteral("abort")}));
}

// The print server lists a job under the report's title, else under the title the
// program gave the printer, and only else as "Untitled".
TEST_F(ReportPrintTest, TheJobTitleIsTheReportsThenTheProgramsThenUntitled) {
  struct Case {
    const char* reportTitle;
    const char* printerTitle;
    const char* job;
  } cases[] = {
      {"", "", "begin:Untitled"},
      {"", "Velmora", "begin:Velmora"},
      {"Tasks", "Velmora", "begin:Tasks"},
  };
  // The destructor clears the printer's global title even when an ASSERT leaves the loop early, so
  // later tests start with no title.
  struct ClearTitle {
    ~ClearTitle() { rpPrinter().Title.clear(); }
  } clearTitle;
  for (const Case& c : cases) {
    report.SetTitle(QString::fromUtf8(c.reportTitle));
    rpPrinter().Title = QString::fromUtf8(c.printerTitle);
    backend.log.clear();
    // One page keeps each print short; only the first log entry matters here.
    report.PrintPreparedReport(QStringLiteral("1"), 1, true, TrpPageParity::All);
    ASSERT_FALSE(backend.log.isEmpty()) << c.job;
    EXPECT_EQ(backend.log.front(), QString::fromUtf8(c.job));
  }
}

TEST_F(ReportPrintTest, AFailedPrinterChangeKeepsTheOldPrinterAndSaysSo) {
  ASSERT_EQ(rpPrinter().PrinterIndex, 0);
  // Index 1 is "Broken". The change is refused with one message, and the printer index and the
  // report's PrinterName stay on "Office".
  EXPECT_FALSE(report.ChangePrinter(0, 1));
  EXPECT_EQ(windows->log, QStringList{QStringLiteral("message:Printer selected is not valid|Error|16")});
  EXPECT_EQ(rpPrinter().PrinterIndex, 0);
  EXPECT_EQ(report.PrinterName, "Office");
  EXPECT_TRUE(backend.log.isEmpty()) << "nothing printed";
}

TEST_F(ReportPrintTest, APrinterChangeReappliesEveryPagesPaper) {
  report.Page(0)->ChangePaper(11, 0, 0, -1, 1);  // A5 across
  // Cleared after the page's paper change, so only the modes that ChangePrinter sets are checked.
  // The last one carries the page's paper code, with orientation argument 1 showing up as device
  // orientation 2.
  backend.modesSet.clear();
  EXPECT_TRUE(report.ChangePrinter(0, 0));
  ASSERT_FALSE(backend.modesSet.empty());
  EXPECT_EQ(backend.modesSet.back().paperSize, 11);
  EXPECT_EQ(backend.modesSet.back().orientation, 2);
  EXPECT_EQ(report.PrinterName, "Office");
}

}  // namespace
