// The scripting test support for the tweening test program: its managed tests live in
// KestoTweeningTests.dll, which references the firstpass assembly the library is built into.
#define KESTO_MANAGED_TEST_ASSEMBLY "KestoTweeningTests"
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
