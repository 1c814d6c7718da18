#include "bases/BaseStoresEditor.h"

#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "bases/BaseSelection.h"
#include "core/FieldTables.h"

namespace {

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
    lbBaseStores->addItems(textsOf(skel::StoresRows));
    connect(lbBaseStores, &ChoiceList::rowChosen, this, &BaseStoresEditor::lbBaseStoresClick);

    FormColumn amount(this, QPoint(8, 378), 62, 60);
    veBaseStoresAmount = amount.number(QStringLiteral("veBaseStoresAmount"), QStringLiteral("Amount:"));
    veBaseStoresAmount->setMinValue(0);
    veBaseStoresAmount->setMaxValue(9999);
    veBaseStoresAmount->setTypedLength(4);
    connect(veBaseStoresAmount, &QLineEdit::textChanged, this, &BaseStoresEditor::veBaseStoresAmountChange);
    m_fields = RecordFields{veBaseStoresAmount};
}

void BaseStoresEditor::followChoices()
{
    m_fields.follow(selectedBase() && selectedStoresRow());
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
    followChoices();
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
