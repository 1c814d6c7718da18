// The two maximising commands of the "Soldiers" page. They work through the editor
// itself: the top values go into the page's controls, the store routine puts them
// into the record, and the show routine shows the soldier again from the record, so
// that table, fields, totals and picture agree afterwards.

#include "soldiers/SoldierEditor.h"

#include "app/ChoiceViews.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>

namespace {

constexpr int kTopBody = 250;
constexpr int kTopAccuracy = 150;
constexpr int kTopBravery = 1; // lower is braver
constexpr int kTopPsi = 250;
constexpr int kCommander = 5;
constexpr int kFlyingSuit = 3;

} // namespace

void SoldierEditor::putMaxValues()
{
    veSoldierImpTU->setValue(0);
    veSoldierImpHealth->setValue(0);
    veSoldierImpEnergy->setValue(0);
    veSoldierImpReactions->setValue(0);
    veSoldierImpStrength->setValue(0);
    veSoldierImpFiringAcc->setValue(0);
    veSoldierImpThrowingAcc->setValue(0);
    veSoldierImpMeleeAcc->setValue(0);
    veSoldierImpBravery->setValue(0);
    veSoldierInitTU->setValue(kTopBody);
    veSoldierInitHealth->setValue(kTopBody);
    veSoldierInitEnergy->setValue(kTopBody);
    veSoldierInitReactions->setValue(kTopBody);
    veSoldierInitStrength->setValue(kTopBody);
    veSoldierInitFiringAcc->setValue(kTopAccuracy);
    veSoldierInitThrowingAcc->setValue(kTopAccuracy);
    veSoldierInitMeleeAcc->setValue(kTopAccuracy);
    veSoldierInitBravery->setValue(kTopBravery);
    veSoldierPsiStrength->setValue(kTopPsi);
    veSoldierPsiSkill->setValue(kTopPsi);
    veSoldierKills->setValue(0);
    veSoldierRecovery->setValue(0);
    cbSoldierRank->setCurrentIndex(kCommander);
    cbSoldierArmor->setCurrentIndex(kFlyingSuit);
    cSoldierPsiTraining->setChecked(false);
}

void SoldierEditor::raiseShownSoldier()
{
    // The store routine takes every field at once: while the fields are filled one
    // by one, their change notifications need not store each step.
    {
        const ScopedFlag filling(m_fillingWithoutStoring);
        putMaxValues();
    }
    SaveSoldierFields();
}

void SoldierEditor::sbMaxSoldierClick()
{
    // Without a chosen soldier (the list was just refilled by a load) there is no
    // record to raise, and the fields would no longer match what is stored.
    if (!m_current)
        return;
    raiseShownSoldier();
    lbSoldiersClick();
}

void SoldierEditor::sbMaxAllSoldiersClick()
{
    const int rows = std::min(lbSoldiers->count(), int(m_context.slot.SoldierTable.size()));
    // What shows the whole slot follows once, when the last soldier is raised; so do the
    // rows' marks, which the list would lay out anew for each.
    const SlotEvents::Batch batch(m_context.slotEvents);
    int row = 0;
    {
        const ScopedFlag raising(m_raisingAll);
        for (; row < rows; ++row) {
            // The roster ends at the first soldier without a name; named records after it
            // are left alone.
            if (m_context.slot.SoldierTable[std::size_t(row)].bytes[skel::SoldierRecord::NameOffset] == 0)
                break;
            lbSoldiers->setCurrentRow(row);
            lbSoldiersClick();
            raiseShownSoldier();
        }
    }
    for (int raised = 0; raised < row; ++raised)
        markRow(lbSoldiers->item(raised), m_context.slot.SoldierTable[std::size_t(raised)]);
    // Only the last soldier raised stays on show; it is shown again from its record,
    // as "Max this soldier!" does.
    if (row > 0)
        lbSoldiersClick();
}
