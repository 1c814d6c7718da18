#pragma once
// What every editor shares with the window: the loading flag, the game folder and
// the tables, all owned by the window and handed out by reference.

#include "app/ImageList.h"
#include "app/SlotEvents.h"
#include "core/FixedData.h"
#include "core/GameEdition.h"
#include "core/GameFolder.h"
#include "core/SlotData.h"
#include "core/SlotPlaces.h"

#include <QString>

#include <functional>

class QWidget;

struct EditorContext {
    bool &LoadingFlag;
    skel::GameFolder &folder;
    skel::FixedTables &fixed;
    skel::SlotTables &slot;
    // The chosen slot as decimal text ("1" to "10"), empty while none is chosen.
    const QString &SelectedSlot;
    // The window, parent of the message boxes.
    QWidget *window;
    // The image lists of the window.
    const ImageList &ilFacilities;
    const ImageList &ilWeapons;
    // When slot loads begin and complete.
    SlotEvents &slotEvents;
    // The game's edition, known once start-up has checked the folder: the new-game
    // templates live in the Gold edition's executable only.
    const skel::Edition &edition;
    // What the loaded slot's files beyond the tables tell: the year, where soldiers,
    // crafts and live aliens are.
    const skel::SlotPlaces &places;
    // Loads the chosen slot again, as "Load saved game" does.
    std::function<void()> reloadSlot{};

    bool templatesWritable() const { return edition == skel::Edition::Gold; }
};
