#include "app/ImageList.h"
#include "app/Pictures.h"

ImageList::ImageList(QStringList resources, QSize size)
    : m_resources(std::move(resources)), m_size(size), m_pictures(std::size_t(m_resources.size()))
{
}

const QPixmap &ImageList::picture(int index) const
{
    static const QPixmap none;
    if (index < 0 || index >= count())
        return none;
    QPixmap &picture = m_pictures[std::size_t(index)];
    if (picture.isNull())
        picture = renderSvg(m_resources.at(index), m_size);
    return picture;
}

namespace {

QStringList numbered(const QString &pattern, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << pattern.arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

} // namespace

ImageList makeFacilityImageList()
{
    return ImageList(numbered(QStringLiteral(":/facilities/facility%1.svg"), 21), QSize(30, 30));
}

ImageList makeWeaponImageList()
{
    return ImageList(numbered(QStringLiteral(":/weapons/weapon%1.svg"), 18), QSize(64, 96));
}
