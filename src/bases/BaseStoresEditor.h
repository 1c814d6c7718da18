#pragma once
// The "Stores" group of the "Bases" page: engineers, scientists and the 96 store
// counts of the base selected in the base list.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QGroupBox>

#include <optional>

class ChoiceList;
class QListWidget;
class ValidatedEdit;

class BaseStoresEditor : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int RowCount = 98;

    // `bases` is the page's base list, read afresh by each handler.
    BaseStoresEditor(EditorContext &context, const QListWidget &bases, QWidget *parent = nullptr);

    // Shows the amount of the chosen row of the chosen base, and the counts of every row
    // of that base; called whenever either list's choice changes (the amount is a field
    // of one row of one base, and waits for both to be chosen).
    void lbBaseStoresClick();
    void veBaseStoresAmountChange();

    ChoiceList *lbBaseStores = nullptr;
    ValidatedEdit *veBaseStoresAmount = nullptr;

private:
    // What a row holds at a base: its count, or its people.
    static qint64 rowValue(const skel::BaseRecord &record, int row);
    // The figure beside a row: what it holds at the selected base, dimmed when nothing.
    void showCount(int row, const skel::BaseRecord *record);
    // The record of the selected base, or none while no base is selected.
    skel::BaseRecord *selectedBase() const;
    std::optional<int> selectedStoresRow() const;

    EditorContext &m_context;
    const QListWidget &m_bases;
    RecordFields m_fields;
};
