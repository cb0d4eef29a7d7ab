#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class Diagram;

// What the diagram sheet edits of a diagram, as a value: taken from a diagram and put back.
struct DiagramSettings {
    std::optional<qint64> data;
    std::optional<qint64> type;
    std::optional<qint64> periodType;
    QDateTime periodStartDate;
    QDateTime periodEndDate;
    std::optional<qint64> periodPastUnit;
    std::optional<qint64> periodPastUnitCount;
    std::optional<qint64> splitUnit;
    QString title;

    static DiagramSettings of(const Diagram& diagram);
    // In the order the sheet stores them: the codes first, the title last.
    void applyTo(Diagram& diagram) const;

    friend bool operator==(const DiagramSettings&, const DiagramSettings&) = default;
};
