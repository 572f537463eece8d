// Saves what the X display shows, the whole screen or one window, as a PNG file:
// desktop_shot FILE [WINDOW-ID]. The desktop tests look at the real program through it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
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
