#include "bases/FacilityGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws a cell's text as an unselected, unfocused cell, then lets the editor paint
// over it.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(FacilityGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        QStyledItemDelegate::paint(painter, plain, index);
        m_grid->paintOver(*painter, option, index.data(Qt::DisplayRole).toString());
    }

private:
    const FacilityGrid *m_grid;
};

} // namespace

FacilityGrid::FacilityGrid(QWidget *parent) : SingleChoiceView<QTableWidget>(parent)
{
    // The cells are made once the headers are set: made first, they would be
    // measured against the header texts for nothing.
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setDefaultSectionSize(CellSize);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    setRowCount(Side);
    setColumnCount(Side);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    // Reached by clicking only; Tab passes it by.
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    for (int row = 0; row < Side; ++row) {
        for (int column = 0; column < Side; ++column)
            setItem(row, column, new QTableWidgetItem());
    }
    setItemDelegate(new CellDelegate(this));
    setCurrentCell(0, 0);
    const int outer = Side * CellSize + 2 * frameWidth();
    setFixedSize(outer, outer);
}

void FacilityGrid::setCellPainter(CellPainter painter)
{
    m_painter = std::move(painter);
    viewport()->update();
}

void FacilityGrid::paintOver(QPainter &painter, const QStyleOptionViewItem &option, const QString &text) const
{
    if (!m_painter)
        return;
    painter.save();
    // The 30 x 30 pictures must not spill into the next 29 x 29 cell.
    painter.setClipRect(option.rect);
    painter.setFont(option.font);
    m_painter(painter, option.rect, text);
    painter.restore();
}

QString FacilityGrid::cellText(int column, int row) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void FacilityGrid::setCellText(int column, int row, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
}

FacilityGrid::CellParts FacilityGrid::splitCellText(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {text, QString()};
    return {text.left(bar), text.mid(bar + 1, 3)};
}

void FacilityGrid::followGesture(const QModelIndex &before, bool clicked)
{
    if (currentIndex().isValid() && (clicked || currentIndex() != before))
        emit cellChosen();
}

void FacilityGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex before = currentIndex();
    SingleChoiceView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        followGesture(before, indexAt(event->position().toPoint()).isValid());
}

void FacilityGrid::mouseMoveEvent(QMouseEvent *event)
{
    // A drag with the left button moves the current cell along.
    const QModelIndex before = currentIndex();
    SingleChoiceView::mouseMoveEvent(event);
    followGesture(before);
}

void FacilityGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex before = currentIndex();
    SingleChoiceView::mouseReleaseEvent(event);
    followGesture(before);
}

void FacilityGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex before = currentIndex();
    SingleChoiceView::keyPressEvent(event);
    followGesture(before);
}

void FacilityGrid::paintEvent(QPaintEvent *event)
{
    SingleChoiceView::paintEvent(event);
    QPainter painter(viewport());
    // The square the fields edit gets a frame, so that its picture and days stay
    // readable; the whole grid gets another while it has the keyboard.
    const QRect current = visualRect(currentIndex());
    if (current.isValid()) {
        painter.setPen(QPen(QColor(255, 214, 0), 2));
        painter.drawRect(QRectF(current).adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
}

void FacilityGrid::focusInEvent(QFocusEvent *event)
{
    SingleChoiceView::focusInEvent(event);
    viewport()->update();
}

void FacilityGrid::focusOutEvent(QFocusEvent *event)
{
    SingleChoiceView::focusOutEvent(event);
    viewport()->update();
}
