#pragma once
// Which base the "Bases" page works on: the line selected in the base list.

#include <QListWidget>

#include <optional>

// The selected row of `list` when it is below `limit`. A row that is merely current is
// not selected: Qt makes the first row current when an unselected list takes the focus,
// and the slot load leaves the refilled list without a selection.
inline std::optional<int> selectedRow(const QListWidget &list, int limit)
{
    const int row = list.currentRow();
    if (row < 0 || row >= limit || row >= list.count() || !list.item(row)->isSelected())
        return std::nullopt;
    return row;
}
