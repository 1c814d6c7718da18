#include "fixed/RadarArmorEditor.h"

#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/Pictures.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"

#include <QGroupBox>

namespace {

const QStringList kArmorPictures = {"imgNoArmor", "imgPersonalArmor", "imgPowerSuit", "imgFlyingSuit"};

} // namespace

RadarArmorEditor::RadarArmorEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabOther"));
    buildArmor();
    buildRadars();
}

RadarArmorEditor::~RadarArmorEditor() = default;

void RadarArmorEditor::buildArmor()
{
    gbArmor = makeNamed<QGroupBox>(this, QStringLiteral("gbArmor"), QStringLiteral("Armor"));
    gbArmor->setGeometry(4, 0, 306, 442);
    lbArmor = makeNamed<ChoiceList>(gbArmor, QStringLiteral("lbArmor"));
    lbArmor->addItems(textsOf(skel::ArmorRows));
    placeList(lbArmor, QPoint(8, 20), 120);
    connect(lbArmor, &ChoiceList::rowChosen, this, &RadarArmorEditor::lbArmorClick);

    FormColumn column(gbArmor, QPoint(150, 20), 60, 70, 26);
    veArmorFront = column.number(QStringLiteral("veArmorFront"), QStringLiteral("Front:"));
    veArmorLeft = column.number(QStringLiteral("veArmorLeft"), QStringLiteral("Left:"));
    veArmorRight = column.number(QStringLiteral("veArmorRight"), QStringLiteral("Right:"));
    veArmorRear = column.number(QStringLiteral("veArmorRear"), QStringLiteral("Rear:"));
    veArmorUnder = column.number(QStringLiteral("veArmorUnder"), QStringLiteral("Under:"));
    applyFieldLimits(gbArmor, skel::ArmorFields);
    for (ValidatedEdit *field : gbArmor->findChildren<ValidatedEdit *>()) {
        connect(field, &QLineEdit::textChanged, this, &RadarArmorEditor::SaveArmorFields);
        m_armorFields.add(field);
    }

    const QRect list = lbArmor->geometry();
    m_armorPictures = std::make_unique<PictureGroup>(
        gbArmor, kArmorPictures,
        numberedPictures(QStringLiteral(":/armor/armor%1.svg"), qsizetype(skel::ArmorRows.size()), 1),
        QRect(list.center().x() - 32, list.bottom() + 14, 65, 100));
}

void RadarArmorEditor::buildRadars()
{
    gb6 = makeNamed<QGroupBox>(this, QStringLiteral("gb6"), QStringLiteral("Radars"));
    gb6->setGeometry(316, 0, 307, 442);
    lbRadars = makeNamed<ChoiceList>(gb6, QStringLiteral("lbRadars"));
    lbRadars->addItems(textsOf(skel::RadarRows));
    placeList(lbRadars, QPoint(8, 20), 150);
    connect(lbRadars, &ChoiceList::rowChosen, this, &RadarArmorEditor::lbRadarsClick);

    FormColumn column(gb6, QPoint(8, lbRadars->geometry().bottom() + 12), 106, 62, 26);
    veRadarRange = column.number(QStringLiteral("veRadarRange"), QStringLiteral("Detection range:"));
    applyFieldLimits(veRadarRange, skel::fields::radar::range);
    connect(veRadarRange, &QLineEdit::textChanged, this, &RadarArmorEditor::veRadarRangeChange);
    m_radarFields = RecordFields{veRadarRange};
    makeCaption(gb6, QStringLiteral("5000 covers entire globe."), QRect(8, column.bottom(), 200, 14));
}

void RadarArmorEditor::lbRadarsClick()
{
    const int row = lbRadars->chosenRow();
    if (row < 0 || row >= int(m_context.fixed.RadarRanges.size()))
        return;
    m_currentRadar = row;
    m_radarFields.follow(true);
    // Showing a range above the field's maximum must not store the maximum: the
    // range changes only when the player edits the field.
    const LoadingGuard loading(m_context.LoadingFlag);
    veRadarRange->setValue(m_context.fixed.RadarRanges[std::size_t(row)].range());
}

void RadarArmorEditor::veRadarRangeChange()
{
    if (m_context.LoadingFlag || !m_currentRadar)
        return;
    // An edit taken back (Escape, undo) puts back the range as it was shown.
    m_context.fixed.RadarRanges[std::size_t(*m_currentRadar)].setRange(veRadarRange->storedValue());
}

void RadarArmorEditor::lbArmorClick()
{
    const int row = lbArmor->chosenRow();
    if (row < 0)
        return;
    m_currentArmor = row;
    m_armorFields.follow(true);
    const skel::ArmorRecord &record = m_context.fixed.ArmorTable[std::size_t(row)];
    {
        const LoadingGuard loading(m_context.LoadingFlag);
        veArmorFront->setValue(record.front());
        veArmorLeft->setValue(record.left());
        veArmorRight->setValue(record.right());
        veArmorRear->setValue(record.rear());
        veArmorUnder->setValue(record.under());
    }
    m_armorPictures->showOnly(row);
}

void RadarArmorEditor::SaveArmorFields()
{
    if (m_context.LoadingFlag || !m_currentArmor)
        return;
    skel::ArmorRecord &record = m_context.fixed.ArmorTable[std::size_t(*m_currentArmor)];
    // A value above what the fields show stays as stored until its own field is edited,
    // and comes back when the edit is taken back (Escape, undo).
    record.setFront(veArmorFront->storedValue());
    record.setLeft(veArmorLeft->storedValue());
    record.setRight(veArmorRight->storedValue());
    record.setRear(veArmorRear->storedValue());
    record.setUnder(veArmorUnder->storedValue());
}
