#include "fixed/AlienStatsEditor.h"

#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"

#include <QCheckBox>
#include <QGroupBox>

namespace {

} // namespace

AlienStatsEditor::AlienStatsEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabAlienStats"));
    lbAlienStats = makeNamed<ChoiceList>(this, QStringLiteral("lbAlienStats"));
    lbAlienStats->addItems(textsOf(skel::AlienStatsRows));
    lbAlienStats->setGeometry(4, 6, 180, 436);
    connect(lbAlienStats, &ChoiceList::rowChosen, this, &AlienStatsEditor::lbAlienStatsClick);

    gb7 = makeNamed<QGroupBox>(this, QStringLiteral("gb7"), QStringLiteral("Alien statistics"));
    gb7->setGeometry(190, 0, 433, 442);

    FormColumn first(gb7, QPoint(12, 22), 112, 54, 26);
    veAlienStatRace = first.number(QStringLiteral("veAlienStatRace"), QStringLiteral("Race:"));
    veAlienStatRank = first.number(QStringLiteral("veAlienStatRank"), QStringLiteral("Rank:"));
    veAlienStatTU = first.number(QStringLiteral("veAlienStatTU"), QStringLiteral("Time Units:"));
    veAlienStatHealth = first.number(QStringLiteral("veAlienStatHealth"), QStringLiteral("Health:"));
    veAlienStatStamina = first.number(QStringLiteral("veAlienStatStamina"), QStringLiteral("Stamina:"));
    veAlienStatStrength = first.number(QStringLiteral("veAlienStatStrength"), QStringLiteral("Strength:"));
    veAlienStatReactions = first.number(QStringLiteral("veAlienStatReactions"), QStringLiteral("Reactions:"));
    veAlienStatFiringAcc = first.number(QStringLiteral("veAlienStatFiringAcc"), QStringLiteral("Firing Accuracy:"));
    veAlienStatThrowingAcc = first.number(QStringLiteral("veAlienStatThrowingAcc"), QStringLiteral("Throwing Acc:"));
    veAlienStatMelee = first.number(QStringLiteral("veAlienStatMelee"), QStringLiteral("Melee:"));
    veAlienStatBravery = first.number(QStringLiteral("veAlienStatBravery"), QStringLiteral("Bravery:"));
    veAlienStatPsiSkill = first.number(QStringLiteral("veAlienStatPsiSkill"), QStringLiteral("Psionic Skill:"));
    veAlienStatPsiStrength =
        first.number(QStringLiteral("veAlienStatPsiStrength"), QStringLiteral("Psionic Strength:"));
    cAlienStatFlying = first.check(QStringLiteral("cAlienStatFlying"), QStringLiteral("Flying?"));

    FormColumn second(gb7, QPoint(226, 22), 130, 54, 26);
    veAlienStatFrontArmor = second.number(QStringLiteral("veAlienStatFrontArmor"), QStringLiteral("Front Armor:"));
    veAlienStatLeftArmor = second.number(QStringLiteral("veAlienStatLeftArmor"), QStringLiteral("Left Armor:"));
    veAlienStatRightArmor = second.number(QStringLiteral("veAlienStatRightArmor"), QStringLiteral("Right Armor:"));
    veAlienStatRearArmor = second.number(QStringLiteral("veAlienStatRearArmor"), QStringLiteral("Rear Armor:"));
    veAlienStatUnderArmor = second.number(QStringLiteral("veAlienStatUnderArmor"), QStringLiteral("Under Armor:"));
    veAlienStatEnergyRecharge =
        second.number(QStringLiteral("veAlienStatEnergyRecharge"), QStringLiteral("Energy Recharge:"));
    veAlienStatMotionScannerSize =
        second.number(QStringLiteral("veAlienStatMotionScannerSize"), QStringLiteral("Motion Scanner Size:"));
    veAlienStatDamageModifiers =
        second.number(QStringLiteral("veAlienStatDamageModifiers"), QStringLiteral("Damage Modifiers:"));
    veAlienStatCorpseType = second.number(QStringLiteral("veAlienStatCorpseType"), QStringLiteral("Corpse Type:"));
    veAlienStatVictoryPoints =
        second.number(QStringLiteral("veAlienStatVictoryPoints"), QStringLiteral("Victory Points:"));
    veAlienStatAggression = second.number(QStringLiteral("veAlienStatAggression"), QStringLiteral("Aggression:"));
    veAlienStatIntelligence = second.number(QStringLiteral("veAlienStatIntelligence"), QStringLiteral("Intelligence:"));
    veAlienStatSize = second.number(QStringLiteral("veAlienStatSize"), QStringLiteral("Size:"));

    applyFieldLimits(gb7, skel::AlienStatsFields);
    for (ValidatedEdit *field : gb7->findChildren<ValidatedEdit *>()) {
        connect(field, &QLineEdit::textChanged, this, &AlienStatsEditor::SaveAlienStatsFields);
    }
    connect(cAlienStatFlying, &QCheckBox::toggled, this, &AlienStatsEditor::SaveAlienStatsFields);
    m_fields = RecordFields{gb7};
}

void AlienStatsEditor::lbAlienStatsClick()
{
    const int row = lbAlienStats->chosenRow();
    if (row < 0)
        return;
    m_current = row;
    m_fields.follow(true);
    const skel::AlienStatsRecord &record = m_context.fixed.AlienStatsTable[std::size_t(row)];
    const LoadingGuard loading(m_context.LoadingFlag);
    veAlienStatRace->setValue(record.race());
    veAlienStatRank->setValue(record.rank());
    veAlienStatTU->setValue(record.timeUnits());
    veAlienStatHealth->setValue(record.health());
    veAlienStatStamina->setValue(record.stamina());
    veAlienStatStrength->setValue(record.strength());
    veAlienStatReactions->setValue(record.reactions());
    veAlienStatFiringAcc->setValue(record.firingAccuracy());
    veAlienStatThrowingAcc->setValue(record.throwingAccuracy());
    veAlienStatMelee->setValue(record.melee());
    veAlienStatBravery->setValue(record.bravery());
    veAlienStatPsiSkill->setValue(record.psiSkill());
    veAlienStatPsiStrength->setValue(record.psiStrength());
    cAlienStatFlying->setChecked(record.flying() == 1);
    veAlienStatFrontArmor->setValue(record.frontArmor());
    veAlienStatLeftArmor->setValue(record.leftArmor());
    veAlienStatRightArmor->setValue(record.rightArmor());
    veAlienStatRearArmor->setValue(record.rearArmor());
    veAlienStatUnderArmor->setValue(record.underArmor());
    veAlienStatEnergyRecharge->setValue(record.energyRecharge());
    veAlienStatMotionScannerSize->setValue(record.motionScannerSize());
    veAlienStatDamageModifiers->setValue(record.damageModifiers());
    veAlienStatCorpseType->setValue(record.corpseType());
    veAlienStatVictoryPoints->setValue(record.victoryPoints());
    veAlienStatAggression->setValue(record.aggression());
    veAlienStatIntelligence->setValue(record.intelligence());
    veAlienStatSize->setValue(record.size());
}

void AlienStatsEditor::SaveAlienStatsFields()
{
    if (m_context.LoadingFlag || !m_current)
        return;
    skel::AlienStatsRecord &record = m_context.fixed.AlienStatsTable[std::size_t(*m_current)];
    record.setRace(veAlienStatRace->value());
    record.setRank(veAlienStatRank->value());
    record.setTimeUnits(veAlienStatTU->value());
    record.setHealth(veAlienStatHealth->value());
    record.setStamina(veAlienStatStamina->value());
    record.setStrength(veAlienStatStrength->value());
    record.setReactions(veAlienStatReactions->value());
    record.setFiringAccuracy(veAlienStatFiringAcc->value());
    record.setThrowingAccuracy(veAlienStatThrowingAcc->value());
    record.setMelee(veAlienStatMelee->value());
    record.setBravery(veAlienStatBravery->value());
    record.setPsiSkill(veAlienStatPsiSkill->value());
    record.setPsiStrength(veAlienStatPsiStrength->value());
    record.setFlying(cAlienStatFlying->isChecked() ? 1 : 0);
    record.setFrontArmor(veAlienStatFrontArmor->value());
    record.setLeftArmor(veAlienStatLeftArmor->value());
    record.setRightArmor(veAlienStatRightArmor->value());
    record.setRearArmor(veAlienStatRearArmor->value());
    record.setUnderArmor(veAlienStatUnderArmor->value());
    record.setEnergyRecharge(veAlienStatEnergyRecharge->value());
    record.setMotionScannerSize(veAlienStatMotionScannerSize->value());
    record.setDamageModifiers(veAlienStatDamageModifiers->value());
    record.setCorpseType(veAlienStatCorpseType->value());
    record.setVictoryPoints(veAlienStatVictoryPoints->value());
    record.setAggression(veAlienStatAggression->value());
    record.setIntelligence(veAlienStatIntelligence->value());
    record.setSize(veAlienStatSize->value());
}
