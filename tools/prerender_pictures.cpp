// skelvane-prerender SVG WIDTH HEIGHT RATIO OUT
//
// Draws one of the program's SVG pictures at WIDTH x HEIGHT logical pixels (0 x 0: the
// picture's own size) and the pixel density RATIO, and writes the premultiplied ARGB
// pixels, row after row, to OUT, or a PNG when OUT ends in .png. The build runs it for
// the pictures on show when the window opens, so that the program shows them without
// parsing and drawing SVG at start, and, for a Qt without Qt Svg, for every picture.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: skelvane-prerender SVG WIDTH HEIGHT RATIO OUT\n");
        return 2;
    }
    const int ratio = args[4].toInt();
    QSvgRenderer renderer(args[1]);
    QSize pixels(args[2].toInt() * ratio, args[3].toInt() * ratio);
    if (pixels.isNull())
        pixels = renderer.defaultSize() * ratio;
    if (!renderer.isValid() || pixels.isEmpty()) {
        std::fprintf(stderr, "skelvane-prerender: cannot draw %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    if (args[5].endsWith(QLatin1String(".png"))) {
        if (!image.save(args[5], "PNG")) {
            std::fprintf(stderr, "skelvane-prerender: cannot write %s\n", qPrintable(args[5]));
            return 1;
        }
        return 0;
    }
    QFile out(args[5]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()) != image.sizeInBytes()) {
        std::fprintf(stderr, "skelvane-prerender: cannot write %s\n", qPrintable(args[5]));
        return 1;
    }
    return 0;
}
