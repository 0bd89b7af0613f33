#pragma once

class NetworkManager;

// Installs the network classes (manager, view, master server client) and registers every class
// again whenever a test before has cleared them; then builds fresh message tables.
void PrepareNetworkTest();

// A network manager with detail logging, the given wall clock, short connect retries and the
// least password-hash cost.
NetworkManager& MakeTestNetworkManager(double (*clock)());
