#include "bases/BaseStoresEditor.h"

#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "bases/BaseSelection.h"

namespace {

// Row 0 and 1 are the personnel bytes; row k from 2 on is store count k - 2. The game's
// unused item numbers keep their own rows.
const char *const kStoresRows[BaseStoresEditor::RowCount] = {
    "Engineer",
    "Scientist",
    "Stingray Launcher",
    "Avalanche Launcher",
    "Cannon",
    "Fusion Ball Launcher",
    "Laser Cannon",
    "Plasma Beam",
    "Stingray Missile",
    "Avalanche Missile",
    "Cannon Rounds",
    "Fusion Balls",
    "Tank/Cannon",
    "Tank/Rocket Launcher",
    "Tank/Laser Cannon",
    "Hovertank/Plasma",
    "Hovertank/Launcher",
    "Pistol",
    "Pistol Clip",
    "Rifle",
    "Rifle Clip",
    "Heavy Cannon",
    "HC-AP Ammo",
    "HC-HE Ammo",
    "HC-IN Ammo",
    "Auto Cannon",
    "AC-AP Ammo",
    "AC-HE Ammo",
    "AC-IN Ammo",
    "Rocket Launcher",
    "Small Rocket",
    "Large Rocket",
    "Incendiary Rocket",
    "Laser Pistol",
    "Laser Rifle",
    "Heavy Laser",
    "Grenade",
    "Smoke Grenade",
    "Proximity Grenade",
    "High Explosive",
    "Motion Scanner",
    "Medi-Kit",
    "Psi-Amp",
    "Stun Rod",
    "Electro Flare",
    "empty",
    "empty",
    "empty",
    "CORPSE",
    "CORPSE & ARMOUR",
    "CORPSE & POWER SUIT",
    "Heavy Plasma",
    "Heavy Plasma Clip",
    "Plasma Rifle",
    "Plasma Rifle Clip",
    "Plasma Pistol",
    "Plasma Pistol Clip",
    "Blaster Launcher",
    "Blaster Bomb",
    "Small Launcher",
    "Stun Bomb",
    "Alien Grenade",
    "Elerium-115",
    "Mind Probe",
    ">>UNDEFINED <<",
    ">> empty <<",
    ">> empty <<",
    "Sectoid Corpse",
    "Snakeman Corpse",
    "Ethereal Corpse",
    "Muton Corpse",
    "Floater Corpse",
    "Celatid Corpse",
    "Silacoid Corpse",
    "Chryssalid Corpse",
    "Reaper Corpse",
    "Sectopod Corpse",
    "Cyberdisc Corpse",
    "Hovertank Corpse",
    "Tank Corpse",
    "Male Civilian Corpse",
    "Female Civilian Corpse",
    "UFO Power Source",
    "UFO Navigation",
    "UFO Construction",
    "Alien Food",
    "Alien Reproduction",
    "Alien Entertainment",
    "Alien Surgery",
    "Examination Room",
    "Alien Alloys",
    "Alien Habitat",
    "Personal Armour",
    "Power Suit",
    "Flying Suit",
    "HWP Cannon Shell",
    "HWP Rockets",
    "HWP Fusion Bomb",
};

constexpr int kEngineerRow = 0;
constexpr int kScientistRow = 1;
constexpr int kFirstStoreRow = 2;
constexpr int kBaseCount = 8;

} // namespace

BaseStoresEditor::BaseStoresEditor(EditorContext &context, const QListWidget &bases, QWidget *parent)
    : QGroupBox(QStringLiteral("Stores"), parent), m_context(context), m_bases(bases)
{
    setObjectName(QStringLiteral("gb9"));
    lbBaseStores = makeNamed<ChoiceList>(this, QStringLiteral("lbBaseStores"));
    lbBaseStores->setGeometry(8, 20, 183, 350);
    lbBaseStores->setAccessibleName(QStringLiteral("Stores"));
    lbBaseStores->addItems(textsOf(kStoresRows));
    connect(lbBaseStores, &ChoiceList::rowChosen, this, &BaseStoresEditor::lbBaseStoresClick);

    FormColumn amount(this, QPoint(8, 378), 62, 60);
    veBaseStoresAmount = amount.number(QStringLiteral("veBaseStoresAmount"), QStringLiteral("Amount:"));
    veBaseStoresAmount->setMinValue(0);
    veBaseStoresAmount->setMaxValue(9999);
    veBaseStoresAmount->setTypedLength(4);
    connect(veBaseStoresAmount, &QLineEdit::textChanged, this, &BaseStoresEditor::veBaseStoresAmountChange);
}

skel::BaseRecord *BaseStoresEditor::selectedBase() const
{
    const std::optional<int> base = selectedRow(m_bases, kBaseCount);
    return base ? &m_context.slot.BaseTable[std::size_t(*base)] : nullptr;
}

std::optional<int> BaseStoresEditor::selectedStoresRow() const
{
    return selectedRow(*lbBaseStores, RowCount);
}

void BaseStoresEditor::lbBaseStoresClick()
{
    const LoadingGuard loading(m_context.LoadingFlag);
    const std::optional<int> row = selectedStoresRow();
    const skel::BaseRecord *record = selectedBase();
    if (row && record) {
        if (*row == kEngineerRow)
            veBaseStoresAmount->setValue(record->engineers());
        else if (*row == kScientistRow)
            veBaseStoresAmount->setValue(record->scientists());
        else
            veBaseStoresAmount->setValue(record->storeCount(*row - kFirstStoreRow));
    }
}

void BaseStoresEditor::veBaseStoresAmountChange()
{
    if (m_context.LoadingFlag)
        return;
    const std::optional<int> row = selectedStoresRow();
    skel::BaseRecord *record = selectedBase();
    if (!row || !record)
        return;
    if (*row == kEngineerRow)
        record->setEngineers(veBaseStoresAmount->value());
    else if (*row == kScientistRow)
        record->setScientists(veBaseStoresAmount->value());
    else
        record->setStoreCount(*row - kFirstStoreRow, veBaseStoresAmount->value());
}
