// Report objects and views: the record in both layouts and older versions, the
// property protocol reached from scripts, alignment inside the band, scaling, unique
// names and drawing of frames, lines and check boxes.
#include "ReportObjectsSupport.h"
#include "ReportTestSupport.h"
#include "report/engine/RP_BandView.h"
#include "report/engine/RP_ChBox.h"
#include "report/engine/RP_DSet.h"
#include "report/engine/RP_Errors.h"
#include "report/engine/RP_Intrp.h"
#include "report/engine/RP_LineView.h"
#include "report/engine/RP_PictureView.h"
#include "report/engine/RP_SubReportView.h"

#include <QImage>

namespace {

// Each test gets a fresh report with one page; AddText puts objects on that page, so name lookups,
// unique names, band searches and band alignment all see the objects added earlier in the same
// test.
class ViewTest : public ReportEngineTest {
protected:
  void SetUp() override {
    ReportEngineTest::SetUp();
    // The first page is index 0; the lookup test adds a second page and expects "PAGE2" to resolve
    // to report.Page(1).
    page = report.AddPage();
  }

  TestTextView* AddText(const QString& name, int left, int top, int width, int height) {
    // The cast matches because the object just handed to the page is a TestTextView; the page
    // holds it, and the returned pointer is only used while it stays on the page.
    auto* view = static_cast<TestTextView*>(page->Add(std::make_unique<TestTextView>()));
    view->Name = name;
    view->SetGeometry(left, top, width, height);
    return view;
  }

  void RunScript(const QStringList& source) {
    QStringList coded, errors;
    // Scripts are compiled into a coded form first, and only that coded form is run, so compile
    // errors must be checked between the two calls.
    TInterpretator& interpreter = report.Context().Interpreter();
    interpreter.CompileScript(source, coded, errors);
    // ASSERT_TRUE in a void helper returns from RunScript only: a script that fails to compile is
    // not run, but the calling test goes on to its own checks, which then fail.
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    interpreter.RunScript(coded);
  }

  TrpReport report;
  TrpPage* page = nullptr;
};

// The block from Left to FrameStyle and the fill colour of a view at (10, 20, 100, 30).
Bytes& Block(Bytes& b, int flags, int frameTyp, int frameWidth, int frameColor, int fill) {
  // The order is the four geometry ints, the flags word, the frame type word, the encoded frame
  // width int, the frame colour int, a zero word and the fill int. The frame width must already be
  // encoded, for example 1500 for a width of 1.5.
  return b.i(10).i(20).i(100).i(30).w(flags).w(frameTyp).i(frameWidth).i(frameColor).w(0).i(fill);
}

TEST_F(ViewTest, TextObjectRecordInFormAndPreparedLayout) {
  TestTextView* view = AddText(QStringLiteral("Memo1"), 10, 20, 100, 30);
  view->FrameTyp = rpFrameSide::All;
  view->FrameWidth = 1.5;
  view->FrameColor = 0xFF;
  view->Memo = QStringList{QStringLiteral("a"), QStringLiteral("bc")};
  view->Memo1 = QStringList{QStringLiteral("x")};
  view->Script = QStringList{QStringLiteral("begin end")};

  Bytes form;
  // The name comes first, then the two version bytes 2 and 0 that version 23 records lack.
  form.s("Memo1").b(2).b(0);
  // The form layout follows the block with a format int, a pattern string, the Memo lines, the
  // Script lines and a 0xFFFF word. Memo1 is not written in this layout, and rpFrameSide::All goes
  // out as 15.
  Block(form, 1, 15, 1500, 0xFF, kRpNoColor).i(0x22E).s("").list({"a", "bc"}).list({"begin end"}).w(0xFFFF);
  // This tail of a word, a string, two ints and a byte is the same in both layouts.
  form.w(0).s("").i(2).i(1).b(0);
  EXPECT_EQ(WriteView(*view), form.data());

  view->PreparedMode = true;
  Bytes prepared;
  prepared.s("Memo1").b(2).b(0);
  // The prepared layout writes the Memo1 lines straight after the block, in place of Memo, and
  // leaves out the format, pattern, script and 0xFFFF word.
  Block(prepared, 1, 15, 1500, 0xFF, kRpNoColor).list({"x"}).w(0).s("").i(2).i(1).b(0);
  EXPECT_EQ(WriteView(*view), prepared.data());
}

TEST_F(ViewTest, ClassTailsAreWrittenAfterTheRecord) {
  Bytes base;
  // Builds the form-layout record that all classes share. Only the minor version, flags, frame
  // type, frame width, fill, format and pattern vary, and each class's own tail is appended
  // afterwards.
  auto record = [](const char* name, int minor, int flags, int frameTyp, int frameWidth, int fill, int format,
                   const char* pattern) {
    Bytes b;
    b.s(name).b(2).b(minor);
    Block(b, flags, frameTyp, frameWidth, 0, fill).i(format).s(pattern).list({}).list({}).w(0xFFFF);
    b.w(0).s("").i(2).i(1).b(0);
    return b;
  };

  TrpBandView band;
  band.Name = QStringLiteral("Band1");
  band.SetGeometry(10, 20, 100, 30);
  band.SetBandType(rpBand::MasterData);
  band.FormatPattern = QStringLiteral("Data");
  band.ChildBand = QStringLiteral("Child1");
  Bytes bandBytes = record("Band1", 1, 48, 5, 1, kRpNoColor, 0, "Data");
  // The band tail starts with ChildBand and ends with a string. A minor-1 band record carries that
  // final string and a minor-0 one does not (see BandExtensionDependsOnFormAndObjectVersion).
  bandBytes.s("Child1").i(1).i(200).i(20).i(1).s("");
  EXPECT_EQ(WriteView(band), bandBytes.data());

  TrpCheckBoxView check;
  check.Name = QStringLiteral("Check1");
  check.SetGeometry(10, 20, 100, 30);
  check.CheckStyle = rpCheckStyle::csCheck;
  check.CheckColor = 0xFF;
  Bytes checkBytes = record("Check1", 0, 1, 15, 2, kRpNoColor, 0x22E, "");
  // The check box tail is one style byte (csCheck is 1) and the check colour int.
  checkBytes.b(1).i(0xFF);
  EXPECT_EQ(WriteView(check), checkBytes.data());

  TrpLineView line;
  line.Name = QStringLiteral("Line1");
  line.SetGeometry(10, 20, 100, 30);
  // A line view writes no tail at all. Frame type 4 and a white fill are what its defaults put
  // into the common record.
  EXPECT_EQ(WriteView(line), record("Line1", 0, 1, 4, 1, kRpWhite, 0x22E, "").data());

  TrpSubReportView sub;
  sub.Name = QStringLiteral("SubReport1");
  sub.SetGeometry(10, 20, 100, 30);
  sub.SubPage = 3;
  Bytes subBytes = record("SubReport1", 0, 1, 0, 1, kRpNoColor, 0x22E, "");
  // The sub-report tail is only the SubPage int.
  subBytes.i(3);
  EXPECT_EQ(WriteView(sub), subBytes.data());

  TrpPictureView picture;
  picture.Name = QStringLiteral("Picture1");
  picture.SetGeometry(10, 20, 100, 30);
  picture.BlobType = rpBlobType::btJPG;
  Bytes pictureBytes = record("Picture1", 0, 5, 0, 1, kRpNoColor, 0x22E, "");
  const qsizetype recordSize = pictureBytes.size();
  // The picture tail is a kind byte, a byte 1 and an end offset counted from the record start. For
  // a record of R bytes with no image, the offset is R + 2 + 4, which points just past the offset
  // itself.
  pictureBytes.b(0).b(1).i(recordSize + 2 + 4);  // kind 0 still carries its end offset
  EXPECT_EQ(WriteView(picture), pictureBytes.data());

  picture.Picture.Assign(rpGraphicKind::Bitmap, QByteArray("\x01\x02\x03", 3));
  Bytes withData = record("Picture1", 0, 5, 0, 1, kRpNoColor, 0x22E, "");
  // With three bytes of bitmap data the kind becomes 1 and the offset grows by 3 to R + 9. The raw
  // bytes follow it.
  withData.b(1).b(1).i(recordSize + 2 + 4 + 3).raw(QByteArray("\x01\x02\x03", 3));
  EXPECT_EQ(WriteView(picture), withData.data());
}

// Every class reads back what it wrote, byte for byte.
TEST_F(ViewTest, EveryViewClassRoundTripsItsRecord) {
  std::vector<std::unique_ptr<TrpView>> views;
  views.push_back(std::make_unique<TestTextView>());
  views.push_back(std::make_unique<TrpBandView>());
  views.push_back(std::make_unique<TrpSubReportView>());
  views.push_back(std::make_unique<TrpLineView>());
  views.push_back(std::make_unique<TrpCheckBoxView>());
  views.push_back(std::make_unique<TrpPictureView>());
  for (auto& view : views) {
    view->Name = view->ClassName() + u'1';
    // A negative Left and a height above 16 bits show that geometry is kept in full 32-bit fields.
    view->SetGeometry(-5, 7, 300, 0x12345);
    // A width of 20 is stored as 20000, so reading it back to 20.0 also checks the width encoding.
    view->FrameWidth = 20;
    view->FrameStyle = rpFrameStyle::Double;
    // A bracket, an empty line and a non-ASCII character check that line splitting and string
    // encoding survive the trip.
    view->Memo = QStringList{QStringLiteral("[x]"), QString(), QStringLiteral("é")};
    view->Script = QStringList{QStringLiteral("begin"), QStringLiteral("end")};
    view->Visible = false;
    view->Restrictions = 3;
    view->Tag = QStringLiteral("[tag]");
    view->GapX = 4;
    view->BandAlign = rpBandAlign::Rest;
  }
  // The indices follow the push_back order: 1 is the band and 5 is the picture.
  static_cast<TrpBandView&>(*views[1]).Master = QStringLiteral("Band7");
  static_cast<TrpPictureView&>(*views[5]).Picture.Assign(rpGraphicKind::Jpeg, QByteArray(50, 'j'));
  for (bool prepared : {false, true}) {
    for (auto& view : views) {
      SCOPED_TRACE(view->ClassName().toStdString() + (prepared ? " prepared" : " form"));
      view->PreparedMode = prepared;
      const QByteArray bytes = WriteView(*view);
      std::unique_ptr<TrpView> copy =
          view->Typ == rpObjectType::Memo ? std::make_unique<TestTextView>() : rpCreateObject(view->Typ, view->ClassName());
      copy->PreparedMode = prepared;
      ReadBuffer buffer(bytes);
      copy->ReadFromStream(buffer, kRpStreamVersion);
      // atEnd shows the reader took exactly the bytes the writer produced, no more and no less.
      EXPECT_TRUE(buffer.atEnd());
      // Writing the copy again and comparing bytes checks every written field at once.
      EXPECT_EQ(WriteView(*copy), bytes);
      EXPECT_EQ(copy->FrameWidth, 20.0);
    }
  }
}

TEST_F(ViewTest, FrameWidthsReadBackUnchanged) {
  struct Case {
    double width;
    int32_t stored;
  };
  // Whole widths 1 and 10 are stored as they are, while 20 and the fractional widths are stored
  // times 1000. Zero stays zero, and each stored value decodes back to its width.
  for (const Case& c : {Case{1, 1}, Case{1.5, 1500}, Case{10, 10}, Case{20, 20000}, Case{0.5, 500}, Case{0, 0}}) {
    EXPECT_EQ(rpEncodeFrameWidth(c.width), c.stored) << c.width;
    EXPECT_EQ(rpDecodeFrameWidth(c.stored), c.width) << c.width;
  }
  // A small stored value such as 2 reads back as a whole width and is not divided by 1000.
  EXPECT_EQ(rpDecodeFrameWidth(2), 2.0);
}

TEST_F(ViewTest, OlderRecordsReadTheirOwnLayouts) {
  // Version 23: a name but no version bytes, no editing fields and no band alignment.
  Bytes v23;
  v23.s("Old");
  // The version 23 order is name, block, format, pattern string, Memo, Script and a zero word. The
  // final 99 byte stands in the way of an over-eager reader.
  Block(v23, 1, 4, 1, 0, kRpNoColor).i(0).s("fmt").list({"a"}).list({"s"}).w(0).b(99);
  TestTextView a;
  ReadBuffer buffer(v23.data());
  a.ReadFromStream(buffer, 23);
  EXPECT_EQ(a.Name, QStringLiteral("Old"));
  EXPECT_EQ(a.FormatPattern, QStringLiteral("fmt"));
  EXPECT_EQ(a.Memo, QStringList{QStringLiteral("a")});
  EXPECT_FALSE(a.Visible);
  // The reader must stop before that last byte, or the next record in the stream would lose its
  // first byte.
  EXPECT_EQ(buffer.pos(), v23.size() - 1);  // the trailing byte belongs to the next record

  // Version 21: no name (a unique one is made), zero-terminated strings and lists, no
  // script.
  AddText(QStringLiteral("Memo1"), 0, 0, 1, 1);
  Bytes v21;
  // A version 21 record uses zero-terminated text: the format string "f", then Memo lines
  // separated by CR and ended by a zero byte.
  Block(v21, 1, 0, 1, 0, kRpNoColor).i(0).raw(QByteArray("f\0", 2)).raw(QByteArray("l1\rl2\0", 6));
  auto* b = AddText(QString(), 0, 0, 1, 1);
  ReadBuffer old(v21.data());
  b->ReadFromStream(old, 21);
  // Memo1 already exists on the page, so the name made for this nameless record skips to the next
  // number.
  EXPECT_EQ(b->Name, QStringLiteral("Memo2"));
  EXPECT_EQ(b->Memo, (QStringList{QStringLiteral("l1"), QStringLiteral("l2")}));
  EXPECT_TRUE(old.atEnd());
}

TEST_F(ViewTest, BandExtensionDependsOnFormAndObjectVersion) {
  Bytes record;
  record.s("Band1").b(2).b(0);
  Block(record, 48, 5, 1, 0, kRpNoColor).i(0).s("").list({}).list({}).w(0xFFFF).w(0).s("").i(2).i(1).b(0);
  // These version bytes are 2 and 0, while the writer's band record at minor 1 ends with one more
  // string. Reading must stop after the last int here, leaving Master empty.
  record.s("Child").i(2).i(100).i(10).i(1);  // object version 2.0: no Master
  TrpBandView band;
  ReadBuffer buffer(record.data());
  band.ReadFromStream(buffer, 25);
  EXPECT_TRUE(buffer.atEnd());
  EXPECT_EQ(band.ChildBand, QStringLiteral("Child"));
  EXPECT_EQ(band.Columns, 2);
  EXPECT_TRUE(band.Master.isEmpty());
  EXPECT_EQ(band.BandType(), rpBand::MasterData);
}

TEST_F(ViewTest, InvisibleObjectWritesNothingIntoAPreparedPage) {
  TestTextView* view = AddText(QStringLiteral("Memo1"), 0, 0, 10, 10);
  view->Visible = false;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // Print is called without a band, which leaves no band to align to.
  view->Print(buffer);
  EXPECT_TRUE(buffer.data().isEmpty());
}

TEST_F(ViewTest, PrintExpandsFieldsAndTagAndAlignsToTheBand) {
  // Without the wiring the parser could not evaluate [V+1] and [V] while printing.
  WireParserToReport(report);
  report.Context().Variables().SetVariable(QStringLiteral("V"), 7);
  TestTextView* view = AddText(QStringLiteral("Memo1"), 0, 5, 10, 10);
  view->Memo = QStringList{QStringLiteral("n=[V+1]")};
  view->Tag = QStringLiteral("[V]");
  view->BandAlign = rpBandAlign::Bottom;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // With a band top of 100 and a height of 40, bottom alignment places the 10-high view at 100 +
  // 40 - 10 = 130.
  const TrpPrintBand band{rpBand::MasterData, 0, 100, 500, 40};
  view->Print(buffer, &band);

  TestTextView copy;
  copy.PreparedMode = true;
  buffer.close();
  buffer.open(QIODevice::ReadOnly);
  // Print writes the object type byte before the prepared record, so the byte is read off before
  // ReadFromStream.
  EXPECT_EQ(rpReadByte(buffer), rpObjectType::Memo);
  copy.ReadFromStream(buffer, kRpStreamVersion);
  EXPECT_EQ(copy.Memo, QStringList{QStringLiteral("n=8")});
  EXPECT_EQ(copy.Tag, QStringLiteral("7"));
  EXPECT_EQ(copy.Top, 130);
  // The expanded Tag and the aligned Top appear only in the printed record; the object itself
  // keeps its design values.
  EXPECT_EQ(view->Tag, QStringLiteral("[V]"));  // the object keeps its own
  EXPECT_EQ(view->Top, 5);
}

TEST_F(ViewTest, ScriptsReadWriteAndCallObjectProperties) {
  WireParserToReport(report);
  // The host lets script assignments such as Memo1.Left := ... reach the page's objects. Its
  // destructor clears the current report again at the end of the test.
  ObjectHost host(report);
  TestTextView* memo = AddText(QStringLiteral("Memo1"), 10, 20, 30, 40);
  memo->Memo = QStringList{QStringLiteral("first")};
  // All four low bits are set so that clearing Stretched visibly affects bit 0 only.
  memo->Flags = 0x0F;
  RunScript({QStringLiteral("begin"), QStringLiteral("  Memo1.Left := Memo1.Width * 2;"),
             QStringLiteral("  Memo1.Stretched := false;"), QStringLiteral("  Memo1.Memo.Add('x' + 'y');"),
             QStringLiteral("  n := Memo1.Memo.IndexOf('xy');"), QStringLiteral("  Memo1.Memo.Delete(0);"),
             QStringLiteral("  c := Memo1.Memo.Count;"), QStringLiteral("  Memo1.Hide;"), QStringLiteral("end")});
  // Width 30 times 2 gives 60.
  EXPECT_EQ(memo->Left, 60);
  EXPECT_EQ(memo->Flags, 0x0E);  // only bit 0 cleared
  EXPECT_EQ(memo->Memo, QStringList{QStringLiteral("xy")});
  // After Add, the list is ["first", "xy"], so IndexOf returns 1. Delete(0) then leaves only "xy",
  // so Count is 1.
  EXPECT_EQ(report.Context().Variables().Variable(QStringLiteral("n")).ToInteger(), 1);
  EXPECT_EQ(report.Context().Variables().Variable(QStringLiteral("c")).ToInteger(), 1);
  EXPECT_FALSE(memo->Visible);

  TrpValue result;
  // SETINDEXPROPERTY with index "0" replaces the first line with "z".
  EXPECT_TRUE(rpStringListMethod(report.Context().Parser(), memo->Memo, QStringLiteral("MEMO"),
                                 QStringLiteral("SETINDEXPROPERTY"), QStringLiteral("Memo"), QStringLiteral("0"),
                                 QStringLiteral("z"), result));
  // Property names match regardless of case.
  EXPECT_EQ(memo->GetPropValue(QStringLiteral("memo")).ToString(), QStringLiteral("z"));
  EXPECT_TRUE(memo->GetPropValue(QStringLiteral("NoSuchProperty")).IsNull());
  // Both CRLF and bare LF split lines, so this value becomes three lines.
  memo->SetPropValue(QStringLiteral("Memo"), QStringLiteral("a\r\nb\nc"));
  EXPECT_EQ(memo->Memo.size(), 3);
  // DataField returns the first Memo line, which is "a" here.
  EXPECT_EQ(memo->GetPropValue(QStringLiteral("DataField")).ToString(), QStringLiteral("a"));
}

TEST_F(ViewTest, ObjectsAreFoundByNamePageAndOwnProperty) {
  TestTextView* memo = AddText(QStringLiteral("Memo1"), 0, 0, 1, 1);
  report.AddPage();
  report.SetCurrentView(memo);
  // Page numbers in names count from 1, while Page() indexes from 0.
  const TrpObjectProperty pageProp = rpGetObjectByName(report, QStringLiteral("PAGE2.Visible"));
  EXPECT_EQ(pageProp.object, report.Page(1));
  EXPECT_EQ(pageProp.property, QStringLiteral("Visible"));
  // Object names match regardless of case.
  EXPECT_EQ(rpGetObjectByName(report, QStringLiteral("memo1.Left")).object, memo);
  // "Memo" is not an object name here, so the whole text becomes a property of the current view.
  const TrpObjectProperty own = rpGetObjectByName(report, QStringLiteral("Memo.Count"));
  EXPECT_EQ(own.object, memo);
  EXPECT_EQ(own.property, QStringLiteral("Memo.Count"));
  // A name without a dot also goes to the current view as a property.
  EXPECT_EQ(rpGetObjectByName(report, QStringLiteral("Left")).property, QStringLiteral("Left"));
  EXPECT_EQ(rpGetObjectByName(report, QStringLiteral("Nobody.Left")).object, nullptr);
}

TEST_F(ViewTest, UniqueNamesTakeTheFirstFreeNumber) {
  AddText(QStringLiteral("Memo1"), 0, 0, 1, 1);
  AddText(QStringLiteral("Memo2"), 0, 0, 1, 1);
  TestTextView* view = AddText(QString(), 0, 0, 1, 1);
  view->CreateUniqueName();
  EXPECT_EQ(view->Name, QStringLiteral("Memo3"));

  // Memo1 to Memo10000 are now all taken, and the test expects the name to stay empty when no
  // number in that range is free.
  for (int i = 4; i <= 10000; ++i) AddText(QStringLiteral("Memo") + QString::number(i), 0, 0, 1, 1);
  TestTextView* last = AddText(QString(), 0, 0, 1, 1);
  last->CreateUniqueName();
  EXPECT_TRUE(last->Name.isEmpty());
}

TEST_F(ViewTest, BandAlignmentPlacesBetweenMarginsAndNeighbours) {
  page->UseMargins = -1;
  page->PaperWidth = 1000;  // 360 units
  page->MarginLeft = 20;
  page->MarginRight = 40;  // printable 20 .. 320
  struct Case {
    int align;
    int left, width;
  };
  // The printable span is 20 to 320, that is 300 wide. Right gives 320 - 50 = 270, and Center
  // gives 20 + (300 - 50) / 2 = 145. Width starts at 20 and is expected to be 299 wide.
  const Case cases[] = {{rpBandAlign::Left, 20, 50},
                        {rpBandAlign::Right, 270, 50},
                        {rpBandAlign::Center, 145, 50},
                        {rpBandAlign::Width, 20, 299},
                        {rpBandAlign::None, 100, 50}};
  for (const Case& c : cases) {
    TestTextView* view = AddText(QStringLiteral("A"), 100, 0, 50, 10);
    view->BandAlign = static_cast<uint8_t>(c.align);
    view->BeginDraw(nullptr);
    EXPECT_EQ(view->Left, c.left) << c.align;
    EXPECT_EQ(view->Width, c.width) << c.align;
    // Clearing the page keeps the view from an earlier case from acting as a neighbour in the next
    // one.
    page->Clear();
  }
  // Neighbours on the same row: a left-aligned one, a right-aligned one, and the rest
  // between them.
  TestTextView* left = AddText(QStringLiteral("L"), 50, 0, 30, 10);
  left->BandAlign = rpBandAlign::Left;
  TestTextView* right = AddText(QStringLiteral("R"), 250, 0, 30, 10);
  right->BandAlign = rpBandAlign::Right;
  TestTextView* rest = AddText(QStringLiteral("M"), 150, 0, 10, 10);
  rest->BandAlign = rpBandAlign::Rest;
  // Its top of 50 puts it on a different row, so L and R do not limit it.
  TestTextView* other = AddText(QStringLiteral("O"), 150, 50, 10, 10);  // another row
  other->BandAlign = rpBandAlign::Left;
  left->BeginDraw(nullptr);
  right->BeginDraw(nullptr);
  rest->BeginDraw(nullptr);
  other->BeginDraw(nullptr);
  EXPECT_EQ(left->Left, 20);
  EXPECT_EQ(right->Left, 290);
  // The expected 50 and 240 are the space between L's aligned right edge (20 + 30) and R's aligned
  // left edge 290.
  EXPECT_EQ(rest->Left, 50);
  EXPECT_EQ(rest->Width, 240);
  EXPECT_EQ(other->Left, 20);
}

TEST_F(ViewTest, CalcGapsScalesAndRestoreCoordUndoes) {
  struct Case {
    double sx, sy;
    int ox, oy;
    double frame;
    int frameTyp;
    QRect geometry, drawRect;
    int gapX, gapY;
  };
  const Case cases[] = {
      // Unscaled, no frame: the rectangle one past the edges; half a frame width of 0.5
      // rounds to 0.
      {1, 1, 0, 0, 1, 0, {10, 20, 100, 30}, {10, 20, 101, 31}, 2, 1},
      // Halves round to even: 10 * 1.25 = 12.5 -> 12, 30 * 1.25 = 37.5 -> 38.
      {1.25, 1.25, 5, 7, 2, 15, {17, 32, 125, 38}, {18, 33, 124, 37}, 3, 1},
      {0.5, 0.5, 0, 0, 3, rpFrameSide::Left | rpFrameSide::Top, {5, 10, 50, 15}, {5, 10, 51, 16}, 2, 0},
  };
  for (const Case& c : cases) {
    TestTextView* view = AddText(QStringLiteral("M"), 10, 20, 100, 30);
    // The scaling by ScaleX, ScaleY and the offsets is exercised with IsPrinting set.
    view->IsPrinting = true;
    view->ScaleX = c.sx;
    view->ScaleY = c.sy;
    view->OffsetX = c.ox;
    view->OffsetY = c.oy;
    view->FrameWidth = c.frame;
    view->FrameTyp = static_cast<uint16_t>(c.frameTyp);
    // In the third case the geometry is halved: 10, 20, 100 and 30 become 5, 10, 50 and 15.
    view->CalcGaps();
    EXPECT_EQ(QRect(view->Left, view->Top, view->Width, view->Height), c.geometry) << c.sx;
    EXPECT_EQ(view->DrawRect(), c.drawRect) << c.sx;
    EXPECT_EQ(view->GapX, c.gapX) << c.sx;
    EXPECT_EQ(view->GapY, c.gapY) << c.sx;
    // CalcGaps changes geometry, FrameWidth and GapX, so it has to be followed by RestoreCoord, as
    // TestTextView::Draw does.
    view->RestoreCoord();
    EXPECT_EQ(QRect(view->Left, view->Top, view->Width, view->Height), QRect(10, 20, 100, 30));
    EXPECT_EQ(view->FrameWidth, c.frame);
    EXPECT_EQ(view->GapX, 2);
    page->Clear();
  }
}

TEST_F(ViewTest, ClipRegionCoversTheFrame) {
  TestTextView view;
  view.SetGeometry(10, 10, 100, 50);
  view.FrameWidth = 3;
  view.FrameTyp = rpFrameSide::All;
  // With a width-3 frame, the region reaches from 8 up to 111, one past the right edge 10 + 100 =
  // 110. With true it reaches 10 units further on every side.
  EXPECT_EQ(view.GetClipRgn(false), QRect(QPoint(8, 8), QPoint(111, 61)));
  EXPECT_EQ(view.GetClipRgn(true), QRect(QPoint(-2, -2), QPoint(121, 71)));
  view.FrameStyle = rpFrameStyle::Double;
  // The double style widens the region by 2 more on each side.
  EXPECT_EQ(view.GetClipRgn(false), QRect(QPoint(6, 6), QPoint(114, 64)));
}

QImage Canvas() {
  // A white 120 by 120 canvas, so any drawn pixel shows up against the background.
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST_F(ViewTest, FrameAndBackgroundDrawOnTheirSides) {
  TestTextView view;
  view.SetGeometry(10, 10, 50, 50);
  view.FrameTyp = rpFrameSide::Left | rpFrameSide::Bottom;
  // Colours are stored with red in the low byte: 0xFF is red and 0xFF0000 is blue, as rpToQColor
  // confirms below.
  view.FrameColor = 0xFF;  // red
  view.FillColor = 0xFF0000;  // blue
  QImage image = Canvas();
  {
    QPainter painter(&image);
    view.Draw(painter);
  }
  EXPECT_EQ(image.pixelColor(10, 30), QColor(Qt::red));  // left side
  EXPECT_EQ(image.pixelColor(30, 60), QColor(Qt::red));  // bottom side
  EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::blue));  // fill
  // The top edge has no frame side, so the fill colour shows there.
  EXPECT_EQ(image.pixelColor(30, 10), QColor(Qt::blue));  // no top side
}

TEST_F(ViewTest, DoubleAndPatternedFramesDrawAcrossTheSide) {
  TestTextView view;
  view.SetGeometry(20, 20, 60, 60);
  view.FrameTyp = rpFrameSide::Left;
  view.FrameColor = 0xFF;  // red
  view.FillColor = 0x00FF00;  // green
  view.FrameWidth = 2;
  view.FrameStyle = rpFrameStyle::Double;
  QImage image = Canvas();
  {
    QPainter painter(&image);
    view.Draw(painter);
  }
  // Lines two units either side of the side, the fill colour between them.
  EXPECT_EQ(image.pixelColor(18, 50), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(22, 50), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::green));

  view.FrameStyle = rpFrameStyle::Dash;
  view.FrameWidth = 3;
  image = Canvas();
  {
    QPainter painter(&image);
    view.Draw(painter);
  }
  // Three one-pixel dashed lines centred on the side: some of each column is red.
  for (int x : {19, 20, 21}) {
    int red = 0;
    for (int y = 20; y < 80; ++y) red += image.pixelColor(x, y) == QColor(Qt::red);
    // Between 10 and 60 red pixels out of 60 rows shows the line is dashed, neither solid nor
    // missing.
    EXPECT_GT(red, 10) << x;
    EXPECT_LT(red, 60) << x;
  }
}

TEST_F(ViewTest, LineTurnsHorizontalOrVertical) {
  struct Case {
    int width, height;
    bool vertical;
  };
  // A square and a tall box become vertical lines and a wide box a horizontal one. Drawing then
  // sets Width to 0 and FrameTyp to Left for vertical lines, or FrameTyp to Top for horizontal
  // ones.
  for (const Case& c : {Case{100, 100, true}, Case{100, 20, false}, Case{5, 80, true}}) {
    TrpLineView line;
    line.SetGeometry(10, 10, c.width, c.height);
    line.FrameColor = 0xFF;
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      line.Draw(painter);
    }
    EXPECT_EQ(line.Width == 0, c.vertical);
    EXPECT_EQ(line.FrameTyp, c.vertical ? rpFrameSide::Left : rpFrameSide::Top);
    // The probe sits halfway along the line on its left or top edge.
    const QPoint probe = c.vertical ? QPoint(10, 10 + c.height / 2) : QPoint(10 + c.width / 2, 10);
    EXPECT_EQ(image.pixelColor(probe), QColor(Qt::red));
  }
}

// Dark pixels inside the box (the frame left out).
int MarkPixels(const QImage& image) {
  // Scanning 14 to 55 keeps to the inside of the box at 10 to 60, so the width-2 frame is not
  // counted.
  int dark = 0;
  for (int y = 14; y < 56; ++y) {
    for (int x = 14; x < 56; ++x) dark += qGray(image.pixel(x, y)) < 128;
  }
  return dark;
}

TEST_F(ViewTest, CheckBoxDrawsTheMarkOnlyForTrueValues) {
  struct Case {
    const char* line;
    bool mark;
  };
  // "0" and the empty line leave the box empty. Every other value, negative ones included, draws
  // the mark.
  for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"1", true}, Case{"2", true}, Case{"-1", true}}) {
    TrpCheckBoxView box;
    box.SetGeometry(10, 10, 50, 50);
    box.IsPrinting = true;
    box.Memo = QStringList{QString::fromLatin1(c.line)};
    QImage image = Canvas();
    {
      QPainter painter(&image);
      box.Draw(painter);
    }
    EXPECT_EQ(MarkPixels(image) > 20, c.mark) << c.line;
  }
  TrpCheckBoxView design;  // outside a build the mark always shows
  design.SetGeometry(10, 10, 50, 50);
  QImage image = Canvas();
  {
    QPainter painter(&image);
    design.Draw(painter);
  }
  EXPECT_GT(MarkPixels(image), 20);
}

TEST_F(ViewTest, CheckBoxPreparesRoundedValuesAndExportsX) {
  struct Case {
    const char* expression;
    const char* stored;
    const char* exported;
  };
  for (const Case& c : {Case{"0.5", "0", ""}, Case{"0.75", "1", "X"}, Case{"1.5", "2", "X"}, Case{"3-3", "0", ""}}) {
    // The check box is created through the registry from its AddIn type and class name, and Print
    // writes both of them before the record.
    auto* box = static_cast<TrpCheckBoxView*>(page->Add(rpCreateObject(rpObjectType::AddIn, QStringLiteral("TrpCheckBoxView"))));
    box->Name = QStringLiteral("Check1");
    box->Memo = QStringList{QString::fromLatin1(c.expression)};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    box->Print(buffer);
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(rpReadByte(buffer), rpObjectType::AddIn);
    EXPECT_EQ(rpReadString(buffer), QStringLiteral("TrpCheckBoxView"));
    TrpCheckBoxView copy;
    copy.PreparedMode = true;
    copy.ReadFromStream(buffer, kRpStreamVersion);
    // Values are rounded half to even: 0.5 becomes 0 and 1.5 becomes 2, while 0.75 becomes 1. Any
    // nonzero stored value exports as "X".
    EXPECT_EQ(copy.Memo, QStringList{QString::fromLatin1(c.stored)}) << c.expression;
    EXPECT_EQ(copy.ExportText(), QString::fromLatin1(c.exported)) << c.expression;
    page->Clear();
  }
}

TEST_F(ViewTest, CheckBoxDefaultsAndOldStreams) {
  TrpCheckBoxView box;
  EXPECT_EQ(box.Typ, rpObjectType::AddIn);
  EXPECT_EQ(box.FrameTyp, rpFrameSide::All);
  EXPECT_EQ(box.FrameWidth, 2.0);
  // The style names are registered as variables, so scripts can use csCheck, which has the value
  // 1.
  EXPECT_EQ(box.Context().Variables().Variable(QStringLiteral("csCheck")).ToInteger(), 1);
  const TrpPropRec* style = box.FindProperty(QStringLiteral("checkstyle"));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->enumNames, (QStringList{QStringLiteral("csCross"), QStringLiteral("csCheck")}));
  box.SetPropValue(QStringLiteral("CheckStyle"), 1);
  EXPECT_EQ(box.GetPropValue(QStringLiteral("CHECKSTYLE")).ToInteger(), 1);

  Bytes v23;
  v23.s("Check1");
  // A version 23 record has no version bytes and no check box tail, so it ends right after the
  // 0xFFFF word.
  Block(v23, 1, 15, 2, 0, kRpNoColor).i(0).s("").list({"1"}).list({}).w(0xFFFF);
  TrpCheckBoxView old;
  ReadBuffer buffer(v23.data());
  old.ReadFromStream(buffer, 23);
  EXPECT_TRUE(buffer.atEnd());
  EXPECT_EQ(old.CheckStyle, rpCheckStyle::csCross);
  EXPECT_EQ(old.CheckColor, 0);
}

TEST_F(ViewTest, BandViewPropertiesFollowItsType) {
  TrpBandView band;
  // BandType drops the 0x80 bit, leaving only the band type.
  band.SetBandType(0x80 | rpBand::PageFooter);
  EXPECT_EQ(band.BandType(), rpBand::PageFooter);
  EXPECT_NE(band.FindProperty(QStringLiteral("OnLastPage")), nullptr);
  // A page footer offers neither ChildBand nor FrameWidth as properties, while data bands offer
  // DataSource.
  EXPECT_EQ(band.FindProperty(QStringLiteral("ChildBand")), nullptr);
  EXPECT_EQ(band.FindProperty(QStringLiteral("FrameWidth")), nullptr);
  EXPECT_EQ(band.Flags, 48);

  TrpBandView data;
  data.SetBandType(rpBand::MasterData);
  EXPECT_NE(data.FindProperty(QStringLiteral("DataSource")), nullptr);
  EXPECT_EQ(data.FindProperty(QStringLiteral("OnLastPage")), nullptr);
  data.SetPropValue(QStringLiteral("FormNewPage"), true);
  data.SetPropValue(QStringLiteral("DataSource"), QStringLiteral("Table1"));
  // FormNewPage adds its bit to the 48 that SetBandType leaves in Flags.
  EXPECT_EQ(data.Flags, 48 | rpBandFlag::FormNewPage);
  EXPECT_EQ(data.DataSource(), QStringLiteral("Table1"));
  // With no dataset attached, EOF reads as true.
  EXPECT_TRUE(data.GetPropValue(QStringLiteral("EOF")).ToBoolean());

  TrpUserDataset records;
  // The dataset ends after a count of two records: FIRST leaves EOF false, and the second NEXT
  // makes it true. Method names match regardless of case.
  records.SetRangeEnd(reCount);
  records.SetRangeEndCount(2);
  data.RunTimeDataSet = &records;
  data.DoMethod(QStringLiteral("FIRST"), {}, {}, {});
  EXPECT_FALSE(data.GetPropValue(QStringLiteral("EOF")).ToBoolean());
  data.DoMethod(QStringLiteral("next"), {}, {}, {});
  data.DoMethod(QStringLiteral("NEXT"), {}, {}, {});
  EXPECT_TRUE(data.GetPropValue(QStringLiteral("EOF")).ToBoolean());
}

TEST_F(ViewTest, GetBandFindsTheLastBandHoldingTheCorner) {
  auto* header = static_cast<TrpBandView*>(page->Add(std::make_unique<TrpBandView>()));
  header->SetGeometry(0, 0, 700, 50);
  // This band overlaps the header from 40 to 50, so a corner at y 45 lies in both bands, and the
  // band added later wins.
  auto* data = static_cast<TrpBandView*>(page->Add(std::make_unique<TrpBandView>()));
  data->SetGeometry(0, 40, 700, 50);
  EXPECT_EQ(AddText(QStringLiteral("A"), 10, 10, 5, 5)->GetBand(), header);
  EXPECT_EQ(AddText(QStringLiteral("B"), 10, 45, 5, 5)->GetBand(), data);
  EXPECT_EQ(AddText(QStringLiteral("C"), 10, 95, 5, 5)->GetBand(), nullptr);
}

TEST_F(ViewTest, FactoryCreatesByTypeAndClassName) {
  // Even without an installed factory, a memo request returns an object whose class name is
  // TrpMemoView.
  EXPECT_EQ(rpCreateObject(rpObjectType::Memo, {})->ClassName(), QStringLiteral("TrpMemoView"));
  {
    // The factory is installed only inside this block; its destructor removes it again.
    TextObjectFactory text;
    EXPECT_EQ(rpCreateObject(rpObjectType::Memo, {})->Typ, rpObjectType::Memo);
  }
  EXPECT_EQ(rpCreateObject(rpObjectType::Line, {})->Typ, rpObjectType::Line);
  // Type 7 has no object class, so the result is null.
  EXPECT_EQ(rpCreateObject(7, {}), nullptr);
  const int before = rpCreateObject(rpObjectType::Band, {})->SerialNumber();
  // Each creation takes the next serial number.
  EXPECT_EQ(rpCreateObject(rpObjectType::Band, {})->SerialNumber(), before + 1);
  try {
    // An add-in class that was never registered throws EClassNotFound, with the class name as its
    // message.
    rpCreateObject(rpObjectType::AddIn, QStringLiteral("TrpChartView"));
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TrpChartView"));
  }
  rpRegisterObject(QStringLiteral("TrpCheckBoxView"), {}, {}, {});  // already there: ignored
  // Registering a name a second time still leaves exactly one add-in class.
  EXPECT_EQ(rpAddInClasses().size(), 1u);
}

}  // namespace

namespace {

TEST(ReportGraphicsTest, StoredFontNamesAndColourWordsMapToThisSystem) {
  struct FontCase {
    const char* stored;
    const char* drawn;
  };
  // Names match regardless of case. A family with no mapping, such as Tahoma, passes through
  // unchanged.
  for (const FontCase& c : {FontCase{"Arial", "Liberation Sans"}, FontCase{"times new roman", "Liberation Serif"},
                            FontCase{"Courier New", "Liberation Mono"}, FontCase{"Tahoma", "Tahoma"}}) {
    EXPECT_EQ(rpFontFamily(QString::fromLatin1(c.stored)), QString::fromLatin1(c.drawn)) << c.stored;
  }
  TrpFont font;
  font.style = rpFontStyle::Bold | rpFontStyle::Underline;
  const QFont qfont = font.ToQFont();
  // A default TrpFont maps to Liberation Sans, and its style bits become the bold and underline
  // settings of the QFont.
  EXPECT_EQ(qfont.family(), QStringLiteral("Liberation Sans"));
  EXPECT_TRUE(qfont.bold() && qfont.underline() && !qfont.italic());

  EXPECT_EQ(rpToQColor(0x0000FF), QColor(Qt::red));
  EXPECT_EQ(rpToQColor(0xFF0000), QColor(Qt::blue));
  // kRpNoColor maps to a fully transparent colour.
  EXPECT_EQ(rpToQColor(kRpNoColor).alpha(), 0);
  EXPECT_EQ(rpToQColor(static_cast<int32_t>(0xFF000005u)), QColor(Qt::white));  // clWindow
}

}  // namespace
