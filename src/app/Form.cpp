#include "app/Form.h"

#include "app/ChoiceViews.h"
#include "app/ValidatedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QTabBar>

QList<int> wordCentres(const QLabel *caption)
{
    const QFontMetrics metrics(caption->font());
    const QString text = caption->text();
    QList<int> centres;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text.at(i).isSpace();
        if (!blank && start < 0)
            start = i;
        if (blank && start >= 0) {
            const int left = metrics.horizontalAdvance(text.left(start));
            centres << left + metrics.horizontalAdvance(text.mid(start, i - start)) / 2;
            start = -1;
        }
    }
    return centres;
}

QStringList textsOf(std::span<const std::string_view> rows)
{
    QStringList texts;
    texts.reserve(qsizetype(rows.size()));
    for (std::string_view row : rows)
        texts << QString::fromLatin1(row.data(), qsizetype(row.size()));
    return texts;
}

QStringList textsOf(std::span<const skel::FieldChoice> items)
{
    QStringList texts;
    texts.reserve(qsizetype(items.size()));
    for (const skel::FieldChoice &item : items)
        texts << QString::fromLatin1(item.name.data(), qsizetype(item.name.size()));
    return texts;
}

void applyFieldLimits(ValidatedEdit *field, const skel::FieldSpec &spec)
{
    // No more than its bytes hold, and no less: the record keeps the value shown.
    const skel::FieldRange range = skel::fieldRange(spec);
    field->setMinValue(range.min);
    field->setMaxValue(range.max);
    field->setTypedLength(spec.typed);
}

void showAsReadOnly(QLineEdit *field)
{
    field->setReadOnly(true);
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    field->setPalette(palette);
}

void applyFieldLimits(QWidget *within, std::span<const skel::FieldSpec> fields)
{
    for (const skel::FieldSpec &spec : fields) {
        const QString name = QString::fromLatin1(spec.control.data(), qsizetype(spec.control.size()));
        if (spec.kind == skel::FieldKind::Number) {
            if (auto *field = within->findChild<ValidatedEdit *>(name))
                applyFieldLimits(field, spec);
        } else if (spec.kind == skel::FieldKind::Text && !spec.readOnly) {
            if (auto *field = within->findChild<QLineEdit *>(name))
                field->setMaxLength(spec.width);
        }
    }
}

QString accessibleNameOf(const QString &objectName)
{
    static const QLatin1String prefixes[] = {QLatin1String("img"), QLatin1String("lb"), QLatin1String("cb"),
                                             QLatin1String("ve"),  QLatin1String("tw"), QLatin1String("sg"),
                                             QLatin1String("rg"),  QLatin1String("e")};
    for (QLatin1String prefix : prefixes) {
        if (!objectName.startsWith(prefix) || objectName.size() == prefix.size())
            continue;
        const QChar first = objectName.at(prefix.size());
        if (!first.isUpper() && !first.isDigit())
            continue;
        QString words;
        for (qsizetype i = prefix.size(); i < objectName.size(); ++i) {
            const QChar c = objectName.at(i);
            if (i > prefix.size() && (c.isUpper() || c.isDigit()) && objectName.at(i - 1).isLower())
                words += QLatin1Char(' ');
            words += c;
        }
        return prefix == QLatin1String("img") ? words + QStringLiteral(" picture") : words;
    }
    return QString();
}

void setTextColour(QLabel *label, const QColor &colour)
{
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *makeCaption(QWidget *parent, const QString &text, const QRect &geometry, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

namespace {

class FixedTabBar : public QTabBar {
public:
    FixedTabBar(QSize size, QWidget *parent) : QTabBar(parent), m_size(size) { setExpanding(false); }

protected:
    QSize tabSizeHint(int) const override { return m_size; }
    QSize minimumTabSizeHint(int) const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

namespace {

class TabPaddingStyle : public QProxyStyle {
public:
    explicit TabPaddingStyle(int padding) : m_padding(padding) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 2 * m_padding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_padding;
};

} // namespace

void setTabPadding(QTabWidget *tabs, int padding)
{
    auto *style = new TabPaddingStyle(padding);
    style->setParent(tabs->tabBar());
    tabs->tabBar()->setStyle(style);
}

FixedTabWidget::FixedTabWidget(QSize tabSize, QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new FixedTabBar(tabSize, this));
}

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

FormColumn FormColumn::captionsAbove(QWidget *parent, QPoint origin, int fieldWidth, int step)
{
    return FormColumn(parent, origin, 0, fieldWidth, step);
}

template <typename Field> Field *FormColumn::add(Field *field, const QString &caption, int width, int height)
{
    constexpr int CaptionHeight = 14;
    const int fieldWidth = width > 0 ? width : m_fieldWidth;
    if (m_captionWidth > 0) {
        makeCaption(m_parent, caption, QRect(m_x, m_y + 3, m_captionWidth - 2, CaptionHeight), field);
        m_last = QRect(m_x + m_captionWidth, m_y - (height - 20) / 2, fieldWidth, height);
    } else {
        makeCaption(m_parent, caption, QRect(m_x, m_y, qMax(fieldWidth, m_fieldWidth), CaptionHeight), field);
        m_last = QRect(m_x, m_y + CaptionHeight + 1, fieldWidth, height);
    }
    field->setGeometry(m_last);
    field->setAccessibleName(accessibleText(caption));
    m_y += m_step;
    return field;
}

ValidatedEdit *FormColumn::number(const QString &name, const QString &caption, int width)
{
    return add(makeNamed<ValidatedEdit>(m_parent, name), caption, width, 20);
}

QLineEdit *FormColumn::text(const QString &name, const QString &caption, int width)
{
    return add(makeNamed<QLineEdit>(m_parent, name), caption, width, 20);
}

QComboBox *FormColumn::dropDown(const QString &name, const QString &caption, const QStringList &items, int width)
{
    auto *box = makeNamed<ChoiceBox>(m_parent, name);
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setMaxVisibleItems(int(items.size()));
    return add(box, caption, width, 22);
}

QCheckBox *FormColumn::check(const QString &name, const QString &caption)
{
    auto *box = makeNamed<QCheckBox>(m_parent, name, caption);
    m_last = QRect(m_x, m_y, m_captionWidth + m_fieldWidth, 20);
    box->setGeometry(m_last);
    m_y += m_step;
    return box;
}

QLabel *FormColumn::heading(const QString &text)
{
    m_last = QRect(m_x, m_y + 3, m_captionWidth + m_fieldWidth, 14);
    QLabel *label = makeCaption(m_parent, text, m_last);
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
