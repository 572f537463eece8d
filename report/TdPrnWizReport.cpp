/*
 * Turns the wizard's chosen columns into a report page. CalcColumnSizes measures each column's
 * caption and every row's text into cell widths W, heights H and header widths C.
 * FitColumnsToWidth narrows the Title column and lists the columns that still pass the printable
 * width. BuildPrintReport then lays out a page-header band, a master data band with one cell per
 * column and, when Notes is chosen, a child band whose single memo spans the cells.
 * ApplyPrintPaper sets the page's paper and margins, while CellCode and ApplyCellLook serve the
 * per-cell callback that colours rows and loads pictures.
 */
#include "report/TdPrnWizReport.h"

#include "core/TdOption.h"
#include "report/engine/RP_BandView.h"
#include "report/engine/RP_ChBox.h"
#include "report/engine/RP_Class.h"
#include "report/engine/RP_Graphic.h"
#include "report/engine/RP_Host.h"
#include "report/engine/RP_MemoView.h"
#include "report/engine/RP_Page.h"
#include "report/engine/RP_PictureView.h"
#include "report/engine/RP_PrinterPaper.h"
#include "report/engine/RP_TextMeasurer.h"
#include "treeview/LazyTreeImageList.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Where the bands stand on the designed page.
constexpr int kLeft = 20, kHeaderTop = 20, kDataTop = 120, kNotesTop = 220, kNotesHeight = 20;

int Width(const TrpTextMeasurer& font, const QString& text) {
  // Rounding up keeps a fractional text width from clipping the last glyph.
  return static_cast<int>(std::ceil(font.TextWidth(text)));
}

TrpBandView* AddBand(TrpPage& page, int type, int top, int width, int height) {
  // The page takes ownership of the view and returns it. Every band starts at kLeft and stretches
  // with its contents.
  auto* band = static_cast<TrpBandView*>(page.Add(std::make_unique<TrpBandView>()));
  band->SetBandType(type);
  band->SetGeometry(kLeft, top, width, height);
  band->Flags |= rpBandFlag::Stretched;
  band->CreateUniqueName();
  return band;
}

TrpMemoView* AddMemo(TrpPage& page, const TrpFont& font, const QString& text, int x, int y, int w, int h) {
  auto* memo = static_cast<TrpMemoView*>(page.Add(std::make_unique<TrpMemoView>()));
  // The memo holds its text as one line, in the given font and geometry.
  memo->Font = font;
  memo->Memo = QStringList{text};
  memo->SetGeometry(x, y, w, h);
  memo->CreateUniqueName();
  return memo;
}

}  // namespace

// The band height is the tallest cell, and 0 when there are no columns. The band width is the sum
// of all cell widths.
int TPrintColumnSizes::BandHeight() const { return H.empty() ? 0 : *std::max_element(H.begin(), H.end()); }

int TPrintColumnSizes::BandWidth() const { return std::accumulate(W.begin(), W.end(), 0); }

TPrintColumnSizes CalcColumnSizes(const TPrintSizeInput& in, const TrpTextMeasurer& headerFont,
                                  const TrpTextMeasurer& normalFont, TPrintRows& rows) {
  const size_t n = in.Printed.size();
  TPrintColumnSizes s;
  s.W.assign(n, 0);
  s.H.assign(n, 0);
  s.C.assign(n, 0);
  const int gap = MillimetresToUnits(in.ExtraGapMm);
  for (size_t k = 0; k < n; ++k) {
    const int code = in.Printed[k];
    const QString& caption = code >= 1 && code <= pwCode::Count ? in.Captions[static_cast<size_t>(code)] : QString();
    // The header width is the caption's width plus the gap and 10 units. A code out of range is
    // measured with an empty caption.
    s.C[k] = Width(headerFont, caption) + gap + 10;
    if (PrintColumnKind(code) == TPrintColumnKind::CheckBox) {
      // Check boxes get a fixed size, with no walk over the rows.
      s.H[k] = 24;
      s.W[k] = gap + 16;
      continue;
    }
    // Every row is walked once per text or picture column. With no rows, the column keeps width
    // and height 0.
    for (rows.First(); !rows.Eof(); rows.Next()) {
      int w, h;
      if (IsPictureColumn(code)) {
        h = 20;
        w = gap + 26;
      } else {
        h = normalFont.PixelHeight() + 4;
        w = Width(normalFont, rows.Value(code)) + gap + 10;
      }
      s.H[k] = std::max(s.H[k], h);
      s.W[k] = std::max(s.W[k], w);
    }
    // Title is capped at MaxWidthTitleMm, which may wrap its text.
    if (code == pwCode::Title) s.W[k] = std::min(s.W[k], MillimetresToUnits(in.MaxWidthTitleMm));
  }
  for (size_t k = 0; k < n; ++k) {
    if (s.C[k] <= 0) continue;
    // A twin pair shares one header. If the caption is wider than both cells, the second cell
    // grows; with C=100 and W=30 and 40, the second becomes 70. Otherwise the header takes their
    // sum, so C=50 with W=30 and 40 becomes C=70.
    if (k + 1 < n && AreTwins(in.Printed[k], in.Printed[k + 1])) {
      const int sum = s.W[k] + s.W[k + 1];
      if (sum < s.C[k])
        s.W[k + 1] = s.C[k] - s.W[k];
      else
        s.C[k] = sum;
      // With C at 0, the second twin is skipped when the loop reaches it.
      s.C[k + 1] = 0;  // the pair shares one header
    } else {
      // Any other column takes the wider of its cell and its header for both widths.
      s.C[k] = s.W[k] = std::max(s.C[k], s.W[k]);
    }
  }
  return s;
}

int MinTitleWidth(const TrpTextMeasurer& headerFont, const QString& caption, int extraGapMm) {
  constexpr int kMinTitleMm = 30;
  // Returns the wider of 30 mm and the caption's width plus the gap and 10 units.
  return std::max(MillimetresToUnits(kMinTitleMm), Width(headerFont, caption) + MillimetresToUnits(extraGapMm) + 10);
}

std::vector<int> FitColumnsToWidth(TPrintColumnSizes& sizes, const std::vector<int>& printed, int available,
                                   int minTitleWidth) {
  const size_t n = std::min(printed.size(), sizes.W.size());
  // The cells stand side by side; the Notes column has none (its memo spans the others).
  int used = 0;
  for (size_t k = 0; k < n; ++k)
    if (printed[k] != pwCode::Notes) used += sizes.W[k];
  for (size_t k = 0; k < n && used > available; ++k) {
    if (printed[k] != pwCode::Title) continue;
    // Only Title gives width, by the excess but never below minTitleWidth. With available 500,
    // used 600, Title 250 and a minimum of 180, it gives min(100, 70) = 70 and leaves used at 530.
    const int give = std::clamp(used - available, 0, std::max(0, sizes.W[k] - minTitleWidth));
    sizes.W[k] -= give;
    // The header is narrowed with its cell, so the caption does not pass the cell's edge.
    if (k < sizes.C.size()) sizes.C[k] = std::min(sizes.C[k], sizes.W[k]);
    used -= give;
  }
  std::vector<int> cut;
  int right = 0;
  for (size_t k = 0; k < n; ++k) {
    if (printed[k] == pwCode::Notes) continue;
    right += sizes.W[k];
    // Returns the codes of every column whose right edge passes the available width. An empty
    // result means everything fits.
    if (right > available) cut.push_back(printed[k]);
  }
  return cut;
}

QString ColumnsDoNotFitText(const std::vector<int>& codes) {
  QStringList names;
  for (int code : codes) names << PrintColumnListCaption(code);
  return QStringLiteral("The selected columns are wider than the paper. These columns do not fit and would be "
                        "cut off at the paper's edge:\n\n%1\n\nShow the preview anyway? Choose No to go back and "
                        "choose fewer columns, a smaller font or landscape orientation.")
      .arg(names.join(QStringLiteral(", ")));
}

TrpFont PrintFontOf(const TFontOption& option) {
  TrpFont font;
  font.name = option.Name;
  font.size = option.Size;
  // Each style flag maps to its engine bit, and name, size and colour are copied as they are.
  font.style = (option.Bold ? rpFontStyle::Bold : 0) | (option.Italic ? rpFontStyle::Italic : 0) |
               (option.Underline ? rpFontStyle::Underline : 0) | (option.StrikeOut ? rpFontStyle::StrikeOut : 0);
  font.color = option.Color;
  return font;
}

TrpPage* BuildPrintReport(TrpReport& report, const std::vector<int>& printed, const TPrintCaptions& captions,
                          const TPrintColumnSizes& sizes, const TPrintFonts& fonts) {
  // The report is emptied first, so each preview starts from one fresh page.
  report.Clear();
  TrpPage& page = *report.AddPage();
  const int bandHeight = sizes.BandHeight();
  const int bandWidth = sizes.BandWidth();
  const size_t n = printed.size();
  auto codeAt = [&](size_t k) { return printed[k]; };

  AddBand(page, rpBand::PageHeader, kHeaderTop, bandWidth, bandHeight);
  int x = kLeft;
  for (size_t k = 0; k < n; ++k) {
    const int code = codeAt(k);
    if (code == pwCode::Notes) continue;
    // A caption is left empty when its twin just before it covers both cells.
    const bool coveredByTwin = k > 0 && AreTwins(codeAt(k - 1), code);
    const QString text = coveredByTwin ? QString() : captions[static_cast<size_t>(code)];
    // Headers advance by C. A twin pair's first C covers both cells and its second is 0, so header
    // and cell edges line up.
    AddMemo(page, fonts.Header, text, x, kHeaderTop, sizes.C[k], sizes.H[k]);
    x += sizes.C[k];
  }

  TrpBandView* data = AddBand(page, rpBand::MasterData, kDataTop, bandWidth, bandHeight);
  data->FormatPattern = kPrintDataSetName;
  x = kLeft;
  int cellsWidth = 0;
  for (size_t k = 0; k < n; ++k) {
    const int code = codeAt(k);
    if (code == pwCode::Notes) continue;
    // The cell text is the code in brackets, e.g. "[7]". The Tag below carries the bare code that
    // CellCode reads back.
    const QString field = QLatin1Char('[') + QString::number(code) + QLatin1Char(']');
    TrpView* cell;
    switch (PrintColumnKind(code)) {
      case TPrintColumnKind::CheckBox:
        cell = page.Add(std::make_unique<TrpCheckBoxView>());
        cell->Memo = QStringList{field};
        break;
      case TPrintColumnKind::Picture: cell = page.Add(std::make_unique<TrpPictureView>()); break;
      default: cell = AddMemo(page, fonts.Normal, field, 0, 0, 0, 0); break;
    }
    // A check box or picture keeps its own height in a row that a wrapped title makes
    // taller, rather than growing into a giant mark.
    if (PrintColumnKind(code) != TPrintColumnKind::Text)
      cell->Flags &= static_cast<uint16_t>(~rpMemoFlag::Stretched);
    cell->Tag = QString::number(code);
    // Cells are placed by W and left at their measured heights. The band's height is the tallest
    // cell.
    cell->SetGeometry(x, kDataTop, sizes.W[k], sizes.H[k]);
    if (cell->Name.isEmpty()) cell->CreateUniqueName();
    x += sizes.W[k];
    cellsWidth += sizes.W[k];
  }

  if (std::find(printed.begin(), printed.end(), pwCode::Notes) != printed.end()) {
    // The notes band is only as wide as the cells, and it is linked to the data band by name as
    // its child.
    TrpBandView* notes = AddBand(page, rpBand::Child, kNotesTop, cellsWidth, kNotesHeight);
    notes->Name = kNotesBandName;
    data->ChildBand = kNotesBandName;
    TrpMemoView* memo = AddMemo(page, fonts.Notes, QStringLiteral("[15]"), kLeft, kNotesTop, cellsWidth, kNotesHeight);
    memo->Flags |= rpMemoFlag::Stretched;
  }
  return &page;
}

void ApplyPrintPaper(TrpPage& page, const TPrintPaper& paper) {
  // The page stores the margin switch as -1 for on and 0 for off. A bin left unset keeps the
  // page's current bin.
  page.UseMargins = paper.UseMargins ? -1 : 0;
  page.ChangePaper(paper.Size, 0, 0, paper.Bin.value_or(page.Bin), paper.Orientation);
  // Without a printer wrapper to answer, the paper table gives the sheet's measures: a
  // page of no size would hold no row.
  if (page.PaperWidth <= 0 || page.PaperHeight <= 0) {
    const TrpPaperRow* row = rpFindVirtualPaper(paper.Size);
    // An unknown paper size falls back to the default paper's row. Landscape swaps that row's
    // width and height.
    if (!row) row = rpFindVirtualPaper(kRpDefaultPaper);
    const bool landscape = paper.Orientation != 0;
    page.PaperWidth = landscape ? row->height : row->width;
    page.PaperHeight = landscape ? row->width : row->height;
  }
  // The margins are converted from millimetres to units, whether or not they are in use.
  page.MarginLeft = MillimetresToUnits(paper.LeftMm);
  page.MarginTop = MillimetresToUnits(paper.TopMm);
  page.MarginRight = MillimetresToUnits(paper.RightMm);
  page.MarginBottom = MillimetresToUnits(paper.BottomMm);
}

int PrintableColumnsWidth(const TPrintPaper& paper, const TrpPageInfo& printer) {
  // The right edge of the printer's printable area is used. When margins are on and the right
  // margin is non-zero, the paper's edge less that margin is used instead if it is smaller. For
  // example, 50+700 = 750 against 800-100 = 700 gives 700, less kLeft gives 680.
  int right = printer.OffsetX + printer.PrintWidth;
  if (paper.UseMargins && paper.RightMm != 0)
    right = std::min(right, printer.PaperWidth - MillimetresToUnits(paper.RightMm));
  return std::max(0, right - kLeft);
}

int CellCode(const TrpView& view) {
  bool ok = false;
  const int code = view.Tag.toInt(&ok);
  // Any Tag that is not a code in 1..pwCode::Count gives 0. This covers the header memos, which
  // get no Tag.
  return ok && code >= 1 && code <= pwCode::Count ? code : 0;
}

void ApplyCellLook(TrpView& view, bool inPageHeader, int32_t rowColor, int image, const TLTImageList* images) {
  // Page-header cells keep their designed look.
  if (inPageHeader) return;
  auto* picture = dynamic_cast<TrpPictureView*>(&view);
  if (!picture) {
    view.FillColor = rowColor;
    return;
  }
  picture->FillColor = kRpNoColor;
  // A picture is cleared on each row, so the previous row's image never carries over. Image 0, or
  // an index the list lacks, leaves the cell empty.
  picture->Picture.Clear();
  if (!images || !images->IsValidIndex(image) || image == 0) return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The image is encoded as BMP into memory and handed to the cell as a bitmap.
  images->Image(image).save(&buffer, "BMP");
  picture->Picture.Assign(rpGraphicKind::Bitmap, bytes);
}
