#include "DiagramSettings.h"

#include "Core/model/Diagram.h"

DiagramSettings DiagramSettings::of(const Diagram& diagram)
{
    return {diagram.data(),
            diagram.type(),
            diagram.periodType(),
            diagram.periodStartDate(),
            diagram.periodEndDate(),
            diagram.periodPastUnit(),
            diagram.periodPastUnitCount(),
            diagram.splitUnit(),
            diagram.title()};
}

void DiagramSettings::applyTo(Diagram& diagram) const
{
    diagram.setData(data);
    diagram.setType(type);
    diagram.setPeriodType(periodType);
    diagram.setPeriodPastUnit(periodPastUnit);
    diagram.setPeriodPastUnitCount(periodPastUnitCount);
    diagram.setPeriodStartDate(periodStartDate);
    diagram.setPeriodEndDate(periodEndDate);
    diagram.setSplitUnit(splitUnit);
    diagram.setTitle(title);
}
