#pragma once
// The program's pictures, drawn from its own SVG pictures: single pictures, groups of
// pictures that share one place and show at most one, and button glyphs.

#include "app/Buttons.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

// A picture drawn from one of the program's SVG pictures at a fixed size. It is
// rendered the first time it is shown, so hidden pictures cost nothing at start.
// A click on it is told, as on a link.
class SvgPicture : public ClickLabel {
    Q_OBJECT
public:
    SvgPicture(const QString &resource, QSize size, QWidget *parent = nullptr);
    const QString &resource() const { return m_resource; }
    void setResource(const QString &resource);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_resource;
    QSize m_size;
    bool m_rendered = false;
};

// Renders an SVG resource into a pixmap of exactly `size`, transparent around it.
QPixmap renderSvg(const QString &resource, QSize size);

// An icon drawn from an SVG resource when it is first shown, at the size and
// pixel density asked for.
QIcon svgIcon(const QString &resource);

// The resources `pattern` names for the rows 1 to `count`, each number written with
// at least `digits` digits.
QStringList numberedPictures(const QString &pattern, qsizetype count, int digits);

// One place on a page with a picture per list row, all stacked at `geometry` and
// hidden at first. `resources` gives row k's picture, `names` its control name.
class PictureGroup {
public:
    PictureGroup(QWidget *parent, const QStringList &names, const QStringList &resources, const QRect &geometry);

    // Hides every picture, then shows the one of `row` (from 0).
    void showOnly(int row);
    const std::vector<SvgPicture *> &pictures() const { return m_pictures; }

private:
    std::vector<SvgPicture *> m_pictures;
};
