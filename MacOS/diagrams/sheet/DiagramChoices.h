#pragma once

#include <QList>

#include <optional>

// Which choices of the diagram sheet go together: the diagram types each kind of data can be
// drawn as, when its period can be split, and which date controls each period type needs.
namespace DiagramChoices {

// The types the data code allows; none for a code that is no data code.
QList<qint64> typesForData(qint64 data);

// The split controls for a data code drawn as a type.
struct SplitControls {
    bool checkBoxEnabled = false;
    // None leaves the check box as the user set it.
    std::optional<bool> checkBoxForcedOn;
    bool popupEnabled = false;
};
SplitControls splitControls(qint64 data, std::optional<qint64> type);

// The date controls a period type shows.
struct PeriodControls {
    bool datePicker = false;
    // The date picker offers days, not only months.
    bool datePickerShowsDays = false;
    bool yearField = false;
    bool customRange = false;
    bool resultLine = false;
};
// None for a period type that leaves the controls as they are.
std::optional<PeriodControls> periodControls(qint64 periodType);

} // namespace DiagramChoices
