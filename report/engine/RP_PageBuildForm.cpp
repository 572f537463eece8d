// The build's outer loops: passes over the report's pages, forming one page, and the
// data loop that walks data bands over their data sets with group breaks.
#include "report/engine/RP_BandView.h"
#include "report/engine/RP_Class.h"
#include "report/engine/RP_DSet.h"
#include "report/engine/RP_Errors.h"
#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Globals.h"
#include "report/engine/RP_MemoView.h"
#include "report/engine/RP_Page.h"
#include "report/engine/RP_PageBuild.h"

#include <QBuffer>

namespace {

// The first pass of a two-pass build only counts pages: its records go nowhere.
class CountingSink : public TrpPageSink {
public:
  // Add hands back the count before incrementing it, so the first page added gets index 0 and
  // AddPreparedPage sets PrepPage the same way the final pass will; no page data is kept.
  int Add(const TrpPage&) override { return count_++; }
  // Every call empties the one in-memory buffer and rewinds it, so each page written in the
  // counting pass overwrites the previous one instead of piling up.
  QIODevice& PageStream(int) override {
    buffer_.buffer().clear();
    buffer_.seek(0);
    return buffer_;
  }
  int Count() const override { return count_; }
  // PageStream never opens the buffer, so it has to be open for reading and writing before the
  // first call.
  CountingSink() { buffer_.open(QIODevice::ReadWrite); }

private:
  int count_ = 0;
  QBuffer buffer_;
};

}  // namespace

// The sink is held by pointer so that RunPass can swap in a CountingSink for the first pass and
// put the real sink back afterwards.
TrpReportBuild::TrpReportBuild(TrpReport& report, TrpPageSink& sink, QObject* owner)
    : report_(report), sink_(&sink), owner_(owner) {}

// End does nothing unless Begin ran, so a build that never started, or already ended, can be
// destroyed.
TrpReportBuild::~TrpReportBuild() { End(); }

// A second Begin before End returns at once, so the parser hooks and the cancel handler are saved
// only once.
void TrpReportBuild::Begin() {
  if (begun_) return;
  begun_ = true;
  DoublePass = report_.TwoPass;
  Terminated = false;
  HookParser();
  // Cancel in the progress window stops the build after the band being printed.
  if (TrpProgressView* progress = rpGlobals().Progress()) {
    previousCancel_ = progress->OnCancel;
    // The handler captures this, so End must put the previous handler back before the build is
    // destroyed.
    progress->OnCancel = [this] { Terminated = true; };
  }
}

void TrpReportBuild::End() {
  if (!begun_) return;
  begun_ = false;
  UnhookParser();
  if (TrpProgressView* progress = rpGlobals().Progress()) progress->OnCancel = std::move(previousCancel_);
  previousCancel_ = nullptr;
}

// In a one-pass build TOTALPAGES is known only once the final pass ends. In a two-pass build it
// comes from the counting pass and is left alone here.
void TrpReportBuild::RunPass(bool finalPass) {
  FinalPass = finalPass;
  if (finalPass) {
    OnePass();
    if (!DoublePass) TotalPages = sink_->Count();
    return;
  }
  TrpPageSink* finalSink = sink_;
  CountingSink counter;
  sink_ = &counter;
  // Restore puts the real sink back even if OnePass throws, so the build never keeps pointing at
  // the local counter after it is gone.
  struct Restore {
    TrpReportBuild& build;
    TrpPageSink* sink;
    ~Restore() { build.sink_ = sink; }
  } restore{*this, finalSink};
  OnePass();
  // The final pass then reads this through TOTALPAGES; for example, a counting pass that added 5
  // pages makes "page 1 of 5" print correctly.
  TotalPages = counter.Count();
}

void TrpReportBuild::BuildPages() {
  Begin();
  struct Ender {
    TrpReportBuild& build;
    ~Ender() { build.End(); }
  } ender{*this};
  // A stop requested during the counting pass is cleared here, so the final pass still runs.
  if (DoublePass) {
    RunPass(false);
    Terminated = false;
  }
  RunPass(true);
}

void TrpReportBuild::OnePass() {
  // Starting from the sink's count means pages formed into a sink that already holds pages are
  // numbered after them.
  PrepPage = sink_->Count();
  Append = AppendFooter = false;
  // Page runs are made once and reused by the second pass, whose InitReport keeps the bands built
  // in the first.
  if (pages_.empty()) {
    for (int i = 0; i < report_.PageCount(); ++i)
      pages_.push_back(std::make_unique<TrpPageRun>(*report_.Page(i), *this));
  }
  std::vector<TrpPageRun*> reportPages, dialogPages;
  for (const auto& page : pages_) {
    (page->Page().PageType == rpPageType::Dialog ? dialogPages : reportPages).push_back(page.get());
  }
  // Names resolved to data fields by an earlier build may name data sets gone since.
  report_.Dictionary.ClearCache();
  // On the final pass of a two-pass build the dialogs are not shown again, and Skip keeps the
  // marks set by the first pass.
  if (!(DoublePass && FinalPass)) {
    MemoNotices.clear();
    for (TrpPageRun* page : reportPages) page->Skip = false;
    DialogCancelled = false;
    // Dialog pages first, in page order, until one is cancelled.
    for (TrpPageRun* page : dialogPages) {
      CurrentPage = page;
      report_.SetCurrentPage(&page->Page());
      page->InitReport();
      if (DialogCancelled) break;
    }
  }
  if (!DialogCancelled) {
    // A multiple report forms its pages once per record of the report's data set.
    TrpDataset* multiple = MultipleReport ? ReportDataset : nullptr;
    if (multiple) {
      multiple->Init();
      multiple->First();
    }
    // Every page is initialised before any is bound, because InitReport creates the bands that
    // BindDataSources walks. Initialising a page with a sub-report also sets Skip on the page it
    // shows.
    for (TrpPageRun* page : reportPages) page->InitReport();
    for (TrpPageRun* page : reportPages) page->BindDataSources();
    if (OnProgress) OnProgress(PrepPage + 1);
    // The body runs once when there is no multiple data set. With one, it runs once per record
    // until Eof or a stop.
    do {
      FormPages(reportPages);
      if (multiple && !Terminated) multiple->Next();
    } while (multiple && !Terminated && !multiple->Eof());
    // On a counting pass DoneReport returns at once, so the bands survive for the final pass.
    for (TrpPageRun* page : reportPages) page->DoneReport();
    if (multiple) multiple->Exit();
  }
  for (TrpPageRun* page : dialogPages) page->DoneReport();
  // The current page, band and view are cleared so that no expression evaluated after the build
  // sees a page run.
  CurrentPage = nullptr;
  CurrentBand = nullptr;
  report_.SetCurrentPage(nullptr);
  report_.SetCurrentView(nullptr);
}

void TrpReportBuild::FormPages(const std::vector<TrpPageRun*>& reportPages) {
  for (size_t i = 0; i < reportPages.size() && !Terminated; ++i) {
    TrpPageRun* page = reportPages[i];
    CurrentPage = page;
    report_.SetCurrentPage(&page->Page());
    // PositionOf counts dialog pages too, so with one dialog page first the first report page gets
    // number 2.
    page->PageNumber = PositionOf(*page);
    // An invisible page prints nothing, but its script still runs.
    if (!page->Page().Visible) {
      page->RunPageScript();
      continue;
    }
    // Skip is set on pages that a sub-report on another page shows.
    if (page->Skip) continue;
    page->Mode = TrpPageMode::Normal;
    page->FormPage();
    Append = false;
    // FormPage left PrepPage one past the page it finished. Stepping back makes the next page
    // continue on that same sheet: if it finished index 2, PrepPage returns from 3 to 2.
    if (i + 1 < reportPages.size() && reportPages[i + 1]->Page().PrintToPrevPage) {
      PrepPage = std::max(0, PrepPage - 1);
      Append = true;
    } else {
      PrepPage = sink_->Count();
      if (OnProgress) OnProgress(PrepPage + 1);
    }
  }
}

// Returns the 1-based place of the page among all pages of the report, or 0 if it is not one of
// them.
int TrpReportBuild::PositionOf(const TrpPageRun& page) const {
  // Dialog pages count: the position is the page's place in the report.
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].get() == &page) return static_cast<int>(i) + 1;
  }
  return 0;
}

void TrpPageRun::AddPreparedPage() {
  // The sink's Add returns the index of the page just added, which becomes PAGE# minus one.
  build_.PrepPage = build_.Sink().Add(page_);
  freshY_ = -1;
  crossSheets_.clear();  // a new page below opens sheets of its own
  crossSheetsOf_ = -1;
  // Lets the progress window repaint and serve Cancel once per page.
  if (build_.OnProgress)
    build_.OnProgress(build_.PrepPage + 1);
  else if (TrpProgressView* progress = rpGlobals().Progress())
    progress->ProcessEvents();
}

// A page whose master band has no data set, or an empty one, prints nothing unless PrintIfEmpty is
// set.
void TrpPageRun::FormPage() {
  TrpBand* master = Band(rpBand::MasterData);
  if (!build_.PrintIfEmpty) {
    bool empty = !master->DataSet;
    if (!empty) {
      master->DataSet->First();
      empty = master->DataSet->Eof();
    }
    if (empty) {
      // A page meant to be appended that prints nothing leaves PrepPage at the sheet count, so
      // later pages are not numbered one too low.
      if (build_.Append) build_.PrepPage = build_.Sink().Count();
      return;
    }
  }
  Closing = false;
  if (Mode == TrpPageMode::Normal) RunPageScript();
  // The previous page ended exactly at its bottom limit, leaving no room to append, so a new sheet
  // is started instead.
  if (build_.Append && build_.SavedY == build_.SavedBottom) {
    build_.Append = build_.AppendFooter = false;
    build_.PrepPage = build_.Sink().Count();
  }
  // After a page footer was printed, an appended page keeps the previous page's lower bottom limit
  // so it cannot run over that footer.
  CurBottomY = build_.Append && build_.AppendFooter ? build_.SavedBottom : BottomMargin();
  ColPos = 0;
  XAdjust = LeftMargin();
  if (build_.Append && build_.Sink().Count() > 0) {
    CurY = build_.SavedY;
  } else {
    // On a new sheet the overlay band and the objects lying outside every band are printed before
    // anything else.
    AddPreparedPage();
    CurY = TopMargin();
    PrintBand(Band(rpBand::Overlay));
    PrintBand(Band(rpBand::None));
  }
  // A manual build leaves every band to its handler.
  const bool manual = Mode == TrpPageMode::Normal && static_cast<bool>(build_.OnManualBuild);
  if (!manual && !PrintBand(Band(rpBand::ReportTitle))) {
    if (Band(rpBand::PageHeader)->Flags & rpBandFlag::OnFirstPage) PrintBand(Band(rpBand::PageHeader));
    PrintBand(Band(rpBand::ColumnHeader));
  }
  freshY_ = CurY;
  int deepest = 0;
  // Finds the deepest data level present, for example 2 when master and detail bands exist but no
  // subdetail band. DataLoop recurses down to that level.
  for (int level = 1; level <= 3 && !manual; ++level) {
    if (Band(rpBandLevel::Data[level])->Exists()) deepest = level;
  }
  if (!manual && deepest > 0) DataLoop(1, deepest);
  if (Mode == TrpPageMode::Normal) {
    if (manual) {
      build_.OnManualBuild(page_);
    } else {
      Closing = true;
      PrintBand(Band(rpBand::ColumnFooter));
      // The column footer is printed already: the summary may use its room.
      summaryAfterColumnFooter_ = true;
      PrintBand(Band(rpBand::ReportSummary));
      summaryAfterColumnFooter_ = false;
      Closing = false;
    }
    // A page that ended in a later column reports its bottom margin as the saved Y. When that
    // equals SavedBottom, the check above starts a fresh sheet for an appended page.
    build_.SavedY = ColPos > 0 ? BottomMargin() : CurY;
    build_.SavedBottom = CurBottomY;
    ColPos = 0;
    XAdjust = LeftMargin();
    TrpBand* footer = Band(rpBand::PageFooter);
    const int savedFlags = footer->Flags;
    // The OnFirstPage bit is set only for this call, and the designed flags are restored just
    // after. AppendFooter records whether a footer took room at the bottom.
    if (!manual && ((build_.PrepPage == 0 && (footer->Flags & rpBandFlag::OnFirstPage)) ||
                    (footer->Flags & rpBandFlag::OnLastPage))) {
      footer->Flags |= rpBandFlag::OnFirstPage;
      build_.AppendFooter = footer->Exists();
      PrintPageFooters();
    }
    footer->Flags = savedFlags;
    if (build_.OnEndPage) build_.OnEndPage(build_.PrepPage);
    ++build_.PrepPage;
  }
  LastPrinted = nullptr;
}

void TrpPageRun::FlushQueue() {
  std::vector<TrpBand*> bands;
  // The queue is swapped out before emitting, so bands queued while emitting wait for the next
  // flush instead of changing the vector being walked.
  bands.swap(queue_);
  for (TrpBand* band : bands) Emit(band);
}

void TrpPageRun::StartNewPage(TrpBand* band) {
  // Putting the column at the last one makes NewColumn move past it, which starts a new page.
  ColPos = ColumnCount - 1;
  NewColumn(band);
}

// Headers, group headers and each record's data band are queued rather than printed. A record
// whose lower level turns out empty can then be dropped with everything queued before it.
void TrpPageRun::DataLoop(int level, int deepest) {
  for (TrpBand* band = Band(rpBandLevel::Data[level]); band && band->Exists(); band = band->Next()) {
    TrpDataset* data = band->DataSet;
    if (!data) continue;
    Move(*data, TrpPlayAction::First);
    band->LineNo = 1;
    band->LineThrough = 1;
    for (TrpView* view : band->Objects) {
      // Memos forget their last printed text, so repeated-value suppression starts again with each
      // pass over a data set.
      if (auto* memo = dynamic_cast<TrpMemoView*>(view)) memo->ForgetLastPrinted();
    }
    for (TrpBand* g = band->FirstGroup; g; g = g->NextGroup) {
      g->LineNo = g->LineThrough = 0;
      g->LastGroupValue = TrpValue();
    }
    if (data->Eof()) {
      // Nothing of this set to show: a pending record of the level above stays queued for
      // its own loop to drop (or print when it prints with an empty subset).
      if (queue_.empty()) Emit(band->Footer);
      continue;
    }
    for (TrpBand* g = band->FirstGroup; g; g = g->NextGroup) {
      ++g->LineNo;
      ++g->LineThrough;
      Queue(g);
    }
    Queue(band->Header);
    if (band->Footer) ResetAggregates(*band->Footer);
    while (!data->Eof() && !build_.Terminated) {
      Queue(band);
      // The queue is flushed at once, so the record prints whatever its lower levels hold.
      if (band->PrintIfSubsetEmpty) FlushQueue();
      bool printed = true;
      if (level < deepest) {
        DataLoop(level + 1, deepest);
        // A non-empty queue after the inner loop means the inner level printed nothing. Its last
        // entry, this record's data band, is dropped, and the record does not count.
        if (!queue_.empty()) {
          if (band->PrintIfSubsetEmpty) {
            FlushQueue();
          } else {
            queue_.pop_back();
            printed = false;
          }
        }
      } else {
        FlushQueue();
      }
      // After stepping, groups are checked outermost first. The first one that changed, has no
      // stored value, or hits the end breaks, along with every group inside it.
      Move(*data, TrpPlayAction::Next);
      // Group change, outermost group first.
      TrpBand* breaking = nullptr;
      for (TrpBand* g = band->FirstGroup; g && !breaking; g = g->NextGroup) {
        if (data->Eof() || g->LastGroupValue.IsEmpty() || GroupChanged(*g)) breaking = g;
      }
      if (breaking) {
        const bool atEnd = data->Eof();
        // Footers show the last record of their group.
        const bool steppedBack = data->RecNo() > 0;
        if (steppedBack) Move(*data, TrpPlayAction::Prior);
        for (TrpBand* g = band->LastGroup; g && g != breaking; g = g->PrevGroup) {
          Queue(g->Footer);
          g->LastGroupValue = TrpValue();
        }
        Queue(breaking->Footer);
        FlushQueue();
        // At the end, the group headers are not reopened; a record that printed is still counted
        // before leaving.
        if (atEnd) {
          if (steppedBack) Move(*data, TrpPlayAction::Next);
          if (printed) ++CurPosition;
          break;
        }
        if (steppedBack) Move(*data, TrpPlayAction::Next);
        if (Mode == TrpPageMode::Normal && breaking->NewPageAfter && breaking->Visible) StartNewPage(nullptr);
        for (TrpBand* g = breaking; g; g = g->NextGroup) {
          ++g->LineNo;
          ++g->LineThrough;
          Queue(g);
        }
        band->LineNo = 0;
      }
      if (printed) {
        ++CurPosition;
        ++band->LineNo;
        ++band->LineThrough;
        if (Mode == TrpPageMode::Normal && !data->Eof() && band->NewPageAfter && band->Visible) StartNewPage(band);
      }
    }
    // Whatever is still pending when the loop ends is dropped, and the footer is withheld along
    // with it.
    if (!queue_.empty()) {
      queue_.pop_back();
    } else {
      Emit(band->Footer);
    }
  }
}

void TrpPageRun::RunPageScript() {
  if (page_.Script.isEmpty()) return;
  // The page script is compiled on its first run and reused; compile errors are not reported here.
  if (!pageScriptCompiled_) {
    QStringList errors;
    pageScript_.clear();
    Context().Interpreter().CompileScript(page_.Script, pageScript_, errors);
    pageScriptCompiled_ = true;
  }
  RunCompiled(pageScript_);
}

void TrpPageRun::ExecuteScript(const QStringList& lines) {
  if (lines.isEmpty()) return;
  QStringList coded, errors;
  Context().Interpreter().CompileScript(lines, coded, errors);
  for (const QString& error : errors) build_.ReportCalcError(error);
  // Only on success does the page become current for the run, with the previous page restored
  // afterwards, so nested calls keep their own page.
  if (!errors.isEmpty()) return;  // half a script could do half its work
  TrpPageRun* const previous = build_.CurrentPage;
  build_.CurrentPage = this;
  build_.Report().SetCurrentPage(&page_);
  RunCompiled(coded);
  build_.CurrentPage = previous;
  build_.Report().SetCurrentPage(previous ? &previous->Page() : nullptr);
}

void TrpPageRun::RunCompiled(const QStringList& coded) {
  // A script error is reported, not thrown, so the build goes on after a failing script.
  try {
    Context().Interpreter().RunScript(coded);
  } catch (const ErpError& error) {
    build_.ReportCalcError(error.Message());
  }
}

bool TrpPageRun::GroupChanged(TrpBand& header) {
  const TrpValue now = GroupValue(header);
  try {
    // An error while comparing is reported and taken as no change, so the group continues without
    // a break.
    return !rpEquals(now, header.LastGroupValue);
  } catch (const ErpError& error) {
    build_.ReportCalcError(error.Message());
    return false;
  }
}
