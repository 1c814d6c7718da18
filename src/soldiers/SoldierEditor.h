#pragma once
// The "Soldiers" page: the 250 soldiers of the loaded slot and the soldier editor.

#include "app/EditorContext.h"

#include <QWidget>

class ChoiceList;

class SoldierEditor : public QWidget {
    Q_OBJECT
public:
    explicit SoldierEditor(EditorContext &context, QWidget *parent = nullptr);

    // Called by the slot load: empties the list, then appends one row per record read.
    void clearList();
    void appendRow(const skel::SoldierRecord &record);
    // Called after a slot is chosen: selects and shows the first soldier.
    void showFirst();

    ChoiceList *lbSoldiers = nullptr;

private:
    EditorContext &m_context;
};
