#include "fixed/AlienStatsEditor.h"

#include "app/Widgets.h"

#include <QGroupBox>

AlienStatsEditor::AlienStatsEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabAlienStats"));
    makeNamed<ChoiceList>(this, QStringLiteral("lbAlienStats"))->setGeometry(4, 6, 180, 436);
    auto *group = makeNamed<QGroupBox>(this, QStringLiteral("gb7"), QStringLiteral("Alien statistics"));
    group->setGeometry(190, 0, 433, 442);
}
