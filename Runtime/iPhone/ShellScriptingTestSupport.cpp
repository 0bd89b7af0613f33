// The scripting test support, compiled into the shell's test executable too, so shell-level
// bindings can be tested with managed tests over their real internal calls.
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
