#pragma once

#include <QDBusConnection>
#include <QString>

namespace sys {

// Who is on the other end of a bus name: the bus is per user, but any program of the user can
// own a name or call us, so both programs check that the peer is the program they expect.
namespace BusPeer {

// The unique name that owns the bus name now; empty when nobody does.
QString ownerOf(const QDBusConnection& connection, const QString& busName);
// The executable of the process behind the bus name when it runs as our user; empty otherwise.
QString executableOf(const QDBusConnection& connection, const QString& busName);
// Whether the bus name belongs to a process of our user whose executable is that program.
bool isProgram(const QDBusConnection& connection, const QString& busName, const QString& executablePath);

} // namespace BusPeer

} // namespace sys
