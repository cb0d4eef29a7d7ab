#pragma once

// Registers the collectors of applications usage, music, news, weather, camera pictures,
// computer usage and feeling with the process's class registry; both programs run them.
void registerMeasuringCollectorClasses();
