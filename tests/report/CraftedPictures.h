#pragma once
// Pictures that are small on disk and claim a great deal: JPEGs whose headers promise
// 10,000 x 10,000 pixels over a few bytes of scan data, a PNG of 10,000 x 10,000 black
// pixels, and metafiles of a million line records or of long polygons. Each is built
// here (the large ones cannot be committed); the fuzz corpus keeps the small ones.
#include "MetafileFixtures.h"

#include <QByteArray>
#include <QtEndian>
#include <initializer_list>
#include <zlib.h>

namespace crafted {

inline void PutBe16(QByteArray& b, int v) {
  char x[2];
  qToBigEndian(static_cast<uint16_t>(v), x);
  b.append(x, 2);
}

inline void PutBe32(QByteArray& b, uint32_t v) {
  char x[4];
  qToBigEndian(v, x);
  b.append(x, 4);
}

inline QByteArray Raw(std::initializer_list<int> bytes) {
  QByteArray b;
  for (int v : bytes) b.append(static_cast<char>(v));
  return b;
}

// A JPEG segment: marker, length, body.
inline void Segment(QByteArray& b, int marker, const QByteArray& body) {
  b.append(char(0xFF));
  b.append(char(marker));
  PutBe16(b, static_cast<int>(body.size()) + 2);
  b.append(body);
}

// A JPEG of width x height with `components` full-resolution components, one
// quantisation table and one-code Huffman tables, whose first scan names
// `scanComponents` of them. Progressive: that scan is a first DC scan; otherwise a
// sequential scan. The few scan bytes run out long before the picture does, which the
// decoder fills with zeros, so it decodes the whole claimed size.
inline QByteArray Jpeg(int width, int height, int components, bool progressive, int scanComponents = 0) {
  if (scanComponents == 0) scanComponents = components;
  QByteArray b("\xFF\xD8", 2);
  Segment(b, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
  QByteArray frame;
  frame.append(char(8));
  PutBe16(frame, height);
  PutBe16(frame, width);
  frame.append(char(components));
  for (int c = 1; c <= components; ++c) frame.append(Raw({c, 0x11, 0}));
  Segment(b, progressive ? 0xC2 : 0xC0, frame);
  // One code of one bit: DC difference 0 and, for AC, end of block.
  const QByteArray oneCode = QByteArray(1, '\x01') + QByteArray(15, '\0') + QByteArray(1, '\0');
  Segment(b, 0xC4, QByteArray(1, '\x00') + oneCode + QByteArray(1, '\x10') + oneCode);
  QByteArray scan;
  scan.append(char(scanComponents));
  for (int c = 1; c <= scanComponents; ++c) scan.append(Raw({c, 0x00}));
  scan.append(Raw({0, progressive ? 0 : 63, 0}));
  Segment(b, 0xDA, scan);
  b.append(QByteArray(16, '\0'));
  b.append("\xFF\xD9", 2);
  return b;
}

inline void PngChunk(QByteArray& b, const char* type, const QByteArray& body) {
  PutBe32(b, static_cast<uint32_t>(body.size()));
  const QByteArray typed = QByteArray(type, 4) + body;
  b.append(typed);
  PutBe32(b, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                         static_cast<uInt>(typed.size()))));
}

// A PNG of width x height black RGB pixels, deflated row by row as they are produced.
// With `rows` below height the image data stops early (a header that claims more than
// the file holds).
inline QByteArray BlackPng(int width, int height, int rows = -1) {
  if (rows < 0) rows = height;
  QByteArray b("\x89PNG\r\n\x1A\n", 8);
  QByteArray header;
  PutBe32(header, static_cast<uint32_t>(width));
  PutBe32(header, static_cast<uint32_t>(height));
  header.append(Raw({8, 2, 0, 0, 0}));  // 8 bits, RGB, not interlaced
  PngChunk(b, "IHDR", header);
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_RLE);
  const QByteArray row(1 + 3 * width, '\0');  // filter byte 0, then the pixels
  QByteArray data;
  char out[1 << 16];
  for (int y = 0; y <= rows; ++y) {
    const bool last = y == rows;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      data.append(out, static_cast<qsizetype>(sizeof out - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  PngChunk(b, "IDAT", data);
  PngChunk(b, "IEND", {});
  return b;
}

// An EMF of `lines` line records zig-zagging across its 100 x 100 pixels.
inline QByteArray EmfOfLines(int lines) {
  QByteArray records;
  records.reserve(16 + 16LL * lines + 20);
  metafile::EmfRecord(records, 27, {0, 0});  // MoveToEx
  for (int i = 0; i < lines; ++i) metafile::EmfRecord(records, 54, {(i * 37) % 100, i % 2 ? 99 : 0});  // LineTo
  metafile::EmfRecord(records, 14, {0, 16, 20});  // EOF
  return metafile::EmfFile(records, lines + 2, 1);
}

// A WMF of `pairs` MoveTo/LineTo pairs across its 100 x 100 units.
inline QByteArray WmfOfMovesAndLines(int pairs) {
  QByteArray records;
  records.reserve(20LL * pairs + 40);
  metafile::WmfRecord(records, 0x0103, {8});  // SetMapMode(MM_ANISOTROPIC)
  metafile::WmfRecord(records, 0x020C, {100, 100});  // SetWindowExt(y, x)
  for (int i = 0; i < pairs; ++i) {
    metafile::WmfRecord(records, 0x0214, {0, i % 100});  // MoveTo(y, x)
    metafile::WmfRecord(records, 0x0213, {99, (i * 7) % 100});  // LineTo(y, x)
  }
  metafile::WmfRecord(records, 0x0000, {});
  return metafile::WmfFile(records, 0);
}

// A WMF of `polygons` polygons of `points` points each, round its 100 x 100 units.
inline QByteArray WmfOfPolygons(int polygons, int points) {
  QByteArray records;
  metafile::WmfRecord(records, 0x0103, {8});
  metafile::WmfRecord(records, 0x020C, {100, 100});
  for (int p = 0; p < polygons; ++p) {
    metafile::Put32(records, 3 + 1 + 2LL * points);
    metafile::Put16(records, 0x0324);  // Polygon
    metafile::Put16(records, points);
    for (int i = 0; i < points; ++i) {
      metafile::Put16(records, (i * 37 + p) % 100);
      metafile::Put16(records, (i * 61) % 100);
    }
  }
  metafile::WmfRecord(records, 0x0000, {});
  return metafile::WmfFile(records, 0);
}

}  // namespace crafted
