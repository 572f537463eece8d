// The list box with a picture per item: the parallel list of pictures and the drawing.
#include "TaskImagesForTests.h"
#include "ui/TdGlyphListBox.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A solid 16x16 square of one colour, so the centre pixel of a stored picture tells which square
// it was, and 16 is the width the drawing offsets below add up.
QPixmap Square(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return pixmap;
}

}  // namespace

TEST(GlyphListBox, PicturesRunParallelToTheItems) {
  TGlyphListBox box;
  box.addItems({"a", "b", "c"});
  // Index 3 is one past the three items (0 to 2), so the call is dropped and the picture list is
  // not grown.
  box.SetItemGlyph(3, Square(Qt::red));
  EXPECT_EQ(box.GlyphCount(), 0) << "an index past the items is ignored";
  // Setting index 1 grows the picture list to the full item count at once, leaving null pictures
  // at 0 and 2.
  box.SetItemGlyph(1, Square(Qt::red));
  EXPECT_EQ(box.GlyphCount(), 3) << "padded up to the item count";
  EXPECT_TRUE(box.GetItemGlyph(0).isNull());
  EXPECT_EQ(CentreColor(box.GetItemGlyph(1).toImage()), QColor(Qt::red));
  // Reading beyond the picture list gives a null pixmap rather than failing.
  EXPECT_TRUE(box.GetItemGlyph(7).isNull());
  box.SetItemGlyph(2, Square(Qt::blue));

  // The picture is deleted before the item is taken, so both lists lose row 1 together; blue moves
  // from 2 to 1, and the later delete at 9, past the end, leaves the count at 3 - 1 = 2.
  box.DeleteItemGlyph(1);
  delete box.takeItem(1);
  EXPECT_EQ(CentreColor(box.GetItemGlyph(1).toImage()), QColor(Qt::blue)) << "the later pictures move up";
  box.DeleteItemGlyph(9);
  EXPECT_EQ(box.GlyphCount(), 2);
}

TEST(GlyphListBox, DrawsThePictureLeftAndTheTextBesideIt) {
  TGlyphListBox box;
  box.resize(200, 100);
  box.addItems({"with picture", "without"});
  box.SetItemGlyph(0, Square(Qt::red));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QImage shot = box.viewport()->grab().toImage();
  const QRect first = box.visualItemRect(box.item(0));
  EXPECT_EQ(first.height(), box.ItemHeight());
  // The picture starts 2 pixels in from the item's left edge, so left + 2 + 8 and top + 8 sample
  // its centre.
  EXPECT_EQ(shot.pixelColor(first.left() + 2 + 8, first.top() + 8), QColor(Qt::red));
  EXPECT_NE(shot.pixelColor(first.left() + 1, first.top() + 8), QColor(Qt::red)) << "2 pixels in";

  // The text starts 6 pixels after the picture, or 2 pixels in without one.
  const auto firstInk = [&](const QRect& rect) {
    // Scans column by column from the left, each column top to bottom, and returns the offset of
    // the first pixel that is neither the list's base colour nor the picture's red, or -1 when
    // there is none.
    for (int x = rect.left(); x < rect.right(); ++x)
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        if (shot.pixelColor(x, y) != box.palette().base().color() && shot.pixelColor(x, y) != QColor(Qt::red))
          return x - rect.left();
    return -1;
  };
  // With a picture the text is due at 2 + 16 + 6 = 24; the bounds 22 to 25 accept a few pixels
  // either way for blank columns at the edge of a letter.
  EXPECT_GE(firstInk(first), 16 + 6);
  EXPECT_LT(firstInk(first), 16 + 6 + 4);
  const int plain = firstInk(box.visualItemRect(box.item(1)));
  EXPECT_GE(plain, 2);
  EXPECT_LT(plain, 2 + 4);
}

TEST(GlyphListBox, ScrollWidthSetsHowFarTheListScrollsSideways) {
  TGlyphListBox box;
  box.resize(120, 100);
  box.addItems({"a", "b"});
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  // Two one-letter items fit in a box 120 wide, so there is nothing to scroll sideways.
  EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
  box.SetScrollWidth(500);
  // qWait(0) lets queued layout events run before the scroll bar is read.
  QTest::qWait(0);
  EXPECT_EQ(box.ScrollWidth(), 500);
  // A scroll width of 500 in a box about 120 wide leaves well over 300 pixels of sideways travel.
  EXPECT_GT(box.horizontalScrollBar()->maximum(), 300);
  box.SetScrollWidth(0);
  QTest::qWait(0);
  EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
}

// Whole items only, at any height, scrolled to the end too, with and without the
// sideways scroll bar; the room left below them is the list's white.
TEST(GlyphListBox, ShowsWholeItemsOnly) {
  TGlyphListBox box;
  for (int i = 0; i < 30; ++i) box.addItem(QStringLiteral("Type %1").arg(i));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  // Heights run from 5 items to just under 7 in steps of 3 pixels, so most fall between whole
  // items; with a 20-pixel item a 110 or 120-pixel viewport passes and 125 fails.
  const int item = box.ItemHeight();
  for (const int scrollWidth : {0, 1000}) {
    box.SetScrollWidth(scrollWidth);
    for (int height = 5 * item; height < 7 * item; height += 3) {
      SCOPED_TRACE(testing::Message() << "height " << height << ", scroll width " << scrollWidth);
      box.resize(200, height);
      QCoreApplication::processEvents();
      EXPECT_EQ(box.viewport()->height() % item, 0) << box.viewport()->height();
      EXPECT_GE(box.viewport()->height(), 4 * item);
      box.scrollToBottom();
      const QRect last = box.visualItemRect(box.item(box.count() - 1));
      // After scrolling to the end, the last item's bottom row is the viewport's last row, so no
      // part of an item is cut off there.
      EXPECT_EQ(last.bottom(), box.viewport()->height() - 1) << "the last item whole at the bottom";
      const QScrollBar* sideways = box.horizontalScrollBar();
      // below is the first row under the viewport; floor is the sideways bar's top when it shows,
      // else the row under the contents; any gap between the two must be the list's base colour.
      const int below = box.viewport()->geometry().bottom() + 1;
      const int floor =
          sideways->isVisible() ? sideways->mapTo(&box, QPoint(0, 0)).y() : box.contentsRect().bottom() + 1;
      if (below < floor) {
        EXPECT_EQ(box.grab().toImage().pixelColor(box.width() / 2, below), box.palette().base().color());
      }
    }
  }
}
