#include <gtest/gtest.h>

#include <string>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/iPhone/DeviceIdentifiers.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/SystemInfoBindings.h"
#include "Runtime/iPhone/SystemInfoIPhone.h"
#include "Runtime/iPhone/iPhoneMotion.h"

namespace
{
// Added before the runtime starts (this file is part of the test executable itself).
const bool s_Added = (AddSystemInfoBindingsRegistration(), true);

void FillCaps(bool renderToTexture)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps = GraphicsCaps();
    caps.rendererString = "Test Renderer";
    caps.vendorString = "Test Vendor";
    caps.versionString = "OpenGL ES 2.0 raw";
    caps.deviceVersionString = "OpenGL ES 2.0 test";
    caps.vendorID = 0x1234;
    caps.rendererID = 77;
    caps.videoMemoryMB = 127.9f;
    caps.shaderCaps = 30;
    caps.maxTextureSize = 4096;
    caps.maxMRTs = 4;
    caps.hasVertexPrograms = true;
    caps.hasFragmentPrograms = true;
    caps.hasInstancing = true;
    caps.hasStencil = true;
    caps.hasRenderToTexture = renderToTexture;
    caps.npotSupport = 1;
    caps.npotRenderTextureSupport = 1;
    caps.renderTextureFormatSupported[0] = true;
    caps.renderTextureFormatSupported[1] = true;
    caps.renderTextureFormatSupported[20] = true;
}

std::string ManagedString(const char* property)
{
    MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "SystemInfo");
    MonoMethod* getter = klass != nullptr ? mono_class_get_method_from_name(klass, property, 0) : nullptr;
    EXPECT_NE(nullptr, getter) << property;
    if (getter == nullptr)
        return "<missing>";
    MonoObject* exception = nullptr;
    MonoString* value = (MonoString*)mono_runtime_invoke(getter, nullptr, nullptr, &exception);
    EXPECT_EQ(nullptr, exception) << property;
    if (value == nullptr)
        return "<null>";
    char* utf8 = mono_string_to_utf8(value);
    std::string text(utf8);
    mono_free(utf8);
    return text;
}
} // namespace

TEST(SystemInfoBindings, GraphicsAndDeviceValuesReachScripts)
{
    ASSERT_TRUE(s_Added);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    FillCaps(true);
    RenderTexture::SetEnabled(true);
    ScriptingTests::RunManagedTestClass("SystemInfoTests");

    EXPECT_EQ(ToStdString(GetOperatingSystemText()), ManagedString("get_operatingSystem"));
    EXPECT_EQ(ToStdString(GetProcessorTypeText()), ManagedString("get_processorType"));
    EXPECT_EQ(std::string(GetDeviceUniqueIdentifier()), ManagedString("get_deviceUniqueIdentifier"));
    EXPECT_EQ(ToStdString(GetDeviceName()), ManagedString("get_deviceName"));
    EXPECT_EQ(ToStdString(GetDeviceModel()), ManagedString("get_deviceModel"));
    GetGraphicsCaps() = GraphicsCaps();
}

TEST(SystemInfoBindings, RenderTextureQueriesFollowTheSwitchAndTheDevice)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    for (int way = 0; way < 2; ++way)
    {
        SCOPED_TRACE(way);
        // Off by the switch, then by a device that cannot render to textures.
        FillCaps(way == 0);
        RenderTexture::SetEnabled(way != 0);
        ScriptingTests::RunManagedTestClass("SystemInfoWithoutRenderTexturesTests");
    }
    RenderTexture::SetEnabled(true);
    GetGraphicsCaps() = GraphicsCaps();
}
