// Builds the editor's window in the current folder (a game folder), shows it, and
// once the event loop is idle writes out its controls in the form startup_floor
// reads (see WidgetDescription.h): each control as the Qt class it derives from,
// with its parent, geometry, texts, fonts where set, rows, tab captions,
// visibility and enabled state. Properties are written only where they differ
// from a new widget of the same class, so the floor sets what the window set.
//
// Usage: describe_window FILE [PNG]   (PNG: also save a picture of the window)

#include "WidgetDescription.h"

#include "window/TAMain.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using description::escape;

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1,%2").arg(s.width()).arg(s.height());
}

class Describer {
public:
    explicit Describer(QWidget *window) { collect(window, -1, QString()); }

    QString text()
    {
        QStringList lines{description::Header, description::countsLine(description::classCounts(m_entries[0].widget))};
        for (const Entry &entry : m_entries)
            lines << line(entry);
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

private:
    struct Entry {
        QWidget *widget;
        int parent;
        QString qtClass;
        QString page;          // the tab caption when the widget is a page of its parent tab widget
        bool scrolled = false; // the widget its parent scroll area scrolls
    };

    // The walk stops at the views, boxes, fields and buttons: their children are Qt's own.
    static bool holdsOurChildren(const QWidget *w)
    {
        return !qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QComboBox *>(w) &&
               !qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QAbstractButton *>(w) &&
               !qobject_cast<const QAbstractSpinBox *>(w);
    }

    void collect(QWidget *w, int parent, const QString &page, bool scrolled = false)
    {
        const int id = int(m_entries.size());
        m_ids[w] = id;
        m_entries.push_back({w, parent, description::qtClassOf(w), page, scrolled});
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                collect(tabs->widget(i), id, tabs->tabText(i));
            return;
        }
        // The window's pages lie in a scroll area: what it scrolls is the window's own.
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            if (QWidget *content = area->widget())
                collect(content, id, QString(), true);
            return;
        }
        if (!holdsOurChildren(w))
            return;
        for (QObject *object : w->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow())
                collect(child, id, QString());
        }
    }

    // A new widget of the class, for telling what the window changed.
    QWidget *defaults(const QString &qtClass)
    {
        auto &made = m_defaults[qtClass];
        if (!made)
            made.reset(description::makeWidget(qtClass, nullptr));
        if (!made)
            qFatal("describe_window: no Qt class %s in the floor's list", qPrintable(qtClass));
        return made.get();
    }

    QString line(const Entry &entry)
    {
        QWidget *w = entry.widget;
        QWidget *d = defaults(entry.qtClass);
        m_fields = QStringList{QStringLiteral("w"), QString::number(m_ids[w]), QString::number(entry.parent),
                               entry.qtClass, rectText(w->geometry())};
        add(QStringLiteral("name"), w->objectName());
        if (!entry.page.isNull())
            m_fields << QStringLiteral("page=") + escape(entry.page);
        if (entry.scrolled)
            m_fields << QStringLiteral("scrolled");
        else if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            m_fields << QStringLiteral("hidden");
        if (w->testAttribute(Qt::WA_ForceDisabled))
            m_fields << QStringLiteral("disabled");
        if (w->isWindow())
            add(QStringLiteral("title"), w->windowTitle());
        if (w->minimumSize() == w->maximumSize())
            m_fields << QStringLiteral("fixed=") + sizeText(w->minimumSize());
        // A style sheet may set the font too; the floor gets it as a plain font.
        if (w->testAttribute(Qt::WA_SetFont) || !w->styleSheet().isEmpty()) {
            const QFont f = w->font();
            m_fields << QStringLiteral("font=%1,%2,%3,%4,%5,%6")
                            .arg(f.pixelSize())
                            .arg(f.pointSizeF())
                            .arg(int(f.weight()))
                            .arg(int(f.italic()))
                            .arg(int(f.underline()))
                            .arg(escape(f.family()));
        }
        if (w->testAttribute(Qt::WA_SetPalette)) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto r = QPalette::ColorRole(role);
                if (w->palette().isBrushSet(QPalette::Active, r))
                    m_fields
                        << QStringLiteral("color=%1,%2").arg(role).arg(w->palette().color(r).name(QColor::HexArgb));
            }
        }
        // A line edit sets its own cursor.
        if (w->testAttribute(Qt::WA_SetCursor) && !qobject_cast<QLineEdit *>(w))
            m_fields << QStringLiteral("cursor=%1").arg(int(w->cursor().shape()));
        if (w->focusPolicy() != d->focusPolicy())
            m_fields << QStringLiteral("focus=%1").arg(int(w->focusPolicy()));
        add(QStringLiteral("tooltip"), w->toolTip());
        add(QStringLiteral("accname"), w->accessibleName());
        // Kept so that the floor can show what the window's style sheets cost; it applies none by default.
        add(QStringLiteral("stylesheet"), w->styleSheet());

        if (auto *frame = qobject_cast<QFrame *>(w)) {
            auto *plain = static_cast<QFrame *>(d);
            if (frame->frameStyle() != plain->frameStyle() || frame->lineWidth() != plain->lineWidth() ||
                frame->midLineWidth() != plain->midLineWidth())
                m_fields << QStringLiteral("frame=%1,%2,%3")
                                .arg(frame->frameStyle())
                                .arg(frame->lineWidth())
                                .arg(frame->midLineWidth());
        }
        if (auto *label = qobject_cast<QLabel *>(w))
            describeLabel(label, static_cast<QLabel *>(d));
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            describeButton(button, d);
        if (auto *group = qobject_cast<QGroupBox *>(w)) {
            add(QStringLiteral("text"), group->title());
            if (group->isCheckable())
                m_fields << QStringLiteral("checkable=%1").arg(int(group->isChecked()));
            if (group->isFlat())
                m_fields << QStringLiteral("flat");
        }
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            describeLineEdit(edit, static_cast<QLineEdit *>(d));
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < box->count(); ++i)
                m_fields << QStringLiteral("item=") + escape(box->itemText(i));
            m_fields << QStringLiteral("current=%1").arg(box->currentIndex());
            if (box->maxVisibleItems() != static_cast<QComboBox *>(d)->maxVisibleItems())
                m_fields << QStringLiteral("maxvis=%1").arg(box->maxVisibleItems());
            if (box->isEditable())
                m_fields << QStringLiteral("editable");
        }
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            auto *plain = static_cast<QAbstractScrollArea *>(d);
            if (area->horizontalScrollBarPolicy() != plain->horizontalScrollBarPolicy())
                m_fields << QStringLiteral("hbar=%1").arg(int(area->horizontalScrollBarPolicy()));
            if (area->verticalScrollBarPolicy() != plain->verticalScrollBarPolicy())
                m_fields << QStringLiteral("vbar=%1").arg(int(area->verticalScrollBarPolicy()));
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            if (view->selectionMode() != static_cast<QAbstractItemView *>(d)->selectionMode())
                m_fields << QStringLiteral("selection=%1").arg(int(view->selectionMode()));
            if (view->editTriggers() != static_cast<QAbstractItemView *>(d)->editTriggers())
                m_fields << QStringLiteral("edittriggers=%1").arg(int(view->editTriggers()));
        }
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                m_fields << QStringLiteral("item=") + escape(list->item(i)->text());
            if (list->currentRow() >= 0)
                m_fields << QStringLiteral("current=%1").arg(list->currentRow());
        }
        if (auto *tree = qobject_cast<QTreeWidget *>(w))
            describeTree(tree);
        if (auto *table = qobject_cast<QTableWidget *>(w))
            describeTable(table, static_cast<QTableWidget *>(d));
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            auto *plain = static_cast<QTabWidget *>(d);
            m_fields << QStringLiteral("current=%1").arg(tabs->currentIndex());
            if (tabs->usesScrollButtons() != plain->usesScrollButtons())
                m_fields << QStringLiteral("scrollbuttons=%1").arg(int(tabs->usesScrollButtons()));
            if (tabs->elideMode() != plain->elideMode())
                m_fields << QStringLiteral("elide=%1").arg(int(tabs->elideMode()));
        }
        return m_fields.join(QLatin1Char('\t'));
    }

    void add(const QString &key, const QString &value)
    {
        if (!value.isEmpty())
            m_fields << key + QLatin1Char('=') + escape(value);
    }

    void describeLabel(QLabel *label, QLabel *plain)
    {
        add(QStringLiteral("text"), label->text());
        if (label->textFormat() != plain->textFormat())
            m_fields << QStringLiteral("format=%1").arg(int(label->textFormat()));
        if (label->wordWrap())
            m_fields << QStringLiteral("wrap");
        if (label->alignment() != plain->alignment())
            m_fields << QStringLiteral("align=%1").arg(int(label->alignment()));
        const QPixmap pixmap = label->pixmap();
        if (!pixmap.isNull())
            m_fields << QStringLiteral("pixmap=") + sizeText(pixmap.deviceIndependentSize().toSize());
        if (QWidget *buddy = label->buddy(); buddy && m_ids.contains(buddy))
            m_fields << QStringLiteral("buddy=%1").arg(m_ids[buddy]);
    }

    void describeButton(QAbstractButton *button, QWidget *plainWidget)
    {
        add(QStringLiteral("text"), button->text());
        if (button->isCheckable() != static_cast<QAbstractButton *>(plainWidget)->isCheckable())
            m_fields << QStringLiteral("checkable=%1").arg(int(button->isCheckable()));
        if (button->isChecked())
            m_fields << QStringLiteral("checked");
        if (!button->icon().isNull())
            m_fields << QStringLiteral("icon=") + sizeText(button->iconSize());
        if (auto *tool = qobject_cast<QToolButton *>(button)) {
            auto *plain = static_cast<QToolButton *>(plainWidget);
            if (tool->toolButtonStyle() != plain->toolButtonStyle())
                m_fields << QStringLiteral("tbstyle=%1").arg(int(tool->toolButtonStyle()));
            if (tool->autoRaise())
                m_fields << QStringLiteral("autoraise");
        }
    }

    void describeLineEdit(QLineEdit *edit, QLineEdit *plain)
    {
        add(QStringLiteral("text"), edit->text());
        if (edit->isReadOnly())
            m_fields << QStringLiteral("readonly");
        if (edit->maxLength() != plain->maxLength())
            m_fields << QStringLiteral("maxlen=%1").arg(edit->maxLength());
        if (edit->alignment() != plain->alignment())
            m_fields << QStringLiteral("align=%1").arg(int(edit->alignment()));
    }

    void describeTree(QTreeWidget *tree)
    {
        m_fields << QStringLiteral("columns=%1").arg(tree->columnCount());
        if (tree->isHeaderHidden())
            m_fields << QStringLiteral("headerhidden");
        // Each node as depth, expanded and its column texts, in tree order.
        const auto node = [this, tree](const auto &self, QTreeWidgetItem *item, int depth) -> void {
            QStringList texts;
            for (int c = 0; c < tree->columnCount(); ++c)
                texts << escape(item->text(c));
            m_fields
                << QStringLiteral("node=%1,%2,%3").arg(depth).arg(int(item->isExpanded())).arg(texts.join(u'\x1f'));
            for (int i = 0; i < item->childCount(); ++i)
                self(self, item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            node(node, tree->topLevelItem(i), 0);
    }

    void describeTable(QTableWidget *table, QTableWidget *plain)
    {
        const std::pair<const char *, std::pair<QHeaderView *, QHeaderView *>> headers[] = {
            {"h", {table->horizontalHeader(), plain->horizontalHeader()}},
            {"v", {table->verticalHeader(), plain->verticalHeader()}}};
        for (const auto &[side, views] : headers) {
            const auto [header, plainHeader] = views;
            const QString prefix = QString::fromLatin1(side);
            if (header->isHidden())
                m_fields << prefix + QStringLiteral("header=hidden");
            if (header->minimumSectionSize() != plainHeader->minimumSectionSize())
                m_fields << prefix + QStringLiteral("min=%1").arg(header->minimumSectionSize());
            if (header->defaultSectionSize() != plainHeader->defaultSectionSize())
                m_fields << prefix + QStringLiteral("section=%1").arg(header->defaultSectionSize());
            if (header->sectionResizeMode(0) != plainHeader->sectionResizeMode(0))
                m_fields << prefix + QStringLiteral("resize=%1").arg(int(header->sectionResizeMode(0)));
        }
        // The headers come first: cells made before them would be measured against the header texts.
        m_fields << QStringLiteral("rows=%1").arg(table->rowCount())
                 << QStringLiteral("cols=%1").arg(table->columnCount());
        if (!table->showGrid())
            m_fields << QStringLiteral("nogrid");
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                if (const QTableWidgetItem *item = table->item(r, c))
                    m_fields << QStringLiteral("cell=%1,%2,%3").arg(r).arg(c).arg(escape(item->text()));
            }
        }
        if (table->currentRow() >= 0)
            m_fields << QStringLiteral("currentcell=%1,%2").arg(table->currentRow()).arg(table->currentColumn());
    }

    std::vector<Entry> m_entries;
    QHash<const QWidget *, int> m_ids;
    std::map<QString, std::unique_ptr<QWidget>> m_defaults;
    QStringList m_fields;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: describe_window FILE [PNG]   (run in a game folder)\n");
        return 2;
    }
    QApplication app(argc, argv);
    TAMain window;
    if (window.startupAborted())
        return 1;
    window.show();
    int result = 1;
    // Described as it stands when start-up is over: once the queued events of the start are handled.
    QTimer::singleShot(0, &app, [&] {
        QFile out(QString::fromLocal8Bit(argv[1]));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            out.write(Describer(&window).text().toUtf8()) >= 0 && out.flush())
            result = argc == 3 && !window.grab().save(QString::fromLocal8Bit(argv[2])) ? 1 : 0;
        else
            std::fprintf(stderr, "describe_window: cannot write %s\n", argv[1]);
        app.quit();
    });
    app.exec();
    return result;
}
