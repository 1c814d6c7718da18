#pragma once
// The "Objects" page: the 80 objects of "geodata/obdata.dat" sorted into four
// fixed lists, and the group that shows the chosen object.

#include "app/EditorContext.h"

#include <QWidget>

class ChoiceList;
class QGroupBox;
class QTabWidget;

class ObjectEditor : public QWidget {
    Q_OBJECT
public:
    explicit ObjectEditor(EditorContext &context, QWidget *parent = nullptr);

    // Empties the four lists, or fills them from the object table.
    void clearLists();
    void fillLists();

    QTabWidget *pcObjects = nullptr;
    ChoiceList *lbWeapons = nullptr;
    ChoiceList *lbAmmo = nullptr;
    ChoiceList *lbGrenades = nullptr;
    ChoiceList *lbMisc = nullptr;
    QGroupBox *gbObject = nullptr;

private:
    EditorContext &m_context;
};
