// The check-box object.
#include "report/engine/RP_ChBox.h"

#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Globals.h"
#include "report/engine/RP_Utils.h"

#include <QPainter>

namespace {

// True when the first line is non-empty and does not start with '0'. For example, "1", "-1" and
// "X" are true, while "", "0" and "0.5" are false, as is an empty list.
bool IsTrueText(const QStringList& lines) {
  return !lines.isEmpty() && !lines.first().isEmpty() && !lines.first().startsWith(u'0');
}

}  // namespace

TrpCheckBoxView::TrpCheckBoxView() {
  FrameTyp = rpFrameSide::All;
  FrameWidth = 2;
  SetBaseName(QStringLiteral("Check"));
  TrpGlobals& globals = rpGlobals();
  // Registers the style names with the process's start variables, so any context's scripts can
  // read them after its next sync. Every construction registers them again.
  globals.AddStartVariable(QStringLiteral("csCross"), rpCheckStyle::csCross);
  globals.AddStartVariable(QStringLiteral("csCheck"), rpCheckStyle::csCheck);
}

void TrpCheckBoxView::DeclareProperties() {
  TrpView::DeclareProperties();
  // The names csCross and csCheck map to the values 0 and 1.
  AddEnumProperty(QStringLiteral("CheckStyle"), QStringLiteral("csCross;csCheck"), {0, 1});
  AddProperty(QStringLiteral("CheckColor"), rpProp::Color);
  AddProperty(QStringLiteral("DataField"), rpProp::Text, true);
}

void TrpCheckBoxView::SetPropValue(const QString& name, const TrpValue& value) {
  // The base class handles the shared properties first; the check-box names are then matched
  // case-insensitively.
  TrpView::SetPropValue(name, value);
  const QString n = name.toUpper();
  if (n == QLatin1String("CHECKSTYLE")) {
    // The style is cut down to one byte.
    CheckStyle = static_cast<uint8_t>(value.ToInteger());
  } else if (n == QLatin1String("CHECKCOLOR")) {
    CheckColor = static_cast<int32_t>(value.ToInteger());
  }
}

TrpValue TrpCheckBoxView::GetPropValue(const QString& name) {
  TrpValue value = TrpView::GetPropValue(name);
  const QString n = name.toUpper();
  if (n == QLatin1String("CHECKSTYLE")) value = static_cast<int>(CheckStyle);
  if (n == QLatin1String("CHECKCOLOR")) value = static_cast<int64_t>(CheckColor);
  return value;
}

// Outside printing the mark is always shown. When printing, it is shown only if the first line of
// Memo1 reads as true.
bool TrpCheckBoxView::ShowsMark() const { return !IsPrinting || IsTrueText(Memo1); }

QString TrpCheckBoxView::ExportText() const { return IsTrueText(Memo) ? QStringLiteral("X") : QString(); }

void TrpCheckBoxView::Draw(QPainter& canvas) {
  BeginDraw(&canvas);
  // ShowsMark reads Memo1, so Memo1 is refreshed from Memo before the test.
  Memo1 = Memo;
  CalcGaps();
  ShowBackground();
  // Nothing is drawn on the first pass or into a rectangle with no height; the frame is still
  // shown.
  if (ShowsMark() && !FirstPass && drawRect_.height() > 0) {
    canvas.save();
    // The symbol font's check (252) and cross (251), as the same marks of the font
    // that stands in for it.
    QFont font(rpFontFamily(QStringLiteral("Wingdings")));
    // The pixel size equals the rectangle's height. The mark is centred horizontally, with its
    // baseline one ascent below the top.
    font.setPixelSize(drawRect_.height());
    canvas.setFont(font);
    canvas.setPen(rpToQColor(CheckColor));
    // Any style other than csCheck draws the cross.
    const QString mark = CheckStyle == rpCheckStyle::csCheck ? QString(QChar(0x2714)) : QString(QChar(0x2718));
    const int textWidth = canvas.fontMetrics().horizontalAdvance(mark);
    // Clipping keeps a glyph wider than the cell inside it.
    canvas.setClipRect(drawRect_);
    canvas.drawText(drawRect_.left() + (drawRect_.width() - textWidth) / 2, drawRect_.top() + canvas.fontMetrics().ascent(),
                    mark);
    canvas.restore();
  }
  ShowFrame();
  RestoreCoord();
}

void TrpCheckBoxView::BeforeWrite() {
  if (Memo1.isEmpty()) return;
  // Evaluates the first line as an expression with the report's parser and stores the integer
  // result as text; for example, "1+1" becomes "2".
  const TrpValue value = Context().Parser().Calc(Memo1.first());
  Memo1[0] = QString::number(value.ToInteger());
}

void TrpCheckBoxView::WriteToStream(QIODevice& stream) {
  TrpView::WriteToStream(stream);
  rpWriteByte(stream, CheckStyle);
  rpWriteInt(stream, CheckColor);
}

void TrpCheckBoxView::ReadFromStream(QIODevice& stream, int version) {
  TrpView::ReadFromStream(stream, version);
  // Streams of version 23 or older carry no style or colour, so both keep the values they already
  // had.
  if (version <= 23) return;
  CheckStyle = rpReadByte(stream);
  CheckColor = rpReadInt(stream);
}

QImage rpCheckBoxBitmap() {
  // A 16×16 white image with a black box and a tick drawn as two lines.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.drawRect(1, 1, 13, 13);
  p.drawLine(4, 8, 7, 11);
  p.drawLine(7, 11, 12, 4);
  return image;
}
