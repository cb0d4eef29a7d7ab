#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/system/LoginItems.h"

#include <QString>

// Edits the user's login items.
class AutoLaunchedManager : public LoggingAdditions {
public:
    AutoLaunchedManager() = default;
    explicit AutoLaunchedManager(sys::LoginItems loginItems);

    // The suffix that matches an application's path and no other program whose name merely
    // ends the same way: the name as a whole last path component.
    static QString suffixForApplicationName(const QString& name);

    // Adds the path unless it is a login item already, replacing items of the same program name
    // elsewhere. The hide request has no meaning for autostart entries and is not written.
    void autoLaunchApplication(const QString& path, bool hide);
    // Removes every login item whose path ends with the suffix.
    void removeAutoLaunchApplication(const QString& suffix);
    // Removes by suffix (when given), then adds the path (when given); true only when a path was added.
    bool loginItemsAddPath(const QString& path, const QString& suffix);
    bool loginItemsContainsPath(const QString& path);

private:
    sys::LoginItems m_loginItems;
};
