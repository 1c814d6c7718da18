#include "bases/BaseEditor.h"

#include "app/Buttons.h"
#include "app/ChoiceViews.h"
#include "app/Commands.h"
#include "app/Form.h"
#include "app/GameWrites.h"
#include "app/Messages.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "bases/BaseName.h"
#include "bases/BaseSelection.h"
#include "bases/BaseStoresEditor.h"
#include "bases/FacilityGrid.h"
#include "core/FieldTables.h"
#include "core/FileLayer.h"
#include "core/FixedData.h"
#include "core/SlotCheck.h"
#include "core/SlotFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>

#include <array>

namespace {

// The items of the facility list: the first are the facility values themselves, the last
// is the empty cell, stored as 255.
constexpr int kEmptyItem = int(skel::FacilityChoices.size()) - 1;
constexpr int kBaseCount = int(skel::BaseFile.count);

const QString kUnusedBase = QStringLiteral(
    "Unused record: the game counts no base that is not active. Ticking \"Base Active?\" makes it a base the game "
    "counts, with whatever its squares hold.");

const QString kTemplateQuestion = QStringLiteral("Really save this base info as the default for all new games?\r\n\r\n"
                                                 "Note: this will overwrite default data in main executable!");

QString cellText(qint64 facility, qint64 days)
{
    return QStringLiteral("%1|%2").arg(facility).arg(days);
}

// The item of cbBaseFacility that shows a cell's facility number: 255 is "Empty", and
// a number without an item (or no number at all) leaves the list without a selection.
int facilityItem(const QString &facilityText)
{
    bool read = false;
    const int facility = facilityText.toInt(&read);
    if (!read)
        return -1;
    if (facility == skel::BaseRecord::EmptyCell)
        return kEmptyItem;
    return facility >= 0 && facility <= kEmptyItem ? facility : -1;
}

} // namespace

BaseEditor::BaseEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabBases"));
    lbBasesBase = makeNamed<ChoiceList>(this, QStringLiteral("lbBasesBase"));
    makeCaption(this, QStringLiteral("Bases:"), QRect(6, 4, 120, 14), lbBasesBase);
    lbBasesBase->setGeometry(4, 20, 150, 122);
    lbBasesBase->setAccessibleName(QStringLiteral("Bases"));
    connect(lbBasesBase, &ChoiceList::rowChosen, this, &BaseEditor::lbBasesBaseClick);

    buildBaseFields();
    buildFacilities();
    m_fields = RecordFields{eBaseName, veBaseShort, veBaseLong, veBaseHyper, cBaseActive, gbBaseDacilities};

    buildRoom();

    gb9 = new BaseStoresEditor(m_context, *lbBasesBase, this);
    gb9->setGeometry(424, 0, 199, 408);

    sbSaveTemplateBase = makeCommandButton(this, Commands::SaveTemplateBase);
    sbSaveTemplateBase->setGeometry(424, 412, 199, 26);
    connect(sbSaveTemplateBase, &QToolButton::clicked, this, &BaseEditor::sbSaveTemplateBaseClick);
    // The template copies the chosen slot's base file: it waits for a complete load of it.
    sbSaveTemplateBase->setEnabled(m_context.slotEvents.complete() && m_context.templatesWritable());
    connect(&m_context.slotEvents, &SlotEvents::loadStarted, this, [this] { sbSaveTemplateBase->setEnabled(false); });
    connect(&m_context.slotEvents, &SlotEvents::loadCompleted, this,
            [this] { sbSaveTemplateBase->setEnabled(m_context.templatesWritable()); });
    // Soldiers, live aliens and staff are edited on other pages and in the stores too.
    connect(&m_context.slotEvents, &SlotEvents::edited, this, &BaseEditor::showRoom);
}

void BaseEditor::buildBaseFields()
{
    FormColumn name(this, QPoint(162, 20), 70, 152);
    eBaseName = name.text(QStringLiteral("eBaseName"), QStringLiteral("Base name:"));
    // The game keeps its characters of Windows-1252 text.
    eBaseName->setMaxLength(int(skel::fields::base::name.width));
    eBaseName->setValidator(new BaseNameValidator(eBaseName));
    connect(eBaseName, &QLineEdit::textChanged, this, &BaseEditor::SaveBaseFields);

    FormColumn detection(this, QPoint(162, 46), 178, 44, 24);
    const auto percentField = [&](const skel::FieldSpec &spec, const char *caption) {
        ValidatedEdit *field = detection.number(
            QString::fromLatin1(spec.control.data(), qsizetype(spec.control.size())), QLatin1String(caption));
        applyFieldLimits(field, spec);
        makeCaption(this, QStringLiteral("%"), QRect(detection.last().right() + 5, detection.last().top() + 3, 14, 14));
        connect(field, &QLineEdit::textChanged, this, &BaseEditor::SaveBaseFields);
        return field;
    };
    veBaseShort = percentField(skel::fields::base::shortRange, "Short Range Detection:");
    veBaseLong = percentField(skel::fields::base::longRange, "Long Range Detection:");
    veBaseHyper = percentField(skel::fields::base::hyperWave, "HyperWave Detection:");

    cBaseActive = makeNamed<QCheckBox>(this, QStringLiteral("cBaseActive"), QStringLiteral("Base Active?"));
    cBaseActive->setGeometry(160, 120, 150, 20);
    connect(cBaseActive, &QCheckBox::toggled, this, &BaseEditor::SaveBaseFields);
}

void BaseEditor::buildFacilities()
{
    gbBaseDacilities = makeNamed<QGroupBox>(this, QStringLiteral("gbBaseDacilities"), QStringLiteral("Facilities"));
    gbBaseDacilities->setGeometry(4, 146, 414, 200);

    sgFacilities = makeNamed<FacilityGrid>(gbBaseDacilities, QStringLiteral("sgFacilities"));
    sgFacilities->move(14, 18);
    sgFacilities->setAccessibleName(QStringLiteral("Facilities"));
    sgFacilities->setCellPainter([this](QPainter &painter, const QRect &rect, const QString &text) {
        sgFacilitiesDrawCell(painter, rect, text);
    });
    connect(sgFacilities, &FacilityGrid::cellChosen, this, &BaseEditor::sgFacilitiesClick);
    // Tab passes the grid by; the keyboard reaches it with its own key.
    const QKeySequence gridKey = Commands::GridKey.shortcut();
    auto *toGrid = new QShortcut(
        gridKey, this, sgFacilities, [this] { sgFacilities->setFocus(Qt::ShortcutFocusReason); },
        Qt::WidgetWithChildrenShortcut);
    toGrid->setObjectName(Commands::GridKey.objectName());
    sgFacilities->setToolTip(QStringLiteral("Facilities (%1); the arrow keys choose the square")
                                 .arg(gridKey.toString(QKeySequence::NativeText)));

    const int x = 206;
    const int width = 190;
    const int top = 18;
    FormColumn cell = FormColumn::captionsAbove(gbBaseDacilities, QPoint(x, top), width, 46);
    cbBaseFacility =
        cell.dropDown(QStringLiteral("cbBaseFacility"), QStringLiteral("Facility:"), textsOf(skel::FacilityChoices));
    connect(cbBaseFacility, &QComboBox::activated, this, &BaseEditor::SaveBaseFacilFields);
    veBaseDays = cell.number(QStringLiteral("veBaseDays"), QStringLiteral("Days until fully constructed:"), 50);
    applyFieldLimits(veBaseDays, skel::fields::base::constructionDays);
    connect(veBaseDays, &QLineEdit::textChanged, this, &BaseEditor::SaveBaseFacilFields);

    auto *line = new QFrame(gbBaseDacilities);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, top + 94, width, 2);

    sbBaseFinish = makeCommandButton(gbBaseDacilities, Commands::BaseFinish);
    sbBaseFinish->setGeometry(x, top + 104, width, 26);
    connect(sbBaseFinish, &QToolButton::clicked, this, &BaseEditor::sbBaseFinishClick);
    sbBaseDestroy = makeCommandButton(gbBaseDacilities, Commands::BaseDestroy);
    sbBaseDestroy->setGeometry(x, top + 134, width, 26);
    connect(sbBaseDestroy, &QToolButton::clicked, this, &BaseEditor::sbBaseDestroyClick);
}

void BaseEditor::buildRoom()
{
    gbBaseRoom = makeNamed<QGroupBox>(this, QStringLiteral("gbBaseRoom"), QStringLiteral("Room at this base"));
    gbBaseRoom->setGeometry(4, 350, 414, 88);
    const auto line = [this](const char *name, int x, int y, int width) {
        auto *label = makeNamed<QLabel>(gbBaseRoom, QLatin1String(name));
        label->setGeometry(x, y, width, 15);
        return label;
    };
    lBaseLiving = line("lBaseLiving", 10, 18, 200);
    lBaseLabs = line("lBaseLabs", 10, 33, 200);
    lBaseWorkshops = line("lBaseWorkshops", 10, 48, 200);
    lBaseContainment = line("lBaseContainment", 214, 18, 194);
    lBaseHangars = line("lBaseHangars", 214, 33, 194);
    lBasePeople = line("lBasePeople", 10, 66, 396);
    lBaseUnused = line("lBaseUnused", 10, 18, 396);
    lBaseUnused->setGeometry(10, 18, 396, 62);
    lBaseUnused->setWordWrap(true);
    lBaseUnused->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lBaseUnused->setText(kUnusedBase);
    setTextColour(lBaseUnused, NoticeColour);
    lBaseUnused->hide();
}

namespace {

const QString kNoPlaces =
    QStringLiteral("\n\nThe slot has no loc.dat: where soldiers, crafts and live aliens are is not known.");

// A line of the room: black while what it holds fits, red with what is too much when not.
void showRoomLine(QLabel *label, const QString &text, const QString &over, const QString &why)
{
    label->setText(over.isEmpty() ? text : text + QStringLiteral(" \u2013 ") + over);
    label->setToolTip(why);
    setTextColour(label, over.isEmpty() ? QColor(Qt::black) : QColor(Qt::red));
}

void showUse(QLabel *label, const QString &what, const skel::RoomUse &use, const QString &overWord, const QString &why)
{
    if (!use.used) {
        showRoomLine(label, QStringLiteral("%1: room for %2").arg(what).arg(use.room), {}, why + kNoPlaces);
        return;
    }
    showRoomLine(label, QStringLiteral("%1: %2 of %3").arg(what).arg(*use.used).arg(use.room),
                 use.over() ? QStringLiteral("%1 %2").arg(*use.used - use.room).arg(overWord) : QString(), why);
}

} // namespace

void BaseEditor::showRoom()
{
    const std::optional<int> row = selectedBaseRow();
    const bool unused = row && m_context.slot.BaseTable[std::size_t(*row)].unused();
    for (QLabel *label : {lBaseLiving, lBaseLabs, lBaseWorkshops, lBaseContainment, lBaseHangars, lBasePeople})
        label->setVisible(row && !unused);
    lBaseUnused->setVisible(unused);
    if (!row || unused)
        return;
    const skel::BaseSummary room = skel::summarizeBase(skel::viewOf(m_context.slot), m_context.places, *row);
    showUse(lBaseLiving, QStringLiteral("Living space"), room.living, QStringLiteral("over"),
            QStringLiteral("Soldiers, engineers and scientists based here, and the %1 each finished living quarters "
                           "hold")
                .arg(skel::LivingQuartersRoom));
    showUse(lBaseLabs, QStringLiteral("Laboratories"), room.laboratories, QStringLiteral("idle"),
            QStringLiteral("Scientists, and the %1 each finished laboratory holds: scientists without laboratory "
                           "space do no research")
                .arg(skel::LaboratoryRoom));
    showUse(lBaseWorkshops, QStringLiteral("Workshops"), room.workshops, QStringLiteral("idle"),
            QStringLiteral("Engineers, and the %1 each finished workshop holds: engineers without workshop space make "
                           "nothing")
                .arg(skel::WorkshopRoom));
    showUse(lBaseContainment, QStringLiteral("Alien containment"), room.containment, QStringLiteral("over"),
            QStringLiteral("Live aliens held here, and the %1 each finished alien containment holds")
                .arg(skel::AlienContainmentRoom));
    showUse(lBaseHangars, QStringLiteral("Hangars"), room.hangars, QStringLiteral("over"),
            QStringLiteral("Crafts based here, and the finished hangars: each craft needs one of its own"));
    const QString staff = QStringLiteral("%1 engineers, %2 scientists").arg(room.engineers).arg(room.scientists);
    lBasePeople->setText(room.soldiers ? QStringLiteral("Living here: %1 soldiers, %2").arg(*room.soldiers).arg(staff)
                                       : QStringLiteral("Living here: %1, soldiers not known").arg(staff));
    lBasePeople->setToolTip(room.soldiers ? QString() : kNoPlaces.trimmed());
}

void BaseEditor::markRow(int row)
{
    QListWidgetItem *item = lbBasesBase->item(row);
    if (!item || std::size_t(row) >= m_context.slot.BaseTable.size())
        return;
    const bool unused = m_context.slot.BaseTable[std::size_t(row)].unused();
    setRowNotes(item, unused ? QStringLiteral("(unused)") : QString(), {}, unused);
}

void BaseEditor::clearList()
{
    lbBasesBase->clear();
    m_fields.follow(false);
    gb9->lbBaseStoresClick();
    showRoom();
}

void BaseEditor::appendRow(const skel::BaseRecord &record)
{
    lbBasesBase->addItem(baseName(record));
    markRow(lbBasesBase->count() - 1);
}

void BaseEditor::showFirst()
{
    if (lbBasesBase->count() == 0)
        return;
    lbBasesBase->setCurrentRow(0);
    lbBasesBaseClick();
}

std::optional<int> BaseEditor::selectedBaseRow() const
{
    return selectedRow(*lbBasesBase, kBaseCount);
}

skel::BaseRecord *BaseEditor::selectedBase() const
{
    const std::optional<int> row = selectedBaseRow();
    return row ? &m_context.slot.BaseTable[std::size_t(*row)] : nullptr;
}

void BaseEditor::lbBasesBaseClick()
{
    // Without a selected line the page keeps showing the base it showed.
    const skel::BaseRecord *record = selectedBase();
    if (!record)
        return;
    m_fields.follow(true);
    // The stores show this base's counts, and the amount of the row chosen there.
    gb9->lbBaseStoresClick();
    {
        const LoadingGuard loading(m_context.LoadingFlag);
        eBaseName->setText(baseName(*record));
        veBaseShort->setValue(record->shortRange());
        veBaseLong->setValue(record->longRange());
        veBaseHyper->setValue(record->hyperWave());
        cBaseActive->setChecked(record->inactive() == 0);
        for (int row = 0; row < FacilityGrid::Side; ++row) {
            for (int column = 0; column < FacilityGrid::Side; ++column) {
                const int cell = FacilityGrid::Side * row + column;
                sgFacilities->setCellText(column, row,
                                          cellText(record->facility(cell), record->constructionDays(cell)));
            }
        }
    }
    // The cell fields follow the base now on show, at the same grid position: fields
    // still showing another base's cell would store it into this one.
    sgFacilitiesClick();
    showRoom();
}

void BaseEditor::SaveBaseFields()
{
    if (m_context.LoadingFlag)
        return;
    const std::optional<int> row = selectedBaseRow();
    if (!row)
        return;
    skel::BaseRecord &record = m_context.slot.BaseTable[std::size_t(*row)];
    // The name is written only once the player has changed it, so that whatever a
    // stored name holds after its ending zero survives edits of the other fields.
    if (eBaseName->text() != baseName(record)) {
        storeBaseName(record, eBaseName->text());
        lbBasesBase->item(*row)->setText(eBaseName->text());
    }
    record.setShortRange(veBaseShort->value());
    record.setLongRange(veBaseLong->value());
    record.setHyperWave(veBaseHyper->value());
    // A cleared box keeps any stored "not active" value; 1 is written only for a base
    // that was active.
    if (cBaseActive->isChecked())
        record.setInactive(0);
    else if (record.inactive() == 0)
        record.setInactive(1);
    markRow(*row);
    m_context.slotEvents.noteEdit();
}

void BaseEditor::sgFacilitiesClick()
{
    const int column = sgFacilities->currentColumn();
    const int row = sgFacilities->currentRow();
    if (column < 0 || row < 0)
        return;
    const LoadingGuard loading(m_context.LoadingFlag);
    const FacilityGrid::CellParts cell = FacilityGrid::splitCellText(sgFacilities->cellText(column, row));
    const int item = facilityItem(cell.facility);
    cbBaseFacility->setCurrentIndex(item);
    veBaseDays->setValue(cell.days.toInt());
    // An empty square has no construction to count down.
    veBaseDays->setEnabled(item != kEmptyItem);
}

void BaseEditor::SaveBaseFacilFields()
{
    if (m_context.LoadingFlag)
        return;
    skel::BaseRecord *record = selectedBase();
    const int column = sgFacilities->currentColumn();
    const int row = sgFacilities->currentRow();
    if (!record || column < 0 || row < 0)
        return;
    const int cell = FacilityGrid::Side * row + column;
    const int item = cbBaseFacility->currentIndex();
    qint64 days = veBaseDays->value();
    // The game keeps 255 days on every empty square (0 there would make it charge
    // upkeep for the square), and a facility put on an empty square is built unless
    // the player then types its days.
    if (item == kEmptyItem)
        days = skel::BaseRecord::EmptyCellDays;
    else if (item >= 0 && record->facility(cell) == skel::BaseRecord::EmptyCell)
        days = 0;
    if (days != veBaseDays->value()) {
        const LoadingGuard loading(m_context.LoadingFlag);
        veBaseDays->setValue(days);
    }
    veBaseDays->setEnabled(item != kEmptyItem);
    if (item >= 0) {
        sgFacilities->setCellText(column, row, cellText(item, days));
        record->setFacility(cell, item == kEmptyItem ? skel::BaseRecord::EmptyCell : item);
    } else {
        // A facility number without an item stays as it is; only the days change.
        const QString facility = FacilityGrid::splitCellText(sgFacilities->cellText(column, row)).facility;
        sgFacilities->setCellText(column, row, facility + QLatin1Char('|') + QString::number(days));
    }
    record->setConstructionDays(cell, days);
    m_context.slotEvents.noteEdit();
}

bool BaseEditor::daysShownOnHangar(const QRect &rect, const QString &days) const
{
    const QModelIndex at = sgFacilities->indexAt(rect.center());
    if (!at.isValid())
        return false;
    const auto facilityAt = [this](int column, int row) {
        return FacilityGrid::splitCellText(sgFacilities->cellText(column, row));
    };
    const FacilityGrid::CellParts here = facilityAt(at.column(), at.row());
    bool read = false;
    const int quarter = here.facility.toInt(&read) - skel::Facility::HangarTopLeft;
    if (!read || quarter <= 0 || quarter > 3)
        return false;
    // The hangar's top-left square, and every quarter of it in its place with these days.
    const int left = at.column() - quarter % 2;
    const int top = at.row() - quarter / 2;
    if (left < 0 || top < 0 || left + 1 >= FacilityGrid::Side || top + 1 >= FacilityGrid::Side)
        return false;
    for (int part = 0; part < 4; ++part) {
        const FacilityGrid::CellParts square = facilityAt(left + part % 2, top + part / 2);
        if (square.facility != QString::number(skel::Facility::HangarTopLeft + part) || square.days != days)
            return false;
    }
    return true;
}

void BaseEditor::sgFacilitiesDrawCell(QPainter &painter, const QRect &rect, const QString &text) const
{
    if (m_context.LoadingFlag || text.isEmpty())
        return;
    const FacilityGrid::CellParts cell = FacilityGrid::splitCellText(text);
    const QString facility = cell.facility == QLatin1String("255") ? QString::number(kEmptyItem) : cell.facility;
    bool read = false;
    const int picture = facility.toInt(&read);
    // A number without a picture draws nothing, and the cell's text stays visible.
    if (read && picture >= 0 && picture < m_context.ilFacilities.count())
        painter.drawPixmap(rect.topLeft(), m_context.ilFacilities.picture(picture));
    // Empty squares carry 255 days in the game's saves: nothing is being built there.
    // A hangar being built tells its days once, on its top-left square.
    if (cell.days.toInt() > 0 && !(read && picture == kEmptyItem) && !daysShownOnHangar(rect, cell.days)) {
        // Inside the tile's own frame, so that it reads as this square's and not as the
        // neighbour's.
        const QRect textRect = painter.boundingRect(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, cell.days);
        painter.fillRect(textRect, Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, cell.days);
    }
}

void BaseEditor::sbBaseFinishClick()
{
    skel::BaseRecord *record = selectedBase();
    if (!record)
        return;
    // Only squares that hold a facility are under construction.
    for (int cell = 0; cell < skel::BaseRecord::CellCount; ++cell) {
        if (record->facility(cell) != skel::BaseRecord::EmptyCell)
            record->setConstructionDays(cell, 0);
    }
    m_context.slotEvents.noteEdit();
    lbBasesBaseClick();
}

void BaseEditor::sbBaseDestroyClick()
{
    skel::BaseRecord *record = selectedBase();
    if (!record)
        return;
    for (int cell = 0; cell < skel::BaseRecord::CellCount; ++cell) {
        record->setFacility(cell, skel::BaseRecord::EmptyCell);
        record->setConstructionDays(cell, skel::BaseRecord::EmptyCellDays);
    }
    m_context.slotEvents.noteEdit();
    lbBasesBaseClick();
}

void BaseEditor::sbSaveTemplateBaseClick()
{
    if (m_context.SelectedSlot.isEmpty() || !m_context.slotEvents.complete() || !m_context.templatesWritable())
        return;
    if (Messages::confirm(m_context.window, kTemplateQuestion))
        WriteBaseTemplate();
}

void BaseEditor::WriteBaseTemplate()
{
    if (m_context.SelectedSlot.isEmpty())
        return;
    const int slot = m_context.SelectedSlot.toInt();
    writeGameFiles(
        m_context.window, m_context.folder,
        [&](skel::StagedWrite &write) { skel::addBaseTemplate(write, m_context.folder, slot); }, m_context.reloadSlot);
}
