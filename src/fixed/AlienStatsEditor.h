#pragma once
// The "Alien Stats" page: the 33 alien statistics records of the executable.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QWidget>

#include <optional>

class ChoiceList;
class QCheckBox;
class QGroupBox;
class ValidatedEdit;

class AlienStatsEditor : public QWidget {
    Q_OBJECT
public:
    explicit AlienStatsEditor(EditorContext &context, QWidget *parent = nullptr);

    void lbAlienStatsClick();
    void SaveAlienStatsFields();

    ChoiceList *lbAlienStats = nullptr;
    QGroupBox *gb7 = nullptr;
    ValidatedEdit *veAlienStatRace = nullptr;
    ValidatedEdit *veAlienStatRank = nullptr;
    ValidatedEdit *veAlienStatTU = nullptr;
    ValidatedEdit *veAlienStatHealth = nullptr;
    ValidatedEdit *veAlienStatStamina = nullptr;
    ValidatedEdit *veAlienStatStrength = nullptr;
    ValidatedEdit *veAlienStatReactions = nullptr;
    ValidatedEdit *veAlienStatFiringAcc = nullptr;
    ValidatedEdit *veAlienStatThrowingAcc = nullptr;
    ValidatedEdit *veAlienStatMelee = nullptr;
    ValidatedEdit *veAlienStatBravery = nullptr;
    ValidatedEdit *veAlienStatPsiSkill = nullptr;
    ValidatedEdit *veAlienStatPsiStrength = nullptr;
    QCheckBox *cAlienStatFlying = nullptr;
    ValidatedEdit *veAlienStatFrontArmor = nullptr;
    ValidatedEdit *veAlienStatLeftArmor = nullptr;
    ValidatedEdit *veAlienStatRightArmor = nullptr;
    ValidatedEdit *veAlienStatRearArmor = nullptr;
    ValidatedEdit *veAlienStatUnderArmor = nullptr;
    ValidatedEdit *veAlienStatEnergyRecharge = nullptr;
    ValidatedEdit *veAlienStatMotionScannerSize = nullptr;
    ValidatedEdit *veAlienStatDamageModifiers = nullptr;
    ValidatedEdit *veAlienStatCorpseType = nullptr;
    ValidatedEdit *veAlienStatVictoryPoints = nullptr;
    ValidatedEdit *veAlienStatAggression = nullptr;
    ValidatedEdit *veAlienStatIntelligence = nullptr;
    ValidatedEdit *veAlienStatSize = nullptr;

private:
    EditorContext &m_context;
    std::optional<int> m_current; // record index from 0
    RecordFields m_fields;
};
