#include "soldiers/AlienContainmentEditor.h"

#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/Pictures.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"

#include <QComboBox>

namespace {

// The races and ranks with an item, after the "-" of none.
constexpr int kRaceCount = int(skel::AlienRaceChoices.size()) - 1;
constexpr int kRankCount = int(skel::AlienRankChoices.size()) - 1;

QString itemText(QComboBox *box)
{
    return box->currentIndex() >= 0 ? box->currentText() : QStringLiteral("?");
}

} // namespace

AlienContainmentEditor::AlienContainmentEditor(EditorContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral("Alien Containment"), parent), m_context(context)
{
    setObjectName(QStringLiteral("gbAliens"));
    lbAliens = makeNamed<ChoiceList>(this, QStringLiteral("lbAliens"));
    lbAliens->setGeometry(8, 20, 148, 308);
    lbAliens->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(lbAliens, &ChoiceList::rowChosen, this, &AlienContainmentEditor::lbAliensClick);

    FormColumn lists = FormColumn::captionsAbove(this, QPoint(164, 20), 97, 42);
    cbAlienRace =
        lists.dropDown(QStringLiteral("cbAlienRace"), QStringLiteral("Race:"), textsOf(skel::AlienRaceChoices));
    connect(cbAlienRace, &QComboBox::activated, this, &AlienContainmentEditor::cbAlienRaceSelect);
    cbAlienRank =
        lists.dropDown(QStringLiteral("cbAlienRank"), QStringLiteral("Rank:"), textsOf(skel::AlienRankChoices));
    connect(cbAlienRank, &QComboBox::activated, this, &AlienContainmentEditor::SaveAlienFields);

    veAliensBase = FormColumn(this, QPoint(164, 103), 66, 32)
                       .number(QStringLiteral("veAliensBase"), QStringLiteral("Base index:"));
    applyFieldLimits(veAliensBase, skel::fields::containedAlien::baseIndex);
    connect(veAliensBase, &QLineEdit::textChanged, this, &AlienContainmentEditor::SaveAlienFields);
    m_fields = RecordFields{cbAlienRace, cbAlienRank, veAliensBase};

    for (int i = 0; i < kRaceCount; ++i) {
        // Each race's picture is named after its item.
        auto *picture = makeNamed<SvgPicture>(this, QStringLiteral("img") + cbAlienRace->itemText(i + 1),
                                              QStringLiteral(":/races/race%1.svg").arg(i + 1, 2, 10, QLatin1Char('0')),
                                              QSize(100, 100));
        picture->setGeometry(158, 150, 106, 120);
        picture->hide();
        m_racePictures[std::size_t(i)] = picture;
    }
}

QString AlienContainmentEditor::loadText(const skel::ContainedAlienRecord &record)
{
    const int race = record.alienRace();
    const int rank = record.alienRank();
    if (race == 0)
        return QStringLiteral("Empty");
    // Listed as the race's item names it.
    const QString raceText =
        race <= kRaceCount ? textsOf(skel::AlienRaceChoices).at(race) : QStringLiteral("Unknown race %1").arg(race);
    QString rankText;
    if (rank == 0)
        rankText = QStringLiteral("(no rank)");
    else if (rank <= kRankCount)
        rankText = textsOf(skel::AlienRankChoices).at(rank);
    else
        rankText = QStringLiteral("rank %1").arg(rank);
    return raceText + QLatin1Char(' ') + rankText;
}

void AlienContainmentEditor::clearList()
{
    lbAliens->clear();
    m_fields.follow(false);
}

void AlienContainmentEditor::appendRow(const skel::ContainedAlienRecord &record)
{
    lbAliens->addItem(loadText(record));
}

void AlienContainmentEditor::lbAliensClick()
{
    const int row = lbAliens->chosenRow();
    if (row < 0)
        return;
    m_fields.follow(true);
    const skel::ContainedAlienRecord &record = m_context.slot.ContainedAlienTable[std::size_t(row)];
    // An entry whose race or rank has no item is shown without storing anything:
    // only the player's own change stores it.
    m_showingOnly = record.alienRace() > kRaceCount || record.alienRank() > kRankCount;
    cbAlienRace->setCurrentIndex(record.alienRace() <= kRaceCount ? record.alienRace() : -1);
    cbAlienRank->setCurrentIndex(record.alienRank() <= kRankCount ? record.alienRank() : -1);
    veAliensBase->setValue(record.baseIndex());
    showRacePicture();
    if (!m_showingOnly)
        SaveAlienFields();
    m_showingOnly = false;
}

void AlienContainmentEditor::cbAlienRaceSelect()
{
    showRacePicture();
    SaveAlienFields();
}

void AlienContainmentEditor::showRacePicture()
{
    for (SvgPicture *picture : m_racePictures)
        picture->hide();
    const int race = cbAlienRace->currentIndex();
    if (race >= 1 && race <= kRaceCount)
        m_racePictures[std::size_t(race - 1)]->show();
}

void AlienContainmentEditor::SaveAlienFields()
{
    const int row = lbAliens->chosenRow();
    if (row < 0 || m_showingOnly)
        return;
    skel::ContainedAlienRecord &record = m_context.slot.ContainedAlienTable[std::size_t(row)];
    record.setAlienRace(cbAlienRace->currentIndex());
    record.setAlienRank(cbAlienRank->currentIndex());
    record.setBaseIndex(veAliensBase->value());
    const QString text = cbAlienRace->currentIndex() == 0
                             ? QStringLiteral("Empty")
                             : itemText(cbAlienRace) + QLatin1Char(' ') + itemText(cbAlienRank);
    lbAliens->item(row)->setText(text);
    m_context.slotEvents.noteEdit();
}
