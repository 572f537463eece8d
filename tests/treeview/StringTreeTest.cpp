// The string tree's texts: default text, shortening, measuring and its cache, the owner's
// font, static text, multi-line height and the default search comparison.
#include "StringTreeFixture.h"

#include "treeview/LazyTreeHeader.h"

#include <QPainter>

namespace {

// Paints single cells the way the painting code will, with a column of its own.
class CellTree : public TextTree {
public:
  // ColumnCount reports this, and MainColumn is 0 when there is a column and -1 when there is
  // none.
  int columns = 0;
  // Paints through DoPaintNode straight into an image, with cell and content rectangles equal,
  // without showing the tree. The painter ends when it leaves scope.
  void PaintCell(PLazyNode node, int column, QRect content, QImage& target) {
    QPainter painter(&target);
    TLTPaintInfo info;
    info.Canvas = &painter;
    info.Node = node;
    info.Column = column;
    info.CellRect = content;
    info.ContentRect = content;
    DoPaintNode(info);
  }

protected:
  int ColumnCount() const override { return columns; }
  int MainColumn() const override { return columns > 0 ? 0 : -1; }
  // Every column is reported as 100 pixels wide at x 0, with no height.
  QRect ColumnBounds(int) const override { return QRect(0, 0, 100, 0); }
};

TEST(StringTree, CellsShowTheDefaultTextUntilTheOwnerAnswers) {
  TextTree tree;
  tree.SetTexts({"x", "y"});
  // Without an OnGetText handler nothing answers, so the default text is what the cell shows.
  tree.OnGetText = nullptr;
  EXPECT_EQ(tree.GetCellText(tree.At("0"), -1), "Node");
  tree.SetDefaultText("Task");
  EXPECT_EQ(tree.GetCellText(tree.At("1"), -1), "Task");
  // Collects the assertion message raised for the null node below so the test can compare it.
  AssertRecorder asserts;
  EXPECT_EQ(tree.GetCellText(nullptr, -1), "");
  EXPECT_EQ(asserts.messages, QStringList{"Node must not be nil."});
}

TEST(StringTree, ShorteningKeepsTheLongestPartThatFits) {
  const QFontMetrics metrics(QApplication::font());
  const QString text = "abcdefghij";
  const int dots = metrics.horizontalAdvance("...");
  const int five = metrics.horizontalAdvance("abcde");
  struct Case {
    QString text;
    int width;
    bool rtl;
    QString expected;
  };
  // Width equal to the ellipsis alone gives "". "abcde" plus the ellipsis fits exactly, one pixel
  // less drops to "abcd...", and right-to-left keeps the tail.
  const Case cases[] = {
      {"", 100, false, ""},
      {text, 0, false, ""},
      {text, dots, false, ""},  // not even the ellipsis fits beside a character
      {text, dots + five, false, "abcde..."},
      {text, dots + five - 1, false, "abcd..."},
      {text, dots + metrics.horizontalAdvance("fghij"), true, "...fghij"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitTextWithEllipsis(metrics, c.text, c.width, c.rtl), c.expected) << c.width;
}

TEST(StringTree, ACellTextIsShortenedOnlyWhenItDoesNotFit) {
  CellTree tree;
  tree.columns = 1;
  tree.SetTexts({"A rather long task title"});
  PLazyNode node = tree.At("0");
  QStringList shortened;
  tree.OnShortenString = [&](TBaseLazyTree*, QPainter&, PLazyNode, int, const QString& s, int space, bool, QString&,
                             bool&) { shortened << QString("%1@%2").arg(s).arg(space); };
  QImage image(400, 20, QImage::Format_ARGB32);
  const int text = QFontMetrics(tree.font()).horizontalAdvance("A rather long task title");
  const int margins = 2 * tree.TextMargin();
  // The cell is the text's width plus a margin on each side, so the text just fits and
  // OnShortenString is not called.
  tree.PaintCell(node, 0, QRect(0, 0, text + margins, 18), image);
  EXPECT_TRUE(shortened.isEmpty());
  // One pixel narrower: the space offered is the cell less both margins, (text + 2m - 1) - 2m =
  // text - 1.
  tree.PaintCell(node, 0, QRect(0, 0, text + margins - 1, 18), image);
  EXPECT_EQ(shortened, QStringList{QString("A rather long task title@%1").arg(text - 1)});
}

// Texts of other columns are measured by text and font together: the same text in a
// wider font must not pass for the width it had in the narrower one.
TEST(StringTree, OtherColumnsAreShortenedByTheWidthInTheirOwnFont) {
  CellTree tree;
  tree.columns = 2;
  tree.SetTexts({"Waiting"});
  QFont bold = tree.font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  bool useBold = false;
  tree.OnPaintText = [&](TBaseLazyTree*, QPainter& canvas, PLazyNode, int, TLSTTextType) {
    if (useBold) canvas.setFont(bold);
  };
  int shortened = 0;
  tree.OnShortenString = [&](TBaseLazyTree*, QPainter&, PLazyNode, int, const QString&, int, bool, QString&, bool&) {
    ++shortened;
  };
  // Exactly wide enough for the text in the normal font plus both margins, so only the bold font
  // overflows.
  const QRect fitsNormal(0, 0, QFontMetrics(tree.font()).horizontalAdvance("Waiting") + 2 * tree.TextMargin(), 18);
  QImage image(400, 20, QImage::Format_ARGB32);
  // Fonts alternate, so a width measured in one font and kept would be wrongly reused in the next
  // pass.
  for (bool boldFont : {false, true, false, true}) {
    useBold = boldFont;
    shortened = 0;
    tree.PaintCell(tree.At("0"), 1, fitsNormal, image);
    EXPECT_EQ(shortened, boldFont ? 1 : 0) << (boldFont ? "bold" : "normal");
  }
}

// Painting asks for a cell's content width only where the selection box needs it: the
// focused column's box must still be as wide as its text, neither empty nor the cell.
TEST(StringTree, TheSelectionBoxInAnotherColumnIsAsWideAsItsText) {
  TextTree tree;
  tree.SetTexts({"ab", "cd"});
  tree.Columns().Add()->SetWidth(150);
  tree.Columns().Add()->SetWidth(150);
  // Popup mode is added and theme awareness removed before the two selection colours are set.
  tree.TreeOptions().SetPaintOptions(tree.TreeOptions().PaintOptions() + TLTPaintOptions{toPopupMode} -
                                     TLTPaintOptions{toThemeAware});
  const QColor blue(0, 0, 200);
  tree.Colors().SetColor(TLTColors::FocusedSelectionColor, blue);
  tree.Colors().SetColor(TLTColors::FocusedSelectionBorderColor, blue);
  tree.ShowAt({300, 100});
  tree.SetFocusedNode(tree.At("1"));
  tree.SetFocusedColumn(1);
  tree.SetNodeSelected(tree.At("1"), true);
  const QImage shot = tree.viewport()->grab().toImage();
  // One pixel below the node's top, on the box's top edge and above the glyphs.
  const int y = tree.NodeTop(tree.At("1")) + 1;  // the box's top edge, above the text
  const int textWidth = tree.ContentWidthOf(tree.At("1"), 1);
  // Column 1 starts at 150. Inside is half the text width past its margin, and beyond is 10 pixels
  // past the text's end.
  const int inside = 150 + tree.Margin() + textWidth / 2;
  const int beyond = 150 + tree.Margin() + textWidth + 10;
  EXPECT_EQ(shot.pixelColor(inside, y), blue);
  EXPECT_NE(shot.pixelColor(beyond, y), blue);
  EXPECT_NE(shot.pixelColor(tree.Margin() + 2, y), blue);  // the unfocused column has none
}

TEST(StringTree, TheMainColumnWidthIsKeptUntilSomethingChangesIt) {
  TextTree tree;
  tree.SetTexts({"short", "a longer text"});
  PLazyNode node = tree.At("1");
  const int width = QFontMetrics(tree.font()).horizontalAdvance("a longer text") + 2 * tree.TextMargin();
  // Measuring fills the cache with the same width.
  EXPECT_EQ(tree.ContentWidthOf(node, -1), width);
  EXPECT_EQ(tree.CachedTextWidth(node), width);
  // Changing the text alone does not touch the cache; InvalidateNodeRow clears it to 0, and the
  // next measure uses "x".
  tree.texts["1"] = "x";
  EXPECT_EQ(tree.ContentWidthOf(node, -1), width);  // still the kept width
  tree.InvalidateNodeRow(node);
  EXPECT_EQ(tree.CachedTextWidth(node), 0);
  EXPECT_EQ(tree.ContentWidthOf(node, -1), QFontMetrics(tree.font()).horizontalAdvance("x") + 2 * tree.TextMargin());

  // Node 0 is measured so that it has a kept width for the font change to clear.
  tree.ContentWidthOf(tree.At("0"), -1);
  QFont big = tree.font();
  big.setPointSize(big.pointSize() + 6);
  tree.setFont(big);
  EXPECT_EQ(tree.CachedTextWidth(tree.At("0")), 0);
  EXPECT_EQ(tree.EllipsisWidth(), QFontMetrics(big).horizontalAdvance("..."));
  // An empty text still measures as its two margins.
  EXPECT_EQ(tree.TextWidthOf(node, "", -1), 2 * tree.TextMargin());
}

TEST(StringTree, AFontChangedByTheOwnerIsMeasuredAgain) {
  CellTree tree;
  tree.SetTexts({"measured"});
  PLazyNode node = tree.At("0");
  tree.ContentWidthOf(node, -1);
  QFont bold = tree.font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  // The owner switches to a larger bold font while painting, so the painted width differs from the
  // one measured before.
  tree.OnPaintText = [&](TBaseLazyTree*, QPainter& canvas, PLazyNode, int, TLSTTextType) { canvas.setFont(bold); };
  QImage image(300, 20, QImage::Format_ARGB32);
  tree.PaintCell(node, -1, QRect(0, 0, 300, 18), image);
  EXPECT_EQ(tree.CachedTextWidth(node), QFontMetrics(bold).horizontalAdvance("measured") + 2 * tree.TextMargin());
  EXPECT_EQ(tree.TextWidthOf(node, "measured", -1), tree.CachedTextWidth(node));  // measuring asks too
}

TEST(StringTree, StaticTextIsAskedOnlyWhenShown) {
  CellTree tree;
  tree.SetTexts({"main"});
  tree.statics["0"] = "(static)";
  QList<TLSTTextType> asked;
  // The fixture's handler is copied before being replaced, so the wrapper forwards to it rather
  // than to itself.
  auto text = tree.OnGetText;
  tree.OnGetText = [&](TBaseLazyTree* t, PLazyNode n, int c, TLSTTextType type, QString& s) {
    asked << type;
    text(t, n, c, type, s);
  };
  QImage image(300, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  tree.PaintCell(tree.At("0"), -1, QRect(0, 0, 300, 18), image);
  EXPECT_EQ(asked, QList<TLSTTextType>{ttNormal});
  const QImage withoutStatic = image;
  tree.SetStringOptions(tree.StringOptions() + TStringOptions{toShowStaticText});
  asked.clear();
  image.fill(Qt::white);
  tree.PaintCell(tree.At("0"), -1, QRect(0, 0, 300, 18), image);
  EXPECT_EQ(asked, (QList<TLSTTextType>{ttNormal, ttStatic}));
  // The static text lands to the right of the main text.
  const int after = tree.TextMargin() + QFontMetrics(tree.font()).horizontalAdvance("main") + tree.TextMargin() + 2;
  EXPECT_NE(image.copy(after, 0, 300 - after, 18), withoutStatic.copy(after, 0, 300 - after, 18));
}

TEST(StringTree, MultiLineNodesNeedTheHeightOfTheirWrappedText) {
  TextTree tree;
  tree.multiline = {"0"};
  tree.SetTexts({"one two three four five six seven eight nine ten eleven twelve", "single"});
  tree.ShowAt({120, 200});
  const int line = QFontMetrics(tree.font()).height();
  // At a 120-pixel view the long text wraps over more than two lines, while node 1 keeps its
  // stored height.
  EXPECT_GT(tree.ComputeNodeHeight(tree.At("0"), -1), 2 * line);
  EXPECT_EQ(tree.ComputeNodeHeight(tree.At("1"), -1), tree.At("1")->NodeHeight);
}

TEST(StringTree, WrappedTextEndsWithAnEllipsisWhereTheRowEnds) {
  const QFont font = QApplication::font();
  const QFontMetrics metrics(font);
  const QString text = "one two three four five six seven eight nine ten";
  // Just wider than "one two three", so the text needs several lines.
  const int width = metrics.horizontalAdvance("one two three") + 2;
  const QStringList all = WrapTextWithEllipsis(font, text, width, 100 * metrics.lineSpacing());
  ASSERT_GE(all.size(), 3);
  EXPECT_EQ(all.join(' '), text);  // room for everything: nothing is lost or shortened
  // Height for one line with its spacing plus one more line, so exactly two lines are expected,
  // the last one shortened.
  const QStringList two = WrapTextWithEllipsis(font, text, width, metrics.lineSpacing() + metrics.height());
  ASSERT_EQ(two.size(), 2);
  EXPECT_EQ(two[0], all[0]);
  EXPECT_TRUE(two[1].endsWith(QString("…")) || two[1].endsWith("...")) << two[1].toStdString();
  EXPECT_LE(metrics.horizontalAdvance(two[1]), width);
  EXPECT_EQ(WrapTextWithEllipsis(font, text, width, 1).size(), 1);  // a low row still shows its first line
}

TEST(StringTree, DefaultSearchIsACaseSensitivePrefix) {
  TextTree tree;
  tree.SetTexts({"Report", "report"});
  struct Case {
    const char* text;
    int first;
    int second;
  };
  // First and second are the results for "Report" and "report": 0 where the text is a
  // case-sensitive prefix, 1 otherwise. A longer text and the empty text give 1 for both.
  const Case cases[] = {{"Rep", 0, 1}, {"rep", 1, 0}, {"Reports", 1, 1}, {"", 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(tree.SearchNodeText(tree.At("0"), c.text), c.first) << c.text;
    EXPECT_EQ(tree.SearchNodeText(tree.At("1"), c.text), c.second) << c.text;
  }
}

}  // namespace
