#include "fixed/CraftEditor.h"

#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/Pictures.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"

#include <QComboBox>
#include <QGroupBox>

namespace {

const QStringList kCraftPictures = {"imgSkyranger", "imgLightning",  "imgAvenger",     "imgInterceptor",
                                    "imgFirestorm", "imgSmallScout", "imgMediumScout", "imgLargeScout",
                                    "imgAbductor",  "imgHarvester",  "imgTerrorShip",  "imgBattleship",
                                    "imgSupplyShip"};
const QStringList kCraftWeaponPictures = {"imgStingray",   "imgAvalanche", "imgCannon",
                                          "imgFusionBall", "imgLaser",     "imgPlasma"};

int sizeClassItem(int stored)
{
    return stored >= 1 && stored <= int(skel::SizeClassChoices.size()) ? stored - 1 : -1;
}

constexpr QSize kPictureSize(150, 90);

} // namespace

CraftEditor::CraftEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabCrafts"));
    buildCrafts();
    buildCraftWeapons();
}

CraftEditor::~CraftEditor() = default;

void CraftEditor::buildCrafts()
{
    gbCrafts = makeNamed<QGroupBox>(this, QStringLiteral("gbCrafts"), QStringLiteral("Crafts"));
    gbCrafts->setGeometry(4, 0, 306, 442);
    lbCrafts = makeNamed<ChoiceList>(gbCrafts, QStringLiteral("lbCrafts"));
    lbCrafts->addItems(textsOf(skel::CraftRows));
    placeList(lbCrafts, QPoint(8, 20), 96);
    connect(lbCrafts, &ChoiceList::rowChosen, this, &CraftEditor::lbCraftsClick);

    FormColumn column(gbCrafts, QPoint(112, 20), 110, 62, 22);
    veCraftMaximumSpeed = column.number(QStringLiteral("veCraftMaximumSpeed"), QStringLiteral("Maximum speed:"));
    veCraftAcceleration = column.number(QStringLiteral("veCraftAcceleration"), QStringLiteral("Acceleration:"));
    veCraftFuel = column.number(QStringLiteral("veCraftFuel"), QStringLiteral("Fuel capacity:"));
    veCraftWeaponPods = column.number(QStringLiteral("veCraftWeaponPods"), QStringLiteral("Weapon pods:"));
    veCraftDamageCap = column.number(QStringLiteral("veCraftDamageCap"), QStringLiteral("Damage capacity:"));
    veCraftCargoCap = column.number(QStringLiteral("veCraftCargoCap"), QStringLiteral("Cargo space:"));
    veCraftHWPCap = column.number(QStringLiteral("veCraftHWPCap"), QStringLiteral("HWP capacity:"));
    veCraftPoints = column.number(QStringLiteral("veCraftPoints"), QStringLiteral("Points:"));
    cbCraftSize = column.dropDown(QStringLiteral("cbCraftSize"), QStringLiteral("Size class:"),
                                  textsOf(skel::SizeClassChoices), 80);
    column.heading(QStringLiteral("UFOs only:"));
    veCraftUfoFiring = column.number(QStringLiteral("veCraftUfoFiring"), QStringLiteral("Firing interval?:"));
    veCraftUfoScore = column.number(QStringLiteral("veCraftUfoScore"), QStringLiteral("Score worth?:"));
    veCraftUfoRange = column.number(QStringLiteral("veCraftUfoRange"), QStringLiteral("Weapon range:"));
    veCraftUfoDamage = column.number(QStringLiteral("veCraftUfoDamage"), QStringLiteral("Weapon damage:"));
    applyFieldLimits(gbCrafts, skel::CraftFields);
    for (ValidatedEdit *field : gbCrafts->findChildren<ValidatedEdit *>()) {
        connect(field, &QLineEdit::textChanged, this, &CraftEditor::SaveCraftFields);
        m_craftFields.add(field);
    }
    connect(cbCraftSize, &QComboBox::activated, this, &CraftEditor::SaveCraftFields);
    m_craftFields.add(cbCraftSize);

    const int pictureTop = column.bottom() + 10;
    m_craftPictures = std::make_unique<PictureGroup>(
        gbCrafts, kCraftPictures,
        numberedPictures(QStringLiteral(":/crafts/craft%1.svg"), qsizetype(skel::CraftRows.size()), 2),
        QRect(QPoint((gbCrafts->width() - kPictureSize.width()) / 2, pictureTop), kPictureSize));
}

void CraftEditor::buildCraftWeapons()
{
    gbCraftWeapons = makeNamed<QGroupBox>(this, QStringLiteral("gbCraftWeapons"), QStringLiteral("Craft weapons"));
    gbCraftWeapons->setGeometry(316, 0, 307, 442);
    lbCraftWeapons = makeNamed<ChoiceList>(gbCraftWeapons, QStringLiteral("lbCraftWeapons"));
    lbCraftWeapons->addItems(textsOf(skel::CraftWeaponRows));
    placeList(lbCraftWeapons, QPoint(8, 20), 96);
    connect(lbCraftWeapons, &ChoiceList::rowChosen, this, &CraftEditor::lbCraftWeaponsClick);

    FormColumn column(gbCraftWeapons, QPoint(112, 20), 110, 62, 23);
    veCraftWeaponRange = column.number(QStringLiteral("veCraftWeaponRange"), QStringLiteral("Range:"));
    veCraftWeaponHitRatio = column.number(QStringLiteral("veCraftWeaponHitRatio"), QStringLiteral("Hit ratio:"));
    veCraftWeaponReload = column.number(QStringLiteral("veCraftWeaponReload"), QStringLiteral("Reload time:"));
    veCraftWeaponDamage = column.number(QStringLiteral("veCraftWeaponDamage"), QStringLiteral("Damage:"));
    veCraftWeaponAmmo = column.number(QStringLiteral("veCraftWeaponAmmo"), QStringLiteral("Ammo:"));
    veCraftWeaponAmmoType = column.number(QStringLiteral("veCraftWeaponAmmoType"), QStringLiteral("Ammo type:"));
    applyFieldLimits(gbCraftWeapons, skel::CraftWeaponFields);
    for (ValidatedEdit *field : gbCraftWeapons->findChildren<ValidatedEdit *>()) {
        connect(field, &QLineEdit::textChanged, this, &CraftEditor::SaveCraftWeaponFields);
        m_craftWeaponFields.add(field);
    }

    const int pictureTop = qMax(column.bottom(), lbCraftWeapons->geometry().bottom()) + 12;
    m_craftWeaponPictures = std::make_unique<PictureGroup>(
        gbCraftWeapons, kCraftWeaponPictures,
        numberedPictures(QStringLiteral(":/craftweapons/cw%1.svg"), qsizetype(skel::CraftWeaponRows.size()), 2),
        QRect(QPoint((gbCraftWeapons->width() - kPictureSize.width()) / 2, pictureTop), kPictureSize));
}

void CraftEditor::lbCraftsClick()
{
    const int row = lbCrafts->chosenRow();
    if (row < 0)
        return;
    m_currentCraft = row;
    m_craftFields.follow(true);
    const skel::CraftRecord &record = m_context.fixed.CraftTable[std::size_t(row)];
    {
        const LoadingGuard loading(m_context.LoadingFlag);
        veCraftMaximumSpeed->setValue(record.maximumSpeed());
        veCraftAcceleration->setValue(record.acceleration());
        veCraftFuel->setValue(record.fuel());
        veCraftWeaponPods->setValue(record.weaponPods());
        veCraftDamageCap->setValue(record.damageCapacity());
        veCraftCargoCap->setValue(record.cargoSpace());
        veCraftHWPCap->setValue(record.hwpCapacity());
        veCraftPoints->setValue(record.points());
        cbCraftSize->setCurrentIndex(sizeClassItem(record.sizeClass()));
        veCraftUfoFiring->setValue(record.ufoFiringInterval());
        veCraftUfoScore->setValue(record.ufoScore());
        veCraftUfoRange->setValue(record.ufoWeaponRange());
        veCraftUfoDamage->setValue(record.ufoWeaponDamage());
    }
    m_craftPictures->showOnly(row);
}

void CraftEditor::SaveCraftFields()
{
    if (m_context.LoadingFlag || !m_currentCraft)
        return;
    skel::CraftRecord &record = m_context.fixed.CraftTable[std::size_t(*m_currentCraft)];
    record.setMaximumSpeed(veCraftMaximumSpeed->value());
    record.setAcceleration(veCraftAcceleration->value());
    record.setFuel(veCraftFuel->value());
    record.setWeaponPods(veCraftWeaponPods->value());
    record.setDamageCapacity(veCraftDamageCap->value());
    record.setCargoSpace(veCraftCargoCap->value());
    record.setHwpCapacity(veCraftHWPCap->value());
    record.setPoints(veCraftPoints->value());
    record.setSizeClass(cbCraftSize->currentIndex() + 1);
    record.setUfoFiringInterval(veCraftUfoFiring->value());
    record.setUfoScore(veCraftUfoScore->value());
    record.setUfoWeaponRange(veCraftUfoRange->value());
    record.setUfoWeaponDamage(veCraftUfoDamage->value());
}

void CraftEditor::lbCraftWeaponsClick()
{
    const int row = lbCraftWeapons->chosenRow();
    if (row < 0)
        return;
    m_currentCraftWeapon = row;
    m_craftWeaponFields.follow(true);
    const skel::CraftWeaponRecord &record = m_context.fixed.CraftWeaponTable[std::size_t(row)];
    {
        const LoadingGuard loading(m_context.LoadingFlag);
        veCraftWeaponRange->setValue(record.range());
        veCraftWeaponHitRatio->setValue(record.hitRatio());
        veCraftWeaponReload->setValue(record.reloadTime());
        veCraftWeaponDamage->setValue(record.damage());
        veCraftWeaponAmmo->setValue(record.ammo());
        veCraftWeaponAmmoType->setValue(record.ammoType());
    }
    m_craftWeaponPictures->showOnly(row);
}

void CraftEditor::SaveCraftWeaponFields()
{
    if (m_context.LoadingFlag || !m_currentCraftWeapon)
        return;
    skel::CraftWeaponRecord &record = m_context.fixed.CraftWeaponTable[std::size_t(*m_currentCraftWeapon)];
    record.setRange(veCraftWeaponRange->value());
    record.setHitRatio(veCraftWeaponHitRatio->value());
    record.setReloadTime(veCraftWeaponReload->value());
    record.setDamage(veCraftWeaponDamage->value());
    record.setAmmo(veCraftWeaponAmmo->value());
    record.setAmmoType(veCraftWeaponAmmoType->value());
}
