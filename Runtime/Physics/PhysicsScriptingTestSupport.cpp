// The scripting test support, compiled into the physics test executable too, so script
// components can receive the physics messages. The runtime starts when a test first needs it.
#define KESTO_SCRIPTING_TESTS_LAZY_START 1
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
