// The shared drawing routines: shortening with an ellipsis, blending, colour codes,
// rectangles, image strips and the check image tables.
#include "TreeFixture.h"

#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeImageList.h"
#include "treeview/LazyTreeResources.h"
#include "treeview/TextWidthCache.h"

#include <QApplication>
#include <QPainter>

namespace {

// Every character 10 pixels wide: a monospace font measured once.
struct FixedMetrics {
  // The tests measure every width with horizontalAdvance, so they do not depend on the exact pixel
  // size.
  FixedMetrics() {
    font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(16);
  }
  QFont font;
  QFontMetrics Metrics() const { return QFontMetrics(font); }
};

// The cases are: room for three characters keeps "abc"; right-to-left keeps the end of the text
// behind the ellipsis; a width one pixel short of four characters still keeps three; a width above
// the ellipsis alone keeps only "..."; and a width equal to the ellipsis or less, or an empty
// text, gives an empty string.
TEST(FitTextWithEllipsis, KeepsWhatFitsBesideTheEllipsis) {
  const FixedMetrics fixed;
  const QFontMetrics m = fixed.Metrics();
  const int ellipsis = m.horizontalAdvance(QStringLiteral("..."));
  const int three = m.horizontalAdvance(QStringLiteral("abc")), four = m.horizontalAdvance(QStringLiteral("abcd"));
  struct Case {
    const char* text;
    int width;
    bool rtl;
    const char* expected;
  } cases[] = {
      {"abcdef", three + ellipsis, false, "abc..."},
      {"abcdef", m.horizontalAdvance(QStringLiteral("def")) + ellipsis, true, "...def"},
      {"abcdef", four + ellipsis - 1, false, "abc..."},  // one pixel short of a fourth
      {"abcdef", ellipsis + 1, false, "..."},                  // room for the ellipsis only
      {"abcdef", ellipsis, false, ""},                         // not wider than the ellipsis
      {"abcdef", 0, false, ""},
      {"", 100, false, ""},
  };
  for (const Case& t : cases)
    EXPECT_EQ(FitTextWithEllipsis(m, QString::fromLatin1(t.text), t.width, t.rtl), QString::fromLatin1(t.expected))
        << t.text << " in " << t.width << (t.rtl ? " rtl" : "");
}

// Long texts are searched by pieces that double in length until one overflows; what is
// kept must be the same as a search over the whole text gives, on each side of a doubling.
TEST(FitTextWithEllipsis, KeepsExactlyWhatFitsOfALongText) {
  const FixedMetrics fixed;
  const QFontMetrics m = fixed.Metrics();
  const int ellipsis = m.horizontalAdvance(QStringLiteral("..."));
  struct Case {
    int length;
    int fitting;  // characters that fit beside the ellipsis
  } cases[] = {{200, 63}, {200, 64}, {200, 65}, {200, 127}, {200, 128}, {200, 199}, {100000, 90}, {100000, 129}};
  for (const Case& t : cases) {
    // A 'b' at every seventh place makes the prefixes and suffixes differ, so a wrong cut shows up
    // in the comparison and not just in the length.
    QString text(t.length, QLatin1Char('a'));
    for (int i = 0; i < t.length; i += 7) text[i] = QLatin1Char('b');
    // The width is exactly the prefix plus the ellipsis, so one more character would not fit.
    const int width = m.horizontalAdvance(text.left(t.fitting)) + ellipsis;
    EXPECT_EQ(FitTextWithEllipsis(m, text, width, false), text.left(t.fitting) + QStringLiteral("..."))
        << t.length << " characters, " << t.fitting << " fitting";
    // In a monospace font, the last t.fitting characters are as wide as the first, so the
    // right-to-left result keeps the same number of characters.
    EXPECT_EQ(FitTextWithEllipsis(m, text, width, true), QStringLiteral("...") + text.right(t.fitting))
        << t.length << " characters, " << t.fitting << " fitting, rtl";
  }
  // However wide the cell, no more is kept than the part a text is measured by.
  const QString overlong(kLongestMeasuredText + 100, QLatin1Char('a'));
  // Even with a width of 2^30 pixels, the kept part stops at kLongestMeasuredText characters and
  // the ellipsis is still added.
  EXPECT_EQ(FitTextWithEllipsis(m, overlong, 1 << 30, false), overlong.left(kLongestMeasuredText) + QStringLiteral("..."));
}

// Up to the limit, the whole text is measured; beyond it, only the first kLongestMeasuredText
// characters are. When a surrogate pair would sit across the limit (n − 1 x's, then the pair at n
// − 1 and n), the cut falls before the pair, so n − 1 characters are measured.
TEST(MeasuredAdvance, ATextBeyondTheLimitIsMeasuredByItsFirstPart) {
  const FixedMetrics fixed;
  const QFontMetrics m = fixed.Metrics();
  const QString smile = QString::fromUcs4(U"\U0001F600");
  const qsizetype n = kLongestMeasuredText;
  struct Case {
    const char* name;
    QString text;
    qsizetype measured;  // the characters measured
  } cases[] = {
      {"at the limit", QString(n, QLatin1Char('x')), n},
      {"beyond it", QString(n + 5000, QLatin1Char('x')), n},
      {"a pair across the limit", QString(n - 1, QLatin1Char('x')) + smile + QStringLiteral("yz"), n - 1},
  };
  for (const Case& t : cases) EXPECT_EQ(MeasuredAdvance(m, t.text), m.horizontalAdvance(t.text.left(t.measured))) << t.name;
}

// Every width below the full text is tried, with the fifth argument as 0. Left to right, the
// character before "..." must not be a high surrogate; right to left, the character just after
// "..." must not be a low surrogate.
TEST(FitTextWithEllipsis, NeverSplitsACharacterOutsideTheBasicPlane) {
  const FixedMetrics fixed;
  const QFontMetrics m = fixed.Metrics();
  const QString text = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cd");
  for (int width = 1; width < m.horizontalAdvance(text); ++width) {
    const QString fitted = FitTextWithEllipsis(m, text, width, false, 0);
    EXPECT_FALSE(fitted.size() > 3 && fitted.at(fitted.size() - 4).isHighSurrogate()) << width;
    const QString mirrored = FitTextWithEllipsis(m, text, width, true, 0);
    EXPECT_FALSE(mirrored.size() > 3 && mirrored.at(3).isLowSurrogate()) << width;
  }
}

// With DT_CALCRECT, the rectangle is changed to the text's extent and nothing is painted. Wrapped
// at 50 pixels, "one two three" takes three lines, while a single line is as wide as its advance,
// within one pixel.
TEST(DrawWideText, CalculatesTheExtentWithoutDrawing) {
  QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(FixedMetrics().font);
  QRect r(10, 10, 50, 0);
  DrawWideText(p, QStringLiteral("one two three"), r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.topLeft(), QPoint(10, 10));
  EXPECT_LE(r.width(), 50);
  EXPECT_EQ(r.height(), 3 * p.fontMetrics().height());  // three lines
  QRect single(10, 10, 50, 0);
  DrawWideText(p, QStringLiteral("one two three"), single, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_NEAR(single.width(), p.fontMetrics().horizontalAdvance(QStringLiteral("one two three")), 1);
  EXPECT_EQ(single.height(), p.fontMetrics().height());
  p.end();
  EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 255));  // nothing drawn
}

// Builds a one-pixel, non-premultiplied image, so the expected channel values are compared as
// written.
QImage Pixel(QRgb value) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, value);
  return image;
}

// Uniform half of 200 over 0 gives about 100 per channel. The colour mode puts 51/255 of (250, 0,
// 100) over black, giving (50, 0, 20). The bias is added to each channel and clamped to 0..255:
// with opacity 0 and equal pixels, +20 turns 250, 10, 0 into 255, 30, 20, and −20 gives 230, 0, 0.
TEST(BlendBitmaps, FourModesAndTheBias) {
  struct Case {
    const char* name;
    QRgb source, target;
    int opacity, bias;
    TBlendMode mode;
    QColor colour;
    QRgb expected;
  } cases[] = {
      {"uniform half", qRgba(200, 100, 0, 255), qRgba(0, 100, 200, 255), 128, 0, blendUniform, {}, qRgba(100, 100, 100, 255)},
      {"uniform full", qRgba(200, 100, 0, 255), qRgba(0, 100, 200, 255), 255, 0, blendUniform, {}, qRgba(200, 100, 0, 255)},
      {"uniform none", qRgba(200, 100, 0, 255), qRgba(0, 100, 200, 255), 0, 0, blendUniform, {}, qRgba(0, 100, 200, 255)},
      {"per pixel", qRgba(250, 250, 250, 51), qRgba(0, 0, 0, 255), 0, 0, blendPerPixel, {}, qRgba(50, 50, 50, 214)},
      {"per pixel scaled", qRgba(250, 250, 250, 102), qRgba(0, 0, 0, 255), 128, 0, blendPerPixelScaled, {},
       qRgba(50, 50, 50, 224)},
      {"colour", qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255), 51, 0, blendColour, QColor(250, 0, 100), qRgba(50, 0, 20, 255)},
      {"bias saturates", qRgba(250, 10, 0, 255), qRgba(250, 10, 0, 255), 0, 20, blendUniform, {}, qRgba(255, 30, 20, 255)},
      {"negative bias", qRgba(250, 10, 0, 255), qRgba(250, 10, 0, 255), 0, -20, blendUniform, {}, qRgba(230, 0, 0, 255)},
  };
  for (const Case& t : cases) {
    QImage target = Pixel(t.target);
    BlendBitmaps(Pixel(t.source), target, QRect(0, 0, 1, 1), t.bias, t.opacity, t.mode, QPoint(0, 0), t.colour);
    EXPECT_EQ(target.pixel(0, 0), t.expected) << t.name;
  }
}

// The source area is placed at (2, 2) in a 4×4 target, so only its top-left 2×2 lands: (2, 2) and
// (3, 3) turn white, while (1, 1) stays black.
TEST(BlendBitmaps, TheAreaIsCutToBothImages) {
  QImage source(4, 4, QImage::Format_ARGB32);
  source.fill(qRgba(255, 255, 255, 255));
  QImage target(4, 4, QImage::Format_ARGB32);
  target.fill(qRgba(0, 0, 0, 255));
  // Two pixels hang over the target's right and bottom edges.
  BlendBitmaps(source, target, QRect(0, 0, 4, 4), 0, 255, blendUniform, QPoint(2, 2));
  EXPECT_EQ(target.pixel(1, 1), qRgba(0, 0, 0, 255));
  EXPECT_EQ(target.pixel(2, 2), qRgba(255, 255, 255, 255));
  EXPECT_EQ(target.pixel(3, 3), qRgba(255, 255, 255, 255));
  // A source area beyond the source itself changes nothing.
  QImage untouched = target;
  BlendBitmaps(source, target, QRect(10, 10, 4, 4), 0, 255, blendUniform, QPoint(0, 0));
  EXPECT_EQ(target, untouched);
}

// clNone maps to opaque white and clDefault to opaque black. A plain code keeps red in its low
// byte, so 0x00336699 reads as red 0x99, green 0x66, blue 0x33. The round trip includes an invalid
// QColor and a transparent one, so both validity and alpha survive the coding.
TEST(ColourCodes, SpecialsSystemColoursAndRoundTrips) {
  EXPECT_EQ(ColorToRGBA(clNone), qRgba(255, 255, 255, 255));
  EXPECT_EQ(ColorToRGBA(clDefault), qRgba(0, 0, 0, 255));
  EXPECT_EQ(ColorToRGBA(0x00336699), qRgba(0x99, 0x66, 0x33, 255));  // stored as blue, green, red
  EXPECT_EQ(ColorToRGBA(clSystemColor | COLOR_HIGHLIGHT), QGuiApplication::palette().color(QPalette::Highlight).rgb());
  for (const QColor& c : {QColor(1, 2, 3), QColor(255, 255, 255), QColor(), QColor(Qt::transparent)})
    EXPECT_EQ(ColorFromCode(ColorToCode(c)), c) << c.name().toStdString();
}

// QRect coordinates are inclusive. Setting the far corner to (9, 19) means 10 and 20 when taken as
// exclusive, which gives a 40×20 rectangle at (10, 20).
TEST(NormalizeRect, SwapsReversedEdges) {
  QRect dragged;
  dragged.setCoords(50, 40, 9, 19);  // from (50, 40) back to (10, 20), far edges exclusive
  EXPECT_EQ(NormalizeRect(dragged), QRect(10, 20, 40, 20));
  EXPECT_EQ(NormalizeRect(QRect(10, 20, 40, 20)), QRect(10, 20, 40, 20));
}

// Mode 0 counts up from the bottom (20 − 6 = 14) and mode 1 down from the top (6). Mode 2 takes a
// share of the height: 50 of 20 centres at 10, written as the 16-pixel image's top at 2 plus 8. At
// 100 of 18, a 9-pixel image's top stops at 18 − 9 = 9, so its centre is 9 + 4.
TEST(NodeAlignment, CentreByMode) {
  EXPECT_EQ(NodeAlignmentCentre(0, 20, 6, 16), 14);               // from the bottom
  EXPECT_EQ(NodeAlignmentCentre(1, 20, 6, 16), 6);                // from the top
  EXPECT_EQ(NodeAlignmentCentre(2, 20, 50, 16), 2 + 8);           // proportional, an image
  EXPECT_EQ(NodeAlignmentCentre(2, 20, 50, 0), 10);               // proportional, the lines
  EXPECT_EQ(NodeAlignmentCentre(2, 18, 100, 9), 9 + 4);           // at the bottom
}

// A pressed state uses the same index whether hot or not, and each state's disabled index is
// shared by its normal and pressed forms. A radio button's mixed state and a button's mixed state
// reuse the check box's mixed cells 17 to 20, and ctNone gives −1.
TEST(CheckImages, IndexByTypeStateEnabledAndHot) {
  struct Case {
    TCheckType type;
    TCheckState state;
    int normal, hot, disabled;
  } cases[] = {
      {ctCheckBox, csUncheckedNormal, 9, 10, 12},   {ctCheckBox, csUncheckedPressed, 11, 11, 12},
      {ctTriStateCheckBox, csCheckedNormal, 13, 14, 16}, {ctCheckBox, csCheckedPressed, 15, 15, 16},
      {ctCheckBox, csMixedNormal, 17, 18, 20},      {ctCheckBox, csMixedPressed, 19, 19, 20},
      {ctRadioButton, csUncheckedNormal, 1, 2, 4},  {ctRadioButton, csUncheckedPressed, 3, 3, 4},
      {ctRadioButton, csCheckedNormal, 5, 6, 8},    {ctRadioButton, csCheckedPressed, 7, 7, 8},
      {ctRadioButton, csMixedNormal, 17, 18, 20},   {ctButton, csCheckedNormal, 21, 22, 24},
      {ctButton, csUncheckedPressed, 23, 23, 24},   {ctButton, csMixedPressed, 19, 19, 20},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(CheckImageIndexFor(t.type, t.state, true, false), t.normal) << int(t.type) << "/" << int(t.state);
    EXPECT_EQ(CheckImageIndexFor(t.type, t.state, true, true), t.hot) << int(t.type) << "/" << int(t.state);
    EXPECT_EQ(CheckImageIndexFor(t.type, t.state, false, true), t.disabled) << int(t.type) << "/" << int(t.state);
  }
  EXPECT_EQ(CheckImageIndexFor(ctNone, csCheckedNormal, true, true), -1);
  // For every state, converting to pressed and to normal undo each other, and a state's pressed
  // and normal forms always differ.
  for (int s = csUncheckedNormal; s <= csMixedPressed; ++s) {
    const auto state = TCheckState(s);
    EXPECT_EQ(NormalCheckState(PressedCheckState(state)), NormalCheckState(state));
    EXPECT_EQ(PressedCheckState(NormalCheckState(state)), PressedCheckState(state));
    EXPECT_NE(PressedCheckState(state), NormalCheckState(state));
  }
}

// Each check strip holds 25 cells of 16 pixels and the utilities strip holds 9. A missing name
// throws ELazyTreeError with the name quoted in the message.
TEST(ImageStrips, CellsMaskAndMissingResource) {
  TLTImageList list(16, 16);
  LoadImageStrip(list, QStringLiteral("LT_CHECK_DARK"), true);
  EXPECT_EQ(list.Count(), 25);
  EXPECT_EQ(list.Width(), 16);
  EXPECT_EQ(qAlpha(list.Image(0).pixel(0, 0)), 0);      // the mask colour is transparent
  EXPECT_EQ(list.Image(9).pixel(6, 6), QGuiApplication::palette().color(QPalette::Base).rgb());  // white remapped
  for (const char* kind : {"LT_CHECK_LIGHT", "LT_TICK_LIGHT", "LT_TICK_DARK", "LT_FLAT", "LT_XP"}) {
    TLTImageList strip(16, 16);
    LoadImageStrip(strip, QString::fromLatin1(kind), true);
    EXPECT_EQ(strip.Count(), 25) << kind;
  }
  TLTImageList utilities(16, 16);
  LoadImageStrip(utilities, QStringLiteral("LT_UTILITIES"), true);
  EXPECT_EQ(utilities.Count(), 9);
  try {
    LoadImageStrip(list, QStringLiteral("LT_NOTHING"), true);
    FAIL() << "a missing strip loaded";
  } catch (const ELazyTreeError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Internal image \"LT_NOTHING\" is missing or corrupt."));
  }
  EXPECT_EQ(list.Count(), 25);  // a failed load leaves the list alone
}

// Cells 9, 13 and 17 are compared because they are the unchecked, checked and mixed images. Cell 0
// is transparent at its centre, and the flat set draws cell 9 differently from the standard one.
TEST(ImageStrips, SystemSetsAreDrawnByTheStyle) {
  TLTImageList system(16, 16);
  BuildSystemCheckImages(system, false, QApplication::style());
  ASSERT_EQ(system.Count(), 25);
  EXPECT_NE(system.Image(9), system.Image(13));   // unchecked and checked differ
  EXPECT_NE(system.Image(13), system.Image(17));  // checked and mixed differ
  EXPECT_EQ(qAlpha(system.Image(0).pixel(8, 8)), 0);
  TLTImageList flat(16, 16);
  BuildSystemCheckImages(flat, true, QApplication::style());
  EXPECT_NE(flat.Image(9), system.Image(9));
}

// Every named cursor is a bitmap cursor with its hot spot at (16, 16), and the listed built-in
// images all load.
TEST(TreeCursors, EveryMoveCursorIsDrawn) {
  for (const char* name : {"LT_MOVEALL", "LT_MOVEEW", "LT_MOVENS", "LT_MOVEN", "LT_MOVES", "LT_MOVEE", "LT_MOVEW",
                           "LT_MOVENE", "LT_MOVENW", "LT_MOVESE", "LT_MOVESW", "LT_HEADERSPLIT"}) {
    const QCursor cursor = TreeCursor(QString::fromLatin1(name));
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16)) << name;
  }
  for (const char* name : {"LT_MOVEALL", "LT_MOVEEW", "LT_MOVENS", "LT_XPBUTTONPLUS", "LT_XPBUTTONMINUS"})
    EXPECT_FALSE(BuiltInImage(QString::fromLatin1(name)).isNull()) << name;
}

}  // namespace
