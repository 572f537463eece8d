// The stored part of a report page and its page record.
#include "report/engine/RP_Page.h"

#include "report/engine/RP_Errors.h"
#include "report/engine/RP_StringTable.h"
#include "report/engine/RP_Utils.h"

TrpPage::TrpPage(TrpReport* report) : report_(report) {}

TrpPage::~TrpPage() = default;

// Tenths of a millimetre become millimetres, then 3.6 units per millimetre: A4's 2100 gives
// exactly 756, and its 2970 gives 1069.2 before rpRound.
int TrpPage::PaperWidthUnits() const { return rpRound(PaperWidth / 10.0 * 18.0 / 5.0); }

int TrpPage::PaperHeightUnits() const { return rpRound(PaperHeight / 10.0 * 18.0 / 5.0); }

TrpPageInfo TrpPage::SheetInfo() const {
  // Page information counts as filled only when both paper sizes are positive; the fallback sets
  // only the four sizes.
  if (PageInfo.PaperWidth > 0 && PageInfo.PaperHeight > 0) return PageInfo;
  // No printer has told where it prints on this paper: all of it, in the page's units.
  TrpPageInfo sheet;
  sheet.PaperWidth = sheet.PrintWidth = PaperWidthUnits();
  sheet.PaperHeight = sheet.PrintHeight = PaperHeightUnits();
  return sheet;
}

int TrpPage::LeftMargin() const {
  if (UseMargins == 0) return 0;
  // A margin of 0 means none of its own and falls back to the printer's offset, so a zero margin
  // cannot be asked for while UseMargins is nonzero.
  return MarginLeft != 0 ? MarginLeft : SheetInfo().OffsetX;
}

int TrpPage::TopMargin() const {
  if (UseMargins == 0) return 0;
  return MarginTop != 0 ? MarginTop : SheetInfo().OffsetY;
}

int TrpPage::RightMargin() const {
  const TrpPageInfo info = SheetInfo();
  if (UseMargins == 0) return info.PaperWidth;
  // MarginRight counts in from the right edge: on a 756-unit sheet a margin of 36 puts the limit
  // at 720.
  return MarginRight != 0 ? info.PaperWidth - MarginRight : info.OffsetX + info.PrintWidth;
}

int TrpPage::BottomMargin() const {
  const TrpPageInfo info = SheetInfo();
  if (UseMargins == 0) return info.PaperHeight;
  return MarginBottom != 0 ? info.PaperHeight - MarginBottom : info.OffsetY + info.PrintHeight;
}

TrpView* TrpPage::Add(std::unique_ptr<TrpView> view) {
  // The returned pointer stays valid until Clear or the page's destruction, since growing the
  // vector moves only the owning pointers.
  view->SetParent(this);
  objects_.push_back(std::move(view));
  return objects_.back().get();
}

TrpView* TrpPage::FindObject(const QString& name) const {
  for (const auto& object : objects_) {
    // When names repeat, the first in insertion order wins.
    if (object->Name.compare(name, Qt::CaseInsensitive) == 0) return object.get();
  }
  return nullptr;
}

void TrpPage::WriteToStream(QIODevice& stream) const {
  // Always writes the newest layout (Bin, PageType, Name, no dropped bytes); the leading -1 tells
  // the reader that a script follows.
  rpWriteInt(stream, -1);  // a page script follows at the end
  rpWriteInt(stream, PaperSize);
  rpWriteInt(stream, PaperWidth);
  rpWriteInt(stream, PaperHeight);
  // The field order is the record's layout and must match ReadFromStream step for step.
  for (int32_t m : {MarginLeft, MarginTop, MarginRight, MarginBottom}) rpWriteInt(stream, m);
  rpWriteByte(stream, Orientation);
  rpWriteInt(stream, Bin);
  rpWriteWord(stream, static_cast<uint16_t>(PrintToPrevPage));
  rpWriteWord(stream, static_cast<uint16_t>(UseMargins));
  rpWriteInt(stream, Columns);
  rpWriteInt(stream, ColumnGap);
  rpWriteByte(stream, PageType);
  rpWriteString(stream, Name);
  rpWriteByte(stream, static_cast<uint8_t>(BorderStyle));
  rpWriteString(stream, Caption);
  rpWriteInt(stream, Color);
  for (int32_t v : {FormLeft, FormTop, FormWidth, FormHeight}) rpWriteInt(stream, v);
  rpWriteByte(stream, static_cast<uint8_t>(Position));
  rpWriteMemo(stream, Script);
}

void TrpPage::ReadFromStream(QIODevice& stream, int version) {
  const int32_t marker = rpReadInt(stream);
  const bool hasScript = marker == -1;
  // A record without the -1 starts with PaperSize itself and carries no script.
  PaperSize = hasScript ? rpReadInt(stream) : marker;
  PaperWidth = rpReadInt(stream);
  PaperHeight = rpReadInt(stream);
  MarginLeft = rpReadInt(stream);
  MarginTop = rpReadInt(stream);
  MarginRight = rpReadInt(stream);
  MarginBottom = rpReadInt(stream);
  Orientation = rpReadByte(stream);
  if (version < 23) {
    // Versions before 23 hold six bytes here, which are read and dropped.
    for (int i = 0; i < 6; ++i) rpReadByte(stream);
  }
  // Bin exists from version 24, so version 23 gets the default -1.
  Bin = version > 23 ? rpReadInt(stream) : -1;
  PrintToPrevPage = static_cast<int16_t>(rpReadWord(stream));
  UseMargins = static_cast<int16_t>(rpReadWord(stream));
  Columns = rpReadInt(stream);
  ColumnGap = rpReadInt(stream);
  if (version >= 24) {
    PageType = rpReadByte(stream);
    // Only types 0 and 1 load; a larger byte throws after the earlier fields were already
    // assigned.
    if (PageType > rpPageType::Dialog) throw ErpLoadError(rpLoadStr(rpStrings::UnsupportedFormat));
    Name = rpReadString(stream);
  } else {
    // Older forms have neither; the reader names the page.
    PageType = rpPageType::Report;
    Name.clear();
  }
  BorderStyle = rpReadByte(stream) == 0 ? TrpBorderStyle::bsDialog : TrpBorderStyle::bsSizeable;
  Caption = rpReadStringOfVersion(stream, version);
  Color = rpReadInt(stream);
  FormLeft = rpReadInt(stream);
  FormTop = rpReadInt(stream);
  FormWidth = rpReadInt(stream);
  FormHeight = rpReadInt(stream);
  Position = rpReadByte(stream) != 0 ? TrpPosition::poScreenCenter : TrpPosition::poDesigned;
  // Without a script in the record, Script keeps whatever it held before.
  if (hasScript) Script = rpReadMemoOfVersion(stream, version);
}
