#include "app/ChoiceViews.h"

#include <QHash>
#include <QKeyEvent>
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

private:
    mutable QHash<QString, QSize> m_sizes;
};

} // namespace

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
