#include "fixed/FixedEditorForm.h"

#include "app/ValidatedEdit.h"
#include "app/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace {

// The caption without its colon or question mark, for screen readers.
QString accessibleText(const QString &caption)
{
    QString text = caption;
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('?')))
        text.chop(1);
    return text;
}

} // namespace

FormColumn::FormColumn(QWidget *parent, QPoint origin, int captionWidth, int fieldWidth, int step)
    : m_parent(parent), m_x(origin.x()), m_y(origin.y()), m_captionWidth(captionWidth), m_fieldWidth(fieldWidth),
      m_step(step)
{
}

QRect FormColumn::captionRect() const
{
    return QRect(m_x, m_y + 3, m_captionWidth - 4, 14);
}

ValidatedEdit *FormColumn::number(const QString &name, const QString &caption)
{
    makeCaption(m_parent, caption, captionRect());
    auto *field = makeNamed<ValidatedEdit>(m_parent, name);
    field->setGeometry(m_x + m_captionWidth, m_y, m_fieldWidth, 20);
    field->setAccessibleName(accessibleText(caption));
    m_y += m_step;
    return field;
}

QComboBox *FormColumn::dropDown(const QString &name, const QString &caption, const QStringList &items, int width)
{
    makeCaption(m_parent, caption, captionRect());
    auto *box = makeNamed<QComboBox>(m_parent, name);
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setMaxVisibleItems(int(items.size()));
    box->setGeometry(m_x + m_captionWidth, m_y - 1, width > 0 ? width : m_fieldWidth, 22);
    box->setAccessibleName(accessibleText(caption));
    m_y += m_step;
    return box;
}

QCheckBox *FormColumn::check(const QString &name, const QString &caption)
{
    auto *box = makeNamed<QCheckBox>(m_parent, name, caption);
    box->setGeometry(m_x, m_y, m_captionWidth + m_fieldWidth, 20);
    m_y += m_step;
    return box;
}

QLabel *FormColumn::heading(const QString &text)
{
    QLabel *label = makeCaption(m_parent, text, QRect(m_x, m_y + 3, m_captionWidth + m_fieldWidth, 14));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    m_y += m_step;
    return label;
}

void placeList(QListWidget *list, QPoint topLeft, int width)
{
    list->setGeometry(QRect(topLeft, QSize(width, list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth())));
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
