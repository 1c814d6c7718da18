#include "app/ChoiceViews.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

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

    // A row with a note, a figure or a dimmed look is drawn here: its background,
    // highlight and focus as any row's, then its text, the note after it and the figure
    // at the right edge, the text cut short before it would run into the figure.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString note = index.data(RowRole::Note).toString();
        const QString figure = index.data(RowRole::Figure).toString();
        const bool dim = index.data(RowRole::Dim).toBool();
        if (note.isEmpty() && figure.isEmpty() && !dim) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem row(option);
        initStyleOption(&row, index);
        const QString text = row.text;
        row.text.clear();
        const QWidget *view = row.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);

        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &row, view).adjusted(margin, 0, -margin, 0);
        const bool chosen = row.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        const QColor strong = row.palette.color(group, chosen ? QPalette::HighlightedText : QPalette::Text);
        const QColor quiet = chosen ? strong : row.palette.color(QPalette::Disabled, QPalette::Text);
        const QFontMetrics metrics(row.font);
        painter->save();
        painter->setFont(row.font);
        if (!figure.isEmpty()) {
            painter->setPen(dim ? quiet : strong);
            painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, figure);
            area.setRight(area.right() - metrics.horizontalAdvance(figure) - 2 * margin);
        }
        const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
        painter->setPen(dim ? quiet : strong);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (!note.isEmpty() && shown == text) {
            area.setLeft(area.left() + metrics.horizontalAdvance(text + QLatin1Char(' ')));
            painter->setPen(quiet);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(note, Qt::ElideRight, area.width()));
        }
        painter->restore();
    }

private:
    mutable QHash<QString, QSize> m_sizes;
};

} // namespace

void setRowNotes(QListWidgetItem *item, const QString &note, const QString &figure, bool dim)
{
    // Each change makes the list lay out all its rows again: only what differs is set.
    const auto set = [item](int role, const QVariant &value) {
        if (item->data(role) != value)
            item->setData(role, value);
    };
    const auto text = [](const QString &words) { return words.isEmpty() ? QVariant() : QVariant(words); };
    set(RowRole::Note, text(note));
    set(RowRole::Figure, text(figure));
    set(RowRole::Dim, dim ? QVariant(true) : QVariant());
    QString spoken = item->text();
    if (!note.isEmpty())
        spoken += QLatin1Char(' ') + note;
    if (!figure.isEmpty())
        spoken += QStringLiteral(": ") + figure;
    set(Qt::AccessibleTextRole, note.isEmpty() && figure.isEmpty() ? QVariant() : QVariant(spoken));
}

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

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ChoiceBox::wheelEvent(QWheelEvent *event)
{
    // Passed on, so that what holds the drop-down can scroll.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
