#pragma once
// The program's one window: the welcome page, the fixed game values and the saved
// game values, each editor composed into its page. Building it runs the start-up
// steps on the process's current folder.

#include "app/GameFolder.h"
#include "fixed/FixedData.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class ChoiceList;
class ObjectEditor;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class SvgPicture;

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
    const skel::GameFolder &gameFolder() const { return m_folder; }
    const QString &selectedSlot() const { return SelectedSlot; }

    // Handlers of the window's own controls.
    void sbFixedLoadClick();
    void sbFixedWriteClick();
    void l66Click();
    void imgDonateClick();

    static const QString ProjectPage;
    static const QString DonationPage;

private:
    void buildWelcomePage(QWidget *page);
    void buildFixedPage(QWidget *page);
    void buildSavedPage(QWidget *page);
    void FormCreate();
    bool buildSlotList();

    bool LoadingFlag = false;
    skel::GameFolder m_folder;
    skel::FixedTables m_fixed;
    QString SelectedSlot;
    std::array<bool, 10> m_slotListedEmpty{};
    bool m_startupAborted = false;

    QTabWidget *pcMain = nullptr;
    QTabWidget *pcFixed = nullptr;
    QTabWidget *pcSaved = nullptr;
    std::array<SvgPicture *, 3> m_welcomePictures{};
    QToolButton *sbFixedLoad = nullptr;
    QToolButton *sbFixedWrite = nullptr;
    QToolButton *sbSavedLoad = nullptr;
    QToolButton *sbSavedWrite = nullptr;
    QComboBox *cbSavedGame = nullptr;
    ObjectEditor *m_objects = nullptr;
};
