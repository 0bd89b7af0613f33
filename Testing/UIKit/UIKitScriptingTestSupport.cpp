// The scripting test support for the UI kit's test program: its managed tests live in
// KestoUIKitTests.dll, which references the kit's own assembly.
#define KESTO_MANAGED_TEST_ASSEMBLY "KestoUIKitTests"
// The kit is one of the scripting manager's assemblies, as in the player, so that its
// serializable classes are stored with the behaviours that hold them.
#define KESTO_EXTRA_TEST_SCRIPT_ASSEMBLY "Assembly-CSharp-firstpass.dll"
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
