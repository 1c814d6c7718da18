#include "soldiers/SoldierEditor.h"

#include "app/Buttons.h"
#include "app/ChoiceViews.h"
#include "app/Commands.h"
#include "app/Form.h"
#include "app/Pictures.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"
#include "core/GameText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kPersonalArmor = 1;
constexpr int kPowerSuit = 2;
constexpr int kFlyingSuit = 3;
constexpr int kMale = 0;
constexpr int kAppearances = int(skel::AppearanceChoices.size());

// A total above its ceiling is shown in red.
constexpr int kBodyCeiling = 255;
constexpr int kAccuracyCeiling = 150;
constexpr int kBraveryCeiling = 11;

// Columns and rows of the statistics block.
constexpr int kCaptionX = 156;
constexpr int kInitX = 270;
constexpr int kFieldWidth = 40;
constexpr int kFirstRowY = 24;
constexpr int kRowStep = 26;

// The right-hand column: name, lists, picture and commands. It starts below the
// caption row of the statistics, which reaches into it.
constexpr int kDetailX = 470;
constexpr int kDetailY = 24;
constexpr int kDetailStep = 40;

// Below the statistics: where the soldier is, or why the game does not count the record.
constexpr int kWhereaboutsY = 390;
// The height of the page inside its page control.
constexpr int kPageHeight = 446;

const QString kUnusedSoldier = QStringLiteral(
    "Unused record: the game counts no soldier without a rank (the fallen, and the records after the roster). "
    "A rank, or \"Max this soldier!\", makes it count.");

// Shows `total` in `label`, red above `ceiling`, black otherwise.
void showTotal(QLabel *label, int total, int ceiling)
{
    label->setText(QString::number(total));
    setTextColour(label, total > ceiling ? QColor(Qt::red) : QColor(Qt::black));
}

} // namespace

SoldierEditor::SoldierEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabSoldiers"));
    lbSoldiers = makeNamed<ChoiceList>(this, QStringLiteral("lbSoldiers"));
    lbSoldiers->setGeometry(4, 6, 148, 432);
    lbSoldiers->setAccessibleName(QStringLiteral("Soldiers"));
    connect(lbSoldiers, &ChoiceList::rowChosen, this, &SoldierEditor::lbSoldiersClick);

    buildStatistics();
    buildDetails();
    buildPictures();
    buildWhereabouts();

    for (ValidatedEdit *field : findChildren<ValidatedEdit *>())
        m_fields.add(field);
    for (QWidget *control : std::initializer_list<QWidget *>{
             eSoldierName, cSoldierPsiTraining, cbSoldierRank, cbSoldierArmor, cbSoldierGender, cbSoldierAppearance,
             sbMaxSoldier, eSoldierBase, eSoldierCraft, eSoldierMissions})
        m_fields.add(control);
}

void SoldierEditor::buildStatistics()
{
    // The columns stand under the words of the heading, in whatever font it is drawn.
    auto *heading = makeCaption(this, QStringLiteral("Initial   +   Improved   =   Total"), QRect(kInitX, 6, 200, 14));
    const QList<int> centres = wordCentres(heading);
    heading->move(kInitX + kFieldWidth / 2 - centres.value(0), 6);
    const auto under = [&](int word, int width) { return heading->x() + centres.value(word) - width / 2; };
    const int initX = under(0, kFieldWidth);
    const int plusX = under(1, 10);
    const int impX = under(2, kFieldWidth);
    const int equalsX = under(3, 10);
    const int totalX = under(4, 26);

    struct Row {
        const char *caption;
        const char *suffix; // the control names are built from it
        ValidatedEdit **init;
        ValidatedEdit **imp; // null for the rows with one field
        QLabel **total;
    };
    const Row rows[] = {
        {"Time Units:", "TU", &veSoldierInitTU, &veSoldierImpTU, &lSoldierTU},
        {"Health:", "Health", &veSoldierInitHealth, &veSoldierImpHealth, &lSoldierHealth},
        {"Energy:", "Energy", &veSoldierInitEnergy, &veSoldierImpEnergy, &lSoldierEnergy},
        {"Reactions:", "Reactions", &veSoldierInitReactions, &veSoldierImpReactions, &lSoldierReactions},
        {"Strength:", "Strength", &veSoldierInitStrength, &veSoldierImpStrength, &lSoldierStrength},
        {"Firing accuracy:", "FiringAcc", &veSoldierInitFiringAcc, &veSoldierImpFiringAcc, &lSoldierFiringAcc},
        {"Throwing accuracy:", "ThrowingAcc", &veSoldierInitThrowingAcc, &veSoldierImpThrowingAcc,
         &lSoldierThrowingAcc},
        {"Melee accuracy:", "MeleeAcc", &veSoldierInitMeleeAcc, &veSoldierImpMeleeAcc, &lSoldierMeleeAcc},
        {"Bravery:", "Bravery", &veSoldierInitBravery, &veSoldierImpBravery, &lSoldierBravery},
        {"Psi Skill:", "PsiSkill", &veSoldierPsiSkill, nullptr, nullptr},
        {"Psi Strength:", "PsiStrength", &veSoldierPsiStrength, nullptr, nullptr},
        {"Kills:", "Kills", &veSoldierKills, nullptr, nullptr},
        {"Recovery:", "Recovery", &veSoldierRecovery, nullptr, nullptr},
    };

    auto makeField = [this](const QString &name, const QString &accessible, int x, int y) {
        auto *field = makeNamed<ValidatedEdit>(this, name);
        field->setGeometry(x, y, kFieldWidth, 20);
        field->setAccessibleName(accessible);
        connect(field, &QLineEdit::textChanged, this, &SoldierEditor::SaveSoldierFields);
        return field;
    };

    int y = kFirstRowY;
    for (const Row &row : rows) {
        const QString caption = QString::fromLatin1(row.caption);
        const QString suffix = QString::fromLatin1(row.suffix);
        QLabel *captionLabel = makeCaption(this, caption, QRect(kCaptionX, y + 3, initX - kCaptionX - 2, 14));
        if (!row.imp) {
            *row.init = makeField(QStringLiteral("veSoldier") + suffix, caption.chopped(1), initX, y);
            captionLabel->setBuddy(*row.init);
            y += kRowStep;
            continue;
        }
        *row.init = makeField(QStringLiteral("veSoldierInit") + suffix, QStringLiteral("Initial ") + caption.chopped(1),
                              initX, y);
        captionLabel->setBuddy(*row.init);
        makeCaption(this, QStringLiteral("+"), QRect(plusX, y + 3, 10, 14))->setAlignment(Qt::AlignCenter);
        *row.imp = makeField(QStringLiteral("veSoldierImp") + suffix, QStringLiteral("Improved ") + caption.chopped(1),
                             impX, y);
        makeCaption(this, QStringLiteral("="), QRect(equalsX, y + 3, 10, 14))->setAlignment(Qt::AlignCenter);
        auto *total = makeNamed<QLabel>(this, QStringLiteral("lSoldier") + suffix, QStringLiteral("0"));
        total->setGeometry(totalX, y + 3, 26, 14);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setAccessibleName(QStringLiteral("Total ") + caption.chopped(1));
        *row.total = total;
        y += kRowStep;
    }
    applyFieldLimits(this, skel::SoldierFields);

    sbHintSoldiersBravery = makeHintButton(this, QStringLiteral("sbHintSoldiersBravery"),
                                           QStringLiteral("0 - 11, lower is better. Multiplied by 10."));
    sbHintSoldiersBravery->move(totalX + 28, kFirstRowY + 8 * kRowStep);
    addHintKey(sbHintSoldiersBravery, veSoldierInitBravery);
    addHintKey(sbHintSoldiersBravery, veSoldierImpBravery);

    cSoldierPsiTraining =
        makeNamed<QCheckBox>(this, QStringLiteral("cSoldierPsiTraining"), QStringLiteral("In Psi Training?"));
    cSoldierPsiTraining->setGeometry(kCaptionX, y + 4, 150, 18);
    connect(cSoldierPsiTraining, &QCheckBox::toggled, this, &SoldierEditor::SaveSoldierFields);
}

void SoldierEditor::buildDetails()
{
    FormColumn details = FormColumn::captionsAbove(this, QPoint(kDetailX, kDetailY), 130, kDetailStep);
    eSoldierName = details.text(QStringLiteral("eSoldierName"), QStringLiteral("Name:"), 150);
    eSoldierName->setReadOnly(true);
    eSoldierName->setMaxLength(int(skel::SoldierRecord::NameLength));
    connect(eSoldierName, &QLineEdit::textChanged, this, &SoldierEditor::SaveSoldierFields);

    cbSoldierRank =
        details.dropDown(QStringLiteral("cbSoldierRank"), QStringLiteral("Rank:"), textsOf(skel::SoldierRankChoices));
    connect(cbSoldierRank, &QComboBox::activated, this, &SoldierEditor::SaveSoldierFields);

    cbSoldierArmor = details.dropDown(QStringLiteral("cbSoldierArmor"), QStringLiteral("Armor:"),
                                      textsOf(skel::SoldierArmorChoices));
    connect(cbSoldierArmor, &QComboBox::activated, this, &SoldierEditor::cbSoldierArmorSelect);
    sbHintSoldiersArmor = makeHintButton(
        this, QStringLiteral("sbHintSoldiersArmor"),
        QStringLiteral("Alien armor will crash the game on equip screen, so\r\nbe sure not to give alien "
                       "armor to your first soldier\r\nand 'OK' the equipment screen immediately."));
    sbHintSoldiersArmor->move(details.last().right() + 3, details.last().top() + 1);
    addHintKey(sbHintSoldiersArmor, cbSoldierArmor);

    cbSoldierGender =
        details.dropDown(QStringLiteral("cbSoldierGender"), QStringLiteral("Gender:"), textsOf(skel::GenderChoices));
    connect(cbSoldierGender, &QComboBox::activated, this, &SoldierEditor::cbSoldierGenderChange);

    cbSoldierAppearance = details.dropDown(QStringLiteral("cbSoldierAppearance"), QStringLiteral("Appearance:"),
                                           textsOf(skel::AppearanceChoices));
    connect(cbSoldierAppearance, &QComboBox::activated, this, &SoldierEditor::cbSoldierAppearanceChange);

    sbMaxSoldier = makeCommandButton(this, Commands::MaxSoldier);
    sbMaxSoldier->setGeometry(kDetailX, 384, 150, 26);
    connect(sbMaxSoldier, &QToolButton::clicked, this, &SoldierEditor::sbMaxSoldierClick);
    sbMaxAllSoldiers = makeCommandButton(this, Commands::MaxAllSoldiers);
    sbMaxAllSoldiers->setGeometry(kDetailX, 412, 150, 26);
    connect(sbMaxAllSoldiers, &QToolButton::clicked, this, &SoldierEditor::sbMaxAllSoldiersClick);
}

void SoldierEditor::buildPictures()
{
    // All eighteen pictures share one place; ShowSoldierPicture shows at most one.
    const QRect place(kDetailX + 30, 228, 90, 150);
    auto makePicture = [this, &place](const QString &name, const QString &file) {
        auto *picture = makeNamed<SvgPicture>(this, name, QStringLiteral(":/soldiers/%1.svg").arg(file), place.size());
        picture->setGeometry(place);
        picture->hide();
        return picture;
    };
    for (int i = 0; i < kAppearances; ++i) {
        imgSoldier[std::size_t(i)] =
            makePicture(QStringLiteral("imgSoldier%1").arg(i + 1), QStringLiteral("soldier_m%1").arg(i + 1));
        imgSoldier[std::size_t(i + kAppearances)] = makePicture(
            QStringLiteral("imgSoldier%1").arg(i + 1 + kAppearances), QStringLiteral("soldier_f%1").arg(i + 1));
        imgSoldierP[std::size_t(i)] =
            makePicture(QStringLiteral("imgSoldierP%1").arg(i + 1), QStringLiteral("soldier_pm%1").arg(i + 1));
        imgSoldierP[std::size_t(i + kAppearances)] = makePicture(
            QStringLiteral("imgSoldierP%1").arg(i + 1 + kAppearances), QStringLiteral("soldier_pf%1").arg(i + 1));
    }
    imgSoldierPow = makePicture(QStringLiteral("imgSoldierPow"), QStringLiteral("soldier_power"));
    imgSoldierFly = makePicture(QStringLiteral("imgSoldierFly"), QStringLiteral("soldier_fly"));
}

void SoldierEditor::buildWhereabouts()
{
    const auto readOnly = [this](const char *name, const char *caption, int x, int captionWidth, int width, int y) {
        auto *field = makeNamed<QLineEdit>(this, QLatin1String(name));
        showAsReadOnly(field);
        field->setGeometry(x + captionWidth, y, width, 20);
        field->setAccessibleName(QString::fromLatin1(caption).chopped(1));
        m_whereabouts.push_back(field);
        m_whereabouts.push_back(
            makeCaption(this, QLatin1String(caption), QRect(x, y + 3, captionWidth - 4, 14), field));
        return field;
    };
    eSoldierBase = readOnly("eSoldierBase", "Base:", kCaptionX, 34, 118, kWhereaboutsY);
    eSoldierBase->setToolTip(QStringLiteral("The base the soldier lives at, as the slot's loc.dat names it"));
    eSoldierCraft = readOnly("eSoldierCraft", "Craft:", kCaptionX + 160, 36, 114, kWhereaboutsY);
    eSoldierCraft->setToolTip(QStringLiteral("The craft the soldier flies with, as the slot's loc.dat names it"));
    eSoldierMissions = readOnly("eSoldierMissions", "Missions:", kCaptionX, 56, 40, kWhereaboutsY + 24);
    lSoldierUnused = makeNamed<QLabel>(this, QStringLiteral("lSoldierUnused"), kUnusedSoldier);
    lSoldierUnused->setWordWrap(true);
    // Down to the page's foot, so that the wrapped text has every line it needs.
    lSoldierUnused->setGeometry(kCaptionX, kWhereaboutsY, kDetailX - kCaptionX - 6, kPageHeight - kWhereaboutsY);
    lSoldierUnused->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(lSoldierUnused, NoticeColour);
    lSoldierUnused->hide();
}

void SoldierEditor::markRow(QListWidgetItem *item, const skel::SoldierRecord &record)
{
    setRowNotes(item, record.unused() ? QStringLiteral("(unused)") : QString(), {}, record.unused());
}

void SoldierEditor::showCounted()
{
    // "Max ALL soldiers!" shows the last soldier it raised, and marks the rows, at its end.
    if (m_raisingAll)
        return;
    const skel::SoldierRecord *record = m_current ? &m_context.slot.SoldierTable[std::size_t(*m_current)] : nullptr;
    const bool unused = record && record->unused();
    lSoldierUnused->setVisible(unused);
    for (QWidget *shown : m_whereabouts)
        shown->setVisible(!unused);
    if (record)
        markRow(lbSoldiers->item(*m_current), *record);
}

void SoldierEditor::showWhereabouts()
{
    showCounted();
    if (m_raisingAll)
        return;
    const skel::SoldierRecord *record = m_current ? &m_context.slot.SoldierTable[std::size_t(*m_current)] : nullptr;
    if (!record) {
        for (QLineEdit *field : {eSoldierBase, eSoldierCraft, eSoldierMissions})
            field->clear();
        return;
    }
    const skel::SlotPlaces &places = m_context.places;
    const std::uint16_t base = record->baseLocation();
    const std::uint16_t craft = record->craftLocation();
    QString baseText;
    QString craftText;
    if (!places.places) {
        baseText = craftText = QStringLiteral("unknown: no loc.dat");
    } else {
        if (const std::optional<int> at = places.baseAt(base))
            baseText =
                QString::fromStdString(skel::recordText(m_context.slot.BaseTable[std::size_t(*at)],
                                                        skel::BaseRecord::NameOffset, skel::BaseRecord::NameLength));
        else if (base == skel::SoldierRecord::TransferLocation || base == skel::SoldierRecord::NoLocation)
            baseText = QStringLiteral("in transfer");
        else
            baseText = QStringLiteral("none (place %1 of loc.dat is no base)").arg(base);
        if (craft == skel::SoldierRecord::NoLocation)
            craftText = QStringLiteral("none");
        else if (const std::string name = places.craftName(craft); !name.empty())
            craftText = QString::fromStdString(name);
        else
            craftText = QStringLiteral("place %1 of loc.dat, no craft").arg(craft);
    }
    eSoldierBase->setText(baseText);
    eSoldierBase->setCursorPosition(0);
    eSoldierCraft->setText(craftText);
    eSoldierCraft->setCursorPosition(0);
    eSoldierMissions->setText(QString::number(record->missions()));
}

void SoldierEditor::clearList()
{
    // The rows about to be listed may belong to another slot: nothing typed into the
    // fields that still show the old soldier may reach them until a soldier is chosen.
    m_current.reset();
    m_fields.follow(false);
    lbSoldiers->clear();
    showWhereabouts();
}

void SoldierEditor::appendRow(const skel::SoldierRecord &record)
{
    auto *item = new QListWidgetItem(QString::fromStdString(skel::recordText(record, skel::SoldierRecord::NameOffset,
                                                                             skel::SoldierRecord::NameLength)),
                                     lbSoldiers);
    if (record.unused())
        markRow(item, record);
}

void SoldierEditor::showFirst()
{
    if (lbSoldiers->count() == 0)
        return;
    lbSoldiers->setCurrentRow(0);
    lbSoldiersClick();
}

void SoldierEditor::lbSoldiersClick()
{
    const int row = lbSoldiers->chosenRow();
    if (row < 0 || row >= int(m_context.slot.SoldierTable.size()))
        return;
    m_current = row;
    m_fields.follow(true);
    const skel::SoldierRecord &record = m_context.slot.SoldierTable[std::size_t(row)];
    {
        const LoadingGuard loading(m_context.LoadingFlag);
        eSoldierName->setText(QString::fromStdString(
            skel::recordText(record, skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength)));
        veSoldierInitTU->setValue(record.initTU());
        veSoldierInitHealth->setValue(record.initHealth());
        veSoldierInitEnergy->setValue(record.initEnergy());
        veSoldierInitReactions->setValue(record.initReactions());
        veSoldierInitStrength->setValue(record.initStrength());
        veSoldierInitFiringAcc->setValue(record.initFiringAcc());
        veSoldierInitThrowingAcc->setValue(record.initThrowingAcc());
        veSoldierInitMeleeAcc->setValue(record.initMeleeAcc());
        veSoldierInitBravery->setValue(record.initBravery());
        veSoldierImpTU->setValue(record.impTU());
        veSoldierImpHealth->setValue(record.impHealth());
        veSoldierImpEnergy->setValue(record.impEnergy());
        veSoldierImpReactions->setValue(record.impReactions());
        veSoldierImpStrength->setValue(record.impStrength());
        veSoldierImpFiringAcc->setValue(record.impFiringAcc());
        veSoldierImpThrowingAcc->setValue(record.impThrowingAcc());
        veSoldierImpMeleeAcc->setValue(record.impMeleeAcc());
        veSoldierImpBravery->setValue(record.impBravery());
        veSoldierPsiStrength->setValue(record.psiStrength());
        veSoldierPsiSkill->setValue(record.psiSkill());
        veSoldierKills->setValue(record.kills());
        veSoldierRecovery->setValue(record.recovery());
        cSoldierPsiTraining->setChecked(record.inPsiTraining() == 1);
        // A value without an item leaves the list with no selection.
        cbSoldierRank->setCurrentIndex(record.rank() < cbSoldierRank->count() ? int(record.rank()) : -1);
        cbSoldierArmor->setCurrentIndex(record.armor() < cbSoldierArmor->count() ? int(record.armor()) : -1);
        cbSoldierGender->setCurrentIndex(record.gender() < cbSoldierGender->count() ? int(record.gender()) : -1);
        cbSoldierAppearance->setCurrentIndex(
            record.appearance() < cbSoldierAppearance->count() ? int(record.appearance()) : -1);
    }
    ShowSoldierTotals();
    ShowSoldierPicture();
    showWhereabouts();
}

void SoldierEditor::SaveSoldierFields()
{
    if (m_context.LoadingFlag || m_fillingWithoutStoring || !m_current)
        return;
    skel::SoldierRecord &record = m_context.slot.SoldierTable[std::size_t(*m_current)];
    // The name is shown only; it is never stored.
    record.setInitTU(veSoldierInitTU->value());
    record.setInitHealth(veSoldierInitHealth->value());
    record.setInitEnergy(veSoldierInitEnergy->value());
    record.setInitReactions(veSoldierInitReactions->value());
    record.setInitStrength(veSoldierInitStrength->value());
    record.setInitFiringAcc(veSoldierInitFiringAcc->value());
    record.setInitThrowingAcc(veSoldierInitThrowingAcc->value());
    record.setInitMeleeAcc(veSoldierInitMeleeAcc->value());
    record.setInitBravery(veSoldierInitBravery->value());
    record.setImpTU(veSoldierImpTU->value());
    record.setImpHealth(veSoldierImpHealth->value());
    record.setImpEnergy(veSoldierImpEnergy->value());
    record.setImpReactions(veSoldierImpReactions->value());
    record.setImpStrength(veSoldierImpStrength->value());
    record.setImpFiringAcc(veSoldierImpFiringAcc->value());
    record.setImpThrowingAcc(veSoldierImpThrowingAcc->value());
    record.setImpMeleeAcc(veSoldierImpMeleeAcc->value());
    record.setImpBravery(veSoldierImpBravery->value());
    record.setPsiStrength(veSoldierPsiStrength->value());
    record.setPsiSkill(veSoldierPsiSkill->value());
    record.setKills(veSoldierKills->value());
    record.setRecovery(veSoldierRecovery->value());
    record.setInPsiTraining(cSoldierPsiTraining->isChecked() ? 1 : 0);
    // A list without a chosen item shows a stored value it has no item for: that
    // value stays as it is until the player picks an item.
    if (cbSoldierRank->currentIndex() >= 0)
        record.setRank(cbSoldierRank->currentIndex());
    if (cbSoldierArmor->currentIndex() >= 0)
        record.setArmor(cbSoldierArmor->currentIndex());
    if (cbSoldierGender->currentIndex() >= 0)
        record.setGender(cbSoldierGender->currentIndex());
    if (cbSoldierAppearance->currentIndex() >= 0)
        record.setAppearance(cbSoldierAppearance->currentIndex());
    ShowSoldierTotals();
    // Where the soldier is never changes here; whether the game counts it may.
    showCounted();
    m_context.slotEvents.noteEdit();
}

void SoldierEditor::cbSoldierArmorSelect()
{
    ShowSoldierPicture();
    SaveSoldierFields();
}

void SoldierEditor::cbSoldierGenderChange()
{
    ShowSoldierPicture();
    SaveSoldierFields();
}

void SoldierEditor::cbSoldierAppearanceChange()
{
    ShowSoldierPicture();
    SaveSoldierFields();
}

void SoldierEditor::ShowSoldierTotals()
{
    if (!m_current)
        return;
    const skel::SoldierRecord &record = m_context.slot.SoldierTable[std::size_t(*m_current)];
    showTotal(lSoldierTU, record.initTU() + record.impTU(), kBodyCeiling);
    showTotal(lSoldierHealth, record.initHealth() + record.impHealth(), kBodyCeiling);
    showTotal(lSoldierEnergy, record.initEnergy() + record.impEnergy(), kBodyCeiling);
    showTotal(lSoldierReactions, record.initReactions() + record.impReactions(), kBodyCeiling);
    showTotal(lSoldierStrength, record.initStrength() + record.impStrength(), kBodyCeiling);
    showTotal(lSoldierFiringAcc, record.initFiringAcc() + record.impFiringAcc(), kAccuracyCeiling);
    showTotal(lSoldierThrowingAcc, record.initThrowingAcc() + record.impThrowingAcc(), kAccuracyCeiling);
    showTotal(lSoldierMeleeAcc, record.initMeleeAcc() + record.impMeleeAcc(), kAccuracyCeiling);
    showTotal(lSoldierBravery, record.initBravery() + record.impBravery(), kBraveryCeiling);
}

void SoldierEditor::ShowSoldierPicture()
{
    // Chosen from what the lists show, not from the record.
    const int armor = cbSoldierArmor->currentIndex();
    const int gender = cbSoldierGender->currentIndex();
    const int appearance = cbSoldierAppearance->currentIndex();
    const int offset = gender == kMale ? 0 : kAppearances;
    SvgPicture *shown = nullptr;
    if (armor == kFlyingSuit)
        shown = imgSoldierFly;
    else if (armor == kPowerSuit)
        shown = imgSoldierPow;
    else if (appearance >= 0 && appearance < kAppearances)
        shown = armor == kPersonalArmor ? imgSoldierP[std::size_t(offset + appearance)]
                                        : imgSoldier[std::size_t(offset + appearance)];

    // Hiding the others and showing the one is the same as hiding all first, without
    // the flicker of hiding the picture that stays.
    for (SvgPicture *picture : imgSoldier)
        picture->setVisible(picture == shown);
    for (SvgPicture *picture : imgSoldierP)
        picture->setVisible(picture == shown);
    imgSoldierPow->setVisible(imgSoldierPow == shown);
    imgSoldierFly->setVisible(imgSoldierFly == shown);
}
