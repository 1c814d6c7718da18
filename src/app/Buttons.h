#pragma once
// Command and hint buttons, flat and never taking the keyboard focus, and the link label.

#include <QLabel>
#include <QString>
#include <QToolButton>

struct Command;

// The flat button of a command, with its caption and glyph, that does not take the
// focus; its shortcut is told in its tooltip and its accessible description.
QToolButton *makeCommandButton(QWidget *parent, const Command &command);

// A small picture-only hint button; a click shows `text` as a warning.
QToolButton *makeHintButton(QWidget *parent, const QString &name, const QString &text);

// F1 in `field` shows the hint of `hint`, which the keyboard cannot reach otherwise.
void addHintKey(QToolButton *hint, QWidget *field);

// A label that reacts to a click, for links; it takes the focus with Tab, and Enter
// or Space then click it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
