#pragma once
#include "app/ChoiceViews.h"
// The 6 x 6 facility grid of a base. Each cell holds a text "facility|days"; the
// editor paints every cell over the grid's own text, the same whatever the cell's
// state, so that the picture of the cell is all the player sees.

#include <QTableWidget>

#include <functional>

class QPainter;
class QStyleOptionViewItem;

class FacilityGrid : public SingleChoiceView<QTableWidget> {
    Q_OBJECT
public:
    static constexpr int Side = 6;
    static constexpr int CellSize = 29;

    // Paints over one cell after its text was drawn.
    using CellPainter = std::function<void(QPainter &painter, const QRect &rect, const QString &text)>;

    explicit FacilityGrid(QWidget *parent = nullptr);
    void setCellPainter(CellPainter painter);
    // Runs the cell painter for one cell whose text has been drawn.
    void paintOver(QPainter &painter, const QStyleOptionViewItem &option, const QString &text) const;

    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString &text);

    // The two parts of a cell text: the facility before the first "|", and at most
    // three characters of days after it.
    struct CellParts {
        QString facility;
        QString days;
    };
    static CellParts splitCellText(const QString &text);

signals:
    // The user set the current cell (the one being edited) with the left button or
    // a key; also sent when the current cell is clicked again.
    void cellChosen();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Tells of a current cell that a gesture moved away from `before` (or clicked).
    void followGesture(const QModelIndex &before, bool clicked = false);

    CellPainter m_painter;
};
