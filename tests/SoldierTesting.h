#pragma once
// The "Soldiers" page on a sample game whose slot 1 holds a roster made by the test.

#include "TestSupport.h"

#include "core/SlotData.h"
#include "core/SoldierRecords.h"

#include <QListWidget>

#include <array>
#include <functional>

namespace soldiers {

using Roster = std::array<skel::SoldierRecord, 250>;

// The window on the "Soldiers" page after the player chose slot 1, whose
// "soldier.dat" holds the soldiers `recruit` makes (n from 1) as `prepare` changed them.
class SoldierGame : public testing::SavedGame {
public:
    using Recruit = skel::SoldierRecord (*)(int n);

    SoldierGame(Recruit recruit, const std::function<void(Roster &)> &prepare) : SoldierGame(rosterOf(recruit, prepare))
    {
    }

    // The roster as the slot's file held it when the window was built.
    const Roster roster;

    QListWidget *list() const { return get<QListWidget>(QStringLiteral("lbSoldiers")); }
    const skel::SoldierRecord &table(int n) const { return tables().SoldierTable[std::size_t(n - 1)]; }
    QByteArray tableBytes() const { return testing::bytesOf(tables().SoldierTable); }
    QByteArray fileBytes() const { return slotFile(QStringLiteral("soldier.dat")); }

    // Chooses soldier n (from 1) with the mouse.
    void choose(int n) const { clickRow(QStringLiteral("lbSoldiers"), n - 1); }

private:
    explicit SoldierGame(const Roster &made)
        : SavedGame({.page = QStringLiteral("tabSoldiers"),
                     .prepare =
                         [&made](const testing::GameDir &folder) {
                             folder.write(QStringLiteral("game_1/soldier.dat"), testing::bytesOf(made));
                         }}),
          roster(made)
    {
    }

    static Roster rosterOf(Recruit recruit, const std::function<void(Roster &)> &prepare)
    {
        Roster made;
        for (int n = 0; n < 250; ++n)
            made[std::size_t(n)] = recruit(n + 1);
        prepare(made);
        return made;
    }
};

} // namespace soldiers
