/*
 * Builds a small preview tree for the options dialog, with one fixed row per sample kind, each
 * drawn in the font and background colour the options hold for it. The three lookup functions turn
 * a row index into that row's font option, colour option or caption. The tree's text, paint and
 * erase handlers call them through NodeIndex on every paint, reading the options through the kept
 * reference. Refresh reapplies the header, grid and row heights from the options and then
 * repaints.
 */
#include "ui/TdOptSample.h"

#include "treeview/LazyTreeHeader.h"
#include "ui/TdFontOption.h"

#include <QPainter>

TFontOption& SampleRowFont(TTdAppOptions& o, TSampleRow row) {
  // The table follows TSampleRow's order and is indexed by row directly, so row must be one of its
  // values. The Selected row reuses NoneFont, since only its background has an option of its own.
  TFontOption* fonts[] = {&o.CompletedFont, &o.OverDueFont, &o.UrgentFont, &o.HighFont,
                          &o.MediumFont,    &o.LowFont,     &o.NoneFont,   &o.NoneFont};
  return *fonts[row];
}

int32_t& SampleRowColor(TTdAppOptions& o, TSampleRow row) {
  // Unlike the fonts, the last entry has its own SelectedBkColor, so the Selected row differs from
  // the <None> row only by its background.
  int32_t* colors[] = {&o.CompletedBkColor, &o.OverDueBkColor, &o.UrgentBkColor, &o.HighBkColor,
                       &o.MediumBkColor,    &o.LowBkColor,     &o.NoneBkColor,   &o.SelectedBkColor};
  return *colors[row];
}

QString SampleRowCaption(TSampleRow row) {
  // Same order as the font and colour tables, so a caption names the options that the same row
  // index selects.
  static const char* captions[] = {"Completed Tasks:", "Overdue Tasks:", "Urgent Tasks:", "High Tasks:",
                                   "Medium Tasks:",    "Low Tasks:",     "<None> Tasks:", "Selected Tasks:"};
  return QString::fromLatin1(captions[row]);
}

QString TOptionSampleTree::RowText(TSampleRow row) {
  static const char* texts[] = {"Completed task", "Overdue task",       "Urgent priority", "High priority",
                                "Medium priority", "Low priority",      "No priority",     "Selected task"};
  return QString::fromLatin1(texts[row]);
}

TOptionSampleTree::TOptionSampleTree(const TTdAppOptions& options, QWidget* parent)
    : TLazyStringTree(parent), options_(options) {
  setObjectName(QStringLiteral("SampleTree"));
  // Nodes carry no data; every row's text and look come from its index alone.
  SetNodeDataSize(0);
  ScrollBarOptions().SetScrollBars(ssNone);
  // Without root, tree lines, buttons and dropmark, the rows look like a flat list.
  TreeOptions().SetPaintOptions(TreeOptions().PaintOptions() -
                                TLTPaintOptions{toShowRoot, toShowTreeLines, toShowButtons, toShowDropmark});
  TreeOptions().SetSelectionOptions(TreeOptions().SelectionOptions() + TLTSelectionOptions{toFullRowSelect});
  SetMargin(0);
  auto* title = Header().Columns().Add();
  title->SetText(QStringLiteral("Title"));
  title->SetWidth(110);
  auto* state = Header().Columns().Add();
  state->SetText(QStringLiteral("State"));
  state->SetWidth(140);
  Header().SetOptions(Header().Options() + TLTHeaderOptions{hoVisible});
  Header().SetParentFont(false);

  // Column 0 always reads "Sample", and column 1 names the row's kind. Text types other than
  // ttNormal keep what the tree passed in.
  OnGetText = [](TBaseLazyTree* tree, PLazyNode node, int column, TLSTTextType type, QString& text) {
    if (type != ttNormal) return;
    text = column == 0 ? QStringLiteral("Sample") : RowText(static_cast<TSampleRow>(tree->NodeIndex(node)));
  };
  // Runs before each cell's text is drawn. Font and pen come from the options at that moment, so a
  // font change shows at the next paint.
  OnPaintText = [this](TBaseLazyTree*, QPainter& canvas, PLazyNode node, int, TLSTTextType) {
    const TFontOption& font = SampleRowFont(options_, static_cast<TSampleRow>(NodeIndex(node)));
    canvas.setFont(FontOfOption(font));
    canvas.setPen(ColorOfOption(font.Color));
  };
  // eaColor makes the tree fill the row with the chosen colour instead of its default background.
  OnBeforeItemErase = [this](TBaseLazyTree*, QPainter&, PLazyNode node, QRect, QColor& color,
                             TItemEraseAction& action) {
    color = ColorOfOption(SampleRowColor(options_, static_cast<TSampleRow>(NodeIndex(node))));
    action = eaColor;
  };
  // A sample to look at: the focus stays where it is.
  OnFocusChanging = [](TBaseLazyTree*, PLazyNode, PLazyNode, int, int, bool& allowed) { allowed = false; };
  // The rows must exist before Refresh, which sets their heights.
  SetRootNodeCount(srCount);
  Refresh();
}

// Every handler that captures this is dropped before the base tree is destroyed, so none of them
// can be called on this object during teardown.
TOptionSampleTree::~TOptionSampleTree() {
  OnGetText = nullptr;
  OnPaintText = nullptr;
  OnBeforeItemErase = nullptr;
  OnFocusChanging = nullptr;
}

void TOptionSampleTree::Refresh() {
  const QFont headerFont = FontOfOption(options_.ColHeaderFont);
  Header().SetFont(headerFont);
  Header().SetFontColor(ColorOfOption(options_.ColHeaderFont.Color));
  // The height is the font size plus 10, never below 11: size 8 gives 18, and size 0 or a negative
  // size gives 11.
  Header().SetHeight(std::max(options_.ColHeaderFont.Size, 1) + 10);
  // A stored style beyond hsXPStyle falls back to hsXPStyle.
  Header().SetStyle(static_cast<TLTHeaderStyle>(std::min<int>(options_.HeaderStyle, hsXPStyle)));
  // Both grid flags are cleared first and then set again per option, so switching one off takes
  // effect.
  TLTPaintOptions paint = TreeOptions().PaintOptions() - TLTPaintOptions{toShowHorzGridLines, toShowVertGridLines};
  if (options_.ShowHorzGridLines) paint = paint + TLTPaintOptions{toShowHorzGridLines};
  if (options_.ShowVertGridLines) paint = paint + TLTPaintOptions{toShowVertGridLines};
  TreeOptions().SetPaintOptions(paint);
  SetLineStyle(options_.DottedGrid ? lsDotted : lsSolid);
  Colors().SetColor(TLTColors::GridLineColor, ColorOfOption(options_.GridColor));
  // row counts along with the nodes from the first, so it equals each node's index. The walk stops
  // before srSelected: a font size of 12 gives a row 22 pixels high.
  int row = 0;
  // The Selected row keeps the tree's own height, as a selected row of the task list
  // keeps its height.
  for (PLazyNode node = GetFirst(); node != nullptr && row < srSelected; node = GetNext(node), ++row)
    SetNodeHeight(node, std::max(SampleRowFont(options_, static_cast<TSampleRow>(row)).Size, 1) + 10);
  // Repaints so that the handlers read the options again.
  viewport()->update();
}
