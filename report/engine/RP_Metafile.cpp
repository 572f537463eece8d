// Windows metafiles as SVG. Both converters are C libraries that trust their input, so
// the record chain is walked here first: every record's size must be sane and inside
// the bytes, and the chain must reach its end record.
#include "report/engine/RP_Graphic.h"
#include "report/engine/RP_PictureCost.h"

#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kEmrHeader = 1, kEmrEof = 14;
// What the SVG route keeps per record and per point at its peak, once drawn: measured
// about 4.4 KB for an EMF's line record (its SVG path, its node and what drawing keeps of
// the path) and 180 bytes for a polygon's point, and rounded up.
constexpr int64_t kSvgBytesPerRecord = 4608, kSvgBytesPerPoint = 256;
// A bitmap's pixels as the converter's rows and the renderer's image, four bytes each,
// and PNG buffers beside them; the file's bytes as the copy the converter takes, the SVG
// text (bitmaps in base64) and that text read as UTF-16.
constexpr int64_t kSvgBytesPerBitmapPixel = 12, kSvgBytesPerFileByte = 4;
// Records may claim up to 4 billion points or pixels each; sums stop at a ceiling far
// past every bound, so they cannot overflow.
constexpr int64_t kClaimCeiling = int64_t(1) << 40;

int64_t Capped(int64_t claim) { return std::min(claim, kClaimCeiling); }

uint16_t Word(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }
uint32_t Dword(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }

void SetWord(QByteArray& b, qsizetype at, uint16_t v) { qToLittleEndian(v, b.data() + at); }
void SetDword(QByteArray& b, qsizetype at, uint32_t v) { qToLittleEndian(v, b.data() + at); }

// A WMF's record chain: where its header starts and its records end, the largest
// record, and what the records would draw. `end` is 0 when the records do not chain to
// the end record.
struct WmfChain {
  qsizetype header = 0, end = 0;
  uint32_t largest = 0;
  int64_t records = 0, points = 0;
};

// Points (and characters: each is drawn as an outline) a WMF record draws, as it claims.
int64_t WmfPoints(const QByteArray& b, qsizetype pos, uint32_t words) {
  const qsizetype params = pos + 6, end = pos + qsizetype(words) * 2;
  const auto param = [&](int i) -> int64_t { return params + 2 * i + 2 <= end ? Word(b, params + 2 * i) : 0; };
  switch (Word(b, pos + 4)) {
    case 0x0324:  // Polygon
    case 0x0325:  // Polyline
    case 0x0521:  // TextOut: its characters
      return param(0);
    case 0x0A32:  // ExtTextOut(y, x, count, ...)
      return param(2);
    case 0x0538: {  // PolyPolygon: the polygons' counts follow theirs, as far as the record holds them
      const int64_t polygons = std::min<int64_t>(param(0), (end - params) / 2 - 1);
      int64_t points = 0;
      for (int i = 0; i < polygons; ++i) points += param(1 + i);
      return points;
    }
    default:
      return 0;
  }
}

WmfChain WalkWmf(const QByteArray& b) {
  WmfChain chain;
  qsizetype pos = 0;
  if (b.size() >= 22 && Dword(b, 0) == kPlaceableKey) pos = 22;
  chain.header = pos;
  if (b.size() - pos < 18) return chain;
  const uint16_t type = Word(b, pos);
  if ((type != 1 && type != 2) || Word(b, pos + 2) != 9) return chain;
  pos += 18;
  while (b.size() - pos >= 6) {
    const uint32_t words = Dword(b, pos);
    const uint16_t function = Word(b, pos + 4);
    if (words < 3 || words > static_cast<uint32_t>((b.size() - pos) / 2)) return chain;
    chain.largest = std::max(chain.largest, words);
    ++chain.records;
    chain.points = Capped(chain.points + WmfPoints(b, pos, words));
    pos += static_cast<qsizetype>(words) * 2;
    if (function == 0) {
      chain.end = pos;
      return chain;
    }
  }
  return chain;
}

// The WMF with its header's totals taken from the records themselves (the converter
// allocates by them), or empty when the records do not chain to the end record.
QByteArray NormalizedWmf(const QByteArray& wmf) {
  const WmfChain chain = WalkWmf(wmf);
  if (chain.end == 0) return {};
  QByteArray b = wmf.left(chain.end);
  const qsizetype header = chain.header;
  SetDword(b, header + 6, static_cast<uint32_t>((chain.end - header) / 2));
  SetWord(b, header + 10,
          static_cast<uint16_t>(std::min<int64_t>(Word(b, header + 10), std::min<int64_t>(chain.records, 0xFFFF))));
  SetDword(b, header + 12, chain.largest);
  return b;
}

// The header's description and pixel format lie inside the header record: the converter
// reads them by the header's own counts, without looking at the record's size.
bool EmfHeaderPartsInside(const QByteArray& b, uint32_t size) {
  const auto inside = [size](uint64_t offset, uint64_t bytes) {
    return bytes == 0 || (offset >= 88 && offset + bytes <= size);
  };
  if (!inside(Dword(b, 64), uint64_t(Dword(b, 60)) * 2)) return false;
  return size < 100 || inside(Dword(b, 92), Dword(b, 88));
}

// Points (and characters) an EMF record draws, as it claims.
int64_t EmfPoints(const QByteArray& b, qsizetype pos, uint32_t type, uint32_t size) {
  const auto field = [&](uint32_t offset) -> int64_t { return offset + 4 <= size ? Dword(b, pos + offset) : 0; };
  switch (type) {
    case 2: case 3: case 4: case 5: case 6:  // PolyBezier, Polygon, Polyline, PolyBezierTo, PolylineTo
    case 85: case 86: case 87: case 88: case 89:  // their 16-bit forms
    case 56: case 92:  // PolyDraw, PolyDraw16
      return field(24);
    case 7: case 8: case 90: case 91:  // PolyPolyline, PolyPolygon and their 16-bit forms: all points
      return field(28);
    case 83: case 84:  // ExtTextOutA, ExtTextOutW: the characters
      return field(44);
    default:
      return 0;
  }
}

// Pixels of the bitmap an EMF record carries, as its header claims: the converter turns
// each into PNG for the SVG, and the SVG renderer decodes that again.
int64_t EmfBitmapPixels(const QByteArray& b, qsizetype pos, uint32_t type, uint32_t size) {
  uint32_t at = 0;
  switch (type) {
    case 76: case 77: case 78: case 114: case 116:  // BitBlt, StretchBlt, MaskBlt, AlphaBlend, TransparentBlt
      at = 84;
      break;
    case 79:  // PlgBlt
      at = 96;
      break;
    case 80: case 81:  // SetDIBitsToDevice, StretchDIBits
      at = 48;
      break;
    case 93: case 94:  // CreateMonoBrush, CreateDIBPatternBrushPt
      at = 16;
      break;
    default:
      return 0;
  }
  if (at + 4 > size) return 0;
  const uint32_t header = Dword(b, pos + at);
  if (header == 0 || header > size || size - header < 12) return 0;
  const auto side = [&](uint32_t offset) { return std::abs(int64_t(qFromLittleEndian<int32_t>(b.constData() + pos + header + offset))); };
  return std::min(side(4), int64_t(1) << 20) * std::min(side(8), int64_t(1) << 20);
}

struct EmfChain {
  qsizetype end = 0;  // 0: the records do not chain to the end record
  int64_t records = 0, points = 0, bitmapPixels = 0;
};

EmfChain WalkEmf(const QByteArray& emf) {
  EmfChain chain;
  if (!rpIsEmf(emf)) return chain;
  qsizetype pos = 0;
  while (emf.size() - pos >= 8) {
    const uint32_t type = Dword(emf, pos);
    const uint32_t size = Dword(emf, pos + 4);
    if (size < 8 || size % 4 != 0 || size > static_cast<uint32_t>(emf.size() - pos)) return chain;
    if (pos == 0 && (type != kEmrHeader || size < 88 || !EmfHeaderPartsInside(emf, size))) return chain;
    ++chain.records;
    chain.points = Capped(chain.points + EmfPoints(emf, pos, type, size));
    chain.bitmapPixels = Capped(chain.bitmapPixels + EmfBitmapPixels(emf, pos, type, size));
    pos += size;
    if (type == kEmrEof) {
      chain.end = pos;
      return chain;
    }
  }
  return chain;
}

// The EMF as the converter may take it, or empty when its records do not chain to the
// end record. A header part with an offset but no count is dropped: the converter would
// read it up to the next zero word, past any bound.
QByteArray NormalizedEmf(const QByteArray& emf) {
  if (WalkEmf(emf).end == 0) return {};
  QByteArray b = emf;
  if (Dword(b, 60) == 0) SetDword(b, 64, 0);
  if (Dword(b, 4) >= 100 && Dword(b, 88) == 0) SetDword(b, 92, 0);
  return b;
}

}  // namespace

TrpPictureCost rpMetafileCost(const QByteArray& bytes) {
  TrpPictureCost cost;
  int64_t bitmapPixels = 0;
  if (rpIsEmf(bytes)) {
    const EmfChain chain = WalkEmf(bytes);
    if (chain.end == 0) return cost;
    cost.format = "emf";
    cost.records = chain.records;
    cost.points = chain.points;
    bitmapPixels = chain.bitmapPixels;
  } else {
    const WmfChain chain = WalkWmf(bytes);
    if (chain.end == 0) return cost;
    cost.format = "wmf";
    cost.records = chain.records;
    cost.points = chain.points;
  }
  // Each record becomes an SVG element and a node of the document, each point a
  // coordinate pair in both; the bytes themselves are copied and converted a few times.
  cost.memory = cost.records * kSvgBytesPerRecord + cost.points * kSvgBytesPerPoint +
                bitmapPixels * kSvgBytesPerBitmapPixel + int64_t(bytes.size()) * kSvgBytesPerFileByte;
  return cost;
}

bool rpIsEmf(const QByteArray& bytes) {
  return bytes.size() >= 44 && Dword(bytes, 0) == kEmrHeader && Dword(bytes, 40) == kEmfSignature;
}

QByteArray rpEmfToSvg(const QByteArray& emf) {
  QByteArray input = NormalizedEmf(emf);  // also the mutable buffer the converter takes
  if (input.isEmpty()) return {};
  char ns[] = "";
  generatorOptions options{};
  options.nameSpace = ns;
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(input.data(), static_cast<size_t>(input.size()), &out, &length, &options);
  QByteArray svg;
  if (ok && out) svg = QByteArray(out, static_cast<qsizetype>(length));
  std::free(out);
  return svg;
}

QByteArray rpWmfToSvg(const QByteArray& wmf) {
  QByteArray input = NormalizedWmf(wmf);
  if (input.isEmpty()) return {};
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_svg_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmfAPI* api = nullptr;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    return {};
  }
  QByteArray svg;
  wmfD_Rect bbox;
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), static_cast<long>(input.size())) == wmf_E_None &&
      wmf_scan(api, 0, &bbox) == wmf_E_None) {
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    device->Description = nullptr;
    device->bbox = bbox;
    unsigned int width = 0, height = 0;
    wmf_display_size(api, &width, &height, 96, 96);
    device->width = width;
    device->height = height;
    if (device->out && width > 0 && height > 0 && width <= kRpMaxPictureSide && height <= kRpMaxPictureSide &&
        wmf_play(api, 0, &bbox) == wmf_E_None) {
      char* buffer = nullptr;
      unsigned long length = 0;
      wmf_stream_destroy(api, device->out, &buffer, &length);
      device->out = nullptr;
      if (buffer) svg = QByteArray(buffer, static_cast<qsizetype>(length));
    }
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  return svg;
}
