#pragma once
// The "UFOPaedia" page: the research state of the 116 UFOpaedia entries, offered in
// a fixed tree of nine categories, and the command that makes it the new-game state.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QWidget>

#include <array>
#include <optional>

class QGroupBox;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class ValidatedEdit;

class UfopaediaEditor : public QWidget {
    Q_OBJECT
public:
    explicit UfopaediaEditor(EditorContext &context, QWidget *parent = nullptr);

    // The record number (1 to 116) an entry node edits, or 0 for a category node.
    static int entryRecord(QTreeWidgetItem *node);

    void twSavedUPChange(QTreeWidgetItem *node);
    void SaveUPFields();
    void sbSetAllClick();
    void sbResearchAllClick();
    void sbSaveTemplateUPClick();
    void WriteUfopaediaTemplate();

    QTreeWidget *twSavedUP = nullptr;
    QGroupBox *rgSavedUPStatus = nullptr;
    ValidatedEdit *veSavedUPCat = nullptr;
    ValidatedEdit *veSavedUPSub = nullptr;
    QToolButton *sbResearchAll = nullptr;
    QToolButton *sbSetAll = nullptr;
    QToolButton *sbSaveTemplateUP = nullptr;

private:
    // The item of rgSavedUPStatus that is chosen, -1 for none.
    int statusItem() const;
    void setStatusItem(int item);
    // The show routine: fills the fields from the current entry.
    void showCurrent();

    EditorContext &m_context;
    std::array<QRadioButton *, 3> m_statusItems{};
    // The slot side's "Write changes!", whose enabled state tells whether the tables
    // hold a completely loaded slot.
    // Index into UfopaediaTable of the entry last shown; none until an entry node is chosen.
    std::optional<int> m_current;
    // The entry's category and sub-index.
    RecordFields m_fields;
};
