#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/URLOpener.h"
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/iPhone/ApplicationPlatformBindings.h"
#include "Runtime/iPhone/DeviceState.h"

namespace
{
// Added before the runtime starts (this file is part of the test executable itself).
const bool s_Added = (AddApplicationPlatformBindingsRegistration(), true);

MonoObject* CallScenario(const char* method)
{
    MonoImage* image = ScriptingTests::GetManagedTestImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "KestoEngineTests", "ApplicationPlatformScenario") : nullptr;
    MonoMethod* found = klass != nullptr ? mono_class_get_method_from_name(klass, method, 0) : nullptr;
    EXPECT_NE(nullptr, found) << method;
    if (found == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, nullptr, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return result;
}

int CallIntScenario(const char* method)
{
    MonoObject* boxed = CallScenario(method);
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1000;
}
} // namespace

TEST(ApplicationPlatformBindings, OpenURLHandsOnlyWebAndMailURLsToTheSystem)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    Platform::ResetURLOpener();
    CallScenario("OpenAll");
    const std::vector<std::string> expected = { "http://example.com/a?b=c", "HTTPS://example.com/", "mailto:someone@example.com" };
    EXPECT_EQ(expected, Platform::GetRecordedURLRequests());
    Platform::ResetURLOpener();
}

TEST(ApplicationPlatformBindings, LanguageAndReachabilityComeFromTheDevice)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    Platform::UserDefaults::Standard().RegisterDefaults(Platform::PlatformValue::MakeDictionary({
        { "AppleLanguages", Platform::PlatformValue::MakeArray({ Platform::PlatformValue::String("fr-CA") }) } }));
    ResetDeviceStateCaches();
    EXPECT_EQ(14, CallIntScenario("Language"));

    long long& flags = Platform::GetPlatformSettings().reachabilityFlags;
    const long long saved = flags;
    const struct { long long flags; int reachability; } cases[] = { { 2, 2 }, { 2 | 0x40000, 1 }, { 0, 0 }, { -1, 0 } };
    for (const auto& c : cases)
    {
        flags = c.flags;
        EXPECT_EQ(c.reachability, CallIntScenario("Reachability")) << c.flags;
    }
    flags = saved;
    ResetDeviceStateCaches();
}
