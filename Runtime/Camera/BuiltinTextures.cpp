/*
 * Builds the small textures that shaders and lighting read by name or as fallbacks, and keeps them
 * as instance IDs in file-wide variables. InitializeBuiltinTextures makes each one from a
 * per-texel generator function or by filling a volume or cubemap, then publishes the defaults per
 * dimension and binds the named ones to the shader environments. Getters turn an ID back into an
 * object through Resolve, so they return null before initialization and for a texture that could
 * not be made. Binding comes last because it reads the IDs that the builds store.
 */
#include "Runtime/Camera/BuiltinTextures.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/Filters/Misc/GeneratedTexture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    // The variables below hold instance IDs, with 0 for a texture that was not made. Each use
    // looks the object up again, so no pointer is kept here.
    bool s_Initialized = false;
    int s_White, s_Black, s_Red, s_Gray, s_Bump, s_Ramp, s_RandomRotation, s_HaloFalloff, s_Attenuation, s_Default2D;
    int s_DefaultVolume, s_DefaultCube, s_DitherMask;

    // Writes four bytes, so the generators that use it need a format of four bytes per texel, such
    // as RGBA32.
    void Fill(unsigned char* texel, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        texel[0] = r; texel[1] = g; texel[2] = b; texel[3] = a;
    }
    void BumpTexel(unsigned char* t, int, int, int, int) { Fill(t, 127, 127, 255, 127); }
    void WhiteTexel(unsigned char* t, int, int, int, int) { Fill(t, 255, 255, 255, 255); }
    void BlackTexel(unsigned char* t, int, int, int, int) { Fill(t, 0, 0, 0, 0); }
    void RedTexel(unsigned char* t, int, int, int, int) { Fill(t, 255, 0, 0, 0); }
    void GrayTexel(unsigned char* t, int, int, int, int) { Fill(t, 127, 127, 127, 127); }
    void DefaultTexel(unsigned char* t, int, int, int, int) { Fill(t, 128, 128, 128, 128); }
    // The value is the column itself, which fits a byte because the ramp is built 256 wide; column
    // 200 holds 200 in all four channels.
    void RampTexel(unsigned char* t, int x, int, int, int) { Fill(t, uint8_t(x), uint8_t(x), uint8_t(x), uint8_t(x)); }

    // xorshift128 with the random rotation texture's seed.
    struct RotationRandom
    {
        uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
        uint32_t Next()
        {
            const uint32_t t = x ^ (x << 11);
            x = y; y = z; z = w;
            w = w ^ (w >> 19) ^ t ^ (t >> 8);
            return w;
        }
    };
    // Shared by the calls for one texture: every texel takes the next number, so the content
    // depends on the state at the start and on the order of the calls.
    RotationRandom s_RotationRandom;

    uint8_t RoundToByte(float v)
    {
        // Clamping comes before the cast because a byte would wrap: 256 would become 0.
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return uint8_t(int(255.0f * v + 0.5f));
    }

    // Stores a random rotation as cos, -sin, sin, cos, the four entries of a 2 x 2 matrix, each
    // moved from -1..1 to 0..1 to fit a byte.
    void RandomRotationTexel(unsigned char* t, int, int, int, int)
    {
        // The low 23 bits are scaled to 0..1 and then to a full turn. The first number from the
        // seed gives about 0.584, an angle of 3.67 with cos -0.86 and sin -0.50, stored as 17,
        // 192, 63, 17.
        const float theta = float(s_RotationRandom.Next() & 0x7FFFFFu) * 1.1920930376e-07f * 6.2831855f;
        const float c = 0.5f + 0.5f * std::cos(theta);
        const float s = 0.5f + 0.5f * std::sin(theta);
        const float n = 0.5f - 0.5f * std::sin(theta);
        Fill(t, RoundToByte(c), RoundToByte(n), RoundToByte(s), RoundToByte(c));
    }

    // Brightness falls with the squared distance from the centre and reaches 0 on the circle that
    // touches the edges. It writes one byte, so the format must be Alpha8.
    void HaloFalloffTexel(unsigned char* t, int x, int y, int width, int height)
    {
        const float hx = width * 0.5f, hy = height * 0.5f;
        const float dx = (x - hx) / hx, dy = (y - hy) / hy;
        // In a 64 x 64 texture, texel (32, 32) has d = 0 and gets 255, while corner (0, 0) has d =
        // 2, which is limited to 1 and gives 0. Without the limit the value would go negative
        // before the cast.
        const float d = dx * dx + dy * dy;
        t[0] = uint8_t(int(255.0f * (1.0f - (d < 1.0f ? d : 1.0f)) + 0.5f));
    }

    // Light falloff 1 / (1 + 25t) over t = x / width, shared by the 8 and 16 bit generators so
    // that both hold the same curve.
    float AttenuationTexelValue(int x, int width)
    {
        const float t = float(x) / float(width);
        const float a = 1.0f / (1.0f + 25.0f * t);
        if (t < 0.64000005f)
            return a;
        if (t > 1.0f)
            return 0.0f;
        // From t = 0.64 the curve is also faded linearly to 0 at t = 1, since 1 / (1 + 25t) alone
        // would still be 1/26 there and leave a visible edge.
        return a * (1.0f - (t - 0.64000005f) / 0.35999995f);
    }
    void Attenuation16Texel(unsigned char* t, int x, int, int width, int)
    {
        // Writes two bytes per texel, so it goes with the AlphaLum16 format only. At t = 0.5 the
        // value 1/13.5 becomes 4854.
        const uint16_t v = uint16_t(int(AttenuationTexelValue(x, width) * 65535.0f + 0.5f));
        memcpy(t, &v, 2);
    }
    void Attenuation8Texel(unsigned char* t, int x, int, int width, int)
    {
        t[0] = uint8_t(int(AttenuationTexelValue(x, width) * 255.0f + 0.5f));
    }

    // Returns the instance ID of a generated texture, or 0 when it could not be made, which
    // Resolve later turns into null.
    int Build(int width, int height, int format, TexelGenerator generator, bool mips, bool clamp)
    {
        Texture2D* texture = BuildGeneratedTexture(width, height, format, generator, mips);
        if (texture == nullptr)
            return 0;
        if (clamp)
            texture->SetWrapMode(1);
        return texture->GetInstanceID();
    }

    // The class check comes before the cast, so an ID that belongs to an object of another class
    // gives null, just like 0 or an ID that finds nothing.
    template<class T>
    T* Resolve(int instanceID)
    {
        Object* object = instanceID != 0 ? Object::FindByInstanceID(instanceID) : nullptr;
        return object != nullptr && object->IsDerivedFrom(T::GetClassIDStatic()) ? static_cast<T*>(object) : nullptr;
    }

    // 16 slices of 4 x 4: slice i < 8 is set where the threshold is below i, slice 15 - i the reverse.
    int BuildDitherMask()
    {
        // Eight texels hold the thresholds 0 to 7 once each and the other eight hold 9. As i stays
        // below 8, the 9s are never set in the lower slices and always set in the mirrored ones.
        static const uint8_t kThreshold[16] = { 0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5 };
        Texture3D* texture = static_cast<Texture3D*>(Object::CreateByClassID(Texture3D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        if (texture == nullptr)
            return 0;
        texture->SetHideFlags(13);
        if (!texture->InitTexture(4, 4, 16, kTexFormatAlpha8, false))
            return 0;
        ColorRGBA colors[4 * 4 * 16];
        for (int i = 0; i < 8; ++i)
            for (int texel = 0; texel < 16; ++texel)
            {
                // Slice i has i texels set: none in slice 0, seven in slice 7.
                const float low = kThreshold[texel] < i ? 1.0f : 0.0f;
                colors[i * 16 + texel] = ColorRGBA(0, 0, 0, low);
                // The mirrored slice has 16 - i texels set, so slice 8 has nine and slice 15 all
                // sixteen. The count therefore rises through the whole depth except for the step
                // from seven to nine.
                colors[(15 - i) * 16 + texel] = ColorRGBA(0, 0, 0, 1.0f - low);
            }
        texture->SetPixels(4 * 4 * 16, colors, 0);
        texture->SetFilterMode(0);
        texture->SetAnisoLevel(0);
        texture->UpdateImageData(false);
        return texture->GetInstanceID();
    }

    // A single gray texel, the fallback for volume properties. Its 128/255 matches the byte 128 of
    // the default 2D texture and of the default cubemap.
    int BuildDefaultVolume()
    {
        Texture3D* texture = static_cast<Texture3D*>(Object::CreateByClassID(Texture3D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        if (texture == nullptr)
            return 0;
        texture->SetHideFlags(13);
        if (!texture->InitTexture(1, 1, 1, kTexFormatRGBA32, false))
            return 0;
        const ColorRGBA gray(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f);
        texture->SetPixels(1, &gray, 0);
        texture->UpdateImageData(false);
        return texture->GetInstanceID();
    }

    // A cubemap with one texel per face; the caller must have checked that the device has
    // cubemaps.
    int BuildDefaultCube()
    {
        Cubemap* texture = static_cast<Cubemap*>(Object::CreateByClassID(Cubemap::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        if (texture == nullptr)
            return 0;
        texture->SetHideFlags(13);
        if (!texture->InitCubemap(1, 1, kTexFormatRGBA32, false))
            return 0;
        // Every texel of every face is the same, so the face direction is not needed.
        memset(texture->GetRawImageData(), 128, size_t(texture->GetImageDataSize()));
        texture->SetWrapMode(1);
        texture->UpdateImageDataDontTouchMipmap();
        return texture->GetInstanceID();
    }

    // The texture of each built-in name, in the device's table order.
    int BuiltinNamedTextureInstanceID(int index)
    {
        // The position is the name's index in the device's table, so the order must not change.
        // Several names share a texture: gray serves 3 and 4, ramp 5 and 6, black 1 and 8 to 11.
        // The array is filled at each call and so sees the current IDs.
        const int textures[kBuiltinTextureNameCount] = { s_White, s_Black, s_Red, s_Gray, s_Gray, s_Ramp, s_Ramp, s_Bump,
            s_Black, s_Black, s_Black, s_Black, s_DitherMask, s_RandomRotation };
        return index >= 0 && index < kBuiltinTextureNameCount ? textures[index] : 0;
    }

    // Gives each named shader environment its texture. A name without an environment or without a
    // texture is passed over and keeps what it had.
    void BindBuiltinEnvironments()
    {
        for (int i = 0; i < kBuiltinTextureNameCount; ++i)
        {
            ShaderLang::TexEnv* env = ShaderLang::GetBuiltinTexEnv(i);
            if (env == nullptr)
                continue;
            Texture* texture = Resolve<Texture>(BuiltinNamedTextureInstanceID(i));
            // The last argument is the index of the vector that takes the texel size. Names 0 to
            // 11 use 85 to 96 and names 12 and 13 use 99 and 100, so 97 and 98 are skipped.
            if (texture != nullptr)
                env->SetFromTexture(texture, nullptr, i < 12 ? 85 + i : 99 + (i - 12));
        }
    }
}

void InitializeBuiltinTextures()
{
    if (s_Initialized)
        return;
    // Set before the builds, so a texture that fails is not tried again until ResetBuiltinTextures
    // clears the flag.
    s_Initialized = true;
    const GraphicsCaps& caps = GetGraphicsCaps();
    s_Bump = Build(4, 4, kTexFormatRGBA32, &BumpTexel, false, false);
    s_White = Build(4, 4, kTexFormatRGBA32, &WhiteTexel, false, false);
    s_Black = Build(4, 4, kTexFormatRGBA32, &BlackTexel, false, false);
    // Starts the sequence over, so that building again after a reset gives the same texels.
    s_RotationRandom = RotationRandom();
    s_RandomRotation = Build(16, 16, kTexFormatRGBA32, &RandomRotationTexel, false, false);
    s_Red = Build(4, 4, kTexFormatRGBA32, &RedTexel, true, false);
    s_Gray = Build(4, 4, kTexFormatRGBA32, &GrayTexel, false, false);
    s_Ramp = Build(256, 2, kTexFormatRGBA32, &RampTexel, false, true);
    s_HaloFalloff = Build(64, 64, kTexFormatAlpha8, &HaloFalloffTexel, false, true);
    // The 16 bit format keeps far more steps in the dim tail of the falloff: at t = 0.5 it stores
    // 4854 of 65535, where 8 bits have only 19 of 255.
    if (caps.textureFormatSupported[kTexFormatAlphaLum16])
        s_Attenuation = Build(1024, 1, kTexFormatAlphaLum16, &Attenuation16Texel, false, true);
    else
        s_Attenuation = Build(1024, 1, kTexFormatAlpha8, &Attenuation8Texel, false, true);
    s_Default2D = Build(16, 16, kTexFormatRGBA32, &DefaultTexel, false, false);
    // Without device support the ID stays 0, and the default for that dimension then becomes
    // texture ID 0.
    s_DefaultVolume = caps.has3DTextures ? BuildDefaultVolume() : 0;
    s_DefaultCube = caps.hasCubeMapTextures ? BuildDefaultCube() : 0;
    s_DitherMask = caps.has3DTextures ? BuildDitherMask() : 0;

    auto id = [](int instanceID) {
        Texture* texture = Resolve<Texture>(instanceID);
        return texture != nullptr ? texture->GetTextureID() : TextureID(0);
    };
    SetDefaultTextureForDimension(kTexDim2D, id(s_Default2D));
    SetDefaultTextureForDimension(kTexDimAny, id(s_Default2D));
    SetDefaultTextureForDimension(kTexDim3D, id(s_DefaultVolume));
    SetDefaultTextureForDimension(kTexDimCUBE, id(s_DefaultCube));
    BindBuiltinEnvironments();
}

// Drops the IDs without destroying the objects, and clears the default of every dimension so that
// none keeps the ID of a texture forgotten here.
void ResetBuiltinTextures()
{
    s_Initialized = false;
    s_White = s_Black = s_Red = s_Gray = s_Bump = s_Ramp = s_RandomRotation = s_HaloFalloff = s_Attenuation = s_Default2D = 0;
    s_DefaultVolume = s_DefaultCube = s_DitherMask = 0;
    for (int dimension = kTexDimNone; dimension <= kTexDimAny; ++dimension)
        SetDefaultTextureForDimension(TextureDimension(dimension), 0);
}

Texture2D* GetWhiteTexture() { return Resolve<Texture2D>(s_White); }
Texture2D* GetBlackTexture() { return Resolve<Texture2D>(s_Black); }
Texture2D* GetAttenuationTexture() { return Resolve<Texture2D>(s_Attenuation); }
Texture2D* GetHaloFalloffTexture() { return Resolve<Texture2D>(s_HaloFalloff); }
Texture3D* GetDitherMaskTexture() { return Resolve<Texture3D>(s_DitherMask); }
Cubemap* GetDefaultCubeTexture() { return Resolve<Cubemap>(s_DefaultCube); }

TextureID GetBlackTextureID()
{
    Texture2D* black = GetBlackTexture();
    return black != nullptr ? black->GetTextureID() : TextureID(0);
}

// Null for an index outside the table and for a texture that was not made, such as the dither mask
// at index 12 on a device without volume textures.
Texture* GetBuiltinNamedTexture(int index)
{
    return Resolve<Texture>(BuiltinNamedTextureInstanceID(index));
}
