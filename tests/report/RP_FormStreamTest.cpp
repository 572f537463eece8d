// The report form stream: whole forms round-trip, older versions load, and every kind
// of damage gives its message and leaves the report as it was.
#include "ReportFakes.h"
#include "ReportObjectsSupport.h"
#include "ReportTestSupport.h"
#include "report/engine/RP_BandView.h"
#include "report/engine/RP_ChBox.h"
#include "report/engine/RP_LineView.h"
#include "report/engine/RP_PictureView.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_StringTable.h"
#include "report/engine/RP_SubReportView.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Fixture for the form stream tests: `report` is usually the one written and `other` the one read
// into, and the text factory and fake windows live for each test so `windows.log` can show the
// messages a failed read puts up.
class FormStreamTest : public ReportEngineTest {
protected:
  void SetUp() override {
    ReportEngineTest::SetUp();
    // Both clocks are pinned because writing stamps the last-change time from `Now`; without this,
    // two writes of one report could differ, and the round trip checks `InfoLastChange` against
    // 45000.5.
    for (TrpReport* r : {&report, &other}) r->Now = [] { return 45000.5; };
  }

  // Adds a new view of type `T` to the page, which takes ownership, and gives it a name and a 100
  // by 20 box at (left, top). The cast relies on `Add` returning the object it was given.
  template <class T>
  T* Place(TrpPage* page, const QString& name, int left, int top) {
    auto* view = static_cast<T*>(page->Add(std::make_unique<T>()));
    view->Name = name;
    view->SetGeometry(left, top, 100, 20);
    return view;
  }

  // Two pages, one object of every class, a dictionary and the information block.
  void BuildSample(TrpReport& r) {
    TrpPage* first = r.AddPage();
    first->Name = QStringLiteral("Page1");
    first->MarginLeft = 36;
    first->Script = QStringList{QStringLiteral("begin end")};
    auto* band = Place<TrpBandView>(first, QStringLiteral("Band1"), 0, 0);
    band->SetBandType(rpBand::MasterData);
    // The child link is kept by name, and the band it names is placed after it, so reading must
    // restore the link without the target existing yet.
    band->ChildBand = QStringLiteral("Band2");
    auto* child = Place<TrpBandView>(first, QStringLiteral("Band2"), 0, 30);
    child->SetBandType(rpBand::Child);
    Place<TestTextView>(first, QStringLiteral("Memo1"), 5, 2)->Memo = QStringList{QStringLiteral("[Title]")};
    Place<TrpCheckBoxView>(first, QStringLiteral("Check1"), 120, 2)->CheckStyle = rpCheckStyle::csCheck;
    Place<TrpPictureView>(first, QStringLiteral("Picture1"), 240, 2)
        ->Picture.Assign(rpGraphicKind::Bitmap, QByteArray(40, 'p'));
    Place<TrpLineView>(first, QStringLiteral("Line1"), 0, 25);
    TrpPage* second = r.AddPage();
    second->Name = QStringLiteral("Page2");
    second->PageType = rpPageType::Dialog;
    second->Caption = QStringLiteral("Ask");
    // The sub report points to page index 0, the first page.
    Place<TrpSubReportView>(second, QStringLiteral("SubReport1"), 10, 10)->SubPage = 0;
    Place<TestTextView>(second, QStringLiteral("Memo2"), 10, 40);
    r.Dictionary.Variables.Append(QStringLiteral("Sum"), QStringLiteral("1+2"));
    // A name with a leading space and an empty value also has to survive the dictionary's write
    // and read.
    r.Dictionary.Variables.Append(QStringLiteral(" Totals"), QString());
    r.Dictionary.FieldAliases.Append(QStringLiteral("Orders"), QStringLiteral("Table1"));
    r.Dictionary.BandDataSources.Append(QStringLiteral("Band1"), QStringLiteral("Orders"));
    r.InfoName = QStringLiteral("Sample");
    r.InfoAuthor = QStringLiteral("Tester");
    r.InfoCreateDate = 44000.25;
    r.TwoPass = true;
    r.PrinterName = rpLoadStr(rpStrings::VirtualPrinter);
  }

  TextObjectFactory text;
  FakeWindows windows;
  TrpReport report;
  TrpReport other;
};

// The second write must equal the first byte for byte, so every field that is written is also read
// back into the same place.
TEST_F(FormStreamTest, WholeFormRoundTripsByteForByte) {
  BuildSample(report);
  const QByteArray bytes = WriteReport(report);
  ASSERT_TRUE(ReadReport(other, bytes)) << other.LastError().toStdString();
  EXPECT_EQ(WriteReport(other), bytes);

  ASSERT_EQ(other.PageCount(), 2);
  // Six objects on the first page: two bands, the memo, the check box, the picture and the line.
  EXPECT_EQ(other.Page(0)->Objects().size(), 6u);
  EXPECT_EQ(other.Page(1)->PageType, rpPageType::Dialog);
  EXPECT_EQ(other.PrinterName, rpLoadStr(rpStrings::VirtualPrinter));
  EXPECT_EQ(other.InfoAuthor, QStringLiteral("Tester"));
  EXPECT_EQ(other.InfoLastChange, 45000.5);
  EXPECT_EQ(other.Dictionary.Variables.Value(0), QStringLiteral("1+2"));
  auto* check = dynamic_cast<TrpCheckBoxView*>(other.FindObject(QStringLiteral("Check1")));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->CheckStyle, rpCheckStyle::csCheck);
  // Looking up "memo2" finds `Memo2`, so the lookup ignores case. The parent page and the page's
  // report must point into `other`, not into `report`.
  EXPECT_EQ(other.FindObject(QStringLiteral("memo2"))->Parent(), other.Page(1));
  EXPECT_EQ(other.Page(1)->Report(), &other);
}

TEST_F(FormStreamTest, FormFrameLaysOutPagesObjectsDictionaryAndEnd) {
  TrpPage* page = report.AddPage();
  Place<TrpLineView>(page, QStringLiteral("Line1"), 0, 0);
  const QByteArray bytes = WriteReport(report);
  // Byte 0 is the version byte, 25 for this writer. A later test shows that 26 is refused.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 25);
  // Flags, printer "", the page marker.
  EXPECT_EQ(bytes.mid(1, 8), Bytes().w(1).w(0).s("").b(255).data());

  // The header takes the first 9 bytes, so the page record starts at byte 9. Reading it with
  // version 25 leaves the buffer at the first object frame.
  ReadBuffer buffer(bytes);
  buffer.seek(9);
  TrpPage copy;
  copy.ReadFromStream(buffer, 25);
  EXPECT_EQ(rpReadByte(buffer), rpObjectType::Line);
  EXPECT_EQ(rpReadByte(buffer), 0);  // page index
  // A frame is a type byte, a page-index byte, a 32-bit end offset and then the record. The check
  // below shows the offset is absolute in the stream and points just past the record.
  const qint64 end = rpReadInt(buffer);
  TrpLineView line;
  line.ReadFromStream(buffer, 25);
  EXPECT_EQ(buffer.pos(), end);
  // 254 follows the last frame. For an empty dictionary it is followed by a 16-bit 0xFFFE and
  // three 32-bit zeros.
  EXPECT_EQ(rpReadByte(buffer), 254);
  EXPECT_EQ(buffer.read(14), Bytes().w(0xFFFE).i(0).i(0).i(0).data());
  // 252 closes the form.
  EXPECT_EQ(rpReadByte(buffer), 252);
}

// The form names the printer the report is laid out for: the virtual printer, when it is
// in use, by its one-byte code whatever name the report kept; any other by its name.
TEST_F(FormStreamTest, TheVirtualPrinterInUseIsWrittenAsItsCode) {
  struct Case {
    const char* what;
    bool virtualInUse;
    const char* stored;
    // `written` is compared at byte 5, which is just after the version byte and the two 16-bit
    // flags.
    QByteArray written;  // the printer field after the two flags
    QString readBack;
  };
  const Case cases[] = {
      {"virtual printer in use, no name kept", true, "", Bytes().s("\x01").data(), rpLoadStr(rpStrings::VirtualPrinter)},
      {"virtual printer in use, another name kept", true, "Office", Bytes().s("\x01").data(),
       rpLoadStr(rpStrings::VirtualPrinter)},
      {"PDF file in use, no name kept", false, "", Bytes().s("").data(), QString()},
      {"PDF file in use, a name kept", false, "Office", Bytes().s("Office").data(), QStringLiteral("Office")},
  };
  // Resets the printer backend when the test ends, even if an `ASSERT` leaves the loop early, so
  // that later tests see the default backend.
  struct Restore {
    ~Restore() { rpSetPrinterBackend(nullptr); }
  } restore;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting the backend in every case keeps a selection made in an earlier case from carrying
    // over.
    rpSetPrinterBackend(nullptr);  // the "PDF file" printer
    if (c.virtualInUse) rpPrinter().SelectPrinterIndex(rpPrinter().VirtualIndex);
    TrpReport written;
    written.Now = [] { return 45000.5; };
    written.PrinterName = QString::fromLatin1(c.stored);
    Place<TrpLineView>(written.AddPage(), QStringLiteral("Line1"), 0, 0);
    const QByteArray bytes = WriteReport(written);
    // With the virtual printer selected, the stored name ("Office" or empty) is ignored and the
    // one-byte code is written. Otherwise the stored name goes out as it is.
    EXPECT_EQ(bytes.mid(5, c.written.size()), c.written);
    ASSERT_TRUE(ReadReport(other, bytes)) << other.LastError().toStdString();
    // The code reads back as the virtual printer's name. An empty name for any other printer stays
    // empty.
    EXPECT_EQ(other.PrinterName, c.readBack);
  }
}

TEST_F(FormStreamTest, CutFormsFailAndLeaveTheReportAsItWas) {
  BuildSample(report);
  const QByteArray bytes = WriteReport(report);
  // A small form is checked first so that short cuts are covered quickly; the full sample then
  // covers every kind of record.
  TrpReport small;
  small.Now = report.Now;
  Place<TrpLineView>(small.AddPage(), QStringLiteral("Line1"), 0, 0);
  small.Dictionary.Variables.Append(QStringLiteral("V"), QStringLiteral("1"));
  const QByteArray smallBytes = WriteReport(small);

  // `other` holds the full sample so that any change a failed read makes would show in its
  // rewritten bytes.
  BuildSample(other);
  const QByteArray before = WriteReport(other);
  for (const QByteArray* form : {&smallBytes, &bytes}) {
    // Every prefix from 1 byte up to one byte short of the whole form must fail, and `other` must
    // write exactly as before. So nothing is applied to the report until the whole form has been
    // read. A zero-length cut is left out because an empty stream succeeds.
    for (qsizetype cut = 1; cut < form->size(); ++cut) {
      EXPECT_FALSE(ReadReport(other, form->left(cut))) << cut;
      ASSERT_EQ(WriteReport(other), before) << cut;
    }
  }
  // These checks see only the last cut, the full sample missing its final byte.
  EXPECT_EQ(other.LastError(), rpLoadStr(rpStrings::UnsupportedFormat));
  EXPECT_TRUE(windows.log.last().startsWith(QStringLiteral("message:Unsupported RPF format|Error|16")));
}

// Offsets patched into a copy of a one-object form.
class DamagedFormTest : public FormStreamTest {
protected:
  // Two lines on one page give two frames to damage. `frame` is found the same way as in the
  // layout test: skip the 9-byte header and read the page record. `other` keeps one line, "Kept",
  // and its bytes, so each refusal can be checked to leave it alone.
  void SetUp() override {
    FormStreamTest::SetUp();
    TrpPage* page = report.AddPage();
    Place<TrpLineView>(page, QStringLiteral("Line1"), 0, 0);
    Place<TrpLineView>(page, QStringLiteral("Line2"), 0, 50);
    form = WriteReport(report);
    // The first object frame follows the page record.
    ReadBuffer buffer(form);
    buffer.seek(9);
    TrpPage copy;
    copy.ReadFromStream(buffer, 25);
    frame = buffer.pos();
    Place<TrpLineView>(other.AddPage(), QStringLiteral("Kept"), 1, 1);
    before = WriteReport(other);
  }
  // Writes a 32-bit little-endian value over 4 bytes, so the form keeps its size.
  void PatchInt(qsizetype at, int32_t value) {
    char x[4];
    qToLittleEndian(value, x);
    form.replace(at, 4, QByteArray(x, 4));
  }
  // A refused read must return false, set the given message and leave `other` byte for byte as it
  // was.
  void ExpectRefused(const QString& message) {
    EXPECT_FALSE(ReadReport(other, form));
    EXPECT_EQ(other.LastError(), message);
    EXPECT_EQ(WriteReport(other), before);
  }

  QByteArray form, before;
  qsizetype frame = 0;
};

TEST_F(DamagedFormTest, OffsetsBackwardOrPastTheEndAreRefused) {
  const QString unsupported = rpLoadStr(rpStrings::UnsupportedFormat);
  // The end offset sits at frame+2, after the type and page bytes. The values 0 and `frame` point
  // before the record, frame+2 points into the frame's own header, -5 is negative, and size+1 and
  // `INT32_MAX` lie past the end. Each one is refused.
  for (int32_t offset : {0, static_cast<int32_t>(frame), static_cast<int32_t>(frame + 2), -5,
                         static_cast<int32_t>(form.size() + 1), INT32_MAX}) {
    SCOPED_TRACE(offset);
    const QByteArray good = form;
    PatchInt(frame + 2, offset);
    ExpectRefused(unsupported);
    form = good;
  }
}

TEST_F(DamagedFormTest, TypeBytesWithoutObjectsAndBadPageIndexesAreRefused) {
  // Each of these type bytes names no object class the reader builds. 10 is left out because later
  // tests use it for frames that name their class.
  for (int type : {5, 6, 7, 8, 9, 11, 200}) {
    const QByteArray good = form;
    form[frame] = static_cast<char>(type);
    ExpectRefused(rpLoadStr(rpStrings::UnsupportedFormat));
    form = good;
  }
  // Page index 1 on a form with one page, index 0, is refused too.
  form[frame + 1] = 1;  // there is one page only
  ExpectRefused(rpLoadStr(rpStrings::UnsupportedFormat));
}

TEST_F(DamagedFormTest, DamagedRecordIsSkippedByItsEndOffset) {
  // The first line's record names a bad frame-width... rather: cut its name's terminator.
  const qsizetype nameEnd = frame + 6 + 2 + 5;  // type, page, offset, length, "Line1"
  // The byte must be the name's terminator, or the offset arithmetic above is off.
  ASSERT_EQ(form[nameEnd], '\0');
  form[nameEnd] = 'x';
  // The read still succeeds: the reader jumps to the damaged frame's end offset and drops that
  // object. Only `Line2` is left.
  ASSERT_TRUE(ReadReport(other, form)) << other.LastError().toStdString();
  ASSERT_EQ(other.Page(0)->Objects().size(), 1u);
  EXPECT_EQ(other.Page(0)->Objects()[0]->Name, QStringLiteral("Line2"));
}

TEST_F(DamagedFormTest, UnknownClassesAreNamedInTheMessage) {
  // An add-in the engine does not have, in a frame of its own.
  Bytes unknown;
  // A type-10 frame names its class and is followed by a zero byte. `offsetAt` marks where its end
  // offset goes, before that offset is appended.
  unknown.b(10).s("TrpChartView").b(0);
  const qsizetype offsetAt = frame + unknown.size();
  // A placeholder offset, then 12 bytes of body, and the whole frame is inserted in front of the
  // first line.
  unknown.i(0).raw(QByteArray(12, '\x07'));
  form.insert(frame, unknown.data());
  // The new frame ends where the first line's frame now begins.
  PatchInt(offsetAt, static_cast<int32_t>(frame + unknown.size()));
  // The frames behind it moved: their end offsets too.
  ReadBuffer buffer(form);
  // Walks the line frames that moved, chaining through each frame's corrected end offset, until a
  // byte is no longer the line type; the first such byte is the 254 after the objects.
  for (qsizetype at = frame + unknown.size(); at < form.size() && static_cast<uint8_t>(form[at]) == rpObjectType::Line;) {
    buffer.seek(at + 2);
    const int32_t end = rpReadInt(buffer) + static_cast<int32_t>(unknown.size());
    PatchInt(at + 2, end);
    at = end;
  }
  // The message is the not-plugged text, then the class name on its own line, then the
  // include-components text.
  ExpectRefused(rpLoadStr(rpStrings::NonPlugged) + QStringLiteral("\nTrpChartView\n") +
                rpLoadStr(rpStrings::IncludeComponents));
  EXPECT_TRUE(windows.log.last().contains(QStringLiteral("TrpChartView")));
}

TEST_F(FormStreamTest, NewerVersionsAndExtensionsAreRefused) {
  Place<TrpLineView>(other.AddPage(), QStringLiteral("Kept"), 1, 1);
  const QByteArray before = WriteReport(other);
  // A version byte of 26 is refused, and so is a 253 after a version-25 header. Neither changes
  // `other`.
  EXPECT_FALSE(ReadReport(other, Bytes().b(26).w(0).w(0).s("").b(252).data()));
  EXPECT_FALSE(ReadReport(other, Bytes().b(25).w(0).w(0).s("").b(253).b(0).data()));
  EXPECT_EQ(WriteReport(other), before);
}

TEST_F(FormStreamTest, EmptyStreamOnlyClearsTheDictionary) {
  BuildSample(other);
  // An empty stream reads as success: the two pages stay and only the dictionary variables are
  // emptied.
  EXPECT_TRUE(ReadReport(other, {}));
  EXPECT_EQ(other.PageCount(), 2);
  EXPECT_EQ(other.Dictionary.Variables.Count(), 0);
}

// A page record of version 21: no marker -1 (so no script), six skipped bytes, no bin,
// no page type or name.
Bytes& OldPage(Bytes& b) {
  // Of the four ints after the page sizes, the fourth is read as `MarginBottom`, which is checked
  // as 40 below.
  b.b(255).i(9).i(2100).i(2970).i(10).i(20).i(30).i(40).b(1).raw(QByteArray(6, '\x05'));
  b.w(0).w(0xFFFF).i(1).i(0);
  return b.b(0).raw(QByteArray("Form\0", 5)).i(0).i(1).i(2).i(3).i(4).b(1);
}

TEST_F(FormStreamTest, FormWithoutVersionByteReadsWithTheOldestRules) {
  Bytes old;
  // Both flags are zero and the printer name is a zero-terminated text.
  old.w(0).w(0).raw(QByteArray("Printer\0", 8));  // first byte 0: no version byte
  OldPage(old);
  OldPage(old);
  // A line on the second page: no name, no end offset, zero-terminated texts.
  old.b(rpObjectType::Line).b(1);
  // The record has no name, so the reader gives the line the name "Line1". Its memo is the
  // zero-terminated "a".
  old.i(5).i(6).i(7).i(8).w(1).w(4).i(1).i(0).w(0).i(kRpWhite).i(0).raw(QByteArray("\0", 1)).raw(QByteArray("a\0", 2));
  old.b(252);
  ASSERT_TRUE(ReadReport(other, old.data())) << other.LastError().toStdString();
  ASSERT_EQ(other.PageCount(), 2);
  // Old page records carry no name, so the reader numbers the pages. The bin defaults to -1, there
  // is no script, and with no information block `InfoName` stays empty.
  EXPECT_EQ(other.Page(0)->Name, QStringLiteral("Page1"));
  EXPECT_EQ(other.Page(1)->Name, QStringLiteral("Page2"));
  EXPECT_EQ(other.Page(0)->Bin, -1);
  EXPECT_EQ(other.Page(0)->MarginBottom, 40);
  EXPECT_TRUE(other.Page(0)->Script.isEmpty());
  EXPECT_EQ(other.PrinterName, QStringLiteral("Printer"));
  ASSERT_EQ(other.Page(1)->Objects().size(), 1u);
  const TrpView& line = *other.Page(1)->Objects()[0];
  EXPECT_EQ(line.Name, QStringLiteral("Line1"));
  EXPECT_EQ(line.Memo, QStringList{QStringLiteral("a")});
  EXPECT_EQ(other.InfoName, QString());
}

TEST_F(FormStreamTest, UnknownClassInAnOldFormStopsWithItsName) {
  Bytes old;
  old.w(0).w(0).raw(QByteArray("\0", 1));
  OldPage(old);
  // An old-form frame has no end offset, so an unknown class cannot be skipped: reading stops and
  // names the class.
  old.b(rpObjectType::AddIn).raw(QByteArray("TrpChartView\0", 13)).b(0).raw(QByteArray(40, '\x01'));
  EXPECT_FALSE(ReadReport(other, old.data()));
  EXPECT_EQ(other.LastError(), rpLoadStr(rpStrings::NonPlugged) + QStringLiteral("\nTrpChartView\n") +
                                   rpLoadStr(rpStrings::IncludeComponents));
  // The page record read before the unknown class is not kept either.
  EXPECT_EQ(other.PageCount(), 0);
}

TEST_F(FormStreamTest, RenamedClassesAreReadAsTheirSuccessors) {
  // A framed memo is a memo followed by 8 more bytes.
  TestTextView memo;
  memo.Name = QStringLiteral("Framed1");
  Bytes form;
  // A version-25 header with zero flags, an empty printer name and the page marker, followed by a
  // default page record.
  form.b(25).w(0).w(0).s("").b(255);
  QBuffer pageBytes;
  pageBytes.open(QIODevice::WriteOnly);
  TrpPage().WriteToStream(pageBytes);
  form.raw(pageBytes.data());
  const QByteArray record = WriteView(memo);
  form.b(10).s("TrpFramedMemoView").b(0);
  // The end offset counts the current size, the 4 bytes of the offset itself, the memo record and
  // the 8 extra bytes, so it points just past the frame.
  form.i(form.size() + 4 + record.size() + 8);
  // After the frame: 254, an empty dictionary, then 252.
  form.raw(record).raw(QByteArray(8, '\x01')).b(254).w(0xFFFE).i(0).i(0).i(0).b(252);
  for (int i = 0; i < 8; ++i) form.w(0);
  form.b(88).b(0).raw(QByteArray(16, '\0'));
  ASSERT_TRUE(ReadReport(other, form.data())) << other.LastError().toStdString();
  ASSERT_NE(other.FindObject(QStringLiteral("Framed1")), nullptr);
  // The frame names the older class, yet the object is built as a memo. The memo record is read
  // and the 8 extra bytes are passed over through the end offset.
  EXPECT_EQ(other.FindObject(QStringLiteral("Framed1"))->Typ, rpObjectType::Memo);
}

TEST_F(FormStreamTest, ProtectedFormFromAFileAsksForItsPassword) {
  BuildSample(report);
  report.ReportProtected = true;
  report.ReportPassword = QStringLiteral("s3cret");
  const QByteArray bytes = WriteReport(report);
  EXPECT_TRUE(bytes.contains("733363726574"));  // the password in hexadecimal
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("form.rpf"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  struct Case {
    std::optional<QString> answer;
    bool kept;
  };
  // The exact password keeps the form. The same letters in another case are refused, so the
  // comparison is case sensitive. No answer is refused as well.
  for (const Case& c : {Case{QStringLiteral("s3cret"), true}, Case{QStringLiteral("S3CRET"), false},
                        Case{std::nullopt, false}}) {
    TrpReport target;
    target.FileName = path;
    int asked = 0;
    target.OnAskPassword = [&] {
      ++asked;
      return c.answer;
    };
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // `ReadFromStream` returns true even when the password is refused, and the question is asked
    // exactly once.
    EXPECT_TRUE(target.ReadFromStream(file));
    EXPECT_EQ(asked, 1);
    // A refused form leaves the report with one page, the untitled file name and no information
    // name.
    EXPECT_EQ(target.PageCount(), c.kept ? 2 : 1);
    EXPECT_EQ(target.FileName, c.kept ? path : rpLoadStr(rpStrings::Untitled));
    EXPECT_EQ(target.InfoName, c.kept ? QStringLiteral("Sample") : QString());
  }
  // From memory (an undo copy of a build) nothing is asked.
  TrpReport memory;
  // The callback gives no answer, which from a file would refuse the form. Both pages loading
  // shows the callback is not called for a read from memory.
  memory.OnAskPassword = [] { return std::optional<QString>(); };
  EXPECT_TRUE(ReadReport(memory, bytes));
  EXPECT_EQ(memory.PageCount(), 2);
}

}  // namespace
