#pragma once

#include <QString>

namespace testagent {

// Where the stand-in programs append their records: one line "<pid> <what>" per event.
inline constexpr char logVariable[] = "LORVENDALE_TEST_AGENT_LOG";
// Comma-separated: "mute" (runs but serves no service), "stubborn" (outlives "terminate" and
// SIGTERM), "silent" (never confirms a disconnect), "late=<ms>" (confirms after a delay).
inline constexpr char modeVariable[] = "LORVENDALE_TEST_AGENT_MODE";
// The executable whose requests the agent accepts (our main program when not set).
inline constexpr char callerVariable[] = "LORVENDALE_TEST_AGENT_CALLER";

struct Behaviour {
    bool mute = false;
    bool stubborn = false;
    bool silent = false;
    int callbackDelayMs = 0;
    QString acceptedCaller;

    static Behaviour fromEnvironment();
};

} // namespace testagent
