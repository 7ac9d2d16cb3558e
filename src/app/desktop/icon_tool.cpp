// Draws the program's icon: writes the SVG and the PNGs at the sizes the
// desktop asks for, all from one list of shapes so they always agree.
//   karvo-icon OUTDIR  ->  OUTDIR/karvo.svg, OUTDIR/karvo-48.png, OUTDIR/karvo-256.png
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

constexpr double kCanvas = 256;  // the drawing's own units

struct Shape {
    enum Kind { Ring, Ellipse, Rect, Polygon } kind;
    std::vector<double> v;  // Ring: cx cy outer inner; Ellipse: cx cy rx ry; Rect: x y w h; Polygon: x y ...
    const char* fill;
    const char* stroke = nullptr;
    double strokeWidth = 0;
};

// The window's icon as the desktop shows it: a silver disc with its hub and
// hole, and two beamed notes in the display's cyan. Same places and colours
// as the icon the program draws for its window, in flat fills.
const std::vector<Shape> kShapes = {
    {Shape::Ring, {128, 128, 117.76, 14.13}, "#dcdce2", "#6e6e78", 5.33},
    {Shape::Ring, {128, 128, 35.33, 14.13}, "#c8c8cd", "#9696a0", 4},
    {Shape::Ellipse, {153.6, 189.44, 28.16, 21.96}, "#0096aa"},
    {Shape::Ellipse, {215.04, 168.96, 28.16, 21.96}, "#0096aa"},
    {Shape::Rect, {170.24, 76.8, 11.52, 112.64}, "#0096aa"},
    {Shape::Rect, {231.68, 56.32, 11.52, 112.64}, "#0096aa"},
    {Shape::Polygon, {170.24, 76.8, 243.2, 56.32, 243.2, 76.8, 170.24, 97.28}, "#0096aa"},
};

QPainterPath path(const Shape& s) {
    QPainterPath p;
    p.setFillRule(Qt::OddEvenFill);
    const auto& v = s.v;
    switch (s.kind) {
        case Shape::Ring:
            p.addEllipse(QPointF(v[0], v[1]), v[2], v[2]);
            p.addEllipse(QPointF(v[0], v[1]), v[3], v[3]);
            break;
        case Shape::Ellipse:
            p.addEllipse(QPointF(v[0], v[1]), v[2], v[3]);
            break;
        case Shape::Rect:
            p.addRect(v[0], v[1], v[2], v[3]);
            break;
        case Shape::Polygon: {
            QPolygonF poly;
            for (size_t i = 0; i + 1 < v.size(); i += 2) poly << QPointF(v[i], v[i + 1]);
            p.addPolygon(poly);
            p.closeSubpath();
            break;
        }
    }
    return p;
}

QString svgElement(const Shape& s) {
    const auto& v = s.v;
    QString style = QStringLiteral("fill=\"%1\"").arg(QLatin1String(s.fill));
    if (s.stroke)
        style += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(QLatin1String(s.stroke)).arg(s.strokeWidth);
    switch (s.kind) {
        case Shape::Ring:
            // Two circles, the inner one cut out.
            return QStringLiteral(
                       "<path fill-rule=\"evenodd\" %5 d=\"M %1 %2 a %3 %3 0 1 0 0.001 0 Z M %1 %4 a %6 %6 0 1 0 0.001 "
                       "0 Z\"/>")
                .arg(v[0])
                .arg(v[1] - v[2])
                .arg(v[2])
                .arg(v[1] - v[3])
                .arg(style)
                .arg(v[3]);
        case Shape::Ellipse:
            return QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" %5/>")
                .arg(v[0])
                .arg(v[1])
                .arg(v[2])
                .arg(v[3])
                .arg(style);
        case Shape::Rect:
            return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" %5/>")
                .arg(v[0])
                .arg(v[1])
                .arg(v[2])
                .arg(v[3])
                .arg(style);
        case Shape::Polygon: {
            QStringList points;
            for (size_t i = 0; i + 1 < v.size(); i += 2) points << QStringLiteral("%1,%2").arg(v[i]).arg(v[i + 1]);
            return QStringLiteral("<polygon points=\"%1\" %2/>").arg(points.join(u' '), style);
        }
    }
    return {};
}

bool writeSvg(const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kCanvas << "\" height=\"" << kCanvas
      << "\" viewBox=\"0 0 " << kCanvas << ' ' << kCanvas << "\">\n";
    for (const Shape& shape : kShapes) s << "  " << svgElement(shape) << '\n';
    s << "</svg>\n";
    return s.status() == QTextStream::Ok;
}

bool writePng(const QString& file, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kCanvas, size / kCanvas);
    for (const Shape& shape : kShapes) {
        const QPainterPath outline = path(shape);
        p.fillPath(outline, QColor(QLatin1String(shape.fill)));
        if (shape.stroke) p.strokePath(outline, QPen(QColor(QLatin1String(shape.stroke)), shape.strokeWidth));
    }
    p.end();
    return image.save(file, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: karvo-icon OUTDIR\n");
        return 1;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = writeSvg(dir + QStringLiteral("/karvo.svg"));
    for (int size : {48, 256}) ok = writePng(dir + QStringLiteral("/karvo-%1.png").arg(size), size) && ok;
    if (!ok) std::fprintf(stderr, "karvo-icon: cannot write the icons to %s\n", argv[1]);
    return ok ? 0 : 1;
}
