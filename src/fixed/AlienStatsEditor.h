#pragma once
// The "Alien Stats" page: the 33 alien statistics records of the executable.

#include "app/EditorContext.h"

#include <QWidget>

class ChoiceList;

class AlienStatsEditor : public QWidget {
    Q_OBJECT
public:
    explicit AlienStatsEditor(EditorContext &context, QWidget *parent = nullptr);

private:
    EditorContext &m_context;
};
