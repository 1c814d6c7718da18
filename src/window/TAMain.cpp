#include "window/TAMain.h"

#include "app/Buttons.h"
#include "app/ChoiceViews.h"
#include "app/Commands.h"
#include "app/Form.h"
#include "app/GameWrites.h"
#include "app/Messages.h"
#include "app/Pictures.h"
#include "app/ValidatedEdit.h"
#include "app/WarningList.h"
#include "bases/BaseEditor.h"
#include "core/FileLayer.h"
#include "core/GameEdition.h"
#include "core/GameText.h"
#include "core/SlotCheck.h"
#include "core/SlotRecords.h"
#include "fixed/AlienStatsEditor.h"
#include "fixed/CraftEditor.h"
#include "fixed/ObjectEditor.h"
#include "fixed/RadarArmorEditor.h"
#include "saved/FacilityTypeEditor.h"
#include "saved/FundsDateEditor.h"
#include "soldiers/AlienContainmentEditor.h"
#include "soldiers/SoldierEditor.h"
#include "ufopaedia/UfopaediaEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// The first control of `page` that Tab reaches.
QWidget *firstControlOf(QWidget *page)
{
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page))
            return w;
    }
    return nullptr;
}

std::function<int()> &welcomeChooser()
{
    static std::function<int()> chooser;
    return chooser;
}

QWidget *addPage(QTabWidget *tabs, const QString &name, const QString &caption, QWidget *page = nullptr)
{
    if (!page)
        page = makeNamed<QWidget>(tabs, name);
    tabs->addTab(page, caption);
    return page;
}

// The line at the right of a page control's tabs, under its write button, that tells
// what the last write did.
QLabel *makeWrittenLine(QTabWidget *pages, const QString &name)
{
    auto *line = makeNamed<QLabel>(pages, name);
    line->setFixedSize(222, 25);
    // Two lines of their own, never broken inside a word: showWritten fits the backup's
    // path into the second.
    line->setWordWrap(false);
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = line->font();
    small.setPixelSize(10);
    line->setFont(small);
    pages->setCornerWidget(line, Qt::TopRightCorner);
    return line;
}

const QString kTitle = QStringLiteral("Skelvane " SKELVANE_VERSION);

const QString kFolderMessage =
    QStringLiteral("Please run this program from the UFO Defense root folder, where the file \"UFO Defense.exe\" or "
                   "\"UFOEXE/GEOSCAPE.EXE\" resides.\r\n\r\nThe program will now close.");

} // namespace

// The frame a desktop puts around a window before it has shown one: a title bar and borders.
constexpr QMargins kFrameAllowance(4, 30, 4, 4);

const QSize TAMain::PagesSize(637, 555);
const QString TAMain::ProjectPage = QStringLiteral("https://skelvane.org/");
const QString TAMain::DonationPage = QStringLiteral("https://skelvane.org/donate");

void TAMain::setWelcomePictureChooser(std::function<int()> chooser)
{
    welcomeChooser() = std::move(chooser);
}

TAMain::TAMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_folder(skel::currentFolder()), m_ilFacilities(makeFacilityImageList()),
      m_ilWeapons(makeWeaponImageList()), m_context{LoadingFlag,  m_folder,  m_fixed,        m_slot,
                                                    SelectedSlot, this,      m_ilFacilities, m_ilWeapons,
                                                    m_slotEvents, m_edition, m_places}
{
    m_context.reloadSlot = [this] { reloadSlot(); };
    setObjectName(QStringLiteral("AMain"));
    setWindowTitle(kTitle);
    setWindowIcon(svgIcon(QStringLiteral(":/icons/skelvane.svg")));
    setFixedSize(PagesSize);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    // The pages keep their size; on a screen too small for them they scroll.
    m_pagesArea = new QScrollArea(this);
    m_pagesArea->setFrameShape(QFrame::NoFrame);
    m_pagesArea->setGeometry(rect());
    auto *pages = new QWidget;
    pages->setFixedSize(PagesSize);
    m_pagesArea->setWidget(pages);
    pcMain = makeNamed<FixedTabWidget>(pages, QStringLiteral("pcMain"), QSize(150, 25));
    pcMain->setGeometry(QRect(QPoint(0, 0), PagesSize));
    buildWelcomePage(addPage(pcMain, QStringLiteral("tabWelcome"), QStringLiteral("Welcome")));
    buildFixedPage(addPage(pcMain, QStringLiteral("tabFixed"), QStringLiteral("Fixed game values")));
    buildSavedPage(addPage(pcMain, QStringLiteral("tabSaved"), QStringLiteral("Saved game values")));

    qApp->installEventFilter(this);
    auto *closeKey = new QShortcut(Commands::CloseWindow.shortcut(), this, this, &QWidget::close);
    closeKey->setObjectName(Commands::CloseWindow.objectName());
#ifndef QT_NO_SESSIONMANAGER
    // Asked while the desktop session is ending, when the player can still answer.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TAMain::commitData, Qt::DirectConnection);
#endif
    // A control that takes the focus, by Tab or otherwise, is scrolled into view when the
    // pages scroll on a small screen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { bringIntoView(now); });
    FormCreate();
    fitToScreen();
}

TAMain::~TAMain()
{
    // The pages go after the tables and the slot events they store into: a field that
    // loses the focus while the window goes commits nothing, and no control tells an
    // editor of a change any more.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    for (ValidatedEdit *field : findChildren<ValidatedEdit *>())
        field->stopCommits();
    for (QWidget *control : findChildren<QWidget *>())
        control->blockSignals(true);
    m_slotEvents.blockSignals(true);
}

void TAMain::buildWelcomePage(QWidget *page)
{
    auto *frame = new QFrame(page);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(8, 8, 613, 88);
    auto *lines = new QVBoxLayout(frame);
    lines->setSpacing(2);
    auto *heading = new QLabel(QStringLiteral("Skelvane"), frame);
    QFont headingFont(QStringLiteral("Tahoma"));
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    setTextColour(heading, Qt::black);
    auto *version = new QLabel(QStringLiteral("v" SKELVANE_VERSION), frame);
    auto *author = new QLabel(QStringLiteral("by the Skelvane developers"), frame);
    auto *link =
        makeNamed<ClickLabel>(frame, QStringLiteral("l66"), QStringLiteral("Visit the Skelvane home page for updates"));
    setTextColour(link, Qt::blue);
    QFont linkFont = link->font();
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::StrongFocus);
    connect(link, &ClickLabel::clicked, this, &TAMain::l66Click);
    for (QLabel *label : {heading, version, author, static_cast<QLabel *>(link)}) {
        label->setAlignment(Qt::AlignCenter);
        lines->addWidget(label);
    }

    for (int i = 0; i < 3; ++i) {
        auto *picture = makeNamed<SvgPicture>(page, QStringLiteral("imgUFO%1").arg(i + 1),
                                              QStringLiteral(":/welcome/ufo%1.svg").arg(i + 1), QSize(320, 180));
        picture->setGeometry(155, 104, 320, 180);
        picture->hide();
        m_welcomePictures[std::size_t(i)] = picture;
    }

    auto *text = new QLabel(page);
    text->setGeometry(8, 292, 613, 90);
    text->setAlignment(Qt::AlignCenter);
    text->setText(QStringLiteral("This is X-COM: UFO Defense Gold edition editor. Freeware.\n"
                                 "Much of the data and file knowledge comes from the UFOpaedia.org community wiki.\n"
                                 "Thank you guys for your research and sharing! You made this editor possible.\n"
                                 "\n"
                                 "If you like this program, please support me with a small donation. Thank you!"));

    auto *donate = makeNamed<SvgPicture>(page, QStringLiteral("imgDonate"), QStringLiteral(":/welcome/donate.svg"),
                                         QSize(160, 44));
    donate->setGeometry(235, 392, 160, 44);
    donate->setCursor(Qt::PointingHandCursor);
    donate->setToolTip(QStringLiteral("Donate to the Skelvane project"));
    donate->setAccessibleName(QStringLiteral("Donate to the Skelvane project"));
    donate->setFocusPolicy(Qt::StrongFocus);
    connect(donate, &SvgPicture::clicked, this, &TAMain::imgDonateClick);

    lGameFolder = makeNamed<QLabel>(page, QStringLiteral("lGameFolder"));
    lGameFolder->setGeometry(8, 450, 613, 16);
    lGameFolder->setAlignment(Qt::AlignCenter);

    auto *keys = makeNamed<QLabel>(page, QStringLiteral("lKeys"),
                                   QStringLiteral("Press %1 for the keys of every command.")
                                       .arg(Commands::KeysHelp.shortcut().toString(QKeySequence::NativeText)));
    keys->setGeometry(8, 472, 613, 16);
    keys->setAlignment(Qt::AlignCenter);
}

void TAMain::buildFixedPage(QWidget *page)
{
    auto *strip = new QWidget(page);
    strip->setGeometry(0, 0, 631, 46);
    sbFixedLoad = makeCommandButton(strip, Commands::FixedLoad);
    sbFixedLoad->setGeometry(4, 8, 110, 30);
    sbFixedLoad->setVisible(false);
    connect(sbFixedLoad, &QToolButton::clicked, this, &TAMain::sbFixedLoadClick);
    sbFixedWrite = makeCommandButton(strip, Commands::FixedWrite);
    sbFixedWrite->setGeometry(491, 8, 136, 30);
    sbFixedWrite->setEnabled(false);
    lExeEdition = makeNamed<QLabel>(strip, QStringLiteral("lExeEdition"));
    lExeEdition->setGeometry(120, 2, 364, 42);
    lExeEdition->setWordWrap(true);
    lExeEdition->setTextFormat(Qt::RichText);
    lExeEdition->setAlignment(Qt::AlignCenter);
    connect(sbFixedWrite, &QToolButton::clicked, this, &TAMain::sbFixedWriteClick);

    pcFixed = makeNamed<FixedTabWidget>(page, QStringLiteral("pcFixed"), QSize(100, 25));
    pcFixed->setGeometry(0, 46, 631, 480);
    lFixedWritten = makeWrittenLine(pcFixed, QStringLiteral("lFixedWritten"));

    // Each page is made inside its page control, so that it has the window's font
    // from the start: a later change of font would restyle every control on it.
    m_objects = new ObjectEditor(m_context, pcFixed);
    pcFixed->addTab(m_objects, QStringLiteral("Objects"));
    m_crafts = new CraftEditor(m_context, pcFixed);
    pcFixed->addTab(m_crafts, QStringLiteral("Crafts"));
    m_alienStats = new AlienStatsEditor(m_context, pcFixed);
    pcFixed->addTab(m_alienStats, QStringLiteral("Alien Stats"));
    m_radarArmor = new RadarArmorEditor(m_context, pcFixed);
    pcFixed->addTab(m_radarArmor, QStringLiteral("Other"));
}

void TAMain::buildSavedPage(QWidget *page)
{
    auto *strip = new QWidget(page);
    strip->setGeometry(0, 0, 631, 50);
    sbSavedLoad = makeCommandButton(strip, Commands::SavedLoad);
    sbSavedLoad->setGeometry(4, 10, 136, 30);
    cbSavedGame = makeNamed<ChoiceBox>(strip, QStringLiteral("cbSavedGame"));
    cbSavedGame->setGeometry(146, 14, 226, 22);
    cbSavedGame->setMaxVisibleItems(10);
    cbSavedGame->setAccessibleName(QStringLiteral("Saved game slot"));
    connect(cbSavedGame, &QComboBox::activated, this, &TAMain::cbSavedGameSelect);
    connect(sbSavedLoad, &QToolButton::clicked, this, &TAMain::sbSavedLoadClick);
    sbSavedWrite = makeCommandButton(strip, Commands::SavedWrite);
    sbSavedWrite->setGeometry(491, 10, 136, 30);
    sbSavedWrite->setEnabled(false);
    // Writing waits for a completed load: one slot's tables never reach another slot's files.
    connect(&m_slotEvents, &SlotEvents::loadStarted, sbSavedWrite, [this] { sbSavedWrite->setEnabled(false); });
    connect(&m_slotEvents, &SlotEvents::loadCompleted, sbSavedWrite, [this] { sbSavedWrite->setEnabled(true); });
    connect(sbSavedWrite, &QToolButton::clicked, this, &TAMain::sbSavedWriteClick);
    // What the loaded slot holds that the game would not expect, after every load and edit.
    m_warnings = makeNamed<WarningLine>(strip, QStringLiteral("lSlotWarnings"));
    m_warnings->setGeometry(380, 10, 107, 30);
    m_warnings->hide();
    connect(&m_slotEvents, &SlotEvents::loadStarted, m_warnings, &QWidget::hide);
    connect(&m_slotEvents, &SlotEvents::loadCompleted, this, &TAMain::showWarnings);
    connect(&m_slotEvents, &SlotEvents::edited, this, &TAMain::showWarnings);

    pcSaved = makeNamed<FixedTabWidget>(page, QStringLiteral("pcSaved"), QSize(100, 25));
    pcSaved->setGeometry(0, 51, 631, 475);
    lSavedWritten = makeWrittenLine(pcSaved, QStringLiteral("lSavedWritten"));
    // The line tells of the slot that was written: another slot, or the same one read
    // again, has not been.
    connect(&m_slotEvents, &SlotEvents::loadStarted, lSavedWritten, [this] {
        lSavedWritten->clear();
        lSavedWritten->setToolTip(QString());
    });
    pcSaved->setEnabled(false);
    // A load that failed part-way leaves two slots mixed in the pages: they wait,
    // greyed, for a load that completes.
    connect(&m_slotEvents, &SlotEvents::loadCompleted, pcSaved, [this] { pcSaved->setEnabled(true); });

    QWidget *misc = addPage(pcSaved, QStringLiteral("tabSaveMisc"), QStringLiteral("Misc"));
    m_fundsDate = new FundsDateEditor(m_context, misc);
    m_fundsDate->setGeometry(4, 0, 619, 96);
    m_facilities = new FacilityTypeEditor(m_context, misc);
    m_facilities->setGeometry(4, 100, 346, 338);
    m_containment = new AlienContainmentEditor(m_context, misc);
    m_containment->setGeometry(354, 100, 269, 338);

    m_soldiers = new SoldierEditor(m_context, pcSaved);
    pcSaved->addTab(m_soldiers, QStringLiteral("Soldiers"));
    m_bases = new BaseEditor(m_context, pcSaved);
    pcSaved->addTab(m_bases, QStringLiteral("Bases"));
    m_ufopaedia = new UfopaediaEditor(m_context, pcSaved);
    pcSaved->addTab(m_ufopaedia, QStringLiteral("UFOPaedia"));
}

void TAMain::FormCreate()
{
    LoadingFlag = false;
    pcMain->setCurrentIndex(0);
    pcFixed->setCurrentIndex(0);
    pcSaved->setCurrentIndex(0);

    const skel::EditionCheck edition = skel::checkEdition(m_folder);
    m_edition = edition.edition;
    if (m_edition == skel::Edition::None) {
        Messages::programError(this, kFolderMessage,
                               QStringLiteral("Folder checked: %1").arg(QDir::toNativeSeparators(gameFolderPath())));
        m_startupAborted = true;
        return;
    }

    showExecutableEdition(edition);
    if (m_edition == skel::Edition::Dos) {
        // The DOS executable's tables lie at offsets the program does not know: only
        // the object file of the fixed values can be edited, and no template written.
        for (QWidget *page : {static_cast<QWidget *>(m_crafts), static_cast<QWidget *>(m_alienStats),
                              static_cast<QWidget *>(m_radarArmor)})
            pcFixed->setTabEnabled(pcFixed->indexOf(page), false);
        for (const char *name : {"sbSaveTemplateBase", "sbSaveTemplateUP"})
            findChild<QToolButton *>(QLatin1String(name))->setEnabled(false);
    }
    const int chosen = welcomeChooser() ? welcomeChooser()() : int(QRandomGenerator::global()->bounded(3));
    m_welcomePictures[std::size_t(qBound(0, chosen, 2))]->setVisible(true);

    const bool listed = buildSlotList();
    cbSavedGame->setCurrentIndex(-1);
    if (!listed)
        return;
    SelectedSlot.clear();
    sbFixedLoadClick();
}

QString TAMain::gameFolderPath() const
{
    // A folder deleted under the program has no name of its own any more: the shell's
    // word for it is the best there is.
    if (m_folder.root() == std::filesystem::path(".") && qEnvironmentVariableIsSet("PWD"))
        return qEnvironmentVariable("PWD");
    return QFile::decodeName(QByteArray::fromStdString(m_folder.root().string()));
}

void TAMain::showExecutableEdition(const skel::EditionCheck &edition)
{
    // The folder on the first line, shortened in its middle to fit.
    const QString folder = QDir::toNativeSeparators(gameFolderPath());
    QString text =
        lExeEdition->fontMetrics().elidedText(folder, Qt::ElideMiddle, lExeEdition->width() - 8).toHtmlEscaped() +
        QStringLiteral("<br>");
    lExeEdition->setToolTip(folder);
    if (edition.edition == skel::Edition::Dos) {
        text += QStringLiteral("DOS edition: saved games and objects can be edited; crafts, aliens, armor, radars "
                               "and templates need the Gold edition.");
    } else if (edition.executableSize) {
        text += QStringLiteral("UFO Defense.exe: %1 bytes.")
                    .arg(QLocale::system().toString(qint64(*edition.executableSize)));
        if (!edition.knownBuild())
            text += QStringLiteral(" <span style=\"color:#c00000\">This executable is not the expected edition: its "
                                   "tables may lie elsewhere. Check before writing.</span>");
    }
    if (skel::gameFolderReadOnly(m_folder))
        text += QStringLiteral(" The game folder is read-only: nothing can be written.");
    lExeEdition->setText(text);
    lGameFolder->setText(QStringLiteral("Game folder: ") +
                         lGameFolder->fontMetrics().elidedText(folder, Qt::ElideMiddle, lGameFolder->width() - 100));
    lGameFolder->setToolTip(folder);
}

bool TAMain::buildSlotList()
{
    for (int n = skel::FirstSlot; n <= skel::LastSlot; ++n) {
        std::optional<std::string> title;
        try {
            title = skel::readSlotTitle(m_folder, n);
        } catch (const skel::FileError &error) {
            Messages::fileError(this, error);
            return false;
        }
        m_slotListedEmpty[std::size_t(n - 1)] = !title;
        cbSavedGame->addItem(QString::fromStdString(skel::slotLabel(n, title)));
    }
    return true;
}

void TAMain::sbFixedLoadClick()
{
    m_objects->clearLists();
    try {
        skel::loadFixedData(m_folder, m_fixed, skel::fixedScope(m_edition));
    } catch (const skel::FileError &error) {
        Messages::fileError(this, error);
        return;
    }
    m_objects->fillLists();
    sbFixedWrite->setEnabled(true);
    m_fixedWritten = m_fixed;
}

void TAMain::sbFixedWriteClick()
{
    const auto add = [this](skel::StagedWrite &write) {
        skel::addFixedWrite(write, m_fixed, skel::fixedScope(m_edition));
    };
    if (!writeGameFiles(this, m_folder, add, [this] { reloadFixedValues(); }))
        return;
    m_fixedWritten = m_fixed;
    showWritten(lFixedWritten);
}

void TAMain::reloadFixedValues()
{
    const ObjectEditor::Choice object = m_objects->choice();
    sbFixedLoadClick();
    // Every page shows its record as loaded now, so that no field stores an old value back.
    m_objects->chooseAgain(object);
    m_crafts->lbCraftsClick();
    m_crafts->lbCraftWeaponsClick();
    m_alienStats->lbAlienStatsClick();
    m_radarArmor->lbRadarsClick();
    m_radarArmor->lbArmorClick();
    updateTitle();
}

void TAMain::l66Click()
{
    QDesktopServices::openUrl(QUrl(ProjectPage));
}

void TAMain::imgDonateClick()
{
    QDesktopServices::openUrl(QUrl(DonationPage));
}

namespace {

// Hands each step of a slot load to the editors that show it.
class SlotLoadView : public skel::SlotLoadSink {
public:
    SlotLoadView(FundsDateEditor &fundsDate, BaseEditor &bases, SoldierEditor &soldiers,
                 AlienContainmentEditor &containment)
        : m_fundsDate(fundsDate), m_bases(bases), m_soldiers(soldiers), m_containment(containment)
    {
    }
    void fileBegin(skel::SlotFileId id) override
    {
        if (id == skel::SlotFileId::Bases)
            m_bases.clearList();
        else if (id == skel::SlotFileId::Soldiers)
            m_soldiers.clearList();
        else if (id == skel::SlotFileId::ContainedAliens)
            m_containment.clearList();
    }
    void recordRead(skel::SlotFileId id, int, const std::uint8_t *bytes) override
    {
        using skel::recordFrom;
        switch (id) {
        case skel::SlotFileId::Funds:
            m_fundsDate.showFunds(recordFrom<skel::FundsRecord>(bytes).funds());
            break;
        case skel::SlotFileId::Glob:
            m_fundsDate.showGlob();
            break;
        case skel::SlotFileId::Bases:
            m_bases.appendRow(recordFrom<skel::BaseRecord>(bytes));
            break;
        case skel::SlotFileId::Soldiers:
            m_soldiers.appendRow(recordFrom<skel::SoldierRecord>(bytes));
            break;
        case skel::SlotFileId::ContainedAliens:
            m_containment.appendRow(recordFrom<skel::ContainedAlienRecord>(bytes));
            break;
        case skel::SlotFileId::FacilityTypes:
        case skel::SlotFileId::Ufopaedia:
            break;
        }
    }

private:
    FundsDateEditor &m_fundsDate;
    BaseEditor &m_bases;
    SoldierEditor &m_soldiers;
    AlienContainmentEditor &m_containment;
};

} // namespace

void TAMain::cbSavedGameSelect(int row)
{
    if (!mayLeaveSlot(QStringLiteral("Write them before loading another saved game?"))) {
        // The slot stays loaded with its changes, and the list says so.
        cbSavedGame->setCurrentIndex(SelectedSlot.isEmpty() ? -1 : SelectedSlot.toInt() - 1);
        return;
    }
    SelectedSlot = QString::number(row + 1);
    if (loadSlot() == SlotLoad::Failed) {
        pcSaved->setEnabled(false);
        return;
    }
    pcSaved->setEnabled(true);
    m_facilities->showFirst();
    m_soldiers->showFirst();
    m_bases->showFirst();
}

void TAMain::sbSavedLoadClick()
{
    if (mayLeaveSlot(QStringLiteral("Write them before loading the saved game again?")))
        reloadSlot();
}

void TAMain::reloadSlot()
{
    if (loadSlot() == SlotLoad::Failed)
        pcSaved->setEnabled(false);
}

TAMain::SlotLoad TAMain::loadSlot()
{
    if (SelectedSlot.isEmpty()) {
        Messages::error(this, QStringLiteral("Please select saved game slot."));
        return SlotLoad::Refused;
    }
    const int slot = SelectedSlot.toInt();
    m_slotEvents.begin();
    if (m_slotListedEmpty[std::size_t(slot - 1)]) {
        Messages::error(this, QStringLiteral("Selected saved game slot is empty."));
        return SlotLoad::Refused;
    }
    SlotLoadView view(*m_fundsDate, *m_bases, *m_soldiers, *m_containment);
    try {
        skel::loadSlot(m_folder, slot, m_slot, view);
    } catch (const skel::FileError &error) {
        Messages::fileError(this, error);
        return SlotLoad::Failed;
    }
    // What the slot's other files tell of the records just read: the year, where soldiers,
    // crafts and live aliens are; and its files under two spellings.
    m_places = skel::readSlotPlaces(m_folder, slot);
    m_spellingWarnings.clear();
    for (const skel::SlotFinding &finding : skel::checkSlotSpellings(m_folder, slot))
        m_spellingWarnings.push_back(finding.text);
    m_fundsDate->showDateText();
    m_slotEvents.finish();
    m_slotWritten = slotToWrite();
    updateTitle();
    return SlotLoad::Loaded;
}

void TAMain::sbSavedWriteClick()
{
    if (SelectedSlot.isEmpty() || !m_slotEvents.complete())
        return;
    m_fundsDate->storeForWrite(m_slot);
    const int slot = SelectedSlot.toInt();
    const auto add = [&](skel::StagedWrite &write) { skel::addSlotWrite(write, slot, m_slot, m_slot.Funds.funds()); };
    if (!writeGameFiles(this, m_folder, add, [this] { reloadSlot(); }))
        return;
    m_slotWritten = m_slot;
    showWritten(lSavedWritten);
}

skel::SlotTables TAMain::slotToWrite() const
{
    skel::SlotTables tables = m_slot;
    m_fundsDate->storeForWrite(tables);
    return tables;
}

void TAMain::showWritten(QLabel *line)
{
    QString text = QStringLiteral("Written %1").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    QString whole = text;
    if (const auto &backups = m_folder.backupFolder()) {
        const std::filesystem::path relative = backups->lexically_relative(m_folder.root());
        const QString path = QString::fromStdString(relative.generic_string());
        whole += QStringLiteral(", backup in %1").arg(path);
        // The path on a line of its own: the run's name whole, the folders before it
        // shortened in their middle to fit; the tooltip has it all.
        const QString run = QString::fromStdString(relative.filename().generic_string());
        const QString folders = path.chopped(run.size());
        const QString lead = QStringLiteral("backup in ");
        const QFontMetrics metrics(line->font());
        const int room = line->contentsRect().width() - metrics.horizontalAdvance(lead + run) - 2;
        text += QStringLiteral(",\n") + lead + metrics.elidedText(folders, Qt::ElideMiddle, qMax(room, 0)) + run;
    }
    line->setText(text);
    line->setToolTip(whole);
    updateTitle();
}

void TAMain::showWarnings()
{
    if (!m_slotEvents.complete()) {
        m_warnings->hide();
        return;
    }
    const auto sentence = [](const std::string &text) {
        QString line = QString::fromStdString(text);
        if (!line.isEmpty())
            line[0] = line[0].toUpper();
        return line;
    };
    QStringList lines;
    // These begin with a file's name, spelt as it is.
    for (const std::string &warning : m_spellingWarnings)
        lines << QString::fromStdString(warning);
    const skel::SlotRecordsView records = skel::viewOf(m_slot);
    for (const skel::SlotFinding &finding : skel::checkSlot(records, m_places)) {
        const std::string place = skel::findingPlace(finding, records);
        lines << sentence(place.empty() ? finding.text : place + ": " + finding.text);
    }
    m_warnings->setWarnings(lines);
    m_warnings->show();
}

QRect TAMain::frameInside(const QRect &available, QRect frame)
{
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

void TAMain::fitToScreen()
{
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect free = where->availableGeometry();
    // The desktop's frame, once it is known; before, room for a title bar and borders.
    const QRect outerNow = frameGeometry();
    const QRect innerNow = geometry();
    QMargins frame(innerNow.left() - outerNow.left(), innerNow.top() - outerNow.top(),
                   outerNow.right() - innerNow.right(), outerNow.bottom() - innerNow.bottom());
    if (frame.isNull())
        frame = kFrameAllowance;
    const QSize room = free.size().shrunkBy(frame);
    QSize size = PagesSize.boundedTo(room);
    // A scroll bar in one direction takes its width from the other.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (size.width() < PagesSize.width())
        size.setHeight(qMin(PagesSize.height() + bar, room.height()));
    if (size.height() < PagesSize.height())
        size.setWidth(qMin(PagesSize.width() + bar, room.width()));
    setFixedSize(size);
    // Before it is shown the desktop chooses the place; once shown, the whole frame, title
    // bar included, lies inside the free area. The place is given as that of the inside,
    // which means the same to every desktop whether or not the frame is known yet.
    if (!isVisible())
        return;
    const QRect outer =
        frameInside(free, QRect(innerNow.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame)));
    const QPoint inside = outer.topLeft() + QPoint(frame.left(), frame.top());
    if (inside != innerNow.topLeft())
        setGeometry(QRect(inside, size));
}

void TAMain::bringIntoView(QWidget *control)
{
    QWidget *content = m_pagesArea->widget();
    if (!control || !content->isAncestorOf(control))
        return;
    // The whole control (a field's cursor alone would leave most of it hidden), as much
    // of it as the pages hold.
    const QRect area = QRect(control->mapTo(content, QPoint(0, 0)), control->size()).intersected(content->rect());
    const int margin = 4;
    m_pagesArea->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + margin,
                               area.height() / 2 + margin);
}

void TAMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placed where the desktop put it, with its frame known now.
    if (!m_placedOnScreen) {
        m_placedOnScreen = true;
        fitToScreen();
        // The keyboard starts in the first control of the page on show.
        if (!isAncestorOf(focusWidget())) {
            if (QWidget *first = firstControlOf(pcMain->currentWidget()))
                first->setFocus(Qt::OtherFocusReason);
        }
        // The pages are laid out for the screen only now: what has the focus is brought into
        // view once they are, from the top of the page.
        QTimer::singleShot(0, this, [this] {
            m_pagesArea->verticalScrollBar()->setValue(0);
            bringIntoView(focusWidget());
        });
    }
}

void TAMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pagesArea->setGeometry(rect());
}

// Unwritten means: what a write would put into the files differs from what was last
// loaded or written, so a change typed back by hand is no change.
bool TAMain::fixedUnwritten() const
{
    return m_fixedWritten && m_fixed != *m_fixedWritten;
}

bool TAMain::slotUnwritten() const
{
    return m_slotEvents.complete() && m_slotWritten && slotToWrite() != *m_slotWritten;
}

void TAMain::updateTitle()
{
    setWindowTitle(fixedUnwritten() || slotUnwritten() ? kTitle + QStringLiteral(" *") : kTitle);
}

bool TAMain::mayClose()
{
    return settleUnwritten(fixedUnwritten(), slotUnwritten(), QStringLiteral("Write them before closing?"));
}

bool TAMain::mayLeaveSlot(const QString &question)
{
    return settleUnwritten(false, slotUnwritten(), question);
}

bool TAMain::settleUnwritten(bool fixed, bool slot, const QString &question)
{
    if (!fixed && !slot)
        return true;
    const QString slotName =
        QStringLiteral("the saved game \"%1\"").arg(cbSavedGame->itemText(SelectedSlot.toInt() - 1));
    QString text;
    if (fixed && slot)
        text = QStringLiteral("The fixed game values and %1 have changes that are not written.").arg(slotName);
    else if (fixed)
        text = QStringLiteral("The fixed game values have changes that are not written.");
    else
        text = QStringLiteral("%1 has changes that are not written.").arg(slotName.at(0).toUpper() + slotName.mid(1));
    text += QStringLiteral("\n\n") + question;
    switch (Messages::askBeforeClosing(this, text)) {
    case Messages::CloseAnswer::Write:
        // Each side is written by its own command, as its button writes it; a write
        // that fails (its error on show) or does not happen stops the close or the load.
        if (fixed) {
            sbFixedWriteClick();
            if (fixedUnwritten())
                return false;
        }
        if (slot) {
            sbSavedWriteClick();
            if (slotUnwritten())
                return false;
        }
        return true;
    case Messages::CloseAnswer::Discard:
        return true;
    case Messages::CloseAnswer::Cancel:
        break;
    }
    return false;
}

void TAMain::closeEvent(QCloseEvent *event)
{
    if (m_discardAgreed || mayClose())
        event->accept();
    else
        event->ignore();
}

#ifndef QT_NO_SESSIONMANAGER
void TAMain::commitData(QSessionManager &manager)
{
    if (!manager.allowsInteraction() || (!fixedUnwritten() && !slotUnwritten()))
        return;
    const bool close = mayClose();
    manager.release();
    if (!close)
        manager.cancel();
    // The window closes with the session: what the player chose holds for that close.
    m_discardAgreed = close;
}
#endif

void TAMain::showKeys()
{
    Messages::help(this, QStringLiteral("Keys"), Commands::keysHelpText());
}

bool TAMain::eventFilter(QObject *watched, QEvent *event)
{
    // Every edit ends with a key or button released, a wheel turned or a drop; the
    // title is brought up to date once the edit's own handlers have run.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        // The player goes on working: a later close asks again.
        if (isAncestorOf(qobject_cast<QWidget *>(watched)))
            m_discardAgreed = false;
        if (event->type() == QEvent::KeyPress && isAncestorOf(qobject_cast<QWidget *>(watched)) &&
            QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()) == Commands::KeysHelp.shortcut()) {
            // F1 that no field's hint took.
            showKeys();
            return true;
        }
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::InputMethod:
        if (!m_titleQueued) {
            m_titleQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_titleQueued = false;
                    updateTitle();
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
