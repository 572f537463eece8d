#pragma once
// What a picture would cost to decode, judged from its headers before any decoder sees
// it, and the bounds a picture must stay within. Decoders believe what a header claims:
// a 200-byte JPEG may claim 10,000 x 10,000 pixels in four components and a short
// metafile a million records, and the decoder would spend gigabytes and minutes on them.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>

// Memory for decoding one picture, its result and the plain copy printing makes.
constexpr int64_t kRpPictureMemoryLimit = int64_t(256) << 20;
// Samples a raster decoder may visit, summed over all of a JPEG's scans: a progressive
// JPEG may go over its picture once per scan, and its scans are a few bytes each. About
// a second and a half on one core.
constexpr int64_t kRpPictureSampleLimit = int64_t(32) * 1000 * 1000 * 1000;
// Records and points of one metafile (a character of text counts as a point: it is drawn
// as an outline). Each becomes SVG text and a node of the SVG document.
constexpr int64_t kRpMetafileElementLimit = 100 * 1000;

struct TrpPictureCost {
  // The reader's format ("bmp", "png", "jpeg", "gif", "ico", "wmf", "emf"); null when
  // the bytes are none of them or their header cannot be read.
  const char* format = nullptr;
  QSize size;  // as the header claims
  int64_t memory = 0;  // bytes at the decoder's peak, its result included
  int64_t samples = 0;  // raster pictures: samples decoded over all passes
  int64_t records = 0;  // metafiles
  int64_t points = 0;  // metafiles
};

// From a raster picture's header: its format by the content, whatever the kind says.
TrpPictureCost rpRasterPictureCost(const QByteArray& bytes);
// From a metafile's record chain; no format when the records do not chain to the end.
TrpPictureCost rpMetafileCost(const QByteArray& bytes);
// Why a picture is refused, in words that end a sentence ("decoding it needs 1,146 MB,
// more than the 256 MB a picture may use"); empty within the bounds.
QString rpPictureRefusal(const TrpPictureCost& cost);
