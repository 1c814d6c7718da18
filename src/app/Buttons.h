#pragma once
// Command and hint buttons, flat and never taking the keyboard focus, and the link label.

#include <QLabel>
#include <QString>
#include <QToolButton>

// A flat command button with caption and glyph that does not take the focus.
QToolButton *makeCommandButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &glyph = QString());

// A small picture-only hint button; a click shows `text` as a warning.
QToolButton *makeHintButton(QWidget *parent, const QString &name, const QString &text);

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
