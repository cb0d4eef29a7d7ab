#pragma once

#include "ItemsElement.h"

class Application;
class ApplicationsUsageElementItem;

// The applications used on the day, one item per application.
class ApplicationsUsageElement : public ItemsElement {
    STORE_ENTITY(ApplicationsUsageElement)
public:
    STORE_TO_MANY(ApplicationsUsageElementItem, items, Items)

    // The application's item of this day, made when missing. Raises "unable to fetch
    // application usage items" when the store cannot answer.
    ApplicationsUsageElementItem* itemForApplication(Application* application);
};
