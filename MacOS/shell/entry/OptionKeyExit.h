#pragma once

class StartupAlerts;

// The emergency exit of the main program: with the Option (Alt) key held at launch it takes the
// agent out of the login items, ends every agent process and says so, and the program ends
// without touching anything else.
namespace OptionKeyExit {

bool requested();
// Returns the program's exit status.
int perform(StartupAlerts& alerts);

} // namespace OptionKeyExit
