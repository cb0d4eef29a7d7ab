#pragma once

class StartupAlerts;

namespace foundation {
class UserDefaults;
}

// What both programs do to their process before the application runs: launch arguments read as
// options, a seeded random generator, clock tracking, the store's concurrency default and the
// older preference files moved into configuration nodes. The process keeps its time zone:
// diary dates are computed in UTC throughout, so nothing needs the process zone to be GMT.
namespace ProcessPreparation {

inline constexpr char treatUnknownArgumentsAsOpenKey[] = "NSTreatUnknownArgumentsAsOpen";
inline constexpr char concurrentFetchingKey[] = "com.apple.CoreData.ConcurrentFetching";

// The user-interface toolkit's version, by the numbering the concurrency default is keyed to;
// ours counts as the newest generation.
inline constexpr double toolkitVersionNumber = 1138.0;

void prepare(foundation::UserDefaults& standardDefaults, StartupAlerts& alerts);

void treatUnknownArgumentsAsOptions(foundation::UserDefaults& standardDefaults);
void seedRandomGenerator();
// From version 1138 on a stored value is removed; from 950 up to that it is set to 0.
void applyConcurrentFetchingDefault(foundation::UserDefaults& standardDefaults, double toolkitVersion);

} // namespace ProcessPreparation
