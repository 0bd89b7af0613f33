// The scripting test support, compiled into the network test executable too, so scripts can be
// observed by network views and the managed stream tests run. The runtime starts when a test
// first needs it.
#define KESTO_SCRIPTING_TESTS_LAZY_START 1
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
