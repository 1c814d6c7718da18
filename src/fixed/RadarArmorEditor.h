#pragma once
// The "Other" page: the four armors and the four radar detection ranges.

#include "app/EditorContext.h"

#include <QWidget>

class ChoiceList;

class RadarArmorEditor : public QWidget {
    Q_OBJECT
public:
    explicit RadarArmorEditor(EditorContext &context, QWidget *parent = nullptr);

private:
    EditorContext &m_context;
};
