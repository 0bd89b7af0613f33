#pragma once

// Engine source files register an initialise and a cleanup function from their static
// initialisers; the engine runs all initialisers at its one-time start-up (after the memory
// manager is set up) and all cleanups, in reverse order, at engine cleanup.
typedef void (*StaticInitializeFunction)();
typedef void (*StaticCleanupFunction)();

enum { kMaxStaticInitAndCleanupPairs = 40 };

// Appends the pair (either may be null) and returns object. Beyond the limit the pair is refused
// with an error.
void* RegisterStaticInitAndCleanup(void* object, StaticInitializeFunction initialize, StaticCleanupFunction cleanup);
// Calls every initialiser in registration order (including ones registered while running).
void ExecuteStaticInitializers();
// Calls every cleanup from the last registered to the first.
void ExecuteStaticCleanups();
int GetStaticInitAndCleanupCount();

// Registers a pair from a static object's constructor.
struct RegisterRuntimeInitializeAndCleanup
{
    RegisterRuntimeInitializeAndCleanup(StaticInitializeFunction initialize, StaticCleanupFunction cleanup)
    {
        RegisterStaticInitAndCleanup(this, initialize, cleanup);
    }
};
