#pragma once

// The internal calls of the managed MasterServer over the master server client in its manager
// slot. Adds their registration (before the runtime starts; once).
void AddMasterServerBindingsRegistration();
