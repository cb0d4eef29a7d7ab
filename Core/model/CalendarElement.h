#pragma once

#include "ItemsElement.h"

class CalendarElementEvent;

// The calendar events of a day.
class CalendarElement : public ItemsElement {
    STORE_ENTITY(CalendarElement)
public:
    static inline const QString eventsKey = QStringLiteral("events");

    STORE_TO_MANY(CalendarElementEvent, events, Events)

    QString itemsKey() const override { return eventsKey; }
};
