// Where a page's printable limits lie while pages are built: a zero margin leaves the
// edge the printer cannot reach (its offset, or its offset plus the printable size), in
// the printer's own units; a margin in whole millimetres, as the print wizard sets it,
// is measured from the paper's edge; without margins the whole paper is used. Then a
// report on the virtual printer with all margins zero, which prints its limits and
// places its first band where the printer starts to print.
#include "FakePrinterBackend.h"
#include "ReportComponentFixture.h"
#include "report/TdPrnWizReport.h"
#include "report/engine/RP_Printer.h"

namespace {

enum class Printer { Virtual, PdfFile, Laser600 };

struct Limits {
  int left, top, right, bottom;
  bool operator==(const Limits&) const = default;
};

void PrintTo(const Limits& l, std::ostream* os) { *os << l.left << "/" << l.top << "/" << l.right << "/" << l.bottom; }

class PageMarginsTest : public ReportComponentTest {
protected:
  void TearDown() override {
    rpSetPrinterBackend(nullptr);
    ReportComponentTest::TearDown();
  }

  void Use(Printer printer) {
    rpSetPrinterBackend(printer == Printer::Laser600 ? &laser : nullptr);
    if (printer == Printer::Virtual) rpPrinter().SelectPrinterIndex(rpPrinter().VirtualIndex);
  }

  static Limits Of(const TrpPage& p) { return {p.LeftMargin(), p.TopMargin(), p.RightMargin(), p.BottomMargin()}; }

  // A4 at 600 dpi with 100 pixels it cannot print on every side.
  FakePrinterBackend laser{{NamedPrinter("Laser")}};
};

TEST_F(PageMarginsTest, ZeroMarginsLeaveThePrintersEdgeAndMillimetresCountFromThePapersEdge) {
  struct Case {
    const char* what;
    Printer printer;
    int paper;
    int orientation;
    bool useMargins;
    int leftMm, topMm, rightMm, bottomMm;
    Limits expected;
  };
  // A4 is 758 x 1071 units on every printer here; Letter 779 x 1008. The virtual printer
  // and the "PDF file" printer keep 18 units clear on each side; the 600 dpi printer's
  // 100 pixels are 15 units, and its printable area 727 x 1041 units.
  const Case cases[] = {
      {"virtual, A4, zero margins", Printer::Virtual, 9, 0, true, 0, 0, 0, 0, {18, 18, 740, 1053}},
      {"virtual, A4 across, zero margins", Printer::Virtual, 9, 1, true, 0, 0, 0, 0, {18, 18, 1053, 740}},
      {"virtual, Letter, zero margins", Printer::Virtual, 1, 0, true, 0, 0, 0, 0, {18, 18, 761, 990}},
      {"virtual, A4, margins in millimetres", Printer::Virtual, 9, 0, true, 10, 15, 20, 25, {36, 54, 686, 981}},
      {"virtual, A4, some margins zero", Printer::Virtual, 9, 0, true, 10, 0, 0, 25, {36, 18, 740, 981}},
      {"virtual, A4, margins off", Printer::Virtual, 9, 0, false, 10, 15, 20, 25, {0, 0, 758, 1071}},
      {"PDF file, A4, zero margins", Printer::PdfFile, 9, 0, true, 0, 0, 0, 0, {18, 18, 739, 1053}},
      {"PDF file, Letter across, zero margins", Printer::PdfFile, 1, 1, true, 0, 0, 0, 0, {18, 18, 990, 761}},
      {"PDF file, A4, margins in millimetres", Printer::PdfFile, 9, 0, true, 10, 15, 20, 25, {36, 54, 686, 981}},
      {"600 dpi, A4, zero margins", Printer::Laser600, 9, 0, true, 0, 0, 0, 0, {15, 15, 742, 1056}},
      {"600 dpi, A4, margins in millimetres", Printer::Laser600, 9, 0, true, 10, 15, 20, 25, {36, 54, 685, 981}},
      {"600 dpi, A4, margins off", Printer::Laser600, 9, 0, false, 0, 0, 0, 0, {0, 0, 757, 1071}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(c.printer);
    TrpPage sheet(&report);
    TPrintPaper paper;
    paper.Size = c.paper;
    paper.Orientation = c.orientation;
    paper.UseMargins = c.useMargins;
    paper.LeftMm = c.leftMm;
    paper.TopMm = c.topMm;
    paper.RightMm = c.rightMm;
    paper.BottomMm = c.bottomMm;
    ApplyPrintPaper(sheet, paper);
    EXPECT_EQ(Of(sheet), c.expected);
  }
}

TEST_F(PageMarginsTest, AnotherPrinterGivesThePaperItsOwnEdge) {
  Use(Printer::Virtual);
  TPrintPaper paper;
  paper.UseMargins = true;
  ApplyPrintPaper(*page, paper);
  ASSERT_EQ(Of(*page), (Limits{18, 18, 740, 1053}));
  // The print dialog's printer change applies every page's paper to the new printer.
  rpSetPrinterBackend(&laser);
  ASSERT_TRUE(report.ChangePrinter(rpPrinter().PrinterIndex, 0));
  EXPECT_EQ(Of(*page), (Limits{15, 15, 742, 1056}));
}

TEST_F(PageMarginsTest, ABuildOnTheVirtualPrinterWithZeroMarginsStartsWhereThePrinterPrints) {
  struct Case {
    const char* what;
    bool paperThroughChangePaper;  // else the printer is named on the report after the page was made
  };
  for (const Case& c : {Case{"paper applied on the virtual printer", true},
                        Case{"virtual printer named after the page exists", false}}) {
    SCOPED_TRACE(c.what);
    TrpReport sheetReport;
    sheetReport.SetOwner(&owner);
    sheetReport.SetShowProgress(false);
    TrpPage* sheet = sheetReport.AddPage();
    sheet->Name = QStringLiteral("Page1");
    if (c.paperThroughChangePaper) {
      Use(Printer::Virtual);
      TPrintPaper paper;
      paper.UseMargins = true;
      ApplyPrintPaper(*sheet, paper);
    } else {
      // The "PDF file" printer is in use while the page is made, with an A4 of its own.
      Use(Printer::PdfFile);
      sheet->PaperWidth = 2100;
      sheet->PaperHeight = 2970;
      sheetReport.UseDefaultPrinter = false;
      sheetReport.PrinterName = rpPrinter().Printers.value(rpPrinter().VirtualIndex);
    }
    ASSERT_NE(sheet->UseMargins, 0);
    rows->SetRangeEndCount(1);
    auto* band = static_cast<TrpBandView*>(sheet->Add(std::make_unique<TrpBandView>()));
    band->SetBandType(rpBand::MasterData);
    band->SetGeometry(0, 0, 720, 40);
    band->FormatPattern = QStringLiteral("Rows");
    auto* memo = static_cast<TrpMemoView*>(sheet->Add(std::make_unique<TrpMemoView>()));
    memo->SetGeometry(0, 0, 700, 40);
    memo->Memo = {QStringLiteral("[PAGE1.LEFTMARGIN]/[PAGE1.TOPMARGIN]/[PAGE1.RIGHTMARGIN]/[PAGE1.BOTTOMMARGIN]")};
    ASSERT_TRUE(sheetReport.PrepareReport()) << windows->log.join(u'\n').toStdString();
    ASSERT_EQ(sheetReport.EMFPages().Count(), 1);

    struct Placed : TrpExportFilter {
      void OnText(const TrpView&, const QString& text, const QRect& rect, uint16_t) override {
        texts << text, tops << rect.top();
      }
      void OnObject(TrpView&) override {}
      QStringList texts;
      QList<int> tops;
    } placed;
    sheetReport.EMFPages().ExportPage(0, placed);
    EXPECT_EQ(placed.texts, QStringList{QStringLiteral("18/18/740/1053")});
    ASSERT_FALSE(placed.tops.isEmpty());
    EXPECT_GE(placed.tops.first(), 18) << "the text starts inside the printable area";
    EXPECT_LT(placed.tops.first(), 18 + 10) << "and at its top";
  }
}

}  // namespace
