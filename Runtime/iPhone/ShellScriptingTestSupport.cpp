// The scripting test support, compiled into the shell's test executable too, so shell-level
// bindings can be tested with managed tests over their real internal calls.
//
// The shell's own tests start the runtime themselves (start-up, crash reporter, player), so here
// the runtime is not started for every test process: the managed tests start it when they run.
#include <gtest/gtest.h>

namespace ShellScriptingTests
{
inline ::testing::Environment* WithoutEagerStart(::testing::Environment* environment)
{
    delete environment;
    return new ::testing::Environment();
}
}

#define AddGlobalTestEnvironment(environment) AddGlobalTestEnvironment(ShellScriptingTests::WithoutEagerStart(environment))
#include "Runtime/Mono/ScriptingTestSupport.cpp"
#undef AddGlobalTestEnvironment
#include "Runtime/Mono/ManagedTestSupport.cpp"
