// A list of N rows of 6 columns from data to a finished PDF file: through the report
// component (build of the prepared pages, then printing them to the "PDF file"
// printer), beside (a) the floor: the same rows drawn by hand with QPainter on
// QPdfWriter, one line a cell as the report draws a cell that fits, and (b) a
// QTextDocument table printed to QPdfWriter, on the same A4 pages. The report should
// stay within 2x of (a), far ahead of (b), and grow linearly with N.
//
// The sides take turns round by round (the first side rotating), at least five rounds;
// each prints its median and range with the load average, and the goal and the ratio
// to it come last. The peak memory of the process is printed at the end.
//
// Usage: report_output_bench [--rounds=N] [rows ...]   (default 1000 10000 100000)
#include "SideBySide.h"
#include "platform/ProcessHeap.h"
#include "report/engine/RP_BandView.h"
#include "report/engine/RP_Class.h"
#include "report/engine/RP_DSet.h"
#include "report/engine/RP_Globals.h"
#include "report/engine/RP_MemoView.h"
#include "report/engine/RP_Printer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <sys/resource.h>

#include <algorithm>
#include <vector>


namespace {

constexpr int kColumns = 6;
constexpr int kRowHeight = 18;  // report units, about 5 mm
constexpr int kColumnWidth = 120;

// The cell texts: a row number, a title, two dates, a category and a state.
QString Cell(int row, int column) {
  switch (column) {
    case 0: return QString::number(row + 1);
    case 1: return QStringLiteral("Task number %1 of the list").arg(row + 1);
    case 2: return QStringLiteral("2024-03-%1").arg(row % 28 + 1, 2, 10, QLatin1Char('0'));
    case 3: return QStringLiteral("2024-04-%1").arg(row % 28 + 1, 2, 10, QLatin1Char('0'));
    case 4: return QStringLiteral("Category %1").arg(row % 7);
    default: return row % 3 ? QStringLiteral("open") : QStringLiteral("done");
  }
}

QString PdfFile(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("list.pdf")); }

// The report, made once per size; each round prepares it and prints it to the file.
class ReportSide {
public:
  explicit ReportSide(int rowCount) {
    report_.SetShowProgress(false);
    auto* rows = new TrpUserDataset(&owner_);  // owned by owner_
    rows->setObjectName(QStringLiteral("Rows"));
    rows->SetRangeEnd(reCount);
    rows->SetRangeEndCount(rowCount);
    TrpPage* page = report_.AddPage();
    page->MarginLeft = page->MarginTop = page->MarginRight = page->MarginBottom = 36;
    auto* band = static_cast<TrpBandView*>(page->Add(std::make_unique<TrpBandView>()));
    band->SetBandType(rpBand::MasterData);
    band->SetGeometry(0, 40, 720, kRowHeight);
    band->FormatPattern = QStringLiteral("Rows");
    for (int c = 0; c < kColumns; ++c) {
      auto* memo = static_cast<TrpMemoView*>(page->Add(std::make_unique<TrpMemoView>()));
      memo->SetGeometry(36 + c * kColumnWidth, 40, kColumnWidth, kRowHeight);
      memo->Memo = QStringList{QStringLiteral("[C%1]").arg(c + 1)};
    }
    report_.OnGetValue = [rows](const QString& name, TrpValue& value, bool& handled) {
      if (name.size() != 2 || name[0].toUpper() != u'C') return;
      value = TrpValue(Cell(rows->RecNo(), name[1].digitValue() - 1));
      handled = true;
    };
    report_.PrintFileName = PdfFile(dir_);
  }
  bool Run() {
    if (!report_.PrepareReport()) return false;
    report_.PrintPreparedReport(QString(), 1, true, TrpPageParity::All);
    return true;
  }
  int Pages() { return report_.EMFPages().Count(); }

private:
  QTemporaryDir dir_;
  QObject owner_;
  TrpReport report_{&owner_};
};

// The same page geometry in the writer's pixels: A4 at the report's 1200 dpi with its
// 36-unit margins, rows of 18 units, and the text at the size the report prints its
// 10-point memos (10 points of a 96-dpi canvas in units of 1/91.6 inch). Each cell is
// drawn as the report draws a cell whose text fits: one line from its baseline, without
// a layout of the rectangle, so the floor does the least work the report must do.
void QPainterToPdf(int rowCount, const QTemporaryDir& dir) {
  QPdfWriter writer(PdfFile(dir));
  writer.setResolution(1200);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  const double px = 1200 / 91.6256157635468;
  const int rowPx = qRound(kRowHeight * px), colPx = qRound(kColumnWidth * px);
  const int top = qRound(40 * px), left = qRound(36 * px), bottom = writer.height() - qRound(36 * px);
  QPainter painter(&writer);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(qRound(10 * 96 / 72.0 * px));
  painter.setFont(font);
  const int ascent = painter.fontMetrics().ascent();
  int y = top;
  for (int r = 0; r < rowCount; ++r) {
    if (y + rowPx > bottom) {
      writer.newPage();
      y = top;
    }
    for (int c = 0; c < kColumns; ++c) painter.drawText(QPointF(left + c * colPx, y + ascent), Cell(r, c));
    y += rowPx;
  }
}

void TextDocumentToPdf(int rowCount, const QTemporaryDir& dir) {
  QTextDocument document;
  document.setUndoRedoEnabled(false);  // nothing to undo: the table is built once
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(10 * 96 / 91.6256157635468);
  document.setDefaultFont(font);
  QTextCursor cursor(&document);
  QTextTableFormat format;
  format.setBorder(0);
  format.setCellPadding(0);
  // One edit block: the document is laid out once when printed, not after each cell.
  cursor.beginEditBlock();
  QTextTable* table = cursor.insertTable(rowCount, kColumns, format);
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < kColumns; ++c) table->cellAt(r, c).firstCursorPosition().insertText(Cell(r, c));
  cursor.endEditBlock();
  QPdfWriter writer(PdfFile(dir));
  writer.setResolution(1200);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  document.print(&writer);
}

// Fonts, the PDF writer and the text layout are made ready once before any case, so the
// first case measured does not pay for the whole program's start.
void WarmUp() {
  QBuffer file;
  file.open(QIODevice::WriteOnly);
  QPdfWriter writer(&file);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  {
    QPainter painter(&writer);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 2000, 400), Qt::TextWordWrap, Cell(0, 1));
  }
  QTextDocument document;
  document.setDefaultFont(font);
  document.setPlainText(Cell(0, 1));
  QBuffer other;
  other.open(QIODevice::WriteOnly);
  QPdfWriter again(&other);
  document.print(&again);
}

// Rounds of the sides, the first side rotating from round to round.
std::vector<TSpread> Rotate(int rounds, const std::vector<std::function<double()>>& sides) {
  std::vector<std::vector<double>> times(sides.size());
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < sides.size(); ++i) {
      const size_t side = (i + static_cast<size_t>(round)) % sides.size();
      times[side].push_back(sides[side]());
    }
  std::vector<TSpread> spreads;
  for (const auto& t : times) spreads.push_back(Spread(t));
  return spreads;
}

void RunSize(int rowCount, int rounds) {
  ReportSide report(rowCount);
  QTemporaryDir dir;
  bool failed = false;
  std::vector<std::function<double()>> sides = {
      [&] { return Ms([&] { failed |= !report.Run(); }); },
      [&] { return Ms([&] { QPainterToPdf(rowCount, dir); }); },
  };
  // 100,000 rows take the text document minutes: up to 10k only.
  const bool withDocument = rowCount <= 10000;
  if (withDocument) sides.push_back([&] { return Ms([&] { TextDocumentToPdf(rowCount, dir); }); });
  const std::vector<TSpread> s = Rotate(rounds, sides);
  if (failed) std::printf("the report's build failed\n");
  std::printf("%8d rows %5d pages", rowCount, report.Pages());
  PrintSpread("report", s[0]);
  PrintSpread("floor", s[1]);
  if (withDocument) PrintSpread("QTextDocument", s[2]);
  std::printf("  load %s", LoadAverage().c_str());
  if (withDocument) std::printf("  report/QTextDocument %.3fx", s[0].median / s[2].median);
  std::printf("  goal report/floor <= 2x: %.2fx\n", s[0].median / s[1].median);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  KeepLargeFreedBlocksForReuse();  // as the program does at its start; every side runs under it
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  WarmUp();
  const auto [rounds, sizes] = ParseBenchArguments(argc, argv, 5, {1000, 10000, 100000});
  std::printf("report output: %d rounds a figure, median (range); ratios are medians\n", rounds);
  for (int size : sizes) RunSize(size, rounds);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory of the process: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
