#pragma once
// The text form in which describe_window writes out the window's controls and
// startup_floor reads them back: one line per control, in the order of the widget
// tree (a parent before its children), fields separated by tabs:
//
//   w <id> <parent id> <Qt class> <x>,<y>,<width>,<height> [key=value]...
//
// The window is id 0 with parent -1. The widget a scroll area scrolls carries the key
// `scrolled` and its scroll area as parent. A value escapes backslash, tab, line feed and
// carriage return as \\, \t, \n and \r; a key may repeat (one `item` per row). A
// line "count <Qt class>=<n>..." gives how many widgets of each class the window
// holds in all, Qt's own inner widgets included, so the floor can check that it
// builds the same tree. Only Qt is used here: the floor must not run our code.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

namespace description {

inline const QString Header = QStringLiteral("skelvane-window 1");

inline QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The nearest standard Qt class of a widget: our subclasses are described, and
// rebuilt, as the Qt class they derive from.
inline QString qtClassOf(const QWidget *widget)
{
    for (const QMetaObject *meta = widget->metaObject(); meta; meta = meta->superClass()) {
        const char *name = meta->className();
        if (name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z')
            return QString::fromLatin1(name);
    }
    return QStringLiteral("QWidget");
}

// How many widgets of each Qt class lie below `root`, `root` included.
inline QMap<QString, int> classCounts(QWidget *root)
{
    QMap<QString, int> counts;
    ++counts[qtClassOf(root)];
    for (const QWidget *w : root->findChildren<QWidget *>())
        ++counts[qtClassOf(w)];
    return counts;
}

inline QString countsLine(const QMap<QString, int> &counts)
{
    QString line = QStringLiteral("count");
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        line += QStringLiteral("\t%1=%2").arg(it.key()).arg(it.value());
    return line;
}

// A new widget of a Qt class the description may name; nullptr for any other.
inline QWidget *makeWidget(const QString &qtClass, QWidget *parent)
{
    if (qtClass == QLatin1String("QWidget"))
        return new QWidget(parent);
    if (qtClass == QLatin1String("QFrame"))
        return new QFrame(parent);
    if (qtClass == QLatin1String("QLabel"))
        return new QLabel(parent);
    if (qtClass == QLatin1String("QGroupBox"))
        return new QGroupBox(parent);
    if (qtClass == QLatin1String("QTabWidget"))
        return new QTabWidget(parent);
    if (qtClass == QLatin1String("QListWidget"))
        return new QListWidget(parent);
    if (qtClass == QLatin1String("QTreeWidget"))
        return new QTreeWidget(parent);
    if (qtClass == QLatin1String("QTableWidget"))
        return new QTableWidget(parent);
    if (qtClass == QLatin1String("QComboBox"))
        return new QComboBox(parent);
    if (qtClass == QLatin1String("QLineEdit"))
        return new QLineEdit(parent);
    if (qtClass == QLatin1String("QCheckBox"))
        return new QCheckBox(parent);
    if (qtClass == QLatin1String("QRadioButton"))
        return new QRadioButton(parent);
    if (qtClass == QLatin1String("QToolButton"))
        return new QToolButton(parent);
    if (qtClass == QLatin1String("QPushButton"))
        return new QPushButton(parent);
    if (qtClass == QLatin1String("QScrollArea"))
        return new QScrollArea(parent);
    return nullptr;
}

} // namespace description
