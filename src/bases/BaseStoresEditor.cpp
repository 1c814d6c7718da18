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
constexpr int kFirstStoreRow = skel::fields::base::stores.firstRow;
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
    for (int row = 0; row < RowCount; ++row)
        showCount(row, nullptr);

    FormColumn amount(this, QPoint(8, 378), 62, 60);
    veBaseStoresAmount = amount.number(QStringLiteral("veBaseStoresAmount"), QStringLiteral("Amount:"));
    applyFieldLimits(veBaseStoresAmount, skel::fields::base::stores);
    connect(veBaseStoresAmount, &QLineEdit::textChanged, this, &BaseStoresEditor::veBaseStoresAmountChange);
    m_fields = RecordFields{veBaseStoresAmount};
}

qint64 BaseStoresEditor::rowValue(const skel::BaseRecord &record, int row)
{
    if (row == kEngineerRow)
        return record.engineers();
    if (row == kScientistRow)
        return record.scientists();
    return record.storeCount(row - kFirstStoreRow);
}

void BaseStoresEditor::showCount(int row, const skel::BaseRecord *record)
{
    QListWidgetItem *item = lbBaseStores->item(row);
    const qint64 value = record ? rowValue(*record, row) : 0;
    // The first two rows are the base's people, the others its stores.
    const bool personnel = row == kEngineerRow || row == kScientistRow;
    setRowNotes(item, personnel ? QStringLiteral("(personnel)") : QString(),
                record ? QString::number(value) : QString(), record && value == 0);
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
    const std::optional<int> row = selectedStoresRow();
    const skel::BaseRecord *record = selectedBase();
    m_fields.follow(record && row);
    for (int r = 0; r < RowCount; ++r)
        showCount(r, record);
    const LoadingGuard loading(m_context.LoadingFlag);
    if (row && record) {
        // The people are counted in one byte each, the stores in two.
        applyFieldLimits(veBaseStoresAmount, *row == kEngineerRow    ? skel::fields::base::engineers
                                             : *row == kScientistRow ? skel::fields::base::scientists
                                                                     : skel::fields::base::stores);
        veBaseStoresAmount->setValue(rowValue(*record, *row));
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
    showCount(*row, record);
    m_context.slotEvents.noteEdit();
}
