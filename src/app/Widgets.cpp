#include "app/Widgets.h"

#include "app/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTabBar>

namespace {

// The rows of a plain text list measured once for each text: the list asks for
// the size of the current and the previous row at every change of the current
// row, and measuring lays the text out anew each time.
class RowSizes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(Qt::DecorationRole).isValid() || index.data(Qt::FontRole).isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        auto found = m_sizes.constFind(text);
        if (found != m_sizes.constEnd())
            return *found;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        m_sizes.insert(text, size);
        return size;
    }

    void forget() { m_sizes.clear(); }

private:
    mutable QHash<QString, QSize> m_sizes;
};

} // namespace

ChoiceList::ChoiceList(QWidget *parent) : SingleChoiceView<QListWidget>(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new RowSizes(this));
}

int ChoiceList::chosenRow() const
{
    const QList<QListWidgetItem *> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : row(chosen.first());
}

void ChoiceList::changeEvent(QEvent *event)
{
    // Rows measured in another font or style are measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        if (auto *rows = dynamic_cast<RowSizes *>(itemDelegate()))
            rows->forget();
    QListWidget::changeEvent(event);
}

void ChoiceList::followGesture(int before, int clicked)
{
    int now = chosenRow();
    if (now < 0 && before >= 0 && before < count())
        now = before;
    if (now < 0)
        return;
    // Qt can leave the highlight on one row and the current row on another (a press
    // on the chosen row released over another one): the highlight is what counts.
    if (currentRow() != now || !item(now)->isSelected())
        setCurrentRow(now);
    if (now != before || now == clicked)
        emit rowChosen(now);
}

void ChoiceList::mousePressEvent(QMouseEvent *event)
{
    const int before = chosenRow();
    const QModelIndex at = indexAt(event->position().toPoint());
    SingleChoiceView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        followGesture(before, at.isValid() ? at.row() : -1);
}

void ChoiceList::mouseMoveEvent(QMouseEvent *event)
{
    const int before = chosenRow();
    SingleChoiceView::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        followGesture(before);
}

void ChoiceList::mouseReleaseEvent(QMouseEvent *event)
{
    const int before = chosenRow();
    SingleChoiceView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        followGesture(before);
}

void ChoiceList::keyPressEvent(QKeyEvent *event)
{
    const int before = chosenRow();
    if (before < 0 && count() > 0) {
        // With nothing chosen yet (the row Qt makes current on focus is not chosen),
        // the first key towards the top or bottom chooses the first or last row.
        int target = -1;
        if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Home)
            target = 0;
        else if (event->key() == Qt::Key_Up || event->key() == Qt::Key_End)
            target = count() - 1;
        if (target >= 0) {
            setCurrentRow(target);
            scrollToItem(item(target));
            event->accept();
            emit rowChosen(target);
            return;
        }
    }
    QListWidget::keyPressEvent(event);
    followGesture(before);
}

SvgPicture::SvgPicture(const QString &resource, QSize size, QWidget *parent)
    : QLabel(parent), m_resource(resource), m_size(size)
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

void SvgPicture::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

namespace {

// Draws an SVG resource over a transparent pixmap of `pixels` device pixels.
QPixmap drawSvg(const QString &resource, QSize pixels)
{
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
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

QPixmap renderSvg(const QString &resource, QSize size)
{
    // Drawn at the screen's pixel density, so that pictures stay crisp on dense screens.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = drawSvg(resource, size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon svgIcon(const QString &resource)
{
    return QIcon(new SvgGlyphEngine(resource));
}

QToolButton *makeCommandButton(QWidget *parent, const QString &name, const QString &caption, const QString &glyph)
{
    auto *button = makeNamed<QToolButton>(parent, name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    if (!glyph.isEmpty()) {
        button->setIcon(svgIcon(glyph));
        // A wider icon box keeps the 16-pixel glyph clear of the caption.
        button->setIconSize(QSize(22, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return button;
}

QToolButton *makeHintButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = makeNamed<QToolButton>(parent, name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(svgIcon(QStringLiteral(":/icons/hint.svg")));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(20, 20);
    button->setAccessibleName(QStringLiteral("Hint"));
    button->setToolTip(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    QObject::connect(button, &QToolButton::clicked, button, [button, text] { Messages::warning(button, text); });
    return button;
}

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

QLabel *makeCaption(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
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

FixedTabWidget::FixedTabWidget(QSize tabSize, QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new FixedTabBar(tabSize, this));
}

namespace {

bool isField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w);
}

// The field a caption stands for: the nearest one to its right on the same row,
// else the nearest one just below it.
QWidget *fieldOf(const QLabel *caption)
{
    const QRect c = caption->geometry();
    QWidget *best = nullptr;
    int bestDistance = 0;
    for (QObject *object : caption->parentWidget()->children()) {
        auto *w = qobject_cast<QWidget *>(object);
        if (!w || !isField(w))
            continue;
        const QRect g = w->geometry();
        int distance = -1;
        if (g.left() >= c.left() && std::abs(g.center().y() - c.center().y()) <= 8)
            distance = g.left() - c.right();
        else if (g.top() >= c.bottom() - 2 && g.top() - c.bottom() <= 24 && std::abs(g.left() - c.left()) <= 12)
            distance = 1000 + g.top() - c.bottom();
        if (distance >= -4 && (!best || distance < bestDistance)) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

// "lbSoldiers" becomes "Soldiers", "imgSmallScout" "Small Scout picture".
QString nameFromObjectName(const QString &objectName)
{
    static const QRegularExpression prefix(QStringLiteral("^(lb|cb|ve|e|tw|sg|img|rg)(?=[A-Z0-9])"));
    const QRegularExpressionMatch m = prefix.match(objectName);
    if (!m.hasMatch())
        return QString();
    QString words = objectName.mid(m.capturedLength());
    static const QRegularExpression wordStart(QStringLiteral("(?<=[a-z])(?=[A-Z0-9])"));
    words.replace(wordStart, QStringLiteral(" "));
    return m.captured(1) == QLatin1String("img") ? words + QStringLiteral(" picture") : words;
}

} // namespace

void nameControlsForAccessibility(QWidget *root)
{
    for (QLabel *caption : root->findChildren<QLabel *>()) {
        const QString text = caption->text().trimmed();
        if (caption->buddy() || !text.endsWith(QLatin1Char(':')) || !caption->parentWidget())
            continue;
        if (QWidget *field = fieldOf(caption)) {
            caption->setBuddy(field);
            if (field->accessibleName().isEmpty())
                field->setAccessibleName(text.chopped(1));
        }
    }
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->accessibleName().isEmpty() || qobject_cast<QAbstractButton *>(w))
            continue;
        const QString name = nameFromObjectName(w->objectName());
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
}
