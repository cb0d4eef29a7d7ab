#pragma once

#include "MainProgramAccess.h"

#include "Core/dates/DiaryClock.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QRectF>
#include <QVariantMap>

#include <functional>

class CurrentDayDetector;

// What the menu-bar views take from the running system: the time, the change of day, the bus
// their messages travel on, the screen and the main program. Tests replace parts of it before
// they make views.
struct MenuBarEnvironment {
    DiaryClock clock;
    // The shared detector when none.
    CurrentDayDetector* dayDetector = nullptr;
    // Posts a menu-bar message; on the session bus when none.
    std::function<void(const QVariantMap& userInfo)> postMenuBarMessage;
    // Captures a screen rectangle with the flash and the sound; from any thread. Empty data,
    // with the reason, when nothing could be captured.
    std::function<QByteArray(const QRectF& rect, foundation::Error* error)> captureScreen;
    MainProgramAccess mainProgram;
    // Whether this agent holds the diary (its collectors store what the views send); set by the
    // agent as it takes and lets go of the diary.
    bool diaryHeldHere = false;

    CurrentDayDetector& currentDayDetector() const;
    // Whether what the views send is stored: this agent holds the diary, or the main program of
    // this session runs, which holds it. Nobody else hears the message.
    bool messagesAreTaken() const;

    // The one environment of the process.
    static MenuBarEnvironment& current();
    // Back to the running system.
    static void reset();
};
