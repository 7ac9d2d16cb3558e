// screen-grab: looks at the X screen of $DISPLAY for the end-to-end tests.
//   screen-grab FILE.png               saves the whole screen
//   screen-grab --save X Y W H FILE    saves a region of it
//   screen-grab --region X Y W H       prints the count of pixels of the lit
//                                      display colour and a hash of the region
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool region = argc == 6 && std::strcmp(argv[1], "--region") == 0;
    const bool save = argc == 7 && std::strcmp(argv[1], "--save") == 0;
    if (argc != 2 && !region && !save) {
        std::fprintf(stderr, "usage: screen-grab FILE.png | --region X Y W H | --save X Y W H FILE.png\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    if (argc == 2) return screen->grabWindow(0).save(argv[1], "PNG") ? 0 : 1;
    if (save)
        return screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]))
                       .save(argv[6], "PNG")
                   ? 0
                   : 1;
    const QImage shot =
        screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    int lit = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) lit += shot.pixelColor(x, y) == QColor(0, 255, 255);
    const QByteArray bytes(reinterpret_cast<const char*>(shot.constBits()), shot.sizeInBytes());
    std::printf("%d %s\n", lit, QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().constData());
    return 0;
}
