#pragma once
// The form vocabulary of the editor pages: every named control is made through
// makeNamed; captions and their fields in columns; lists placed as high as their rows;
// page controls with tabs of one size.

#include "core/FieldTables.h"

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTabWidget>

#include <span>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class ValidatedEdit;

// The name a control is known by to screen readers, made from its control name:
// "lbSoldiers" gives "Soldiers", "imgSmallScout" "Small Scout picture"; empty for a
// name without a field's or picture's prefix.
QString accessibleNameOf(const QString &objectName);

template <typename T, typename... Args> T *makeNamed(QWidget *parent, const QString &name, Args &&...args)
{
    auto *w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    // A caption or a call of the editor may give a better name later.
    w->setAccessibleName(accessibleNameOf(name));
    return w;
}

// The texts of the rows of a fixed list, and of the items of a drop-down list.
QStringList textsOf(std::span<const std::string_view> rows);
QStringList textsOf(std::span<const skel::FieldChoice> items);

// The texts of a fixed table of rows, for lists and drop-down lists.
template <std::size_t N> QStringList textsOf(const char *const (&rows)[N])
{
    QStringList texts;
    texts.reserve(qsizetype(N));
    for (const char *row : rows)
        texts << QString::fromLatin1(row);
    return texts;
}

// Gives the controls of `fields` found among the children of `within` the limits their
// descriptions state: a validated field its least and greatest value (skel::fieldRange,
// never beyond what its bytes hold) and the characters it takes, a name that can be edited
// its length.
void applyFieldLimits(QWidget *within, std::span<const skel::FieldSpec> fields);
void applyFieldLimits(ValidatedEdit *field, const skel::FieldSpec &spec);

// The horizontal centre of each blank-separated word of a caption in its own
// font, relative to the caption's left edge; for placing fields under or over
// the words of a one-line legend.
QList<int> wordCentres(const QLabel *caption);

// Shows a field whose value is only told, never typed: read-only, on the page's own
// background instead of an editable field's white, so that it does not invite typing.
void showAsReadOnly(QLineEdit *field);

// A plain caption label; the field it names, if any, is its buddy, so that keyboard
// and screen-reader users reach the field by it.
QLabel *makeCaption(QWidget *parent, const QString &text, const QRect &geometry, QWidget *buddy = nullptr);

// A label's text colour, through its palette (a style sheet would restyle it through the
// slower style-sheet style); a label of that colour already is left as it is. A total
// above its ceiling, or a room over its size, is red.
void setTextColour(QLabel *label, const QColor &colour);
// The colour of a line that tells the player the game does not count a record.
inline const QColor NoticeColour(0xb0, 0x30, 0x00);

// Makes the tabs of a page control as wide as their captions with `padding` pixels
// on each side (a style sheet would restyle every control on its pages through the
// slower style-sheet style).
void setTabPadding(QTabWidget *tabs, int padding);

// A page control whose tabs all have one fixed size.
class FixedTabWidget : public QTabWidget {
    Q_OBJECT
public:
    FixedTabWidget(QSize tabSize, QWidget *parent = nullptr);
};

// A column of captioned controls, one row every `step` pixels from `origin` of
// `parent`: each caption on the left of its control, or above it. Every field gets
// its caption (without the colon) as its accessible name.
class FormColumn {
public:
    // Captions on the left, `captionWidth` wide, fields `fieldWidth` wide after them.
    FormColumn(QWidget *parent, QPoint origin, int captionWidth, int fieldWidth, int step = 24);
    // Captions above their fields.
    static FormColumn captionsAbove(QWidget *parent, QPoint origin, int fieldWidth, int step);

    // A field of its own width, or the column's when `width` is 0.
    ValidatedEdit *number(const QString &name, const QString &caption, int width = 0);
    QLineEdit *text(const QString &name, const QString &caption, int width = 0);
    // A drop-down list without typing and without a selected item.
    QComboBox *dropDown(const QString &name, const QString &caption, const QStringList &items, int width = 0);
    QCheckBox *check(const QString &name, const QString &caption);
    QLabel *heading(const QString &text);
    // Leaves `pixels` of room before the next row.
    void skip(int pixels) { m_y += pixels; }

    // The place of the last control made, and the y just below the last row.
    QRect last() const { return m_last; }
    int bottom() const { return m_y; }

private:
    template <typename Field> Field *add(Field *field, const QString &caption, int width, int height);

    QWidget *m_parent;
    int m_x;
    int m_y;
    int m_captionWidth; // 0 for captions above the fields
    int m_fieldWidth;
    int m_step;
    QRect m_last;
};

// Places a list of fixed rows at `topLeft`, exactly as high as its rows.
void placeList(QListWidget *list, QPoint topLeft, int width);
