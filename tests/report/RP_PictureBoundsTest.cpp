// Pictures that claim more than they hold: each crafted picture is decoded and drawn in a
// child process that reports how far its peak resident size rose and how much work its
// decoder was handed; which claims are refused and which are kept; metafiles drawn large
// within their bound of work; and a page with a refused picture that still shows, and
// prints, the rest.
#include "CraftedPictures.h"
#include "ReportObjectsSupport.h"
#include "ReportTestSupport.h"
#include "report/engine/RP_EMFPages.h"
#include "report/engine/RP_LineView.h"
#include "report/engine/RP_MemoView.h"
#include "report/engine/RP_MetafileDraw.h"
#include "report/engine/RP_PictureView.h"
#include "report/engine/RP_TextRecorder.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <functional>

namespace {

struct CraftedCase {
  const char* name;
  int kind;
  std::function<QByteArray()> make;
  const char* refusal;  // the reason the picture gives
};

// The pictures a tour of bad input found asking for gigabytes or minutes.
const std::vector<CraftedCase>& CraftedCases() {
  static const std::vector<CraftedCase> cases = {
      {"progressive JPEG of 10,000 x 10,000 in 4 components", rpGraphicKind::Jpeg,
       [] { return crafted::Jpeg(10000, 10000, 4, true); }, "decoding it needs 1,146 MB"},
      {"baseline JPEG of 10,000 x 10,000 in 4 components", rpGraphicKind::Jpeg,
       [] { return crafted::Jpeg(10000, 10000, 4, false); }, "decoding it needs 669 MB"},
      {"PNG of 10,000 x 10,000", rpGraphicKind::Bitmap, [] { return crafted::BlackPng(10000, 10000); },
       "decoding it needs 669 MB"},
      {"EMF of 1,000,000 lines", rpGraphicKind::Metafile, [] { return crafted::EmfOfLines(1000000); },
       "decoding it needs 4,456 MB"},
      {"WMF of 500,000 moves and lines", rpGraphicKind::Metafile, [] { return crafted::WmfOfMovesAndLines(500000); },
       "decoding it needs 4,433 MB"},
      {"WMF of 60 polygons of 16,000 points", rpGraphicKind::Metafile, [] { return crafted::WmfOfPolygons(60, 16000); },
       "it holds 960,063 records and points, more than the 100,000 a metafile may hold"},
  };
  return cases;
}

qint64 StatusKb(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(key)) return line.mid(qstrlen(key)).simplified().split(' ').value(0).toLongLong();
  }
  return -1;
}

using PictureBoundsTest = ReportEngineTest;

// Far below what any crafted picture asked for before it was refused (383 MB and more),
// far above what refusing one takes, with or without the address sanitizer.
constexpr qint64 kPeakGrowthBoundKb = 100 * 1024;

TEST_F(PictureBoundsTest, CraftedPicturesAreRefusedWithoutDecoding) {
  TempDir dir;
  for (size_t i = 0; i < CraftedCases().size(); ++i) {
    const CraftedCase& c = CraftedCases()[i];
    const QString report = dir.File(QStringLiteral("report%1").arg(i));
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_CRAFTED_PICTURE"), QString::number(i));
    env.insert(QStringLiteral("VELMORA_CRAFTED_REPORT"), report);
    ASSERT_EQ(RunTestsInChild(QStringLiteral("PictureBoundsChild.*"), env), 0) << c.name;
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 3) << c.name;
    EXPECT_LT(lines[0].toLongLong(), kPeakGrowthBoundKb) << c.name << ": peak grew by " << lines[0].constData() << " KB";
    EXPECT_EQ(lines[1].toLongLong(), 0) << c.name << ": work handed to the decoder";
    EXPECT_EQ(QString::fromUtf8(lines[2]).left(19), QStringLiteral("Picture1 not drawn:")) << c.name;
    EXPECT_TRUE(lines[2].contains(c.refusal)) << c.name << ": " << lines[2].constData();
  }
}

// Decodes and draws the case named by the environment, then writes how far the peak
// resident size rose (KB), the work handed to the decoder and the picture's message.
class PictureBoundsChild : public ReportEngineTest {};

TEST_F(PictureBoundsChild, DecodeAndDraw) {
  const QByteArray index = qgetenv("VELMORA_CRAFTED_PICTURE");
  if (index.isEmpty()) GTEST_SKIP() << "runs as a child process only";
  const CraftedCase& c = CraftedCases().at(index.toUInt());
  const QByteArray bytes = c.make();
  QImage canvas(220, 220, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  // The peak from here on: reset where the kernel allows it, else the peak of
  // making the picture counts too, which only makes the bound stricter.
  {
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly)) reset.write("5");
  }
  const qint64 before = StatusKb("VmRSS:");
  TrpPictureView view;
  view.Name = QStringLiteral("Picture1");
  view.SetGeometry(0, 0, 200, 200);
  view.Picture.Assign(c.kind, bytes);
  {
    QPainter painter(&canvas);
    view.Draw(painter);
  }
  const qint64 growth = StatusKb("VmHWM:") - before;
  QFile report(qEnvironmentVariable("VELMORA_CRAFTED_REPORT"));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly));
  report.write(QByteArray::number(growth) + '\n' + QByteArray::number(view.Picture.DecoderWork()) + '\n' +
               view.RefusalMessage().toUtf8() + '\n');
}

TEST_F(PictureBoundsTest, ClaimsBeyondTheBoundsAreRefusedAndOrdinaryPicturesKept) {
  // An icon whose first image is a PNG that claims 10,000 x 10,000 pixels.
  const QByteArray hugePng = crafted::BlackPng(10000, 10000, 1);
  QByteArray icon = crafted::Raw({0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0});
  metafile::Put32(icon, hugePng.size());
  metafile::Put32(icon, 22);
  icon += hugePng;
  // A progressive JPEG of 1,000 x 1,000 whose scans go over it 12,000 times.
  QByteArray manyScans = crafted::Jpeg(1000, 1000, 3, true);
  const QByteArray scan = manyScans.mid(manyScans.indexOf("\xFF\xDA"), 14 + 16);
  manyScans.chop(2);
  for (int i = 0; i < 12000; ++i) manyScans += scan;
  manyScans += "\xFF\xD9";
  QByteArray farTooWide = crafted::BlackPng(1, 1, 1);
  farTooWide.replace(16, 8, QByteArray(8, '\xFF'));  // 4,294,967,295 x 4,294,967,295
  QByteArray polygons;
  metafile::WmfRecord(polygons, 0x0538, {2, 60000, 60000});  // PolyPolygon claiming 120,000 points
  metafile::WmfRecord(polygons, 0x0000, {});
  struct Case {
    const char* name;
    int kind;
    QByteArray bytes;
    const char* refusal;  // empty: kept
  };
  const Case cases[] = {
      {"a 12-megapixel progressive photo", rpGraphicKind::Jpeg, crafted::Jpeg(4000, 3000, 3, true), ""},
      {"a 6,000 x 6,000 PNG", rpGraphicKind::Bitmap, crafted::BlackPng(6000, 6000, 1), ""},
      {"a 6,000 x 6,000 progressive JPEG", rpGraphicKind::Jpeg, crafted::Jpeg(6000, 6000, 3, true),
       "decoding it needs 345 MB, more than the 256 MB a picture may use"},
      {"a 5,500 x 5,500 JPEG in one scan", rpGraphicKind::Jpeg, crafted::Jpeg(5500, 5500, 3, false), ""},
      {"the same in several scans", rpGraphicKind::Jpeg, crafted::Jpeg(5500, 5500, 3, false, 1),
       "decoding it needs 290 MB"},
      {"a JPEG of 12,000 scans", rpGraphicKind::Jpeg, manyScans,
       "decoding it takes 36,006 million steps, more than the 32,000 million a picture may take"},
      {"an icon holding a huge PNG", rpGraphicKind::Icon, icon, "decoding it needs 669 MB"},
      {"a metafile of 50,000 lines", rpGraphicKind::Metafile, crafted::EmfOfLines(50000), ""},
      {"a polygon list claiming 120,000 points", rpGraphicKind::Metafile, metafile::WmfFile(polygons, 0),
       "it holds 120,002 records and points"},
      {"a PNG claiming 4 billion pixels a side", rpGraphicKind::Bitmap, farTooWide, "decoding it needs 7,340,033 MB"},
      {"a bitmap wider than a side may be", rpGraphicKind::Bitmap, crafted::BlackPng(12000, 1, 1),
       "it is 12,000 x 1 pixels, more than the 10,000 a side may have"},
  };
  for (const Case& c : cases) {
    const TrpPictureCost cost =
        c.kind == rpGraphicKind::Metafile ? rpMetafileCost(c.bytes) : rpRasterPictureCost(c.bytes);
    ASSERT_NE(cost.format, nullptr) << c.name;
    const QString refusal = rpPictureRefusal(cost);
    if (*c.refusal == '\0') {
      EXPECT_TRUE(refusal.isEmpty()) << c.name << ": " << refusal.toStdString();
    } else {
      EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << c.name << ": " << refusal.toStdString();
    }
  }
}

// A WMF that draws a red square on blue, padded with records that change nothing.
QByteArray PaddedRedSquare(int padding) {
  QByteArray square = metafile::RedSquareWmf();
  QByteArray pad;
  for (int i = 0; i < padding; ++i) metafile::WmfRecord(pad, 0x0209, {0, 0});  // SetTextColor(black)
  square.insert(22 + 18, pad);
  return square;
}

TEST_F(PictureBoundsTest, LargeMetafilesAreDrawnWithinTheirBoundOfWork) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int side;
    bool full;  // drawn at the device's own resolution
  };
  const Case cases[] = {
      {"a polygon of 2,000 crossing edges", crafted::WmfOfPolygons(1, 2000), 2000, true},
      {"a polygon of 20,000 crossing edges", crafted::WmfOfPolygons(1, 20000), 2000, false},
  };
  for (const Case& c : cases) {
    TrpPictureView view;
    view.SetGeometry(0, 0, c.side - 20, c.side - 20);
    view.IsPrinting = true;
    view.Picture.Assign(rpGraphicKind::Metafile, c.bytes);
    ASSERT_FALSE(view.Picture.IsEmpty()) << c.name;
    QImage image(c.side, c.side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      view.Draw(painter);
    }
    const int64_t elements = view.Picture.Cost().records + view.Picture.Cost().points;
    const int64_t pixels = int64_t(c.side - 20) * (c.side - 20);
    EXPECT_LE(view.Picture.LastDrawWork(), kRpMetafileDrawWork) << c.name;
    EXPECT_EQ(view.Picture.LastDrawWork() == elements * pixels, c.full) << c.name;
    int dark = 0;
    for (int y = 0; y < c.side - 20; y += 7) {
      for (int x = 0; x < c.side - 20; x += 7) dark += qGray(image.pixel(x, y)) < 128;
    }
    EXPECT_GT(dark, 10) << c.name;
    // Nothing outside the view.
    EXPECT_EQ(image.pixel(c.side - 5, c.side - 5), qRgb(255, 255, 255)) << c.name;
  }
  // Aliased, the square is where it was drawn smoothly.
  TrpPictureView square;
  square.SetGeometry(0, 0, 100, 100);
  square.IsPrinting = true;
  square.Picture.Assign(rpGraphicKind::Metafile, PaddedRedSquare(3000));
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    square.Draw(painter);
  }
  EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(20, 80), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(4, 4), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(96, 50), qRgb(0, 0, 255));
}

TEST_F(PictureBoundsTest, APageWithARefusedPictureShowsAndPrintsTheRest) {
  TrpPage paper;
  TrpEMFPages built;
  const int index = built.Add(paper);
  TrpMemoView memo;
  memo.Name = QStringLiteral("Memo1");
  memo.SetGeometry(20, 20, 300, 40);
  memo.Memo = QStringList{QStringLiteral("Beside the picture")};
  TrpPictureView picture;
  picture.Name = QStringLiteral("Logo");
  picture.SetGeometry(20, 80, 400, 200);
  picture.Picture.Assign(rpGraphicKind::Jpeg, crafted::Jpeg(10000, 10000, 4, true));
  TrpLineView line;
  line.Name = QStringLiteral("Line1");
  line.SetGeometry(20, 300, 400, 0);
  for (TrpView* view : std::initializer_list<TrpView*>{&memo, &picture, &line}) view->Print(built.PageStream(index));

  // Saved and opened again, as a prepared report file.
  QBuffer file;
  file.open(QIODevice::WriteOnly);
  built.WriteToStream(file);
  TrpEMFPages pages;
  ReadBuffer in(file.data());
  ASSERT_TRUE(pages.ReadFromStream(in));
  pages.Pages(0).InUse = true;

  const QRect rect(0, 0, paper.PaperWidthUnits() / 2, paper.PaperHeightUnits() / 2);
  QImage shown(rect.size(), QImage::Format_RGB32);
  shown.fill(Qt::white);
  {
    QPainter painter(&shown);
    pages.Draw(0, painter, rect);
  }
  const auto darkIn = [&shown](const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) dark += qGray(shown.pixel(x, y)) < 128;
    }
    return dark;
  };
  EXPECT_GT(darkIn(QRect(10, 10, 150, 20)), 20) << "the memo";
  EXPECT_GT(darkIn(QRect(10, 40, 200, 100)), 20) << "the picture's message";
  EXPECT_GT(darkIn(QRect(10, 149, 200, 2)), 100) << "the line";

  QStringList printed;
  for (const TrpTextRecord& record : rpPageTextRecords(pages, 0, rect)) printed << record.Text;
  const QString text = printed.join(u' ');
  EXPECT_TRUE(text.contains(QStringLiteral("Beside the picture"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Logo not drawn: decoding it needs 1,146 MB, more than the 256 MB a picture "
                                           "may use.")))
      << text.toStdString();
}

}  // namespace
