#include "app/Widgets.h"

#include "app/Messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTabBar>

ChoiceList::ChoiceList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ChoiceList::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() == currentRow())
        emit rowChosen(index.row());
}

void ChoiceList::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() >= 0 && currentRow() != before)
        emit rowChosen(currentRow());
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

QPixmap renderSvg(const QString &resource, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    return pixmap;
}

QToolButton *makeCommandButton(QWidget *parent, const QString &name, const QString &caption, const QString &glyph)
{
    auto *button = makeNamed<QToolButton>(parent, name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    if (!glyph.isEmpty()) {
        button->setIcon(QIcon(renderSvg(glyph, QSize(16, 16))));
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
    button->setIcon(QIcon(renderSvg(QStringLiteral(":/icons/hint.svg"), QSize(16, 16))));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(20, 20);
    button->setAccessibleName(QStringLiteral("Hint"));
    button->setToolTip(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    QObject::connect(button, &QToolButton::clicked, button, [button, text] { Messages::warning(button, text); });
    return button;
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
