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

    void lbBaseStoresClick();
    // The amount is a field of one row of one base: it waits for both to be chosen.
    // Called whenever either list's choice changes.
    void followChoices();
    void veBaseStoresAmountChange();

    ChoiceList *lbBaseStores = nullptr;
    ValidatedEdit *veBaseStoresAmount = nullptr;

private:
    // The record of the selected base, or none while no base is selected.
    skel::BaseRecord *selectedBase() const;
    std::optional<int> selectedStoresRow() const;

    EditorContext &m_context;
    const QListWidget &m_bases;
    RecordFields m_fields;
};
