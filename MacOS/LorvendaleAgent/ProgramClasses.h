#pragma once

// Registers the classes of the agent by name, so that the tables that name classes find the
// agent's own. The libraries register theirs when they load.
void registerProgramClasses();
