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

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>

#include <array>

namespace {

// The items of the facility list: items 0 to 19 are the facility values themselves,
// item 20 is the empty cell, stored as 255.
constexpr int kEmptyItem = 20;
constexpr int kBaseCount = 8;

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

    gb9 = new BaseStoresEditor(m_context, *lbBasesBase, this);
    gb9->setGeometry(424, 0, 199, 408);

    sbSaveTemplateBase = makeCommandButton(this, Commands::SaveTemplateBase);
    sbSaveTemplateBase->setGeometry(4, 412, 200, 26);
    connect(sbSaveTemplateBase, &QToolButton::clicked, this, &BaseEditor::sbSaveTemplateBaseClick);
    // The template copies the chosen slot's base file: it waits for a complete load of it.
    sbSaveTemplateBase->setEnabled(m_context.slotEvents.complete() && m_context.templatesWritable());
    connect(&m_context.slotEvents, &SlotEvents::loadStarted, this, [this] { sbSaveTemplateBase->setEnabled(false); });
    connect(&m_context.slotEvents, &SlotEvents::loadCompleted, this,
            [this] { sbSaveTemplateBase->setEnabled(m_context.templatesWritable()); });
}

void BaseEditor::buildBaseFields()
{
    FormColumn name(this, QPoint(162, 20), 70, 152);
    eBaseName = name.text(QStringLiteral("eBaseName"), QStringLiteral("Base name:"));
    // The game keeps 15 characters of Windows-1252 text.
    eBaseName->setMaxLength(int(skel::BaseRecord::NameLength));
    eBaseName->setValidator(new BaseNameValidator(eBaseName));
    connect(eBaseName, &QLineEdit::textChanged, this, &BaseEditor::SaveBaseFields);

    FormColumn detection(this, QPoint(162, 46), 178, 44, 24);
    const auto percentField = [&](const char *objectName, const char *caption) {
        ValidatedEdit *field = detection.number(QLatin1String(objectName), QLatin1String(caption));
        field->setMinValue(0);
        field->setMaxValue(100);
        field->setTypedLength(3);
        makeCaption(this, QStringLiteral("%"), QRect(detection.last().right() + 5, detection.last().top() + 3, 14, 14));
        connect(field, &QLineEdit::textChanged, this, &BaseEditor::SaveBaseFields);
        return field;
    };
    veBaseShort = percentField("veBaseShort", "Short Range Detection:");
    veBaseLong = percentField("veBaseLong", "Long Range Detection:");
    veBaseHyper = percentField("veBaseHyper", "HyperWave Detection:");

    cBaseActive = makeNamed<QCheckBox>(this, QStringLiteral("cBaseActive"), QStringLiteral("Base Active?"));
    cBaseActive->setGeometry(160, 120, 150, 20);
    connect(cBaseActive, &QCheckBox::toggled, this, &BaseEditor::SaveBaseFields);
}

void BaseEditor::buildFacilities()
{
    gbBaseDacilities = makeNamed<QGroupBox>(this, QStringLiteral("gbBaseDacilities"), QStringLiteral("Facilities"));
    gbBaseDacilities->setGeometry(4, 146, 414, 262);

    sgFacilities = makeNamed<FacilityGrid>(gbBaseDacilities, QStringLiteral("sgFacilities"));
    // The grid and the cell fields sit in the middle of the group's height.
    sgFacilities->move(14, 48);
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
    const int top = 56;
    FormColumn cell = FormColumn::captionsAbove(gbBaseDacilities, QPoint(x, top), width, 46);
    cbBaseFacility =
        cell.dropDown(QStringLiteral("cbBaseFacility"), QStringLiteral("Facility:"), textsOf(skel::FacilityChoices));
    connect(cbBaseFacility, &QComboBox::activated, this, &BaseEditor::SaveBaseFacilFields);
    veBaseDays = cell.number(QStringLiteral("veBaseDays"), QStringLiteral("Days until fully constructed:"), 50);
    veBaseDays->setMinValue(0);
    veBaseDays->setMaxValue(255);
    veBaseDays->setTypedLength(3);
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

void BaseEditor::clearList()
{
    lbBasesBase->clear();
    m_fields.follow(false);
    gb9->followChoices();
}

void BaseEditor::appendRow(const skel::BaseRecord &record)
{
    lbBasesBase->addItem(baseName(record));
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
    gb9->followChoices();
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
    if (cell.days.toInt() > 0 && !(read && picture == kEmptyItem)) {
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
