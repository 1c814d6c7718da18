#pragma once
// The "UFOPaedia" page: the research state of the 116 UFOpaedia entries.

#include "app/EditorContext.h"

#include <QWidget>

class ChoiceList;

class UfopaediaEditor : public QWidget {
    Q_OBJECT
public:
    explicit UfopaediaEditor(EditorContext &context, QWidget *parent = nullptr);

private:
    EditorContext &m_context;
};
