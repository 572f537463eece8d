// The row painter without a tree: a fake host records what the painter asks and lets it
// paint, a recording device keeps what is drawn. A table of row states and options says
// which questions are asked, which selection box is drawn and whether the focus frame is.
#include "RecordingPainter.h"

#include "treeview/LazyTreeRowPainter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the tree: each paint hook appends its name to calls, the query hooks answer from
// the public fields below, and DoPaintNode records the cell rectangle it was given.
class FakeHost : public TLazyTreeRowPainterHost {
public:
  // The comma operator logs first and then returns ownerDrawsRow; the owner-draw test expects that
  // returning true stops the row after this single call, with nothing drawn.
  bool DoBeforeItemPaint(QPainter&, PLazyNode, QRect) override { return Log("BeforeItemPaint"), ownerDrawsRow; }
  void DoBeforeItemErase(QPainter&, PLazyNode, QRect, QColor&, TItemEraseAction& action) override {
    Log("BeforeItemErase");
    // Hands back whatever erase action the test put in erase, so eaNone can be checked against the
    // default.
    action = erase;
  }
  void DoAfterItemErase(QPainter&, PLazyNode, QRect) override { Log("AfterItemErase"); }
  void DoBeforeCellPaint(QPainter&, PLazyNode, int column, QRect) override { Log("BeforeCellPaint", column); }
  void DoPaintNode(const TLTPaintInfo& info) override {
    Log("PaintNode", info.Column);
    cells.push_back(info.CellRect);
  }
  void DoAfterCellPaint(QPainter&, PLazyNode, int column, QRect) override { Log("AfterCellPaint", column); }
  void DoAfterItemPaint(QPainter&, PLazyNode, QRect) override { Log("AfterItemPaint"); }
  bool DoPaintBackground(QPainter&, QRect) override { return Log("PaintBackground"), false; }
  int DoGetImageIndex(PLazyNode, TLTImageKind, int, bool&) override { return -1; }
  int CheckImageIndex(PLazyNode) override { return -1; }
  int DoGetNodeWidth(PLazyNode, int) override { return nodeWidth; }
  bool PaintInfoCarriesNodeWidth() const override { return false; }
  void PaintCheckImage(QPainter&, const TLTPaintInfo&, bool) override { Log("CheckImage"); }
  // Logs only when image.Images is set, so a cell without images adds no entry and kPlainCalls
  // does not list it.
  void PaintNodeImage(QPainter&, const TLTPaintInfo&, const TLTCellImage& image, bool, int) override {
    if (image.Images) Log("NodeImage");
  }
  void PaintDropMark(QPainter&, PLazyNode, const QRect&) override { Log("DropMark"); }
  void PaintSelectionRectangle(QPainter&, const QRect&) override { Log("SelectionRectangle"); }
  PLazyNode RootNode() const override { return root; }
  unsigned LevelOfNode(PLazyNode) const override { return 0; }
  bool IsEditing() const override { return editing; }
  PLazyNode DropTarget() const override { return dropTarget; }
  TDropMode DropMode() const override { return dropMode; }
  // With no columns configured this answers NoColumn, the header-less layout most tests use.
  TColumnIndex FirstShownColumn() const override { return columns.empty() ? NoColumn : 0; }
  TColumnIndex NextCellColumn(PLazyNode, TColumnIndex column) override {
    // With spanFirstCell the step from column 0 skips column 1: with three columns, 0 becomes 1
    // and then 2, and since 2 < 3 the next cell is 2, so cell 0 must cover columns 0 and 1.
    if (spanFirstCell && column == 0) ++column;
    return column + 1 < TColumnIndex(columns.size()) ? column + 1 : NoColumn;
  }
  QVector<TColumnIndex> ShownColumns() const override {
    QVector<TColumnIndex> shown;
    for (int i = 0; i < int(columns.size()); ++i) shown << i;
    return shown;
  }
  // Indexes columns without a bounds check, so only indices from ShownColumns or NextCellColumn
  // are valid.
  TLTPaintedColumn PaintedColumn(TColumnIndex column) const override { return columns[column]; }

  // Adds the column number only when one is given: NoColumn gives "PaintNode", column 2 gives
  // "PaintNode 2".
  void Log(const std::string& what, int column = NoColumn) {
    calls.push_back(column == NoColumn ? what : what + " " + std::to_string(column));
  }

  PLazyNode root = nullptr;
  bool ownerDrawsRow = false;
  TItemEraseAction erase = eaDefault;
  bool editing = false;
  PLazyNode dropTarget = nullptr;
  TDropMode dropMode = dmNowhere;
  bool spanFirstCell = false;
  int nodeWidth = 40;
  std::vector<TLTPaintedColumn> columns;
  std::vector<std::string> calls;
  std::vector<QRect> cells;
};

// Gives each colour slot its own red component, 20 + 10 × index (slot 3 gives 50, 100, 200), so a
// fill can be traced back to the slot it came from.
QColor Colour(TLTColors::Index index) { return QColor(20 + 10 * index, 100, 200); }

class RowPainter : public ::testing::Test {
protected:
  // Builds a root with one visible, initialized child and gives the paint context a white tree
  // colour, a full colour table and a 300-pixel client width.
  void SetUp() override {
    appearance.colors = std::make_unique<TLTColors>(nullptr);
    root.Parent = nullptr;
    node.Parent = &root;
    root.FirstChild = root.LastChild = &node;
    node.NodeHeight = 18;
    node.Include(nsVisible);
    node.Include(nsInitialized);
    host.root = &root;
    context.paint = {};
    context.treeColor = Qt::white;
    // Fills every slot so no colour the painter reads is left unset.
    for (int i = 0; i < TLTColors::Count; ++i) context.colors[i] = Colour(TLTColors::Index(i));
    context.clientWidth = 300;
  }
  // Paints the row (300 × 18 at the top of the window) and returns what was drawn.
  std::vector<PaintOp> Paint(TLTPaintSwitches switches = {poDrawSelection, poDrawFocusRect, poDrawDropMark}) {
    // The device matches the 300 × 18 row rectangle passed below, so recorded bounds and clips are
    // in row coordinates.
    device.size = QSize(300, 18);
    QPainter canvas(&device);
    painter.PaintRow(context, canvas, &node, QRect(0, 0, 300, 18), QRect(0, 0, 300, 18), QPoint(), switches);
    // Returns every recorded operation, including any left by earlier calls, unless the caller
    // clears engine.ops first.
    return device.engine.ops;
  }
  // True when any rectangle is filled with exactly this colour; pen-only outlines have an invalid
  // brush and never match.
  static bool FillsWith(const std::vector<PaintOp>& ops, const QColor& colour) {
    return std::any_of(ops.begin(), ops.end(),
                       [&](const PaintOp& op) { return op.kind == PaintOp::Rect && op.brush == colour; });
  }
  // The dotted focus frame: an outline in white, nothing filled.
  static bool HasFocusFrame(const std::vector<PaintOp>& ops) {
    return std::any_of(ops.begin(), ops.end(), [](const PaintOp& op) {
      return op.kind == PaintOp::Rect && op.pen == QColor(Qt::white) && !op.brush.isValid();
    });
  }

  TLazyNode root{};
  TLazyNode node{};
  TLazyTreeAppearance appearance;
  TLazyTreePaintResources resources;
  TLazyTreeViewState view;
  FakeHost host;
  TLazyTreeRowPaintContext context;
  // Declared after host, appearance, resources and view, so all four are constructed before the
  // painter that references them.
  TLazyTreeRowPainter painter{host, appearance, resources, view};
  RecordingDevice device;
};

// One row state with what it should produce: the painter's calls to the host, the selection fill
// and whether the focus frame appears.
struct RowCase {
  const char* name;
  bool selected, focusedNode, controlFocused, dropTarget, editing;
  TDropMode dropMode;
  TLTPaintOptions paint;
  TLTSelectionOptions selection;
  QColor box;  // the selection box's fill (invalid: none)
  bool frame;  // the focus frame
  std::vector<std::string> calls;
};

// For a row without columns there is one cell, so the cell hooks carry no column number.
const std::vector<std::string> kPlainCalls = {"BeforeItemPaint", "BeforeItemErase", "AfterItemErase",
                                              "BeforeCellPaint", "PaintNode",       "AfterCellPaint",
                                              "AfterItemPaint"};

TEST_F(RowPainter, RowStatesDecideTheBoxTheFrameAndTheQuestions) {
  const QColor focusedBox = Colour(TLTColors::FocusedSelectionColor);
  const QColor unfocusedBox = Colour(TLTColors::UnfocusedSelectionColor);
  const QColor dropBox = Colour(TLTColors::DropTargetColor);
  // The blended case expects the focused selection colour at alpha 128 of 255.
  QColor blended = focusedBox;
  blended.setAlpha(128);
  std::vector<std::string> withDropMark = kPlainCalls;
  withDropMark.push_back("DropMark");
  // Unlike kPlainCalls there is no PaintNode: the edited cell's content is not painted.
  const std::vector<std::string> editingCalls = {"BeforeItemPaint", "BeforeItemErase", "AfterItemErase",
                                                 "BeforeCellPaint", "AfterCellPaint",  "AfterItemPaint"};
  // Each row reads as name, selected, focused node, tree has focus, drop target, editing, drop
  // mode, paint options, selection options, expected box, frame and expected calls.
  const std::vector<RowCase> cases = {
      {"plain row", false, false, true, false, false, dmNowhere, {}, {}, {}, false, kPlainCalls},
      {"selected in a focused tree", true, false, true, false, false, dmNowhere, {}, {}, focusedBox, false,
       kPlainCalls},
      {"selected in an unfocused tree", true, false, false, false, false, dmNowhere, {}, {}, unfocusedBox, false,
       kPlainCalls},
      {"a popup shows focus colours", true, false, false, false, false, dmNowhere, {toPopupMode}, {}, focusedBox,
       false, kPlainCalls},
      {"focused node in a focused tree", false, true, true, false, false, dmNowhere, {}, {}, {}, true, kPlainCalls},
      {"focused node, tree without focus", false, true, false, false, false, dmNowhere, {}, {}, {}, false,
       kPlainCalls},
      {"selected and focused", true, true, true, false, false, dmNowhere, {}, {}, focusedBox, true, kPlainCalls},
      {"blended selection", true, false, true, false, false, dmNowhere, {toUseBlendedSelection}, {}, blended, false,
       kPlainCalls},
      {"drop target on the node", false, false, true, true, false, dmOnNode, {toShowDropmark}, {}, dropBox, false,
       withDropMark},
      {"drop target above, not selected", false, false, true, true, false, dmAbove, {toShowDropmark}, {}, {}, false,
       withDropMark},
      {"drop target without the mark option", false, false, true, true, false, dmAbove, {}, {}, {}, false,
       kPlainCalls},
      {"drop target above, selected", true, false, true, true, false, dmAbove, {toShowDropmark}, {}, dropBox, false,
       withDropMark},
      {"edited cell: no box, no content", true, true, true, false, true, dmNowhere, {}, {}, {}, true, editingCalls},
      {"full row selected", true, false, true, false, false, dmNowhere, {}, {toFullRowSelect}, focusedBox, false,
       kPlainCalls},
  };
  // Every field a case can change is set again and the logs are cleared, so one case's state never
  // leaks into the next.
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    node.Set(nsSelected, c.selected);
    view.focusedNode = c.focusedNode ? &node : nullptr;
    view.focusedColumn = NoColumn;
    context.hasFocus = c.controlFocused;
    context.paint = c.paint;
    context.selection = c.selection;
    host.dropTarget = c.dropTarget ? &node : nullptr;
    host.dropMode = c.dropMode;
    host.editing = c.editing;
    host.calls.clear();
    device.engine.ops.clear();
    const auto ops = Paint();
    EXPECT_EQ(host.calls, c.calls);
    // A colour must be filled exactly when it is the case's box; with an invalid box none of the
    // four may appear. On failure the message names the colour in hex.
    for (const QColor& colour : {focusedBox, unfocusedBox, dropBox, blended})
      EXPECT_EQ(FillsWith(ops, colour), colour == c.box) << colour.name(QColor::HexArgb).toStdString();
    EXPECT_EQ(HasFocusFrame(ops), c.frame);
  }
}

// With no paint switches, a selected and focused row in a focused tree gets neither a box nor a
// frame.
TEST_F(RowPainter, SwitchesTurnTheSelectionAndTheFrameOff) {
  node.Include(nsSelected);
  view.focusedNode = &node;
  context.hasFocus = true;
  const auto ops = Paint({});
  EXPECT_FALSE(FillsWith(ops, Colour(TLTColors::FocusedSelectionColor)));
  EXPECT_FALSE(HasFocusFrame(ops));
}

// First the owner claims the row, then the owner only changes the erase action.
TEST_F(RowPainter, TheOwnerMayDrawTheRowOrKeepItsErase) {
  host.ownerDrawsRow = true;
  EXPECT_TRUE(Paint().empty());
  EXPECT_EQ(host.calls, std::vector<std::string>{"BeforeItemPaint"});

  host.ownerDrawsRow = false;
  // With eaNone the row is not cleared to the white tree colour.
  host.erase = eaNone;
  host.calls.clear();
  EXPECT_FALSE(FillsWith(Paint(), Qt::white));  // the row keeps what the target had
}

TEST_F(RowPainter, CellsFollowTheColumnsAndSpanWhereTheHostSaysSo) {
  context.hasColumns = true;
  context.mainColumn = 0;
  context.allColumnsWidth = 300;
  // The first two values of each column are its left edge and width, as the cell rectangles below
  // show; only the middle column has the boolean set.
  host.columns = {{0, 100, 0, bdLeftToRight, taLeftJustify, false, Qt::red},
                  {100, 80, 1, bdLeftToRight, taLeftJustify, true, Qt::blue},
                  {180, 120, 2, bdLeftToRight, taLeftJustify, false, Qt::green}};
  // Only column colours are switched on, so selection, focus frame and drop mark stay off.
  const TLTPaintSwitches columnColours{poColumnColor};
  auto ops = Paint(columnColours);
  EXPECT_EQ(host.cells, std::vector<QRect>({QRect(0, 0, 100, 18), QRect(100, 0, 80, 18), QRect(180, 0, 120, 18)}));
  EXPECT_TRUE(FillsWith(ops, Qt::red));
  EXPECT_FALSE(FillsWith(ops, Qt::blue));  // that column takes the tree's colour
  EXPECT_TRUE(FillsWith(ops, Qt::green));  // the columns after it keep theirs
  // The last column's fill must be clipped to its own rectangle, not to the row.
  for (const PaintOp& op : ops) {
    if (op.kind == PaintOp::Rect && op.brush == QColor(Qt::green)) {
      EXPECT_EQ(op.clip, QRect(180, 0, 120, 18));
    }
  }

  host.cells.clear();
  host.calls.clear();
  // Second pass: the host joins the first two columns into one cell.
  host.spanFirstCell = true;
  Paint(columnColours);
  // The joined cell spans 0 to 180, the widths 100 and 80 together, and the third cell is
  // unchanged.
  EXPECT_EQ(host.cells, std::vector<QRect>({QRect(0, 0, 180, 18), QRect(180, 0, 120, 18)}));
}

// Full-row selection with the first of two columns being edited.
TEST_F(RowPainter, AnEditedCellLeavesTheSelectionOfTheOtherCells) {
  context.hasColumns = true;
  context.allColumnsWidth = 300;
  context.hasFocus = true;
  context.selection = {toFullRowSelect};
  host.columns = {{0, 150, 0, bdLeftToRight, taLeftJustify, false, Qt::red},
                  {150, 150, 1, bdLeftToRight, taLeftJustify, false, Qt::green}};
  node.Include(nsSelected);
  view.focusedNode = &node;
  view.focusedColumn = 0;
  host.editing = true;
  const auto ops = Paint();
  // Counts only clipped fills in the focused selection colour, that is, per-cell boxes.
  int boxes = 0;
  for (const PaintOp& op : ops)
    if (op.kind == PaintOp::Rect && op.brush == Colour(TLTColors::FocusedSelectionColor) && op.clipped) ++boxes;
  EXPECT_EQ(boxes, 1);  // the second cell's; the edited one shows its editor instead
}

// Paints the area below the last row, with a selection rectangle in progress.
TEST_F(RowPainter, BelowTheRowsEachColumnKeepsItsStrip) {
  context.hasColumns = true;
  context.allColumnsWidth = 180;
  host.columns = {{0, 100, 0, bdLeftToRight, taLeftJustify, false, Qt::red},
                  {100, 80, 1, bdLeftToRight, taLeftJustify, false, Qt::green}};
  // Drawing-selection state is what makes the painter ask for the SelectionRectangle hook.
  view.states.Include(tsDrawSelecting);
  device.size = QSize(300, 50);
  {
    QPainter canvas(&device);
    painter.PaintBelowRows(context, canvas, QRect(0, 0, 300, 50), QRect(0, 0, 300, 50), QPoint(),
                           {poGridLines, poBackground});
  }
  const auto& ops = device.engine.ops;
  // Guards the three index reads that follow.
  ASSERT_GE(ops.size(), 3u);
  // First the whole area is filled in the white tree colour, then one 50-pixel strip per column
  // follows, at 0–100 and 100–180.
  EXPECT_EQ(ops[0].bounds, QRectF(0, 0, 300, 50));
  EXPECT_EQ(ops[0].brush, QColor(Qt::white));
  EXPECT_EQ(ops[1].bounds, QRectF(0, 0, 100, 50));
  EXPECT_EQ(ops[2].bounds, QRectF(100, 0, 80, 50));
  // The background hook returns false, so the painter goes on with its own fills.
  EXPECT_EQ(host.calls, std::vector<std::string>({"PaintBackground", "SelectionRectangle"}));
}

}  // namespace
