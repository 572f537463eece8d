// Saves what the X display shows, the whole screen or one window, as a PNG file:
// desktop_shot FILE [WINDOW-ID]. The desktop tests look at the real program through it.
//
//   desktop_shot runs FILE X    reads a saved picture down the column of pixels at X
//                               and prints each run of one colour as "TOP HEIGHT #rrggbb"
//   desktop_shot pixel FILE X Y prints the colour at (X, Y) as "#rrggbb"
//   desktop_shot box FILE RRGGBB the bounding box of the pixels of that colour as
//                               "X Y WIDTH HEIGHT", or "none"
//   desktop_shot same FILE1 FILE2 X Y W H
//                               exit code 0 when the two pictures have the same pixels
//                               in that rectangle, 1 when not
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QImage Load(const char* file) {
  QImage image(QString::fromLocal8Bit(file));
  if (image.isNull()) std::fprintf(stderr, "desktop_shot: could not read %s\n", file);
  return image;
}

int Runs(const char* file, int x) {
  const QImage image = Load(file);
  if (image.isNull() || x < 0 || x >= image.width()) return 1;
  int top = 0;
  for (int y = 1; y <= image.height(); ++y) {
    if (y < image.height() && image.pixel(x, y) == image.pixel(x, top)) continue;
    std::printf("%d %d %s\n", top, y - top, qPrintable(QColor(image.pixel(x, top)).name()));
    top = y;
  }
  return 0;
}

int Pixel(const char* file, int x, int y) {
  const QImage image = Load(file);
  if (image.isNull() || !image.rect().contains(x, y)) return 1;
  std::printf("%s\n", qPrintable(QColor(image.pixel(x, y)).name()));
  return 0;
}

int Box(const char* file, const char* colourName) {
  const QImage image = Load(file);
  const QColor colour(QLatin1Char('#') + QString::fromLatin1(colourName));
  if (image.isNull() || !colour.isValid()) return 1;
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF)) {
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

int Same(const char* fileA, const char* fileB, const QRect& r) {
  const QImage a = Load(fileA), b = Load(fileB);
  if (a.isNull() || b.isNull()) return 2;
  return a.copy(r).convertToFormat(QImage::Format_RGB32) == b.copy(r).convertToFormat(QImage::Format_RGB32) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Reading a saved picture needs no display.
  if (argc == 4 && std::strcmp(argv[1], "runs") == 0) return Runs(argv[2], std::atoi(argv[3]));
  if (argc == 5 && std::strcmp(argv[1], "pixel") == 0) return Pixel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (argc == 4 && std::strcmp(argv[1], "box") == 0) return Box(argv[2], argv[3]);
  if (argc == 8 && std::strcmp(argv[1], "same") == 0)
    return Same(argv[2], argv[3], QRect(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])));
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: desktop_shot FILE [WINDOW-ID]\n");
    return 2;
  }
  const WId window = argc > 2 ? WId(QByteArray(argv[2]).toULongLong(nullptr, 0)) : 0;
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "desktop_shot: could not save %s\n", argv[1]);
    return 1;
  }
  return 0;
}
