// Lazy decoding and drawing of pictures.
#include "report/engine/RP_Graphic.h"

#include "report/engine/RP_MetafileDraw.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

// TrpGraphic holds a picture's kind and bytes, and every accessor first calls Decode, which does
// its work once per Assign and caches the result in mutable fields. Decode judges the cost from
// the headers before any decoder runs, and it may refuse the picture with a reason. Otherwise a
// metafile becomes an SVG renderer, and a raster picture is read only by the reader of the format
// the headers were judged by. Any failure leaves both the image and the renderer empty. Draw and
// ToImage then use whichever of the two was filled.
TrpGraphic::TrpGraphic() = default;

TrpGraphic::~TrpGraphic() = default;

void TrpGraphic::Assign(int kind, QByteArray data) {
  // Empty bytes force kind None whatever kind was passed, and None drops the bytes, so a
  // zero-length file becomes an empty picture.
  kind_ = data.isEmpty() ? rpGraphicKind::None : kind;
  data_ = kind_ == rpGraphicKind::None ? QByteArray() : std::move(data);
  // Resetting decoded_ and every derived field makes the next accessor decode the new bytes from
  // scratch.
  decoded_ = false;
  image_ = QImage();
  svg_.reset();
  size_ = QSize();
  cost_ = TrpPictureCost();
  refusal_.clear();
  decoderWork_ = 0;
  drawWork_ = 0;
}

bool TrpGraphic::LoadFromFile(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  int kind = rpGraphicKind::None;
  if (suffix == QLatin1String("bmp") || suffix == QLatin1String("png")) {
    kind = rpGraphicKind::Bitmap;
  } else if (suffix == QLatin1String("ico")) {
    kind = rpGraphicKind::Icon;
  } else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
    kind = rpGraphicKind::Jpeg;
  } else if (suffix == QLatin1String("wmf") || suffix == QLatin1String("emf")) {
    kind = rpGraphicKind::Metafile;
  }
  QFile file(fileName);
  if (kind == rpGraphicKind::None || !file.open(QIODevice::ReadOnly)) {
    Clear();
    return false;
  }
  Assign(kind, file.readAll());
  // A refused picture also counts as loaded, because its refusal text must stay available where it
  // is drawn.
  return !IsEmpty() || !Refusal().isEmpty();
}

void TrpGraphic::Decode() const {
  if (decoded_) return;
  // This is set before any work, so a failed or refused picture is not retried until the next
  // Assign.
  decoded_ = true;
  if (kind_ == rpGraphicKind::None) return;
  const bool metafile = kind_ == rpGraphicKind::Metafile;
  cost_ = metafile ? rpMetafileCost(data_) : rpRasterPictureCost(data_);
  // A null format means the headers were not recognised, so nothing is refused and the picture
  // stays empty.
  if (!cost_.format) return;
  refusal_ = rpPictureRefusal(cost_);
  if (!refusal_.isEmpty()) return;
  if (metafile) {
    // This is recorded before the conversion, so DecoderWork is nonzero even when the SVG
    // conversion fails.
    decoderWork_ = cost_.records + cost_.points;
    const QByteArray svg = rpIsEmf(data_) ? rpEmfToSvg(data_) : rpWmfToSvg(data_);
    if (svg.isEmpty()) return;
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    const QSize size = renderer->defaultSize();
    if (!renderer->isValid() || size.isEmpty() || size.width() > kRpMaxPictureSide ||
        size.height() > kRpMaxPictureSide) {
      // svg_ stays null here, so IsEmpty reports true.
      return;
    }
    svg_ = std::move(renderer);
    size_ = size;
    return;
  }
  QBuffer buffer;
  buffer.setData(data_);
  buffer.open(QIODevice::ReadOnly);
  // The reader of the format the header was judged by, and no other.
  QImageReader reader(&buffer, cost_.format);
  // With detection off, a header that disagrees with the bytes cannot switch to another decoder.
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > kRpMaxPictureSide || size.height() > kRpMaxPictureSide) return;
  // The limit is in megabytes, so for example 268,435,456 bytes >> 20 gives 256.
  reader.setAllocationLimit(static_cast<int>(kRpPictureMemoryLimit >> 20));
  decoderWork_ = cost_.samples;
  QImage image;
  if (!reader.read(&image) || image.isNull()) return;
  image_ = std::move(image);
  size_ = image_.size();
}

bool TrpGraphic::IsEmpty() const {
  Decode();
  return image_.isNull() && !svg_;
}

QString TrpGraphic::Refusal() const {
  Decode();
  return refusal_;
}

const TrpPictureCost& TrpGraphic::Cost() const {
  Decode();
  return cost_;
}

int64_t TrpGraphic::DecoderWork() const {
  Decode();
  return decoderWork_;
}

QSize TrpGraphic::Size() const {
  Decode();
  return size_;
}

void TrpGraphic::Draw(QPainter& painter, const QRect& target, bool printing) const {
  Decode();
  if (svg_) {
    // Only a metafile draw updates drawWork_, and a raster draw leaves the previous value.
    drawWork_ = rpDrawMetafile(*svg_, cost_.records + cost_.points, painter, QRectF(target));
  } else if (!image_.isNull()) {
    if (!printing) {
      painter.drawImage(target, image_);
      return;
    }
    // Transparent parts come out as the paper's white.
    QImage plain(image_.size(), QImage::Format_RGB888);
    plain.fill(Qt::white);
    QPainter(&plain).drawImage(0, 0, image_);
    painter.drawImage(target, plain);
  }
}

QImage TrpGraphic::ToImage() const {
  Decode();
  if (!svg_) return image_;
  // A metafile is rendered at its default size onto a transparent background.
  QImage image(size_, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg_->render(&painter);
  return image;
}
