#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QList>
#include <QMetaObject>
#include <QMutex>

// Whoever wants to hear when another application comes to the front.
class FrontAppSwitchedDetectorCallback {
public:
    virtual ~FrontAppSwitchedDetectorCallback() = default;
    virtual void frontAppSwitched(class FrontAppSwitchedDetector* detector) = 0;
};

// The one listener of the process for switches of the front application: it follows the
// workspace while at least one object is registered and tells each of them in order.
class FrontAppSwitchedDetector : public LoggingAdditions {
public:
    static FrontAppSwitchedDetector& detector();

    // An object registered twice is told twice, and one unregistering removes it whole.
    void registerCallback(FrontAppSwitchedDetectorCallback* callback);
    void unregisterCallback(FrontAppSwitchedDetectorCallback* callback);
    bool isListening() const;
    // Tells every registered object.
    void callback();

private:
    FrontAppSwitchedDetector() = default;
    void installHandler();
    void removeHandler();

    mutable QMutex m_mutex;
    QList<FrontAppSwitchedDetectorCallback*> m_callbacks;
    QMetaObject::Connection m_handler;
};
