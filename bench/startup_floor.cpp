// The floor of start-up: the editor's window rebuilt from the description that
// describe_window wrote, as plain Qt widgets of the same classes, parents,
// geometry, texts, fonts, rows, tab captions, visibility and enabled state, with
// none of the program's code (this program links only Qt). It shows the window
// and quits once the event loop is idle, as the window's own start-up benchmark
// does, so the difference between the two is what the program adds to what Qt
// itself costs for this window.
//
// Usage: startup_floor FILE [--verify] [--style-sheets]
//   --verify        report whether the rebuilt window holds as many widgets of
//                   each Qt class as the window did (exit 3 if not)
//   --style-sheets  also set the window's style sheets, to see what they cost

#include "WidgetDescription.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

using description::unescape;

int toInt(QStringView text)
{
    return text.toInt();
}

// Comma-separated numbers, e.g. a geometry "4,8,110,30".
QList<int> numbers(QStringView text)
{
    QList<int> out;
    for (QStringView part : text.split(u','))
        out << part.toInt();
    return out;
}

class Builder {
public:
    explicit Builder(bool styleSheets) : m_styleSheets(styleSheets) {}

    // Builds one widget from its line; false (with a message) on a line it cannot read.
    bool widget(QStringView line)
    {
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() < 5 || fields[0] != u"w") {
            std::fprintf(stderr, "startup_floor: unreadable line: %s\n", qPrintable(line.toString()));
            return false;
        }
        const int parentId = toInt(fields[2]);
        QWidget *parent =
            parentId >= 0 && parentId < int(m_widgets.size()) ? m_widgets[std::size_t(parentId)] : nullptr;
        if (parentId >= 0 && !parent) {
            std::fprintf(stderr, "startup_floor: no widget %d before its child\n", parentId);
            return false;
        }
        QWidget *w = description::makeWidget(fields[3].toString(), parent);
        if (!w) {
            std::fprintf(stderr, "startup_floor: no Qt class %s\n", qPrintable(fields[3].toString()));
            return false;
        }
        m_widgets.push_back(w);
        const QList<int> g = numbers(fields[4]);
        bool page = false;
        for (qsizetype i = 5; i < fields.size(); ++i) {
            const qsizetype eq = fields[i].indexOf(u'=');
            const QStringView key = eq < 0 ? fields[i] : fields[i].left(eq);
            const QStringView value = eq < 0 ? QStringView() : fields[i].mid(eq + 1);
            if (key != u"item")
                flushItems(w);
            if (key == u"page") {
                // A page goes into its tab widget before its controls are made, as a page control's page does.
                static_cast<QTabWidget *>(parent)->addTab(w, unescape(value));
                page = true;
            } else if (!apply(w, key, value)) {
                std::fprintf(stderr, "startup_floor: unknown property %s\n", qPrintable(key.toString()));
                return false;
            }
            // Geometry once the font is set, as the window sets its font before anything else.
            if (i == 5 || key == u"font")
                place(w, g, page);
        }
        flushItems(w);
        place(w, g, page);
        return true;
    }

    // What can only be set once every widget is made.
    void finish()
    {
        for (const auto &[label, buddy] : m_buddies) {
            if (buddy >= 0 && buddy < int(m_widgets.size()))
                label->setBuddy(m_widgets[std::size_t(buddy)]);
        }
        for (const auto &[tabs, index] : m_currentTabs)
            tabs->setCurrentIndex(index);
    }

    QWidget *window() const { return m_widgets.empty() ? nullptr : m_widgets.front(); }

private:
    void place(QWidget *w, const QList<int> &g, bool page)
    {
        if (m_placed == w || page || g.size() != 4)
            return;
        m_placed = w;
        if (w->isWindow())
            w->resize(g[2], g[3]);
        else
            w->setGeometry(g[0], g[1], g[2], g[3]);
    }

    void flushItems(QWidget *w)
    {
        if (m_items.isEmpty())
            return;
        if (auto *box = qobject_cast<QComboBox *>(w))
            box->addItems(m_items);
        else if (auto *list = qobject_cast<QListWidget *>(w))
            list->addItems(m_items);
        m_items.clear();
    }

    QPixmap blank(const QList<int> &size)
    {
        QPixmap pixmap(size.value(0), size.value(1));
        pixmap.fill(Qt::darkGray);
        return pixmap;
    }

    bool apply(QWidget *w, QStringView key, QStringView value)
    {
        if (key == u"name") {
            w->setObjectName(unescape(value));
        } else if (key == u"hidden") {
            w->hide();
        } else if (key == u"disabled") {
            w->setEnabled(false);
        } else if (key == u"title") {
            w->setWindowTitle(unescape(value));
        } else if (key == u"fixed") {
            const QList<int> s = numbers(value);
            w->setFixedSize(s.value(0), s.value(1));
        } else if (key == u"font") {
            // pixel size, point size, weight, italic, underline, family
            const QList<QStringView> f = value.split(u',');
            if (f.size() < 6)
                return false;
            // The family is last, so it may hold commas.
            qsizetype familyStart = 0;
            for (int i = 0; i < 5; ++i)
                familyStart += f[i].size() + 1;
            QFont font(unescape(value.mid(familyStart)));
            if (f[0].toInt() > 0)
                font.setPixelSize(f[0].toInt());
            else
                font.setPointSizeF(f[1].toDouble());
            font.setWeight(QFont::Weight(f[2].toInt()));
            font.setItalic(f[3] == u"1");
            font.setUnderline(f[4] == u"1");
            w->setFont(font);
        } else if (key == u"color") {
            const qsizetype comma = value.indexOf(u',');
            QPalette palette = w->palette();
            palette.setColor(QPalette::ColorRole(value.left(comma).toInt()), QColor(value.mid(comma + 1)));
            w->setPalette(palette);
        } else if (key == u"cursor") {
            w->setCursor(Qt::CursorShape(toInt(value)));
        } else if (key == u"focus") {
            w->setFocusPolicy(Qt::FocusPolicy(toInt(value)));
        } else if (key == u"tooltip") {
            w->setToolTip(unescape(value));
        } else if (key == u"accname") {
            w->setAccessibleName(unescape(value));
        } else if (key == u"stylesheet") {
            if (m_styleSheets)
                w->setStyleSheet(unescape(value));
        } else if (key == u"frame") {
            const QList<int> f = numbers(value);
            auto *frame = static_cast<QFrame *>(w);
            frame->setFrameStyle(f.value(0));
            frame->setLineWidth(f.value(1));
            frame->setMidLineWidth(f.value(2));
        } else {
            return applyToClass(w, key, value);
        }
        return true;
    }

    bool applyToClass(QWidget *w, QStringView key, QStringView value)
    {
        auto *label = qobject_cast<QLabel *>(w);
        auto *button = qobject_cast<QAbstractButton *>(w);
        auto *group = qobject_cast<QGroupBox *>(w);
        auto *edit = qobject_cast<QLineEdit *>(w);
        auto *box = qobject_cast<QComboBox *>(w);
        auto *list = qobject_cast<QListWidget *>(w);
        auto *tree = qobject_cast<QTreeWidget *>(w);
        auto *table = qobject_cast<QTableWidget *>(w);
        auto *tabs = qobject_cast<QTabWidget *>(w);
        auto *area = qobject_cast<QAbstractScrollArea *>(w);
        auto *view = qobject_cast<QAbstractItemView *>(w);
        if (key == u"text") {
            const QString text = unescape(value);
            if (label)
                label->setText(text);
            else if (button)
                button->setText(text);
            else if (group)
                group->setTitle(text);
            else if (edit)
                edit->setText(text);
        } else if (key == u"format" && label) {
            label->setTextFormat(Qt::TextFormat(toInt(value)));
        } else if (key == u"wrap" && label) {
            label->setWordWrap(true);
        } else if (key == u"align" && (label || edit)) {
            const auto alignment = Qt::Alignment(toInt(value));
            label ? label->setAlignment(alignment) : edit->setAlignment(alignment);
        } else if (key == u"pixmap" && label) {
            label->setPixmap(blank(numbers(value)));
        } else if (key == u"buddy" && label) {
            m_buddies.push_back({label, toInt(value)});
        } else if (key == u"checkable" && (button || group)) {
            if (button) {
                button->setCheckable(value == u"1");
            } else {
                group->setCheckable(true);
                group->setChecked(value == u"1");
            }
        } else if (key == u"checked" && button) {
            button->setChecked(true);
        } else if (key == u"icon" && button) {
            const QList<int> s = numbers(value);
            button->setIcon(QIcon(blank(s)));
            button->setIconSize(QSize(s.value(0), s.value(1)));
        } else if (key == u"tbstyle" && qobject_cast<QToolButton *>(w)) {
            static_cast<QToolButton *>(w)->setToolButtonStyle(Qt::ToolButtonStyle(toInt(value)));
        } else if (key == u"autoraise" && qobject_cast<QToolButton *>(w)) {
            static_cast<QToolButton *>(w)->setAutoRaise(true);
        } else if (key == u"flat" && group) {
            group->setFlat(true);
        } else if (key == u"readonly" && edit) {
            edit->setReadOnly(true);
        } else if (key == u"maxlen" && edit) {
            edit->setMaxLength(toInt(value));
        } else if (key == u"item" && (box || list)) {
            m_items << unescape(value);
        } else if (key == u"current" && box) {
            box->setCurrentIndex(toInt(value));
        } else if (key == u"current" && list) {
            list->setCurrentRow(toInt(value));
        } else if (key == u"current" && tabs) {
            m_currentTabs.push_back({tabs, toInt(value)});
        } else if (key == u"maxvis" && box) {
            box->setMaxVisibleItems(toInt(value));
        } else if (key == u"editable" && box) {
            box->setEditable(true);
        } else if (key == u"hbar" && area) {
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy(toInt(value)));
        } else if (key == u"vbar" && area) {
            area->setVerticalScrollBarPolicy(Qt::ScrollBarPolicy(toInt(value)));
        } else if (key == u"selection" && view) {
            view->setSelectionMode(QAbstractItemView::SelectionMode(toInt(value)));
        } else if (key == u"edittriggers" && view) {
            view->setEditTriggers(QAbstractItemView::EditTriggers(toInt(value)));
        } else if (key == u"columns" && tree) {
            tree->setColumnCount(toInt(value));
        } else if (key == u"headerhidden" && tree) {
            tree->setHeaderHidden(true);
        } else if (key == u"node" && tree) {
            addNode(tree, value);
        } else if (table && applyToTable(table, key, value)) {
        } else if (key == u"scrollbuttons" && tabs) {
            tabs->setUsesScrollButtons(value == u"1");
        } else if (key == u"elide" && tabs) {
            tabs->setElideMode(Qt::TextElideMode(toInt(value)));
        } else {
            return false;
        }
        return true;
    }

    bool applyToTable(QTableWidget *table, QStringView key, QStringView value)
    {
        if (key == u"rows") {
            table->setRowCount(toInt(value));
        } else if (key == u"cols") {
            table->setColumnCount(toInt(value));
        } else if (key == u"nogrid") {
            table->setShowGrid(false);
        } else if (key == u"cell") {
            const QList<QStringView> c = value.split(u',');
            table->setItem(c[0].toInt(), c[1].toInt(),
                           new QTableWidgetItem(unescape(value.mid(c[0].size() + c[1].size() + 2))));
        } else if (key == u"currentcell") {
            const QList<int> c = numbers(value);
            table->setCurrentCell(c.value(0), c.value(1));
        } else if (key.size() > 1 && (key[0] == u'h' || key[0] == u'v')) {
            QHeaderView *header = key[0] == u'h' ? table->horizontalHeader() : table->verticalHeader();
            const QStringView what = key.mid(1);
            if (what == u"header")
                header->hide();
            else if (what == u"min")
                header->setMinimumSectionSize(toInt(value));
            else if (what == u"section")
                header->setDefaultSectionSize(toInt(value));
            else if (what == u"resize")
                header->setSectionResizeMode(QHeaderView::ResizeMode(toInt(value)));
            else
                return false;
        } else {
            return false;
        }
        return true;
    }

    // A tree node "depth,expanded,texts" under the last node one level up.
    void addNode(QTreeWidget *tree, QStringView value)
    {
        const qsizetype first = value.indexOf(u',');
        const qsizetype second = value.indexOf(u',', first + 1);
        const int depth = value.left(first).toInt();
        QStringList texts;
        for (QStringView text : value.mid(second + 1).split(u'\x1f'))
            texts << unescape(text);
        m_nodes.resize(std::size_t(depth));
        auto *item = depth == 0 ? new QTreeWidgetItem(tree, texts) : new QTreeWidgetItem(m_nodes.back(), texts);
        if (value.mid(first + 1, second - first - 1) == u"1")
            item->setExpanded(true);
        m_nodes.push_back(item);
    }

    bool m_styleSheets;
    std::vector<QWidget *> m_widgets;
    QWidget *m_placed = nullptr;
    QStringList m_items;
    std::vector<QTreeWidgetItem *> m_nodes;
    std::vector<std::pair<QLabel *, int>> m_buddies;
    std::vector<std::pair<QTabWidget *, int>> m_currentTabs;
};

// Compares the rebuilt window's widgets, class by class, with the counts the window gave.
bool verify(QWidget *window, QStringView countsLine)
{
    QMap<QString, int> expected;
    const QList<QStringView> fields = countsLine.split(u'\t');
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qsizetype eq = fields[i].indexOf(u'=');
        expected[fields[i].left(eq).toString()] = fields[i].mid(eq + 1).toInt();
    }
    const QMap<QString, int> built = description::classCounts(window);
    QStringList differences;
    int total = 0;
    for (auto it = built.cbegin(); it != built.cend(); ++it) {
        total += it.value();
        if (expected.value(it.key()) != it.value())
            differences
                << QStringLiteral("%1 %2 (window %3)").arg(it.key()).arg(it.value()).arg(expected.value(it.key()));
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!built.contains(it.key()))
            differences << QStringLiteral("%1 0 (window %2)").arg(it.key()).arg(it.value());
    }
    if (!differences.isEmpty()) {
        std::printf("floor differs from the window in widgets per class: %s\n", qPrintable(differences.join(u", ")));
        return false;
    }
    std::printf("floor holds the window's %d widgets, class by class\n", total);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const bool verifying = args.contains(QStringLiteral("--verify"));
    QStringList files;
    for (const QString &arg : args) {
        if (!arg.startsWith(QLatin1Char('-')))
            files << arg;
    }
    if (files.size() != 1) {
        std::fprintf(stderr, "usage: startup_floor FILE [--verify] [--style-sheets]\n");
        return 2;
    }
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "startup_floor: cannot read %s\n", qPrintable(files.first()));
        return 2;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QList<QStringView> lines = QStringView(text).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 3 || lines[0] != description::Header || !lines[1].startsWith(u"count\t")) {
        std::fprintf(stderr, "startup_floor: %s is no window description\n", qPrintable(files.first()));
        return 2;
    }
    Builder builder(args.contains(QStringLiteral("--style-sheets")));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (!builder.widget(lines[i]))
            return 2;
    }
    builder.finish();
    QWidget *window = builder.window();
    window->show();
    int result = 0;
    // A zero timer fires once the queued events of the start are handled.
    QTimer::singleShot(0, &app, [&] {
        if (verifying && !verify(window, lines[1]))
            result = 3;
        app.quit();
    });
    app.exec();
    delete window;
    return result;
}
