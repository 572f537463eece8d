// Kept one-line layouts must paint what drawText paints, pixel for pixel, and answer the
// same rectangle: the cells of every list are drawn through them.
#include "treeview/TextLineCache.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// taken stays true on the drawText path, and on the cache path it takes Draw's result.
struct Drawn {
  QImage image;
  QRect rect;
  bool taken = true;
};

// Both paths get a fresh white image, the same scale, font and pen, so their images can be
// compared pixel for pixel.
Drawn Paint(const QFont& font, const QRect& rect, int flags, const QString& text, TTextLineCache* cache,
            qreal scale = 1) {
  Drawn out{QImage(260, 40, QImage::Format_ARGB32_Premultiplied), {}};
  out.image.fill(Qt::white);
  QPainter painter(&out.image);
  painter.scale(scale, scale);
  painter.setFont(font);
  painter.setPen(QColor(20, 40, 160));
  if (cache) out.taken = cache->Draw(painter, rect, flags, text, &out.rect);
  else painter.drawText(rect, flags, text, &out.rect);
  return out;
}

// Strike-out and underline are separate settings, since they change how the line is drawn.
QFont Font(const char* family, int points, bool bold = false, bool italic = false, bool struck = false,
           bool underlined = false) {
  QFont font(QString::fromLatin1(family), points);
  font.setBold(bold);
  font.setItalic(italic);
  font.setStrikeOut(struck);  // a done task
  font.setUnderline(underlined);  // the hot row
  return font;
}

TEST(TextLineCache, PaintsAndAnswersWhatDrawTextDoes) {
  const QFont fonts[] = {Font("DejaVu Sans", 9), Font("DejaVu Sans", 11, true), Font("Liberation Serif", 8, false, true),
                           Font("Liberation Serif", 11), Font("DejaVu Sans", 9, false, false, true),
                           Font("DejaVu Sans", 9, false, false, false, true)};
  const QString texts[] = {
      QStringLiteral("Open"),
      QStringLiteral("Buy milk & eggs, then call Åsa"),
      QStringLiteral("  leading and trailing  "),
      QStringLiteral("12.03.2027"),
      QStringLiteral("שלום עולם"),            // right-to-left on a left-to-right line
      QStringLiteral("abc שלום 123 def"),     // mixed directions
      QStringLiteral("مرحبا بالعالم"),        // joined letters
      QStringLiteral("任务列表 ff fi"),        // CJK from a fallback font, ligatures
      QStringLiteral("A text far too long for the narrow cell it is given here"),
  };
  const QRect rects[] = {{2, 1, 120, 17}, {0, 0, 30, 12}, {5, 3, 201, 18}, {1, 2, 90, 35}, {3, 0, 77, 13}, {0, 4, 150, 16}};
  const int flags[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                       Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                       Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip};
  TTextLineCache cache;
  // 6 fonts by 9 texts by 6 rectangles by 6 flag sets by 2 passes gives 3888 comparisons. The
  // second pass of each draws from what the first kept.
  for (const QFont& font : fonts)
    for (const QString& text : texts)
      for (const QRect& rect : rects)
        for (int flag : flags)
          for (int pass = 0; pass < 2; ++pass) {  // laid out, then kept
            SCOPED_TRACE((font.family() + QLatin1Char(' ') + text + QStringLiteral(" pass %1 flags %2").arg(pass).arg(flag)).toStdString());
            // Single-line is added to every flag set because the cache declines text that is not
            // single-line.
            const int f = flag | Qt::TextSingleLine;
            const Drawn expected = Paint(font, rect, f, text, nullptr);
            const Drawn kept = Paint(font, rect, f, text, &cache);
            ASSERT_TRUE(kept.taken);
            EXPECT_EQ(kept.rect, expected.rect) << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
            // QImage equality compares every pixel, so any shift of a glyph fails.
            EXPECT_TRUE(kept.image == expected.image);
          }
}

TEST(TextLineCache, FollowsThePaintersScale) {
  // One cache serves both scales, so what was kept at 1.5 must not be painted unchanged at 2.0.
  TTextLineCache cache;
  const QFont font = Font("DejaVu Sans", 9);
  for (qreal scale : {1.5, 2.0}) {
    const QRect rect(2, 1, 80, 11);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const Drawn expected = Paint(font, rect, flags, QStringLiteral("Scaled text"), nullptr, scale);
    const Drawn kept = Paint(font, rect, flags, QStringLiteral("Scaled text"), &cache, scale);
    ASSERT_TRUE(kept.taken);
    EXPECT_EQ(kept.rect, expected.rect);
    EXPECT_TRUE(kept.image == expected.image) << scale;
  }
}

TEST(TextLineCache, LeavesToDrawTextWhatItDoesNotLayOutAlike) {
  struct Case {
    const char* what;
    int flags;
    QString text;
    Qt::LayoutDirection direction;
  };
  const int line = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  const Case cases[] = {
      {"wrapped", Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("a b"), Qt::LeftToRight},
      {"not single-line", Qt::AlignLeft, QStringLiteral("a"), Qt::LeftToRight},
      {"mnemonic", line | Qt::TextShowMnemonic, QStringLiteral("&File"), Qt::LeftToRight},
      {"tab", line, QStringLiteral("a\tb"), Qt::LeftToRight},
      {"line break", line, QStringLiteral("a\nb"), Qt::LeftToRight},
      {"line separator", line, QStringLiteral("a\u2028b"), Qt::LeftToRight},
      {"right-to-left painter", line, QStringLiteral("a"), Qt::RightToLeft},
      {"empty", line, QString(), Qt::LeftToRight},
  };
  TTextLineCache cache;
  for (const Case& c : cases) {
    QImage image(50, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = Font("DejaVu Sans", 9);
    painter.setFont(font);
    painter.setLayoutDirection(c.direction);
    // Preset to a marker rectangle so that any write by a declining Draw would show.
    QRect drawn(1, 2, 3, 4);
    EXPECT_FALSE(cache.Draw(painter, QRect(0, 0, 50, 20), c.flags, c.text, &drawn)) << c.what;
    EXPECT_EQ(drawn, QRect(1, 2, 3, 4)) << c.what;
    // The painter is ended before the comparison so that everything it drew is in the image.
    painter.end();
    QImage blank(50, 20, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    // A declined draw must leave the image blank, so the caller's drawText is the only thing that
    // paints.
    EXPECT_TRUE(image == blank) << c.what << ": drew although it declined";
  }
}

}  // namespace
