#pragma once
// The "Alien Containment" group of the saved game "Misc" page: race, rank and base
// index of the 50 containment entries, with a picture of the race.

#include "app/EditorContext.h"
#include "app/RecordFields.h"

#include <QGroupBox>

#include <array>

class ChoiceList;
class QComboBox;
class SvgPicture;
class ValidatedEdit;

class AlienContainmentEditor : public QGroupBox {
    Q_OBJECT
public:
    explicit AlienContainmentEditor(EditorContext &context, QWidget *parent = nullptr);

    // Called by the slot load: empties the list, then appends one row per record read.
    void clearList();
    void appendRow(const skel::ContainedAlienRecord &record);

    // The text of an entry as the load lists it.
    static QString loadText(const skel::ContainedAlienRecord &record);

    void lbAliensClick();
    void cbAlienRaceSelect();
    void SaveAlienFields();

    ChoiceList *lbAliens = nullptr;
    QComboBox *cbAlienRace = nullptr;
    QComboBox *cbAlienRank = nullptr;
    ValidatedEdit *veAliensBase = nullptr;

private:
    void showRacePicture();
    EditorContext &m_context;
    std::array<SvgPicture *, 11> m_racePictures{};
    // Set while an entry the lists cannot show is being shown: showing it stores nothing.
    bool m_showingOnly = false;
    RecordFields m_fields;
};
