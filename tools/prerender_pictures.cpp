// skelvane-prerender SVG WIDTH HEIGHT RATIO OUT
//
// Draws one of the program's SVG pictures at WIDTH x HEIGHT logical pixels (0 x 0: the
// picture's own size) and the pixel density RATIO, and writes the premultiplied ARGB
// pixels, row after row, to OUT, or a PNG when OUT ends in .png. The build runs it for
// the pictures on show when the window opens, so that the program shows them without
// parsing and drawing SVG at start, and, for a Qt without Qt Svg, for every picture.
//
// skelvane-prerender --ico OUT PNG...
//
// Packs PNG pictures of the program's icon, one per size, into the Windows icon file OUT.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

void putLittle(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// A Windows icon file: its header, one entry per picture, then the pictures as PNG, as
// Windows reads them since Vista.
int writeIcon(const QString &out, const QStringList &pngs)
{
    QList<QByteArray> pictures;
    QList<QSize> sizes;
    for (const QString &png : pngs) {
        QFile file(png);
        const QImage image(png);
        if (!file.open(QIODevice::ReadOnly) || image.isNull() || image.width() > 256 || image.height() > 256) {
            std::fprintf(stderr, "skelvane-prerender: cannot take %s into an icon\n", qPrintable(png));
            return 1;
        }
        pictures << file.readAll();
        sizes << image.size();
    }
    QByteArray icon;
    putLittle(icon, 0, 2); // reserved
    putLittle(icon, 1, 2); // an icon, not a cursor
    putLittle(icon, quint32(pictures.size()), 2);
    quint32 offset = 6 + 16 * quint32(pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        putLittle(icon, quint32(sizes[i].width() % 256), 1); // 256 is written as 0
        putLittle(icon, quint32(sizes[i].height() % 256), 1);
        putLittle(icon, 0, 1);  // no palette
        putLittle(icon, 0, 1);  // reserved
        putLittle(icon, 1, 2);  // colour planes
        putLittle(icon, 32, 2); // bits per pixel
        putLittle(icon, quint32(pictures[i].size()), 4);
        putLittle(icon, offset, 4);
        offset += quint32(pictures[i].size());
    }
    for (const QByteArray &picture : std::as_const(pictures))
        icon += picture;
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(icon) != icon.size()) {
        std::fprintf(stderr, "skelvane-prerender: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--ico"))
        return writeIcon(args[2], args.mid(3));
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: skelvane-prerender SVG WIDTH HEIGHT RATIO OUT\n"
                             "       skelvane-prerender --ico OUT PNG...\n");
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
