#pragma once
// The "Crafts" page: crafts and UFOs, and craft weapons, each with a fixed list, fields and pictures.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QWidget>

#include <memory>
#include <optional>

class ChoiceList;
class PictureGroup;
class QComboBox;
class QGroupBox;
class ValidatedEdit;

class CraftEditor : public QWidget {
    Q_OBJECT
public:
    explicit CraftEditor(EditorContext &context, QWidget *parent = nullptr);
    ~CraftEditor() override;

    void lbCraftsClick();
    void SaveCraftFields();
    void lbCraftWeaponsClick();
    void SaveCraftWeaponFields();

    QGroupBox *gbCrafts = nullptr;
    ChoiceList *lbCrafts = nullptr;
    ValidatedEdit *veCraftMaximumSpeed = nullptr;
    ValidatedEdit *veCraftAcceleration = nullptr;
    ValidatedEdit *veCraftFuel = nullptr;
    ValidatedEdit *veCraftWeaponPods = nullptr;
    ValidatedEdit *veCraftDamageCap = nullptr;
    ValidatedEdit *veCraftCargoCap = nullptr;
    ValidatedEdit *veCraftHWPCap = nullptr;
    ValidatedEdit *veCraftPoints = nullptr;
    QComboBox *cbCraftSize = nullptr;
    ValidatedEdit *veCraftUfoFiring = nullptr;
    ValidatedEdit *veCraftUfoScore = nullptr;
    ValidatedEdit *veCraftUfoRange = nullptr;
    ValidatedEdit *veCraftUfoDamage = nullptr;

    QGroupBox *gbCraftWeapons = nullptr;
    ChoiceList *lbCraftWeapons = nullptr;
    ValidatedEdit *veCraftWeaponRange = nullptr;
    ValidatedEdit *veCraftWeaponHitRatio = nullptr;
    ValidatedEdit *veCraftWeaponReload = nullptr;
    ValidatedEdit *veCraftWeaponDamage = nullptr;
    ValidatedEdit *veCraftWeaponAmmo = nullptr;
    ValidatedEdit *veCraftWeaponAmmoType = nullptr;

private:
    void buildCrafts();
    void buildCraftWeapons();

    EditorContext &m_context;
    std::unique_ptr<PictureGroup> m_craftPictures;
    std::unique_ptr<PictureGroup> m_craftWeaponPictures;
    std::optional<int> m_currentCraft; // record index from 0
    RecordFields m_craftFields;
    std::optional<int> m_currentCraftWeapon; // record index from 0
    RecordFields m_craftWeaponFields;
};
