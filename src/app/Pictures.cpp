#include "app/Pictures.h"

#include "app/Form.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#if SKELVANE_SVG
#include <QSvgRenderer>
#endif

SvgPicture::SvgPicture(const QString &resource, QSize size, QWidget *parent)
    : ClickLabel(parent), m_resource(resource), m_size(size)
{
    setAlignment(Qt::AlignCenter);
}

void SvgPicture::setResource(const QString &resource)
{
    m_resource = resource;
    m_rendered = false;
    if (isVisible())
        setPixmap(renderSvg(m_resource, m_size)), m_rendered = true;
}

void SvgPicture::showEvent(QShowEvent *event)
{
    if (!m_rendered) {
        setPixmap(renderSvg(m_resource, m_size));
        m_rendered = true;
    }
    QLabel::showEvent(event);
}

namespace {

// Draws an SVG resource over a transparent pixmap of `pixels` device pixels.
QPixmap drawSvg(const QString &resource, QSize pixels)
{
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
#if SKELVANE_SVG
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
#else
    // A Qt without Qt Svg: the build drew ":/icons/x.svg" at three times its size into
    // ":/drawn/icons/x.png", scaled here to the size asked for.
    const QImage drawn(QStringLiteral(":/drawn/%1.png").arg(resource.mid(2).chopped(4)));
    if (!drawn.isNull()) {
        QPainter painter(&pixmap);
        painter.drawImage(QPoint(0, 0), drawn.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
#endif
    return pixmap;
}

// An icon drawn from an SVG resource only when a size of it is first asked for:
// building a button reads no file, and each size and state is drawn once.
class SvgGlyphEngine : public QIconEngine {
public:
    explicit SvgGlyphEngine(const QString &resource) : m_resource(resource) {}

    QIconEngine *clone() const override { return new SvgGlyphEngine(*this); }
    QString key() const override { return QStringLiteral("SvgGlyphEngine"); }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        if (size.isEmpty())
            return QPixmap();
        const QString key = QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(int(mode));
        auto found = m_drawn.constFind(key);
        if (found != m_drawn.constEnd())
            return *found;
        QPixmap pixmap;
        if (mode == QIcon::Normal) {
            pixmap = drawSvg(m_resource, size);
        } else {
            // Greyed or highlighted by the style from the normal picture.
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, this->pixmap(size, QIcon::Normal, {}), &option);
        }
        m_drawn.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

private:
    QString m_resource;
    QHash<QString, QPixmap> m_drawn;
};

} // namespace

namespace {

// The pixels the build drew for a picture at this size and density, if it did:
// ":/welcome/ufo1.svg" at 320 x 180 and density 1 is ":/prerendered/welcome/ufo1-320x180@1.argb".
QImage prerendered(const QString &resource, QSize pixels, int ratio)
{
    if (!resource.startsWith(QLatin1String(":/")) || !resource.endsWith(QLatin1String(".svg")))
        return QImage();
    const QString name = QStringLiteral(":/prerendered/%1-%2x%3@%4.argb")
                             .arg(resource.mid(2).chopped(4))
                             .arg(pixels.width() / ratio)
                             .arg(pixels.height() / ratio)
                             .arg(ratio);
    const QResource data(name);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    if (!data.isValid() || data.compressionAlgorithm() != QResource::NoCompression ||
        data.size() != rowBytes * pixels.height())
        return QImage();
    // The resource's bytes are used where they lie: nothing is decoded or copied.
    return QImage(data.data(), pixels.width(), pixels.height(), rowBytes, QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QPixmap renderSvg(const QString &resource, QSize size)
{
    // Drawn at the screen's pixel density, so that pictures stay crisp on dense screens.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap;
    if (ratio == qreal(int(ratio))) {
        const QImage ready = prerendered(resource, size * ratio, int(ratio));
        if (!ready.isNull())
            pixmap = QPixmap::fromImage(ready);
    }
    if (pixmap.isNull())
        pixmap = drawSvg(resource, size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon svgIcon(const QString &resource)
{
    return QIcon(new SvgGlyphEngine(resource));
}

QStringList numberedPictures(const QString &pattern, qsizetype count, int digits)
{
    QStringList out;
    for (qsizetype i = 1; i <= count; ++i)
        out << pattern.arg(i, digits, 10, QLatin1Char('0'));
    return out;
}

PictureGroup::PictureGroup(QWidget *parent, const QStringList &names, const QStringList &resources,
                           const QRect &geometry)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *picture = makeNamed<SvgPicture>(parent, names.at(i), resources.at(i), geometry.size());
        picture->setGeometry(geometry);
        picture->hide();
        m_pictures.push_back(picture);
    }
}

void PictureGroup::showOnly(int row)
{
    for (SvgPicture *picture : m_pictures)
        picture->hide();
    if (row >= 0 && row < int(m_pictures.size()))
        m_pictures[std::size_t(row)]->show();
}
