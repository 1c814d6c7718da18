#include "app/Buttons.h"

#include "app/Form.h"
#include "app/Messages.h"
#include "app/Pictures.h"

#include <QMouseEvent>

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

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
