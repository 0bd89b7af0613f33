#include <gtest/gtest.h>

#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/iPhone/ScreenBindings.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"

namespace
{
// Added before the runtime starts (this file is part of the test executable itself).
const bool s_Added = (AddScreenBindingsRegistration(), true);
} // namespace

TEST(ScreenBindings, ManagedScreenTests)
{
    ASSERT_TRUE(s_Added);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScreenManager* previous = GetScreenManagerPtr();
    ScreenManagerIPhone screen;
    screen.SetNativeScreenSize(320, 480);
    screen.SetScreenSize(320, 480);
    SetScreenManager(&screen);
    ScriptingTests::RunManagedTestClass("ScreenTests");
    SetScreenManager(previous);
}
