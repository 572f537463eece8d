/*
 * Keeps images of one cell size and draws them by index. Each added image is copied, centred, onto
 * a transparent cell of that size, and every change emits Changed. A strip is cut into square
 * pieces of the strip's height. Changing the size drops every image. Draw can ghost, tint or
 * silhouette an image and then its overlay, both with the same style.
 */
#include "treeview/LazyTreeImageList.h"

#include <QPainter>

// Sizes below 1 become 1.
TLTImageList::TLTImageList(int width, int height, QObject* parent)
    : QObject(parent), width_(std::max(width, 1)), height_(std::max(height, 1)) {}

QImage TLTImageList::Fitted(const QImage& image) const {
  QImage cell(width_, height_, QImage::Format_ARGB32_Premultiplied);
  cell.fill(Qt::transparent);
  QPainter p(&cell);
  // For example, a 10x10 image in a 16x16 cell lands at (3,3). A larger image gets negative
  // offsets and is clipped at the cell's edges.
  p.drawImage(QPoint((width_ - image.width()) / 2, (height_ - image.height()) / 2), image);
  return cell;
}

int TLTImageList::Add(const QImage& image) {
  images_.append(Fitted(image));
  emit Changed();
  return Count() - 1;
}

void TLTImageList::AddStrip(const QImage& strip) {
  const int side = strip.height();
  if (side <= 0) return;
  // Columns left over past the last whole square are dropped: a strip 50 wide and 16 high gives 3
  // images.
  for (int x = 0; x + side <= strip.width(); x += side) images_.append(Fitted(strip.copy(x, 0, side, side)));
  emit Changed();
}

void TLTImageList::Clear() {
  images_.clear();
  emit Changed();
}

void TLTImageList::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  Clear();
}

void TLTImageList::Draw(QPainter& canvas, QPoint at, int index, const TLTImageDrawStyle& style,
                        int overlayIndex) const {
  if (!IsValidIndex(index)) return;
  const auto drawOne = [&](const QImage& source) {
    if (style.Silhouette.isValid()) {
      QImage shape = source;
      QPainter p(&shape);
      // SourceIn keeps the image's alpha and replaces every colour with the silhouette colour.
      p.setCompositionMode(QPainter::CompositionMode_SourceIn);
      p.fillRect(shape.rect(), style.Silhouette);
      p.end();
      canvas.drawImage(at, shape);
      return;
    }
    if (style.Blend.isValid()) {
      // Half the selection colour over the opaque pixels, as a selected row's image shows.
      QImage tinted = source;
      QPainter p(&tinted);
      p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      QColor c = style.Blend;
      c.setAlpha(128);
      p.fillRect(tinted.rect(), c);
      p.end();
      canvas.drawImage(at, tinted);
      return;
    }
    canvas.drawImage(at, source);
  };
  // The canvas opacity is saved and restored, so ghosting does not carry over to later drawing.
  // The overlay gets the same style.
  const qreal opacity = canvas.opacity();
  if (style.Ghosted) canvas.setOpacity(opacity * 0.5);
  drawOne(images_[index]);
  if (IsValidIndex(overlayIndex)) drawOne(images_[overlayIndex]);
  canvas.setOpacity(opacity);
}
