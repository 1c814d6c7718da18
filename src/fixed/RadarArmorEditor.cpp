#include "fixed/RadarArmorEditor.h"

#include "app/Widgets.h"

#include <QGroupBox>

RadarArmorEditor::RadarArmorEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabOther"));
    auto *armor = makeNamed<QGroupBox>(this, QStringLiteral("gbArmor"), QStringLiteral("Armor"));
    armor->setGeometry(4, 0, 306, 442);
    auto *radars = makeNamed<QGroupBox>(this, QStringLiteral("gb6"), QStringLiteral("Radars"));
    radars->setGeometry(316, 0, 307, 442);
}
