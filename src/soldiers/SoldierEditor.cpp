#include "soldiers/SoldierEditor.h"

#include "app/GameText.h"
#include "app/Widgets.h"

#include <QGroupBox>

SoldierEditor::SoldierEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabSoldiers"));
    lbSoldiers = makeNamed<ChoiceList>(this, QStringLiteral("lbSoldiers"));
    lbSoldiers->setGeometry(4, 6, 160, 432);
}

void SoldierEditor::clearList()
{
    lbSoldiers->clear();
}

void SoldierEditor::appendRow(const skel::SoldierRecord &record)
{
    lbSoldiers->addItem(QString::fromStdString(
        skel::recordText(record, skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength)));
}

void SoldierEditor::showFirst()
{
    if (lbSoldiers->count() > 0)
        lbSoldiers->setCurrentRow(0);
}
