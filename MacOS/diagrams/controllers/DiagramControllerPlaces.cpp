#include "DiagramController.h"

#include "MacOS/diagrams/queries/DiagramPlaceDays.h"

#include "Core/model/Diagram.h"

bool DiagramController::calculatePlacesDateRange()
{
    QDateTime first;
    QDateTime last;
    if (!DiagramPlaceDays(*diagram()).entirePlacesDateRange(&first, &last))
        return false;
    setDataFrom(first);
    setDataTo(last);
    return true;
}
