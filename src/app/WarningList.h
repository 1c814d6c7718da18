#pragma once
// The warnings of the loaded save in the window: a line that counts them, and the list a
// click on it opens. Warnings only tell: no command waits for them.

#include "app/Buttons.h"

#include <QDialog>
#include <QIcon>
#include <QStringList>

class QListWidget;

// The list of warnings, one row each, opened beside the window without stopping it.
class WarningList : public QDialog {
    Q_OBJECT
public:
    explicit WarningList(QWidget *parent = nullptr);
    void setWarnings(const QStringList &warnings);
    QListWidget *rows() const { return m_rows; }

private:
    QListWidget *m_rows = nullptr;
};

// The line: "3 warnings" after the warning glyph, "No warnings" when there are none. A
// click, or Enter once Tab has reached it, opens the list.
class WarningLine : public ClickLabel {
    Q_OBJECT
public:
    explicit WarningLine(QWidget *parent = nullptr);
    void setWarnings(const QStringList &warnings);
    const QStringList &warnings() const { return m_warnings; }
    // The list as the last click opened it, if any.
    WarningList *list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showList();

    QStringList m_warnings;
    QIcon m_glyph;
    WarningList *m_list = nullptr;
};
