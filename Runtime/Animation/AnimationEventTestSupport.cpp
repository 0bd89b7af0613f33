// The scripting test support, compiled into the animation test executable too, so animation
// events can call script components and the animation bindings run their managed tests. The
// runtime starts when a test first needs it.
#define KESTO_SCRIPTING_TESTS_LAZY_START 1
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
