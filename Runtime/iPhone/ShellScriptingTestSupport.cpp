// The scripting test support, compiled into the shell's test executable too, so shell-level
// bindings can be tested with managed tests over their real internal calls.
//
// The shell's own tests start the runtime themselves (start-up, crash reporter, player), so here
// the runtime is not started for every test process: the managed tests start it when they run.
#define KESTO_SCRIPTING_TESTS_LAZY_START 1
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
