#include "app/Buttons.h"

#include "app/Form.h"
#include "app/Messages.h"
#include "app/Pictures.h"

#include <QMouseEvent>
#include <QShortcut>

QToolButton *makeCommandButton(QWidget *parent, const QString &name, const QString &caption, const QString &glyph,
                               const QKeySequence &shortcut)
{
    auto *button = makeNamed<QToolButton>(parent, name);
    button->setText(caption);
    // The button takes no focus, so the keyboard reaches it through its shortcut; it
    // fires only while the button is on show.
    if (!shortcut.isEmpty()) {
        button->setShortcut(shortcut);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(caption, shortcut.toString(QKeySequence::NativeText)));
    }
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
    // A rich-text tooltip wraps at a readable width.
    button->setToolTip(QStringLiteral("<p>%1</p><p>F1 in the field shows it too.</p>")
                           .arg(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toHtmlEscaped()));
    QObject::connect(button, &QToolButton::clicked, button, [button, text] { Messages::warning(button, text); });
    return button;
}

void addHintKey(QToolButton *hint, QWidget *field)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), field, hint, &QToolButton::click, Qt::WidgetShortcut);
    key->setObjectName(hint->objectName() + QStringLiteral("Key"));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
