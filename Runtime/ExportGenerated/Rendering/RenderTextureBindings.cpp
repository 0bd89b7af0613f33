/*
 * Lets scripts create and drive render textures through plain functions that the Mono runtime
 * calls by name. Apart from creation, the instance functions turn the managed object into its
 * RenderTexture, do nothing or give back zero, false or null when there is none, and otherwise
 * forward to the texture, the temporary pool or the graphics device. Small converters settle depth
 * sizes and the HDR format in one place. A single table pairs managed method names with the
 * functions, and a callback hands it over during scripting start-up, so that callback has to be
 * added before the runtime starts.
 */
#include "Runtime/ExportGenerated/Rendering/RenderTextureBindings.h"

#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
// The checked conversion can still give null, so callers that use the result test it before
// touching the texture. Functions for which no texture is an acceptable argument, such as
// set_active and ReleaseTemporary, use the plain ScriptingObjectToObject instead.
RenderTexture* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<RenderTexture>(self);
}

// A power of two has a single bit set, so subtracting one clears it and sets the bits below: 256 &
// 255 is 0, while 96 & 95 is 64. Zero passes as well, because 0 & -1 is 0. The sign test runs
// first, which also keeps the subtraction from overflowing at the smallest int.
bool IsPowerOfTwoOrZero(int value)
{
    return value >= 0 && (value & (value - 1)) == 0;
}

// Rounds a requested depth size up to a format, with 24 bits as the ceiling: 0 or less gives no
// depth buffer, 1 to 16 the 16-bit format, and 17 or more the 24-bit one, so a request for 32 ends
// at 24. GetTemporary and set_depth share it, which keeps pooled and script-made textures on the
// same rule.
int DepthBitsToFormat(int bits)
{
    return bits <= 0 ? kDepthFormatNone : bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// The device decides which format counts as HDR. Without a device, half-float ARGB is assumed, so
// that the comparison in Internal_SetSRGBReadWrite still has a value to work with.
int DefaultHDRFormat()
{
    GfxDevice* device = GetCurrentGfxDevice();
    return device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
}

// Gives an existing managed object its native texture. The native object is produced first and
// tied to the managed one only after it has an ID and default settings, so a script can't reach a
// half-prepared texture through its wrapper.
void RenderTexture_Internal_CreateRenderTexture(MonoObject* managed)
{
    // Checked before anything is produced, so a null object leaves no native texture behind
    // without an owner.
    if (managed == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    RenderTexture* texture = static_cast<RenderTexture*>(RenderTexture::Produce(kMemTexture, kRegisterNow));
    if (texture == nullptr)
        return;
    // The instance ID is what FillBuffer later hands to scripts to name this texture, with 0
    // reserved there for no texture.
    Object::AllocateInstanceID(texture);
    texture->SetCreatedFromScript(true);
    texture->Reset();
    // Attached before the awake step, so the managed object already leads to the texture while
    // that step runs.
    AttachScriptingObject(managed, texture);
    texture->AwakeAfterLoad(4);
}

// Borrows a texture from the shared pool instead of making one, and marks the request as coming
// from a script. A missing pool or a failed request both reach the script as null. The result
// should go back through ReleaseTemporary.
MonoObject* RenderTexture_GetTemporary(int width, int height, int depthBits, int format, int readWrite, int antiAliasing)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    // Only the depth argument is translated here; size, colour format, read-write mode and sample
    // count reach the pool as the script gave them.
    RenderTexture* texture = pool->GetTempBuffer(width, height, DepthBitsToFormat(depthBits), format,
        RenderBufferManager::kRBCreatedFromScript, readWrite, antiAliasing);
    return texture != nullptr ? ScriptingObjectOfObject(texture) : nullptr;
}

// Releasing null, or releasing after the pool is gone, is a quiet no-op: the unchecked conversion
// is used and both pointers are tested before the pool is called.
void RenderTexture_ReleaseTemporary(MonoObject* texture)
{
    RenderTexture* released = ScriptingObjectToObject<RenderTexture>(texture);
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (released != nullptr && pool != nullptr)
        pool->ReleaseTempBuffer(released);
}

int RenderTexture_Internal_GetWidth(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr ? texture->GetWidth() : 0;
}

int RenderTexture_Internal_GetHeight(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr ? texture->GetHeight() : 0;
}

void RenderTexture_Internal_SetWidth(MonoObject* self, int width)
{
    if (RenderTexture* texture = Self(self))
        texture->SetWidth(width);
}

void RenderTexture_Internal_SetHeight(MonoObject* self, int height)
{
    if (RenderTexture* texture = Self(self))
        texture->SetHeight(height);
}

// The sRGB flag survives only if three conditions hold: the script asked for it, the project works
// in linear colour space, and the colour format is not the HDR one. Asking for true in gamma space
// therefore stores false.
void RenderTexture_Internal_SetSRGBReadWrite(MonoObject* self, ScriptingBool sRGB)
{
    RenderTexture* texture = Self(self);
    if (texture == nullptr)
        return;
    // The colour format is read at this moment, so the format has to be set before this call; a
    // later set_format does not run this test again.
    texture->SetSRGBReadWrite(ScriptingBoolToBool(sRGB) && GetActiveColorSpace() == kLinearColorSpace
        && texture->GetColorFormat() != DefaultHDRFormat());
}

int RenderTexture_get_depth(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr ? texture->GetDepthBits() : 0;
}

// The size is rounded to a format, so get_depth may report something other than what was set: 10
// selects the 16-bit format.
void RenderTexture_set_depth(MonoObject* self, int bits)
{
    if (RenderTexture* texture = Self(self))
        texture->SetDepthFormat(DepthBitsToFormat(bits));
}

// Both sides are tested separately, so 256 x 64 counts and 256 x 100 does not. A side of zero
// counts as a power of two here.
MonoBoolean RenderTexture_get_isPowerOfTwo(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr && IsPowerOfTwoOrZero(texture->GetWidth()) && IsPowerOfTwoOrZero(texture->GetHeight());
}

// The property is computed from the size; setting it does nothing.
void RenderTexture_set_isPowerOfTwo(MonoObject* self, ScriptingBool)
{
    // The result is dropped on purpose: the call keeps the checked conversion of the object, as in
    // the other setters, while the value is ignored.
    Self(self);
}

MonoBoolean RenderTexture_get_sRGB(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr && texture->GetSRGBReadWrite();
}

int RenderTexture_get_format(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr ? texture->GetColorFormat() : 0;
}

// Takes the place of the colour format; the default entry is a request to choose, not a format to
// store.
void RenderTexture_set_format(MonoObject* self, int format)
{
    RenderTexture* texture = Self(self);
    if (texture == nullptr)
        return;
    GfxDevice* device = GetCurrentGfxDevice();
    // The default is resolved now, against the current device, or to ARGB32 when there is none.
    // The texture gets the chosen format and won't follow a later change of the device's default.
    if (format == kRTFormatDefault)
        format = device != nullptr ? device->GetDefaultRTFormat() : kRTFormatARGB32;
    texture->SetColorFormat(format);
}

MonoBoolean RenderTexture_get_useMipMap(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr && texture->GetMipMap();
}

void RenderTexture_set_useMipMap(MonoObject* self, ScriptingBool mipMap)
{
    if (RenderTexture* texture = Self(self))
        texture->SetMipMap(ScriptingBoolToBool(mipMap));
}

MonoBoolean RenderTexture_get_isCubemap(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr && texture->GetDimension() == kTexDimCUBE;
}

// Cube and volume share one dimension setting, so they exclude each other. False selects 2D
// whatever the dimension was, so clearing this flag on a volume texture makes it 2D too.
void RenderTexture_set_isCubemap(MonoObject* self, ScriptingBool cube)
{
    if (RenderTexture* texture = Self(self))
        texture->SetDimension(ScriptingBoolToBool(cube) ? kTexDimCUBE : kTexDim2D);
}

MonoBoolean RenderTexture_get_isVolume(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr && texture->GetDimension() == kTexDim3D;
}

// Works on the same dimension setting as set_isCubemap: true replaces a cube with a volume, and
// false goes to 2D from either.
void RenderTexture_set_isVolume(MonoObject* self, ScriptingBool volume)
{
    if (RenderTexture* texture = Self(self))
        texture->SetDimension(ScriptingBoolToBool(volume) ? kTexDim3D : kTexDim2D);
}

int RenderTexture_get_volumeDepth(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr ? texture->GetVolumeDepth() : 0;
}

void RenderTexture_set_volumeDepth(MonoObject* self, int depth)
{
    if (RenderTexture* texture = Self(self))
        texture->SetVolumeDepth(depth);
}

int RenderTexture_get_antiAliasing(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr ? texture->GetAntiAliasing() : 0;
}

void RenderTexture_set_antiAliasing(MonoObject* self, int samples)
{
    if (RenderTexture* texture = Self(self))
        texture->SetAntiAliasing(samples);
}

MonoBoolean RenderTexture_get_enableRandomWrite(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr && texture->GetEnableRandomWrite();
}

void RenderTexture_set_enableRandomWrite(MonoObject* self, ScriptingBool randomWrite)
{
    if (RenderTexture* texture = Self(self))
        texture->SetEnableRandomWrite(ScriptingBoolToBool(randomWrite));
}

// The result reports whether the surfaces could be made; a missing texture reads as a failure, not
// as an exception raised here.
MonoBoolean RenderTexture_INTERNAL_CALL_Create(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr && texture->Create();
}

void RenderTexture_INTERNAL_CALL_Release(MonoObject* self)
{
    if (RenderTexture* texture = Self(self))
        texture->Release();
}

MonoBoolean RenderTexture_INTERNAL_CALL_IsCreated(MonoObject* self)
{
    RenderTexture* texture = Self(self);
    return texture != nullptr && texture->IsCreated();
}

// Nothing to discard before the surfaces exist; colour takes the resolve surface with it.
void Discard(RenderTexture& texture, bool color, bool depth)
{
    if (!texture.IsCreated() || !HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Handles are read without creating surfaces, and tested one by one below because a texture
    // may have no resolve or depth surface.
    RenderSurfaceHandle colorSurface = texture.GetColorSurfaceHandle();
    RenderSurfaceHandle resolveSurface = texture.GetResolveSurfaceHandle();
    RenderSurfaceHandle depthSurface = texture.GetDepthSurfaceHandle();
    if (color && colorSurface != nullptr)
        device.DiscardContents(colorSurface);
    if (color && resolveSurface != nullptr)
        device.DiscardContents(resolveSurface);
    if (depth && depthSurface != nullptr)
        device.DiscardContents(depthSurface);
}

void RenderTexture_INTERNAL_CALL_DiscardContents(MonoObject* self)
{
    if (RenderTexture* texture = Self(self))
        Discard(*texture, true, true);
}

// The two flags choose independently; both false gives a call that discards nothing.
// INTERNAL_CALL_DiscardContents is the same path with both set.
void RenderTexture_DiscardContents(MonoObject* self, ScriptingBool color, ScriptingBool depth)
{
    if (RenderTexture* texture = Self(self))
        Discard(*texture, ScriptingBoolToBool(color), ScriptingBoolToBool(depth));
}

void RenderTexture_INTERNAL_CALL_MarkRestoreExpected(MonoObject* self)
{
    if (RenderTexture* texture = Self(self))
        texture->MarkRestoreExpected();
}

// A null or destroyed texture gives the empty buffer; one without surfaces is created first.
void FillBuffer(MonoObject* self, bool color, ScriptingRenderBuffer* out)
{
    if (out == nullptr)
        return;
    // The output is cleared before the texture is looked up, so an early return leaves a
    // well-defined empty buffer and not whatever the caller's struct held.
    out->renderTextureInstanceID = 0;
    out->bufferPtr = nullptr;
    RenderTexture* texture = ScriptingObjectToObject<RenderTexture>(self);
    if (texture == nullptr)
        return;
    // The ID and the pointer travel as a pair: whoever resolves the buffer later can check that
    // the surface still belongs to the texture with that ID.
    out->renderTextureInstanceID = texture->GetInstanceID();
    out->bufferPtr = color ? texture->GetColorSurface() : texture->GetDepthSurface();
}

void RenderTexture_GetColorBuffer(MonoObject* self, ScriptingRenderBuffer* out)
{
    FillBuffer(self, true, out);
}

void RenderTexture_GetDepthBuffer(MonoObject* self, ScriptingRenderBuffer* out)
{
    FillBuffer(self, false, out);
}

// A null name is dropped before the conversion to a native string. The temporary string lives
// until the end of the full call, so the pointer stays valid while the texture reads it.
void RenderTexture_SetGlobalShaderProperty(MonoObject* self, MonoString* name)
{
    RenderTexture* texture = Self(self);
    if (texture == nullptr || name == nullptr)
        return;
    texture->SetGlobalShaderProperty(ScriptingStringToStdString(name).c_str());
}

MonoObject* RenderTexture_get_active()
{
    RenderTexture* active = RenderTexture::GetActive();
    return active != nullptr ? ScriptingObjectOfObject(active) : nullptr;
}

// A null texture is meaningful here, selecting no render texture, so it is passed on rather than
// refused.
void RenderTexture_set_active(MonoObject* texture)
{
    RenderTexture* target = ScriptingObjectToObject<RenderTexture>(texture);
    RenderTexture::SetActive(target, -1, 0);
    // Follows SetActive with the same target, so the sRGB write state matches what is now bound,
    // including the case of no texture.
    RenderTexture::SetSRGBWriteForTarget(target);
}

MonoBoolean RenderTexture_get_enabled()
{
    return RenderTexture::IsEnabled();
}

void RenderTexture_set_enabled(ScriptingBool enabled)
{
    RenderTexture::SetEnabled(ScriptingBoolToBool(enabled));
}

// Computes half a texel in texture coordinates for devices that sample with that offset, and zero
// for others. On a 256 x 128 texture the offset is 0.5/256 = 0.001953125 across and 0.5/128 =
// 0.00390625 down.
void RenderTexture_Internal_GetTexelOffset(MonoObject* self, Vector2f* out)
{
    RenderTexture* texture = Self(self);
    if (texture == nullptr || out == nullptr)
        return;
    *out = Vector2f(0.0f, 0.0f);
    // The size tests protect the divisions below: a texture with no width or height keeps the zero
    // offset.
    if (HasGfxDevice() && GetGfxDevice().UsesHalfTexelOffset() && texture->GetWidth() > 0 && texture->GetHeight() > 0)
        *out = Vector2f(0.5f / float(texture->GetWidth()), 0.5f / float(texture->GetHeight()));
}

MonoBoolean RenderTexture_SupportsStencil(MonoObject* texture)
{
    return RenderTexture::SupportsStencil(ScriptingObjectToObject<RenderTexture>(texture));
}

// Pairs each managed method name with its function. The casts to a plain pointer drop the
// signatures, so the compiler can't notice a mismatch: when a managed declaration changes, its
// function here has to change with it.
bool RegisterRenderTextureBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.RenderTexture::Internal_CreateRenderTexture", (const void*)&RenderTexture_Internal_CreateRenderTexture },
        { "KestoEngine.RenderTexture::GetTemporary", (const void*)&RenderTexture_GetTemporary },
        { "KestoEngine.RenderTexture::ReleaseTemporary", (const void*)&RenderTexture_ReleaseTemporary },
        { "KestoEngine.RenderTexture::Internal_GetWidth", (const void*)&RenderTexture_Internal_GetWidth },
        { "KestoEngine.RenderTexture::Internal_SetWidth", (const void*)&RenderTexture_Internal_SetWidth },
        { "KestoEngine.RenderTexture::Internal_GetHeight", (const void*)&RenderTexture_Internal_GetHeight },
        { "KestoEngine.RenderTexture::Internal_SetHeight", (const void*)&RenderTexture_Internal_SetHeight },
        { "KestoEngine.RenderTexture::Internal_SetSRGBReadWrite", (const void*)&RenderTexture_Internal_SetSRGBReadWrite },
        { "KestoEngine.RenderTexture::get_depth", (const void*)&RenderTexture_get_depth },
        { "KestoEngine.RenderTexture::set_depth", (const void*)&RenderTexture_set_depth },
        { "KestoEngine.RenderTexture::get_isPowerOfTwo", (const void*)&RenderTexture_get_isPowerOfTwo },
        { "KestoEngine.RenderTexture::set_isPowerOfTwo", (const void*)&RenderTexture_set_isPowerOfTwo },
        { "KestoEngine.RenderTexture::get_sRGB", (const void*)&RenderTexture_get_sRGB },
        { "KestoEngine.RenderTexture::get_format", (const void*)&RenderTexture_get_format },
        { "KestoEngine.RenderTexture::set_format", (const void*)&RenderTexture_set_format },
        { "KestoEngine.RenderTexture::get_useMipMap", (const void*)&RenderTexture_get_useMipMap },
        { "KestoEngine.RenderTexture::set_useMipMap", (const void*)&RenderTexture_set_useMipMap },
        { "KestoEngine.RenderTexture::get_isCubemap", (const void*)&RenderTexture_get_isCubemap },
        { "KestoEngine.RenderTexture::set_isCubemap", (const void*)&RenderTexture_set_isCubemap },
        { "KestoEngine.RenderTexture::get_isVolume", (const void*)&RenderTexture_get_isVolume },
        { "KestoEngine.RenderTexture::set_isVolume", (const void*)&RenderTexture_set_isVolume },
        { "KestoEngine.RenderTexture::get_volumeDepth", (const void*)&RenderTexture_get_volumeDepth },
        { "KestoEngine.RenderTexture::set_volumeDepth", (const void*)&RenderTexture_set_volumeDepth },
        { "KestoEngine.RenderTexture::get_antiAliasing", (const void*)&RenderTexture_get_antiAliasing },
        { "KestoEngine.RenderTexture::set_antiAliasing", (const void*)&RenderTexture_set_antiAliasing },
        { "KestoEngine.RenderTexture::get_enableRandomWrite", (const void*)&RenderTexture_get_enableRandomWrite },
        { "KestoEngine.RenderTexture::set_enableRandomWrite", (const void*)&RenderTexture_set_enableRandomWrite },
        { "KestoEngine.RenderTexture::INTERNAL_CALL_Create", (const void*)&RenderTexture_INTERNAL_CALL_Create },
        { "KestoEngine.RenderTexture::INTERNAL_CALL_Release", (const void*)&RenderTexture_INTERNAL_CALL_Release },
        { "KestoEngine.RenderTexture::INTERNAL_CALL_IsCreated", (const void*)&RenderTexture_INTERNAL_CALL_IsCreated },
        { "KestoEngine.RenderTexture::INTERNAL_CALL_DiscardContents", (const void*)&RenderTexture_INTERNAL_CALL_DiscardContents },
        { "KestoEngine.RenderTexture::DiscardContents", (const void*)&RenderTexture_DiscardContents },
        { "KestoEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected", (const void*)&RenderTexture_INTERNAL_CALL_MarkRestoreExpected },
        { "KestoEngine.RenderTexture::GetColorBuffer", (const void*)&RenderTexture_GetColorBuffer },
        { "KestoEngine.RenderTexture::GetDepthBuffer", (const void*)&RenderTexture_GetDepthBuffer },
        { "KestoEngine.RenderTexture::SetGlobalShaderProperty", (const void*)&RenderTexture_SetGlobalShaderProperty },
        { "KestoEngine.RenderTexture::get_active", (const void*)&RenderTexture_get_active },
        { "KestoEngine.RenderTexture::set_active", (const void*)&RenderTexture_set_active },
        { "KestoEngine.RenderTexture::get_enabled", (const void*)&RenderTexture_get_enabled },
        { "KestoEngine.RenderTexture::set_enabled", (const void*)&RenderTexture_set_enabled },
        { "KestoEngine.RenderTexture::Internal_GetTexelOffset", (const void*)&RenderTexture_Internal_GetTexelOffset },
        { "KestoEngine.RenderTexture::SupportsStencil", (const void*)&RenderTexture_SupportsStencil },
    };
    // The count comes from the table itself, so adding a row is enough to register a new call.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// Can be called repeatedly; the flag lets the first call add the callback and turns later ones
// into no-ops, so the table is not queued twice.
void AddRenderTextureBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterRenderTextureBindings);
    }
}
