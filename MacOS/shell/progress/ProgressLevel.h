#pragma once

#include "ProgressIndicator.h"

#include <QString>

// One level of the shared progress indicator for the life of a scope: opened with its steps
// and title, closed when the scope ends, however it ends.
class ProgressLevel {
public:
    explicit ProgressLevel(int steps, const QString& title = {}) { ProgressIndicator::sharedIndicator().push(steps, title); }
    ~ProgressLevel() { ProgressIndicator::sharedIndicator().popTitle(); }

    ProgressLevel(const ProgressLevel&) = delete;
    ProgressLevel& operator=(const ProgressLevel&) = delete;
};
