#pragma once
// The controls that show and edit the record of a list's chosen row. They are enabled
// only while the editor has such a record: before the first choice, and after a load
// refilled the list, nothing can be typed that no record would receive.

#include <QWidget>

#include <initializer_list>
#include <vector>

class RecordFields {
public:
    RecordFields() = default;
    RecordFields(std::initializer_list<QWidget *> controls)
    {
        for (QWidget *control : controls)
            add(control);
    }

    // A control starts disabled: no record is chosen yet.
    void add(QWidget *control)
    {
        control->setEnabled(false);
        m_controls.push_back(control);
    }

    // Enables the controls while a record is chosen, disables them while none is.
    void follow(bool chosen)
    {
        for (QWidget *control : m_controls)
            control->setEnabled(chosen);
    }

private:
    std::vector<QWidget *> m_controls;
};
