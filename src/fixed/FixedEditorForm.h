#pragma once
// Building blocks of the fixed-data editors: a column of captioned controls laid
// out top to bottom, and the picture groups whose one place shows at most one
// picture at a time.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QWidget;
class SvgPicture;
class ValidatedEdit;

// Places a caption on the left and its control on the right, one row every `step`
// pixels, starting at `origin` of `parent`.
class FormColumn {
public:
    FormColumn(QWidget *parent, QPoint origin, int captionWidth, int fieldWidth, int step = 24);

    ValidatedEdit *number(const QString &name, const QString &caption);
    // A drop-down list without typing and without a selected item; `width` 0 takes the field width.
    QComboBox *dropDown(const QString &name, const QString &caption, const QStringList &items, int width = 0);
    QCheckBox *check(const QString &name, const QString &caption);
    QLabel *heading(const QString &text);

    // The y just below the last row.
    int bottom() const { return m_y; }

private:
    QRect captionRect() const;

    QWidget *m_parent;
    int m_x;
    int m_y;
    int m_captionWidth;
    int m_fieldWidth;
    int m_step;
};

// Places a list of fixed rows at `topLeft`, exactly as high as its rows.
void placeList(QListWidget *list, QPoint topLeft, int width);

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
