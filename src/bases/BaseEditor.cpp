#include "bases/BaseEditor.h"

#include "app/GameText.h"
#include "app/Widgets.h"

#include <QGroupBox>

BaseEditor::BaseEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabBases"));
    makeCaption(this, QStringLiteral("Bases:"), QRect(6, 4, 120, 14));
    lbBasesBase = makeNamed<ChoiceList>(this, QStringLiteral("lbBasesBase"));
    lbBasesBase->setGeometry(4, 20, 150, 122);
    makeNamed<QGroupBox>(this, QStringLiteral("gbBaseDacilities"), QStringLiteral("Facilities"))
        ->setGeometry(4, 146, 360, 262);
    makeNamed<QGroupBox>(this, QStringLiteral("gb9"), QStringLiteral("Stores"))->setGeometry(370, 0, 253, 408);
    makeCommandButton(this, QStringLiteral("sbSaveTemplateBase"), QStringLiteral("Save as new game template!"),
                      QStringLiteral(":/icons/template.svg"))
        ->setGeometry(4, 412, 200, 26);
}

void BaseEditor::clearList()
{
    lbBasesBase->clear();
}

void BaseEditor::appendRow(const skel::BaseRecord &record)
{
    lbBasesBase->addItem(
        QString::fromStdString(skel::recordText(record, skel::BaseRecord::NameOffset, skel::BaseRecord::NameLength)));
}

void BaseEditor::showFirst()
{
    if (lbBasesBase->count() > 0)
        lbBasesBase->setCurrentRow(0);
}
