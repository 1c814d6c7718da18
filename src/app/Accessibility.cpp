#include "app/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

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
