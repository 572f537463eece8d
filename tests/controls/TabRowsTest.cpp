// The tab bar's rows without a window: wrapping, the selected row beside the page, one
// scrolled line, and the four sides.
#include "controls/TabRows.h"

#include <gtest/gtest.h>

namespace {

TTabRowsInput Input(std::vector<int> lengths, int edge, bool multiLine) {
  TTabRowsInput input;
  input.lengths = std::move(lengths);
  input.rowThickness = 20;
  input.edgeLength = edge;
  input.multiLine = multiLine;
  input.current = 0;
  input.scrollButtonsLength = 30;
  return input;
}

std::vector<int> Lefts(const TTabRows& rows) {
  std::vector<int> lefts;
  for (const QRect& r : rows.tabs) lefts.push_back(r.x());
  return lefts;
}

std::vector<int> Lengths(const TTabRows& rows) {
  std::vector<int> lengths;
  for (const QRect& r : rows.tabs) lengths.push_back(r.width());
  return lengths;
}

TEST(TabRows, SeveralLinesWrapAndFillEachRowToTheEdge) {
  const struct {
    const char* what;
    std::vector<int> lengths;
    int edge;
    std::vector<int> rows, finalLengths;
  } cases[] = {
      {"one row keeps its lengths", {50, 50, 50}, 200, {0, 0, 0}, {50, 50, 50}},
      {"a full row starts the next, every row stretched", {50, 50, 50, 50, 50}, 120, {0, 0, 1, 1, 2},
       {60, 60, 60, 60, 120}},
      {"the leftover a pixel at a time from the first tab", {30, 30, 30, 50, 50}, 100, {0, 0, 0, 1, 1},
       {34, 33, 33, 50, 50}},
      {"a row always takes its first tab", {300, 40}, 150, {0, 1}, {300, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TTabRows rows = LayOutTabRows(Input(c.lengths, c.edge, true));
    EXPECT_EQ(rows.rows, c.rows);
    EXPECT_EQ(Lengths(rows), c.finalLengths);
    EXPECT_EQ(rows.thickness, (c.rows.back() + 1) * 20);
    EXPECT_FALSE(rows.scrollButtons);
    for (size_t i = 0; i < rows.tabs.size(); ++i) {
      const QRect& tab = rows.tabs[i];
      if (c.lengths[i] <= c.edge) {
        EXPECT_TRUE(QRect(0, 0, c.edge, rows.thickness).contains(tab)) << "tab " << i;
      }
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(tab.intersects(rows.tabs[j])) << "tabs " << j << " and " << i;
    }
  }
}

TEST(TabRows, TheSelectedTabsRowLiesNextToThePage) {
  // Rows {0, 0, 1, 1, 2}; y grows toward the page, so the page-side row is at 40.
  const struct {
    int current;
    std::vector<int> rowTops;  // by row
  } cases[] = {{0, {40, 0, 20}}, {3, {20, 40, 0}}, {4, {0, 20, 40}}, {-1, {40, 0, 20}}};
  for (const auto& c : cases) {
    TTabRowsInput input = Input({50, 50, 50, 50, 50}, 120, true);
    input.current = c.current;
    const TTabRows rows = LayOutTabRows(input);
    for (size_t i = 0; i < rows.tabs.size(); ++i)
      EXPECT_EQ(rows.tabs[i].y(), c.rowTops[size_t(rows.rows[i])]) << "current " << c.current << " tab " << i;
  }
}

TEST(TabRows, OneLineScrollsOnlyWhenTheTabsReachPastTheEdge) {
  const struct {
    const char* what;
    std::vector<int> lengths;
    int edge, firstShown;
    bool buttons;
    int room, first;
    bool back, forward;
    std::vector<int> lefts;
  } cases[] = {
      {"all fit", {50, 50}, 100, 0, false, 100, 0, false, false, {0, 50}},
      {"past the edge: room left for the buttons", {50, 50, 50, 50}, 150, 0, true, 120, 0, false, true,
       {0, 50, 100, 150}},
      {"scrolled to the end", {50, 50, 50, 50}, 150, 2, true, 120, 2, true, false, {-100, -50, 0, 50}},
      {"scrolled too far: back until the room is used", {50, 50, 50, 50}, 150, 3, true, 120, 2, true, false,
       {-100, -50, 0, 50}},
      {"beyond the last tab", {50, 50, 50, 50}, 150, 9, true, 120, 2, true, false, {-100, -50, 0, 50}},
      {"scrolled by one", {50, 50, 50, 50}, 150, 1, true, 120, 1, true, true, {-50, 0, 50, 100}},
      {"all fit again: no scrolling kept", {50, 50}, 100, 1, false, 100, 0, false, false, {0, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TTabRowsInput input = Input(c.lengths, c.edge, false);
    input.firstShown = c.firstShown;
    const TTabRows rows = LayOutTabRows(input);
    EXPECT_EQ(rows.rowCount, 1);
    EXPECT_EQ(rows.thickness, 20);
    EXPECT_EQ(rows.scrollButtons, c.buttons);
    EXPECT_EQ(rows.tabRoom, c.room);
    EXPECT_EQ(rows.firstShown, c.first);
    EXPECT_EQ(rows.canScrollBack, c.back);
    EXPECT_EQ(rows.canScrollForward, c.forward);
    EXPECT_EQ(Lefts(rows), c.lefts);
    EXPECT_EQ(Lengths(rows), c.lengths) << "one line keeps the natural lengths";
  }
  EXPECT_EQ(LayOutTabRows(Input({}, 100, false)).thickness, 0) << "no tabs, no bar";
}

TEST(TabRows, TheFirstTabShownMovesOnlyAsFarAsTheTabNeeds) {
  const std::vector<int> lengths = {50, 50, 50, 50};
  const struct {
    int first, index, expected;
  } cases[] = {{0, 3, 2}, {0, 1, 0}, {2, 0, 0}, {1, 2, 1}, {0, -1, 0}, {1, 4, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(FirstShownFor(lengths, 120, c.first, c.index), c.expected) << c.first << " " << c.index;
}

TEST(TabRows, EachSideTurnsTheFrameWithTheRowsAgainstThePage) {
  // Two rows of 20: the far row at frame y 0, the near one at y 20.
  const QRect far(10, 0, 50, 20), near(10, 20, 50, 20);
  const struct {
    TTabSide side;
    QSize bar;
    int thickness;
    QRect farOnBar, nearOnBar;
  } cases[] = {
      {TTabSide::Top, {200, 40}, 40, {10, 0, 50, 20}, {10, 20, 50, 20}},
      {TTabSide::Bottom, {200, 40}, 40, {10, 20, 50, 20}, {10, 0, 50, 20}},
      {TTabSide::Left, {40, 200}, 40, {0, 10, 20, 50}, {20, 10, 20, 50}},
      {TTabSide::Right, {40, 200}, 40, {20, 10, 20, 50}, {0, 10, 20, 50}},
      {TTabSide::Top, {200, 50}, 40, {10, 10, 50, 20}, {10, 30, 50, 20}},
      {TTabSide::Left, {50, 200}, 40, {10, 10, 20, 50}, {30, 10, 20, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    EXPECT_EQ(TabRectOnSide(c.side, far, c.bar, c.thickness), c.farOnBar);
    EXPECT_EQ(TabRectOnSide(c.side, near, c.bar, c.thickness), c.nearOnBar);
  }
}

}  // namespace
