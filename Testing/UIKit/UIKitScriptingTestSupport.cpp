// The scripting test support for the UI kit's test program: its managed tests live in
// KestoUIKitTests.dll, which references the kit's own assembly.
#define KESTO_MANAGED_TEST_ASSEMBLY "KestoUIKitTests"
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
