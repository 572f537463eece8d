#pragma once
// A picture as report streams carry it: its kind and its bytes, decoded lazily and
// once. Bitmaps, icons, JPEG, PNG and GIF are read through QImageReader; Windows
// metafiles become SVG (WMF through libwmf, EMF through libemf2svg) drawn by
// QSvgRenderer. Before any decoder sees the bytes their cost is judged from the headers
// (RP_PictureCost.h): a picture that would need more than its bounds is refused and says
// why; one that cannot be decoded is empty.
#include "report/engine/RP_PictureCost.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

// The graphic kind byte of a picture record.
namespace rpGraphicKind {
constexpr int None = 0, Bitmap = 1, Metafile = 2, Icon = 3, Jpeg = 4;
}

constexpr int kRpMaxPictureSide = 10000;

class TrpGraphic {
public:
  TrpGraphic();
  ~TrpGraphic();
  TrpGraphic(const TrpGraphic&) = delete;
  TrpGraphic& operator=(const TrpGraphic&) = delete;

  int Kind() const { return kind_; }
  const QByteArray& Data() const { return data_; }
  // Takes the bytes of a graphic of that kind; nothing is decoded yet.
  void Assign(int kind, QByteArray data);
  void Clear() { Assign(rpGraphicKind::None, {}); }
  // By the file's extension: .bmp .ico .jpg/.jpeg .png .wmf .emf; false when the file
  // cannot be read, its extension is none of them or its bytes cannot be decoded. A
  // refused picture is kept, so that where it stands says why.
  bool LoadFromFile(const QString& fileName);

  // Decodes on first use. Empty when there is nothing to draw.
  bool IsEmpty() const;
  // Why the picture was refused undecoded ("decoding it needs 1,146 MB, more than the
  // 256 MB a picture may use"); empty when it was not.
  QString Refusal() const;
  // What its headers claim it costs.
  const TrpPictureCost& Cost() const;
  // The work handed to the decoder: samples for a raster picture, records and points for
  // a metafile; 0 when nothing was decoded.
  int64_t DecoderWork() const;
  // The work of the last Draw's rasterising of a metafile (elements times pixels).
  int64_t LastDrawWork() const { return drawWork_; }
  QSize Size() const;
  // Stretched into target. For a printer a raster picture goes as plain 24-bit pixels,
  // whatever its own format, so drivers receive what they all understand.
  void Draw(QPainter& painter, const QRect& target, bool printing = false) const;
  // A raster copy (metafiles rendered at their own size).
  QImage ToImage() const;

private:
  void Decode() const;

  int kind_ = rpGraphicKind::None;
  QByteArray data_;
  mutable bool decoded_ = false;
  mutable QImage image_;
  mutable std::unique_ptr<QSvgRenderer> svg_;
  mutable QSize size_;
  mutable TrpPictureCost cost_;
  mutable QString refusal_;
  mutable int64_t decoderWork_ = 0;
  mutable int64_t drawWork_ = 0;
};

// A metafile as SVG text; empty when the bytes are no well-formed WMF or EMF.
QByteArray rpWmfToSvg(const QByteArray& wmf);
QByteArray rpEmfToSvg(const QByteArray& emf);
bool rpIsEmf(const QByteArray& bytes);
