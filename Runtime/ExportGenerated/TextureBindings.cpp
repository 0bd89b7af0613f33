/*
 * Backs the managed Texture, Texture2D, Cubemap and Texture3D classes with native calls. An
 * instance call first turns its managed receiver into the native texture; when that yields null,
 * getters answer zero or null and setters do nothing. Most pixel calls on Texture2D and Cubemap
 * use a resolver that also demands readable memory and raises a managed exception otherwise; the
 * Texture3D calls make no such test. The create calls build a native object, initialise it, attach
 * it to the managed one and wake it last. RegisterTextureBindings gives the runtime the table that
 * ties managed names to these functions.
 */
#include "Runtime/ExportGenerated/TextureBindings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/ScreenReadPermission.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TexturePacking.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// C++ leaves a shift of a 32-bit int by 32 or more, or by a negative count, undefined, so 31 is
// the highest mip level that may serve as a shift count.
enum { kMaxMipShift = 31 };

// Resolves the receiver as the base type, for the calls that the managed Texture class itself
// declares.
Texture* TextureSelf(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Texture>(self);
}

// Resolves the receiver without looking at readability. Property getters use it, as do calls such
// as LoadImage and Compress that accept a texture whose memory scripts may not read.
Texture2D* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Texture2D>(self);
}

// The texture behind the receiver when scripts may read its memory; raises otherwise.
Texture2D* ReadableSelf(MonoObject* self)
{
    Texture2D* texture = Self(self);
    if (texture == nullptr)
        return nullptr;
    if (!texture->IsReadable())
    {
        // After the raise the function still returns null, so one null test in the caller covers
        // both a missing and an unreadable texture, and the exception is already set by then.
        RaiseKestoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make "
                            "the texture readable in the Texture Import Settings.", texture->GetName());
        return nullptr;
    }
    return texture;
}

// Brings a mip level from a script into the range 0 to 31: -3 becomes 0 and 40 becomes 31. It does
// not compare the level with the number of mips the texture has.
int ClampMipShift(int mip)
{
    return std::min(std::max(mip, 0), int(kMaxMipShift));
}

// Halves a side once per mip level and never goes below one texel. A 256 by 64 texture at mip 7
// gives 2 by 1: 256 >> 7 is 2, and 64 >> 7 is 0, which is raised to 1.
int MipSide(int side, int mip)
{
    return std::max(1, side >> ClampMipShift(mip));
}

int Texture_get_masterTextureLimit() { return Texture::GetMasterTextureLimit(); }
void Texture_set_masterTextureLimit(int limit) { Texture::SetMasterTextureLimit(limit, true); }
// The managed filtering mode and the native anisotropic limit share one int: the getter and the
// setter below pass it through without mapping or range check.
int Texture_get_anisotropicFiltering() { return Texture::GetAnisoLimit(); }
void Texture_set_anisotropicFiltering(int mode) { Texture::SetAnisoLimit(mode); }
void Texture_SetGlobalAnisotropicFilteringLimits(int forcedMin, int globalMax)
{
    Texture::SetGlobalAnisotropicFilteringLimits(forcedMin, globalMax);
}

int Texture_Internal_GetWidth(MonoObject* texture)
{
    Texture* self = TextureSelf(texture);
    return self != nullptr ? self->GetDataWidth() : 0;
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    Texture* self = TextureSelf(texture);
    return self != nullptr ? self->GetDataHeight() : 0;
}

int Texture_get_filterMode(MonoObject* self)
{
    Texture* texture = TextureSelf(self);
    return texture != nullptr ? texture->GetFilterMode() : 0;
}

void Texture_set_filterMode(MonoObject* self, int mode)
{
    if (Texture* texture = TextureSelf(self))
        texture->SetFilterMode(mode);
}

int Texture_get_anisoLevel(MonoObject* self)
{
    Texture* texture = TextureSelf(self);
    return texture != nullptr ? texture->GetAnisoLevel() : 0;
}

void Texture_set_anisoLevel(MonoObject* self, int level)
{
    if (Texture* texture = TextureSelf(self))
        texture->SetAnisoLevel(level);
}

int Texture_get_wrapMode(MonoObject* self)
{
    Texture* texture = TextureSelf(self);
    return texture != nullptr ? texture->GetWrapMode() : 0;
}

void Texture_set_wrapMode(MonoObject* self, int mode)
{
    if (Texture* texture = TextureSelf(self))
        texture->SetWrapMode(mode);
}

float Texture_get_mipMapBias(MonoObject* self)
{
    Texture* texture = TextureSelf(self);
    return texture != nullptr ? texture->GetMipBias() : 0.0f;
}

void Texture_set_mipMapBias(MonoObject* self, float bias)
{
    if (Texture* texture = TextureSelf(self))
        texture->SetMipMapBias(bias);
}

// Writes through the pointer only when there is a texture; otherwise *size keeps what the caller
// put there.
void Texture_Internal_GetTexelSize(MonoObject* self, Vector2f* size)
{
    if (Texture* texture = TextureSelf(self))
        *size = Vector2f(texture->GetTexelSizeX(), texture->GetTexelSizeY());
}

intptr_t Texture_GetNativeTexturePtr(MonoObject* self)
{
    Texture* texture = TextureSelf(self);
    // The device is tested before GetGfxDevice is called, so a run without a graphics device
    // answers 0.
    if (texture == nullptr || !HasGfxDevice())
        return 0;
    return intptr_t(GetGfxDevice().GetNativeTexturePointer(texture->GetTextureID()));
}

// Looks the texture up in the ID map instead of asking the device, so no device test is needed. An
// ID with no entry in the map gives 0, and a found name is narrowed to int.
int Texture_GetNativeTextureID(MonoObject* self)
{
    Texture* texture = TextureSelf(self);
    uintptr_t name = 0;
    if (texture == nullptr || !GetTextureIDMap().find(texture->GetTextureID(), name))
        return 0;
    return int(name);
}

int Texture2D_get_mipmapCount(MonoObject* texture)
{
    Texture2D* self = Self(texture);
    return self != nullptr ? self->CountDataMipmaps() : 0;
}

// Gives a managed object its native texture. The order of steps matters: the object is reset and
// initialised first and attached only once that has succeeded, so a failed call never leaves the
// managed object bound to a half-built texture.
void Texture2D_Internal_Create(MonoObject* mono, int width, int height, int format, ScriptingBool mipmap, ScriptingBool linear,
    intptr_t nativeTex)
{
    // Tested before anything native is created, so this exit has nothing to release.
    if (mono == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    Object* created = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
    // The factory returns a plain Object, so its class is checked before the downcast. On a
    // mismatch texture is null while created is not, which is why both variables are kept.
    Texture2D* texture = created != nullptr && created->IsDerivedFrom(Texture2D::GetClassIDStatic())
        ? static_cast<Texture2D*>(created) : nullptr;
    if (texture != nullptr)
        texture->Reset();
    if (texture == nullptr ||
        !texture->InitTexture(width, height, format, ScriptingBoolToBool(mipmap) ? Texture2D::kMipmapMask : 0, 1, nativeTex))
    {
        // Tests created and not texture, so an object of the wrong class is destroyed as well as
        // one whose InitTexture failed. Without this the registered object would outlive the
        // failed call.
        if (created != nullptr)
            DestroySingleObject(created);
        RaiseKestoException("Failed to create texture because of invalid parameters.");
        return;
    }
    // The flag is turned round: linear true is stored as colour space 0 and linear false as 1.
    texture->SetStoredColorSpace(ScriptingBoolToBool(linear) ? 0 : 1);
    AttachScriptingObject(mono, texture);
    // Runs last, when the texture has its size, format, colour space and managed object.
    texture->AwakeAfterLoad(4);
}

// Ties the existing texture ID to another native texture. Only that registration changes here; the
// size and format held by the Texture2D are not touched. Without a device the call does nothing.
void Texture2D_UpdateExternalTexture(MonoObject* self, intptr_t nativeTex)
{
    Texture2D* texture = Self(self);
    if (texture != nullptr && HasGfxDevice())
        GetGfxDevice().RegisterNativeTexture(texture->GetTextureID(), uintptr_t(nativeTex));
}

int Texture2D_get_format(MonoObject* texture)
{
    Texture2D* self = Self(texture);
    return self != nullptr ? self->GetTextureFormat() : 0;
}

void Texture2D_INTERNAL_CALL_SetPixel(MonoObject* self, int x, int y, const ColorRGBA* color)
{
    if (Texture2D* texture = ReadableSelf(self))
        texture->SetPixel(0, x, y, *color);
}

ColorRGBA Texture2D_GetPixel(MonoObject* texture, int x, int y)
{
    Texture2D* self = ReadableSelf(texture);
    // Transparent black is the answer when the texture is missing or unreadable; in the unreadable
    // case the exception is what tells a script that this is not a real pixel.
    return self != nullptr ? self->GetPixel(0, x, y) : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
}

ColorRGBA Texture2D_GetPixelBilinear(MonoObject* texture, float u, float v)
{
    Texture2D* self = ReadableSelf(texture);
    return self != nullptr ? self->GetPixelBilinear(0, u, v) : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
}

void Texture2D_SetPixels(MonoObject* self, int x, int y, int width, int height, MonoArray* colors, int mip)
{
    Texture2D* texture = ReadableSelf(self);
    if (texture == nullptr)
        return;
    size_t count = 0;
    const void* elements = ValueArrayElements(colors, sizeof(ColorRGBA), &count);
    // The count is capped because the native call takes an int, and a larger size_t could turn
    // negative in the conversion. It is not compared with width * height here; both are passed on
    // together.
    texture->SetPixels(x, y, width, height, int(std::min<size_t>(count, INT32_MAX)), static_cast<const ColorRGBA*>(elements), mip);
}

void Texture2D_SetPixels32(MonoObject* self, MonoArray* colors, int mip)
{
    Texture2D* texture = ReadableSelf(self);
    if (texture == nullptr)
        return;
    size_t count = 0;
    const void* elements = ValueArrayElements(colors, sizeof(ColorRGBA32), &count);
    // The array length is passed with the same cap as in SetPixels. There is no block to give: the
    // call names only the mip level.
    texture->SetPixels32(mip, static_cast<const ColorRGBA32*>(elements), int(std::min<size_t>(count, INT32_MAX)));
}

// Decodes an encoded image into the texture. It uses the plain resolver, so an unreadable texture
// can be loaded too, and the readable flag is saved before the load and put back after it.
MonoBoolean Texture2D_LoadImage(MonoObject* self, MonoArray* data)
{
    Texture2D* texture = Self(self);
    if (texture == nullptr)
        return 0;
    size_t length = 0;
    const void* bytes = ValueArrayElements(data, 1, &length);
    // The format is read before the load, so the choice below rests on what the texture was on
    // entry. Only the three listed values ask the loader to keep DXT.
    const int format = texture->GetTextureFormat();
    const bool keepDXT = format == 10 || format == 11 || format == 12;
    const bool wasReadable = texture->IsReadable();
    const bool loaded = LoadImageIntoTexture(*texture, bytes, int(std::min<size_t>(length, INT32_MAX)), keepDXT, 0);
    // Restored whether or not the load succeeded, so the call leaves the flag as it found it.
    texture->SetIsReadable(wasReadable);
    return loaded ? 1 : 0;
}

// Block sizes from scripts: a product that would overflow, or a side that is not positive, is
// refused by the pixel operation's own message and gives an empty array.
MonoArray* Texture2D_GetPixels(MonoObject* self, int x, int y, int width, int height, int mip)
{
    Texture2D* texture = ReadableSelf(self);
    if (texture == nullptr)
        return nullptr;
    ScriptingClassPtr colorClass = EngineValueClass(GetCommonScriptingClasses().color, "Color");
    // Multiplied in 64 bits: 65536 by 65536 gives 4294967296 here, where a 32-bit product could
    // not hold the result and the test below would be meaningless.
    const int64_t count = int64_t(width) * int64_t(height);
    // The limit is on bytes, not elements. With a ColorRGBA of 16 bytes it is 134217727 elements,
    // so a block of 16384 by 8192, which is 134217728, is just refused.
    if (width <= 0 || height <= 0 || count > INT32_MAX / int64_t(sizeof(ColorRGBA)))
    {
        ErrorStringWithInstanceID("Width and height must be positive", texture->GetInstanceID());
        return CreateValueArray(colorClass, nullptr, 0, sizeof(ColorRGBA));
    }
    // The array holds exactly width * height colours. Where the block lies and whether the mip
    // exists is not tested here; x, y and mip go to the texture as given.
    MonoArray* array = mono_array_new(mono_domain_get(), colorClass, size_t(count));
    if (array != nullptr)
        texture->GetPixels(x, y, width, height, mip, reinterpret_cast<ColorRGBA*>(mono_array_addr_with_size(array, sizeof(ColorRGBA), 0)));
    return array;
}

MonoArray* Texture2D_GetPixels32(MonoObject* self, int mip)
{
    Texture2D* texture = ReadableSelf(self);
    if (texture == nullptr)
        return nullptr;
    // Sizes the array for the whole mip level. The same clamped mip is used for the size and for
    // the read below, so the two agree: a 256 by 64 texture at mip 7 needs 2 * 1 = 2 elements.
    const size_t count = size_t(MipSide(texture->GetDataWidth(), mip)) * size_t(MipSide(texture->GetDataHeight(), mip));
    MonoArray* array = mono_array_new(mono_domain_get(), EngineValueClass(GetCommonScriptingClasses().color32, "Color32"), count);
    if (array != nullptr)
        texture->GetPixels32(ClampMipShift(mip), reinterpret_cast<ColorRGBA32*>(mono_array_addr_with_size(array, sizeof(ColorRGBA32), 0)));
    return array;
}

// Needs a readable texture. If the script gives up readability here, a later call that goes
// through ReadableSelf depends on the flag the texture then reports.
void Texture2D_Apply(MonoObject* self, ScriptingBool updateMipmaps, ScriptingBool makeNoLongerReadable)
{
    if (Texture2D* texture = ReadableSelf(self))
        texture->Apply(ScriptingBoolToBool(updateMipmaps), ScriptingBoolToBool(makeNoLongerReadable));
}

// Takes the format and the mipmap choice from the script and accepts an unreadable texture,
// because it uses the plain resolver. The result is 0 both for a missing texture and for a refused
// resize.
MonoBoolean Texture2D_Resize(MonoObject* self, int width, int height, int format, ScriptingBool hasMipMap)
{
    Texture2D* texture = Self(self);
    return texture != nullptr && texture->Resize(width, height, format, ScriptingBoolToBool(hasMipMap)) ? 1 : 0;
}

// Changes only the size: the current format and mipmap choice are read from the texture and passed
// back in. Unlike the full Resize, this form raises when the texture is unreadable.
MonoBoolean Texture2D_Internal_ResizeWH(MonoObject* self, int width, int height)
{
    Texture2D* texture = ReadableSelf(self);
    return texture != nullptr && texture->Resize(width, height, texture->GetTextureFormat(), texture->HasMipMap()) ? 1 : 0;
}

void Texture2D_INTERNAL_CALL_Compress(MonoObject* self, ScriptingBool highQuality)
{
    if (Texture2D* texture = Self(self))
        texture->Compress(ScriptingBoolToBool(highQuality));
}

// Packs the given textures into the receiver and returns one rectangle per input slot, in input
// order. A null result means that the receiver did not resolve or that packing failed.
MonoArray* Texture2D_PackTextures(MonoObject* self, MonoArray* textures, int padding, int maximumAtlasSize,
    ScriptingBool makeNoLongerReadable)
{
    Texture2D* atlas = Self(self);
    if (atlas == nullptr)
        return nullptr;
    // A null array counts as an empty one, and the packer is still called with a count of zero.
    const size_t count = textures != nullptr ? mono_array_length(textures) : 0;
    dynamic_array<Texture2D*> sources(kMemTempAlloc);
    // Every slot starts as null and every rectangle below as a default one, so a slot that the
    // packer leaves alone has a defined value.
    sources.resize_initialized(count, nullptr);
    for (size_t i = 0; i < count; ++i)
    {
        Texture2D* source = ScriptingObjectToObject<Texture2D>(mono_array_get(textures, MonoObject*, i));
        if (source != nullptr && !source->IsReadable())
        {
            ErrorStringWithInstanceID("Texture atlas needs textures to have Readable flag set!", source->GetInstanceID());
            // An unreadable source is logged and replaced by null instead of being removed, which
            // keeps the indexes aligned. With three inputs of which the second is unreadable, the
            // packer sees null at index 1 and the script still gets three rectangles.
            source = nullptr;
        }
        sources[i] = source;
    }
    dynamic_array<Rectf> rects(kMemTempAlloc);
    rects.resize_initialized(count, Rectf());
    if (!PackTextureAtlas(atlas, maximumAtlasSize, int(count), sources.data(), rects.data(), padding, true,
            ScriptingBoolToBool(makeNoLongerReadable)))
        return nullptr;
    return CreateValueArray(EngineValueClass(GetCommonScriptingClasses().rect, "Rect"), rects.data(), rects.size(), sizeof(Rectf));
}

void Texture2D_INTERNAL_CALL_ReadPixels(MonoObject* self, const Rectf* source, int destX, int destY, ScriptingBool recalculateMipMaps)
{
    Texture2D* texture = ReadableSelf(self);
    if (texture == nullptr)
        return;
    // Tested before any pixel is copied, since the screen may show a downloaded texture whose
    // content scripts are not authorised to read.
    if (!IsScreenReadAllowed())
    {
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture without proper "
                               "crossdomain.xml authorization");
        return;
    }
    // Without a device the flip is simply false, because GetGfxDevice is asked only after
    // HasGfxDevice has answered yes.
    const bool flip = HasGfxDevice() && GetGfxDevice().GetInvertProjectionMatrix();
    // The casts cut the rectangle's floats toward zero, so an x of 10.9 reads from column 10 and a
    // width of 99.5 reads 99 pixels.
    texture->ReadPixels(0, int(source->x), int(source->y), int(source->width), int(source->height), destX, destY, flip,
        ScriptingBoolToBool(recalculateMipMaps));
}

MonoArray* Texture2D_EncodeToPNG(MonoObject* self)
{
    Texture2D* texture = ReadableSelf(self);
    if (texture == nullptr)
        return nullptr;
    // The encoder fills a native buffer, and the finished bytes are then copied into a managed
    // array sized to fit. A failed encoding returns null and raises nothing from here.
    dynamic_array<uint8_t> bytes(kMemTexture);
    if (!texture->EncodeToPNG(bytes))
        return nullptr;
    return CreateValueArray(mono_get_byte_class(), bytes.data(), bytes.size(), 1);
}

// The cubemap counterpart of ReadableSelf: null means that the receiver is missing or that the
// exception for unreadable memory has been raised.
Cubemap* ReadableCubemap(MonoObject* self)
{
    Cubemap* cubemap = ScriptingObjectToObjectChecked<Cubemap>(self);
    if (cubemap == nullptr)
        return nullptr;
    if (!cubemap->IsReadable())
    {
        RaiseKestoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make "
                            "the texture readable in the Texture Import Settings.", cubemap->GetName());
        return nullptr;
    }
    return cubemap;
}

void Cubemap_INTERNAL_CALL_SetPixel(MonoObject* self, int face, int x, int y, const ColorRGBA* color)
{
    if (Cubemap* cubemap = ReadableCubemap(self))
        cubemap->SetPixel(face, x, y, *color);
}

ColorRGBA Cubemap_GetPixel(MonoObject* self, int face, int x, int y)
{
    Cubemap* cubemap = ReadableCubemap(self);
    return cubemap != nullptr ? cubemap->GetPixel(face, x, y) : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
}

MonoArray* Cubemap_GetPixels(MonoObject* self, int face, int mip)
{
    Cubemap* cubemap = ReadableCubemap(self);
    if (cubemap == nullptr)
        return nullptr;
    // Faces are square, so the width alone gives both sides. A 128-texel face at mip 2 has a side
    // of 32, and the array below holds 32 * 32 = 1024 colours.
    const int side = MipSide(cubemap->GetDataWidth(), mip);
    MonoArray* array = mono_array_new(mono_domain_get(), EngineValueClass(GetCommonScriptingClasses().color, "Color"), size_t(side) * size_t(side));
    if (array != nullptr)
        cubemap->GetPixels(0, 0, side, side, mip, reinterpret_cast<ColorRGBA*>(mono_array_addr_with_size(array, sizeof(ColorRGBA), 0)), face);
    return array;
}

// Writes one whole mip level of one face, starting at 0, 0; there is no way to name a smaller
// block. The script's element count travels with the side, and this function does not compare the
// two.
void Cubemap_SetPixels(MonoObject* self, MonoArray* colors, int face, int mip)
{
    Cubemap* cubemap = ReadableCubemap(self);
    if (cubemap == nullptr)
        return;
    const int side = MipSide(cubemap->GetDataWidth(), mip);
    size_t count = 0;
    const void* elements = ValueArrayElements(colors, sizeof(ColorRGBA), &count);
    cubemap->SetPixels(0, 0, side, side, int(std::min<size_t>(count, INT32_MAX)), static_cast<const ColorRGBA*>(elements), mip, face);
}

// Sends script changes on to the image data. Giving up readability is final as far as these calls
// go: while the flag stays off, each one that uses ReadableCubemap, this one included, raises.
void Cubemap_Apply(MonoObject* self, ScriptingBool updateMipmaps, ScriptingBool makeNoLongerReadable)
{
    Cubemap* cubemap = ReadableCubemap(self);
    if (cubemap == nullptr)
        return;
    if (ScriptingBoolToBool(makeNoLongerReadable))
    {
        // Both flags are set before the update below, so the update already sees the cubemap as
        // unreadable and unreloadable.
        cubemap->SetIsReadable(false);
        cubemap->SetIsUnreloadable(true);
    }
    // The first path is for a script that wants the smaller levels updated too; the second leaves
    // them alone, which keeps levels the script wrote itself through SetPixels.
    if (ScriptingBoolToBool(updateMipmaps))
        cubemap->UpdateImageData();
    else
        cubemap->UpdateImageDataDontTouchMipmap();
}

int Cubemap_get_format(MonoObject* self)
{
    Cubemap* cubemap = ScriptingObjectToObjectChecked<Cubemap>(self);
    return cubemap != nullptr ? cubemap->GetTextureFormat() : 0;
}

// Follows the same steps as the Texture2D creation: create, check the class, reset, initialise,
// attach, wake. The size is passed twice because a face is square, and there is no colour-space
// step.
void Cubemap_Internal_Create(MonoObject* mono, int size, int format, ScriptingBool mipmap)
{
    if (mono == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    Object* created = Object::CreateByClassID(Cubemap::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
    Cubemap* cubemap = created != nullptr && created->IsDerivedFrom(Cubemap::GetClassIDStatic()) ? static_cast<Cubemap*>(created) : nullptr;
    if (cubemap != nullptr)
        cubemap->Reset();
    if (cubemap == nullptr || !cubemap->InitCubemap(size, size, format, ScriptingBoolToBool(mipmap)))
    {
        // As with Texture2D, created is what gets tested, so an object of the wrong class is
        // destroyed too.
        if (created != nullptr)
            DestroySingleObject(created);
        RaiseKestoException("Failed to create texture because of invalid parameters.");
        return;
    }
    AttachScriptingObject(mono, cubemap);
    cubemap->AwakeAfterLoad(4);
}

// Uses the checked conversion directly, so readability is not tested here and an unreadable
// cubemap raises nothing from this function.
void Cubemap_SmoothEdges(MonoObject* self, int width)
{
    if (Cubemap* cubemap = ScriptingObjectToObjectChecked<Cubemap>(self))
        cubemap->SmoothEdges(width);
}

// The resolver for all the Texture3D calls. It reports nothing about readability, so the null test
// is the only gate before their pixel access.
Texture3D* Volume(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Texture3D>(self);
}

int Texture3D_get_depth(MonoObject* self)
{
    Texture3D* texture = Volume(self);
    return texture != nullptr ? texture->GetDepth() : 0;
}

MonoArray* Texture3D_GetPixels(MonoObject* self, int mip)
{
    Texture3D* texture = Volume(self);
    if (texture == nullptr)
        return nullptr;
    // Depth shrinks with the mip level like the other two sides. A 64 by 64 by 16 volume at mip 5
    // needs 2 * 2 * 1 = 4 colours. Each factor is widened to size_t before the multiplication.
    const size_t count = size_t(MipSide(texture->GetDataWidth(), mip)) * size_t(MipSide(texture->GetDataHeight(), mip)) *
        size_t(MipSide(texture->GetDepth(), mip));
    MonoArray* array = mono_array_new(mono_domain_get(), EngineValueClass(GetCommonScriptingClasses().color, "Color"), count);
    if (array != nullptr)
        texture->GetPixels(reinterpret_cast<ColorRGBA*>(mono_array_addr_with_size(array, sizeof(ColorRGBA), 0)), ClampMipShift(mip));
    return array;
}

// Passes the array with its capped length and the mip level; no dimensions go along, and none are
// compared with the length here.
void Texture3D_SetPixels(MonoObject* self, MonoArray* colors, int mip)
{
    Texture3D* texture = Volume(self);
    if (texture == nullptr)
        return;
    size_t count = 0;
    const void* elements = ValueArrayElements(colors, sizeof(ColorRGBA), &count);
    texture->SetPixels(int(std::min<size_t>(count, INT32_MAX)), static_cast<const ColorRGBA*>(elements), mip);
}

// One native call takes the mipmap choice as a flag, where the cubemap has two separate calls.
void Texture3D_Apply(MonoObject* self, ScriptingBool updateMipmaps)
{
    if (Texture3D* texture = Volume(self))
        texture->UpdateImageData(ScriptingBoolToBool(updateMipmaps));
}

int Texture3D_get_format(MonoObject* self)
{
    Texture3D* texture = Volume(self);
    return texture != nullptr ? texture->GetFormat() : 0;
}

// The same create, reset, initialise, attach and wake sequence as for the other two kinds, with
// depth added. On failure the native object is destroyed before the exception is raised, and the
// managed object stays unattached.
void Texture3D_Internal_Create(MonoObject* mono, int width, int height, int depth, int format, ScriptingBool mipmap)
{
    if (mono == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    Object* created = Object::CreateByClassID(Texture3D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
    Texture3D* texture = created != nullptr && created->IsDerivedFrom(Texture3D::GetClassIDStatic()) ? static_cast<Texture3D*>(created) : nullptr;
    if (texture != nullptr)
        texture->Reset();
    if (texture == nullptr || !texture->InitTexture(width, height, depth, format, ScriptingBoolToBool(mipmap)))
    {
        if (created != nullptr)
            DestroySingleObject(created);
        RaiseKestoException("Failed to create texture because of invalid parameters.");
        return;
    }
    AttachScriptingObject(mono, texture);
    texture->AwakeAfterLoad(4);
}
} // namespace

// Registers the table in one go and returns the result. The names must match the managed
// declarations exactly, and since every pointer is cast to const void*, the compiler cannot check
// a signature: changing a parameter here means changing the managed side as well.
bool RegisterTextureBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Texture::get_masterTextureLimit", (const void*)&Texture_get_masterTextureLimit },
        { "KestoEngine.Texture::set_masterTextureLimit", (const void*)&Texture_set_masterTextureLimit },
        { "KestoEngine.Texture::get_anisotropicFiltering", (const void*)&Texture_get_anisotropicFiltering },
        { "KestoEngine.Texture::set_anisotropicFiltering", (const void*)&Texture_set_anisotropicFiltering },
        { "KestoEngine.Texture::SetGlobalAnisotropicFilteringLimits", (const void*)&Texture_SetGlobalAnisotropicFilteringLimits },
        { "KestoEngine.Texture::Internal_GetWidth", (const void*)&Texture_Internal_GetWidth },
        { "KestoEngine.Texture::Internal_GetHeight", (const void*)&Texture_Internal_GetHeight },
        { "KestoEngine.Texture::get_filterMode", (const void*)&Texture_get_filterMode },
        { "KestoEngine.Texture::set_filterMode", (const void*)&Texture_set_filterMode },
        { "KestoEngine.Texture::get_anisoLevel", (const void*)&Texture_get_anisoLevel },
        { "KestoEngine.Texture::set_anisoLevel", (const void*)&Texture_set_anisoLevel },
        { "KestoEngine.Texture::get_wrapMode", (const void*)&Texture_get_wrapMode },
        { "KestoEngine.Texture::set_wrapMode", (const void*)&Texture_set_wrapMode },
        { "KestoEngine.Texture::get_mipMapBias", (const void*)&Texture_get_mipMapBias },
        { "KestoEngine.Texture::set_mipMapBias", (const void*)&Texture_set_mipMapBias },
        { "KestoEngine.Texture::Internal_GetTexelSize", (const void*)&Texture_Internal_GetTexelSize },
        { "KestoEngine.Texture::GetNativeTexturePtr", (const void*)&Texture_GetNativeTexturePtr },
        { "KestoEngine.Texture::GetNativeTextureID", (const void*)&Texture_GetNativeTextureID },
        { "KestoEngine.Texture2D::get_mipmapCount", (const void*)&Texture2D_get_mipmapCount },
        { "KestoEngine.Texture2D::Internal_Create", (const void*)&Texture2D_Internal_Create },
        { "KestoEngine.Texture2D::UpdateExternalTexture", (const void*)&Texture2D_UpdateExternalTexture },
        { "KestoEngine.Texture2D::get_format", (const void*)&Texture2D_get_format },
        { "KestoEngine.Texture2D::INTERNAL_CALL_SetPixel", (const void*)&Texture2D_INTERNAL_CALL_SetPixel },
        { "KestoEngine.Texture2D::GetPixel", (const void*)&Texture2D_GetPixel },
        { "KestoEngine.Texture2D::GetPixelBilinear", (const void*)&Texture2D_GetPixelBilinear },
        { "KestoEngine.Texture2D::SetPixels", (const void*)&Texture2D_SetPixels },
        { "KestoEngine.Texture2D::SetPixels32", (const void*)&Texture2D_SetPixels32 },
        { "KestoEngine.Texture2D::LoadImage", (const void*)&Texture2D_LoadImage },
        { "KestoEngine.Texture2D::GetPixels", (const void*)&Texture2D_GetPixels },
        { "KestoEngine.Texture2D::GetPixels32", (const void*)&Texture2D_GetPixels32 },
        { "KestoEngine.Texture2D::Apply", (const void*)&Texture2D_Apply },
        { "KestoEngine.Texture2D::Resize", (const void*)&Texture2D_Resize },
        { "KestoEngine.Texture2D::Internal_ResizeWH", (const void*)&Texture2D_Internal_ResizeWH },
        { "KestoEngine.Texture2D::INTERNAL_CALL_Compress", (const void*)&Texture2D_INTERNAL_CALL_Compress },
        { "KestoEngine.Texture2D::PackTextures", (const void*)&Texture2D_PackTextures },
        { "KestoEngine.Texture2D::INTERNAL_CALL_ReadPixels", (const void*)&Texture2D_INTERNAL_CALL_ReadPixels },
        { "KestoEngine.Texture2D::EncodeToPNG", (const void*)&Texture2D_EncodeToPNG },
        { "KestoEngine.Cubemap::INTERNAL_CALL_SetPixel", (const void*)&Cubemap_INTERNAL_CALL_SetPixel },
        { "KestoEngine.Cubemap::GetPixel", (const void*)&Cubemap_GetPixel },
        { "KestoEngine.Cubemap::GetPixels", (const void*)&Cubemap_GetPixels },
        { "KestoEngine.Cubemap::SetPixels", (const void*)&Cubemap_SetPixels },
        { "KestoEngine.Cubemap::Apply", (const void*)&Cubemap_Apply },
        { "KestoEngine.Cubemap::get_format", (const void*)&Cubemap_get_format },
        { "KestoEngine.Cubemap::Internal_Create", (const void*)&Cubemap_Internal_Create },
        { "KestoEngine.Cubemap::SmoothEdges", (const void*)&Cubemap_SmoothEdges },
        { "KestoEngine.Texture3D::get_depth", (const void*)&Texture3D_get_depth },
        { "KestoEngine.Texture3D::GetPixels", (const void*)&Texture3D_GetPixels },
        { "KestoEngine.Texture3D::SetPixels", (const void*)&Texture3D_SetPixels },
        { "KestoEngine.Texture3D::Apply", (const void*)&Texture3D_Apply },
        { "KestoEngine.Texture3D::get_format", (const void*)&Texture3D_get_format },
        { "KestoEngine.Texture3D::Internal_Create", (const void*)&Texture3D_Internal_Create },
    };
    // The count is derived from the array, so a new binding needs only a new row.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
