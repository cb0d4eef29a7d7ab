#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// Starts other programs in the background, never through a shell or a search of PATH.
namespace ProgramLauncher {

// Starts the program at an absolute path with its own argument list, detached from this
// process (it is not waited for and outlives us). The process number goes to `pid` when given.
bool launchDetached(const QString& absolutePath, const QStringList& arguments, qint64* pid = nullptr, QString* errorText = nullptr);

// Starts our agent by its place in the install layout, with the launch option "-db" set to
// "connect" (it loads the store) or "disconnect" (it leaves the store alone).
bool launchAgent(bool connectToDatabase, qint64* pid = nullptr, QString* errorText = nullptr);

} // namespace ProgramLauncher

} // namespace sys
