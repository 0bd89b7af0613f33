/*
 * Answers the script class SystemInfo from native code: small functions that turn device facts and
 * graphics capabilities into managed values, and a table that ties each one to its managed name.
 * Graphics answers are read from the capabilities at the time of the call, and those about render
 * textures also depend on whether these are enabled at all. AddSystemInfoBindingsRegistration only
 * queues the registration; RegisterSystemInfoBindings enters the table when the queued
 * registrations are run. A new property needs both a function and a row in the table.
 */
#include "Runtime/iPhone/SystemInfoBindings.h"

#include "Runtime/ExportGenerated/ObjectBindings.h"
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
// Fetched anew on each call and not kept, so an answer reflects the capabilities as they are when
// the script asks.
const GraphicsCaps& Caps()
{
    return GetGraphicsCaps();
}

// Passes the length along with the data, so the managed string doesn't depend on a terminating
// zero. It returns a new managed object on each call, so scripts that poll a name create garbage.
MonoString* NewString(const EngineString& text)
{
    return CreateScriptingStringWithLength(text.data(), text.size());
}

MonoString* SystemInfo_get_operatingSystem() { return CreateScriptingStringFromStdString(GetOperatingSystemText()); }
MonoString* SystemInfo_get_processorType() { return CreateScriptingStringFromStdString(GetProcessorTypeText()); }
int SystemInfo_get_processorCount() { return GetProcessorCountForScripts(); }
int SystemInfo_get_systemMemorySize() { return GetPhysicalMemoryMB(); }
// Narrowed to int because the function hands an int back to the script side.
int SystemInfo_get_graphicsMemorySize() { return (int)Caps().videoMemoryMB; }
MonoString* SystemInfo_get_graphicsDeviceName() { return NewString(Caps().rendererString); }
MonoString* SystemInfo_get_graphicsDeviceVendor() { return NewString(Caps().vendorString); }
int SystemInfo_get_graphicsDeviceID() { return Caps().rendererID; }
int SystemInfo_get_graphicsDeviceVendorID() { return Caps().vendorID; }
MonoString* SystemInfo_get_graphicsDeviceVersion() { return NewString(Caps().deviceVersionString); }
int SystemInfo_get_graphicsShaderLevel() { return Caps().shaderCaps; }
// A fixed -1 on all devices; no measurement or capability stands behind it.
int SystemInfo_get_graphicsPixelFillrate() { return -1; }

// Needs all three: render textures switched on, fragment programs, and support for format 1. If
// render textures are off, the capabilities aren't consulted and the answer is false.
MonoBoolean SystemInfo_get_supportsShadows()
{
    return RenderTexture::IsEnabled() && Caps().hasFragmentPrograms && Caps().SupportsRenderTextureFormat(1);
}

MonoBoolean SystemInfo_get_supportsRenderTextures() { return RenderTexture::IsEnabled(); }
// Stricter than supportsRenderTextures: with render textures enabled but npotRenderTextureSupport
// at 0, that one is true and this one false.
MonoBoolean SystemInfo_get_supportsImageEffects() { return RenderTexture::IsEnabled() && Caps().npotRenderTextureSupport > 0; }
MonoBoolean SystemInfo_get_supports3DTextures() { return Caps().has3DTextures; }
MonoBoolean SystemInfo_get_supportsComputeShaders() { return Caps().hasComputeShaders; }
MonoBoolean SystemInfo_get_supportsInstancing() { return Caps().hasInstancing; }
// The capability alone isn't enough: with maxMRTs at 4 and render textures disabled the answer is
// 0, not 4.
int SystemInfo_get_supportedRenderTargetCount() { return RenderTexture::IsEnabled() ? Caps().maxMRTs : 0; }
// Returns int where its neighbours return MonoBoolean, hence the explicit 1 or 0. The type is part
// of the contract with the managed declaration, so changing it here alone would break the call.
int SystemInfo_get_supportsStencil() { return Caps().hasStencil ? 1 : 0; }
MonoBoolean SystemInfo_get_supportsVertexPrograms() { return Caps().hasVertexPrograms; }

// With render textures disabled the answer is false for all formats, whatever the capabilities
// list. The number from the script goes to the capabilities unchanged.
MonoBoolean SystemInfo_SupportsRenderTextureFormat(int format)
{
    return RenderTexture::IsEnabled() && Caps().SupportsRenderTextureFormat(format);
}

// Hands the capability's number on as it is, not reduced to yes or no.
int SystemInfo_get_npotSupport() { return Caps().npotSupport; }
MonoString* SystemInfo_get_deviceUniqueIdentifier() { return CreateScriptingStringOrEmpty(GetDeviceUniqueIdentifier()); }
MonoString* SystemInfo_get_deviceName() { return CreateScriptingStringFromStdString(GetDeviceName()); }
MonoString* SystemInfo_get_deviceModel() { return CreateScriptingStringFromStdString(GetDeviceModel()); }
// A constant, like supportsLocationService and deviceType below, while the gyroscope and vibration
// answers are asked from the device code.
MonoBoolean SystemInfo_get_supportsAccelerometer() { return true; }
MonoBoolean SystemInfo_get_supportsGyroscope() { return IsGyroscopeAvailable(); }
MonoBoolean SystemInfo_get_supportsLocationService() { return true; }
MonoBoolean SystemInfo_get_supportsVibration() { return SupportsVibration(); }
int SystemInfo_get_deviceType() { return 1; }
int SystemInfo_get_maxTextureSize() { return Caps().maxTextureSize; }
} // namespace

bool RegisterSystemInfoBindings()
{
    // The names must match the managed namespace, class and method exactly, because the runtime
    // finds an internal call by this text. The cast to a plain pointer drops the signature, so the
    // compiler can't notice a function whose parameters or return type differ from the managed
    // declaration; such a mismatch shows up only when a script calls it. The table is static, so
    // pointers into it stay valid after this function returns.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.SystemInfo::get_operatingSystem", (const void*)&SystemInfo_get_operatingSystem },
        { "KestoEngine.SystemInfo::get_processorType", (const void*)&SystemInfo_get_processorType },
        { "KestoEngine.SystemInfo::get_processorCount", (const void*)&SystemInfo_get_processorCount },
        { "KestoEngine.SystemInfo::get_systemMemorySize", (const void*)&SystemInfo_get_systemMemorySize },
        { "KestoEngine.SystemInfo::get_graphicsMemorySize", (const void*)&SystemInfo_get_graphicsMemorySize },
        { "KestoEngine.SystemInfo::get_graphicsDeviceName", (const void*)&SystemInfo_get_graphicsDeviceName },
        { "KestoEngine.SystemInfo::get_graphicsDeviceVendor", (const void*)&SystemInfo_get_graphicsDeviceVendor },
        { "KestoEngine.SystemInfo::get_graphicsDeviceID", (const void*)&SystemInfo_get_graphicsDeviceID },
        { "KestoEngine.SystemInfo::get_graphicsDeviceVendorID", (const void*)&SystemInfo_get_graphicsDeviceVendorID },
        { "KestoEngine.SystemInfo::get_graphicsDeviceVersion", (const void*)&SystemInfo_get_graphicsDeviceVersion },
        { "KestoEngine.SystemInfo::get_graphicsShaderLevel", (const void*)&SystemInfo_get_graphicsShaderLevel },
        { "KestoEngine.SystemInfo::get_graphicsPixelFillrate", (const void*)&SystemInfo_get_graphicsPixelFillrate },
        { "KestoEngine.SystemInfo::get_supportsShadows", (const void*)&SystemInfo_get_supportsShadows },
        { "KestoEngine.SystemInfo::get_supportsRenderTextures", (const void*)&SystemInfo_get_supportsRenderTextures },
        { "KestoEngine.SystemInfo::get_supportsImageEffects", (const void*)&SystemInfo_get_supportsImageEffects },
        { "KestoEngine.SystemInfo::get_supports3DTextures", (const void*)&SystemInfo_get_supports3DTextures },
        { "KestoEngine.SystemInfo::get_supportsComputeShaders", (const void*)&SystemInfo_get_supportsComputeShaders },
        { "KestoEngine.SystemInfo::get_supportsInstancing", (const void*)&SystemInfo_get_supportsInstancing },
        { "KestoEngine.SystemInfo::get_supportedRenderTargetCount", (const void*)&SystemInfo_get_supportedRenderTargetCount },
        { "KestoEngine.SystemInfo::get_supportsStencil", (const void*)&SystemInfo_get_supportsStencil },
        { "KestoEngine.SystemInfo::get_supportsVertexPrograms", (const void*)&SystemInfo_get_supportsVertexPrograms },
        { "KestoEngine.SystemInfo::SupportsRenderTextureFormat", (const void*)&SystemInfo_SupportsRenderTextureFormat },
        { "KestoEngine.SystemInfo::get_npotSupport", (const void*)&SystemInfo_get_npotSupport },
        { "KestoEngine.SystemInfo::get_deviceUniqueIdentifier", (const void*)&SystemInfo_get_deviceUniqueIdentifier },
        { "KestoEngine.SystemInfo::get_deviceName", (const void*)&SystemInfo_get_deviceName },
        { "KestoEngine.SystemInfo::get_deviceModel", (const void*)&SystemInfo_get_deviceModel },
        { "KestoEngine.SystemInfo::get_supportsAccelerometer", (const void*)&SystemInfo_get_supportsAccelerometer },
        { "KestoEngine.SystemInfo::get_supportsGyroscope", (const void*)&SystemInfo_get_supportsGyroscope },
        { "KestoEngine.SystemInfo::get_supportsLocationService", (const void*)&SystemInfo_get_supportsLocationService },
        { "KestoEngine.SystemInfo::get_supportsVibration", (const void*)&SystemInfo_get_supportsVibration },
        { "KestoEngine.SystemInfo::get_deviceType", (const void*)&SystemInfo_get_deviceType },
        { "KestoEngine.SystemInfo::get_maxTextureSize", (const void*)&SystemInfo_get_maxTextureSize },
    };
    // The count comes from the array itself, so adding or removing a row needs no change here.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}

// May be called repeatedly: the first call queues the registration and sets the flag, and a second
// finds the flag set and adds nothing, so the table isn't queued twice.
void AddSystemInfoBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterSystemInfoBindings);
    s_Added = true;
}
