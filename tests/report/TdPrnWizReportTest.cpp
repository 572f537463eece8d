// The print wizard's report without a window: the column sizes over made-up font
// metrics, the bands and cells it designs, the paper, and the pages the engine builds
// from it over a list of rows.
#include "FakePrinterBackend.h"
#include "FixedWidthMeasurer.h"
#include "ReportTestSupport.h"
#include "report/TdPrnWizReport.h"
#include "report/TdPrnWizRun.h"
#include "report/engine/RP_BandView.h"
#include "report/engine/RP_ChBox.h"
#include "report/engine/RP_DSet.h"
#include "report/engine/RP_EMFPages.h"
#include "report/engine/RP_MemoView.h"
#include "report/engine/RP_Class.h"
#include "report/engine/RP_PageBuild.h"
#include "report/engine/RP_PictureView.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_TextMeasurer.h"
#include "report/engine/RP_TextRecorder.h"
#include "treeview/LazyTreeImageList.h"

#include <map>

namespace {

using Row = std::map<int, QString>;

// Rows as a list; the cursor stands on one of them.
class ListRows : public TPrintRows {
public:
  // The cursor starts at row 0 and only First puts it back there. Next moves it on without a
  // bound, and Eof turns true once it has passed the last row.
  explicit ListRows(std::vector<Row> rows) : rows_(std::move(rows)) {}
  void First() override { at_ = 0; }
  void Next() override { ++at_; }
  bool Eof() const override { return at_ >= rows_.size(); }
  // Reads the row under the cursor, so it is meant for use before Eof. A code the row does not
  // hold gives an empty QString, as the notes of most rows below do.
  QString Value(int code) override {
    const auto found = rows_[at_].find(code);
    return found == rows_[at_].end() ? QString() : found->second;
  }
  // Null once the cursor is past the last row. RowsReport relies on this to leave a value
  // unhandled instead of reading a row that is not there.
  const Row* Current() const { return at_ < rows_.size() ? &rows_[at_] : nullptr; }
  // Zero-based, so the first row is 0 and counts as even in the engine test's colour rule.
  int RowNumber() const { return static_cast<int>(at_); }

private:
  std::vector<Row> rows_;
  size_t at_ = 0;
};

// Only the header measurer takes headerCharWidth, so a case can widen the captions alone. Cells
// are measured by the other measurer over the values ListRows hands out.
TPrintColumnSizes Sizes(const std::vector<int>& printed, int gapMm, int titleMm, std::vector<Row> rows,
                        int headerCharWidth = 10) {
  FixedWidthMeasurer header(headerCharWidth, 15), normal(10, 13);
  ListRows list(std::move(rows));
  return CalcColumnSizes({printed, PrintHeaderCaptions(printed, false), gapMm, titleMm}, header, normal, list);
}

TEST(PrintColumnSizes, CellsFitTheirWidestValueAndHeadersTheirCaption) {
  // w, h and c are matched against W, H and C: cell widths, cell heights and header widths per
  // printed column. "Pay rent" has 8 letters, 80 at 10 each, yet expects 90, so a cell carries 10
  // beside its text; "12" gives 20 + 10 = 30. In a twin pair the first header takes 44 + 68 = 112
  // and the second 0. The capped title comes out at 36, the same 3.6 units per mm the margins show
  // below.
  struct Case {
    const char* what;
    std::vector<int> printed;
    int gapMm, titleMm, headerCharWidth;
    std::vector<Row> rows;
    std::vector<int> w, h, c;
  } cases[] = {
      {"text columns take the larger of caption and cells",
       {14, 23}, 0, 1000, 10, {{{14, "Pay rent"}, {23, "7"}}, {{14, "Call"}, {23, "12"}}},
       {90, 30}, {17, 17}, {90, 30}},
      {"a twin pair shares one header that covers both cells",
       {3, 4}, 5, 1000, 10, {{{4, "Home"}}},
       {44, 68}, {20, 17}, {112, 0}},
      {"a caption wider than the pair widens the text cell",
       {3, 4}, 5, 1000, 20, {{{4, "Home"}}},
       {44, 144}, {20, 17}, {188, 0}},
      {"twins apart keep their own headers",
       {3, 14, 4}, 0, 1000, 10, {{{4, "Home"}, {14, "A"}}},
       {90, 60, 90}, {20, 17, 17}, {90, 60, 90}},
      {"the check box is fixed and the title is capped",
       {5, 14}, 5, 10, 1, {{{14, "A long title of many letters"}}},
       {34, 36}, {24, 17}, {34, 36}},
      {"no rows: cells take the caption's width",
       {14, 22}, 0, 1000, 10, {},
       {60, 50}, {0, 0}, {60, 50}},
  };
  for (const Case& c : cases) {
    const TPrintColumnSizes s = Sizes(c.printed, c.gapMm, c.titleMm, c.rows, c.headerCharWidth);
    EXPECT_EQ(s.W, c.w) << c.what;
    EXPECT_EQ(s.H, c.h) << c.what;
    EXPECT_EQ(s.C, c.c) << c.what;
  }
}

// Columns wider than the paper: the Title column gives up width first, down to its
// minimum, and the columns that still run past the edge are named, twins each by name.
TEST(PrintColumnFit, TheTitleGivesWayFirstAndWhatStillDoesNotFitIsNamed) {
  // FitColumnsToWidth changes sizes.W in place and returns the codes that still overrun. For "the
  // title narrows", 40 + 300 + 60 = 400 against 300, so the title gives up the 100 missing and
  // ends at 200. In the twin case the title drops from 200 to 108; 108 + 150 = 258 fits 270, but
  // adding 26 makes 284, so 20 is cut and 21 after it.
  struct Case {
    const char* what;
    std::vector<int> printed;
    std::vector<int> w;
    int available, minTitle;
    std::vector<int> fittedW;
    std::vector<int> cut;
  } cases[] = {
      {"fits as measured", {14, 23, 21}, {200, 40, 60}, 300, 108, {200, 40, 60}, {}},
      {"exactly the width fits", {14, 23}, {200, 100}, 300, 108, {200, 100}, {}},
      {"the title narrows by what is missing", {23, 14, 21}, {40, 300, 60}, 300, 108, {40, 200, 60}, {}},
      {"the title stops at its minimum; the last column is cut", {14, 4, 21}, {300, 100, 150}, 300, 108,
       {108, 100, 150}, {21}},
      {"a title narrower than its minimum keeps its width", {14, 23, 21}, {80, 200, 100}, 300, 108,
       {80, 200, 100}, {21}},
      {"without a title nothing narrows", {4, 18, 21}, {150, 100, 100}, 300, 108, {150, 100, 100}, {21}},
      {"a twin pair past the edge is named column by column", {14, 19, 20, 21}, {200, 150, 26, 60}, 270, 108,
       {108, 150, 26, 60}, {20, 21}},
      {"the notes column has no cell and takes no width", {14, 15, 23}, {200, 900, 100}, 300, 108,
       {200, 900, 100}, {}},
      {"nothing fits a paper without room", {14, 23}, {200, 40}, 0, 108, {108, 40}, {14, 23}},
  };
  for (const Case& c : cases) {
    TPrintColumnSizes sizes;
    sizes.W = c.w;
    // C starts equal to W, so the loop below can see whether the title's header follows its
    // narrowed width.
    sizes.C = c.w;
    // Heights take no part in fitting; each column gets 17.
    sizes.H.assign(c.w.size(), 17);
    const std::vector<int> cut = FitColumnsToWidth(sizes, c.printed, c.available, c.minTitle);
    EXPECT_EQ(sizes.W, c.fittedW) << c.what;
    EXPECT_EQ(cut, c.cut) << c.what;
    for (size_t k = 0; k < c.printed.size(); ++k) {
      // Only the Title column is checked, as the one column that narrows.
      if (c.printed[k] == pwCode::Title) {
        EXPECT_EQ(sizes.C[k], sizes.W[k]) << c.what << ": the header follows";
      }
    }
  }
}

TEST(PrintColumnFit, TheWarningNamesTheColumnsAndTheWayBack) {
  const QString text = ColumnsDoNotFitText({4, 20, 21});
  EXPECT_TRUE(text.contains(QStringLiteral("Category text, Status image, Status text"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("do not fit"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("go back"))) << text.toStdString();
}

TEST(PrintColumnFit, TheRoomIsThePrintableAreaOrTheRightMargin) {
  // A4 portrait on a printer with 18-unit offsets: 758 units of paper, 722 printable.
  TrpPageInfo info;
  info.PaperWidth = 758;
  info.OffsetX = 18;
  info.PrintWidth = 722;
  // The right edge is the printable one, 18 + 722 = 740, unless a margin lies further in. A 10 mm
  // margin is 36 units, giving 758 − 36 = 722. A 2 mm margin would reach about 751, past 740, so
  // 740 stands. Every case takes off 20, the left at which the bands below begin.
  struct Case {
    const char* what;
    bool useMargins;
    int rightMm;
    int width;
  } cases[] = {
      {"no margins: to the printable edge", false, 0, 740 - 20},
      {"margins on, right margin 0: to the printable edge", true, 0, 740 - 20},
      {"a right margin of 10 mm", true, 10, 758 - 36 - 20},
      {"a right margin inside the unprintable strip counts no further than the printable edge", true, 2,
       740 - 20},
      {"a right margin set but margins off", false, 10, 740 - 20},
  };
  for (const Case& c : cases) {
    // A fresh paper per case, so the fields a case does not set keep their defaults.
    TPrintPaper paper;
    paper.UseMargins = c.useMargins;
    paper.RightMm = c.rightMm;
    EXPECT_EQ(PrintableColumnsWidth(paper, info), c.width) << c.what;
  }
}

class PrintReportTest : public ReportEngineTest {
protected:
  // Returns the first band of that type, or null; the types are compared as plain numbers.
  TrpBandView* BandOf(TrpPage& page, int type) {
    for (const auto& view : page.Objects())
      if (auto* band = dynamic_cast<TrpBandView*>(view.get()); band && band->BandType() == type) return band;
    return nullptr;
  }
  // Each cell of a band sits at that band's Top, so cells are found by that top, with bands left
  // out. The order is page.Objects(), which the index checks rely on.
  std::vector<TrpView*> CellsAt(TrpPage& page, int top) {
    std::vector<TrpView*> cells;
    for (const auto& view : page.Objects())
      if (!dynamic_cast<TrpBandView*>(view.get()) && view->Top == top) cells.push_back(view.get());
    return cells;
  }
  // Default fonts for every build; the wrapped-title test replaces them with Arial before it
  // builds.
  TPrintFonts fonts;
};

TEST_F(PrintReportTest, BandsAndCellsStandWhereTheColumnsSay) {
  TrpReport report;
  const std::vector<int> printed = {3, 4, 14, 15, 5};
  // W, H and C for a picture/text twin pair, the title, the notes and the check box.
  const TPrintColumnSizes sizes{{44, 68, 90, 200, 34}, {20, 17, 17, 17, 24}, {112, 0, 90, 90, 38}};
  // The header and data bands span every W, notes included: 44 + 68 + 90 + 200 + 34 = 436. Their
  // height is the tallest H, 24.
  TrpPage* page = BuildPrintReport(report, printed, PrintHeaderCaptions(printed, false), sizes, fonts);
  ASSERT_EQ(report.PageCount(), 1);

  TrpBandView* header = BandOf(*page, 2);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(QRect(header->Left, header->Top, header->Width, header->Height), QRect(20, 20, 436, 24));
  EXPECT_TRUE(header->Stretched());
  std::vector<TrpView*> captions = CellsAt(*page, 20);
  ASSERT_EQ(captions.size(), 4u) << "no header for the notes";
  // Captions are laid out by C: 20 + 112 = 132 for both the twin's empty header and Title, then
  // 132 + 90 = 222 for the check box's 38.
  const struct {
    int x, width;
    const char* text;
  } expectedCaptions[] = {{20, 112, "Category"}, {132, 0, ""}, {132, 90, "Title"}, {222, 38, "OK"}};
  for (size_t i = 0; i < captions.size(); ++i) {
    EXPECT_EQ(captions[i]->Left, expectedCaptions[i].x) << i;
    EXPECT_EQ(captions[i]->Width, expectedCaptions[i].width) << i;
    EXPECT_EQ(captions[i]->Memo.value(0), expectedCaptions[i].text) << i;
  }

  TrpBandView* data = BandOf(*page, 5);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(QRect(data->Left, data->Top, data->Width, data->Height), QRect(20, 120, 436, 24));
  EXPECT_EQ(data->DataSource(), "rpUserDataSet");
  EXPECT_EQ(data->ChildBand, "NotesBand");
  std::vector<TrpView*> cells = CellsAt(*page, 120);
  // Four cells, not five, because the notes cell lives in the notes band.
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_NE(dynamic_cast<TrpPictureView*>(cells[0]), nullptr);
  EXPECT_EQ(cells[0]->Tag, "3");
  EXPECT_EQ(cells[1]->Memo, QStringList{"[4]"});
  EXPECT_EQ(cells[2]->Memo, QStringList{"[14]"});
  // 20 + 44 + 68 = 132; width from W, height from H.
  EXPECT_EQ(QRect(cells[2]->Left, cells[2]->Top, cells[2]->Width, cells[2]->Height), QRect(132, 120, 90, 17));
  EXPECT_NE(dynamic_cast<TrpCheckBoxView*>(cells[3]), nullptr);
  EXPECT_EQ(cells[3]->Memo, QStringList{"[5]"});
  EXPECT_EQ(cells[3]->Tag, "5");
  EXPECT_EQ(cells[3]->Left, 222);
  // Texts grow with a row that a wrapped title makes taller; a picture or check box keeps
  // its height.
  EXPECT_EQ(std::vector<bool>({cells[0]->Stretched(), cells[1]->Stretched(), cells[2]->Stretched(),
                               cells[3]->Stretched()}),
            std::vector<bool>({false, true, true, false}));

  TrpBandView* notes = BandOf(*page, 21);
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->Name, "NotesBand");
  // Its width 236 is every W except the notes' 200, from the same left of 20.
  EXPECT_EQ(QRect(notes->Left, notes->Top, notes->Width, notes->Height), QRect(20, 220, 236, 20));
  std::vector<TrpView*> notesCells = CellsAt(*page, 220);
  ASSERT_EQ(notesCells.size(), 1u);
  EXPECT_EQ(notesCells[0]->Memo, QStringList{"[15]"});
  EXPECT_TRUE(notesCells[0]->Stretched());
}

TEST_F(PrintReportTest, OnlyNotesGivesANotesBandOfNoWidthAndNoNotesNoBand) {
  TrpReport report;
  // With notes the only column, nothing else adds width, so the notes band is 0 wide.
  TrpPage* page = BuildPrintReport(report, {15}, PrintHeaderCaptions({}, false), {{80}, {17}, {80}}, fonts);
  ASSERT_NE(BandOf(*page, 21), nullptr);
  EXPECT_EQ(BandOf(*page, 21)->Width, 0);
  // A second build into the same report.
  page = BuildPrintReport(report, {14}, PrintHeaderCaptions({}, false), {{80}, {17}, {80}}, fonts);
  EXPECT_EQ(report.PageCount(), 1) << "each build starts afresh";
  EXPECT_EQ(BandOf(*page, 21), nullptr);
  EXPECT_TRUE(BandOf(*page, 5)->ChildBand.isEmpty());
}

TEST_F(PrintReportTest, PaperAndMarginsInReportUnits) {
  // A printer with the bin chosen: the page keeps the bin the printer took.
  FakePrinter laser = NamedPrinter("Laser");
  laser.bins = {{7, QStringLiteral("Tray 2")}};
  FakePrinterBackend printers({laser});
  rpSetPrinterBackend(&printers);
  // Puts the backend back to none when the test ends, even when an ASSERT returns early, so later
  // tests do not find the fake printer.
  struct Restore {
    ~Restore() { rpSetPrinterBackend(nullptr); }
  } restore;
  TrpPage page;
  // By position: paper 9, bin 7, orientation 1, margins on, then left, top, right and bottom in
  // mm. At 3.6 units per mm, 10 → 36, 5 → 18 and 25 → 90. Margins on is stored as −1.
  ApplyPrintPaper(page, {9, 7, 1, true, 10, 5, 0, 25});
  EXPECT_EQ(page.PaperSize, 9);
  EXPECT_EQ(page.Orientation, 1);
  EXPECT_EQ(page.Bin, 7);
  EXPECT_EQ(page.UseMargins, -1);
  EXPECT_EQ(page.MarginLeft, 36);
  EXPECT_EQ(page.MarginTop, 18);
  EXPECT_EQ(page.MarginRight, 0);
  EXPECT_EQ(page.MarginBottom, 90);
  EXPECT_GT(page.PaperWidth, page.PaperHeight) << "landscape";
  TrpPage plain;
  // Without a bin the page takes −1, and margins off are stored as 0.
  ApplyPrintPaper(plain, {11, std::nullopt, 0, false, 0, 0, 0, 0});
  EXPECT_EQ(plain.UseMargins, 0);
  EXPECT_EQ(plain.Bin, -1) << "no bin chosen: the default";
  EXPECT_EQ(plain.PaperSize, 11);
}

TEST_F(PrintReportTest, CellsTakeRowColoursAndPicturesTheirImage) {
  TrpMemoView memo;
  TrpPictureView picture;
  picture.Tag = QStringLiteral("22");
  // The Tag is read as a number; the memo has no tag and gives 0.
  EXPECT_EQ(CellCode(picture), 22);
  EXPECT_EQ(CellCode(memo), 0);
  ApplyCellLook(memo, true, 0x00FF00, 0, nullptr);
  EXPECT_EQ(memo.FillColor, kRpNoColor) << "the page header keeps its look";
  ApplyCellLook(memo, false, 0x00FF00, 0, nullptr);
  EXPECT_EQ(memo.FillColor, 0x00FF00);
  TLTImageList images(16, 16);
  QImage flag(16, 16, QImage::Format_ARGB32);
  // Image i is filled with red 40 × i, so image 5, red 200, can be told from the rest by its
  // centre pixel.
  for (int i = 0; i < 6; ++i) {
    flag.fill(QColor(40 * i, 0, 0));
    images.Add(flag);
  }
  // Index 5 picks the sixth image; for a picture the fill colour passed is not applied.
  ApplyCellLook(picture, false, 0x00FF00, 5, &images);
  EXPECT_EQ(picture.FillColor, kRpNoColor) << "pictures stay transparent";
  ASSERT_FALSE(picture.Picture.IsEmpty());
  EXPECT_EQ(picture.Picture.ToImage().pixelColor(8, 8), QColor(200, 0, 0));
  ApplyCellLook(picture, false, 0x00FF00, 0, &images);
  EXPECT_TRUE(picture.Picture.IsEmpty()) << "image 0 is no image";
}

// The engine builds the designed report over a list of rows: every row once, in order,
// with the header on every page; empty values print empty.
class CollectTexts : public TrpExportFilter {
public:
  // Keeps every drawn text in drawing order; objects are ignored because only texts are checked.
  void OnText(const TrpView&, const QString& text, const QRect&, uint16_t) override { texts << text; }
  void OnObject(TrpView&) override {}
  QStringList texts;
};

// A report over a list of rows bound as the wizard binds its own: a cell asks the
// current row for its code's value.
struct RowsReport {
  // First, Next and the EOF check drive ListRows's cursor, so the engine walks the rows in list
  // order.
  explicit RowsReport(std::vector<Row> rows) : list(std::move(rows)) {
    // owner is the dataset's parent, which deletes it.
    auto* data = new TrpUserDataset(&owner);
    data->setObjectName(QStringLiteral("rpUserDataset"));
    data->OnFirst = [this] { list.First(); };
    data->OnNext = [this] { list.Next(); };
    data->OnCheckEOF = [this](bool& eof) { eof = list.Eof(); };
    report.SetShowProgress(false);
    // A cell's name is its code as text, e.g. "14", so toInt gives the key. Past the last row,
    // handled stays false.
    report.OnGetValue = [this](const QString& name, TrpValue& value, bool& handled) {
      if (!list.Current()) return;
      value = TrpValue(list.Value(name.toInt()));
      handled = true;
    };
  }
  // owner comes before report so that the report's parent exists when it is built. Members are
  // destroyed in reverse order, so the report goes before its parent.
  ListRows list;
  QObject owner;
  TrpReport report{&owner};
};

TEST_F(PrintReportTest, TheEngineBuildsEveryRowOnceInOrder) {
  std::vector<Row> rows;
  // Sixty rows take more than one page at height 17, which the ASSERT_GE below requires. Only row
  // 2 has a note; the others hold empty notes.
  for (int i = 1; i <= 60; ++i)
    rows.push_back({{14, QStringLiteral("Task %1").arg(i)}, {23, QStringLiteral("n%1").arg(i)}, {15, i == 2 ? "Buy milk" : ""}});
  RowsReport built(rows);
  ListRows& list = built.list;
  TrpReport& report = built.report;
  // Runs before each view prints. The current band tells a caption from a cell, and RowNumber
  // gives the row under the cursor: even rows get 0x0000FF, odd rows 0x00FF00.
  report.OnBeforePrint = [&](QStringList&, TrpView& view) {
    const bool header = report.Build()->CurrentBand->Type == rpBand::PageHeader;
    ApplyCellLook(view, header, list.RowNumber() % 2 == 0 ? 0x0000FF : 0x00FF00, 0, nullptr);
  };
  const std::vector<int> printed = {14, 23, 15};
  const TPrintColumnSizes sizes{{200, 50, 100}, {17, 17, 17}, {200, 50, 100}};
  TrpPage* page = BuildPrintReport(report, printed, PrintHeaderCaptions(printed, false), sizes, fonts);
  ApplyPrintPaper(*page, {9, std::nullopt, 0, false, 0, 0, 0, 0});
  ASSERT_TRUE(report.PrepareReport());
  TrpEMFPages& pages = report.EMFPages();
  ASSERT_GE(pages.Count(), 2);

  QStringList titles, all;
  int headers = 0;
  for (int i = 0; i < pages.Count(); ++i) {
    CollectTexts texts;
    pages.ExportPage(i, texts);
    all << texts.texts;
    // Row titles all begin "Task ", so "Title" occurs only as the caption and counting it counts
    // the headers.
    headers += static_cast<int>(texts.texts.count(QStringLiteral("Title")));
    for (const QString& text : texts.texts)
      if (text.startsWith(QLatin1String("Task "))) titles << text;
  }
  EXPECT_EQ(headers, pages.Count()) << "the header on every page";
  QStringList expected;
  for (int i = 1; i <= 60; ++i) expected << QStringLiteral("Task %1").arg(i);
  EXPECT_EQ(titles, expected);
  EXPECT_EQ(all.count(QStringLiteral("Buy milk")), 1);
  EXPECT_FALSE(all.contains(QStringLiteral("15"))) << "empty notes print nothing, not the field's number";

  // Rows take their colours, the first row the odd one; captions keep none.
  std::map<QString, int32_t> fills;
  // A later object with the same first memo line would overwrite an earlier one; on page 0 each
  // row's texts are unique.
  for (const auto& view : pages.PageToObjects(0)->Objects()) fills[view->Memo.value(0)] = view->FillColor;
  EXPECT_EQ(fills[QStringLiteral("Task 1")], 0x0000FF);
  EXPECT_EQ(fills[QStringLiteral("n1")], 0x0000FF);
  // Row number 1, the second row, is odd and gets 0x00FF00, as does its note.
  EXPECT_EQ(fills[QStringLiteral("Task 2")], 0x00FF00);
  EXPECT_EQ(fills[QStringLiteral("Buy milk")], 0x00FF00) << "the notes band follows its row";
  EXPECT_EQ(fills[QStringLiteral("Title")], kRpNoColor);
}

// A title wrapped in its capped column is printed as wide as it was wrapped: its lines
// keep the cell's inner margin and stop short of the check box in the next column. The
// page is drawn as a 1200-dpi printer draws it; a title cut between letters fills the
// width it is wrapped to.
TEST_F(PrintReportTest, AWrappedTitleIsPrintedAsWideAsItWasWrapped) {
  const QString plumber = QStringLiteral("Call the plumber about the leaking kitchen tap before the weekend");
  // Twelve Ws then ninety is with no space, so the wrap has to break between letters.
  const QString letters = QString(12, QLatin1Char('W')) + QString(90, QLatin1Char('i'));
  RowsReport built({{{pwCode::Title, plumber}, {pwCode::OK, "1"}}, {{pwCode::Title, letters}, {pwCode::OK, "0"}}});
  TrpFont arial;
  arial.name = QStringLiteral("Arial");
  arial.size = 10;
  // Captions, cells and notes all use the one font, so the measurement and the print agree.
  fonts = {arial, arial, arial};
  const int pixels = rpMeasuringPixelHeight(arial.size);
  const TrpFontMeasurer measurer(arial.ToQFont(pixels), pixels);
  const std::vector<int> printed = {pwCode::Title, pwCode::OK};
  const TPrintCaptions captions = PrintHeaderCaptions(printed, false);
  // Gap 0 and a 60 mm cap over the real rows: both long titles reach the cap and wrap.
  const TPrintColumnSizes sizes = CalcColumnSizes({printed, captions, 0, 60}, measurer, measurer, built.list);
  TrpPage* page = BuildPrintReport(built.report, printed, captions, sizes, fonts);
  // Margins on: the page is drawn at its own units, as its cells were placed.
  ApplyPrintPaper(*page, {9, std::nullopt, 0, true, 0, 0, 0, 0});
  ASSERT_TRUE(built.report.PrepareReport());
  TrpEMFPages& pages = built.report.EMFPages();
  ASSERT_EQ(pages.Count(), 1);

  // Read before the page is drawn: drawing gives up the page's rebuilt objects.
  const TrpView* title = nullptr;
  const TrpView* box = nullptr;
  for (const auto& view : pages.PageToObjects(0)->Objects()) {
    // The first object tagged with the title code is the first row's title cell; !title keeps that
    // one.
    if (view->Tag == QString::number(pwCode::Title) && !title) title = view.get();
    if (dynamic_cast<TrpCheckBoxView*>(view.get()) && !box) box = view.get();
  }
  ASSERT_TRUE(title && box);
  // The title cell must end exactly where the check box begins.
  ASSERT_EQ(title->Left + title->Width, box->Left);
  // Kept as ints because title and box point at objects the drawing below gives up.
  const int boxLeft = box->Left, titleGap = title->GapX;
  const double printerPixelsPerUnit = 1200 / 91.6256157635468;
  const TrpPageInfo& info = pages.Pages(0).PageInfo;
  // The sheet is the paper in printer pixels, so the records come back in pixels and are divided
  // back into units.
  const QRect sheet(0, 0, qRound(info.PaperWidth * printerPixelsPerUnit), qRound(info.PaperHeight * printerPixelsPerUnit));
  int titleLines = 0;
  for (const TrpTextRecord& line : rpPageTextRecords(pages, 0, sheet)) {
    const double right = line.Bounds.right() / printerPixelsPerUnit;
    // Lines from the box's left onward belong to the check box column, and the caption is the
    // header. What is left are title lines.
    if (line.Bounds.left() / printerPixelsPerUnit >= boxLeft || line.Text == captions[pwCode::Title]) continue;
    ++titleLines;
    // Half a unit allows for rounding pixels back to units. The line must end inside the cell,
    // short of its inner gap.
    EXPECT_LE(right, boxLeft - titleGap + 0.5) << '"' << line.Text.toStdString() << '"';
  }
  // At least two lines per title.
  EXPECT_GE(titleLines, 4) << "both titles wrap";
}

}  // namespace
