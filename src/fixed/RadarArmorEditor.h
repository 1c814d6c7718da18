#pragma once
// The "Other" page: the four armors and the four radar detection ranges.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QWidget>

#include <memory>
#include <optional>

class ChoiceList;
class PictureGroup;
class QGroupBox;
class ValidatedEdit;

class RadarArmorEditor : public QWidget {
    Q_OBJECT
public:
    explicit RadarArmorEditor(EditorContext &context, QWidget *parent = nullptr);
    ~RadarArmorEditor() override;

    void lbRadarsClick();
    void veRadarRangeChange();
    void lbArmorClick();
    void SaveArmorFields();

    QGroupBox *gbArmor = nullptr;
    ChoiceList *lbArmor = nullptr;
    ValidatedEdit *veArmorFront = nullptr;
    ValidatedEdit *veArmorLeft = nullptr;
    ValidatedEdit *veArmorRight = nullptr;
    ValidatedEdit *veArmorRear = nullptr;
    ValidatedEdit *veArmorUnder = nullptr;

    QGroupBox *gb6 = nullptr;
    ChoiceList *lbRadars = nullptr;
    ValidatedEdit *veRadarRange = nullptr;

private:
    void buildArmor();
    void buildRadars();

    EditorContext &m_context;
    std::unique_ptr<PictureGroup> m_armorPictures;
    std::optional<int> m_currentArmor; // record index from 0
    std::optional<int> m_currentRadar; // row of lbRadars, 0 to 3
    RecordFields m_armorFields;
    RecordFields m_radarFields;
};
