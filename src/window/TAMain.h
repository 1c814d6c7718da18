#pragma once
// The program's one window: the welcome page, the fixed game values and the saved
// game values, each editor composed into its page. Building it runs the start-up
// steps on the process's current folder.

#include "app/EditorContext.h"
#include "app/ImageList.h"
#include "core/FixedData.h"
#include "core/GameEdition.h"
#include "core/GameFolder.h"
#include "core/SlotData.h"
#include "core/SlotPlaces.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AlienContainmentEditor;
class AlienStatsEditor;
class BaseEditor;
class ChoiceList;
class CraftEditor;
class FacilityTypeEditor;
class FundsDateEditor;
class ObjectEditor;
class RadarArmorEditor;
class SoldierEditor;
class UfopaediaEditor;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QSessionManager;
class QTabWidget;
class QToolButton;
class SvgPicture;
class WarningLine;

class TAMain : public QWidget {
    Q_OBJECT
public:
    explicit TAMain(QWidget *parent = nullptr);
    ~TAMain() override;

    // True when the game folder check failed; the window must not be used then.
    bool startupAborted() const { return m_startupAborted; }

    // Picks the welcome picture (0 to 2); a test may replace it before building a window.
    static void setWelcomePictureChooser(std::function<int()> chooser);

    skel::FixedTables &fixedTables() { return m_fixed; }
    skel::SlotTables &slotTables() { return m_slot; }
    const QString &selectedSlot() const { return SelectedSlot; }

    // Handlers of the window's own controls.
    void sbFixedLoadClick();
    void sbFixedWriteClick();
    void cbSavedGameSelect(int row);
    void sbSavedLoadClick();
    void sbSavedWriteClick();
    void l66Click();
    void imgDonateClick();

    static const QString ProjectPage;
    static const QString DonationPage;

    // Asks what to do with changes that are not written yet, if there are any, and does
    // it: true when the window may close (nothing unwritten, written, or discarded).
    bool mayClose();
    // The same for the loaded slot's changes before another slot, or the same one again,
    // is loaded; `question` ends the box's text.
    bool mayLeaveSlot(const QString &question);
    // Shows every command and its shortcut.
    void showKeys();

    // The size of everything the window shows; a smaller screen scrolls it.
    static const QSize PagesSize;
    // Makes the window as large as its pages, or as the screen's free area when that is
    // smaller, and puts it inside that area.
    void fitToScreen();
    // Scrolls the pages so that the control, which has the focus, is seen whole.
    void bringIntoView(QWidget *control);
    // The window's frame, title bar included, moved no more than needed to lie inside the
    // screen's free area (its top left edge first when it is larger).
    static QRect frameInside(const QRect &available, QRect frame);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWelcomePage(QWidget *page);
    void buildFixedPage(QWidget *page);
    void buildSavedPage(QWidget *page);
    void FormCreate();
    bool buildSlotList();
    void showExecutableEdition(const skel::EditionCheck &edition);
    // The one question about unwritten changes of the sides given, answered by writing
    // them (each side as its write button does), discarding them, or cancelling: true
    // when what follows may go on.
    bool settleUnwritten(bool fixed, bool slot, const QString &question);
    // Loads the chosen slot again without asking (after a write, or a template's reload).
    void reloadSlot();
    // The game folder as the player knows it.
    QString gameFolderPath() const;
    // What a slot write would put into the files now.
    skel::SlotTables slotToWrite() const;
    // Loads the fixed values again and shows them on every page ("Reload" after a change on disk).
    void reloadFixedValues();
    // Tells, in the line by a write button, what was written and where its backup went.
    void showWritten(QLabel *line);
    // The title ends with " *" while there are unwritten changes.
    void updateTitle();
    // What a write of each side would change in the files.
    bool fixedUnwritten() const;
    bool slotUnwritten() const;
#ifndef QT_NO_SESSIONMANAGER
    void commitData(QSessionManager &manager);
#endif
    bool eventFilter(QObject *watched, QEvent *event) override;
    enum class SlotLoad { Loaded, Refused, Failed };
    SlotLoad loadSlot();
    // Checks the loaded slot again and shows what the game would not expect.
    void showWarnings();

    bool LoadingFlag = false;
    skel::GameFolder m_folder;
    skel::FixedTables m_fixed;
    skel::SlotTables m_slot;
    skel::SlotPlaces m_places;
    QString SelectedSlot;
    ImageList m_ilFacilities;
    ImageList m_ilWeapons;
    SlotEvents m_slotEvents;
    skel::Edition m_edition = skel::Edition::None;
    EditorContext m_context;
    std::array<bool, 10> m_slotListedEmpty{};
    bool m_startupAborted = false;
    // The tables as last loaded or written, to tell unwritten changes.
    std::optional<skel::FixedTables> m_fixedWritten;
    std::optional<skel::SlotTables> m_slotWritten;
    bool m_titleQueued = false;
    // The player chose to discard the unwritten changes when the desktop session asked
    // to end; the close that ends the session asks no more, until the player goes on.
    bool m_discardAgreed = false;
    // What the slot folder holds under two spellings: found once when the slot is loaded.
    std::vector<std::string> m_spellingWarnings;
    bool m_placedOnScreen = false;

    QScrollArea *m_pagesArea = nullptr;
    QTabWidget *pcMain = nullptr;
    QTabWidget *pcFixed = nullptr;
    QTabWidget *pcSaved = nullptr;
    std::array<SvgPicture *, 3> m_welcomePictures{};
    QToolButton *sbFixedLoad = nullptr;
    QToolButton *sbFixedWrite = nullptr;
    QLabel *lExeEdition = nullptr;
    QLabel *lFixedWritten = nullptr;
    QLabel *lGameFolder = nullptr;
    QLabel *lSavedWritten = nullptr;
    QToolButton *sbSavedLoad = nullptr;
    QToolButton *sbSavedWrite = nullptr;
    QComboBox *cbSavedGame = nullptr;
    WarningLine *m_warnings = nullptr;
    ObjectEditor *m_objects = nullptr;
    CraftEditor *m_crafts = nullptr;
    AlienStatsEditor *m_alienStats = nullptr;
    RadarArmorEditor *m_radarArmor = nullptr;
    FundsDateEditor *m_fundsDate = nullptr;
    FacilityTypeEditor *m_facilities = nullptr;
    AlienContainmentEditor *m_containment = nullptr;
    SoldierEditor *m_soldiers = nullptr;
    BaseEditor *m_bases = nullptr;
    UfopaediaEditor *m_ufopaedia = nullptr;
};
