// The scripting test support, compiled into the rendering library's test executable too, so the
// rendering classes' bindings can be tested with managed tests over their real internal calls.
// The runtime starts when the first managed test runs, after its fixture made the classes.
#define KESTO_SCRIPTING_TESTS_LAZY_START 1
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
