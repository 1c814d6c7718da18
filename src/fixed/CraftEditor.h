#pragma once
// The "Crafts" page: crafts and UFOs, and craft weapons, each with a fixed list, fields and pictures.

#include "app/EditorContext.h"

#include <QWidget>

class ChoiceList;

class CraftEditor : public QWidget {
    Q_OBJECT
public:
    explicit CraftEditor(EditorContext &context, QWidget *parent = nullptr);

private:
    EditorContext &m_context;
};
