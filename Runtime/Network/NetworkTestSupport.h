#pragma once

// Installs the network classes (manager, view, master server client) and registers every class
// again whenever a test before has cleared them.
void EnsureNetworkClassesForTests();
