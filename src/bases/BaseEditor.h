#pragma once
// The "Bases" page: the eight bases of the loaded slot, their facility grid and stores.

#include "app/EditorContext.h"

#include <QWidget>

class ChoiceList;

class BaseEditor : public QWidget {
    Q_OBJECT
public:
    explicit BaseEditor(EditorContext &context, QWidget *parent = nullptr);

    // Called by the slot load: empties the list, then appends one row per record read.
    void clearList();
    void appendRow(const skel::BaseRecord &record);
    // Called after a slot is chosen: selects and shows the first base.
    void showFirst();

    ChoiceList *lbBasesBase = nullptr;

private:
    EditorContext &m_context;
};
