#pragma once

// Installs everything the shell and the device layer give the engine's service tables, hook
// tables and callbacks: motion and game controllers, the keyboard, the touch table, views,
// display manager, splash screen, orientation, movies, ads and notifications. The process entry
// calls it once, before the platform-version flags and the engine's run-once set-up.
void InstallShellLayer();
