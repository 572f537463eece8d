/*
 * Keeps the engine's view of one printer backend: the backend's printer names with a virtual
 * printer appended last, the selected index, and the paper size, paper and bin lists and
 * orientation copied out of the selected printer. Choosing a real printer reads its settings
 * through GetSettings, which falls back to the virtual printer whenever they cannot be read;
 * SetSettings writes the fields into the backend's device mode and then reads them back. The
 * virtual printer takes its papers from a built-in table, and FillPageInfo turns either printer's
 * measures into report units. One process-wide instance is made on first use by rpPrinter and
 * reattached by rpSetPrinterBackend, with a PDF-only backend when none is installed.
 */
#include "report/engine/RP_Printer.h"

#include "report/engine/RP_PrinterPaper.h"
#include "report/engine/RP_PrinterPdfFile.h"
#include "report/engine/RP_StringTable.h"
#include "report/engine/RP_Utils.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Papers stop at 256 entries. Bins stop once the list passes 64, which allows 64 of the backend's
// bins plus the default entry, 65 in all.
constexpr size_t kMaxPapers = 256;
constexpr size_t kMaxBins = 64;
constexpr int kDefaultBinText = 53701;  // the name of the printer's default bin
}  // namespace

// A current index out of range is moved to printer 0 when there are printers. A null backend, an
// empty list or a refused switch ends with the virtual printer selected.
void TrpPrinter::AttachPrinter(TrpPrinterBackend* backend) {
  backend_ = backend;
  Printers.clear();
  int current = -1;
  if (backend_) {
    Printers = backend_->Printers();
    current = backend_->CurrentIndex();
    if (!Printers.isEmpty() && (current < 0 || current >= Printers.size()))
      current = backend_->SetCurrentIndex(0) ? 0 : -1;
  }
  // The virtual printer always follows the real ones, so VirtualIndex equals their count.
  VirtualIndex = static_cast<int>(Printers.size());
  Printers.append(rpLoadStr(rpStrings::VirtualPrinter));
  if (current < 0) {
    SelectVirtual();
    return;
  }
  PrinterIndex = current;
  GetSettings();
}

// An unchanged list returns early, and a virtual selection stays virtual even if printers appear.
// PrinterIndex follows the current printer's new index, and settings are read again only if a
// different name now sits at that index.
void TrpPrinter::RefreshPrinters() {
  if (!backend_ || !backend_->Refresh()) return;
  const bool wasVirtual = IsVirtual();
  const QString inUse = Device;
  Printers = backend_->Printers();
  VirtualIndex = static_cast<int>(Printers.size());
  Printers.append(rpLoadStr(rpStrings::VirtualPrinter));
  const int current = backend_->CurrentIndex();
  if (wasVirtual || current < 0 || current >= VirtualIndex) {
    SelectVirtual();
    return;
  }
  PrinterIndex = current;
  // Another printer took the place of one that went: its settings are read.
  if (Printers[current] != inUse) GetSettings();
}

void TrpPrinter::SelectPrinterIndex(int index) {
  if (index == PrinterIndex) return;
  if (index == VirtualIndex) {
    SelectVirtual();
    return;
  }
  // Indices outside the real printers are rejected before the backend is asked. A refused switch
  // throws and leaves PrinterIndex unchanged.
  if (!backend_ || index < 0 || index >= VirtualIndex || !backend_->SetCurrentIndex(index))
    throw ErpPrinterError(rpLoadStr(rpStrings::PrinterNotValid));
  PrinterIndex = index;
  GetSettings();
}

void TrpPrinter::SelectVirtual() {
  PrinterIndex = VirtualIndex;
  SetSettings();
}

void TrpPrinter::GetSettings() {
  if (IsVirtual() || !ReadSettings()) SelectVirtual();
}

bool TrpPrinter::ReadSettings() {
  if (!backend_) return false;
  const std::optional<TrpDeviceMode> mode = backend_->DeviceMode();
  const std::optional<TrpDeviceCaps> caps = backend_->Caps();
  // Both resolutions are divisors below. On any of these failures no field has been changed yet.
  if (!mode || !caps || caps->logPixelsX <= 0 || caps->logPixelsY <= 0) return false;
  Device = Printers.value(PrinterIndex);
  caps_ = *caps;
  PaperSize = mode->paperSize;
  // Pixels over dots per inch, times 254, give tenths of a millimetre: 4961 px at 600 dpi is
  // 2100.16, about A4's 2100.
  PaperWidth = rpRoundMeasure(static_cast<double>(caps->physicalWidth) / caps->logPixelsX * 254);
  PaperHeight = rpRoundMeasure(static_cast<double>(caps->physicalHeight) / caps->logPixelsY * 254);

  PaperCodes.clear();
  PaperNames.clear();
  for (const TrpPaperChoice& paper : backend_->Papers()) {
    if (PaperCodes.size() == kMaxPapers) break;
    PaperCodes.push_back(static_cast<int16_t>(paper.code));
    PaperNames.append(paper.name);
  }

  Bin = mode->defaultSource;
  BinCodes.assign(1, -1);
  BinNames = QStringList{rpLoadStr(kDefaultBinText)};
  for (const TrpBinChoice& bin : backend_->Bins()) {
    if (BinCodes.size() > kMaxBins) break;
    BinCodes.push_back(static_cast<int16_t>(bin.code));
    BinNames.append(bin.name);
  }
  // Device orientation 1 is portrait (0 here); any other value reads as landscape.
  Orientation = mode->orientation == 1 ? 0 : 1;
  return true;
}

void TrpPrinter::SetSettings() {
  if (IsVirtual()) {
    Device = Printers.value(PrinterIndex);
    PaperCodes.clear();
    PaperNames.clear();
    for (const TrpPaperRow& row : rpVirtualPapers()) {
      PaperCodes.push_back(row.code);
      PaperNames.append(QString());  // the virtual papers carry no names
    }
    BinCodes.assign(1, -1);
    BinNames = QStringList{rpLoadStr(kDefaultBinText)};
    // A known paper takes its size from the virtual table, swapped for landscape. A user paper or
    // an unknown code keeps PaperWidth and PaperHeight.
    if (PaperSize != kRpUserPaper) {
      if (const TrpPaperRow* row = rpFindVirtualPaper(PaperSize)) {
        PaperWidth = Orientation == 1 ? row->height : row->width;
        PaperHeight = Orientation == 1 ? row->width : row->height;
      }
    }
    return;
  }
  // The current device mode is the base, so anything not set here stays as the printer had it.
  // Reading back through GetSettings makes the fields show what the printer accepted.
  std::optional<TrpDeviceMode> mode = backend_ ? backend_->DeviceMode() : std::nullopt;
  if (!mode) {
    SelectVirtual();
    return;
  }
  mode->userSize = PaperSize == kRpUserPaper;
  if (mode->userSize) {
    mode->paperWidth = PaperWidth;
    mode->paperHeight = PaperHeight;
  }
  mode->paperSize = PaperSize;
  mode->orientation = Orientation == 1 ? 2 : 1;
  mode->copies = 1;
  if (Bin != -1) mode->defaultSource = Bin;
  backend_->SetDeviceMode(*mode);
  GetSettings();
}

void TrpPrinter::SetPageFormat(int paperSize, int width, int height, int orientation, int bin, bool force) {
  if (!IsVirtual() && backend_ && backend_->Printing()) return;
  // A user paper within one tenth of a millimetre each way, in the same orientation, counts as
  // current: 2101 x 2969 matches 2100 x 2970. Other papers compare orientation and bin, and a bin
  // of -1 matches any bin.
  if (!force && paperSize == PaperSize) {
    const bool current = paperSize == kRpUserPaper
                             ? std::abs(width - PaperWidth) <= 1 && std::abs(height - PaperHeight) <= 1 &&
                                   orientation == Orientation
                             : orientation == Orientation && (bin == Bin || bin == -1);
    if (current) return;
  }
  PaperSize = paperSize;
  PaperWidth = width;
  PaperHeight = height;
  Orientation = orientation;
  Bin = bin;
  SetSettings();
}

void TrpPrinter::FillPageInfo(TrpPageInfo& info) const {
  if (IsVirtual()) {
    info = TrpPageInfo();
    info.PaperWidth = rpTenthsToUnits(PaperWidth);
    info.PaperHeight = rpTenthsToUnits(PaperHeight);
    info.OffsetX = info.OffsetY = kRpVirtualOffset;
    info.PrintWidth = info.PaperWidth - 2 * kRpVirtualOffset;
    info.PrintHeight = info.PaperHeight - 2 * kRpVirtualOffset;
    return;
  }
  // Unlike the virtual path, info is not reset here. The pixel fields are kept beside their
  // report-unit conversions.
  const double kx = kRpUnitsPerInch / caps_.logPixelsX;
  const double ky = kRpUnitsPerInch / caps_.logPixelsY;
  info.PaperWidthPx = caps_.physicalWidth;
  info.PaperHeightPx = caps_.physicalHeight;
  info.PaperWidth = rpRoundMeasure(kx * caps_.physicalWidth);
  info.PaperHeight = rpRoundMeasure(ky * caps_.physicalHeight);
  info.OffsetXPx = caps_.physicalOffsetX;
  info.OffsetYPx = caps_.physicalOffsetY;
  info.OffsetX = rpRoundMeasure(kx * caps_.physicalOffsetX);
  info.OffsetY = rpRoundMeasure(ky * caps_.physicalOffsetY);
  info.PrintWidthPx = caps_.pageWidth;
  info.PrintHeightPx = caps_.pageHeight;
  info.PrintWidth = rpRoundMeasure(kx * caps_.pageWidth);
  info.PrintHeight = rpRoundMeasure(ky * caps_.pageHeight);
}

bool TrpPrinter::PropertiesDialog() {
  if (IsVirtual() || !backend_ || !backend_->EditProperties()) return false;
  GetSettings();
  return true;
}

namespace {

// pdfOnly is declared before printer, so it is destroyed after the printer that may point at it.
struct TrpPrinterGlobals {
  TrpPdfOnlyBackend pdfOnly;
  TrpPrinterBackend* backend = nullptr;
  std::unique_ptr<TrpPrinter> printer;
  int defaultPaper = kRpDefaultPaper;
};

TrpPrinterGlobals& Globals() {
  static TrpPrinterGlobals globals;
  return globals;
}

void Attach(TrpPrinterGlobals& g) {
  g.printer->AttachPrinter(g.backend ? g.backend : &g.pdfOnly);
  g.defaultPaper = g.printer->PaperSize;
}

}  // namespace

TrpPrinter& rpPrinter() {
  TrpPrinterGlobals& g = Globals();
  if (!g.printer) {
    g.printer = std::make_unique<TrpPrinter>();
    Attach(g);
  }
  return *g.printer;
}

// An existing printer is reattached, so its fields and the default paper are read from the new
// backend.
void rpSetPrinterBackend(TrpPrinterBackend* backend) {
  TrpPrinterGlobals& g = Globals();
  g.backend = backend;
  if (!g.printer) g.printer = std::make_unique<TrpPrinter>();
  Attach(g);
}

// Calling rpPrinter first makes sure the printer was attached and defaultPaper recorded.
int rpDefaultPaperSize() {
  rpPrinter();
  return Globals().defaultPaper;
}
