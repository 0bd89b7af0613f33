#pragma once

// Internal calls are registered once, when the runtime starts. Libraries above the scripting
// bridge add their registration functions before that; each answers false on failure.
typedef bool (*InternalCallRegistration)();
void AddInternalCallRegistration(InternalCallRegistration registration);

// Registers "KestoEngine.<Class>::<name>"; false for an empty name or a null function.
bool RegisterInternalCall(const char* name, const void* function);
// The same without the runtime's GC-safe transition around the call (a few nanoseconds instead
// of tens): only for functions that never block, never call managed code and never raise. The
// one exception is the message fast path (ScriptingMessageFastPath.h): it calls script methods
// through their thunks, and makes every step that may block inside a GC-safe region.
bool RegisterRawInternalCall(const char* name, const void* function);
// The bridge's own calls, then every added registration; false when one failed.
bool RegisterAllInternalCalls();

// Every name registered since the process started, with its function, in registration order
// (a name registered twice appears twice).
struct RegisteredInternalCall
{
    const char* name;
    const void* function;
};
void ForEachRegisteredInternalCall(void (*visit)(const RegisteredInternalCall& call, void* userData), void* userData);
