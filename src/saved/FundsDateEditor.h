#pragma once
// The three groups across the top of the saved game "Misc" page: the funds, the
// game clock and the difficulty of the loaded slot.

#include "app/EditorContext.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class ValidatedEdit;

class FundsDateEditor : public QWidget {
    Q_OBJECT
public:
    explicit FundsDateEditor(EditorContext &context, QWidget *parent = nullptr);

    // Steps of the slot load: the funds as read, then the clock and difficulty.
    void showFunds(std::uint32_t stored);
    void showGlob();
    // The step of the slot write that takes the two values kept in the controls: the
    // funds and the difficulty go into the tables to be written.
    void storeForWrite(skel::SlotTables &tables) const;

    void SaveGameDateSave();
    // Shows the date the fields hold now, with the year of the slot's places.
    void showDateText();

    ValidatedEdit *veFunds = nullptr;
    ValidatedEdit *veDateMonth = nullptr;
    ValidatedEdit *veDateWeekday = nullptr;
    ValidatedEdit *veDateDays = nullptr;
    ValidatedEdit *veDateHours = nullptr;
    ValidatedEdit *veDateMin = nullptr;
    QComboBox *cbSaveGameDifficulty = nullptr;
    // The clock as a date, and the year from "saveinfo.dat", shown only.
    QLabel *lDateText = nullptr;
    QLineEdit *eDateYear = nullptr;
    // Beside the difficulty of a save of the DOS edition, which keeps none.
    QLabel *lDifficultyNote = nullptr;

private:
    EditorContext &m_context;
    // The funds as the file holds them, written back while the player has not edited the field.
    std::uint32_t m_storedFunds = 0;
};
