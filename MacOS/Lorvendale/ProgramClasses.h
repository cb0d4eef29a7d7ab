#pragma once

// Registers the classes of the main program by name, so that the tables that name classes find
// the main program's own, and hands the shell what the main program adds to it. The libraries
// register theirs when they load.
void registerProgramClasses();
