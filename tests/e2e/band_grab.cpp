// band-grab X Y W H R G B: grabs a region of the X screen of $DISPLAY and
// prints how many of its pixels have the colour R G B and a hash of the
// region, so a script can tell whether text of that colour shows and moves.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "colour_count.h"

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: band-grab X Y W H R G B\n");
        return 2;
    }
    int v[7];
    for (int i = 0; i < 7; ++i) v[i] = std::atoi(argv[i + 1]);
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const QImage shot = screen->grabWindow(0, v[0], v[1], v[2], v[3]).toImage().convertToFormat(QImage::Format_RGB32);
    karvo::printColourCount(shot, qRgb(v[4], v[5], v[6]));
    return 0;
}
