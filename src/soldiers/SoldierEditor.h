#pragma once
// The "Soldiers" page: the 250 soldiers of the loaded slot and the soldier editor,
// with the totals of the nine statistics, the soldier picture and the two
// maximising commands.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class ChoiceList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QToolButton;
class SvgPicture;
class ValidatedEdit;

class SoldierEditor : public QWidget {
    Q_OBJECT
public:
    explicit SoldierEditor(EditorContext &context, QWidget *parent = nullptr);

    // Called by the slot load: empties the list, then appends one row per record read.
    // An emptied list leaves the editor without a current soldier until one is chosen.
    void clearList();
    void appendRow(const skel::SoldierRecord &record);
    // Called after a slot is chosen: selects and shows the first soldier.
    void showFirst();

    // The current soldier as a record number from 1, or 0 while there is none.
    int currentSoldier() const { return m_current ? *m_current + 1 : 0; }

    void lbSoldiersClick();
    void SaveSoldierFields();
    void cbSoldierArmorSelect();
    void cbSoldierGenderChange();
    void cbSoldierAppearanceChange();
    void ShowSoldierTotals();
    void ShowSoldierPicture();
    void sbMaxSoldierClick();
    void sbMaxAllSoldiersClick();

    ChoiceList *lbSoldiers = nullptr;
    QLineEdit *eSoldierName = nullptr;
    // Shown only: where the soldier is (from the slot's loc.dat) and its missions.
    QLineEdit *eSoldierBase = nullptr;
    QLineEdit *eSoldierCraft = nullptr;
    QLineEdit *eSoldierMissions = nullptr;
    // Shown instead of them for a record the game does not count.
    QLabel *lSoldierUnused = nullptr;
    QComboBox *cbSoldierRank = nullptr;
    QComboBox *cbSoldierArmor = nullptr;
    QComboBox *cbSoldierGender = nullptr;
    QComboBox *cbSoldierAppearance = nullptr;
    QCheckBox *cSoldierPsiTraining = nullptr;

    ValidatedEdit *veSoldierInitTU = nullptr;
    ValidatedEdit *veSoldierInitHealth = nullptr;
    ValidatedEdit *veSoldierInitEnergy = nullptr;
    ValidatedEdit *veSoldierInitReactions = nullptr;
    ValidatedEdit *veSoldierInitStrength = nullptr;
    ValidatedEdit *veSoldierInitFiringAcc = nullptr;
    ValidatedEdit *veSoldierInitThrowingAcc = nullptr;
    ValidatedEdit *veSoldierInitMeleeAcc = nullptr;
    ValidatedEdit *veSoldierInitBravery = nullptr;
    ValidatedEdit *veSoldierImpTU = nullptr;
    ValidatedEdit *veSoldierImpHealth = nullptr;
    ValidatedEdit *veSoldierImpEnergy = nullptr;
    ValidatedEdit *veSoldierImpReactions = nullptr;
    ValidatedEdit *veSoldierImpStrength = nullptr;
    ValidatedEdit *veSoldierImpFiringAcc = nullptr;
    ValidatedEdit *veSoldierImpThrowingAcc = nullptr;
    ValidatedEdit *veSoldierImpMeleeAcc = nullptr;
    ValidatedEdit *veSoldierImpBravery = nullptr;
    ValidatedEdit *veSoldierPsiSkill = nullptr;
    ValidatedEdit *veSoldierPsiStrength = nullptr;
    ValidatedEdit *veSoldierKills = nullptr;
    ValidatedEdit *veSoldierRecovery = nullptr;

    QLabel *lSoldierTU = nullptr;
    QLabel *lSoldierHealth = nullptr;
    QLabel *lSoldierEnergy = nullptr;
    QLabel *lSoldierReactions = nullptr;
    QLabel *lSoldierStrength = nullptr;
    QLabel *lSoldierFiringAcc = nullptr;
    QLabel *lSoldierThrowingAcc = nullptr;
    QLabel *lSoldierMeleeAcc = nullptr;
    QLabel *lSoldierBravery = nullptr;

    QToolButton *sbHintSoldiersArmor = nullptr;
    QToolButton *sbHintSoldiersBravery = nullptr;
    QToolButton *sbMaxSoldier = nullptr;
    QToolButton *sbMaxAllSoldiers = nullptr;

    // imgSoldier1..8 (unarmored, male then female), imgSoldierP1..P8 (personal
    // armor, male then female), imgSoldierPow and imgSoldierFly.
    std::array<SvgPicture *, 8> imgSoldier{};
    std::array<SvgPicture *, 8> imgSoldierP{};
    SvgPicture *imgSoldierPow = nullptr;
    SvgPicture *imgSoldierFly = nullptr;

private:
    void buildStatistics();
    void buildDetails();
    void buildPictures();
    void buildWhereabouts();
    // Shows where the current soldier is, and showCounted.
    void showWhereabouts();
    // Shows whether the game counts the current soldier, and marks its row.
    void showCounted();
    void markRow(QListWidgetItem *item, const skel::SoldierRecord &record);
    // Puts the top values into the page's controls (the first step of maximising).
    void putMaxValues();
    // Fills the top values into the fields of the soldier on show and stores them.
    void raiseShownSoldier();

    EditorContext &m_context;
    // The row of the current soldier in lbSoldiers, which is its record index from 0.
    std::optional<int> m_current;
    // Every control of the soldier on show, and "Max this soldier!".
    RecordFields m_fields;
    // The fields that say where the soldier is, and their captions.
    std::vector<QWidget *> m_whereabouts;
    // Set while the maximising commands put their values into the fields one by one:
    // the store routine then waits, to store them all at once.
    bool m_fillingWithoutStoring = false;
    // Set while "Max ALL soldiers!" raises the roster: where the soldier on show is, and the
    // rows' marks, are shown once, at its end.
    bool m_raisingAll = false;
};
