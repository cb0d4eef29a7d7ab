#pragma once

#include <QList>
#include <QString>

namespace sources {

// Where the browsers keep their profiles on this system, wherever they were installed from.
namespace BrowserPaths {

// A folder that holds Firefox's "profiles.ini" and its profile folders. The one in the home
// folder has no label; the others are told apart by theirs.
struct FirefoxRoot {
    QString label;
    QString folder;
};

// The history file of the default profile of one browser of Chrome's family.
struct ChromiumHistory {
    QString label;
    // The browser, by the bundle identifier of the application table.
    QString bundleIdentifier;
    // The browser's own folder, and its history file inside.
    QString browserFolder;
    QString historyFile;
};

// Every place Firefox may use, whether it exists or not: its home folder, the configuration
// folder it uses when that is missing, and the folders of its Snap and Flatpak packages.
QList<FirefoxRoot> firefoxRoots();
// Every place of Google Chrome and Chromium, native, Snap and Flatpak.
QList<ChromiumHistory> chromiumHistories();

} // namespace BrowserPaths

} // namespace sources
