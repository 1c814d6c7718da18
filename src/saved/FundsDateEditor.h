#pragma once
// The three groups across the top of the saved game "Misc" page: the funds, the
// game clock and the difficulty of the loaded slot.

#include "app/EditorContext.h"

#include <QWidget>

class QComboBox;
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

    ValidatedEdit *veFunds = nullptr;
    ValidatedEdit *veDateMonth = nullptr;
    ValidatedEdit *veDateWeekday = nullptr;
    ValidatedEdit *veDateDays = nullptr;
    ValidatedEdit *veDateHours = nullptr;
    ValidatedEdit *veDateMin = nullptr;
    QComboBox *cbSaveGameDifficulty = nullptr;

private:
    EditorContext &m_context;
    // The funds as the file holds them, written back while the player has not edited the field.
    std::uint32_t m_storedFunds = 0;
};
