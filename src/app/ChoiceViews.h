#pragma once
// The list box, tree and drop-down list of the editors: one chosen row at a time,
// chosen by the user's gestures in a way that keeps the highlighted row the one whose
// record is on show.

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

// One chosen row (or cell) at a time, chosen only with the left button: a right or
// middle click moves nothing, and no gesture clears the highlight of the chosen row
// (a Ctrl+click or Ctrl+Space on it would, in a plain view), so the highlighted row
// is always the one whose record is on show.
template <typename View> class SingleChoiceView : public View {
public:
    using View::View;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override
    {
        const QItemSelectionModel::SelectionFlags flags = View::selectionCommand(index, event);
        return flags.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate : flags;
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            View::mousePressEvent(event);
        else
            event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            View::mouseReleaseEvent(event);
        else
            event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            View::mouseDoubleClickEvent(event);
        else
            event->accept();
    }
};

// A tree whose one chosen node follows the same gestures.
using ChoiceTree = SingleChoiceView<QTreeWidget>;

// What a ChoiceList row shows beside its text, the text itself staying what it is (a
// record's name, a fixed item): grey words after it, a number at the right edge, and a
// dimmed look for a row that holds nothing the game counts.
namespace RowRole {
inline constexpr int Note = Qt::UserRole + 1;   // QString
inline constexpr int Figure = Qt::UserRole + 2; // QString, right-aligned
inline constexpr int Dim = Qt::UserRole + 3;    // bool
} // namespace RowRole

// Sets what a row shows beside its text, and what a screen reader reads of it: its text,
// the note and the figure.
void setRowNotes(QListWidgetItem *item, const QString &note, const QString &figure, bool dim);

// A list box whose rowChosen signal fires for every choice of the user (mouse or
// keyboard), also when the same row is clicked again, and before any further edit
// can reach the fields; setting the row from the program sends nothing. Once a row
// is chosen, exactly one row stays highlighted and current.
class ChoiceList : public SingleChoiceView<QListWidget> {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget *parent = nullptr);

    // The highlighted row, -1 while none is.
    int chosenRow() const;

signals:
    void rowChosen(int row);

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // After a user's gesture: keeps one row highlighted and current, and tells of
    // a new choice (or of `clicked`, the row a click chose again).
    void followGesture(int before, int clicked = -1);
};

// A drop-down list that the mouse wheel turns only while it has the focus: a wheel
// turned to move about the page, with the pointer passing over the drop-down, changes
// no record. The wheel does not give it the focus either; a click or Tab does.
class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
