// The cost of a raster picture from its header: the reader's result (four bytes a pixel,
// eight for 16-bit PNG), the decoder's own buffers where they grow with the picture (a
// JPEG read in several scans keeps every coefficient of the picture until the last
// scan), and the 24-bit copy printing makes.
#include "report/engine/RP_Graphic.h"
#include "report/engine/RP_PictureCost.h"

#include <QLocale>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int64_t kPrintCopyBytes = 3;  // per pixel
constexpr int64_t kSmallBuffers = int64_t(1) << 20;  // row buffers, tables, headers

uint8_t Byte(const QByteArray& b, qsizetype at) { return static_cast<uint8_t>(b.at(at)); }
uint16_t Le16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }
uint32_t Le32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }
uint16_t Be16(const QByteArray& b, qsizetype at) { return qFromBigEndian<uint16_t>(b.constData() + at); }
uint32_t Be32(const QByteArray& b, qsizetype at) { return qFromBigEndian<uint32_t>(b.constData() + at); }

// Headers may claim up to 4 billion pixels a side; every claim past a million is refused
// whatever it comes to, so the sums stop there and cannot overflow.
constexpr int64_t kSideCeiling = int64_t(1) << 20, kSumCeiling = int64_t(1) << 60;

int64_t Pixels(int64_t width, int64_t height) {
  return std::min(width, kSideCeiling) * std::min(height, kSideCeiling);
}

// A picture read into an image of `bytesPerPixel`, with `working` bytes of the decoder
// beside it while it reads; printing later copies it into 24-bit pixels.
TrpPictureCost Cost(const char* format, int64_t width, int64_t height, int64_t bytesPerPixel, int64_t working,
                    int64_t samples) {
  TrpPictureCost cost;
  cost.format = format;
  cost.size = QSize(static_cast<int>(std::min<int64_t>(width, INT32_MAX)),
                    static_cast<int>(std::min<int64_t>(height, INT32_MAX)));
  const int64_t pixels = Pixels(width, height);
  cost.memory = pixels * bytesPerPixel + std::max(working, pixels * kPrintCopyBytes) + kSmallBuffers;
  cost.samples = samples;
  return cost;
}

TrpPictureCost BmpCost(const QByteArray& b) {
  if (b.size() < 26) return {};
  const uint32_t header = Le32(b, 14);
  int64_t width = 0, height = 0;
  if (header == 12) {
    width = Le16(b, 18);
    height = Le16(b, 20);
  } else {
    width = std::abs(int64_t(qFromLittleEndian<int32_t>(b.constData() + 18)));
    height = std::abs(int64_t(qFromLittleEndian<int32_t>(b.constData() + 22)));
  }
  return Cost("bmp", width, height, 4, 0, Pixels(width, height));
}

TrpPictureCost PngCost(const QByteArray& b, qsizetype at = 0) {
  if (b.size() - at < 33 || b.mid(at + 12, 4) != "IHDR") return {};
  const int64_t width = Be32(b, at + 16), height = Be32(b, at + 20);
  const int depth = Byte(b, at + 24), colour = Byte(b, at + 25);
  const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
  return Cost("png", width, height, depth == 16 ? 8 : 4, 0, Pixels(width, height) * channels);
}

TrpPictureCost GifCost(const QByteArray& b) {
  if (b.size() < 13) return {};
  int64_t width = Le16(b, 6), height = Le16(b, 8);
  qsizetype pos = 13;
  if (Byte(b, 10) & 0x80) pos += 3 * (qsizetype(2) << (Byte(b, 10) & 7));
  // The first frame may reach past the screen it names; the reader grows to hold it.
  while (pos < b.size()) {
    const uint8_t block = Byte(b, pos);
    if (block == 0x2C) {
      if (b.size() - pos < 9) return {};
      width = std::max<int64_t>(width, int64_t(Le16(b, pos + 1)) + Le16(b, pos + 5));
      height = std::max<int64_t>(height, int64_t(Le16(b, pos + 3)) + Le16(b, pos + 7));
      break;
    }
    if (block != 0x21 || b.size() - pos < 2) return {};
    pos += 2;
    while (pos < b.size() && Byte(b, pos) != 0) pos += 1 + Byte(b, pos);
    ++pos;
  }
  // The reader keeps a second image of the screen to undo a frame with.
  const int64_t pixels = Pixels(width, height);
  return Cost("gif", width, height, 4, pixels * 4, pixels);
}

TrpPictureCost IcoCost(const QByteArray& b) {
  if (b.size() < 22 || Le16(b, 4) == 0) return {};
  // The reader takes the first image of the directory.
  const int64_t entryWidth = Byte(b, 6) ? Byte(b, 6) : 256, entryHeight = Byte(b, 7) ? Byte(b, 7) : 256;
  const uint32_t offset = Le32(b, 18);
  if (offset > uint32_t(b.size()) || b.size() - offset < 16) return {};
  if (b.mid(offset, 8) == "\x89PNG\r\n\x1A\n") {
    TrpPictureCost cost = PngCost(b, offset);
    if (cost.format) cost.format = "ico";
    return cost;
  }
  // A bitmap's header may claim more than the directory says; the larger counts.
  const int64_t width = std::max(entryWidth, std::abs(int64_t(qFromLittleEndian<int32_t>(b.constData() + offset + 4))));
  const int64_t height =
      std::max(entryHeight, std::abs(int64_t(qFromLittleEndian<int32_t>(b.constData() + offset + 8))) / 2);
  const int64_t pixels = Pixels(width, height);
  return Cost("ico", width, height, 4, pixels * 4, pixels);  // and its mask
}

// A JPEG's markers up to its end: the frame's size and components, and each scan's
// components. A scan's coded data is passed over up to the next marker.
TrpPictureCost JpegCost(const QByteArray& b) {
  struct Component {
    int id, h, v;
  };
  std::vector<Component> components;
  int64_t width = 0, height = 0;
  bool progressive = false, multiScan = false;
  std::vector<int64_t> blocks;  // per component, as the decoder pads them
  int64_t scanSamples = 0;
  int scans = 0;
  qsizetype pos = 2;
  while (pos < b.size()) {
    // Bytes that are no marker are skipped, as the decoder does with a warning.
    if (Byte(b, pos) != 0xFF) {
      ++pos;
      continue;
    }
    while (pos < b.size() && Byte(b, pos) == 0xFF) ++pos;
    if (pos >= b.size()) break;
    const uint8_t marker = Byte(b, pos++);
    if (marker == 0xD9) break;
    if (marker == 0 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (b.size() - pos < 2) break;
    const qsizetype length = Be16(b, pos);
    if (length < 2 || b.size() - pos < length) break;
    const qsizetype body = pos + 2;
    pos += length;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && components.empty() && length >= 8) {
      height = Be16(b, body + 1);
      width = Be16(b, body + 3);
      const int count = Byte(b, body + 5);
      if (length < 8 + 3 * count || count == 0) return {};
      for (int i = 0; i < count; ++i) {
        const uint8_t sampling = Byte(b, body + 7 + 3 * i);
        components.push_back({Byte(b, body + 6 + 3 * i), std::max(1, sampling >> 4), std::max(1, sampling & 15)});
      }
      progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      int hMax = 1, vMax = 1;
      for (const Component& c : components) {
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
      }
      for (const Component& c : components) {
        // A frame's sides are 16-bit, so none of this can overflow.
        const int64_t across = (width * c.h + 8 * hMax - 1) / (8 * hMax);
        const int64_t down = (height * c.v + 8 * vMax - 1) / (8 * vMax);
        blocks.push_back(((across + c.h - 1) / c.h * c.h) * ((down + c.v - 1) / c.v * c.v));
      }
    } else if (marker == 0xDA && !components.empty() && length >= 3) {
      const int count = Byte(b, body);
      if (length < 6 + 2 * count) return {};
      // The first scan decides: with fewer components than the frame, or in a progressive
      // frame, the decoder keeps every coefficient of the picture between scans.
      if (scans++ == 0) multiScan = progressive || count < int(components.size());
      for (int i = 0; i < count; ++i) {
        const int id = Byte(b, body + 1 + 2 * i);
        for (size_t c = 0; c < components.size(); ++c) {
          if (components[c].id == id) scanSamples = std::min(scanSamples + blocks[c] * 64, kSumCeiling);
        }
      }
      // The coded data runs to the next marker that is neither a stuffed byte nor a restart.
      while (pos + 1 < b.size() && !(Byte(b, pos) == 0xFF && Byte(b, pos + 1) != 0 &&
                                     !(Byte(b, pos + 1) >= 0xD0 && Byte(b, pos + 1) <= 0xD7))) {
        ++pos;
      }
    }
  }
  if (components.empty() || scans == 0) return {};
  int64_t allSamples = 0;
  for (int64_t n : blocks) allSamples += n * 64;
  const int64_t coefficients = multiScan ? allSamples * 2 : 0;
  // The last pass turns every coefficient into pixels.
  return Cost("jpeg", width, height, components.size() == 1 ? 1 : 4, coefficients, scanSamples + allSamples);
}

}  // namespace

TrpPictureCost rpRasterPictureCost(const QByteArray& bytes) {
  if (bytes.startsWith("BM")) return BmpCost(bytes);
  if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return PngCost(bytes);
  if (bytes.startsWith("\xFF\xD8\xFF")) return JpegCost(bytes);
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return GifCost(bytes);
  if (bytes.startsWith(QByteArray("\0\0\1\0", 4)) || bytes.startsWith(QByteArray("\0\0\2\0", 4))) return IcoCost(bytes);
  return {};
}

QString rpPictureRefusal(const TrpPictureCost& cost) {
  const QLocale locale;
  const auto number = [&locale](int64_t n) { return locale.toString(static_cast<qlonglong>(n)); };
  if (cost.memory > kRpPictureMemoryLimit) {
    const int64_t mb = (cost.memory + (int64_t(1) << 20) - 1) >> 20;
    return QStringLiteral("decoding it needs %1 MB, more than the %2 MB a picture may use")
        .arg(number(mb), number(kRpPictureMemoryLimit >> 20));
  }
  if (cost.samples > kRpPictureSampleLimit) {
    constexpr int64_t kMillion = 1000 * 1000;
    return QStringLiteral("decoding it takes %1 million steps, more than the %2 million a picture may take")
        .arg(number((cost.samples + kMillion - 1) / kMillion), number(kRpPictureSampleLimit / kMillion));
  }
  if (cost.records + cost.points > kRpMetafileElementLimit) {
    return QStringLiteral("it holds %1 records and points, more than the %2 a metafile may hold")
        .arg(number(cost.records + cost.points), number(kRpMetafileElementLimit));
  }
  if (cost.size.width() > kRpMaxPictureSide || cost.size.height() > kRpMaxPictureSide) {
    return QStringLiteral("it is %1 x %2 pixels, more than the %3 a side may have")
        .arg(number(cost.size.width()), number(cost.size.height()), number(kRpMaxPictureSide));
  }
  return {};
}
