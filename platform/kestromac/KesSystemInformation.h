#pragma once

// Facts about the running system that the programs branch on.
class KesSystemInformation {
public:
    // Whether the system offers what the other platform added with its version 10.7 (windows
    // that can take the whole screen). Every system this program runs on does.
    static bool RunningOnLionOrLater();
};
