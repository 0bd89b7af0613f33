#include "Runtime/iPhone/SystemInfoBindings.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/iPhone/DeviceIdentifiers.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/SystemInfoIPhone.h"
#include "Runtime/iPhone/iPhoneMotion.h"

namespace
{
const GraphicsCaps& Caps()
{
    return GetGraphicsCaps();
}

MonoString* NewString(const EngineString& text)
{
    return CreateScriptingStringWithLength(text.data(), text.size());
}

MonoString* SystemInfo_get_operatingSystem() { return CreateScriptingStringFromStdString(GetOperatingSystemText()); }
MonoString* SystemInfo_get_processorType() { return CreateScriptingStringFromStdString(GetProcessorTypeText()); }
int SystemInfo_get_processorCount() { return GetProcessorCountForScripts(); }
int SystemInfo_get_systemMemorySize() { return GetPhysicalMemoryMB(); }
int SystemInfo_get_graphicsMemorySize() { return (int)Caps().videoMemoryMB; }
MonoString* SystemInfo_get_graphicsDeviceName() { return NewString(Caps().rendererString); }
MonoString* SystemInfo_get_graphicsDeviceVendor() { return NewString(Caps().vendorString); }
int SystemInfo_get_graphicsDeviceID() { return Caps().rendererID; }
int SystemInfo_get_graphicsDeviceVendorID() { return Caps().vendorID; }
MonoString* SystemInfo_get_graphicsDeviceVersion() { return NewString(Caps().deviceVersionString); }
int SystemInfo_get_graphicsShaderLevel() { return Caps().shaderCaps; }
int SystemInfo_get_graphicsPixelFillrate() { return -1; }

MonoBoolean SystemInfo_get_supportsShadows()
{
    return RenderTexture::IsEnabled() && Caps().hasFragmentPrograms && Caps().SupportsRenderTextureFormat(1);
}

MonoBoolean SystemInfo_get_supportsRenderTextures() { return RenderTexture::IsEnabled(); }
MonoBoolean SystemInfo_get_supportsImageEffects() { return RenderTexture::IsEnabled() && Caps().npotRenderTextureSupport > 0; }
MonoBoolean SystemInfo_get_supports3DTextures() { return Caps().has3DTextures; }
MonoBoolean SystemInfo_get_supportsComputeShaders() { return Caps().hasComputeShaders; }
MonoBoolean SystemInfo_get_supportsInstancing() { return Caps().hasInstancing; }
int SystemInfo_get_supportedRenderTargetCount() { return RenderTexture::IsEnabled() ? Caps().maxMRTs : 0; }
int SystemInfo_get_supportsStencil() { return Caps().hasStencil ? 1 : 0; }
MonoBoolean SystemInfo_get_supportsVertexPrograms() { return Caps().hasVertexPrograms; }

MonoBoolean SystemInfo_SupportsRenderTextureFormat(int format)
{
    return RenderTexture::IsEnabled() && Caps().SupportsRenderTextureFormat(format);
}

int SystemInfo_get_npotSupport() { return Caps().npotSupport; }
MonoString* SystemInfo_get_deviceUniqueIdentifier() { return CreateScriptingStringOrEmpty(GetDeviceUniqueIdentifier()); }
MonoString* SystemInfo_get_deviceName() { return CreateScriptingStringFromStdString(GetDeviceName()); }
MonoString* SystemInfo_get_deviceModel() { return CreateScriptingStringFromStdString(GetDeviceModel()); }
MonoBoolean SystemInfo_get_supportsAccelerometer() { return true; }
MonoBoolean SystemInfo_get_supportsGyroscope() { return IsGyroscopeAvailable(); }
MonoBoolean SystemInfo_get_supportsLocationService() { return true; }
MonoBoolean SystemInfo_get_supportsVibration() { return SupportsVibration(); }
int SystemInfo_get_deviceType() { return 1; }
int SystemInfo_get_maxTextureSize() { return Caps().maxTextureSize; }
} // namespace

bool RegisterSystemInfoBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
#define KESTO_SYSTEM_INFO_CALL(name) { "KestoEngine.SystemInfo::" #name, (const void*)&SystemInfo_##name }
    const Entry entries[] = {
        KESTO_SYSTEM_INFO_CALL(get_operatingSystem),
        KESTO_SYSTEM_INFO_CALL(get_processorType),
        KESTO_SYSTEM_INFO_CALL(get_processorCount),
        KESTO_SYSTEM_INFO_CALL(get_systemMemorySize),
        KESTO_SYSTEM_INFO_CALL(get_graphicsMemorySize),
        KESTO_SYSTEM_INFO_CALL(get_graphicsDeviceName),
        KESTO_SYSTEM_INFO_CALL(get_graphicsDeviceVendor),
        KESTO_SYSTEM_INFO_CALL(get_graphicsDeviceID),
        KESTO_SYSTEM_INFO_CALL(get_graphicsDeviceVendorID),
        KESTO_SYSTEM_INFO_CALL(get_graphicsDeviceVersion),
        KESTO_SYSTEM_INFO_CALL(get_graphicsShaderLevel),
        KESTO_SYSTEM_INFO_CALL(get_graphicsPixelFillrate),
        KESTO_SYSTEM_INFO_CALL(get_supportsShadows),
        KESTO_SYSTEM_INFO_CALL(get_supportsRenderTextures),
        KESTO_SYSTEM_INFO_CALL(get_supportsImageEffects),
        KESTO_SYSTEM_INFO_CALL(get_supports3DTextures),
        KESTO_SYSTEM_INFO_CALL(get_supportsComputeShaders),
        KESTO_SYSTEM_INFO_CALL(get_supportsInstancing),
        KESTO_SYSTEM_INFO_CALL(get_supportedRenderTargetCount),
        KESTO_SYSTEM_INFO_CALL(get_supportsStencil),
        KESTO_SYSTEM_INFO_CALL(get_supportsVertexPrograms),
        KESTO_SYSTEM_INFO_CALL(SupportsRenderTextureFormat),
        KESTO_SYSTEM_INFO_CALL(get_npotSupport),
        KESTO_SYSTEM_INFO_CALL(get_deviceUniqueIdentifier),
        KESTO_SYSTEM_INFO_CALL(get_deviceName),
        KESTO_SYSTEM_INFO_CALL(get_deviceModel),
        KESTO_SYSTEM_INFO_CALL(get_supportsAccelerometer),
        KESTO_SYSTEM_INFO_CALL(get_supportsGyroscope),
        KESTO_SYSTEM_INFO_CALL(get_supportsLocationService),
        KESTO_SYSTEM_INFO_CALL(get_supportsVibration),
        KESTO_SYSTEM_INFO_CALL(get_deviceType),
        KESTO_SYSTEM_INFO_CALL(get_maxTextureSize),
    };
#undef KESTO_SYSTEM_INFO_CALL
    bool ok = true;
    for (const Entry& entry : entries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}

void AddSystemInfoBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterSystemInfoBindings);
    s_Added = true;
}
