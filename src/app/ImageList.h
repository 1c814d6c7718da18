#pragma once
// A numbered list of same-sized pictures drawn from the program's SVG pictures,
// rendered once on first use.

#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <vector>

class ImageList {
public:
    ImageList(QStringList resources, QSize size);
    int count() const { return int(m_resources.size()); }
    QSize size() const { return m_size; }
    // Picture `index`; a null pixmap for a number without a picture.
    const QPixmap &picture(int index) const;

private:
    QStringList m_resources;
    QSize m_size;
    mutable std::vector<QPixmap> m_pictures;
};

// The 21 facility pictures (30 x 30): 0 to 19 as the facility values, 20 the empty cell.
ImageList makeFacilityImageList();
// The 18 weapon pictures (64 x 96), one per row of the Weapons list.
ImageList makeWeaponImageList();
