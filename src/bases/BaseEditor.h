#pragma once
// The "Bases" page: the eight bases of the loaded slot, their detection values and
// active state, the facility grid with its construction days, the stores, and the
// command that makes base 1 of the slot the base of every new game.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QWidget>

#include <optional>

class BaseStoresEditor;
class ChoiceList;
class FacilityGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QToolButton;
class ValidatedEdit;

class BaseEditor : public QWidget {
    Q_OBJECT
public:
    explicit BaseEditor(EditorContext &context, QWidget *parent = nullptr);

    // Called by the slot load: empties the list, then appends one row per record read.
    void clearList();
    void appendRow(const skel::BaseRecord &record);
    // Called after a slot is chosen: selects and shows the first base.
    void showFirst();

    void lbBasesBaseClick();
    void SaveBaseFields();
    void sgFacilitiesClick();
    void SaveBaseFacilFields();
    void sgFacilitiesDrawCell(QPainter &painter, const QRect &rect, const QString &text) const;
    void sbBaseFinishClick();
    void sbBaseDestroyClick();
    void sbSaveTemplateBaseClick();
    void WriteBaseTemplate();

    ChoiceList *lbBasesBase = nullptr;
    QLineEdit *eBaseName = nullptr;
    ValidatedEdit *veBaseShort = nullptr;
    ValidatedEdit *veBaseLong = nullptr;
    ValidatedEdit *veBaseHyper = nullptr;
    QCheckBox *cBaseActive = nullptr;
    QGroupBox *gbBaseDacilities = nullptr;
    FacilityGrid *sgFacilities = nullptr;
    QComboBox *cbBaseFacility = nullptr;
    ValidatedEdit *veBaseDays = nullptr;
    QToolButton *sbBaseFinish = nullptr;
    QToolButton *sbBaseDestroy = nullptr;
    BaseStoresEditor *gb9 = nullptr;
    QToolButton *sbSaveTemplateBase = nullptr;
    // The room of the base on show: people, scientists, engineers, live aliens and
    // crafts against what its finished facilities hold.
    QGroupBox *gbBaseRoom = nullptr;
    QLabel *lBaseLiving = nullptr;
    QLabel *lBaseLabs = nullptr;
    QLabel *lBaseWorkshops = nullptr;
    QLabel *lBaseContainment = nullptr;
    QLabel *lBaseHangars = nullptr;
    QLabel *lBasePeople = nullptr;
    // Shown instead for a record the game does not count.
    QLabel *lBaseUnused = nullptr;

    // Shows the room of the base on show, as the tables hold it now.
    void showRoom();

private:
    void buildBaseFields();
    void buildFacilities();
    void buildRoom();
    // Marks a row of the base list that holds no base the game counts.
    void markRow(int row);
    // True for a square of a whole hangar other than its top-left one, whose days that
    // square shows: the days of a hangar being built are drawn once.
    bool daysShownOnHangar(const QRect &rect, const QString &days) const;
    // The record of the base selected in lbBasesBase; none while no line is selected.
    skel::BaseRecord *selectedBase() const;
    std::optional<int> selectedBaseRow() const;

    EditorContext &m_context;
    // The base's own fields and its facility grid with the commands on it.
    RecordFields m_fields;
};
