#pragma once

#include "DiaryObject.h"

class Application;
class ApplicationsUsageElement;

// How long one application ran, and was in front, on a day; in whole seconds.
class ApplicationsUsageElementItem : public DiaryObject {
    STORE_ENTITY(ApplicationsUsageElementItem)
public:
    STORE_TO_ONE(Application, application, setApplication)
    STORE_ATTRIBUTE(std::optional<qint64>, activeDuration, setActiveDuration)
    STORE_ATTRIBUTE(std::optional<qint64>, launchedDuration, setLaunchedDuration)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_TO_ONE(ApplicationsUsageElement, element, setElement)

    // Adds measured time; the sums are truncated to whole seconds.
    void addActiveSeconds(double seconds);
    void addLaunchedSeconds(double seconds);
};
