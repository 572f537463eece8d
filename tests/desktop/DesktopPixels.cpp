// Reads pictures the desktop tests took, so a test can tell what the screen showed:
//   desktop_pixels box FILE RRGGBB          the bounding box of the pixels of that colour,
//                                           "x y width height", or "none"
//   desktop_pixels same FILE1 FILE2 X Y W H  exit code 0 when the two pictures have the
//                                           same pixels in that rectangle, 1 when not
#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Box(const QImage& image, QRgb colour) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0)
    std::printf("none\n");
  else
    std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "box") == 0) {
    const QImage image(QString::fromLocal8Bit(argv[2]));
    const QColor colour(QLatin1Char('#') + QString::fromLatin1(argv[3]));
    if (image.isNull() || !colour.isValid()) return 2;
    return Box(image, colour.rgb());
  }
  if (argc == 8 && std::strcmp(argv[1], "same") == 0) {
    const QImage a(QString::fromLocal8Bit(argv[2])), b(QString::fromLocal8Bit(argv[3]));
    if (a.isNull() || b.isNull()) return 2;
    const QRect r(atoi(argv[4]), atoi(argv[5]), atoi(argv[6]), atoi(argv[7]));
    return a.copy(r).convertToFormat(QImage::Format_RGB32) == b.copy(r).convertToFormat(QImage::Format_RGB32) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: desktop_pixels box FILE RRGGBB | same FILE1 FILE2 X Y W H\n");
  return 2;
}
