// The scripting test support, compiled into the physics test executable too, so script
// components can receive the physics messages and the managed physics tests run on the
// process's one runtime. The runtime starts when a test first needs it.
#define KESTO_SCRIPTING_TESTS_LAZY_START 1
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
