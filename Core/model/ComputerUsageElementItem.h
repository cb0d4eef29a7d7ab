#pragma once

#include "DiaryObject.h"

class ComputerUsageElement;

// One period of use on a day.
class ComputerUsageElementItem : public DiaryObject {
    STORE_ENTITY(ComputerUsageElementItem)
public:
    STORE_ATTRIBUTE(QDateTime, beginDate, setBeginDate)
    STORE_ATTRIBUTE(QDateTime, endDate, setEndDate)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_TO_ONE(ComputerUsageElement, element, setElement)
};
