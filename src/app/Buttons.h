#pragma once
// Command and hint buttons, flat and never taking the keyboard focus, and the link label.

#include <QKeySequence>
#include <QLabel>
#include <QString>
#include <QToolButton>

// A flat command button with caption and glyph that does not take the focus; its
// shortcut, if any, is shown in its tooltip.
QToolButton *makeCommandButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &glyph = QString(), const QKeySequence &shortcut = {});

// A small picture-only hint button; a click shows `text` as a warning.
QToolButton *makeHintButton(QWidget *parent, const QString &name, const QString &text);

// F1 in `field` shows the hint of `hint`, which the keyboard cannot reach otherwise.
void addHintKey(QToolButton *hint, QWidget *field);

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
