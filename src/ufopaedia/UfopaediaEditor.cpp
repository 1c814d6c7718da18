#include "ufopaedia/UfopaediaEditor.h"

#include "app/Widgets.h"

#include <QGroupBox>

UfopaediaEditor::UfopaediaEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabUFOPaedia"));
    makeNamed<QGroupBox>(this, QStringLiteral("gb8"), QStringLiteral("UFOpaedia entries:"))
        ->setGeometry(4, 0, 619, 438);
}
