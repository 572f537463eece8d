#pragma once
// Drawing a metafile's SVG on a screen or an image within a bound of work.
//
// Qt's antialiased rasteriser takes minutes over one path of a few thousand long,
// crossing edges (such a path is rendered band by band, each band going over the whole
// path), and any rasteriser spends time in proportion to the pixels each shape covers.
// So a metafile is drawn antialiased only while its elements (records and points) times
// the rows it covers stay small; otherwise aliased, as metafiles are played where they
// come from, and when even that would fill more than the bound below, at a lower
// resolution scaled up. Printers and other vector devices receive it whole.
#include <QRectF>
#include <cstdint>

class QPainter;
class QSvgRenderer;

// Elements times rows drawn antialiased: about two seconds on one core for a path whose
// every edge crosses the picture, far less for ordinary shapes.
constexpr int64_t kRpMetafileSmoothWork = 200 * 1000;
// Elements times pixels filled aliased: about two seconds on one core when every element
// covers the whole picture.
constexpr int64_t kRpMetafileDrawWork = int64_t(8) * 1000 * 1000 * 1000;

// Renders `svg` stretched into `target`; returns the work spent rasterising (elements
// times pixels; 0 on a vector device).
int64_t rpDrawMetafile(QSvgRenderer& svg, int64_t elements, QPainter& painter, const QRectF& target);
