#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// Who this machine is: the identity that settings of one machine are kept under.
namespace MachineIdentity {

// The machine's UUID in its usual text form ("4C4C4544-0042-..." in capitals), made from the
// systemd machine id. Read once per process; empty (and logged) when the machine has none.
QString platformUUID();

// The files the machine id is read from, first found first.
QStringList machineIdFiles();

// The UUID text from the first of the files that holds a well-formed machine id (32 hex
// digits); empty when none does.
QString platformUUIDFromFiles(const QStringList& paths);

} // namespace MachineIdentity

} // namespace sys
