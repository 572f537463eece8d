// The prepared pages shown, printed and exported: the preview, the print loop with
// page ranges, copies, collation, odd/even and each page's paper, the printer change,
// and export filters.
#include "report/engine/RP_Class.h"
#include "report/engine/RP_Context.h"
#include "report/engine/RP_Errors.h"
#include "report/engine/RP_Globals.h"
#include "report/engine/RP_Locale.h"
#include "report/engine/RP_PreviewView.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_PrinterPaper.h"
#include "report/engine/RP_StringTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QPaintDevice>
#include <QPainter>
#include <QSaveFile>

namespace {

// Turns a prepared page's format into a device mode for a sheet that changes format mid-job. The
// user-size flag is set only for kRpUserPaper. A true Orientation becomes 2 and false becomes 1.
// The page's bin becomes the default source.
TrpDeviceMode ModeOf(const TrpEMFPage& page) {
  TrpDeviceMode mode;
  mode.paperSize = page.PaperSize;
  mode.userSize = page.PaperSize == kRpUserPaper;
  mode.paperWidth = page.PaperWidth;
  mode.paperHeight = page.PaperHeight;
  mode.orientation = page.Orientation ? 2 : 1;
  mode.defaultSource = page.Bin;
  return mode;
}

// Two pages can share a sheet when paper code, orientation and bin all match. Width and height are
// compared only for user paper, because a known paper code fixes its own size.
bool SameFormat(const TrpEMFPage& a, const TrpEMFPage& b) {
  return a.PaperSize == b.PaperSize && a.Orientation == b.Orientation && a.Bin == b.Bin &&
         (a.PaperSize != kRpUserPaper || (a.PaperWidth == b.PaperWidth && a.PaperHeight == b.PaperHeight));
}

// A sheet's page information read from the job's own device, for a sheet whose paper
// differs from the one the printer was set to (the offsets stay the printer's).
TrpPageInfo InfoOfSheet(const TrpPageInfo& printer, const QPaintDevice& device) {
  // Starts from the printer's info, so the offsets, and any field not set below, stay the
  // printer's.
  TrpPageInfo info = printer;
  // Report units per device pixel. The max(1, …) keeps a device that reports zero dpi from
  // dividing by zero. At 600 dpi, a device 4800 pixels wide gives a PrintWidth of kRpUnitsPerInch
  // × 8.
  const double kx = kRpUnitsPerInch / std::max(1, device.logicalDpiX());
  const double ky = kRpUnitsPerInch / std::max(1, device.logicalDpiY());
  info.PrintWidthPx = device.width();
  info.PrintHeightPx = device.height();
  // The paper is taken as the printable area plus the printer's offset on both sides, so the
  // border is treated as equal left and right, top and bottom.
  info.PaperWidthPx = device.width() + 2 * info.OffsetXPx;
  info.PaperHeightPx = device.height() + 2 * info.OffsetYPx;
  info.PrintWidth = qRound(kx * info.PrintWidthPx);
  info.PrintHeight = qRound(ky * info.PrintHeightPx);
  info.PaperWidth = qRound(kx * info.PaperWidthPx);
  info.PaperHeight = qRound(ky * info.PaperHeightPx);
  return info;
}

// Where a prepared page goes on the sheet, in the job's pixels (origin: the printable
// corner). A page with margins of its own is placed on the paper unshifted; otherwise
// it fills the printable area less its margins.
QRect PageRect(const TrpEMFPage& page, const TrpPageInfo& info) {
  // The rectangle starts at minus the offsets, so the page's origin lands on the paper's corner
  // rather than the printable corner.
  if (page.UseMargins)
    return QRect(-info.OffsetXPx, -info.OffsetYPx, info.PaperWidthPx, info.PaperHeightPx);
  // Device pixels per report unit, or 1 when the printable width is zero. With PrintWidthPx 4000
  // and PrintWidth 2000, kx is 2, so a MarginLeft of 50 becomes 100 pixels.
  const double kx = info.PrintWidth > 0 ? static_cast<double>(info.PrintWidthPx) / info.PrintWidth : 1;
  const double ky = info.PrintHeight > 0 ? static_cast<double>(info.PrintHeightPx) / info.PrintHeight : 1;
  const int left = qRound(page.MarginLeft * kx), top = qRound(page.MarginTop * ky);
  const int right = qRound(page.MarginRight * kx), bottom = qRound(page.MarginBottom * ky);
  return QRect(left, top, info.PrintWidthPx - left - right, info.PrintHeightPx - top - bottom);
}

// Disconnects an assigned preview that shows nothing while the pages are used, and
// connects it again afterwards.
class EmptyPreviewAside {
public:
  // Only a preview that exists and currently shows no pages is disconnected and remembered; any
  // other preview is left alone.
  EmptyPreviewAside(TrpReport& report) : report_(report) {
    TrpPreviewView* preview = report.Preview();
    if (preview && !preview->ShowsPages()) {
      preview->Disconnect();
      preview_ = preview;
    }
  }
  // Reconnects only if the report still holds the same preview, so a preview assigned in the
  // meantime is not touched.
  ~EmptyPreviewAside() {
    if (preview_ && report_.Preview() == preview_) preview_->ConnectReport(report_);
  }
  // Not copyable, so the reconnection happens exactly once.
  EmptyPreviewAside(const EmptyPreviewAside&) = delete;
  EmptyPreviewAside& operator=(const EmptyPreviewAside&) = delete;

private:
  TrpReport& report_;
  TrpPreviewView* preview_ = nullptr;
};

}  // namespace

// Does nothing without prepared pages. An assigned preview view is connected in place of a window.
// Otherwise the context's factory makes a window; without a factory, or when it returns none,
// nothing is shown.
void TrpReport::ShowPreparedReport() {
  if (prepared_.Count() == 0) return;
  const QString caption = title_.isEmpty() ? rpLoadStr(rpStrings::Preview)
                                           : rpLoadStr(rpStrings::Preview) + QStringLiteral(" - ") + title_;
  if (preview_) {
    preview_->ConnectReport(*this);
    return;
  }
  const auto& create = rpContext().CreatePreviewWindow;
  if (!create) return;
  // The earlier window is destroyed before the new one is created.
  previewWindow_.reset();
  std::unique_ptr<TrpPreviewWindow> window = create();
  if (!window) return;
  previewWindow_ = std::move(window);
  previewWindow_->ConnectReport(*this);
  previewWindow_->ShowWindow(caption, modalPreview_, mdiPreview_);
  // Lets the new window paint while keeping user input out of the loop.
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs the work directly when an OnProgress handler takes the progress, when progress is off, or
// when there is no progress window. Otherwise the work runs inside the window, whose Cancel sets
// both cancelled_ and stop_.
template <class Work>
bool TrpReport::RunWithProgress(const QString& label, Work work) {
  TrpProgressView* progress = OnProgress || !showProgress_ ? nullptr : rpGlobals().Progress();
  progressPrefix_ = label;
  if (!progress) return work();
  progress_ = progress;
  std::function<void()> previousCancel = progress->OnCancel;
  progress->OnCancel = [this] {
    cancelled_ = true;
    stop_ = true;
  };
  // On every exit, exceptions included, the window's earlier Cancel handler is put back and
  // progress_ is cleared.
  struct Restore {
    TrpProgressView* progress;
    std::function<void()>& previousCancel;
    TrpProgressView*& current;
    ~Restore() {
      progress->OnCancel = std::move(previousCancel);
      current = nullptr;
    }
  } restore{progress, previousCancel, progress_};
  const QString caption = title_.isEmpty() ? rpLoadStr(rpStrings::PreparingReport)
                                           : rpLoadStr(rpStrings::PreparingReport) + QStringLiteral(" - ") + title_;
  progress->SetCaption(caption);
  progress->SetFirstLine(label);
  bool result = false;
  progress->Run([&] {
    result = work();
    progress->Close(!stop_);
  });
  return result;
}

// Refused while another build, print or export is running, or when there are no pages. The
// requested range, copies, collation and parity are recorded on the report before printing.
void TrpReport::PrintPreparedReport(const QString& pageNumbers, int copies, bool collate, TrpPageParity printPages) {
  if (Busy() || prepared_.Count() == 0) return;
  RunningMark running(this);
  stop_ = cancelled_ = false;
  RequestedPages = pageNumbers;
  RequestedCopies = copies;
  RequestedCollate = collate;
  RequestedParity = printPages;
  EmptyPreviewAside aside(*this);
  // On the path without a progress window, the mouse-over handler is held aside during printing.
  // It is restored whether printing returns or throws.
  if (OnProgress || !showProgress_ || !rpGlobals().Progress()) {
    auto mouseOver = std::move(OnMouseOverObject);
    OnMouseOverObject = nullptr;
    try {
      PrintPages(pageNumbers, copies, printPages, collate);
    } catch (...) {
      OnMouseOverObject = std::move(mouseOver);
      throw;
    }
    OnMouseOverObject = std::move(mouseOver);
    return;
  }
  RunWithProgress(rpLoadStr(rpStrings::PrintingPage), [&] { return PrintPages(pageNumbers, copies, printPages, collate); });
}

bool TrpReport::PrintPages(const QString& pageNumbers, int copies, TrpPageParity printPages, bool collate) {
  const int count = prepared_.Count();
  if (count == 0) return false;
  TrpPageList pages;
  try {
    // An empty or blank range means all pages. A range that cannot be parsed is shown as an error
    // and nothing prints.
    pages = pageNumbers.trimmed().isEmpty() ? TrpPageList::AllPages() : TrpPageList::Parse(pageNumbers, count);
  } catch (const ErpError& error) {
    ShowError(error.Message());
    return false;
  }
  if (pages.SelectsNothing()) {
    ShowError(rpLoadStr(rpStrings::NoPagesToPrint));
    return false;
  }
  TrpPrinter& printer = rpPrinter();
  TrpPrinterBackend* backend = printer.Backend();
  if (printer.IsVirtual() || !backend) {
    ShowError(rpLoadStr(rpStrings::PrinterNotValid));
    return false;
  }
  // The job starts on the paper of the first page it prints.
  int firstNumber = 0;
  // A single-copy walk whose callback returns false after the first number. It only finds the
  // first page that will be sent.
  rpForEachPageToSend(pages, count, 1, true, printPages, [&firstNumber](int number) {
    firstNumber = number;
    return false;
  });
  if (firstNumber == 0) {
    ShowError(rpLoadStr(rpStrings::NoPagesToPrint));
    return false;
  }
  const TrpEMFPage& first = prepared_.Pages(firstNumber - 1);
  // The printer takes the first page's format before its page info is read, so printerInfo
  // describes that paper.
  printer.SetPageFormat(first.PaperSize, first.PaperWidth, first.PaperHeight, first.Orientation, first.Bin, true);
  TrpPageInfo printerInfo;
  printer.FillPageInfo(printerInfo);
  const QString title = !title_.isEmpty()         ? title_
                        : !printer.Title.isEmpty() ? printer.Title
                                                   : rpLoadStr(rpStrings::Untitled);
  if (OnPrintReport) OnPrintReport();

  QString error;
  std::unique_ptr<TrpPrintJob> job = backend->BeginJob(title, PrintFileName, error);
  if (!job) {
    ShowError(error);
    return false;
  }
  // sheet tracks the format currently in the job. A following page of the same format gets a plain
  // NewPage; only a change passes a new mode.
  const TrpEMFPage* sheet = &first;  // the format of the sheet in the job
  TrpPageInfo sheetInfo = printerInfo;
  bool started = false;
  bool refused = false;
  const bool sent = rpForEachPageToSend(pages, count, copies, collate, printPages, [&](int number) {
    const int index = number - 1;
    TrpEMFPage& page = prepared_.Pages(index);
    if (started) {
      if (SameFormat(*sheet, page)) {
        refused = !job->NewPage();
      } else {
        refused = !job->NewPage(ModeOf(page));
        sheet = &page;
        // A page that matches the first page's format reuses printerInfo. Any other format is
        // measured from the job's device after the new page begins.
        sheetInfo = SameFormat(first, page) ? printerInfo : InfoOfSheet(printerInfo, *job->Painter().device());
      }
      if (refused) return false;
    }
    started = true;
    QPainter& painter = job->Painter();
    // InUse is set only for the real draw. The second Draw, with an empty rectangle, frees the
    // objects rebuilt for it.
    page.InUse = true;
    prepared_.Draw(index, painter, PageRect(page, sheetInfo), true);
    page.InUse = false;
    prepared_.Draw(index, painter, QRect(), true);  // frees the rebuilt objects
    DoProgress(number);
    // Returning false ends the walk, so a stop makes sent false.
    return !Terminated();
  });
  // A stop or refusal aborts the job. An error is shown only for a refused page; a stopped job
  // ends silently.
  if (!sent || refused) {
    const QString failure = job->Failure();
    job->Abort();
    if (refused) ShowError(failure.isEmpty() ? rpLoadStr(rpStrings::PrinterNotValid) : failure);
    return false;
  }
  if (!job->End(error)) {
    ShowError(error);
    return false;
  }
  return true;
}

void TrpReport::ReapplyPapers() {
  // Each page's paper goes to the engine's printer, and the page takes back what the
  // printer made of it with its printable area.
  for (const auto& page : pages_)
    page->ChangePaper(page->PaperSize, page->PaperWidth, page->PaperHeight, page->Bin, page->Orientation);
}

// If the new printer cannot be selected, the old index is tried again. The name then comes from
// whatever index the printer holds; value() gives an empty string for an index out of range.
bool TrpReport::ChangePrinter(int oldIndex, int newIndex) {
  TrpPrinter& printer = rpPrinter();
  try {
    printer.SelectPrinterIndex(newIndex);
  } catch (const ErpPrinterError&) {
    ShowError(rpLoadStr(rpStrings::PrinterNotValid));
    try {
      printer.SelectPrinterIndex(oldIndex);
    } catch (const ErpPrinterError&) {
      // The old printer went as well: the wrapper keeps what it has.
    }
    PrinterName = printer.Printers.value(printer.PrinterIndex);
    ReapplyPapers();
    return false;
  }
  PrinterName = printer.Printers.value(newIndex);
  printer.PaperSize = -1;  // the next format is applied in full
  ReapplyPapers();
  return true;
}

// With UseDefaultPrinter, no printer is selected here. The name is stored in every case, even when
// it is not in the list or selecting it fails.
void TrpReport::SelectPrinter(const QString& name) {
  if (!UseDefaultPrinter) {
    TrpPrinter& printer = rpPrinter();
    const int index = static_cast<int>(printer.Printers.indexOf(name));
    if (index >= 0) {
      try {
        printer.SelectPrinterIndex(index);
      } catch (const ErpPrinterError&) {
        // A stored printer that is gone: the one in use stays.
      }
    }
  }
  PrinterName = name;
}

// A read failure returns false without a message of its own. Pages loaded from a file clear
// canRebuild_, which PrepareReport sets again.
bool TrpReport::LoadPreparedReport(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(file.errorString());
    return false;
  }
  if (!prepared_.ReadFromStream(file)) return false;
  canRebuild_ = false;
  return true;
}

bool TrpReport::SavePreparedReport(const QString& fileName) {
  // QSaveFile writes to a temporary file, so an existing file is replaced only on commit.
  // cancelWriting after a write error leaves that file as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    ShowError(file.errorString());
    return false;
  }
  prepared_.GeneratorVersion = WriterVersion;
  prepared_.PrinterName = PrinterName;
  try {
    prepared_.WriteToStream(file);
  } catch (const Exception& error) {
    file.cancelWriting();
    ShowError(error.Message());
    return false;
  }
  if (!file.commit()) {
    ShowError(file.errorString());
    return false;
  }
  return true;
}

// The filter can decline through OnBeforeExport or Setup before the report is marked running.
// totalPages_ and exporting_ make DoProgress show "n from total".
bool TrpReport::ExportTo(TrpReportExportFilter& filter, const QString& fileName) {
  if (Busy() || !filter.OnBeforeExport(fileName) || !filter.Setup()) return false;
  RunningMark running(this);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    ShowError(file.errorString());
    return false;
  }
  EmptyPreviewAside aside(*this);
  stop_ = cancelled_ = false;
  totalPages_ = prepared_.Count();
  exporting_ = true;
  struct Done {
    bool& exporting;
    ~Done() { exporting = false; }
  } done{exporting_};
  filter.File = &file;
  const bool exported = RunWithProgress(rpLoadStr(rpStrings::ProcessingPage), [&] {
    filter.OnBeginDoc(file);
    // The loop ends early on stop_, yet OnEndDoc still runs. Only cancelled_ discards the file, so
    // a stop without Cancel commits the pages exported so far.
    for (int i = 0; i < prepared_.Count() && !stop_; ++i) {
      filter.OnBeginPage(i);
      prepared_.ExportPage(i, filter);
      DoProgress(i + 1);
      filter.OnEndPage(i);
    }
    filter.OnEndDoc();
    return !cancelled_;
  });
  // The filter's pointer to the file is cleared before the file is committed or cancelled.
  filter.File = nullptr;
  if (!exported) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    ShowError(file.errorString());
    return false;
  }
  if (filter.OnAfterExport) filter.OnAfterExport(fileName);
  return true;
}
