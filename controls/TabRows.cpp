#include "controls/TabRows.h"

#include <algorithm>
#include <numeric>

namespace {

// Greedy: a row takes its first tab and then every next one that still fits.
int WrapRows(const std::vector<int>& lengths, int edgeLength, std::vector<int>& rows) {
  int rowCount = 0;
  int used = 0;
  for (size_t i = 0; i < lengths.size(); ++i) {
    if (rowCount == 0 || used + lengths[i] > edgeLength) {
      ++rowCount;
      used = 0;
    }
    rows[i] = rowCount - 1;
    used += lengths[i];
  }
  return rowCount;
}

// Each row's leftover spread over its tabs, the remainder a pixel at a time from the
// row's first tab; a row longer than the edge keeps its lengths.
std::vector<int> StretchedLengths(const std::vector<int>& lengths, const std::vector<int>& rows, int rowCount,
                                  int edgeLength) {
  std::vector<int> stretched = lengths;
  for (int row = 0; row < rowCount; ++row) {
    int used = 0;
    int members = 0;
    for (size_t i = 0; i < lengths.size(); ++i)
      if (rows[i] == row) {
        used += lengths[i];
        ++members;
      }
    const int leftover = std::max(0, edgeLength - used);
    const int share = leftover / members;
    int remainder = leftover % members;
    for (size_t i = 0; i < lengths.size(); ++i)
      if (rows[i] == row) {
        stretched[i] += share + (remainder > 0 ? 1 : 0);
        if (remainder > 0) --remainder;
      }
  }
  return stretched;
}

void LayOutSeveralLines(const TTabRowsInput& in, TTabRows& out) {
  const size_t n = in.lengths.size();
  out.rowCount = WrapRows(in.lengths, in.edgeLength, out.rows);
  const std::vector<int> lengths =
      out.rowCount > 1 ? StretchedLengths(in.lengths, out.rows, out.rowCount, in.edgeLength) : in.lengths;
  const bool hasCurrent = in.current >= 0 && static_cast<size_t>(in.current) < n;
  const int activeRow = hasCurrent ? out.rows[static_cast<size_t>(in.current)] : 0;
  std::vector<int> x(static_cast<size_t>(out.rowCount), 0);
  for (size_t i = 0; i < n; ++i) {
    const int row = out.rows[i];
    // The rows after the active one come first, away from the page; the active row last.
    const int place = (row - activeRow - 1 + out.rowCount) % out.rowCount;
    int& left = x[static_cast<size_t>(row)];
    out.tabs[i] = QRect(left, place * in.rowThickness, lengths[i], in.rowThickness);
    left += lengths[i];
  }
}

void LayOutOneLine(const TTabRowsInput& in, TTabRows& out) {
  const size_t n = in.lengths.size();
  out.rowCount = 1;
  const int total = std::accumulate(in.lengths.begin(), in.lengths.end(), 0);
  out.scrollButtons = total > in.edgeLength;
  out.tabRoom = out.scrollButtons ? std::max(0, in.edgeLength - in.scrollButtonsLength) : in.edgeLength;
  int first = out.scrollButtons ? std::clamp(in.firstShown, 0, static_cast<int>(n) - 1) : 0;
  // Room left empty after the last tab is given to the tabs before the first one shown.
  int fromFirst = std::accumulate(in.lengths.begin() + first, in.lengths.end(), 0);
  while (first > 0 && fromFirst + in.lengths[static_cast<size_t>(first - 1)] <= out.tabRoom) {
    --first;
    fromFirst += in.lengths[static_cast<size_t>(first)];
  }
  out.firstShown = first;
  int left = -std::accumulate(in.lengths.begin(), in.lengths.begin() + first, 0);
  for (size_t i = 0; i < n; ++i) {
    out.tabs[i] = QRect(left, 0, in.lengths[i], in.rowThickness);
    left += in.lengths[i];
  }
  out.canScrollBack = first > 0;
  out.canScrollForward = fromFirst > out.tabRoom;
}

}  // namespace

TTabRows LayOutTabRows(const TTabRowsInput& input) {
  TTabRows out;
  const size_t n = input.lengths.size();
  out.rows.assign(n, 0);
  out.tabs.assign(n, QRect());
  if (n == 0) return out;
  if (input.multiLine)
    LayOutSeveralLines(input, out);
  else
    LayOutOneLine(input, out);
  out.thickness = out.rowCount * input.rowThickness;
  return out;
}

int FirstShownFor(const std::vector<int>& lengths, int room, int firstShown, int index) {
  if (index < 0 || static_cast<size_t>(index) >= lengths.size()) return firstShown;
  if (index < firstShown) return index;
  int first = std::max(0, firstShown);
  int span = std::accumulate(lengths.begin() + first, lengths.begin() + index + 1, 0);
  while (first < index && span > room) span -= lengths[static_cast<size_t>(first++)];
  return first;
}

int AlongEdge(TTabSide side, QSize size) {
  return side == TTabSide::Top || side == TTabSide::Bottom ? size.width() : size.height();
}

int AcrossEdge(TTabSide side, QSize size) {
  return side == TTabSide::Top || side == TTabSide::Bottom ? size.height() : size.width();
}

QRect TabRectOnSide(TTabSide side, const QRect& r, QSize bar, int thickness) {
  // The rows lie next to the page, whatever room the bar has beyond them.
  switch (side) {
    case TTabSide::Top: return QRect(r.x(), bar.height() - thickness + r.y(), r.width(), r.height());
    case TTabSide::Bottom: return QRect(r.x(), thickness - r.y() - r.height(), r.width(), r.height());
    case TTabSide::Left: return QRect(bar.width() - thickness + r.y(), r.x(), r.height(), r.width());
    case TTabSide::Right: return QRect(thickness - r.y() - r.height(), r.x(), r.height(), r.width());
  }
  return r;
}
