/*
 * Offers the print server's queues, and a "PDF file" printer as the last entry, to the report
 * engine as one printer list with a current index. For the current server queue the backend keeps
 * a QPrinter, a table of paper codes read through the toolkit and a table of bin codes read
 * through the CUPS library, and TakeModeFromPrinter keeps mode_ in step with that printer's page
 * layout. BeginJob creates a TrpSpoolJob that paints a temporary PDF with that layout, and its End
 * hands the file to rpSpoolFile. The printing_ and spooledJob_ values are shared with the job.
 * While printing_ is set, Refresh and SetCurrentIndex refuse to change the list or the selection.
 * rpUseSystemPrinters creates a single backend and installs it in the engine.
 */
#include "report/RP_QtPrinterBackend.h"

#include "report/engine/RP_Printer.h"
#include "report/engine/RP_PrinterPaper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>

namespace {

// Bins the server names get codes from here up, as printer-specific bins do.
constexpr int kFirstServerBin = 256;
// Papers without a code of their own get codes above the user-defined size.
constexpr int kFirstServerPaper = kRpUserPaper + 1;

// A queue may declare that it prints to the sheet's very edge (the PDF queue does), and
// a list printed with margins off would then lose its outer letters: every printer keeps
// at least the border the "PDF file" printer keeps on each side.
QPageLayout WithPrintableMargins(QPageLayout layout) {
  // Point units let the border, worked out in points, be compared with the layout's own margins.
  layout.setUnits(QPageLayout::Point);
  // Whole points, as the layout keeps them, rounded up so the border is never less.
  const double border = std::ceil(TrpPdfFilePrinter::kUnprintable * 72.0 / TrpPdfFilePrinter::kResolution);
  // Each side takes the largest of the border, the device minimum and the chosen margin. For
  // example, with a border of 12, a minimum of 0 and a chosen left margin of 20, the left margin
  // stays 20; with a chosen margin of 0 it becomes 12.
  const QMarginsF least = layout.minimumMargins();
  const QMarginsF chosen = layout.margins();
  layout.setMargins(QMarginsF(std::max({border, least.left(), chosen.left()}),
                              std::max({border, least.top(), chosen.top()}),
                              std::max({border, least.right(), chosen.right()}),
                              std::max({border, least.bottom(), chosen.bottom()})));
  return layout;
}

// The server's name of a paper, as its "media" option takes it.
QByteArray MediaKeyword(const QPageSize& size) {
  // Named sizes go out as the toolkit's key, such as "A4".
  if (size.id() != QPageSize::Custom) return size.key().toUtf8();
  const QSizeF mm = size.size(QPageSize::Millimeter);
  // A custom size is spelled out in millimetres: 100 by 150 mm gives "Custom.100x150mm".
  return QStringLiteral("Custom.%1x%2mm").arg(mm.width()).arg(mm.height()).toUtf8();
}

// Paints into a temporary PDF file with the printer's layout; End hands the file to the
// print server, which copies it into its spool, so the call returns before printing.
class TrpSpoolJob : public TrpPrintJob {
public:
  using LayoutOfFormat = std::function<std::optional<QPageLayout>(const QPageLayout&, const TrpDeviceMode&)>;

  // Creates the temporary file, closes it again and points a PDF QPrinter at its path. If the file
  // cannot be opened, started_ stays false, and BeginJob turns that into an error.
  TrpSpoolJob(const QString& printerName, const QString& title, const QPageLayout& layout, int resolution,
              const QString& mediaSource, LayoutOfFormat layoutOf, std::shared_ptr<bool> printing,
              std::shared_ptr<int> spooledJob)
      : layoutOf_(std::move(layoutOf)),
        printerName_(printerName.toUtf8()),
        title_(title.toUtf8()),
        media_(MediaKeyword(layout.pageSize())),
        mediaSource_(mediaSource.toUtf8()),
        temp_(QDir::tempPath() + QStringLiteral("/velmora-print-XXXXXX.pdf")),
        printing_(std::move(printing)),
        spooledJob_(std::move(spooledJob)) {
    // Returning here leaves both started_ and the shared printing flag untouched.
    if (!temp_.open()) return;
    temp_.close();
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(temp_.fileName());
    printer_.setResolution(resolution);
    printer_.setPageLayout(layout);
    printer_.setDocName(title);
    printer_.setCreator(QStringLiteral("Velmora"));
    // Opening the painter starts the PDF. Its success marks the backend as busy through the shared
    // flag.
    started_ = painter_.begin(&printer_);
    *printing_ = started_;
  }
  // Destroying a job that was never ended still closes the painter and clears the busy flag.
  // QTemporaryFile removes its file when it is destroyed.
  ~TrpSpoolJob() override { Abort(); }

  bool Started() const { return started_; }
  QPainter& Painter() override { return painter_; }
  // A plain new page keeps the current layout.
  bool NewPage() override { return started_ && printer_.newPage(); }
  bool NewPage(const TrpDeviceMode& format) override {
    if (!started_) return false;
    // The format is mapped through the paper table copied at BeginJob. An unknown paper or a bad
    // user size gives no layout, and then no new page.
    const std::optional<QPageLayout> layout = layoutOf_(printer_.pageLayout(), format);
    return layout && printer_.setPageLayout(*layout) && printer_.newPage();
  }

  bool End(QString& error) override {
    if (!started_) {
      error = QStringLiteral("The document was not started");
      return false;
    }
    // The painter must be closed first so the PDF is complete on disk before the server reads it.
    // This also clears started_, so a second End reports "not started".
    Finish();
    *spooledJob_ = rpSpoolFile(QString::fromUtf8(printerName_), temp_.fileName(), QString::fromUtf8(title_),
                               QString::fromUtf8(media_), QString::fromUtf8(mediaSource_), error);
    // A result of zero means the server refused the job; error then holds its text.
    return *spooledJob_ != 0;
  }

  void Abort() override { Finish(); }

private:
  // Can be called repeatedly: the painter is ended only while it is active.
  void Finish() {
    if (painter_.isActive()) painter_.end();
    started_ = false;
    *printing_ = false;
  }

  LayoutOfFormat layoutOf_;
  QByteArray printerName_;
  QByteArray title_;
  QByteArray media_;
  QByteArray mediaSource_;
  QTemporaryFile temp_;
  std::shared_ptr<bool> printing_;
  std::shared_ptr<int> spooledJob_;
  // Declared after temp_ and before painter_, so the painter is destroyed first and the file is
  // removed last.
  QPrinter printer_{QPrinter::HighResolution};
  QPainter painter_;
  bool started_ = false;
};

}  // namespace

// Adds each option only when its value is non-empty, so an empty media or bin leaves the server's
// default. cupsPrintFile2 returns the new job id, or 0 when it fails.
int rpSpoolFile(const QString& printerName, const QString& fileName, const QString& title, const QString& media,
                const QString& mediaSource, QString& error) {
  const QByteArray printer = printerName.toUtf8();
  const QByteArray file = QFile::encodeName(fileName);
  const QByteArray jobTitle = title.toUtf8();
  const QByteArray mediaValue = media.toUtf8();
  const QByteArray sourceValue = mediaSource.toUtf8();
  cups_option_t* options = nullptr;
  int count = 0;
  if (!mediaValue.isEmpty()) count = cupsAddOption("media", mediaValue.constData(), count, &options);
  if (!sourceValue.isEmpty()) count = cupsAddOption("media-source", sourceValue.constData(), count, &options);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(), file.constData(), jobTitle.constData(), count,
                                 options);
  // The option array is freed whether or not the server accepted the job.
  cupsFreeOptions(count, options);
  if (job == 0) error = QString::fromUtf8(cupsLastErrorString());
  return job;
}

namespace {

// The dialog is modal and centred on the window that is active at the time.
bool RunPageSetupDialog(QPrinter& printer) {
  QPageSetupDialog dialog(&printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// The list must be read before SelectDefault, which looks up indexes in it.
TrpQtPrinterBackend::TrpQtPrinterBackend() : PageSetup(RunPageSetupDialog) {
  names_ = ListPrinters();
  SelectDefault();
}

QStringList TrpQtPrinterBackend::ListPrinters() {
  QStringList names = QPrinterInfo::availablePrinterNames();
  names.append(TrpPdfFilePrinter::Name());
  return names;
}

void TrpQtPrinterBackend::SelectDefault() {
  // If the default name is missing, index 0 is tried; if that queue cannot be opened, the last
  // entry is tried. For example, with {"Office", "PDF file"} and the default "Lab" missing, index
  // 0 is tried, and if "Office" is invalid, index 1 is used.
  const qsizetype preferred = names_.indexOf(QPrinterInfo::defaultPrinterName());
  // Without a default printer the first one is taken, as the platform printer does.
  if (!SetCurrentIndex(preferred >= 0 ? static_cast<int>(preferred) : 0))
    SetCurrentIndex(static_cast<int>(names_.size()) - 1);
}

// Returns true only when the list changed. A current PDF file printer moves to the new last index.
// A current server queue is kept only if its name is still found in front of the last entry. For
// example, current "B" in {"A","B","PDF file"} becomes index 0 in {"B","PDF file"}.
bool TrpQtPrinterBackend::Refresh() {
  // The list stays as it is while a job prints: its indexes are in use.
  if (Printing()) return false;
  const QStringList names = ListPrinters();
  if (names == names_) return false;
  const QString inUse = current_ >= 0 ? names_.value(current_) : QString();
  const bool pdfFile = IsPdfFile();
  names_ = names;
  const qsizetype kept = pdfFile ? names_.size() - 1 : names_.indexOf(inUse);
  if (kept >= 0 && kept < names_.size() - (pdfFile ? 0 : 1)) {
    current_ = static_cast<int>(kept);
    return true;
  }
  // Clearing the selection first means that, if no default is accepted, no queue from the old list
  // stays current.
  current_ = -1;
  printer_.reset();
  SelectDefault();
  return true;
}

TrpQtPrinterBackend::~TrpQtPrinterBackend() = default;

// The last index selects the PDF file printer with a default mode. For a server queue, any failure
// leaves the previous selection as it was. Otherwise the papers and bins are reread, and the
// queue's default size, in portrait, with the printable border, becomes the layout.
bool TrpQtPrinterBackend::SetCurrentIndex(int index) {
  if (index < 0 || index >= names_.size()) return false;
  if (Printing()) return false;
  if (index == static_cast<int>(names_.size()) - 1) {
    pdf_.SetMode(TrpDeviceMode());
    printer_.reset();
    current_ = index;
    return true;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(names_[index]);
  if (info.isNull()) return false;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!printer->isValid()) return false;
  printer_ = std::move(printer);
  current_ = index;
  // ReadPapers reads from printer_, so it must follow the assignment above.
  ReadPapers();
  ReadBins(names_[index]);
  mode_ = TrpDeviceMode();
  // A value of -1 means no bin, and BeginJob then sends no media-source.
  mode_.defaultSource = -1;
  QPageLayout layout = printer_->pageLayout();
  if (info.defaultPageSize().isValid()) layout.setPageSize(info.defaultPageSize());
  layout.setOrientation(QPageLayout::Portrait);
  layout.setMargins(layout.minimumMargins());
  printer_->setPageLayout(WithPrintableMargins(layout));
  TakeModeFromPrinter();
  return true;
}

// Each size keeps its platform paper id when that id is between 1 and kRpUserPaper - 1 and not yet
// taken. Any other size gets the next code from kFirstServerPaper up, so of two sizes sharing an
// id, the second gets kFirstServerPaper. paperList_ keeps the order the server gives.
void TrpQtPrinterBackend::ReadPapers() {
  papers_.clear();
  paperList_.clear();
  int nextCode = kFirstServerPaper;
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer_->printerName());
  for (const QPageSize& size : info.supportedPageSizes()) {
    int code = size.windowsId();
    if (code <= 0 || code >= kRpUserPaper || papers_.count(code)) code = nextCode++;
    papers_.emplace(code, size);
    paperList_.push_back({code, size.name()});
  }
}

// Bin codes count up from 256 in the server's order: sources "auto" and "tray-1" get 256 and 257.
// The shown text is the localized name, or else the keyword. An unknown destination leaves both
// tables empty.
void TrpQtPrinterBackend::ReadBins(const QString& printerName) {
  bins_.clear();
  binKeywords_.clear();
  const QByteArray name = printerName.toUtf8();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
  if (!dest) return;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    if (ipp_attribute_t* sources = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE)) {
      for (int i = 0; i < ippGetCount(sources); ++i) {
        const char* keyword = ippGetString(sources, i, nullptr);
        if (!keyword) continue;
        const char* shown = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE, keyword);
        const int code = kFirstServerBin + static_cast<int>(bins_.size());
        bins_.push_back({code, QString::fromUtf8(shown ? shown : keyword)});
        binKeywords_.emplace(code, QString::fromUtf8(keyword));
      }
    }
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
}

// The paper code is the lowest code whose size is equivalent to the layout's size, or kRpUserPaper
// when none matches. Sizes are stored in tenths of a millimetre, so A4 gives 2100 by 2970.
// Orientation is 2 for landscape and 1 for portrait. Copies are reset to 1, and defaultSource is
// left as it is.
void TrpQtPrinterBackend::TakeModeFromPrinter() {
  const QPageLayout layout = printer_->pageLayout();
  const QPageSize size = layout.pageSize();
  mode_.paperSize = kRpUserPaper;
  for (const auto& [code, paper] : papers_)
    if (paper.isEquivalentTo(size)) {
      mode_.paperSize = code;
      break;
    }
  const QSizeF mm = size.size(QPageSize::Millimeter);
  mode_.userSize = mode_.paperSize == kRpUserPaper;
  mode_.paperWidth = rpRoundMeasure(mm.width() * 10);
  mode_.paperHeight = rpRoundMeasure(mm.height() * 10);
  mode_.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
  mode_.copies = 1;
}

std::optional<TrpDeviceMode> TrpQtPrinterBackend::DeviceMode() {
  if (current_ < 0) return std::nullopt;
  if (IsPdfFile()) return pdf_.Mode();
  return mode_;
}

// A user size needs a width and a height above zero. A paper code missing from the table gives no
// layout. Margins fall back to the minimum plus the printable border, so any margins set by the
// user do not carry across a change of format.
std::optional<QPageLayout> TrpQtPrinterBackend::LayoutOf(const QPageLayout& current,
                                                         const std::map<int, QPageSize>& papers,
                                                         const TrpDeviceMode& mode) {
  QPageLayout layout = current;
  if (mode.userSize || mode.paperSize == kRpUserPaper) {
    if (mode.paperWidth <= 0 || mode.paperHeight <= 0) return std::nullopt;
    layout.setPageSize(rpPageSizeOfCode(kRpUserPaper, mode.paperWidth, mode.paperHeight));
  } else if (const auto paper = papers.find(mode.paperSize); paper != papers.end()) {
    layout.setPageSize(paper->second);
  } else {
    return std::nullopt;
  }
  layout.setOrientation(mode.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  layout.setMargins(layout.minimumMargins());
  return WithPrintableMargins(layout);
}

// When the wanted paper fails, the paper fields of the current mode are used instead, so the
// orientation still applies. An unknown bin code becomes -1. The stored mode is then read back
// from the printer, so the caller's copies are not kept.
bool TrpQtPrinterBackend::SetDeviceMode(const TrpDeviceMode& mode) {
  if (current_ < 0) return false;
  if (IsPdfFile()) return pdf_.SetMode(mode);
  // A paper the printer lacks leaves the paper in use; the orientation still applies.
  TrpDeviceMode wanted = mode;
  if (!LayoutOf(printer_->pageLayout(), papers_, wanted)) {
    wanted.paperSize = mode_.paperSize;
    wanted.paperWidth = mode_.paperWidth;
    wanted.paperHeight = mode_.paperHeight;
    wanted.userSize = mode_.userSize;
  }
  if (const std::optional<QPageLayout> layout = LayoutOf(printer_->pageLayout(), papers_, wanted))
    printer_->setPageLayout(*layout);
  mode_.defaultSource = binKeywords_.count(mode.defaultSource) ? mode.defaultSource : -1;
  TakeModeFromPrinter();
  return true;
}

// All values are pixels at the printer's resolution, and the offsets are the margins. For example,
// a one-inch left margin at 600 dpi gives physicalOffsetX 600.
std::optional<TrpDeviceCaps> TrpQtPrinterBackend::Caps() {
  if (current_ < 0) return std::nullopt;
  if (IsPdfFile()) return pdf_.Caps();
  const int resolution = printer_->resolution();
  if (resolution <= 0) return std::nullopt;
  const QPageLayout layout = printer_->pageLayout();
  const QRect full = layout.fullRectPixels(resolution);
  const QRect paint = layout.paintRectPixels(resolution);
  TrpDeviceCaps caps;
  caps.physicalWidth = full.width();
  caps.physicalHeight = full.height();
  caps.physicalOffsetX = paint.x();
  caps.physicalOffsetY = paint.y();
  caps.pageWidth = paint.width();
  caps.pageHeight = paint.height();
  caps.logPixelsX = caps.logPixelsY = resolution;
  return caps;
}

std::vector<TrpPaperChoice> TrpQtPrinterBackend::Papers() { return IsPdfFile() ? pdf_.Papers() : paperList_; }

// Either a server job or the PDF file printer being busy counts as printing.
bool TrpQtPrinterBackend::Printing() { return *printing_ || pdf_.Printing(); }

// The dialog works on a copy, so cancelling changes nothing. For a server queue, the accepted
// layout is widened to the printable border and the mode is read again.
bool TrpQtPrinterBackend::EditProperties() {
  if (current_ < 0 || Printing() || !PageSetup) return false;
  if (IsPdfFile()) {
    QPrinter copy(QPrinter::HighResolution);
    copy.setOutputFormat(QPrinter::PdfFormat);
    copy.setPageLayout(pdf_.Layout());
    if (!PageSetup(copy)) return false;
    pdf_.SetLayout(copy.pageLayout());
    return true;
  }
  QPrinter copy(QPrinterInfo::printerInfo(names_[current_]), QPrinter::HighResolution);
  copy.setPageLayout(printer_->pageLayout());
  if (!PageSetup(copy)) return false;
  printer_->setPageLayout(WithPrintableMargins(copy.pageLayout()));
  TakeModeFromPrinter();
  return true;
}

// outputFile is passed on only to the PDF file printer; server jobs always paint into their own
// temporary file. The paper table is copied into the lambda, so a later change of printer does not
// alter a running job's formats.
std::unique_ptr<TrpPrintJob> TrpQtPrinterBackend::BeginJob(const QString& title, const QString& outputFile,
                                                           QString& error) {
  if (current_ < 0) {
    error = QStringLiteral("No printer is selected");
    return nullptr;
  }
  if (IsPdfFile()) return pdf_.BeginJob(title, outputFile, error);
  // Only one server job may be open at a time.
  if (*printing_) {
    error = QStringLiteral("A document is being printed already");
    return nullptr;
  }
  const auto source = binKeywords_.find(mode_.defaultSource);
  auto job = std::make_unique<TrpSpoolJob>(
      names_[current_], title, printer_->pageLayout(), printer_->resolution(),
      source != binKeywords_.end() ? source->second : QString(),
      [papers = papers_](const QPageLayout& current, const TrpDeviceMode& format) {
        return LayoutOf(current, papers, format);
      },
      printing_, spooledJob_);
  // The failed job is destroyed on return, and its Abort clears the busy flag.
  if (!job->Started()) {
    error = QStringLiteral("The print file could not be started");
    return nullptr;
  }
  return job;
}

namespace {
std::unique_ptr<TrpQtPrinterBackend>& SystemPrinters() {
  static std::unique_ptr<TrpQtPrinterBackend> printers;
  return printers;
}
}  // namespace

// The backend is created only once, but it is installed into the engine on every call.
void rpUseSystemPrinters() {
  if (!SystemPrinters()) {
    SystemPrinters() = std::make_unique<TrpQtPrinterBackend>();
    // The printers go while the application object still stands, not among the statics.
    qAddPostRoutine([] {
      // The engine is detached before the backend is destroyed, so it never points at a backend
      // that is gone.
      rpSetPrinterBackend(nullptr);
      SystemPrinters().reset();
    });
  }
  rpSetPrinterBackend(SystemPrinters().get());
}
