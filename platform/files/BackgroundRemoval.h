#pragma once

#include <QString>

namespace files {

// Removes folders (with everything in them, links as links) on a thread of its own, so that a
// folder of many files never holds the caller's event loop. Only for folders that the program
// made itself and no longer needs. Removals still queued when the process ends are finished
// before it ends.
namespace BackgroundRemoval {

void removeLater(const QString& path);
// Returns once every folder handed over so far is gone.
void waitForRemovals();

} // namespace BackgroundRemoval

} // namespace files
