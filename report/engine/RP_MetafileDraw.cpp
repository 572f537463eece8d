// Metafiles drawn on raster devices within a bound of work.
#include "report/engine/RP_MetafileDraw.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace {

// Hands everything drawn to the target painter without antialiasing, under the target's
// own transform and clip; a clip of the drawing narrows the target's, never widens it.
class AliasingEngine : public QPaintEngine {
public:
  explicit AliasingEngine(QPainter& target) : QPaintEngine(QPaintEngine::AllFeatures), target_(target) {}

  // Saves the target's state once for the whole drawing so that end can give it back, and keeps
  // the target's world transform as the base that every transform of the drawing is put under.
  bool begin(QPaintDevice*) override {
    target_.save();
    base_ = target_.worldTransform();
    // Antialiasing is off from the start; Apply turns it off again whenever the drawing changes
    // its hints.
    target_.setRenderHint(QPainter::Antialiasing, false);
    return true;
  }
  bool end() override {
    target_.restore();
    return true;
  }

  // Changes without a clip are applied one by one. A clip cannot be widened on a QPainter except
  // by restore. So the target goes back to the state saved in begin, which holds its own clip but
  // also brings back its transform, pen and hints. That is why all of the drawing's state is
  // applied again before the drawing's clip is intersected with it.
  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (!(dirty & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))) {
      Apply(state, dirty);
      return;
    }
    // Back to the target's own clip, with everything else as the drawing has it.
    target_.restore();
    target_.save();
    Apply(state, AllDirty);
    // A drawing with no clip keeps only the target's clip.
    if (!state.isClipEnabled() || state.clipOperation() == Qt::NoClip) return;
    if (dirty & DirtyClipPath) {
      target_.setClipPath(state.clipPath(), Qt::IntersectClip);
    } else if (dirty & DirtyClipRegion) {
      target_.setClipRegion(state.clipRegion(), Qt::IntersectClip);
    }
  }

  using QPaintEngine::drawPolygon;
  void drawPath(const QPainterPath& path) override { target_.drawPath(path); }
  // Convex and odd-even polygons are both filled odd-even, which covers the same area for a convex
  // polygon. The using-declaration above keeps the base's other drawPolygon overload visible
  // beside this override.
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (mode == PolylineMode) {
      target_.drawPolyline(points, count);
    } else {
      target_.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
  }
  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
    target_.drawPixmap(r, pixmap, source);
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags flags) override {
    target_.drawImage(r, image, source, flags);
  }
  void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override {
    target_.drawTiledPixmap(r, pixmap, offset);
  }
  Type type() const override { return QPaintEngine::User; }

private:
  // Only the parts flagged dirty are copied. Qt composes transforms left to right, so the
  // drawing's transform applies first and the target's base after it, and the drawing lands where
  // the target painter would put it.
  void Apply(const QPaintEngineState& state, DirtyFlags dirty) {
    if (dirty & DirtyTransform) target_.setWorldTransform(state.transform() * base_);
    if (dirty & DirtyPen) target_.setPen(state.pen());
    if (dirty & DirtyBrush) target_.setBrush(state.brush());
    if (dirty & DirtyBrushOrigin) target_.setBrushOrigin(state.brushOrigin());
    if (dirty & DirtyFont) target_.setFont(state.font());
    if (dirty & DirtyBackground) target_.setBackground(state.backgroundBrush());
    if (dirty & DirtyBackgroundMode) target_.setBackgroundMode(state.backgroundMode());
    if (dirty & DirtyOpacity) target_.setOpacity(state.opacity());
    if (dirty & DirtyCompositionMode) target_.setCompositionMode(state.compositionMode());
    if (dirty & DirtyHints) {
      target_.setRenderHint(QPainter::SmoothPixmapTransform, state.renderHints() & QPainter::SmoothPixmapTransform);
      target_.setRenderHint(QPainter::Antialiasing, false);
    }
  }

  QPainter& target_;
  QTransform base_;
};

// The target's device as seen by a painter of its own, at one device pixel a unit: the
// target painter scales for the screen already.
class AliasingDevice : public QPaintDevice {
public:
  explicit AliasingDevice(QPainter& target) : engine_(target), device_(*target.device()) {}
  ~AliasingDevice() override = default;
  // paintEngine is const in QPaintDevice, yet it hands out an engine that changes the target,
  // hence the mutable member.
  QPaintEngine* paintEngine() const override { return &engine_; }

protected:
  // Sizes and resolutions are the target device's, but the pixel ratio is 1, so the drawing is not
  // scaled again for a high-density screen.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return device_.width();
      case PdmHeight: return device_.height();
      case PdmWidthMM: return device_.widthMM();
      case PdmHeightMM: return device_.heightMM();
      case PdmNumColors: return device_.colorCount();
      case PdmDepth: return device_.depth();
      case PdmDpiX: return device_.logicalDpiX();
      case PdmDpiY: return device_.logicalDpiY();
      case PdmPhysicalDpiX: return device_.physicalDpiX();
      case PdmPhysicalDpiY: return device_.physicalDpiY();
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

private:
  mutable AliasingEngine engine_;
  QPaintDevice& device_;
};

void RenderAliased(QSvgRenderer& svg, QPainter& target, const QRectF& rect) {
  // The device is declared before the painter, so the painter ends, and with it the engine
  // restores the target, before the device is destroyed.
  AliasingDevice device(target);
  QPainter painter(&device);
  svg.render(&painter, rect);
}

}  // namespace

int64_t rpDrawMetafile(QSvgRenderer& svg, int64_t elements, QPainter& painter, const QRectF& target) {
  const QPaintEngine* engine = painter.paintEngine();
  // Printers, PDF and other non-raster engines get the SVG whole, and no work is counted.
  if (!engine || engine->type() != QPaintEngine::Raster || !painter.device()) {
    svg.render(&painter, target);
    return 0;
  }
  // Only the part of the picture on the device is rasterised.
  const QTransform toDevice = painter.combinedTransform();
  // The target rectangle in device pixels, cut to the device and then to the clip's bounding
  // rectangle mapped the same way.
  QRectF shown = toDevice.mapRect(target) & QRectF(0, 0, painter.device()->width(), painter.device()->height());
  if (painter.hasClipping()) shown &= toDevice.mapRect(painter.clipBoundingRect());
  if (shown.isEmpty()) return 0;
  // Counted as at least one element, so an empty picture still costs the pixels it covers.
  elements = std::max<int64_t>(elements, 1);
  const QRect area = shown.toAlignedRect();
  const int64_t pixels = int64_t(area.width()) * area.height();
  if (elements * area.height() <= kRpMetafileSmoothWork) {
    svg.render(&painter, target);
    return elements * pixels;
  }
  if (elements * pixels <= kRpMetafileDrawWork) {
    RenderAliased(svg, painter, target);
    return elements * pixels;
  }
  // Shrinks both sides by one factor so that elements times image pixels comes to the bound. For
  // example, 100,000 elements over 1000 by 1000 pixels is 10^11 of work; the scale is the square
  // root of 0.08, about 0.283, which gives a 282 by 282 image and about 7.95 * 10^9 of work.
  const double scale = std::sqrt(double(kRpMetafileDrawWork) / double(elements * pixels));
  QImage image(std::max(1, int(area.width() * scale)), std::max(1, int(area.height() * scale)),
               QImage::Format_ARGB32_Premultiplied);
  // Transparent, so whatever the picture leaves undrawn shows what lies below once the image is
  // drawn.
  image.fill(Qt::transparent);
  {
    QPainter small(&image);
    // Maps logical coordinates to device coordinates, then to coordinates relative to the area,
    // then shrinks them to the image, so the picture lands in the image as it would have landed in
    // the area.
    small.setWorldTransform(toDevice * QTransform::fromTranslate(-area.left(), -area.top()) *
                            QTransform::fromScale(double(image.width()) / area.width(),
                                                  double(image.height()) / area.height()));
    RenderAliased(svg, small, target);
  }
  // The image is already in device pixels, so it is drawn with no transform and smoothly stretched
  // back over the area; the painter's clip still applies.
  painter.save();
  painter.resetTransform();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(area), image);
  painter.restore();
  // The work counted is that of the smaller image, not of the area.
  return elements * int64_t(image.width()) * image.height();
}
