#include "app/Buttons.h"

#include "app/Commands.h"
#include "app/Form.h"
#include "app/Messages.h"
#include "app/Pictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>

QToolButton *makeCommandButton(QWidget *parent, const Command &command)
{
    auto *button = makeNamed<QToolButton>(parent, command.objectName());
    const QString caption = command.text();
    button->setText(caption);
    // The button takes no focus, so the keyboard reaches it through its shortcut; it
    // fires only while the button is on show.
    const QKeySequence shortcut = command.shortcut();
    if (!shortcut.isEmpty()) {
        const QString keys = shortcut.toString(QKeySequence::NativeText);
        button->setShortcut(shortcut);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(caption, keys));
        button->setAccessibleDescription(QStringLiteral("Shortcut: %1").arg(keys));
    }
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    if (!command.glyph.empty()) {
        button->setIcon(svgIcon(command.glyphResource()));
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
    // A rich-text tooltip wraps at a readable width.
    button->setToolTip(QStringLiteral("<p>%1</p><p>F1 in the field shows it too.</p>")
                           .arg(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toHtmlEscaped()));
    QObject::connect(button, &QToolButton::clicked, button, [button, text] { Messages::warning(button, text); });
    return button;
}

void addHintKey(QToolButton *hint, QWidget *field)
{
    auto *key = new QShortcut(Commands::HintKey.shortcut(), field, hint, &QToolButton::click, Qt::WidgetShortcut);
    key->setObjectName(hint->objectName() + QStringLiteral("Key"));
}

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent) {}

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    // Only a label that takes the focus gets keys: a link reached with Tab.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // A label draws no focus of its own: the keyboard's place is framed.
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}
