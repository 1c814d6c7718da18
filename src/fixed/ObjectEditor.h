#pragma once
// The "Objects" page: the 80 objects of "geodata/obdata.dat" sorted into four
// fixed lists, and the group that shows the chosen object.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QWidget>

#include <optional>

class ChoiceList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class ValidatedEdit;

class ObjectEditor : public QWidget {
    Q_OBJECT
public:
    explicit ObjectEditor(EditorContext &context, QWidget *parent = nullptr);

    // Empties the four lists, or fills them from the object table.
    void clearLists();
    void fillLists();
    // The list and row chosen now; chosen again after the lists were filled anew, the
    // object then shows its record as the table now holds it.
    struct Choice {
        ChoiceList *list = nullptr;
        int row = -1;
    };
    Choice choice() const;
    void chooseAgain(const Choice &choice);

    void lbWeaponsClick();
    void lbAmmoClick();
    void lbGrenadesClick();
    void lbMiscClick();
    // Fills the fields from object `number` (1 to 80).
    void ShowObject(int number);
    void SaveObjectFields();
    void pcObjectsChange();

    QTabWidget *pcObjects = nullptr;
    ChoiceList *lbWeapons = nullptr;
    ChoiceList *lbAmmo = nullptr;
    ChoiceList *lbGrenades = nullptr;
    ChoiceList *lbMisc = nullptr;
    QGroupBox *gbObject = nullptr;

    QLineEdit *eName = nullptr;
    QComboBox *cbAmmoDamageType = nullptr;
    ValidatedEdit *veAccAuto = nullptr;
    ValidatedEdit *veAccSnap = nullptr;
    ValidatedEdit *veAccAimed = nullptr;
    ValidatedEdit *veTUAuto = nullptr;
    ValidatedEdit *veTUSnap = nullptr;
    ValidatedEdit *veTUAimed = nullptr;
    ValidatedEdit *veAvgWeapStr = nullptr;
    ValidatedEdit *veClipSize = nullptr;
    ValidatedEdit *veWeight = nullptr;
    ValidatedEdit *veAmmo1 = nullptr;
    ValidatedEdit *veAmmo2 = nullptr;
    ValidatedEdit *veAmmo3 = nullptr;
    ValidatedEdit *veInvXSize = nullptr;
    ValidatedEdit *veInvYSize = nullptr;
    ValidatedEdit *veTUsForMeleeAttack = nullptr;
    ValidatedEdit *veMeleeAccuracy = nullptr;
    ValidatedEdit *veExplosionToDestroy = nullptr;
    ValidatedEdit *veScoringPoints = nullptr;
    ValidatedEdit *veDisplayPriority = nullptr;
    QComboBox *cbGrenadeType = nullptr;
    QCheckBox *cWeapon = nullptr;
    QCheckBox *cIsShoots = nullptr;
    QCheckBox *cNonWaypointWeapon = nullptr;
    QCheckBox *cTwohanded = nullptr;
    QCheckBox *cAmmo = nullptr;
    QCheckBox *cBlaster = nullptr;
    QCheckBox *cAlien = nullptr;
    QLabel *imgObject = nullptr;

private:
    void buildFields();
    // Makes the object of `list`'s chosen row current and shows it; false without one.
    bool chooseObject(ChoiceList *list);

    EditorContext &m_context;
    std::optional<int> m_current; // object number, 1 to 80
    RecordFields m_fields;
};
