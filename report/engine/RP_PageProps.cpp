// A page's paper through the printer wrapper, and the names scripts read and set on it.
#include "report/engine/RP_Graphics.h"
#include "report/engine/RP_Page.h"
#include "report/engine/RP_PageBuild.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_PrinterPaper.h"

namespace {

TrpPaperSetter& PaperSetter() {
  static TrpPaperSetter setter;
  return setter;
}

// Tenths of a millimetre and report units (0.36 units per tenth).
int ToUnits(int tenths) { return rpRound(tenths / 10.0 * 18.0 / 5.0); }
int ToTenths(double units) { return rpRound(units * 10.0 * 5.0 / 18.0); }

}  // namespace

// Replaces the process-wide paper setter; an empty setter makes ChangePaper fall back to the
// engine's printer again.
void rpSetPaperSetter(TrpPaperSetter setter) { PaperSetter() = std::move(setter); }

namespace {

// The engine's printer takes the paper; a paper code it does not have comes back as
// the paper it kept, which counts as refused.
bool ApplyToPrinter(TrpPaper& paper) {
  // Asks the printer for the whole format at once; afterwards the printer's own fields tell what
  // it kept.
  TrpPrinter& printer = rpPrinter();
  printer.SetPageFormat(paper.size, paper.width, paper.height, paper.orientation, paper.bin, false);
  // A user size counts as taken only when the printer also reports the user paper code; any other
  // code must come back unchanged.
  const bool taken = paper.size == kRpUserPaper ? printer.PaperSize == kRpUserPaper : printer.PaperSize == paper.size;
  // The paper is overwritten with the printer's values even when refused, so ChangePaper can tell
  // whether anything usable came back.
  paper.size = printer.PaperSize;
  paper.width = printer.PaperWidth;
  paper.height = printer.PaperHeight;
  paper.orientation = static_cast<uint8_t>(printer.Orientation);
  paper.bin = printer.Bin;
  return taken;
}

}  // namespace

// Tries the paper as asked, then the same width and height as a user size with bin -1, and keeps
// the asked values only when both attempts are refused and no positive size came back. An
// exception from the setter counts as a refusal.
void TrpPage::ChangePaper(int size, int width, int height, int bin, int orientation) {
  const TrpPaperSetter& custom = PaperSetter();
  // A custom setter, when one is installed, replaces the printer entirely.
  const TrpPaperSetter setter = custom ? custom : TrpPaperSetter(ApplyToPrinter);
  TrpPaper paper{size, width, height, static_cast<uint8_t>(orientation), bin};
  bool ok = false;
  try {
    ok = setter(paper);
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    paper = TrpPaper{kRpUserPaper, width, height, static_cast<uint8_t>(orientation), -1};
    try {
      ok = setter(paper);
    } catch (...) {
      ok = false;
    }
  }
  // A refused attempt that still reports a positive width and height keeps those reported values
  // rather than the asked ones.
  if (!ok && (paper.width <= 0 || paper.height <= 0)) {
    // Even a user size refused, and nothing usable came back: keep the paper as asked.
    paper = TrpPaper{size, width, height, static_cast<uint8_t>(orientation), bin};
  }
  PaperSize = paper.size;
  PaperWidth = paper.width;
  PaperHeight = paper.height;
  Orientation = paper.orientation;
  // An asked bin of -1 stays -1 whatever the setter reports.
  Bin = bin == -1 ? -1 : paper.bin;
  // PageInfo is reset on every change and filled from the printer only without a custom setter;
  // with one it stays default.
  PageInfo = TrpPageInfo();
  if (!custom) rpPrinter().FillPageInfo(PageInfo);
}

// Names match without regard to case, and unknown names are ignored. On a report page, WIDTH and
// HEIGHT are given in report units and set paper code 256 with the converted size: Width 100
// becomes ToTenths(100) = 278 tenths. PRINTTOPREVPAGE stores -1 for true, and STRETCHTOPRINTABLE
// stores UseMargins inverted (true becomes 0).
void TrpPage::SetPropValue(const QString& name, const TrpValue& value) {
  const QString n = name.toUpper();
  // Converted once up front, even for names that read the value as text, a float or a boolean.
  const int v = static_cast<int>(value.ToInteger());
  // On a dialog page, WIDTH and HEIGHT set the form size and never touch the paper; the order of
  // the tests below depends on this.
  const bool dialog = PageType == rpPageType::Dialog;
  if (n == QLatin1String("LEFT"))
    FormLeft = v;
  else if (n == QLatin1String("TOP"))
    FormTop = v;
  else if (n == QLatin1String("WIDTH") && dialog)
    FormWidth = v;
  else if (n == QLatin1String("HEIGHT") && dialog)
    FormHeight = v;
  else if (n == QLatin1String("WIDTH"))
    ChangePaper(256, ToTenths(value.ToFloat()), PaperHeight, Bin, Orientation);
  else if (n == QLatin1String("HEIGHT"))
    ChangePaper(256, PaperWidth, ToTenths(value.ToFloat()), Bin, Orientation);
  else if (n == QLatin1String("SIZE"))
    ChangePaper(v, PaperWidth, PaperHeight, Bin, Orientation);
  else if (n == QLatin1String("ORIENTATION"))
    ChangePaper(PaperSize, PaperWidth, PaperHeight, Bin, v);
  else if (n == QLatin1String("TYPE"))
    PageType = static_cast<uint8_t>(v);
  else if (n == QLatin1String("BORDERSTYLE"))
    BorderStyle = static_cast<TrpBorderStyle>(v);
  else if (n == QLatin1String("CAPTION"))
    Caption = value.ToString();
  else if (n == QLatin1String("NAME"))
    Name = value.ToString();
  else if (n == QLatin1String("COLOR"))
    Color = v;
  else if (n == QLatin1String("POSITION"))
    Position = static_cast<TrpPosition>(v);
  else if (n == QLatin1String("LEFTMARGIN"))
    MarginLeft = v;
  else if (n == QLatin1String("TOPMARGIN"))
    MarginTop = v;
  else if (n == QLatin1String("RIGHTMARGIN"))
    MarginRight = v;
  else if (n == QLatin1String("BOTTOMMARGIN"))
    MarginBottom = v;
  else if (n == QLatin1String("PRINTTOPREVPAGE"))
    PrintToPrevPage = value.ToBoolean() ? -1 : 0;
  else if (n == QLatin1String("STRETCHTOPRINTABLE"))
    UseMargins = value.ToBoolean() ? 0 : -1;
  else if (n == QLatin1String("COLUMNS"))
    Columns = v;
  else if (n == QLatin1String("COLUMNGAP"))
    ColumnGap = v;
  else if (n == QLatin1String("COLUMNWIDTH"))
    ColumnWidth = v;
  else if (n == QLatin1String("VISIBLE"))
    Visible = value.ToBoolean();
}

// Answers a null value for any name it does not know.
TrpValue TrpPage::GetPropValue(const QString& name) {
  const QString n = name.toUpper();
  const bool dialog = PageType == rpPageType::Dialog;
  if (n == QLatin1String("LEFT")) return TrpValue(FormLeft);
  if (n == QLatin1String("TOP")) return TrpValue(FormTop);
  // A report page reports its paper in report units, e.g. a PaperWidth of 2100 tenths reads as
  // 756.
  if (n == QLatin1String("WIDTH")) return TrpValue(dialog ? FormWidth : ToUnits(PaperWidth));
  if (n == QLatin1String("HEIGHT")) return TrpValue(dialog ? FormHeight : ToUnits(PaperHeight));
  if (n == QLatin1String("TYPE")) return TrpValue(static_cast<int>(PageType));
  if (n == QLatin1String("BORDERSTYLE")) return TrpValue(static_cast<int>(BorderStyle));
  if (n == QLatin1String("CAPTION")) return TrpValue(Caption);
  if (n == QLatin1String("NAME")) return TrpValue(Name);
  if (n == QLatin1String("COLOR")) return TrpValue(static_cast<int>(Color));
  if (n == QLatin1String("POSITION")) return TrpValue(static_cast<int>(Position));
  if (n == QLatin1String("SIZE")) return TrpValue(static_cast<int>(PaperSize));
  // A page with a run reports the run's margins; otherwise the stored margins are returned.
  if (n == QLatin1String("LEFTMARGIN")) return TrpValue(Run ? Run->LeftMargin() : static_cast<int>(MarginLeft));
  if (n == QLatin1String("TOPMARGIN")) return TrpValue(Run ? Run->TopMargin() : static_cast<int>(MarginTop));
  if (n == QLatin1String("RIGHTMARGIN")) return TrpValue(Run ? Run->RightMargin() : static_cast<int>(MarginRight));
  if (n == QLatin1String("BOTTOMMARGIN")) return TrpValue(Run ? Run->BottomMargin() : static_cast<int>(MarginBottom));
  if (n == QLatin1String("ORIENTATION")) return TrpValue(static_cast<int>(Orientation));
  // Mirrors the setter: any nonzero value reads as true, and a UseMargins of 0 reads as
  // StretchToPrintable true.
  if (n == QLatin1String("PRINTTOPREVPAGE")) return TrpValue(PrintToPrevPage != 0);
  if (n == QLatin1String("STRETCHTOPRINTABLE")) return TrpValue(UseMargins == 0);
  if (n == QLatin1String("COLUMNS")) return TrpValue(static_cast<int>(Columns));
  if (n == QLatin1String("COLUMNGAP")) return TrpValue(static_cast<int>(ColumnGap));
  if (n == QLatin1String("VISIBLE")) return TrpValue(Visible);
  return TrpValue::Null();
}

// Type and Visible are declared for every page. A dialog page then gets its form properties and
// OnActivate, and returns early. A report page gets paper, margin and column properties and
// OnBeforePrint.
void TrpPage::DeclareProperties() {
  // The enum names map in order to the values 0 and 1.
  AddEnumProperty(QStringLiteral("Type"), QStringLiteral("ptReport;ptDialog"), {0, 1});
  AddProperty(QStringLiteral("Visible"), rpProp::Boolean);
  if (PageType == rpPageType::Dialog) {
    AddEnumProperty(QStringLiteral("BorderStyle"), QStringLiteral("bsDialog;bsSizeable"), {0, 1});
    AddProperty(QStringLiteral("Caption"), rpProp::Text);
    AddProperty(QStringLiteral("Color"), rpProp::Color);
    for (const char* n : {"Left", "Top", "Width", "Height"}) AddProperty(QString::fromLatin1(n), rpProp::Integer);
    AddEnumProperty(QStringLiteral("Position"), QStringLiteral("poDesigned;poScreenCenter"), {0, 1});
    AddProperty(QStringLiteral("OnActivate"), rpProp::Text, true);
    return;
  }
  AddProperty(QStringLiteral("Size"), rpProp::Integer);
  for (const char* n : {"Width", "Height", "LeftMargin", "TopMargin", "RightMargin", "BottomMargin", "Orientation"})
    AddProperty(QString::fromLatin1(n), rpProp::Integer);
  AddProperty(QStringLiteral("PrintToPrevPage"), rpProp::Boolean);
  AddProperty(QStringLiteral("StretchToPrintable"), rpProp::Boolean);
  for (const char* n : {"Columns", "ColumnWidth", "ColumnGap"}) AddProperty(QString::fromLatin1(n), rpProp::Integer);
  AddProperty(QStringLiteral("OnBeforePrint"), rpProp::Text, true);
}
