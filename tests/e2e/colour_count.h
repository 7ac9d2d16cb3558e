#pragma once
// What the screen tools print of a picture: how many of its pixels have one
// colour and a hash of all of them, so that a script can tell whether text
// of that colour shows and moves.
#include <QCryptographicHash>
#include <QImage>
#include <cstdio>

namespace karvo {

// `image` is RGB32.
inline void printColourCount(const QImage& image, QRgb colour) {
    long count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
    const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    std::printf("%ld %s\n", count, QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().constData());
}

}  // namespace karvo
