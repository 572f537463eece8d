// Band generation over a user data set into in-memory pages, read back as a dump of
// "page: name x,y,w,h text" lines.
#include "PageBuildFixture.h"
#include "report/engine/RP_BandView.h"
#include "report/engine/RP_DSet.h"
#include "report/engine/RP_PageBuild.h"
#include "report/engine/RP_SubReportView.h"

#include <QBuffer>
#include <QRegularExpression>
#include <memory>

namespace {

using rpBandFlag::OnFirstPage, rpBandFlag::OnLastPage;

// With the three records the dump shows, the header band takes 0 to 40 and each 30-high data band
// follows it. Each object keeps its offset in its band: Cell sits 5 below the band's top, giving
// 45, 75 and 105. The 50-high footer is placed at the page's foot (900 - 50 = 850), so PageNo, 10
// into it, lands at 860.
TEST_F(PageBuildTest, OnePageWithHeaderMasterDataAndFooter) {
  AddBand(rpBand::PageHeader, "Header", 0, 40, OnFirstPage);
  AddText("Title", 10, 20, "Tasks");
  AddBand(rpBand::MasterData, "Data", 50, 30, 0, "Rows");
  AddText("Cell", 55, 20, "Row [ROW] line [LINE#]");
  AddBand(rpBand::PageFooter, "Footer", 200, 50, OnFirstPage | OnLastPage);
  AddText("PageNo", 210, 20, "Page [PAGE#]");
  EXPECT_EQ(Build(), (QStringList{"1: Title 0,10,100,20 Tasks", "1: Cell 0,45,100,20 Row 1 line 1",
                                  "1: Cell 0,75,100,20 Row 2 line 2", "1: Cell 0,105,100,20 Row 3 line 3",
                                  "1: PageNo 0,860,100,20 Page 1"}));
}

// Flags 0 and OnLastPage alone keep both the header and the footer off page 1, which is why page 1
// starts its rows at 0.
TEST_F(PageBuildTest, DataOverflowingAPageStartsNewPagesWithHeaderAndFooter) {
  // 900 units less a footer of 100: below a header of 100, seven rows of 100 fit.
  SetRows(10);
  AddBand(rpBand::PageHeader, "Header", 0, 100, 0);  // not on the first page
  AddText("Title", 0, 20, "Head [PAGE#]");
  AddBand(rpBand::MasterData, "Data", 100, 100, 0, "Rows");
  AddText("Cell", 110, 20, "[ROW]");                            // at 100 it would lie on the header's bottom line
  AddBand(rpBand::PageFooter, "Footer", 300, 100, OnLastPage);  // not on the first page
  AddText("PageNo", 300, 20, "Foot [PAGE#]");
  const QStringList dump = Build();
  // Ten rows of 100 need a second page but not a third: page 1 takes eight and page 2 takes the
  // last two.
  ASSERT_EQ(sink.Count(), 2);
  QStringList expected;
  // Page 1 has no header, so rows start at 0. Eight rows of 100 fill 0 to 800 and stop above the
  // 100 kept for the footer, even though no footer prints there. Each Cell is 10 below its band's
  // top: 10, 110, ..., 710.
  for (int row = 1; row <= 8; ++row)
    expected << QStringLiteral("1: Cell 0,%1,100,20 %2").arg((row - 1) * 100 + 10).arg(row);
  // Page 2 prints its header at 0 to 100, so rows 9 and 10 start at 100 and 200 (cells at 110 and
  // 210). The footer sits at 900 - 100 = 800.
  expected << "2: Title 0,0,100,20 Head 2"
           << "2: Cell 0,110,100,20 9"
           << "2: Cell 0,210,100,20 10"
           << "2: PageNo 0,800,100,20 Foot 2";
  EXPECT_EQ(dump, expected);
}

TEST_F(PageBuildTest, EmptyDataSetStillFormsThePageAndNoRecordPrints) {
  // No records, so the data band never prints. The dump expects no Cell line at all.
  SetRows(0);
  AddBand(rpBand::MasterData, "Data", 0, 30, 0, "Rows");
  AddText("Cell", 0, 20, "[ROW]");
  AddBand(rpBand::MasterFooter, "Total", 100, 30);
  AddText("Sum", 100, 20, "n=[COUNT(Data)]");
  // The master footer still prints. It sits at 0 because no data band came before it, and
  // COUNT(Data) over no records gives 0.
  EXPECT_EQ(Build(), (QStringList{"1: Sum 0,0,100,20 n=0"}));
}

TEST_F(PageBuildTest, GroupsPrintHeadersAndFootersWithLineNumbersAndTotals) {
  SetRows(5);
  // The values replace the row numbers: the dump shows [ROW] printing 1, 2, -5, -3, -4, so sums
  // and maxima are checked on negative numbers too.
  groups = {"A", "A", "B", "B", "B"};
  values = {1, 2, -5, -3, -4};
  AddBand(rpBand::GroupHeader, "GroupHead", 0, 20, 0, "[GRP]");
  AddText("Key", 0, 20, "[GRP] #[LINE#]");
  AddBand(rpBand::MasterData, "Data", 30, 20, 0, "Rows");
  AddText("Cell", 30, 20, "[ROW] line [LINE#]");
  AddBand(rpBand::GroupFooter, "GroupFoot", 60, 20);
  AddText("Total", 60, 20, "sum [SUM(ROW)] max [MAX(ROW)]");
  // LINE# counts groups in the header (#1, #2) but restarts for the records of each group (1, 2,
  // then 1, 2, 3). The totals reset per group: 1 + 2 = 3 with max 2, and -5 - 3 - 4 = -12 with max
  // -3.
  EXPECT_EQ(Build(),
            (QStringList{"1: Key 0,0,100,20 A #1", "1: Cell 0,20,100,20 1 line 1", "1: Cell 0,40,100,20 2 line 2",
                         "1: Total 0,60,100,20 sum 3 max 2", "1: Key 0,80,100,20 B #2",
                         "1: Cell 0,100,100,20 -5 line 1", "1: Cell 0,120,100,20 -3 line 2",
                         "1: Cell 0,140,100,20 -4 line 3", "1: Total 0,160,100,20 sum -12 max -3"}));
}

TEST_F(PageBuildTest, ChildBandFollowsEachRecord) {
  SetRows(2);
  // The Data band names its child by the string "Notes", which must match the name given to the
  // Child band below.
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows")->ChildBand = "Notes";
  AddText("Cell", 0, 20, "[ROW]");
  AddBand(rpBand::Child, "Notes", 50, 10);
  AddText("Note", 50, 10, "note [ROW]");
  // Each record takes its 20 plus the child's 10, so record 2 starts at 30 and its note at 50.
  EXPECT_EQ(Build(), (QStringList{"1: Cell 0,0,100,20 1", "1: Note 0,20,100,10 note 1", "1: Cell 0,30,100,20 2",
                                  "1: Note 0,50,100,10 note 2"}));
}

TEST_F(PageBuildTest, StretchedBandGrowsToItsTallestObject) {
  // The band is 30 high in the form, but it grows to 105 per record, so record 2's band starts at
  // 105 and its Text at 110.
  SetRows(2);
  AddBand(rpBand::MasterData, "Data", 0, 30, rpBandFlag::Stretched, "Rows");
  auto* text = AddText<StretchView>("Text", 5, 20, "[ROW]");
  text->Flags = 1;  // stretched
  text->content = 100;
  // Side has no stretch flag, so it keeps its height of 10 while the band grows around it.
  AddText("Side", 0, 10, "side [ROW]", 200);
  // The stretched object follows the band's measured height (5 + 100).
  EXPECT_EQ(Build(), (QStringList{"1: Text 0,5,100,100 1", "1: Side 200,0,100,10 side 1", "1: Text 0,110,100,100 2",
                                  "1: Side 200,105,100,10 side 2"}));
}

TEST_F(PageBuildTest, ColumnsFillDownThenAcross) {
  SetRows(7);
  // The page's column count and gap are read when the build lays out the data band.
  page->Columns = 3;
  page->ColumnGap = 20;     // width (720 - 40) / 3 = 226
  page->PaperHeight = 833;  // 300 units: three rows of 100 per column
  AddBand(rpBand::MasterData, "Data", 0, 100, 0, "Rows");
  AddText("Cell", 0, 20, "[ROW] col [COLUMN#]");
  const QStringList dump = Build();
  // Each column starts one column width plus one gap to the right of the last: 226 + 20 = 246,
  // then 492. Seven records fill 3 + 3 + 1 down each column before moving across, and COLUMN#
  // numbers the columns.
  EXPECT_EQ(dump,
            (QStringList{"1: Cell 0,0,100,20 1 col 1", "1: Cell 0,100,100,20 2 col 1", "1: Cell 0,200,100,20 3 col 1",
                         "1: Cell 246,0,100,20 4 col 2", "1: Cell 246,100,100,20 5 col 2",
                         "1: Cell 246,200,100,20 6 col 2", "1: Cell 492,0,100,20 7 col 3"}));
}

TEST_F(PageBuildTest, FormNewPageGivesEachRecordItsPage) {
  // FormNewPage puts each record on a new page, but the first record uses page 1 rather than
  // leaving it empty. Each cell is therefore at 0,0.
  AddBand(rpBand::MasterData, "Data", 0, 20, rpBandFlag::FormNewPage, "Rows");
  AddText("Cell", 0, 20, "[ROW] on [PAGE#]");
  EXPECT_EQ(Build(),
            (QStringList{"1: Cell 0,0,100,20 1 on 1", "2: Cell 0,0,100,20 2 on 2", "3: Cell 0,0,100,20 3 on 3"}));
}

TEST_F(PageBuildTest, TwoPassesKnowTheTotalPages) {
  // Only with two passes is TOTALPAGES known while page 1 is written; the first pass counts the
  // pages the second one prints.
  report.TwoPass = true;
  AddBand(rpBand::MasterData, "Data", 0, 20, rpBandFlag::FormNewPage, "Rows");
  AddText("Cell", 0, 20, "[PAGE#] of [TOTALPAGES]");
  EXPECT_EQ(Build(),
            (QStringList{"1: Cell 0,0,100,20 1 of 3", "2: Cell 0,0,100,20 2 of 3", "3: Cell 0,0,100,20 3 of 3"}));
}

TEST_F(PageBuildTest, BreakableBandSplitsItsStretchedTextAcrossPages) {
  SetRows(1);
  // The band needs both flags: Stretched lets it grow to the text's 1500, and Breaked lets it
  // split across pages instead of moving whole to a new one.
  AddBand(rpBand::MasterData, "Data", 0, 30, rpBandFlag::Stretched | rpBandFlag::Breaked, "Rows");
  auto* text = AddText<StretchView>("Text", 0, 20, "long");
  text->Flags = 1;
  text->content = 1500;
  // After has no stretch flag and lies at 10 inside the band, so it prints once, on the first
  // piece only.
  AddText("After", 10, 10, "below");  // starts on the first page
  // Usable 900 - 2: the text is cut at 898, the rest (602) continues on page 2.
  EXPECT_EQ(Build(),
            (QStringList{"1: Text 0,0,100,898 long", "1: After 0,10,100,10 below", "2: Text 0,0,100,602 long"}));
}

// Frames stretched to a stretched band's height close around each page's piece of it
// when the band is split, and reach the band's height when it fits.
TEST_F(PageBuildTest, FramesOfASplitBandFollowEachPiece) {
  struct Case {
    const char* name;
    int content;
    QStringList expected;
  };
  // Frame (top 0) and Line (top 10) are stretched objects with no text, so the dump ends in a
  // space. When the text fits, both reach the band's bottom at 100: Frame is 100 high and Line is
  // 100 - 10 = 90.
  const Case cases[] = {
      {"fits", 100, {"1: Text 0,0,100,100 long", "1: Frame 100,0,100,100 ", "1: Line 200,10,100,90 "}},
      // Usable 900 - 2: the text is cut at 898, the rest (602) continues on page 2.
      {"split",
       1500,
       {"1: Text 0,0,100,898 long", "1: Frame 100,0,100,898 ", "1: Line 200,10,100,888 ", "2: Text 0,0,100,602 long",
        "2: Frame 100,0,100,602 ", "2: Line 200,0,100,602 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page and the sink are shared by the cases, so both are emptied to keep one case's bands
    // and pages out of the next one's dump.
    page->Clear();
    sink.pages.clear();
    SetRows(1);
    AddBand(rpBand::MasterData, "Data", 0, 30, rpBandFlag::Stretched | rpBandFlag::Breaked, "Rows");
    auto* text = AddText<StretchView>("Text", 0, 20, "long");
    text->Flags = 1;
    text->content = c.content;
    // Flags = 1 marks the object stretched, as for Text. Without it, Frame and Line would keep
    // their form heights of 30 and 20.
    AddText("Frame", 0, 30, "", 100)->Flags = 1;
    AddText("Line", 10, 20, "", 200)->Flags = 1;
    EXPECT_EQ(Build(), c.expected);
  }
}

// Neither a band taller than a page nor an object taller than a page takes pages for
// ever: each is printed clipped on a fresh page.
TEST_F(PageBuildTest, TooTallBandsAndObjectsEndOnAFreshPage) {
  struct Case {
    const char* name;
    int flags;
  };
  // The plain and the breakable band must end with the same dump, so Breaked does not make the
  // 2000-high band continue over later pages.
  for (const Case& c : {Case{"plain band", 0}, Case{"breakable band", rpBandFlag::Breaked}}) {
    SCOPED_TRACE(c.name);
    page->Clear();
    sink.pages.clear();
    SetRows(2);
    AddBand(rpBand::PageHeader, "Header", 0, 50, OnFirstPage);
    AddText("Title", 0, 10, "head");
    // The band is 2000 high, more than a whole page, so no page can ever hold it.
    AddBand(rpBand::MasterData, "Data", 100, 2000, c.flags, "Rows");
    AddText("Huge", 100, 2000, "[ROW]");
    const QStringList dump = Build();
    // Each record gets its own page below the 50-high header. Huge is cut to 848, which is 900
    // less the 50 of header and the 2 held back as in the split tests. Record 2 then starts page 2
    // instead of continuing record 1's band.
    EXPECT_EQ(dump, (QStringList{"1: Title 0,0,100,10 head", "1: Huge 0,50,100,848 1", "2: Title 0,0,100,10 head",
                                 "2: Huge 0,50,100,848 2"}));
  }
}

}  // namespace

namespace {

TEST_F(PageBuildTest, MasterWithEmptyDetailPrintsOnlyWithPrintIfSubsetEmpty) {
  TrpUserDataset* details = AddDataset(QStringLiteral("Details"));
  const QList<int> perMaster = {2, 0, 1};
  // Each time the detail set goes to its first record, it is given as many records as the current
  // master's entry: 2, 0, then 1. QList::value gives 0 past the end, so a fourth master would have
  // none.
  details->OnFirst = [&] { details->SetRangeEndCount(perMaster.value(rows->RecNo())); };
  for (bool printIfEmpty : {false, true}) {
    SCOPED_TRACE(printIfEmpty);
    page->Clear();
    sink.pages.clear();
    // Master 2 has no detail records, so this flag alone decides whether its band prints.
    AddBand(rpBand::MasterData, "Master", 0, 20, printIfEmpty ? rpBandFlag::PrintIfSubsetEmpty : 0, "Rows");
    AddText("M", 0, 20, "master [ROW]");
    AddBand(rpBand::DetailData, "Detail", 30, 10, 0, "Details");
    AddText("D", 30, 10, "detail");
    AddBand(rpBand::MasterFooter, "End", 60, 10);
    AddText("F", 60, 10, "masters [COUNT(Master)]");
    // Master 1 takes 0 to 20 and its two details 20 to 40, so the next master starts at 40.
    QStringList expected{"1: M 0,0,100,20 master 1", "1: D 0,20,100,10 detail", "1: D 0,30,100,10 detail"};
    // y is where master 3 starts. It is 40 when master 2 is skipped and 60 when master 2's 20 are
    // printed.
    int y = 40;
    if (printIfEmpty) {
      expected << "1: M 0,40,100,20 master 2";
      y += 20;
    }
    expected << QStringLiteral("1: M 0,%1,100,20 master 3").arg(y)
             << QStringLiteral("1: D 0,%1,100,10 detail").arg(y + 20)
             << QStringLiteral("1: F 0,%1,100,10 masters %2").arg(y + 30).arg(printIfEmpty ? 3 : 2);
    EXPECT_EQ(Build(), expected);
  }
}

}  // namespace

namespace {

TEST_F(PageBuildTest, PaperRefusedByThePrinterIsRetriedAsAUserSize) {
  std::vector<TrpPaper> asked;
  // The setter refuses every size but 256. The first request, for size 9, fails, and the page must
  // then ask again for 256.
  rpSetPaperSetter([&](TrpPaper& paper) {
    asked.push_back(paper);
    if (paper.size != 256) return false;
    // Changing the width here stands for the printer answering with its own value. The page must
    // take this width, not the 2100 it asked for.
    paper.width = 1000;  // the printer rounds
    return true;
  });
  page->ChangePaper(9, 2100, 2970, 3, 1);
  // The setter is global and its lambda holds `asked` by reference, so it is cleared before
  // `asked` goes out of scope and before any later test changes paper.
  rpSetPaperSetter({});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].size, 256);
  // On the retry the bin is -1, and the page keeps it.
  EXPECT_EQ(asked[1].bin, -1);
  EXPECT_EQ(page->PaperSize, 256);
  EXPECT_EQ(page->PaperWidth, 1000);
  // The height and orientation asked for survive the retry unchanged; only the width comes back
  // changed from the setter.
  EXPECT_EQ(page->PaperHeight, 2970);
  EXPECT_EQ(page->Orientation, 1);
  EXPECT_EQ(page->Bin, -1);
}

TEST_F(PageBuildTest, PageSizeAndMarginNamesForScripts) {
  page->PaperWidth = 2100;
  // Script names are not case-sensitive, and "width" reads the paper size in the units the comment
  // shows: 2100 gives 756.
  EXPECT_EQ(page->GetPropValue("width").ToInteger(), 756);  // 210 mm * 3.6
  page->SetPropValue("WIDTH", TrpValue(360));
  // Writing goes the other way: 360 units make 100 mm, stored as 1000.
  EXPECT_EQ(page->PaperWidth, 1000);
  page->SetPropValue("StretchToPrintable", TrpValue(false));
  // StretchToPrintable false is stored in UseMargins as -1.
  EXPECT_EQ(page->UseMargins, -1);
  page->MarginBottom = 50;
  // While a build runs the bottom limit is the effective one: above the page footer.
  // The paper the script set went through the printer, so the limit is in the printer's
  // units: its 250 mm are 902 of them (not the page's 900).
  AddBand(rpBand::PageFooter, "Footer", 500, 100, OnFirstPage | OnLastPage);
  AddText("Limit", 500, 10, "[PAGE1.BOTTOMMARGIN]");
  WireParserToReport(report);
  // The limit is the printer's 902, less the bottom margin of 50, less the footer's 100: 752. The
  // footer band starts there too, so Limit prints at 752.
  EXPECT_EQ(Build(), (QStringList{"1: Limit 0,752,100,10 752"}));
  // Outside a build, the property again gives the margin as set, 50, not the effective limit.
  EXPECT_EQ(page->GetPropValue("BOTTOMMARGIN").ToInteger(), 50);
}

}  // namespace

namespace {

TEST_F(PageBuildTest, SubReportPrintsItsPageAtItsPlaceAndBreaksWithTheHostPage) {
  SetRows(1);
  TrpUserDataset* items = AddDataset(QStringLiteral("Items"));
  items->SetRangeEndCount(4);
  NumberRecordsAs(QStringLiteral("ITEM"), items);
  AddBand(rpBand::MasterData, "Data", 0, 50, 0, "Rows");
  AddText("M", 0, 10, "M [ROW]");
  auto* sub = static_cast<TrpSubReportView*>(page->Add(std::make_unique<TrpSubReportView>()));
  sub->SetGeometry(300, 20, 200, 20);
  // SubPage = 1 selects the report's second page, the one added just below, whose bands the
  // sub-report prints at its own place.
  sub->SubPage = 1;
  TrpPage* subPage = report.AddPage();
  subPage->UseMargins = 0;
  subPage->PaperWidth = 2000;
  subPage->PaperHeight = 2500;
  // From here on AddBand and AddText go to the sub-report's page, not to the host page.
  page = subPage;
  AddBand(rpBand::MasterData, "ItemData", 0, 300, 0, "Items");
  AddText("I", 0, 10, "I [ITEM]");
  // Two items of 300 fit below y 20 on a page of 900; the rest go to the next page.
  EXPECT_EQ(Build(), (QStringList{"1: M 0,0,100,10 M 1", "1: I 300,20,100,10 I 1", "1: I 300,320,100,10 I 2",
                                  "2: I 300,0,100,10 I 3", "2: I 300,300,100,10 I 4"}));
}

TEST_F(PageBuildTest, SubReportShowingItsOwnPageIsLeftOut) {
  SetRows(1);
  AddBand(rpBand::MasterData, "Data", 0, 50, 0, "Rows");
  AddText("M", 0, 10, "M [ROW]");
  auto* sub = static_cast<TrpSubReportView*>(page->Add(std::make_unique<TrpSubReportView>()));
  sub->SetGeometry(300, 20, 200, 20);
  // SubPage = 0 points at the very page that holds the sub-report. The build prints nothing for
  // it, so the dump has only the master row.
  sub->SubPage = 0;
  EXPECT_EQ(Build(), (QStringList{"1: M 0,0,100,10 M 1"}));
}

}  // namespace

namespace {

// A cell as tall as ten units per column number.
class ColumnHeightView : public TestTextView {
public:
  int CalcHeight() override {
    // Each cell asks for 10 times the current COL: 10, 20 and 30 for the three columns.
    return 10 * static_cast<int>(Context().Parser().Calc(QStringLiteral("COL")).ToInteger());
  }
  // MinHeight stays at 10 whatever COL is.
  int MinHeight() override { return 10; }
};

TEST_F(PageBuildTest, CrossTabPrintsOneColumnPerRecordBetweenHeaderAndFooter) {
  SetRows(2);
  TrpUserDataset* columns = AddDataset(QStringLiteral("Cols"));
  columns->SetRangeEndCount(3);
  NumberRecordsAs(QStringLiteral("COL"), columns);
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
  // Cross bands are laid out by their geometry across the page: names at x 0 to 100, data from 100
  // in steps of 80, footer 100 wide.
  AddBand(rpBand::CrossHeader, "Names", 0, 900)->SetGeometry(0, 0, 100, 900);
  AddBand(rpBand::CrossData, "Columns", 0, 900, 0, "Cols")->SetGeometry(100, 0, 80, 900);
  AddBand(rpBand::CrossFooter, "Totals", 0, 900)->SetGeometry(180, 0, 100, 900);
  AddText("Name", 0, 20, "row [ROW]");
  // An object belongs to the cross band its left falls in: Name at 0, Cell at 100, End at 180.
  AddText("Cell", 0, 20, "[ROW].[COL]", 100)->Width = 80;
  AddText("End", 0, 20, "end", 180);
  // Each Data record prints a row across the page: the header, one 80-wide cell per Cols record
  // (100, 180, 260), then the footer right after the last cell at 100 + 3 * 80 = 340. Row 2
  // repeats this at y 20.
  EXPECT_EQ(Build(), (QStringList{"1: Name 0,0,100,20 row 1", "1: Cell 100,0,80,20 1.1", "1: Cell 180,0,80,20 1.2",
                                  "1: Cell 260,0,80,20 1.3", "1: End 340,0,100,20 end", "1: Name 0,20,100,20 row 2",
                                  "1: Cell 100,20,80,20 2.1", "1: Cell 180,20,80,20 2.2", "1: Cell 260,20,80,20 2.3",
                                  "1: End 340,20,100,20 end"}));
}

}  // namespace

namespace {

TEST_F(PageBuildTest, GroupHeaderRepeatsOnTheNextPageAndLineThroughRunsOn) {
  SetRows(5);
  groups = {"A", "A", "B", "B", "B"};
  // At 120 units per page, page 1 holds exactly six 20-high bands: header A, two cells, header B
  // and two cells.
  page->PaperHeight = 333;  // 120 units
  AddBand(rpBand::GroupHeader, "GroupHead", 0, 20, rpBandFlag::RepeatHeader, "[GRP]");
  AddText("Key", 0, 20, "[GRP]");
  AddBand(rpBand::MasterData, "Data", 30, 20, 0, "Rows");
  AddText("Cell", 30, 20, "[LINE#]/[LINETHROUGH#]");
  // LINE# restarts in each group while LINETHROUGH# keeps counting, 1 to 5. Group B, cut by the
  // page break, prints its header again at the top of page 2 because of RepeatHeader.
  EXPECT_EQ(Build(), (QStringList{"1: Key 0,0,100,20 A", "1: Cell 0,20,100,20 1/1", "1: Cell 0,40,100,20 2/2",
                                  "1: Key 0,60,100,20 B", "1: Cell 0,80,100,20 1/3", "1: Cell 0,100,100,20 2/4",
                                  "2: Key 0,0,100,20 B", "2: Cell 0,20,100,20 3/5"}));
}

TEST_F(PageBuildTest, PageWithPrintToPrevPageContinuesOnTheLastPreparedPage) {
  SetRows(2);
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
  AddText("Cell", 0, 20, "first [ROW]");
  TrpPage* second = report.AddPage();
  second->UseMargins = 0;
  second->PaperWidth = 2000;
  second->PaperHeight = 2500;
  // With PrintToPrevPage set, this page does not start a new prepared page. Its bands continue
  // below what page 1 left, so the title prints at 40, after the two 20-high cells.
  second->PrintToPrevPage = -1;
  page = second;
  AddBand(rpBand::ReportTitle, "Title", 0, 30);
  AddText("Next", 0, 30, "second");
  EXPECT_EQ(Build(),
            (QStringList{"1: Cell 0,0,100,20 first 1", "1: Cell 0,20,100,20 first 2", "1: Next 0,40,100,30 second"}));
}

}  // namespace

namespace {

// Forms whose bands would start pages from within starting a page, or print each other
// for ever: the build ends, every record printed once (none where the headers leave no
// room on the page at all).
TEST_F(PageBuildTest, FormsThatCouldLoopStillEnd) {
  struct Case {
    const char* name;
    std::function<void(PageBuildTest&)> form;
    // Most cases must still print all three records. Only a case that leaves no room for records
    // sets this to 0.
    int cells = 3;
  };
  const std::vector<Case> cases = {
      {"page header taller than the page",
       [](PageBuildTest& t) {
         // A stretched header taller than the page would otherwise need a new page before it could
         // finish, and that page would start with the same header.
         t.AddBand(rpBand::PageHeader, "Header", 0, 2000, rpBandFlag::Stretched);
         t.AddText("Title", 0, 2000, "head");
       }},
      {"page header asking for a new page after it",
       [](PageBuildTest& t) {
         // A header asking for a new page after itself would start a page from within starting
         // one.
         t.AddBand(rpBand::PageHeader, "Header", 0, 10, rpBandFlag::FormNewPage);
         t.AddText("Title", 0, 10, "head");
       }},
      {"page header whose child is taller than the page",
       [](PageBuildTest& t) {
         t.AddBand(rpBand::PageHeader, "Header", 0, 10)->ChildBand = "More";
         t.AddText("Title", 0, 10, "head");
         // The child is placed far below every other band's top so it is not taken for part of the
         // header's area.
         t.AddBand(rpBand::Child, "More", 3000, 2000, rpBandFlag::Breaked);
         t.AddText("Huge", 3000, 2000, "more");
       }},
      {"column header taller than the page",
       [](PageBuildTest& t) {
         // Columns is reset to 1 in the loop, because this case alone changes it on the shared
         // page.
         t.page->Columns = 2;
         t.AddBand(rpBand::ColumnHeader, "Cols", 0, 2000);
         t.AddText("Title", 0, 2000, "cols");
       },
       0},
      {"child bands naming each other",
       [](PageBuildTest& t) {
         // A and B name each other, so following child bands without a stop would print A, B, A,
         // ... for ever.
         t.AddBand(rpBand::Child, "A", 5000, 10)->ChildBand = "B";
         t.AddBand(rpBand::Child, "B", 6000, 10)->ChildBand = "A";
         t.AddText("InA", 5000, 10, "a");
         // Data exists at this point because the loop adds it before calling the case's form.
         static_cast<TrpBandView*>(t.page->FindObject("Data"))->ChildBand = "A";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page->Clear();
    page->Columns = 1;
    sink.pages.clear();
    SetRows(3);
    // The data band is placed at 2500, below every band a case adds except the children at 3000
    // and up, so the forms don't overlap it.
    AddBand(rpBand::MasterData, "Data", 2500, 100, 0, "Rows");
    AddText("Cell", 2500, 10, "[ROW]");
    c.form(*this);
    const QStringList dump = Build();
    // Four pages is the bound the test allows; a build that looped would exceed it or never
    // return.
    EXPECT_LE(sink.Count(), 4) << dump.join(u'\n').toStdString();
    // Only Cell lines are counted, so headers printed on extra pages don't change the result.
    EXPECT_EQ(dump.filter(QStringLiteral("Cell")).size(), c.cells) << dump.join(u'\n').toStdString();
  }
}

}  // namespace

namespace {

TEST_F(PageBuildTest, DataBandInSeveralColumnsLaysRecordsAcrossThenDown) {
  SetRows(4);
  auto* data = AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
  // The band's own columns, unlike the page's, place records across first: x 0, then 200 + 20 =
  // 220, then 440, and the fourth record starts a new row at y 20.
  data->Columns = 3;
  data->ColumnWidth = 200;
  data->ColumnGap = 20;
  AddText("Cell", 0, 20, "[ROW]");
  AddBand(rpBand::MasterFooter, "End", 50, 10);
  AddText("Total", 50, 10, "end");
  // The footer follows the last row, at 40, not after the last column.
  EXPECT_EQ(Build(), (QStringList{"1: Cell 0,0,100,20 1", "1: Cell 220,0,100,20 2", "1: Cell 440,0,100,20 3",
                                  "1: Cell 0,20,100,20 4", "1: Total 0,40,100,10 end"}));
}

}  // namespace

namespace {

TEST_F(PageBuildTest, PageScriptsRunBeforeTheirPageIsFormed) {
  SetRows(1);
  // The dialog page is added after the printed page, yet the dump needs its script to have run
  // first: run after the page's script, it would overwrite Greeting with 'hello' alone.
  TrpPage* dialog = report.AddPage();
  dialog->PageType = rpPageType::Dialog;
  dialog->Script = QStringList{"Greeting := 'hello'"};
  page->Script = QStringList{"Greeting := Greeting + ' page'"};
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
  AddText("Cell", 0, 20, "[Greeting]");
  EXPECT_EQ(Build(), (QStringList{"1: Cell 0,0,100,20 hello page"}));
}

TEST_F(PageBuildTest, PageKnowsItsPlaceInTheReportAndRunsScriptsAsItsOwn) {
  SetRows(1);
  // The dialog page comes first in the report, so the printed page is the report's second.
  page->PageType = rpPageType::Dialog;  // the first page is a dialog page without controls
  page = report.AddPage();
  page->UseMargins = 0;
  page->PaperWidth = 2000;
  page->PaperHeight = 2500;
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
  AddText("Cell", 0, 20, "[Greeting]");
  int position = 0;
  TrpReportBuild build(report, sink, &owner);
  // The handler replaces the automatic band loop, so it must move the data set to its first record
  // itself before showing the data band.
  build.OnManualBuild = [&](TrpPage& built) {
    TrpPageRun& run = *built.Run;
    position = run.PageNumber;
    run.ExecuteScript({"Greeting := 'from the page'"});
    // A script that does not compile is counted in CalcErrors and not run, so Greeting keeps the
    // value from the line before.
    run.ExecuteScript({"Greeting := ('broken'"});  // does not compile: reported, not run
    rows->First();
    run.ShowBand(run.Band(rpBand::MasterData));
  };
  build.BuildPages();
  // PageNumber counts the dialog page, so the printed page is number 2.
  EXPECT_EQ(position, 2);
  EXPECT_EQ(build.CalcErrors.size(), 1);
  EXPECT_EQ(Read(), (QStringList{"1: Cell 0,0,100,20 from the page"}));
}

}  // namespace

namespace {

TEST_F(PageBuildTest, BandScriptsRequestNewPagesAndStopTheReport) {
  struct Case {
    const char* script;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"if ROW = 2 then NewPage", {"1: Cell 0,0,100,20 1", "2: Cell 0,0,100,20 2", "2: Cell 0,20,100,20 3"}},
      {"if ROW = 2 then StopReport", {"1: Cell 0,0,100,20 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    page->Clear();
    sink.pages.clear();
    AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows")->Script = QStringList{QString::fromUtf8(c.script)};
    AddText("Cell", 0, 20, "[ROW]");
    EXPECT_EQ(Build(), c.expected);
  }
}

}  // namespace

namespace {

TEST_F(PageBuildTest, BadExpressionIsReportedAndEndsOnlyItsBandsObjects) {
  SetRows(2);
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
  // The expression fails once for each of the two records, giving the two errors below.
  AddText("Bad", 0, 20, "[1 +]");
  AddText("After", 0, 20, "after", 200);
  AddBand(rpBand::MasterFooter, "End", 50, 10);
  AddText("Total", 50, 10, "end");
  TrpReportBuild build(report, sink, &owner);
  build.BuildPages();
  // The count of 2 shows the error is reported each time the band prints, not only once.
  EXPECT_EQ(build.CalcErrors.size(), 2);
  // The bad expression ends its band's objects: After, in the same band, never prints, but the
  // footer does, so exactly one page is formed.
  ASSERT_EQ(sink.Count(), 1);
  QBuffer buffer(sink.pages[0].get());
  buffer.open(QIODevice::ReadOnly);
  // A prepared page is a stream of objects, each starting with its type byte; the only one must be
  // a memo.
  ASSERT_EQ(rpReadByte(buffer), rpObjectType::Memo);
  TestTextView view;
  view.PreparedMode = true;
  // PreparedMode makes the view read the page's stored form of the memo.
  view.ReadFromStream(buffer, kRpStreamVersion);
  EXPECT_EQ(view.Memo, QStringList{"end"});
  // Nothing follows the footer's memo, so neither record wrote Bad or After.
  EXPECT_TRUE(buffer.atEnd());
}

}  // namespace

namespace {

TEST_F(PageBuildTest, EmptyMasterDataFormsNoPageUnlessPrintIfEmpty) {
  SetRows(0);
  AddBand(rpBand::ReportTitle, "Title", 0, 20);
  AddText("Name", 0, 20, "title");
  // With no data set named, the band reads build.ReportDataset, which is given the empty rows set
  // below.
  AddBand(rpBand::MasterData, "Data", 50, 20);  // reads the report's own data set
  for (bool printIfEmpty : {true, false}) {
    SCOPED_TRACE(printIfEmpty);
    sink.pages.clear();
    TrpReportBuild build(report, sink, &owner);
    build.ReportDataset = rows;
    // With an empty report data set, this flag alone decides whether a page is formed, even with a
    // title to print.
    build.PrintIfEmpty = printIfEmpty;
    build.BuildPages();
    EXPECT_EQ(sink.Count(), printIfEmpty ? 1 : 0);
  }
}

}  // namespace

namespace {

TEST_F(PageBuildTest, NumberAsDataSourceGivesThatManyRecords) {
  // A number in place of a data set name gives that many records, here two.
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "2");
  AddText("Cell", 0, 20, "line [LINE#]");
  EXPECT_EQ(Build(), (QStringList{"1: Cell 0,0,100,20 line 1", "1: Cell 0,20,100,20 line 2"}));
}

TEST_F(PageBuildTest, GroupWithFormNewPageStartsEachGroupOnItsPage) {
  SetRows(3);
  groups = {"A", "B", "B"};
  // FormNewPage on the group header starts each group after the first on a new page; group A still
  // starts page 1.
  AddBand(rpBand::GroupHeader, "GroupHead", 0, 20, rpBandFlag::FormNewPage, "[GRP]");
  AddText("Key", 0, 20, "[GRP]");
  AddBand(rpBand::MasterData, "Data", 30, 20, 0, "Rows");
  AddText("Cell", 30, 20, "[ROW]");
  AddBand(rpBand::GroupFooter, "GroupFoot", 60, 20);
  AddText("Total", 60, 20, "n [COUNT(Data)]");
  // Each group's footer counts only its own records: 1 for A and 2 for B.
  EXPECT_EQ(Build(), (QStringList{"1: Key 0,0,100,20 A", "1: Cell 0,20,100,20 1", "1: Total 0,40,100,20 n 1",
                                  "2: Key 0,0,100,20 B", "2: Cell 0,20,100,20 2", "2: Cell 0,40,100,20 3",
                                  "2: Total 0,60,100,20 n 2"}));
}

}  // namespace

namespace {

TEST_F(PageBuildTest, StretchedBandWithCrossTabCellsTakesItsTallestColumn) {
  SetRows(2);
  TrpUserDataset* columns = AddDataset(QStringLiteral("Cols"));
  columns->SetRangeEndCount(3);
  NumberRecordsAs(QStringLiteral("COL"), columns);
  AddBand(rpBand::MasterData, "Data", 0, 20, rpBandFlag::Stretched, "Rows");
  AddBand(rpBand::CrossData, "Columns", 0, 900, 0, "Cols")->SetGeometry(100, 0, 80, 900);
  AddText("Name", 0, 20, "row [ROW]");
  // The stretched cells measure 10, 20 and 30, and the band grows to the tallest.
  auto* cell = AddText<ColumnHeightView>("Cell", 0, 10, "[COL]", 100);
  cell->Width = 80;
  cell->Flags = 1;
  // Every cell of a row takes the band's measured height of 30, not its own, and row 2 starts at
  // 30.
  EXPECT_EQ(Build(), (QStringList{"1: Name 0,0,100,20 row 1", "1: Cell 100,0,80,30 1", "1: Cell 180,0,80,30 2",
                                  "1: Cell 260,0,80,30 3", "1: Name 0,30,100,20 row 2", "1: Cell 100,30,80,30 1",
                                  "1: Cell 180,30,80,30 2", "1: Cell 260,30,80,30 3"}));
}

}  // namespace

namespace {

// Ten columns of 80 from x 100 on a page 720 wide: seven fit, the rest and the totals go
// on one page to the right, which both rows share, with its own header and footer
// ([PAGE#] 2 there).
TEST_F(PageBuildTest, CrossTabColumnsBeyondThePageWidthGoOnAPageToTheRight) {
  SetRows(2);
  TrpUserDataset* columns = AddDataset(QStringLiteral("Cols"));
  columns->SetRangeEndCount(10);
  NumberRecordsAs(QStringLiteral("COL"), columns);
  std::vector<int> widthsAsked;
  AddBand(rpBand::PageHeader, "Header", 0, 20, OnFirstPage);
  AddText("Title", 0, 20, "head [PAGE#]", 300);  // right of the cross bands
  AddBand(rpBand::MasterData, "Data", 30, 20, 0, "Rows");
  AddBand(rpBand::PageFooter, "Footer", 300, 20, OnFirstPage | OnLastPage);
  AddText("PageNo", 300, 20, "foot [PAGE#]", 600);
  AddBand(rpBand::CrossHeader, "Names", 0, 200)->SetGeometry(0, 0, 100, 200);
  AddBand(rpBand::CrossData, "Columns", 0, 200, 0, "Cols")->SetGeometry(100, 0, 80, 200);
  AddBand(rpBand::CrossFooter, "Totals", 0, 200)->SetGeometry(180, 0, 100, 200);
  AddText("Name", 30, 20, "row [ROW]");
  AddText("Cell", 30, 20, "[ROW].[COL]", 100)->Width = 80;
  AddText("End", 30, 20, "end", 180);
  // Both passes of a two-pass report open the sheet anew.
  report.TwoPass = true;
  TrpReportBuild build(report, sink, &owner);
  // The callback is counted, not used; the second argument is ignored here.
  build.OnPrintColumn = [&](int column, int&) { widthsAsked.push_back(column); };
  build.BuildPages();
  QStringList expected{"1: Title 300,0,100,20 head 1"};
  QStringList right{"2: Title 300,0,100,20 head 2"};
  for (int row = 1; row <= 2; ++row) {
    const int y = 20 * row;
    expected << QStringLiteral("1: Name 0,%1,100,20 row %2").arg(y).arg(row);
    for (int col = 1; col <= 7; ++col)
      expected << QStringLiteral("1: Cell %1,%2,80,20 %3.%4").arg(100 + 80 * (col - 1)).arg(y).arg(row).arg(col);
    for (int col = 8; col <= 10; ++col)
      right << QStringLiteral("2: Cell %1,%2,80,20 %3.%4").arg(80 * (col - 8)).arg(y).arg(row).arg(col);
    // The totals follow the last column, at 3 * 80 = 240.
    right << QStringLiteral("2: End 240,%1,100,20 end").arg(y);
  }
  // The footers at 880 (900 - 20) carry each page's own number, so the right page counts as page
  // 2.
  expected << "1: PageNo 600,880,100,20 foot 1";
  right << "2: PageNo 600,880,100,20 foot 2";
  // The pages are filled row by row, both at a time: compared page by page.
  const QStringList dump = Read();
  EXPECT_EQ(dump.filter(QRegularExpression("^1: ")), expected);
  EXPECT_EQ(dump.filter(QRegularExpression("^2: ")), right);
  EXPECT_EQ(sink.Count(), 2);
  // 10 columns times 2 rows in each of the 2 passes give 40 calls.
  EXPECT_EQ(widthsAsked.size(), 40u) << "once per column and row in each pass";
}

// A column wider than the page prints alone on its page, clipped: the sheets end.
TEST_F(PageBuildTest, CrossTabColumnWiderThanThePagePrintsOnePerPage) {
  SetRows(1);
  TrpUserDataset* columns = AddDataset(QStringLiteral("Cols"));
  columns->SetRangeEndCount(3);
  NumberRecordsAs(QStringLiteral("COL"), columns);
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
  // The column is 1000 wide, more than the page's 720, so no two columns can share a page.
  AddBand(rpBand::CrossData, "Columns", 0, 200, 0, "Cols")->SetGeometry(0, 0, 1000, 200);
  AddText("Cell", 0, 20, "[COL]")->Width = 1000;
  // Each column gets a page to itself, so three columns take three pages and the build ends.
  EXPECT_EQ(Build(), (QStringList{"1: Cell 0,0,1000,20 1", "2: Cell 0,0,1000,20 2", "3: Cell 0,0,1000,20 3"}));
}

TEST_F(PageBuildTest, MultipleReportFormsItsPagesOncePerRecordOfTheReportDataSet) {
  SetRows(2);
  TrpUserDataset* customers = AddDataset(QStringLiteral("Customers"));
  customers->SetRangeEndCount(3);
  NumberRecordsAs(QStringLiteral("CUSTOMER"), customers);
  AddBand(rpBand::ReportTitle, "Title", 0, 20);
  AddText("Who", 0, 20, "customer [CUSTOMER]");
  AddBand(rpBand::MasterData, "Data", 50, 20, 0, "Rows");
  AddText("Cell", 50, 20, "[ROW]");
  TrpReportBuild build(report, sink, &owner);
  // With MultipleReport set, the whole form is printed once per record of this set, each time on a
  // new page.
  build.ReportDataset = customers;
  build.MultipleReport = true;
  build.BuildPages();
  QStringList expected;
  for (int p = 1; p <= 3; ++p) {
    // Each customer's run prints its own title and both data rows from 0 again on a new page, and
    // the page number follows the customer: page 2 for customer 2.
    expected << QStringLiteral("%1: Who 0,0,100,20 customer %1").arg(p)
             << QStringLiteral("%1: Cell 0,20,100,20 1").arg(p) << QStringLiteral("%1: Cell 0,40,100,20 2").arg(p);
  }
  EXPECT_EQ(Read(), expected);
}

TEST_F(PageBuildTest, ManualBuildLeavesTheBandsToItsHandler) {
  SetRows(3);
  AddBand(rpBand::ReportTitle, "Title", 0, 20);
  AddText("Name", 0, 20, "title");
  AddBand(rpBand::PageHeader, "Header", 30, 20, OnFirstPage);
  AddText("Head", 30, 20, "head [PAGE#]");
  AddBand(rpBand::MasterData, "Data", 60, 20, 0, "Rows");
  AddText("Cell", 60, 20, "[ROW]");
  AddBand(rpBand::PageFooter, "Footer", 300, 20, OnFirstPage | OnLastPage);
  AddText("Foot", 300, 20, "foot");
  int calls = 0;
  {
    // The build is confined to this block, so it has ended and is destroyed before the pages are
    // read.
    TrpReportBuild build(report, sink, &owner);
    build.OnManualBuild = [&](TrpPage& built) {
      ++calls;
      TrpPageRun& run = *built.Run;
      run.ShowBand(run.Band(rpBand::ReportTitle));
      for (rows->First(); !rows->Eof(); rows->Next()) {
        // RecNo counts from 0, so the third record starts page 2.
        if (rows->RecNo() == 2) run.NewPage();
        run.ShowBand(run.Band(rpBand::MasterData));
      }
    };
    build.BuildPages();
  }
  EXPECT_EQ(calls, 1);
  // No header on the first page but the one a new page prints; the data loop, the
  // summary and the last page footer are the handler's.
  EXPECT_EQ(Read(), (QStringList{"1: Name 0,0,100,20 title", "1: Cell 0,20,100,20 1", "1: Cell 0,40,100,20 2",
                                 "1: Foot 0,880,100,20 foot", "2: Head 0,0,100,20 head 2", "2: Cell 0,20,100,20 3"}));
}

TEST_F(PageBuildTest, ObjectOutsideEveryBandPrintsAtItsPlaceOnTheFormedPage) {
  SetRows(2);
  AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
  AddText("Cell", 0, 20, "Row [ROW]");
  AddText("Stamp", 500, 20, "draft");
  // Stamp lies at 500, below the only band's area of 0 to 20. It is written first, at its place on
  // the page, before any band.
  EXPECT_EQ(Build(), (QStringList{"1: Stamp 0,500,100,20 draft", "1: Cell 0,0,100,20 Row 1", "1: Cell 0,20,100,20 Row 2"}));
}

// Records the memos it is told about.
class NoticeView : public TestTextView {
public:
  QStringList notices;
  // Memo1 is joined with '|', so each memo gives one entry however many lines it has.
  void OnMemoPrinted(TrpView& memo) override { notices << memo.Memo1.join(u'|'); }
};

TEST_F(PageBuildTest, ViewsAskingForNoticesHearOfEveryMemoWritten) {
  for (const bool twoPass : {false, true}) {
    SCOPED_TRACE(twoPass ? "two passes" : "one pass");
    // Each pass starts from an empty report, so the views and notices of the previous pass are
    // gone.
    report.Clear();
    page = report.AddPage();
    page->UseMargins = 0;
    sink.pages.clear();
    report.TwoPass = twoPass;
    SetRows(2);
    AddBand(rpBand::MasterData, "Data", 0, 20, 0, "Rows");
    AddText("Cell", 0, 20, "Row [ROW]");
    auto* listener = AddText<NoticeView>("Listener", 500, 20, "");
    // Only a view with this flag is told of memos; Deaf, without it, must hear nothing.
    listener->Flags = rpViewFlag::WantsMemoNotice;
    listener->Visible = false;  // hears, prints nothing
    auto* deaf = AddText<NoticeView>("Deaf", 500, 20, "");
    deaf->Visible = false;
    Build();
    // Each pass writes the memos once; the list is not filled twice.
    const QStringList pass = {"Row 1", "Row 2"};
    // Two passes write the memos twice, so the notices are the one-pass list repeated, not a list
    // grown on every call.
    EXPECT_EQ(listener->notices, twoPass ? pass + pass : pass);
    EXPECT_TRUE(deaf->notices.isEmpty());
  }
}

TEST_F(PageBuildTest, NumericCrossSourceWithoutColumnsTakesTheMostColumnsOfARow) {
  const struct {
    const char* sources;
    int columns;
    int headerCells;
  } cases[] = {
      {"Head=0;Data=Cols", 3, 3},  // the header row, printed first, still gets every column
      {"Head=0;Data=Cols", 0, 0},
      {"Head=2;Data=Cols", 3, 2},      // a number that gives columns is its own count
      {"Head=Blank;Data=Cols", 3, 0},  // an empty named data set is not retried
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 with %2 columns").arg(QString::fromLatin1(c.sources)).arg(c.columns).toStdString());
    report.Clear();
    page = report.AddPage();
    page->UseMargins = 0;
    sink.pages.clear();
    SetRows(2);
    // The data sets from the previous case are removed by name so that each case adds one Cols and
    // one Blank, with that case's counts.
    delete owner.findChild<QObject*>(QStringLiteral("Cols"));
    delete owner.findChild<QObject*>(QStringLiteral("Blank"));
    AddDataset(QStringLiteral("Cols"))->SetRangeEndCount(c.columns);
    AddDataset(QStringLiteral("Blank"))->SetRangeEndCount(0);
    AddBand(rpBand::MasterHeader, "Head", 0, 20);
    AddBand(rpBand::MasterData, "Data", 30, 20, 0, "Rows");
    // The source gives each band its own data: the header band's cells come from the part before
    // the semicolon, the data band's from Cols.
    AddBand(rpBand::CrossData, "Columns", 0, 900, 0, c.sources)->SetGeometry(100, 0, 80, 900);
    AddText("Title", 0, 20, "title", 100)->Width = 80;
    AddText("Cell", 30, 20, "cell", 100)->Width = 80;
    const QStringList dump = Build();
    EXPECT_EQ(dump.filter(QStringLiteral(": Title ")).size(), c.headerCells);
    // Each of the two data rows prints one cell per Cols record.
    EXPECT_EQ(dump.filter(QStringLiteral(": Cell ")).size(), 2 * c.columns);
  }
}

}  // namespace
