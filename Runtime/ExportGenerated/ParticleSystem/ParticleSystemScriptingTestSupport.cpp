// The scripting test support, compiled into the particle-system test executable too, so the managed tests of
// its bindings run on the process's one runtime. The runtime starts when a test first needs it.
#define KESTO_SCRIPTING_TESTS_LAZY_START 1
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
