#include "fixed/ObjectEditor.h"

#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"
#include "core/GameText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <span>

namespace {

struct ObjectListPage {
    const char *page;
    const char *caption;
    const char *list;
};

constexpr ObjectListPage kPages[] = {
    {"tabWeapons", "Weapons", "lbWeapons"},
    {"tabAmmo", "Ammo", "lbAmmo"},
    {"tabGrenades", "Grenades", "lbGrenades"},
    {"tabMisc", "Misc", "lbMisc"},
};

// Damage types 0 to 7 are their own items; "None" (item 8) is stored as 255.
constexpr int kDamageNone = 8;
constexpr int kDamageNoneByte = 255;
// Grenade types 1 to 3; any other byte means no grenade type.

int damageTypeItem(int stored)
{
    if (stored < kDamageNone)
        return stored;
    if (stored == kDamageNone || stored == kDamageNoneByte)
        return kDamageNone;
    return -1;
}

int damageTypeByte(int item)
{
    return item >= 0 && item < kDamageNone ? item : kDamageNoneByte;
}

int grenadeTypeItem(int stored)
{
    return stored >= 1 && stored <= int(skel::GrenadeTypeChoices.size()) ? stored - 1 : -1;
}

// The yes/no bytes of an object: exactly 1 is yes.
bool isYes(std::uint8_t stored)
{
    return stored == 1;
}

} // namespace

ObjectEditor::ObjectEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabObjects"));

    // Four tabs as wide as their captions share the list's width, none scrolls away.
    pcObjects = makeNamed<QTabWidget>(this, QStringLiteral("pcObjects"));
    setTabPadding(pcObjects, 7);
    pcObjects->setUsesScrollButtons(false);
    pcObjects->setElideMode(Qt::ElideNone);
    pcObjects->setGeometry(4, 4, 252, 436);
    ChoiceList **lists[] = {&lbWeapons, &lbAmmo, &lbGrenades, &lbMisc};
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        auto *page = makeNamed<QWidget>(pcObjects, QString::fromLatin1(kPages[i].page));
        auto *list = makeNamed<ChoiceList>(page, QString::fromLatin1(kPages[i].list));
        list->setGeometry(2, 2, 242, 402);
        *lists[i] = list;
        pcObjects->addTab(page, QString::fromLatin1(kPages[i].caption));
    }
    connect(lbWeapons, &ChoiceList::rowChosen, this, &ObjectEditor::lbWeaponsClick);
    connect(lbAmmo, &ChoiceList::rowChosen, this, &ObjectEditor::lbAmmoClick);
    connect(lbGrenades, &ChoiceList::rowChosen, this, &ObjectEditor::lbGrenadesClick);
    connect(lbMisc, &ChoiceList::rowChosen, this, &ObjectEditor::lbMiscClick);
    connect(pcObjects, &QTabWidget::currentChanged, this, &ObjectEditor::pcObjectsChange);

    gbObject = makeNamed<QGroupBox>(this, QStringLiteral("gbObject"), QStringLiteral("Object"));
    gbObject->setGeometry(262, 0, 361, 440);
    buildFields();
    m_fields = RecordFields{gbObject};
}

void ObjectEditor::buildFields()
{
    eName = makeNamed<QLineEdit>(gbObject, QStringLiteral("eName"));
    makeCaption(gbObject, QStringLiteral("Name:"), QRect(8, 23, 40, 14), eName);
    eName->setGeometry(48, 20, 150, 20);
    eName->setReadOnly(true);
    eName->setMaxLength(19);
    eName->setAccessibleName(QStringLiteral("Name"));

    FormColumn damageType(gbObject, QPoint(8, 46), 122, 62);
    cbAmmoDamageType = damageType.dropDown(QStringLiteral("cbAmmoDamageType"), QStringLiteral("Ammo damage type:"),
                                           textsOf(skel::DamageTypeChoices));
    FormColumn grenadeType(gbObject, QPoint(198, 46), 82, 72);
    cbGrenadeType = grenadeType.dropDown(QStringLiteral("cbGrenadeType"), QStringLiteral("Grenade type:"),
                                         textsOf(skel::GrenadeTypeChoices));

    FormColumn left(gbObject, QPoint(8, 76), 124, 36, 21);
    veAccAuto = left.number(QStringLiteral("veAccAuto"), QStringLiteral("% accuracy - auto:"));
    veAccSnap = left.number(QStringLiteral("veAccSnap"), QStringLiteral("% accuracy - snap:"));
    veAccAimed = left.number(QStringLiteral("veAccAimed"), QStringLiteral("% accuracy - aimed:"));
    veTUAuto = left.number(QStringLiteral("veTUAuto"), QStringLiteral("% TU - auto:"));
    veTUSnap = left.number(QStringLiteral("veTUSnap"), QStringLiteral("% TU - snap:"));
    veTUAimed = left.number(QStringLiteral("veTUAimed"), QStringLiteral("% TU - aimed:"));
    veAvgWeapStr = left.number(QStringLiteral("veAvgWeapStr"), QStringLiteral("Weapon/clip damage:"));
    veClipSize = left.number(QStringLiteral("veClipSize"), QStringLiteral("Clip size:"));
    veWeight = left.number(QStringLiteral("veWeight"), QStringLiteral("Weight:"));
    veAmmo1 = left.number(QStringLiteral("veAmmo1"), QStringLiteral("Ammo 1:"));
    veAmmo2 = left.number(QStringLiteral("veAmmo2"), QStringLiteral("Ammo 2:"));
    veAmmo3 = left.number(QStringLiteral("veAmmo3"), QStringLiteral("Ammo 3:"));

    FormColumn right(gbObject, QPoint(176, 76), 141, 36, 21);
    veInvXSize = right.number(QStringLiteral("veInvXSize"), QStringLiteral("Inventory X size:"));
    veInvYSize = right.number(QStringLiteral("veInvYSize"), QStringLiteral("Inventory Y size:"));
    veTUsForMeleeAttack = right.number(QStringLiteral("veTUsForMeleeAttack"), QStringLiteral("TUs for melee attack:"));
    veMeleeAccuracy = right.number(QStringLiteral("veMeleeAccuracy"), QStringLiteral("Melee accuracy:"));
    veExplosionToDestroy =
        right.number(QStringLiteral("veExplosionToDestroy"), QStringLiteral("Explosion str. to destroy:"));
    veScoringPoints = right.number(QStringLiteral("veScoringPoints"), QStringLiteral("Scoring points:"));
    veDisplayPriority = right.number(QStringLiteral("veDisplayPriority"), QStringLiteral("Display priority:"));
    applyFieldLimits(gbObject, skel::ObjectFields);

    // The check boxes continue the rows of the left column.
    FormColumn checks(gbObject, QPoint(176, right.bottom()), 141, 36, 21);
    cWeapon = checks.check(QStringLiteral("cWeapon"), QStringLiteral("Is weapon?"));
    cIsShoots = checks.check(QStringLiteral("cIsShoots"), QStringLiteral("Is weapon that shoots?"));
    cNonWaypointWeapon = checks.check(QStringLiteral("cNonWaypointWeapon"), QStringLiteral("Is non-waypoint weapon?"));
    cTwohanded = checks.check(QStringLiteral("cTwohanded"), QStringLiteral("Is two-handed?"));
    cAmmo = checks.check(QStringLiteral("cAmmo"), QStringLiteral("Is ammo?"));
    cBlaster = checks.check(QStringLiteral("cBlaster"), QStringLiteral("Is blaster launcher?"));
    cAlien = checks.check(QStringLiteral("cAlien"), QStringLiteral("Is alien artifact?"));

    const QSize pictureSize = m_context.ilWeapons.size();
    imgObject = makeNamed<QLabel>(gbObject, QStringLiteral("imgObject"));
    imgObject->setGeometry(8 + (166 - pictureSize.width()) / 2, left.bottom() + 6, pictureSize.width(),
                           pictureSize.height());
    imgObject->setAlignment(Qt::AlignCenter);

    connect(eName, &QLineEdit::textChanged, this, &ObjectEditor::SaveObjectFields);
    for (ValidatedEdit *field : gbObject->findChildren<ValidatedEdit *>())
        connect(field, &QLineEdit::textChanged, this, &ObjectEditor::SaveObjectFields);
    for (QCheckBox *box : gbObject->findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, &ObjectEditor::SaveObjectFields);
    for (QComboBox *box : {cbAmmoDamageType, cbGrenadeType})
        connect(box, &QComboBox::activated, this, &ObjectEditor::SaveObjectFields);
}

void ObjectEditor::clearLists()
{
    m_current.reset();
    m_fields.follow(false);
    for (ChoiceList *list : {lbWeapons, lbAmmo, lbGrenades, lbMisc})
        list->clear();
}

void ObjectEditor::fillLists()
{
    const auto fill = [this](ChoiceList *list, std::span<const int> objects) {
        QStringList rows;
        rows.reserve(qsizetype(objects.size()));
        for (int n : objects) {
            const auto &record = m_context.fixed.ObjectTable[std::size_t(n - 1)];
            const QString name = QString::fromStdString(
                skel::recordText(record, skel::ObjectRecord::NameOffset, skel::ObjectRecord::NameLength));
            rows << QString::number(n) + QStringLiteral("|  ") + name;
        }
        list->addItems(rows);
    };
    fill(lbWeapons, skel::WeaponObjects);
    fill(lbAmmo, skel::AmmoObjects);
    fill(lbGrenades, skel::GrenadeObjects);
    fill(lbMisc, skel::MiscObjects);
}

bool ObjectEditor::chooseObject(ChoiceList *list)
{
    const int row = list->chosenRow();
    if (row < 0)
        return false;
    const QListWidgetItem *item = list->item(row);
    // The row begins with the object number, up to the bar.
    bool ok = false;
    const int number = item->text().section(QLatin1Char('|'), 0, 0).toInt(&ok);
    if (!ok || number < 1 || number > skel::ObjectCount)
        return false;
    m_current = number;
    m_fields.follow(true);
    ShowObject(number);
    return true;
}

ObjectEditor::Choice ObjectEditor::choice() const
{
    if (!m_current)
        return {};
    // Rows stay highlighted in the lists of the other tabs: the one of the current object counts.
    for (ChoiceList *list : {lbWeapons, lbAmmo, lbGrenades, lbMisc}) {
        const int row = list->chosenRow();
        if (row >= 0 && list->item(row)->text().section(QLatin1Char('|'), 0, 0).toInt() == *m_current)
            return {list, row};
    }
    return {};
}

void ObjectEditor::chooseAgain(const Choice &choice)
{
    if (!choice.list || choice.row >= choice.list->count())
        return;
    choice.list->setCurrentRow(choice.row);
    if (choice.list == lbWeapons)
        lbWeaponsClick();
    else
        chooseObject(choice.list);
}

void ObjectEditor::lbWeaponsClick()
{
    if (!chooseObject(lbWeapons))
        return;
    // Weapons row k has weapon picture k. The pictures have transparent parts, so
    // each replaces the last one whole rather than being drawn over it.
    imgObject->setPixmap(m_context.ilWeapons.picture(lbWeapons->chosenRow()));
}

void ObjectEditor::lbAmmoClick()
{
    chooseObject(lbAmmo);
}

void ObjectEditor::lbGrenadesClick()
{
    chooseObject(lbGrenades);
}

void ObjectEditor::lbMiscClick()
{
    chooseObject(lbMisc);
}

void ObjectEditor::ShowObject(int number)
{
    const skel::ObjectRecord &record = m_context.fixed.ObjectTable[std::size_t(number - 1)];
    const LoadingGuard loading(m_context.LoadingFlag);
    eName->setText(QString::fromStdString(
        skel::recordText(record, skel::ObjectRecord::NameOffset, skel::ObjectRecord::NameLength)));
    veAccAuto->setValue(record.accuracyAuto());
    veAccSnap->setValue(record.accuracySnap());
    veAccAimed->setValue(record.accuracyAimed());
    veTUAuto->setValue(record.tuAuto());
    veTUSnap->setValue(record.tuSnap());
    veTUAimed->setValue(record.tuAimed());
    veAvgWeapStr->setValue(record.damage());
    veClipSize->setValue(record.clipSize());
    veWeight->setValue(record.weight());
    veAmmo1->setValue(record.ammo1());
    veAmmo2->setValue(record.ammo2());
    veAmmo3->setValue(record.ammo3());
    veInvXSize->setValue(record.invXSize());
    veInvYSize->setValue(record.invYSize());
    veTUsForMeleeAttack->setValue(record.tuMelee());
    veMeleeAccuracy->setValue(record.meleeAccuracy());
    veExplosionToDestroy->setValue(record.explosionToDestroy());
    veScoringPoints->setValue(record.scoringPoints());
    veDisplayPriority->setValue(record.displayPriority());
    cWeapon->setChecked(isYes(record.isWeapon()));
    cIsShoots->setChecked(isYes(record.isShooting()));
    cNonWaypointWeapon->setChecked(isYes(record.isNonWaypoint()));
    cTwohanded->setChecked(isYes(record.isTwoHanded()));
    cAmmo->setChecked(isYes(record.isAmmo()));
    cBlaster->setChecked(isYes(record.isBlaster()));
    cAlien->setChecked(isYes(record.isAlien()));
    cbAmmoDamageType->setCurrentIndex(damageTypeItem(record.damageType()));
    cbGrenadeType->setCurrentIndex(grenadeTypeItem(record.grenadeType()));
}

void ObjectEditor::SaveObjectFields()
{
    if (m_context.LoadingFlag || !m_current)
        return;
    skel::ObjectRecord &record = m_context.fixed.ObjectTable[std::size_t(*m_current - 1)];
    record.setAccuracyAuto(veAccAuto->value());
    record.setAccuracySnap(veAccSnap->value());
    record.setAccuracyAimed(veAccAimed->value());
    record.setTuAuto(veTUAuto->value());
    record.setTuSnap(veTUSnap->value());
    record.setTuAimed(veTUAimed->value());
    record.setDamage(veAvgWeapStr->value());
    record.setClipSize(veClipSize->value());
    record.setWeight(veWeight->value());
    record.setAmmo1(veAmmo1->value());
    record.setAmmo2(veAmmo2->value());
    record.setAmmo3(veAmmo3->value());
    record.setInvXSize(veInvXSize->value());
    record.setInvYSize(veInvYSize->value());
    record.setTuMelee(veTUsForMeleeAttack->value());
    record.setMeleeAccuracy(veMeleeAccuracy->value());
    record.setExplosionToDestroy(veExplosionToDestroy->value());
    record.setScoringPoints(veScoringPoints->value());
    record.setDisplayPriority(veDisplayPriority->value());
    record.setIsWeapon(cWeapon->isChecked() ? 1 : 0);
    record.setIsShooting(cIsShoots->isChecked() ? 1 : 0);
    record.setIsNonWaypoint(cNonWaypointWeapon->isChecked() ? 1 : 0);
    record.setIsTwoHanded(cTwohanded->isChecked() ? 1 : 0);
    record.setIsAmmo(cAmmo->isChecked() ? 1 : 0);
    record.setIsBlaster(cBlaster->isChecked() ? 1 : 0);
    record.setIsAlien(cAlien->isChecked() ? 1 : 0);
    record.setDamageType(damageTypeByte(cbAmmoDamageType->currentIndex()));
    record.setGrenadeType(cbGrenadeType->currentIndex() + 1);
}

void ObjectEditor::pcObjectsChange()
{
    imgObject->clear();
}
