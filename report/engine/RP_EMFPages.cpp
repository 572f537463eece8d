/*
 * Keeps the pages of a built report as one byte stream of serialized objects per page, with that
 * page's paper and margin settings beside it, and turns those bytes back into objects to draw,
 * export or hit-test. Add and PageStream hand out a stream that appends records to a page.
 * PageToObjects reads a page's records into a TrpPage that stays cached on the record until
 * ObjectsToPage writes it back or ForgetRebuiltPage drops it. WriteToStream and ReadFromStream
 * save and load the whole set, each page behind a header whose first int is the absolute offset
 * where the page ends. Loading checks every page's records and replaces the held pages only when
 * every page has read.
 */
#include "report/engine/RP_EMFPages.h"

#include "report/engine/RP_Class.h"
#include "report/engine/RP_Context.h"
#include "report/engine/RP_Errors.h"
#include "report/engine/RP_GlyphBatch.h"
#include "report/engine/RP_MemoView.h"
#include "report/engine/RP_ObjectRegistry.h"
#include "report/engine/RP_PictureView.h"
#include "report/engine/RP_StringTable.h"
#include "report/engine/RP_Utils.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Every kind of damage found while reading pages raises the same load error, so callers catch one
// exception type.
[[noreturn]] void PagesDamaged() { throw ErpLoadError(rpLoadStr(rpStrings::StreamReadError)); }

// Converts tenths of a millimetre into page units, 3.6 per millimetre, rounded: 2100 (210 mm)
// becomes 756.
int Units(int32_t tenthsOfMm) { return rpRound(tenthsOfMm / 10.0 * 18.0 / 5.0); }

// Reads the object records of a page stream onto `page`. Raises on damage, leaving on
// the page the objects read before it. settleWidths: measure AutoWidth memos, which
// needs fonts; checking a file does without.
void ReadObjects(const QByteArray& bytes, TrpPage& page, bool settleWidths) {
  // The buffer reads from the page's own bytes, and the first byte is the stream version written
  // by rpNewObjectStream.
  QBuffer stream;
  stream.setData(bytes);
  // Records are read a few bytes at a time: straight from the bytes, not through a
  // second buffer.
  stream.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  const int version = rpReadByte(stream);
  // A stream newer than this reader knows is refused before any record is read.
  if (version > kRpStreamVersion) PagesDamaged();
  while (!stream.atEnd()) {
    const int type = rpReadByte(stream);
    // Only add-in records carry a class name, and rpCreateObject needs it to choose the class.
    const QString className = type == rpObjectType::AddIn ? rpReadString(stream) : QString();
    std::unique_ptr<TrpView> view = rpCreateObject(type, className);
    if (!view) PagesDamaged();
    view->SetParent(&page);
    // PreparedMode is on only while the record reads, so the view reads its prepared form and goes
    // back to normal mode for drawing.
    view->PreparedMode = true;
    view->ReadFromStream(stream, version);
    view->PreparedMode = false;
    auto* memo = settleWidths ? dynamic_cast<TrpMemoView*>(view.get()) : nullptr;
    if (memo && (memo->Flags & rpMemoFlag::AutoWidth)) {
      // The width the text takes is settled once, as a build would have drawn it.
      const int width = memo->CalcWidth(memo->Memo);
      // Rotated text runs vertically, so the measured width becomes the height and the left edge
      // stays where it is.
      if (memo->Alignment & rpMemoAlign::Rotated) {
        memo->Height = width;
      } else {
        // rpAutoWidthLeft moves the left edge according to the alignment, so the text keeps its
        // anchor while its box shrinks or grows to the measured width.
        memo->Left = rpAutoWidthLeft(memo->Left, memo->Width, width, memo->Alignment);
        memo->Width = width;
      }
    }
    page.Add(std::move(view));
  }
}

// Builds an empty page with the record's paper, bin and margin settings, ready for ReadObjects to
// fill.
std::unique_ptr<TrpPage> NewPageFor(const TrpEMFPage& record, TrpReport* report) {
  auto page = std::make_unique<TrpPage>(report);
  page->PaperSize = record.PaperSize;
  page->PaperWidth = record.PaperWidth;
  page->PaperHeight = record.PaperHeight;
  page->Bin = record.Bin;
  page->Orientation = record.Orientation;
  page->MarginLeft = record.MarginLeft;
  page->MarginTop = record.MarginTop;
  page->MarginRight = record.MarginRight;
  page->MarginBottom = record.MarginBottom;
  // The page stores UseMargins as -1 or 0, while the record stores it as 1 or 0 (Insert converts
  // it the other way).
  page->UseMargins = record.UseMargins ? -1 : 0;
  return page;
}

QByteArray ReadBytes(QIODevice& stream, qint64 count) {
  // The count is checked against what is left in the stream before reading, so a damaged length
  // cannot ask for more bytes than the file holds.
  if (count < 0 || count > stream.bytesAvailable()) PagesDamaged();
  const QByteArray bytes = stream.read(count);
  if (bytes.size() != count) PagesDamaged();
  return bytes;
}

// The offset after a page: past where the page's header ends, within the file.
qint64 NextOffset(QIODevice& stream, qint64 headerSize) {
  const qint64 next = rpReadInt(stream);
  // The offset has already been read, so at least headerSize - 4 more header bytes must come
  // before `next`, and `next` may not pass the end of the stream. A page can be empty but cannot
  // overlap its own header.
  if (next < stream.pos() + headerSize - 4 || next > stream.pos() + stream.bytesAvailable()) PagesDamaged();
  return next;
}

// The oldest layout: metafile pages, each drawn through one picture covering the page.
std::vector<std::unique_ptr<TrpEMFPage>> ReadLegacyPages(QIODevice& stream, QString& printer) {
  // The first line of the old header names the printer, and any other lines are ignored.
  const QStringList header = rpReadOldMemo(stream);
  printer = header.value(0);
  const int32_t count = rpReadInt(stream);
  constexpr qint64 kHeader = 4 + 2 + 4 + 4 + 1 + 1;
  // Each page takes at least kHeader (16) bytes, so a count larger than the remaining bytes
  // divided by 16 cannot be true and is rejected before the loop.
  if (count < 0 || count > stream.bytesAvailable() / kHeader) PagesDamaged();
  std::vector<std::unique_ptr<TrpEMFPage>> pages;
  for (int32_t i = 0; i < count; ++i) {
    auto record = std::make_unique<TrpEMFPage>();
    const qint64 next = NextOffset(stream, kHeader);
    record->PaperSize = rpReadWord(stream);
    record->PaperWidth = rpReadInt(stream);
    record->PaperHeight = rpReadInt(stream);
    record->Orientation = rpReadByte(stream);
    record->UseMargins = rpReadByte(stream);
    const QByteArray metafile = ReadBytes(stream, next - stream.pos());

    TrpPictureView picture;
    // The picture covers the whole page in page units, so the metafile is scaled to the paper when
    // it is drawn.
    picture.SetGeometry(0, 0, Units(record->PaperWidth), Units(record->PaperHeight));
    picture.Name = QStringLiteral("Picture1");
    picture.BlobType = rpBlobType::btWMF;
    picture.Picture.Assign(rpGraphicKind::Metafile, metafile);
    // The page's bytes get the same form as a built page: a version byte, then one picture record
    // with its type byte in front.
    record->Stream = rpNewObjectStream(record->Bytes);
    rpWriteByte(*record->Stream, rpObjectType::Picture);
    picture.PreparedMode = true;
    picture.WriteToStream(*record->Stream);
    TrpPage check;
    // The check page is thrown away. Only the exception matters, and it aborts the whole load.
    ReadObjects(record->Bytes, check, false);  // the page must read back as it will be drawn
    pages.push_back(std::move(record));
  }
  return pages;
}

}  // namespace

// Empties `bytes` and opens a read-write buffer over it that starts with the prepared-stream
// version byte, which ReadObjects expects first. The buffer points into `bytes`, so the caller
// keeps both together, as TrpEMFPage does with Bytes and Stream.
std::unique_ptr<QBuffer> rpNewObjectStream(QByteArray& bytes) {
  bytes.clear();
  auto stream = std::make_unique<QBuffer>(&bytes);
  stream->open(QIODevice::ReadWrite);
  rpWriteByte(*stream, kRpPreparedVersion);
  return stream;
}

TrpEMFPages::TrpEMFPages(TrpReport* report) : report_(report) {}

TrpEMFPages::~TrpEMFPages() { Clear(); }

// Drops the objects built from a page's bytes, and clears the report's current page first when it
// is that page.
void TrpEMFPages::ForgetRebuiltPage(TrpEMFPage& record) {
  // The report must not keep pointing at a page that is freed.
  if (report_ && record.Page && report_->CurrentPage() == record.Page.get()) report_->SetCurrentPage(nullptr);
  record.Page.reset();
}

// Deletes from the front one page at a time so every page passes through ForgetRebuiltPage.
void TrpEMFPages::Clear() {
  while (!pages_.empty()) Delete(0);
}

// A PageInfoFor callback takes precedence. Without one, paper and printable sizes are both the
// paper size in page units, and the offsets keep their defaults.
TrpPageInfo TrpEMFPages::InfoFor(const TrpEMFPage& page) const {
  if (PageInfoFor) return PageInfoFor(page);
  TrpPageInfo info;
  info.PaperWidthPx = info.PaperWidth = info.PrintWidthPx = info.PrintWidth = Units(page.PaperWidth);
  info.PaperHeightPx = info.PaperHeight = info.PrintHeightPx = info.PrintHeight = Units(page.PaperHeight);
  return info;
}

// An index outside 0..Count()-1 appends the page, so -1 or Count() both add at the end.
void TrpEMFPages::Insert(int index, const TrpPage& page) {
  auto record = std::make_unique<TrpEMFPage>();
  record->Stream = rpNewObjectStream(record->Bytes);
  record->PaperSize = page.PaperSize;
  record->PaperWidth = page.PaperWidth;
  record->PaperHeight = page.PaperHeight;
  record->Orientation = page.Orientation;
  record->Bin = page.Bin;
  record->UseMargins = page.UseMargins != 0 ? 1 : 0;
  record->MarginLeft = page.MarginLeft;
  record->MarginTop = page.MarginTop;
  record->MarginRight = page.MarginRight;
  record->MarginBottom = page.MarginBottom;
  record->PageInfo = InfoFor(*record);
  if (index < 0 || index >= Count()) {
    pages_.push_back(std::move(record));
  } else {
    pages_.insert(pages_.begin() + index, std::move(record));
  }
}

// Example: if the previous page ended with 8000 bytes, the new page reserves 8000 + 1000 = 9000
// bytes. For the first page no reserve is made.
int TrpEMFPages::Add(const TrpPage& page) {
  // The page before is finished: it gives back the room kept for its growth, and the
  // new page starts with room for as much, as pages of one report are much alike.
  qsizetype expected = 0;
  if (!pages_.empty()) {
    pages_.back()->Bytes.squeeze();
    expected = pages_.back()->Bytes.size();
  }
  Insert(Count(), page);
  if (expected > 0) pages_.back()->Bytes.reserve(expected + expected / 8);
  const int index = Count() - 1;
  // OnBeginPage runs after the record is in place, so the callback can already write to
  // PageStream(index).
  if (OnBeginPage) OnBeginPage(index);
  return index;
}

// An out-of-range index is ignored. ForgetRebuiltPage runs before the erase, while the record is
// still valid.
void TrpEMFPages::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  ForgetRebuiltPage(*pages_[static_cast<size_t>(index)]);
  pages_.erase(pages_.begin() + index);
}

// Returns the page's stream positioned at its end, so writes always append records.
QIODevice& TrpEMFPages::PageStream(int index) {
  TrpEMFPage& record = Pages(index);
  // Records arrive a few bytes at a time: room for many is kept ahead, doubling, so a
  // page does not reallocate its bytes at every write.
  if (record.Bytes.capacity() - record.Bytes.size() < 1024)
    record.Bytes.reserve(std::max<qsizetype>(2 * record.Bytes.size(), 4096));
  // Example: size 3500 and capacity 4000 leave 500 free bytes, fewer than 1024, so the reserve
  // grows to max(7000, 4096) = 7000.
  record.Stream->seek(record.Bytes.size());
  return *record.Stream;
}

// The first call reads the bytes into a TrpPage kept on the record. Later calls return that same
// page until ObjectsToPage or ForgetRebuiltPage.
TrpPage* TrpEMFPages::PageToObjects(int index) {
  TrpEMFPage& record = Pages(index);
  if (record.Page) return record.Page.get();
  record.Page = NewPageFor(record, report_);
  try {
    ReadObjects(record.Bytes, *record.Page, true);
  } catch (const Exception&) {
    // A stream this program wrote or checked on loading is whole; whatever else
    // shows the objects before the damage.
  }
  return record.Page.get();
}

// Serializes the cached page's objects into new bytes and replaces the record's bytes. Without a
// cached page nothing changes. Each object's Memo is first copied into Memo1.
void TrpEMFPages::ObjectsToPage(int index) {
  TrpEMFPage& record = Pages(index);
  if (!record.Page) return;
  QByteArray bytes;
  auto stream = rpNewObjectStream(bytes);
  for (const auto& view : record.Page->Objects()) {
    view->Memo1 = view->Memo;
    rpWriteByte(*stream, view->Typ);
    if (view->Typ == rpObjectType::AddIn) rpWriteString(*stream, view->ClassName());
    view->PreparedMode = true;
    view->WriteToStream(*stream);
    view->PreparedMode = false;
  }
  // The writing buffer is released before its bytes are copied into the record.
  stream.reset();
  record.Bytes = bytes;
  // The record's stream is rebuilt over its own bytes, open both for reading and for later appends
  // through PageStream.
  record.Stream = std::make_unique<QBuffer>(&record.Bytes);
  record.Stream->open(QIODevice::ReadWrite);
}

// Page coordinates map into `rect` with sx and sy. Example: a page 700 units wide drawn into a
// rect 1400 pixels wide gives sx = 2.
void TrpEMFPages::Draw(int index, QPainter& canvas, const QRect& rect, bool onPrinter) {
  if (index < 0 || index >= Count()) return;
  TrpEMFPage& record = Pages(index);
  // A page not in use drops its cached objects and draws nothing.
  if (!record.InUse) {
    ForgetRebuiltPage(record);
    return;
  }
  TrpPage* page = PageToObjects(index);
  if (report_) report_->SetCurrentPage(page);
  const int pageWidth = page->PaperWidthUnits(), pageHeight = page->PaperHeightUnits();
  // A page without size cannot give a scale, so nothing is drawn.
  if (pageWidth <= 0 || pageHeight <= 0) return;
  const double sx = double(rect.width()) / pageWidth, sy = double(rect.height()) / pageHeight;

  QRect visible;
  if (!onPrinter) {
    if (canvas.hasClipping()) {
      // On screen, the visible area is the clip bounds. Without a clip, it is the device rectangle
      // mapped back through the inverse world transform into the painter's coordinates.
      visible = canvas.clipBoundingRect().toAlignedRect();
    } else if (QPaintDevice* device = canvas.device()) {
      visible = canvas.worldTransform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    }
  }
  // On paper the plain text of the page is gathered into few text outputs; whatever
  // else is drawn comes after the text gathered before it.
  std::optional<TrpGlyphBatch> batch;
  // Only printing batches text. On screen, each object draws itself at once.
  if (onPrinter) batch.emplace(canvas);
  for (const auto& object : page->Objects()) {
    TrpView& view = *object;
    if (batch) {
      const auto* memo = dynamic_cast<const TrpMemoView*>(&view);
      // Any object that is not a text-only memo flushes the text gathered so far, so it draws over
      // that text and not under it.
      if (!memo || !memo->DrawsOnlyText()) batch->Flush();
    }
    if (!onPrinter) {
      const QRectF scaled(view.Left * sx + rect.left(), view.Top * sy + rect.top(), view.Width * sx,
                          view.Height * sy);
      // Objects whose scaled box, widened by 10 on each side, misses the visible area are skipped
      // on screen only.
      if (!scaled.normalized().adjusted(-10, -10, 10, 10).intersects(visible)) continue;
    }
    view.ScaleX = sx;
    view.ScaleY = sy;
    view.OffsetX = rect.left();
    view.OffsetY = rect.top();
    view.IsPrinting = true;
    view.Draw(canvas);
  }
}

// Reads the page into a temporary page, separate from the cached one, so exporting does not
// disturb what Draw or ObjectClickAt hold. A damaged stream exports the objects read before the
// damage.
void TrpEMFPages::ExportPage(int index, TrpExportFilter& filter) {
  if (index < 0 || index >= Count()) return;
  const TrpEMFPage& record = Pages(index);
  std::unique_ptr<TrpPage> page = NewPageFor(record, report_);
  try {
    ReadObjects(record.Bytes, *page, true);
  } catch (const Exception&) {
    // export what was read
  }
  for (const auto& object : page->Objects()) {
    if (auto* memo = dynamic_cast<TrpMemoView*>(object.get())) {
      // Memos export themselves through the filter, and every other object goes to
      // filter.OnObject.
      memo->Export(filter);
    } else {
      filter.OnObject(*object);
    }
  }
}

// Finds the topmost object under `point` and calls OnObjectClick or OnMouseOverObject for it.
// Returns false when the needed callback is not set or no object is hit.
bool TrpEMFPages::ObjectClickAt(int index, const QPoint& point, bool click, Qt::CursorShape& cursor) {
  if (index < 0 || index >= Count()) return false;
  if (click ? !OnObjectClick : !OnMouseOverObject) return false;
  const TrpEMFPage& record = Pages(index);
  TrpPage* page = PageToObjects(index);
  double sx = 1, sy = 1;
  int ox = 0, oy = 0;
  // Without UseMargins, the page is mapped onto the printable area inside the margins. Example:
  // PrintWidth 800, margins 50 and 50, and a page 700 units wide give sx = 1 and ox = 50 plus
  // OffsetX. With UseMargins, coordinates are used as they are.
  if (!record.UseMargins) {
    const int pageWidth = page->PaperWidthUnits(), pageHeight = page->PaperHeightUnits();
    if (pageWidth > 0 && pageHeight > 0) {
      sx = double(record.PageInfo.PrintWidth - record.MarginLeft - record.MarginRight) / pageWidth;
      sy = double(record.PageInfo.PrintHeight - record.MarginTop - record.MarginBottom) / pageHeight;
    }
    ox = record.MarginLeft + record.PageInfo.OffsetX;
    oy = record.MarginTop + record.PageInfo.OffsetY;
  }
  const auto& objects = page->Objects();
  // Objects are searched from last to first, so the one drawn on top answers first.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    TrpView& view = **it;
    const QRectF mapped(view.Left * sx + ox, view.Top * sy + oy, view.Width * sx, view.Height * sy);
    if (!mapped.normalized().contains(point)) continue;
    if (click) {
      OnObjectClick(view);
    } else {
      OnMouseOverObject(view, cursor);
    }
    return true;
  }
  return false;
}

// Every page gets the full 36-byte header that ReadFromStream expects for versions above 23: end
// offset, paper size, width, height, orientation, bin, margins flag and four margins.
void TrpEMFPages::WriteToStream(QIODevice& stream) {
  rpWriteByte(stream, kRpPreparedVersion);
  rpWriteByte(stream, 0);  // stored uncompressed
  rpWriteString(stream, PrinterName);
  rpWriteInt(stream, Count());
  for (const auto& record : pages_) {
    const qint64 start = stream.pos();
    // The int is later overwritten with the absolute stream position where this page's bytes end,
    // which the reader takes as the start of the next page.
    rpWriteInt(stream, 0);  // patched below
    rpWriteWord(stream, static_cast<uint16_t>(record->PaperSize));
    rpWriteInt(stream, record->PaperWidth);
    rpWriteInt(stream, record->PaperHeight);
    rpWriteByte(stream, record->Orientation);
    rpWriteInt(stream, record->Bin);
    rpWriteByte(stream, record->UseMargins);
    for (int32_t m : {record->MarginLeft, record->MarginTop, record->MarginRight, record->MarginBottom}) {
      rpWriteInt(stream, m);
    }
    const QByteArray& bytes = record->Bytes;
    if (stream.write(bytes) != bytes.size()) throw EWriteError(rpLoadStr(rpStrings::StreamWriteError));
    const qint64 end = stream.pos();
    if (end > INT32_MAX || !stream.seek(start)) throw EWriteError(rpLoadStr(rpStrings::StreamWriteError));
    rpWriteInt(stream, static_cast<int32_t>(end));
    if (!stream.seek(end)) throw EWriteError(rpLoadStr(rpStrings::StreamWriteError));
  }
  // The trailing byte records the writer version, taken from the report when there is one.
  rpWriteByte(stream, report_ ? report_->WriterVersion : GeneratorVersion);
}

// Loads into local variables first and replaces the held pages, printer and generator only when
// everything has read. On failure it sets lastError_, shows a message box and returns false with
// the old pages kept.
bool TrpEMFPages::ReadFromStream(QIODevice& stream) {
  std::vector<std::unique_ptr<TrpEMFPage>> pages;
  QString printer;
  uint8_t generator = GeneratorVersion;
  try {
    const qint64 start = stream.pos();
    const int first = rpReadByte(stream);
    int version = first;
    // A first byte of 24 to 31 is a version. Any other value means there is no version byte, so
    // the stream rewinds and version stays 0.
    if (first < 24 || first > 31) {
      version = 0;
      if (!stream.seek(start)) PagesDamaged();
    }
    const int compressed = rpReadByte(stream);
    // A compression byte other than 0, 1 or 255 marks the oldest layout, which is reread from the
    // start.
    if (compressed != 0 && compressed != 1 && compressed != 255) {
      if (!stream.seek(start)) PagesDamaged();
      pages = ReadLegacyPages(stream, printer);
    } else {
      printer = rpReadString(stream);
      const int32_t count = rpReadInt(stream);
      // The header is 36 bytes when the version carries bin and margins (24 to 31), and 16 bytes
      // otherwise.
      const qint64 header = version > 23 ? 4 + 2 + 8 + 1 + 4 + 1 + 16 : 4 + 2 + 8 + 1 + 1;
      if (count < 0 || count > stream.bytesAvailable() / header) PagesDamaged();
      for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<TrpEMFPage>();
        const qint64 next = NextOffset(stream, header);
        record->PaperSize = rpReadWord(stream);
        record->PaperWidth = rpReadInt(stream);
        record->PaperHeight = rpReadInt(stream);
        record->Orientation = rpReadByte(stream);
        if (version > 23) record->Bin = rpReadInt(stream);
        record->UseMargins = rpReadByte(stream);
        if (version > 23) {
          record->MarginLeft = rpReadInt(stream);
          record->MarginTop = rpReadInt(stream);
          record->MarginRight = rpReadInt(stream);
          record->MarginBottom = rpReadInt(stream);
        }
        QByteArray bytes = ReadBytes(stream, next - stream.pos());
        // A page stream always holds at least its version byte, so an empty one is damage.
        if (bytes.isEmpty()) PagesDamaged();
        // Every record is read once here, so a page that loads also draws.
        TrpPage check(report_);
        ReadObjects(bytes, check, false);
        record->Bytes = bytes;
        record->Stream = std::make_unique<QBuffer>(&record->Bytes);
        record->Stream->open(QIODevice::ReadWrite);
        pages.push_back(std::move(record));
      }
      generator = rpReadByte(stream);
    }
    // PageInfo is filled for every page inside the try, so a failure here also leaves the held
    // pages untouched.
    for (auto& record : pages) record->PageInfo = InfoFor(*record);
  } catch (const Exception&) {
    lastError_ = rpLoadStr(rpStrings::StreamReadError);
    if (TrpWindows* windows = rpWindows()) windows->MessageBox(lastError_, rpLoadStr(rpStrings::Error), 16);
    return false;
  }
  // The old pages are cleared only now, after every page has loaded.
  Clear();
  pages_ = std::move(pages);
  PrinterName = printer;
  GeneratorVersion = generator;
  if (report_) report_->WriterVersion = generator;
  lastError_.clear();
  return true;
}
