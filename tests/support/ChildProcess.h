#pragma once

class QProcess;

namespace testsupport {

// Asks a program the test started to end, kills it when it does not, and awaits it.
void endProcess(QProcess& process);

} // namespace testsupport
