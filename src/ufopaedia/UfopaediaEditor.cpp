#include "ufopaedia/UfopaediaEditor.h"

#include "app/Buttons.h"
#include "app/ChoiceViews.h"
#include "app/Commands.h"
#include "app/Form.h"
#include "app/GameWrites.h"
#include "app/Messages.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"
#include "core/FileLayer.h"

#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The Status value each item of rgSavedUPStatus stands for.
std::uint8_t statusValue(int item)
{
    return std::uint8_t(skel::ResearchStatusChoices[std::size_t(item)].value);
}

// The item showing a Status value, -1 for a value no item stands for.
int itemOfStatus(std::uint8_t status)
{
    for (int item = 0; item < 3; ++item) {
        if (statusValue(item) == status)
            return item;
    }
    return -1;
}

const QString kTemplateQuestion =
    QStringLiteral("Really save these UFOPaedia entries as the default for all new games?\r\n\r\n"
                   "Note: this will overwrite default data in main executable!");

} // namespace

UfopaediaEditor::UfopaediaEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabUFOPaedia"));
    auto *group = makeNamed<QGroupBox>(this, QStringLiteral("gb8"), QStringLiteral("UFOpaedia entries:"));
    group->setGeometry(4, 0, 619, 438);

    twSavedUP = makeNamed<ChoiceTree>(group, QStringLiteral("twSavedUP"));
    twSavedUP->setGeometry(8, 20, 300, 410);
    twSavedUP->setHeaderHidden(true);
    twSavedUP->setColumnCount(1);
    twSavedUP->setAccessibleName(QStringLiteral("UFOpaedia entries"));
    // The entries in record order: the n-th entry node, counting across the categories,
    // edits record n of "up.dat". The captions only label the nodes (two are alike).
    const QStringList entries = textsOf(skel::UfopaediaEntries);
    qsizetype next = 0;
    for (const skel::UfopaediaCategory &category : skel::UfopaediaCategories) {
        auto *node = new QTreeWidgetItem(
            twSavedUP, {QString::fromLatin1(category.caption.data(), qsizetype(category.caption.size()))});
        for (int i = 0; i < category.entries; ++i)
            new QTreeWidgetItem(node, {entries.at(next++)});
    }
    connect(twSavedUP, &QTreeWidget::currentItemChanged, this, &UfopaediaEditor::twSavedUPChange);

    FormColumn fields(group, QPoint(320, 20), 72, 54, 26);
    veSavedUPCat = fields.number(QStringLiteral("veSavedUPCat"), QStringLiteral("Category:"));
    veSavedUPSub = fields.number(QStringLiteral("veSavedUPSub"), QStringLiteral("Sub-index:"));
    applyFieldLimits(group, skel::UfopaediaFields);
    for (ValidatedEdit *field : {veSavedUPCat, veSavedUPSub})
        connect(field, &QLineEdit::textChanged, this, &UfopaediaEditor::SaveUPFields);

    rgSavedUPStatus =
        makeNamed<QGroupBox>(group, QStringLiteral("rgSavedUPStatus"), QStringLiteral("Research status:"));
    rgSavedUPStatus->setGeometry(320, 76, 289, 92);
    rgSavedUPStatus->setAccessibleName(QStringLiteral("Research status"));
    for (int item = 0; item < 3; ++item) {
        auto *button = new QRadioButton(textsOf(skel::ResearchStatusChoices).at(item), rgSavedUPStatus);
        button->setGeometry(10, 20 + item * 22, 270, 20);
        // Picking an item stores at once; the item losing its choice sends nothing,
        // so that one pick is one store.
        connect(button, &QRadioButton::toggled, this, [this](bool chosen) {
            if (chosen)
                SaveUPFields();
        });
        m_statusItems[std::size_t(item)] = button;
    }

    sbSetAll = makeCommandButton(group, Commands::SetAll);
    sbSetAll->setGeometry(320, 174, 289, 26);
    connect(sbSetAll, &QToolButton::clicked, this, &UfopaediaEditor::sbSetAllClick);
    // The radio group stays open without an entry: its choice is also what "Set ALL" sets.
    m_fields = RecordFields{veSavedUPCat, veSavedUPSub};

    sbResearchAll = makeCommandButton(group, Commands::ResearchAll);
    sbResearchAll->setGeometry(320, 212, 289, 26);
    connect(sbResearchAll, &QToolButton::clicked, this, &UfopaediaEditor::sbResearchAllClick);

    sbSaveTemplateUP = makeCommandButton(group, Commands::SaveTemplateUP);
    sbSaveTemplateUP->setGeometry(320, 404, 289, 26);
    connect(sbSaveTemplateUP, &QToolButton::clicked, this, &UfopaediaEditor::sbSaveTemplateUPClick);

    // The template writes the slot's "up.dat" too: it waits for a complete load, and
    // the entry on show is read again from the tables the load has filled.
    sbSaveTemplateUP->setEnabled(m_context.slotEvents.complete() && m_context.templatesWritable());
    connect(&m_context.slotEvents, &SlotEvents::loadStarted, this, [this] { sbSaveTemplateUP->setEnabled(false); });
    connect(&m_context.slotEvents, &SlotEvents::loadCompleted, this, [this] {
        sbSaveTemplateUP->setEnabled(m_context.templatesWritable());
        showCurrent();
    });
}

int UfopaediaEditor::entryRecord(QTreeWidgetItem *node)
{
    QTreeWidgetItem *category = node ? node->parent() : nullptr;
    if (!category)
        return 0;
    const QTreeWidget *tree = node->treeWidget();
    int before = 0;
    for (int i = 0; i < tree->indexOfTopLevelItem(category); ++i)
        before += tree->topLevelItem(i)->childCount();
    return before + category->indexOfChild(node) + 1;
}

void UfopaediaEditor::twSavedUPChange(QTreeWidgetItem *node)
{
    // A category node leaves the entry on show as it is.
    const int record = entryRecord(node);
    if (record == 0)
        return;
    m_current = record - 1;
    m_fields.follow(true);
    showCurrent();
}

void UfopaediaEditor::showCurrent()
{
    if (!m_current)
        return;
    const skel::UfopaediaRecord &entry = m_context.slot.UfopaediaTable[std::size_t(*m_current)];
    const LoadingGuard loading(m_context.LoadingFlag);
    veSavedUPCat->setValue(entry.category());
    veSavedUPSub->setValue(entry.subIndex());
    // A status no item stands for shows no choice, and is kept when the other fields change.
    setStatusItem(itemOfStatus(entry.status()));
}

void UfopaediaEditor::SaveUPFields()
{
    if (m_context.LoadingFlag || !m_current)
        return;
    skel::UfopaediaRecord &entry = m_context.slot.UfopaediaTable[std::size_t(*m_current)];
    entry.setCategory(veSavedUPCat->value());
    entry.setSubIndex(veSavedUPSub->value());
    if (const int item = statusItem(); item >= 0)
        entry.setStatus(statusValue(item));
}

int UfopaediaEditor::statusItem() const
{
    for (int item = 0; item < 3; ++item) {
        if (m_statusItems[std::size_t(item)]->isChecked())
            return item;
    }
    return -1;
}

void UfopaediaEditor::setStatusItem(int item)
{
    if (item >= 0) {
        m_statusItems[std::size_t(item)]->setChecked(true);
        return;
    }
    // Exclusive radio buttons cannot all be cleared; they are freed for the moment.
    for (QRadioButton *button : m_statusItems) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void UfopaediaEditor::sbSetAllClick()
{
    const int item = statusItem();
    if (item < 0)
        return;
    for (skel::UfopaediaRecord &entry : m_context.slot.UfopaediaTable)
        entry.setStatus(statusValue(item));
    showCurrent();
}

void UfopaediaEditor::sbResearchAllClick()
{
    for (skel::UfopaediaRecord &entry : m_context.slot.UfopaediaTable) {
        if (entry.status() == skel::UfopaediaRecord::NotResearched)
            entry.setStatus(skel::UfopaediaRecord::Researched);
    }
    // The entry on show shows its new status, which its next edit stores again.
    showCurrent();
}

void UfopaediaEditor::sbSaveTemplateUPClick()
{
    if (m_context.SelectedSlot.isEmpty() || !m_context.slotEvents.complete() || !m_context.templatesWritable())
        return;
    if (Messages::confirm(m_context.window, kTemplateQuestion))
        WriteUfopaediaTemplate();
}

void UfopaediaEditor::WriteUfopaediaTemplate()
{
    const int slot = m_context.SelectedSlot.toInt();
    writeGameFiles(
        m_context.window, m_context.folder,
        [&](skel::StagedWrite &write) { skel::addUfopaediaTemplate(write, slot, m_context.slot.UfopaediaTable); },
        m_context.reloadSlot);
}
