#pragma once
// Every command of the window and its shortcut, in one table: the command buttons
// take their caption, glyph and shortcut from it, the keys without a button take
// their key sequence, and the "Keys" help lists it as it stands.

#include <QKeySequence>
#include <QString>

#include <array>
#include <string_view>

struct Command {
    // The objectName of the button, or of the shortcut of a key without a button; empty
    // for a key that belongs to no one control.
    std::string_view name;
    // The button's caption, or what the key does.
    std::string_view caption;
    // The shortcut in portable text ("Ctrl+Shift+M"); empty for the one button that
    // is never on show.
    std::string_view keys;
    // Where the command works, as the "Keys" help names it.
    std::string_view page;
    // The button's glyph; empty for a key without a button.
    std::string_view glyph = {};

    QKeySequence shortcut() const;
    QString objectName() const;
    QString text() const;
    QString glyphResource() const;
};

namespace Commands {

inline constexpr Command FixedLoad{"sbFixedLoad", "Load data", "", "Fixed game values", ":/icons/load.svg"};
inline constexpr Command FixedWrite{"sbFixedWrite", "Write changes!", "Ctrl+S", "Fixed game values",
                                    ":/icons/write.svg"};
inline constexpr Command SavedLoad{"sbSavedLoad", "Load saved game", "Ctrl+L", "Saved game values", ":/icons/load.svg"};
inline constexpr Command SavedWrite{"sbSavedWrite", "Write changes!", "Ctrl+S", "Saved game values",
                                    ":/icons/write.svg"};
inline constexpr Command MaxSoldier{"sbMaxSoldier", "Max this soldier!", "Ctrl+M", "Soldiers", ":/icons/max.svg"};
inline constexpr Command MaxAllSoldiers{"sbMaxAllSoldiers", "Max ALL soldiers!", "Ctrl+Shift+M", "Soldiers",
                                        ":/icons/maxall.svg"};
inline constexpr Command GridKey{
    "sgFacilitiesKey", "Take the keyboard to the facility grid; its arrows choose the square", "Ctrl+G", "Bases"};
inline constexpr Command BaseFinish{"sbBaseFinish", "Finish all constructions!", "Ctrl+F", "Bases",
                                    ":/icons/finish.svg"};
inline constexpr Command BaseDestroy{"sbBaseDestroy", "Destroy all facilities!", "Ctrl+Shift+D", "Bases",
                                     ":/icons/destroy.svg"};
inline constexpr Command SaveTemplateBase{"sbSaveTemplateBase", "Save as new game template!", "Ctrl+T", "Bases",
                                          ":/icons/template.svg"};
inline constexpr Command SetAll{"sbSetAll", "Set ALL entries to above value!", "Ctrl+Shift+A", "UFOPaedia",
                                ":/icons/setall.svg"};
inline constexpr Command ResearchAll{"sbResearchAll", "Research all unresearched entries!", "Ctrl+R", "UFOPaedia",
                                     ":/icons/research.svg"};
inline constexpr Command SaveTemplateUP{"sbSaveTemplateUP", "Save as new game template!", "Ctrl+T", "UFOPaedia",
                                        ":/icons/template.svg"};
inline constexpr Command HintKey{"", "Show the hint of the field", "F1", "A field with a \"?\" beside it"};
inline constexpr Command KeysHelp{"", "Show these keys", "F1", "Anywhere else"};
inline constexpr Command CloseWindow{"closeWindowKey", "Close the window (asks first when changes are not written)",
                                     "Ctrl+Q", "Anywhere"};

// In the order of the "Keys" help.
inline constexpr std::array<const Command *, 16> All = {&FixedWrite,       &SavedLoad, &SavedWrite,  &MaxSoldier,
                                                        &MaxAllSoldiers,   &GridKey,   &BaseFinish,  &BaseDestroy,
                                                        &SaveTemplateBase, &SetAll,    &ResearchAll, &SaveTemplateUP,
                                                        &HintKey,          &KeysHelp,  &CloseWindow, &FixedLoad};

// The "Keys" help: every command that has a shortcut, with its shortcut and page.
QString keysHelpText();

} // namespace Commands
