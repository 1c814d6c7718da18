#include "saved/FacilityTypeEditor.h"

#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"

#include <QLabel>

namespace {

} // namespace

FacilityTypeEditor::FacilityTypeEditor(EditorContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral("Facilities"), parent), m_context(context)
{
    setObjectName(QStringLiteral("gb2"));
    lbFacil = makeNamed<ChoiceList>(this, QStringLiteral("lbFacil"));
    lbFacil->setGeometry(8, 20, 160, 17 * 16 + 6);
    lbFacil->addItems(textsOf(skel::FacilityTypeRows));
    connect(lbFacil, &ChoiceList::rowChosen, this, &FacilityTypeEditor::lbFacilClick);

    struct Field {
        ValidatedEdit **field;
        const char *name;
        const char *caption;
    };
    const Field fields[] = {
        {&veFacilPrice, "veFacilPrice", "Price:"},
        {&veFacilDaysToBuild, "veFacilDaysToBuild", "Days to build:"},
        {&veFacilUpkeep, "veFacilUpkeep", "Upkeep:"},
        {&veFacilCapacity, "veFacilCapacity", "Capacity:"},
        {&veFacilDefStrength, "veFacilDefStrength", "Defense strength:"},
        {&veFacilDefHitRatio, "veFacilDefHitRatio", "Defense hit ratio:"},
        {&veFacilBuildFlag, "veFacilBuildFlag", "Build flag:"},
    };
    FormColumn column(this, QPoint(176, 20), 110, 52, 26);
    for (const Field &f : fields) {
        auto *field = column.number(QString::fromLatin1(f.name), QString::fromLatin1(f.caption));
        connect(field, &QLineEdit::textChanged, this, &FacilityTypeEditor::SaveFacilitiesFields);
        m_fields.add(field);
        *f.field = field;
    }
    applyFieldLimits(this, skel::FacilityTypeFields);
    veFacilDaysToBuild->setValue(1);
    // A reload replaces the table: the type on show is shown again from it, so that
    // its next edit does not store the values of the table it replaced.
    connect(&m_context.slotEvents, &SlotEvents::loadCompleted, this, &FacilityTypeEditor::showCurrent);

    imgFacility = makeNamed<QLabel>(this, QStringLiteral("imgFacility"));
    imgFacility->setGeometry(232, column.bottom() + 8, 60, 60);
    imgFacility->setScaledContents(true);
}

void FacilityTypeEditor::showFirst()
{
    lbFacil->setCurrentRow(0);
    lbFacilClick();
}

void FacilityTypeEditor::lbFacilClick()
{
    const int row = lbFacil->chosenRow();
    if (row < 0)
        return;
    m_current = row;
    m_fields.follow(true);
    showCurrent();
}

void FacilityTypeEditor::showCurrent()
{
    if (!m_current)
        return;
    const int row = *m_current;
    const skel::FacilityTypeRecord &record = m_context.slot.FacilityTypeTable[std::size_t(row)];
    {
        const LoadingGuard loading(m_context.LoadingFlag);
        veFacilPrice->setValue(record.price());
        veFacilDaysToBuild->setValue(record.daysToBuild());
        veFacilUpkeep->setValue(record.upkeep());
        veFacilDefStrength->setValue(record.defenseStrength());
        veFacilCapacity->setValue(record.capacity());
        veFacilDefHitRatio->setValue(record.defenseHitRatio());
        veFacilBuildFlag->setValue(record.buildFlag());
    }
    imgFacility->setPixmap(m_context.ilFacilities.picture(row));
}

void FacilityTypeEditor::SaveFacilitiesFields()
{
    if (m_context.LoadingFlag || !m_current)
        return;
    skel::FacilityTypeRecord &record = m_context.slot.FacilityTypeTable[std::size_t(*m_current)];
    record.setPrice(veFacilPrice->value());
    record.setDaysToBuild(veFacilDaysToBuild->value());
    record.setUpkeep(veFacilUpkeep->value());
    record.setDefenseStrength(veFacilDefStrength->value());
    record.setCapacity(veFacilCapacity->value());
    record.setDefenseHitRatio(veFacilDefHitRatio->value());
    record.setBuildFlag(veFacilBuildFlag->value());
}
