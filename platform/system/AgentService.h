#pragma once

#include <QString>

// The interface names as literals, for the D-Bus class information of the adaptors.
#define LORVENDALE_DAEMON_COMMUNICATION_INTERFACE "org.lorvendale.DaemonCommunication"
#define LORVENDALE_DISCONNECT_CALLBACK_INTERFACE "org.lorvendale.DisconnectFromDatabaseCallbackCommunication"

namespace sys {

// The agent's remote service "LorvendaleAgent" on the session bus, and the call-back through
// which the agent confirms that it let go of the store.
namespace AgentService {

inline const QString serviceName = QStringLiteral("org.lorvendale.LorvendaleAgent");
inline const QString objectPath = QStringLiteral("/LorvendaleAgent");
inline const QString interfaceName = QStringLiteral(LORVENDALE_DAEMON_COMMUNICATION_INTERFACE);

// Held by the main program while it runs, so that the agent can tell when it is gone.
inline const QString mainProgramServiceName = QStringLiteral("org.lorvendale.Lorvendale");

inline const QString callbackObjectPath = QStringLiteral("/DaemonController");
inline const QString callbackInterfaceName = QStringLiteral(LORVENDALE_DISCONNECT_CALLBACK_INTERFACE);

} // namespace AgentService

} // namespace sys
