#pragma once
// Shared widget conventions: every named control is made through makeNamed, lists
// tell the user's choice apart from the program's, and command and hint buttons
// are flat and never take the keyboard focus.

#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QString>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

class QSvgRenderer;

template <typename T, typename... Args> T *makeNamed(QWidget *parent, const QString &name, Args &&...args)
{
    auto *w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    return w;
}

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

// A picture drawn from one of the program's SVG pictures at a fixed size. It is
// rendered the first time it is shown, so hidden pictures cost nothing at start.
class SvgPicture : public QLabel {
    Q_OBJECT
public:
    SvgPicture(const QString &resource, QSize size, QWidget *parent = nullptr);
    const QString &resource() const { return m_resource; }
    void setResource(const QString &resource);

signals:
    void clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_resource;
    QSize m_size;
    bool m_rendered = false;
};

// A label that reacts to a click, for links.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Renders an SVG resource into a pixmap of exactly `size`, transparent around it.
QPixmap renderSvg(const QString &resource, QSize size);

// An icon drawn from an SVG resource when it is first shown, at the size and
// pixel density asked for.
QIcon svgIcon(const QString &resource);

// A flat command button with caption and glyph that does not take the focus.
QToolButton *makeCommandButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &glyph = QString());

// A small picture-only hint button; a click shows `text` as a warning.
QToolButton *makeHintButton(QWidget *parent, const QString &name, const QString &text);

// The horizontal centre of each blank-separated word of a caption in its own
// font, relative to the caption's left edge; for placing fields under or over
// the words of a one-line legend.
QList<int> wordCentres(const QLabel *caption);

// A plain caption label.
QLabel *makeCaption(QWidget *parent, const QString &text, const QRect &geometry);

// A page control whose tabs all have one fixed size.
class FixedTabWidget : public QTabWidget {
    Q_OBJECT
public:
    FixedTabWidget(QSize tabSize, QWidget *parent = nullptr);
};

// Gives every caption label ("Name:") the field beside or below it as its buddy,
// and every field, list and picture below `root` that has no accessible name one
// made from its caption or its control name, so that keyboard and screen-reader
// users reach each control by its caption.
void nameControlsForAccessibility(QWidget *root);
