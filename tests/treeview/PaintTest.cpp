// Painting of the rows, recorded part by part: erasing through the owner, cells in display
// order with their clip, grid lines, selection box and focus, check images, drop marks,
// the area below the rows; and the geometry painting relies on.
#include "RecordingPainter.h"
#include "TreeFixture.h"

#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeImageList.h"
#include "treeview/LazyTreeLines.h"

#include <QTest>

namespace {

const QColor kMarker(1, 2, 3);  // what RecordingTree draws over each cell's content

// Fixture for the painting tests. Each test starts from a tree of three root nodes shown at 300 by
// 100 with solid lines, and uses RecordingTree's per-row records of paint operations to check what
// was drawn and where.
class Paint : public ::testing::Test {
protected:
  void SetUp() override {
    // Only toThemeAware is taken out of the current options, so every other default paint option
    // stays as it was.
    auto paint = tree.TreeOptions().PaintOptions() - TLTPaintOptions{toThemeAware};
    tree.TreeOptions().SetPaintOptions(paint);
    tree.SetLineStyle(lsSolid);
    // With the 18-pixel rows the tests rely on, the three rows cover y 0 to 54, and the remaining
    // 46 pixels down to 100 are painted as the area below the rows.
    tree.SetRootNodeCount(3);
    ASSERT_TRUE(ShowPlain(tree, QSize(300, 100)));
  }
  // Columns are added in index order, so the first width given belongs to Columns()[0], the main
  // column.
  void AddColumns(std::initializer_list<int> widths) {
    for (int w : widths) tree.Columns().Add()->SetWidth(w);
  }
  // Steps i times to the next sibling, so Node(0) is the first root. OpsOfRow counts rows from 1,
  // so Node(i) is painted in OpsOfRow(i + 1).
  PLazyNode Node(int i) {
    PLazyNode n = tree.GetFirst();
    while (i-- > 0) n = tree.GetNextSiblingNode(n);
    return n;
  }
  // The kept operations stay in recording order; tests index into the result, for example
  // markers[0] is the first cell painted.
  static std::vector<PaintOp> Filter(const std::vector<PaintOp>& ops, const std::function<bool(const PaintOp&)>& keep) {
    std::vector<PaintOp> out;
    for (const PaintOp& op : ops)
      if (keep(op)) out.push_back(op);
    return out;
  }
  // One marker per painted cell, so the number of markers in a row is the number of cells whose
  // content was drawn.
  static std::vector<PaintOp> Markers(const std::vector<PaintOp>& ops) {
    return Filter(ops, [](const PaintOp& op) { return op.kind == PaintOp::Rect && op.brush == kMarker; });
  }
  // Requires an exact match of bounds and brush, so a fill that is off by one pixel or drawn in
  // another colour does not count.
  static bool Covers(const PaintOp& op, const QRectF& r, const QColor& brush) {
    return op.kind == PaintOp::Rect && op.bounds == r && op.brush == brush;
  }
  // The removal is applied after the addition, so an option passed in both sets ends up removed.
  void SetPaint(TLTPaintOptions add, TLTPaintOptions remove = {}) {
    tree.TreeOptions().SetPaintOptions(tree.TreeOptions().PaintOptions() + add - remove);
  }
  RecordingTree tree;
};

TEST_F(Paint, ErasingFollowsTheOwner) {
  int afterErase = 0;
  // The owner picks per node: Node(0) gets red, Node(1) is not erased at all, and Node(2) keeps
  // the defaults and is erased in tree.Color().
  tree.OnBeforeItemErase = [this](TBaseLazyTree*, QPainter&, PLazyNode node, QRect, QColor& colour, TItemEraseAction& action) {
    if (node == Node(0)) action = eaColor, colour = Qt::red;
    if (node == Node(1)) action = eaNone;
  };
  tree.OnAfterItemErase = [&](TBaseLazyTree*, QPainter&, PLazyNode, QRect) { ++afterErase; };
  tree.Record();
  // Bounds are compared in the row's own coordinates. Every row's erase rectangle is therefore (0,
  // 0, 300, 18) whatever its top in the window.
  const QRectF row(0, 0, 300, 18);
  auto erased = [&](int r, const QColor& c) {
    const auto ops = tree.OpsOfRow(r);
    return std::any_of(ops.begin(), ops.end(), [&](const PaintOp& op) { return Covers(op, row, c); });
  };
  EXPECT_TRUE(erased(1, Qt::red));
  EXPECT_FALSE(erased(2, tree.Color()));  // left as it was
  EXPECT_TRUE(erased(3, tree.Color()));
  // The after-erase handler runs for all three rows, including the row whose erase action was
  // eaNone.
  EXPECT_EQ(afterErase, 3);
  // There is one flush at each row top (0, 18, 36) and a final one at 54 for the area below the
  // rows.
  EXPECT_EQ(tree.flushedAt, std::vector<QPoint>({{0, 0}, {0, 18}, {0, 36}, {0, 54}}));  // rows, then the rest
}

TEST_F(Paint, ACustomDrawnRowIsLeftWhollyToTheOwner) {
  // Setting custom to true hands the whole row to the owner; here that happens only for Node(1),
  // which is filled green.
  tree.OnBeforeItemPaint = [this](TBaseLazyTree*, QPainter& canvas, PLazyNode node, QRect r, bool& custom) {
    custom = node == Node(1);
    if (custom) canvas.fillRect(r, Qt::green);
  };
  tree.Record();
  const auto row = tree.OpsOfRow(2);
  // The owner's fill is the only operation in the custom row: no erase, no cell content marker and
  // no lines.
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].brush, QColor(Qt::green));
  // The other rows are still painted normally, with one marker for their single cell.
  EXPECT_EQ(Markers(tree.OpsOfRow(1)).size(), 1u);
}

TEST_F(Paint, CellsGoInDisplayOrderEachInsideItsClip) {
  AddColumns({60, 70, 80});
  // Column 2 (80 wide) is placed first, then column 0 (60) and column 1 (70), so the cells span
  // 0–80, 80–140 and 140–210.
  tree.Columns()[2]->SetPosition(0);  // on screen: 2, 0, 1 at 0, 80 and 140
  QStringList order;
  tree.OnBeforeCellPaint = [&](TBaseLazyTree*, QPainter&, PLazyNode node, int column, QRect) {
    if (node == Node(0)) order << QString::number(column);
  };
  tree.Record();
  const auto markers = Markers(tree.OpsOfRow(1));
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(order, QStringList({"2", "0", "1"}));
  // Each marker's clip is its cell's full rectangle in display order, even though the content
  // inside starts later.
  EXPECT_EQ(markers[0].clip, QRect(0, 0, 80, 18));
  EXPECT_EQ(markers[1].clip, QRect(80, 0, 60, 18));
  EXPECT_EQ(markers[2].clip, QRect(140, 0, 70, 18));
  // Content starts after the margin, in the main column after the indent too.
  EXPECT_EQ(markers[0].bounds.left(), 4);
  // Column 0 is the main column, so its content also gets the 18-pixel indent: 80 + 4 + 18 = 102.
  EXPECT_EQ(markers[1].bounds.left(), 80 + 4 + 18);
  EXPECT_EQ(markers[2].bounds.left(), 140 + 4);
}

// Each cell gets a 1-pixel bottom line at y 17 across its width, then a right line at x = left +
// width - 1 from y 0 to 17. The expected list reflects that per-cell order.
TEST_F(Paint, GridLinesRunAlongEachCellsBottomAndRight) {
  AddColumns({100, 100});
  tree.Colors().SetColor(TLTColors::GridLineColor, Qt::blue);
  SetPaint({toShowHorzGridLines, toShowVertGridLines});
  auto lines = [&] {
    return Filter(tree.OpsOfRow(1), [](const PaintOp& op) { return op.kind == PaintOp::Rect && op.brush == QColor(Qt::blue); });
  };
  tree.Record();
  auto grid = lines();
  std::vector<QRectF> rects;
  for (const PaintOp& op : grid) rects.push_back(op.bounds);
  EXPECT_EQ(rects, std::vector<QRectF>({{0, 17, 100, 1}, {99, 0, 1, 17}, {100, 17, 100, 1}, {199, 0, 1, 17}}));
  // Columns that fill the window leave the last right edge to the border.
  tree.Columns()[1]->SetWidth(200);
  tree.Record();
  grid = lines();
  ASSERT_EQ(grid.size(), 3u);
  EXPECT_EQ(grid[2].bounds, QRectF(100, 17, 200, 1));
}

TEST_F(Paint, CheckImagesByTypeStateAndEnabling) {
  TLTImageList custom(16, 16);
  // Image i is filled with red channel i, so qRed at the centre of a drawn check image gives the
  // index that was chosen.
  for (int i = 0; i < 25; ++i) {
    QImage cell(16, 16, QImage::Format_ARGB32_Premultiplied);
    cell.fill(qRgb(i, 0, 0));
    custom.Add(cell);
  }
  tree.SetCustomCheckImages(&custom);
  tree.SetCheckImageKind(ckCustom);
  tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + TLTMiscOptions{toCheckSupport});
  tree.SetRootNodeCount(6);
  const struct {
    TCheckType type;
    TCheckState state;
    bool disabled;
    // -1 means no check image is expected for that node.
    int image;
  } nodes[] = {{ctNone, csCheckedNormal, false, -1},          {ctCheckBox, csCheckedNormal, false, 13},
               {ctCheckBox, csUncheckedPressed, true, 12},    {ctTriStateCheckBox, csMixedPressed, false, 19},
               {ctRadioButton, csCheckedNormal, true, 8},     {ctButton, csUncheckedNormal, false, 21}};
  for (int i = 0; i < 6; ++i) {
    Node(i)->CheckType = nodes[i].type;
    Node(i)->CheckState = nodes[i].state;
    tree.SetNodeDisabled(Node(i), nodes[i].disabled);
  }
  tree.Record();
  for (int i = 0; i < 6; ++i) {
    const auto images = Filter(tree.OpsOfRow(i + 1), [](const PaintOp& op) { return op.kind == PaintOp::Image; });
    if (nodes[i].image < 0) {
      EXPECT_TRUE(images.empty()) << i;
      // Without a check box the content starts right after margin and indent, at 4 + 18 = 22.
      EXPECT_EQ(Markers(tree.OpsOfRow(i + 1))[0].bounds.left(), 4 + 18);  // no room kept for a box
      continue;
    }
    ASSERT_EQ(images.size(), 1u) << i;
    EXPECT_EQ(qRed(images[0].imageCentre), nodes[i].image) << i;
    // The 16-pixel image starts at x 22 and y 1, which centres it vertically in the 18-pixel row.
    EXPECT_EQ(images[0].bounds, QRectF(4 + 18, 1, 16, 16)) << i;
    // The content moves right by the image width plus 2, to 22 + 16 + 2 = 40.
    EXPECT_EQ(Markers(tree.OpsOfRow(i + 1))[0].bounds.left(), 4 + 18 + 16 + 2) << i;
  }
}

// The same list is used as both the custom check images and the normal images. When it is freed,
// the check kind falls back to ckLightCheck, Images() becomes null, and the check images come from
// a list of 25.
TEST_F(Paint, AFreedCustomCheckListLeavesTheLightCheckImages) {
  auto custom = std::make_unique<TLTImageList>(16, 16);
  tree.SetCustomCheckImages(custom.get());
  tree.SetImages(custom.get());  // one list in two roles
  tree.SetCheckImageKind(ckCustom);
  EXPECT_EQ(tree.CheckImages(), custom.get());
  custom.reset();
  EXPECT_EQ(tree.CheckImageKind(), ckLightCheck);
  EXPECT_EQ(tree.Images(), nullptr);
  EXPECT_EQ(tree.CheckImages()->Count(), 25);
}

TEST_F(Paint, TheSelectionBoxFollowsContentFocusAndFullRowSelection) {
  AddColumns({100, 100});
  tree.TreeOptions().SetPaintOptions(tree.TreeOptions().PaintOptions() + TLTPaintOptions{toPopupMode});
  tree.Colors().SetColor(TLTColors::FocusedSelectionColor, Qt::darkBlue);
  tree.SetNodeSelected(Node(1), true);
  tree.SetFocusedNode(Node(1));
  tree.SetFocusedColumn(0);
  // Records again each time and keeps every operation in Node(1)'s row drawn with the focused
  // selection colour.
  auto boxes = [&] {
    tree.Record();
    return Filter(tree.OpsOfRow(2), [](const PaintOp& op) { return op.brush == QColor(Qt::darkBlue); });
  };
  auto selection = boxes();
  ASSERT_EQ(selection.size(), 1u);  // only the focused column
  // With one column focused, the box covers only the content: x 22 with width 30. Both width and
  // height lose a pixel so the outline is drawn inside.
  EXPECT_EQ(selection[0].bounds, QRectF(22, 0, 30 - 1, 18 - 1));  // the content width, outline inside
  tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + TLTMiscOptions{toGridExtensions});
  selection = boxes();
  ASSERT_EQ(selection.size(), 1u);
  // With toGridExtensions the box grows to the whole 100-pixel cell.
  EXPECT_EQ(selection[0].bounds, QRectF(0, 0, 100 - 1, 18 - 1));  // the whole cell
  tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() - TLTMiscOptions{toGridExtensions});
  tree.TreeOptions().SetSelectionOptions(TLTSelectionOptions{toFullRowSelect});
  selection = boxes();
  // Full row selection draws the box across the whole 300-pixel row first, then one box per cell;
  // selection[2] is the box for column 1 at x 100.
  ASSERT_EQ(selection.size(), 3u);  // the row, then each cell
  EXPECT_EQ(selection[0].bounds, QRectF(0, 0, 300 - 1, 18 - 1));
  EXPECT_EQ(selection[2].bounds, QRectF(100, 0, 100 - 1, 18 - 1));
}

TEST_F(Paint, TheFocusFrameSurroundsTheSelectionBox) {
  tree.TreeOptions().SetPaintOptions(tree.TreeOptions().PaintOptions() + TLTPaintOptions{toPopupMode});
  tree.SetFocusedNode(Node(2));
  tree.Record();
  // The focus frame is found as the one operation with a white pen.
  const auto frames = Filter(tree.OpsOfRow(3), [](const PaintOp& op) { return op.pen == QColor(Qt::white); });
  ASSERT_EQ(frames.size(), 1u);
  // The frame has the same bounds as the content selection box: x 22, width 30 minus 1.
  EXPECT_EQ(frames[0].bounds, QRectF(22, 0, 30 - 1, 18 - 1));
  SetPaint({toHideFocusRect});
  tree.Record();
  // With toHideFocusRect set, no white-pen frame is drawn at all.
  EXPECT_TRUE(Filter(tree.OpsOfRow(3), [](const PaintOp& op) { return op.pen == QColor(Qt::white); }).empty());
}

TEST_F(Paint, DropMarksAboveAndBelowTheTarget) {
  tree.Colors().SetColor(TLTColors::DropMarkColor, Qt::magenta);
  auto mark = [&] {
    tree.Record();
    const auto marks = Filter(tree.OpsOfRow(2), [](const PaintOp& op) { return op.kind == PaintOp::Polygon; });
    // Returns the first polygon in Node(1)'s row, or an empty polygon when no drop mark was drawn.
    return marks.empty() ? QPolygonF() : marks[0].points;
  };
  tree.SetDropTarget(Node(1), dmAbove);
  // Above: the mark runs along the row's top edge from x 2 to 298, and its ends reach down to y 6.
  EXPECT_EQ(mark(), QPolygonF({{2, 0}, {298, 0}, {298, 6}, {294, 2}, {6, 2}, {2, 6}}));
  tree.SetDropTarget(Node(1), dmBelow);
  // Below: the mark runs along the row's bottom pixel at y 17, and its ends reach up to y 10.
  EXPECT_EQ(mark(), QPolygonF({{2, 17}, {298, 17}, {298, 10}, {293, 15}, {7, 15}, {2, 10}}));
  tree.SetDropTarget(Node(1), dmOnNode);  // no mark; the node shows as the target instead
  EXPECT_TRUE(mark().isEmpty());
  tree.Colors().SetColor(TLTColors::DropTargetColor, Qt::cyan);
  tree.Record();
  // With dmOnNode, the target shows as a fill in DropTargetColor instead of a polygon.
  EXPECT_FALSE(Filter(tree.OpsOfRow(2), [](const PaintOp& op) { return op.brush == QColor(Qt::cyan); }).empty());
  tree.SetDropTarget(Node(1), dmBelow);  // not selected, not on the node: no target box
  tree.Record();
  // For dmBelow on a node that is not selected, no DropTargetColor fill is drawn.
  EXPECT_TRUE(Filter(tree.OpsOfRow(2), [](const PaintOp& op) { return op.brush == QColor(Qt::cyan); }).empty());
}

TEST_F(Paint, BelowTheLastRowTheColumnsKeepTheirColours) {
  AddColumns({100, 50});
  tree.Columns()[1]->SetColor(Qt::yellow);
  // OpsOfRow(4) holds the area below the three rows.
  const auto rest = tree.Record(), below = tree.OpsOfRow(4);
  ASSERT_GE(below.size(), 3u);
  // The first operation clears the whole width from y 54 down, 46 pixels high, in the tree colour.
  EXPECT_TRUE(Covers(below[0], QRectF(0, 0, 300, 100 - 54), tree.Color()));
  // Further on, column 1's own colour fills its span (x 100 to 150) below the rows.
  EXPECT_TRUE(Covers(below[2], QRectF(100, 0, 50, 100 - 54), Qt::yellow));
  EXPECT_EQ(tree.flushedAt.back(), QPoint(0, 54));
  // The owner may paint it instead.
  tree.OnPaintBackground = [](TBaseLazyTree*, QPainter&, QRect, bool& handled) { handled = true; };
  tree.Record();
  EXPECT_TRUE(tree.OpsOfRow(4).empty());
}

TEST_F(Paint, ButtonsAndTreeLinesInTheIndent) {
  tree.Colors().SetColor(TLTColors::TreeLineColor, Qt::darkGreen);
  // Only roots report children, and each gets one child, so the tree is one root with a single
  // child below it.
  tree.OnInitNode = [](TBaseLazyTree*, PLazyNode parent, PLazyNode, TLazyNodeInitStates& states) {
    if (!parent) states.Include(ivsHasChildren);
  };
  tree.OnInitChildren = [](TBaseLazyTree*, PLazyNode, std::uint32_t& count) { count = 1; };
  tree.Clear();
  tree.SetRootNodeCount(1);
  tree.SetExpanded(tree.GetFirst(), true);
  tree.Record();
  // The parent: its button centred on the vertical line of its indent step; a line from
  // the button down (the first and only top-level node with a child below).
  const auto parent = tree.OpsOfRow(1);
  const auto button = Filter(parent, [](const PaintOp& op) { return op.kind == PaintOp::Image && op.imageSize == QSize(9, 9); });
  ASSERT_EQ(button.size(), 1u);
  // The 9×9 button is centred on (9, 8), so its top-left corner sits 4 pixels up and left of that
  // point.
  EXPECT_EQ(button[0].bounds, QRectF(9 - 4, 8 - 4, 9, 9));
  auto lines = [](const std::vector<PaintOp>& ops) {
    std::vector<QRectF> out;
    for (const PaintOp& op : ops)
      if (op.kind == PaintOp::Rect && op.brush == QColor(Qt::darkGreen)) out.push_back(op.bounds);
    return out;
  };
  // In the parent's row the only tree line is the horizontal connector from x 9, 9 pixels wide, at
  // y 8.
  EXPECT_EQ(lines(parent), std::vector<QRectF>({{9, 8, 9, 1}}));  // a single top-level node: only the connector
  // The child is one indent step (18) further in, so its lines sit at x 27: a vertical line from
  // the top to y 9 that ends there because it is the last child, then the connector.
  EXPECT_EQ(lines(tree.OpsOfRow(2)), std::vector<QRectF>({{27, 0, 1, 9}, {27, 8, 9, 1}}));  // the last child
}

TEST(LineImages, PiecesByPlaceAmongTheSiblings) {
  TestTree tree;
  // The root has 3 children, "0" and "2" have two each, and "2.1" has one. Hiding "0.1" makes
  // "0.0" the last visible child of "0".
  tree.shape = {{"", 3}, {"0", 2}, {"2", 2}, {"2.1", 1}};
  tree.hidden = {"0.1"};
  tree.Build();
  auto image = [&](const char* path, bool showRoot) { return ComputeLineImage(tree.At(path), tree.RootNode(), showRoot); };
  // First, middle and last top-level nodes get the bottom-right, down-through and top-right
  // pieces.
  EXPECT_EQ(image("0", true), TLineImage({ltBottomRight}));
  EXPECT_EQ(image("1", true), TLineImage({ltTopDownRight}));
  EXPECT_EQ(image("2", true), TLineImage({ltTopRight}));
  EXPECT_EQ(image("0.0", true), TLineImage({ltTopDown, ltTopRight}));  // its only later sibling is hidden
  // Ancestor levels get ltNone when the ancestor ("2") has no later sibling. A later sibling ("0"
  // before "1") continues the line with ltTopDown, as in the "0.0" case.
  EXPECT_EQ(image("2.0", true), TLineImage({ltNone, ltTopDownRight}));
  EXPECT_EQ(image("2.1.0", true), TLineImage({ltNone, ltNone, ltTopRight}));
  // Without the root shown, the top level's piece is dropped, so each image is one entry shorter
  // and a top-level node's image is empty.
  EXPECT_EQ(image("2.1.0", false), TLineImage({ltNone, ltTopRight}));
  EXPECT_TRUE(image("1", false).isEmpty());
  TestTree single;
  single.shape = {{"", 1}};
  single.Build();
  // A single top-level node has neither an earlier nor a later sibling, so it gets only ltRight.
  EXPECT_EQ(ComputeLineImage(single.At("0"), single.RootNode(), true), TLineImage({ltRight}));

  // Bands: connectors close their level; levels above continue while a deeper level does.
  EXPECT_EQ(ComputeBandImage({ltNone, ltTopDownRight}, false), TLineImage({ltLeft, ltLeftBottom}));
  EXPECT_EQ(ComputeBandImage({ltTopDown, ltTopRight}, false), TLineImage({ltLeftBottom, ltLeftBottom}));
  EXPECT_EQ(ComputeBandImage({ltTopDown, ltNone, ltTopRight}, false), TLineImage({ltLeftBottom, ltLeftBottom, ltLeftBottom}));
  EXPECT_EQ(ComputeBandImage({ltTopDown, ltTopRight}, true), TLineImage({ltLeft, ltLeft}));
}

TEST_F(Paint, CellRectanglesForTextByAlignment) {
  AddColumns({100, 100});
  // Removing coParentBidiMode lets the bidi mode set on column 1 in each case take effect.
  tree.Columns()[1]->SetOptions(tree.Columns()[1]->Options() - TLTColumnOptions{coParentBidiMode});
  struct {
    TColumnIndex column;
    TLTAlignment alignment;
    TBiDiMode bidi;
    int width;
    bool unclipped;
    QRect expected;
  } cases[] = {
      {0, taLeftJustify, bdLeftToRight, 30, false, {22, 18, 30, 18}},
      {0, taRightJustify, bdLeftToRight, 30, false, {99 - 30, 18, 30, 18}},
      {0, taCenter, bdLeftToRight, 30, false, {22 + (77 - 30) / 2, 18, 30, 18}},
      {0, taLeftJustify, bdLeftToRight, 200, false, {22, 18, 77, 18}},   // wider: the whole space
      {0, taLeftJustify, bdLeftToRight, 200, true, {22, 18, 200, 18}},   // unclipped: runs on
      {1, taLeftJustify, bdRightToLeft, 30, false, {100 + 99 - 4 - 30, 18, 30, 18}},  // mirrored
      {1, taLeftJustify, bdRightToLeft, 200, true, {100 + 95 - 200, 18, 200, 18}},
  };
  for (const auto& t : cases) {
    tree.contentWidth = t.width;
    tree.Columns()[t.column]->SetAlignment(t.alignment);
    tree.Columns()[t.column]->SetBiDiMode(t.bidi);
    EXPECT_EQ(tree.CellDisplayRect(Node(1), t.column, true, t.unclipped), t.expected)
        << t.column << "/" << t.alignment << "/" << t.bidi << "/" << t.width;
  }
  // Without the content flag, the rectangle is the whole cell minus its last pixel column.
  EXPECT_EQ(tree.CellDisplayRect(Node(1), 1, false), QRect(100, 18, 99, 18));
  // Column -1 gives the whole row across the window.
  EXPECT_EQ(tree.CellDisplayRect(Node(1), -1, false), QRect(0, 18, 300, 18));
  AssertRecorder asserts;
  // A null node yields an empty rectangle and exactly one assertion message.
  EXPECT_EQ(tree.CellDisplayRect(nullptr, 0, false), QRect());
  EXPECT_EQ(asserts.messages, QStringList({"Node must not be nil."}));
}

TEST_F(Paint, WidthsOfContentAndOfTheRows) {
  TLTImageList images(12, 12);
  images.Add(QImage(12, 12, QImage::Format_ARGB32_Premultiplied));
  tree.SetImages(&images);
  tree.OnGetImageIndex = [this](TBaseLazyTree*, PLazyNode node, TLTImageKind kind, int, bool&, int& index) {
    if (kind == ikNormal && node == Node(2)) index = 0;
  };
  tree.contentWidth = 50;
  // Without columns the rows in the window decide: indent, image for every row, content, margins.
  tree.UpdateScrollBars(false);
  // Worked out: indent 18 + image 12 + spacing 2 + content 50 + two 4-pixel margins = 90.
  EXPECT_EQ(tree.RangeX(), 18 + 12 + 2 + 50 + 2 * 4);
  // Column content: only the node that has an image counts one.
  EXPECT_EQ(tree.GetColumnContentWidth(-1), 2 * 4 + 18 + 12 + 2 + 50);
}

TEST_F(Paint, NodesAreMeasuredOnceWhenFirstPainted) {
  std::map<PLazyNode, int> asked;
  // Counts calls per node, and gives Node(1) a height of 30.
  tree.OnMeasureItem = [&](TBaseLazyTree*, PLazyNode node, int& height) {
    ++asked[node];
    if (node == Node(1)) height = 30;
  };
  tree.Clear();
  tree.SetRootNodeCount(3);
  tree.Record();
  tree.Record();
  // Two recordings ask only three nodes in total, and each of them exactly once.
  EXPECT_EQ(asked.size(), 3u);
  for (const auto& [node, times] : asked) EXPECT_EQ(times, 1);
  EXPECT_EQ(tree.NodeHeight(Node(1)), 30);
  // The area below the rows now starts at 18 + 30 + 18 = 66.
  EXPECT_EQ(tree.flushedAt.back(), QPoint(0, 18 + 30 + 18));
  EXPECT_TOTALS_AGREE(tree);
}

TEST_F(Paint, TheHotNodeFollowsTheMouseOverLabels) {
  std::vector<std::pair<PLazyNode, PLazyNode>> changes;
  tree.OnHotChange = [&](TBaseLazyTree*, PLazyNode old, PLazyNode now) { changes.emplace_back(old, now); };
  // x 30 falls inside the content (22 to 52) and y 20 inside the second row (18 to 36).
  QTest::mouseMove(tree.viewport(), QPoint(30, 20));  // on node 1's content
  QTest::mouseMove(tree.viewport(), QPoint(200, 20));  // right of it: nothing hot
  QTest::mouseMove(tree.viewport(), QPoint(30, 40));
  const std::vector<std::pair<PLazyNode, PLazyNode>> expected = {
      {nullptr, Node(1)}, {Node(1), nullptr}, {nullptr, Node(2)}};
  EXPECT_EQ(changes, expected);
  tree.TreeOptions().SetSelectionOptions(TLTSelectionOptions{toFullRowSelect});
  // With full row selection, x 200 on the first row still makes Node(0) hot.
  QTest::mouseMove(tree.viewport(), QPoint(200, 2));  // anywhere on the row
  EXPECT_EQ(tree.HotNode(), Node(0));
}

TEST_F(Paint, TheBackgroundPictureStaysInPlaceWhenScrolling) {
  QImage picture(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) picture.setPixel(x, y, qRgb(x * 30, y * 40, 0));
  TCustomLazyDrawTree plain;
  plain.ScrollBarOptions().SetScrollBars(ssNone);
  plain.resize(200, 100);
  plain.SetBackground(QPixmap::fromImage(picture));
  plain.SetBackgroundOffset(QPoint(2, 3));
  plain.TreeOptions().SetPaintOptions(TLTPaintOptions{toShowBackground});  // no lines: they move with the rows
  plain.SetRootNodeCount(20);
  plain.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
  auto shot = [&] {
    QImage target(plain.ClientWidth(), plain.ClientHeight(), QImage::Format_RGB32);
    QPainter p(&target);
    // Paints the window area at the current offsets into a client-sized image, so the shots
    // compare what the window shows.
    plain.PaintTree(p, QRect(-plain.OffsetX(), -plain.OffsetY(), target.width(), target.height()), QPoint(),
                    WindowPaintSwitches);
    return target;
  };
  const QImage before = shot();
  plain.SetOffsetY(-25);
  const QImage after = shot();
  ASSERT_EQ(plain.OffsetY(), -25);
  EXPECT_EQ(before, after);
  // Pixel (0, 0) shows picture pixel (2, 3), which is the background offset.
  EXPECT_EQ(before.pixel(0, 0), picture.pixel(2, 3));  // shifted by the offsets
}

// A full-row selection is one colour from the row's left edge to its right, right of the
// last column too, whatever colour the row was erased in and whether or not the tree has
// the focus.
TEST(FullRowSelection, CoversThePartRightOfTheLastColumnAsItCoversTheCells) {
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::darkYellow);
  struct Case {
    const char* name;
    bool ownerColour;  // the owner erases the row green, else the background picture shows
    bool focused;
  } cases[] = {{"ownerUnfocused", true, false}, {"ownerFocused", true, true}, {"pictureUnfocused", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree;
    for (int width : {100, 100}) tree.Columns().Add()->SetWidth(width);
    tree.TreeOptions().SetSelectionOptions(TLTSelectionOptions{toFullRowSelect});
    TLTPaintOptions paint = tree.TreeOptions().PaintOptions() - TLTPaintOptions{toThemeAware};
    if (!c.ownerColour) {
      paint.Include(toShowBackground);
      tree.SetBackground(QPixmap::fromImage(picture));
    }
    tree.TreeOptions().SetPaintOptions(paint);
    tree.Colors().SetColor(TLTColors::UnfocusedSelectionColor, Qt::lightGray);
    tree.Colors().SetColor(TLTColors::UnfocusedSelectionBorderColor, Qt::lightGray);
    tree.Colors().SetColor(TLTColors::FocusedSelectionColor, Qt::darkBlue);
    tree.Colors().SetColor(TLTColors::FocusedSelectionBorderColor, Qt::darkBlue);
    if (c.ownerColour)
      tree.OnBeforeItemErase = [](TBaseLazyTree*, QPainter&, PLazyNode, QRect, QColor& colour, TItemEraseAction& action) {
        colour = Qt::green;
        action = eaColor;
      };
    tree.SetRootNodeCount(3);
    tree.SetNodeSelected(tree.GetFirst(), true);
    ASSERT_TRUE(ShowPlain(tree, QSize(300, 100)));
    tree.activateWindow();
    // Focus is set or cleared after activation, and the next line checks that it took.
    c.focused ? tree.setFocus() : tree.clearFocus();
    ASSERT_EQ(tree.hasFocus(), c.focused);
    const QImage shot = tree.viewport()->grab().toImage();
    // The expected colour depends only on focus: dark blue when focused, light grey when not,
    // whatever the row was erased with.
    const QRgb selection = QColor(c.focused ? Qt::darkBlue : Qt::lightGray).rgb();
    // Samples the middle of the first row, which is the selected one.
    const int middle = tree.GetFirst()->NodeHeight / 2;
    EXPECT_EQ(shot.pixel(150, middle), selection);  // in the second cell
    // The two columns end at x 200, so 250 and 299 lie in the part right of the last column.
    EXPECT_EQ(shot.pixel(250, middle), selection);  // right of the last column
    EXPECT_EQ(shot.pixel(299, middle), selection);
    // Removes the owner's erase handler before this case's tree goes out of scope.
    tree.OnBeforeItemErase = nullptr;
  }
}

}  // namespace
