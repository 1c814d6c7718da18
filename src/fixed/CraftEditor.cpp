#include "fixed/CraftEditor.h"

#include "app/Widgets.h"

#include <QGroupBox>

CraftEditor::CraftEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabCrafts"));
    auto *crafts = makeNamed<QGroupBox>(this, QStringLiteral("gbCrafts"), QStringLiteral("Crafts"));
    crafts->setGeometry(4, 0, 306, 442);
    auto *weapons = makeNamed<QGroupBox>(this, QStringLiteral("gbCraftWeapons"), QStringLiteral("Craft weapons"));
    weapons->setGeometry(316, 0, 307, 442);
}
