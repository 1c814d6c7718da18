#pragma once
// The "Facilities" group of the saved game "Misc" page: the 17 facility types of
// the loaded slot with price, days to build, upkeep, capacity and defence values.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QGroupBox>

#include <optional>

class ChoiceList;
class QLabel;
class ValidatedEdit;

class FacilityTypeEditor : public QGroupBox {
    Q_OBJECT
public:
    explicit FacilityTypeEditor(EditorContext &context, QWidget *parent = nullptr);

    // Selects and shows the first facility type (after a slot is chosen).
    void showFirst();
    void lbFacilClick();
    void SaveFacilitiesFields();

    ChoiceList *lbFacil = nullptr;
    ValidatedEdit *veFacilPrice = nullptr;
    ValidatedEdit *veFacilDaysToBuild = nullptr;
    ValidatedEdit *veFacilUpkeep = nullptr;
    ValidatedEdit *veFacilCapacity = nullptr;
    ValidatedEdit *veFacilDefStrength = nullptr;
    ValidatedEdit *veFacilDefHitRatio = nullptr;
    ValidatedEdit *veFacilBuildFlag = nullptr;
    QLabel *imgFacility = nullptr;

private:
    // The show routine: fills the fields from the current facility type.
    void showCurrent();

    EditorContext &m_context;
    std::optional<int> m_current; // record index from 0
    RecordFields m_fields;
};
