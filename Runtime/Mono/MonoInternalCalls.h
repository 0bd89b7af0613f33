#pragma once

// Internal calls are registered once, when the runtime starts. Libraries above the scripting
// bridge add their registration functions before that; each answers false on failure.
typedef bool (*InternalCallRegistration)();
void AddInternalCallRegistration(InternalCallRegistration registration);

// Registers "KestoEngine.<Class>::<name>"; false for an empty name or a null function.
bool RegisterInternalCall(const char* name, const void* function);
// The bridge's own calls, then every added registration; false when one failed.
bool RegisterAllInternalCalls();
