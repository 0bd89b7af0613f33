// The scripting test support, compiled into the audio test executable too, so script filters
// and the managed tests of the download clips run on the process's one runtime. The runtime starts when a test first needs it.
#define KESTO_SCRIPTING_TESTS_LAZY_START 1
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
#include "Runtime/Mono/ManagedTestSupport.cpp"
