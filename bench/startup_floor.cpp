// The floor of start-up: the editor's window rebuilt from the description that
// describe_window wrote, as plain Qt widgets of the same classes, parents,
// geometry, texts, fonts, rows, tab captions, visibility and enabled state, with
// none of the program's code (this program links only Qt). It shows the window
// and quits once the event loop is idle, as the window's own start-up benchmark
// does, so the difference between the two is what the program adds to what Qt
// itself costs for this window.
//
// The description is read whole first (readDescription) and the widgets built
// after (Builder), so that a profile tells what reading it costs: the floor's
// only work that the window does not do.
//
// Usage: startup_floor FILE [--bare] [--verify] [--style-sheets] [--grab PNG]
//   --bare          build only a bare QWidget of the window's size: the reference
//                   of a Qt program that shows an empty window
//   --verify        report whether the rebuilt window holds as many widgets of
//                   each Qt class as the window did (exit 3 if not)
//   --style-sheets  also set the window's style sheets, to see what they cost
//   --grab PNG      save a picture of the rebuilt window, to set beside the window's

#include "WidgetDescription.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTimer>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

enum class Key {
    Name,
    Page,
    Scrolled,
    Hidden,
    Disabled,
    Title,
    Fixed,
    Font,
    Color,
    Cursor,
    Focus,
    Tooltip,
    AccessibleName,
    StyleSheet,
    Frame,
    Text,
    Format,
    Wrap,
    Align,
    Pixmap,
    Buddy,
    Checkable,
    Checked,
    Icon,
    ToolButtonStyle,
    AutoRaise,
    Flat,
    ReadOnly,
    MaxLength,
    Item,
    Current,
    MaxVisible,
    Editable,
    HorizontalBar,
    VerticalBar,
    Selection,
    EditTriggers,
    Columns,
    HeaderHidden,
    Node,
    Rows,
    Cols,
    NoGrid,
    Cell,
    CurrentCell,
    HHeader,
    HMin,
    HSection,
    HResize,
    VHeader,
    VMin,
    VSection,
    VResize,
    ScrollButtons,
    Elide,
};

const std::unordered_map<std::string_view, Key> &keys()
{
    static const std::unordered_map<std::string_view, Key> table{
        {"name", Key::Name},
        {"page", Key::Page},
        {"scrolled", Key::Scrolled},
        {"hidden", Key::Hidden},
        {"disabled", Key::Disabled},
        {"title", Key::Title},
        {"fixed", Key::Fixed},
        {"font", Key::Font},
        {"color", Key::Color},
        {"cursor", Key::Cursor},
        {"focus", Key::Focus},
        {"tooltip", Key::Tooltip},
        {"accname", Key::AccessibleName},
        {"stylesheet", Key::StyleSheet},
        {"frame", Key::Frame},
        {"text", Key::Text},
        {"format", Key::Format},
        {"wrap", Key::Wrap},
        {"align", Key::Align},
        {"pixmap", Key::Pixmap},
        {"buddy", Key::Buddy},
        {"checkable", Key::Checkable},
        {"checked", Key::Checked},
        {"icon", Key::Icon},
        {"tbstyle", Key::ToolButtonStyle},
        {"autoraise", Key::AutoRaise},
        {"flat", Key::Flat},
        {"readonly", Key::ReadOnly},
        {"maxlen", Key::MaxLength},
        {"item", Key::Item},
        {"current", Key::Current},
        {"maxvis", Key::MaxVisible},
        {"editable", Key::Editable},
        {"hbar", Key::HorizontalBar},
        {"vbar", Key::VerticalBar},
        {"selection", Key::Selection},
        {"edittriggers", Key::EditTriggers},
        {"columns", Key::Columns},
        {"headerhidden", Key::HeaderHidden},
        {"node", Key::Node},
        {"rows", Key::Rows},
        {"cols", Key::Cols},
        {"nogrid", Key::NoGrid},
        {"cell", Key::Cell},
        {"currentcell", Key::CurrentCell},
        {"hheader", Key::HHeader},
        {"hmin", Key::HMin},
        {"hsection", Key::HSection},
        {"hresize", Key::HResize},
        {"vheader", Key::VHeader},
        {"vmin", Key::VMin},
        {"vsection", Key::VSection},
        {"vresize", Key::VResize},
        {"scrollbuttons", Key::ScrollButtons},
        {"elide", Key::Elide},
    };
    return table;
}

// A property as written: its value still escaped, pointing into the file's bytes.
struct Property {
    Key key;
    std::string_view value;
};

struct Record {
    int parent = -1;
    QString qtClass;
    std::string_view geometry;
    std::vector<Property> properties;
};

struct Description {
    QByteArray bytes; // what the records point into
    std::string_view counts;
    std::vector<Record> records;
};

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

int toInt(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Comma-separated numbers, e.g. a geometry "4,8,110,30".
std::vector<int> numbers(std::string_view text)
{
    std::vector<int> out;
    for (std::string_view part : split(text, ','))
        out.push_back(toInt(part));
    return out;
}

QString unescape(std::string_view text)
{
    if (text.find('\\') == std::string_view::npos)
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    QByteArray out;
    out.reserve(qsizetype(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            c = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        out += c;
    }
    return QString::fromUtf8(out);
}

// The description's lines as records, the first `most` of them; nothing (with a
// message) when a line cannot be read.
[[gnu::noinline]] std::optional<Description> readDescription(const QString &path, std::size_t most)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "startup_floor: cannot read %s\n", qPrintable(path));
        return std::nullopt;
    }
    Description d;
    d.bytes = file.readAll();
    std::vector<std::string_view> lines =
        split(std::string_view(d.bytes.constData(), std::size_t(d.bytes.size())), '\n');
    if (lines.size() < 3 || lines[0] != description::Header.toStdString() || !lines[1].starts_with("count\t")) {
        std::fprintf(stderr, "startup_floor: %s is no window description\n", qPrintable(path));
        return std::nullopt;
    }
    d.counts = lines[1];
    for (std::size_t l = 2; l < lines.size() && d.records.size() < most; ++l) {
        if (lines[l].empty())
            continue;
        const std::vector<std::string_view> fields = split(lines[l], '\t');
        if (fields.size() < 5 || fields[0] != "w" || toInt(fields[1]) != int(d.records.size()) ||
            toInt(fields[2]) >= int(d.records.size())) {
            std::fprintf(stderr, "startup_floor: unreadable line %zu: %.60s\n", l + 1, lines[l].data());
            return std::nullopt;
        }
        Record record{
            toInt(fields[2]), QString::fromLatin1(fields[3].data(), qsizetype(fields[3].size())), fields[4], {}};
        for (std::size_t i = 5; i < fields.size(); ++i) {
            const std::size_t eq = fields[i].find('=');
            const auto key = keys().find(fields[i].substr(0, eq));
            if (key == keys().end()) {
                std::fprintf(stderr, "startup_floor: unknown property on line %zu: %.40s\n", l + 1, fields[i].data());
                return std::nullopt;
            }
            record.properties.push_back(
                {key->second, eq == std::string_view::npos ? std::string_view() : fields[i].substr(eq + 1)});
        }
        d.records.push_back(std::move(record));
    }
    return d;
}

class Builder {
public:
    explicit Builder(bool styleSheets) : m_styleSheets(styleSheets) {}

    // Builds one widget; false (with a message) for a class it cannot make.
    bool widget(const Record &record)
    {
        QWidget *parent = record.parent >= 0 ? m_widgets[std::size_t(record.parent)] : nullptr;
        QWidget *w = description::makeWidget(record.qtClass, parent);
        if (!w) {
            std::fprintf(stderr, "startup_floor: no Qt class %s\n", qPrintable(record.qtClass));
            return false;
        }
        m_widgets.push_back(w);
        const std::vector<int> g = numbers(record.geometry);
        bool page = false;
        for (const Property &p : record.properties) {
            if (p.key != Key::Item)
                flushItems(w);
            if (p.key == Key::Page) {
                // A page goes into its tab widget before its controls are made, as a page control's page does.
                static_cast<QTabWidget *>(parent)->addTab(w, unescape(p.value));
                page = true;
            } else if (p.key == Key::Scrolled) {
                // The widget a scroll area scrolls goes into it as it is made.
                static_cast<QScrollArea *>(parent)->setWidget(w);
            } else if (!apply(w, p.key, p.value)) {
                std::fprintf(stderr, "startup_floor: a %s has no property %d\n", qPrintable(record.qtClass),
                             int(p.key));
                return false;
            }
        }
        flushItems(w);
        // A page's geometry is its tab widget's to set.
        if (!page && g.size() == 4) {
            if (w->isWindow())
                w->resize(g[2], g[3]);
            else
                w->setGeometry(g[0], g[1], g[2], g[3]);
        }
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

    static QPixmap blank(const std::vector<int> &size)
    {
        QPixmap pixmap(size.at(0), size.at(1));
        pixmap.fill(Qt::darkGray);
        return pixmap;
    }

    bool apply(QWidget *w, Key key, std::string_view value)
    {
        switch (key) {
        case Key::Name:
            w->setObjectName(unescape(value));
            break;
        case Key::Hidden:
            w->hide();
            break;
        case Key::Disabled:
            w->setEnabled(false);
            break;
        case Key::Title:
            w->setWindowTitle(unescape(value));
            break;
        case Key::Fixed: {
            const std::vector<int> s = numbers(value);
            w->setFixedSize(s.at(0), s.at(1));
            break;
        }
        case Key::Font: {
            // pixel size, point size, weight, italic, underline, then the family, which may hold commas
            const std::vector<std::string_view> f = split(value, ',');
            if (f.size() < 6)
                return false;
            QFont font(unescape(value.substr(std::size_t(f[5].data() - value.data()))));
            if (toInt(f[0]) > 0)
                font.setPixelSize(toInt(f[0]));
            else
                font.setPointSizeF(QByteArray(f[1].data(), qsizetype(f[1].size())).toDouble());
            font.setWeight(QFont::Weight(toInt(f[2])));
            font.setItalic(f[3] == "1");
            font.setUnderline(f[4] == "1");
            w->setFont(font);
            break;
        }
        case Key::Color: {
            const std::size_t comma = value.find(',');
            QPalette palette = w->palette();
            palette.setColor(
                QPalette::ColorRole(toInt(value.substr(0, comma))),
                QColor(QLatin1String(value.substr(comma + 1).data(), qsizetype(value.size() - comma - 1))));
            w->setPalette(palette);
            break;
        }
        case Key::Cursor:
            w->setCursor(Qt::CursorShape(toInt(value)));
            break;
        case Key::Focus:
            w->setFocusPolicy(Qt::FocusPolicy(toInt(value)));
            break;
        case Key::Tooltip:
            w->setToolTip(unescape(value));
            break;
        case Key::AccessibleName:
            w->setAccessibleName(unescape(value));
            break;
        case Key::StyleSheet:
            if (m_styleSheets)
                w->setStyleSheet(unescape(value));
            break;
        case Key::Frame: {
            auto *frame = qobject_cast<QFrame *>(w);
            const std::vector<int> f = numbers(value);
            if (!frame || f.size() != 3)
                return false;
            frame->setFrameStyle(f[0]);
            frame->setLineWidth(f[1]);
            frame->setMidLineWidth(f[2]);
            break;
        }
        default:
            return applyToClass(w, key, value);
        }
        return true;
    }

    bool applyToClass(QWidget *w, Key key, std::string_view value)
    {
        auto *label = qobject_cast<QLabel *>(w);
        auto *button = qobject_cast<QAbstractButton *>(w);
        auto *tool = qobject_cast<QToolButton *>(w);
        auto *group = qobject_cast<QGroupBox *>(w);
        auto *edit = qobject_cast<QLineEdit *>(w);
        auto *box = qobject_cast<QComboBox *>(w);
        auto *list = qobject_cast<QListWidget *>(w);
        auto *tree = qobject_cast<QTreeWidget *>(w);
        auto *table = qobject_cast<QTableWidget *>(w);
        auto *tabs = qobject_cast<QTabWidget *>(w);
        auto *area = qobject_cast<QAbstractScrollArea *>(w);
        auto *view = qobject_cast<QAbstractItemView *>(w);
        switch (key) {
        case Key::Text:
            if (label)
                label->setText(unescape(value));
            else if (button)
                button->setText(unescape(value));
            else if (group)
                group->setTitle(unescape(value));
            else if (edit)
                edit->setText(unescape(value));
            else
                return false;
            break;
        case Key::Format:
            if (!label)
                return false;
            label->setTextFormat(Qt::TextFormat(toInt(value)));
            break;
        case Key::Wrap:
            if (!label)
                return false;
            label->setWordWrap(true);
            break;
        case Key::Align:
            if (label)
                label->setAlignment(Qt::Alignment(toInt(value)));
            else if (edit)
                edit->setAlignment(Qt::Alignment(toInt(value)));
            else
                return false;
            break;
        case Key::Pixmap:
            if (!label)
                return false;
            label->setPixmap(blank(numbers(value)));
            break;
        case Key::Buddy:
            if (!label)
                return false;
            m_buddies.push_back({label, toInt(value)});
            break;
        case Key::Checkable:
            if (button) {
                button->setCheckable(value == "1");
            } else if (group) {
                group->setCheckable(true);
                group->setChecked(value == "1");
            } else {
                return false;
            }
            break;
        case Key::Checked:
            if (!button)
                return false;
            button->setChecked(true);
            break;
        case Key::Icon: {
            if (!button)
                return false;
            const std::vector<int> s = numbers(value);
            button->setIcon(QIcon(blank(s)));
            button->setIconSize(QSize(s.at(0), s.at(1)));
            break;
        }
        case Key::ToolButtonStyle:
            if (!tool)
                return false;
            tool->setToolButtonStyle(Qt::ToolButtonStyle(toInt(value)));
            break;
        case Key::AutoRaise:
            if (!tool)
                return false;
            tool->setAutoRaise(true);
            break;
        case Key::Flat:
            if (!group)
                return false;
            group->setFlat(true);
            break;
        case Key::ReadOnly:
            if (!edit)
                return false;
            edit->setReadOnly(true);
            break;
        case Key::MaxLength:
            if (!edit)
                return false;
            edit->setMaxLength(toInt(value));
            break;
        case Key::Item:
            if (!box && !list)
                return false;
            m_items << unescape(value);
            break;
        case Key::Current:
            if (box)
                box->setCurrentIndex(toInt(value));
            else if (list)
                list->setCurrentRow(toInt(value));
            else if (tabs)
                m_currentTabs.push_back({tabs, toInt(value)});
            else
                return false;
            break;
        case Key::MaxVisible:
            if (!box)
                return false;
            box->setMaxVisibleItems(toInt(value));
            break;
        case Key::Editable:
            if (!box)
                return false;
            box->setEditable(true);
            break;
        case Key::HorizontalBar:
        case Key::VerticalBar:
            if (!area)
                return false;
            if (key == Key::HorizontalBar)
                area->setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy(toInt(value)));
            else
                area->setVerticalScrollBarPolicy(Qt::ScrollBarPolicy(toInt(value)));
            break;
        case Key::Selection:
            if (!view)
                return false;
            view->setSelectionMode(QAbstractItemView::SelectionMode(toInt(value)));
            break;
        case Key::EditTriggers:
            if (!view)
                return false;
            view->setEditTriggers(QAbstractItemView::EditTriggers(toInt(value)));
            break;
        case Key::Columns:
            if (!tree)
                return false;
            tree->setColumnCount(toInt(value));
            break;
        case Key::HeaderHidden:
            if (!tree)
                return false;
            tree->setHeaderHidden(true);
            break;
        case Key::Node:
            if (!tree)
                return false;
            addNode(tree, value);
            break;
        case Key::ScrollButtons:
            if (!tabs)
                return false;
            tabs->setUsesScrollButtons(value == "1");
            break;
        case Key::Elide:
            if (!tabs)
                return false;
            tabs->setElideMode(Qt::TextElideMode(toInt(value)));
            break;
        default:
            return table && applyToTable(table, key, value);
        }
        return true;
    }

    bool applyToTable(QTableWidget *table, Key key, std::string_view value)
    {
        switch (key) {
        case Key::Rows:
            table->setRowCount(toInt(value));
            break;
        case Key::Cols:
            table->setColumnCount(toInt(value));
            break;
        case Key::NoGrid:
            table->setShowGrid(false);
            break;
        case Key::Cell: {
            // row, column, then the text, which may hold commas
            const std::size_t first = value.find(',');
            const std::size_t second = value.find(',', first + 1);
            table->setItem(toInt(value.substr(0, first)), toInt(value.substr(first + 1, second - first - 1)),
                           new QTableWidgetItem(unescape(value.substr(second + 1))));
            break;
        }
        case Key::CurrentCell: {
            const std::vector<int> c = numbers(value);
            table->setCurrentCell(c.at(0), c.at(1));
            break;
        }
        case Key::HHeader:
        case Key::VHeader:
            (key == Key::HHeader ? table->horizontalHeader() : table->verticalHeader())->hide();
            break;
        case Key::HMin:
        case Key::VMin:
            (key == Key::HMin ? table->horizontalHeader() : table->verticalHeader())
                ->setMinimumSectionSize(toInt(value));
            break;
        case Key::HSection:
        case Key::VSection:
            (key == Key::HSection ? table->horizontalHeader() : table->verticalHeader())
                ->setDefaultSectionSize(toInt(value));
            break;
        case Key::HResize:
        case Key::VResize:
            (key == Key::HResize ? table->horizontalHeader() : table->verticalHeader())
                ->setSectionResizeMode(QHeaderView::ResizeMode(toInt(value)));
            break;
        default:
            return false;
        }
        return true;
    }

    // A tree node "depth,expanded,texts" (texts parted by 0x1f) under the last node one level up.
    void addNode(QTreeWidget *tree, std::string_view value)
    {
        const std::size_t first = value.find(',');
        const std::size_t second = value.find(',', first + 1);
        const auto depth = std::size_t(toInt(value.substr(0, first)));
        QStringList texts;
        for (std::string_view text : split(value.substr(second + 1), '\x1f'))
            texts << unescape(text);
        m_nodes.resize(std::min(depth, m_nodes.size()));
        auto *item = m_nodes.empty() ? new QTreeWidgetItem(tree, texts) : new QTreeWidgetItem(m_nodes.back(), texts);
        if (value.substr(first + 1, second - first - 1) == "1")
            item->setExpanded(true);
        m_nodes.push_back(item);
    }

    bool m_styleSheets;
    std::vector<QWidget *> m_widgets;
    QStringList m_items;
    std::vector<QTreeWidgetItem *> m_nodes;
    std::vector<std::pair<QLabel *, int>> m_buddies;
    std::vector<std::pair<QTabWidget *, int>> m_currentTabs;
};

// Compares the rebuilt window's widgets, class by class, with the counts the window gave.
bool verify(QWidget *window, std::string_view countsLine)
{
    QMap<QString, int> expected;
    const std::vector<std::string_view> fields = split(countsLine, '\t');
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::size_t eq = fields[i].find('=');
        expected[QString::fromLatin1(fields[i].data(), qsizetype(eq))] = toInt(fields[i].substr(eq + 1));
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
    const qsizetype grabAt = args.indexOf(QStringLiteral("--grab"));
    const QString grab = grabAt >= 0 ? args.value(grabAt + 1) : QString();
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(QLatin1Char('-')) && (grabAt < 0 || i != grabAt + 1))
            files << args[i];
    }
    if (files.size() != 1 || (grabAt >= 0 && grab.isEmpty())) {
        std::fprintf(stderr, "usage: startup_floor FILE [--bare] [--verify] [--style-sheets] [--grab PNG]\n");
        return 2;
    }
    const bool bare = args.contains(QStringLiteral("--bare"));
    std::optional<Description> description = readDescription(files.first(), bare ? 1 : SIZE_MAX);
    if (!description)
        return 2;
    if (bare) {
        Record &window = description->records.front();
        window.qtClass = QStringLiteral("QWidget");
        std::erase_if(window.properties, [](const Property &p) { return p.key != Key::Fixed; });
    }
    Builder builder(args.contains(QStringLiteral("--style-sheets")));
    for (const Record &record : description->records) {
        if (!builder.widget(record))
            return 2;
    }
    builder.finish();
    QWidget *window = builder.window();
    window->show();
    int result = 0;
    // A zero timer fires once the queued events of the start are handled.
    QTimer::singleShot(0, &app, [&] {
        if (args.contains(QStringLiteral("--verify")) && !verify(window, description->counts))
            result = 3;
        if (!grab.isEmpty() && !window->grab().save(grab))
            result = 2;
        app.quit();
    });
    app.exec();
    delete window;
    return result;
}
