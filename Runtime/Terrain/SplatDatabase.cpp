/*
 * Keeps the layer weights of a terrain in RGBA alpha textures, four layers to a texture, and bakes
 * the splat textures, blended by those weights, into one base map. Layer n lives in texture n / 4,
 * channel n % 4. Changing the layers or a resolution bakes at once, while SetAlphamaps and
 * AwakeFromLoad just set m_BaseMapDirty, which RecalculateBasemapIfDirty acts on later. A bake
 * fills the pixels first; UploadBasemap then gives a new base map its instance ID and awakes it,
 * and may be run as a separate step.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    Texture2D* ResolveTexture(const PPtr<Texture2D>& reference)
    {
        return ResolveTerrainTexture(reference);
    }

    // A splat texture read at the mip nearest one texel per base-map pixel, stepped in 16.16
    // fixed point with wrapping by mask.
    struct SplatSampler
    {
        dynamic_array<ColorRGBA32> pixels = dynamic_array<ColorRGBA32>(kMemTempAlloc);
        uint32_t width = 1, height = 1;
        uint32_t stepX = 0, stepZ = 0, offsetX = 0;
        // With these defaults, a step of 0 and a mask of one texel, a sampler stays on texel 0,
        // which suits the single white pixel of a missing texture.
        uint32_t maskX = 65535, maskZ = 65535;
        uint32_t curX = 0, curZ = 0, rowStart = 0;
    };

    const double kFixedRange = 2147483648.0;

    // Guards the conversions to int32_t, which are undefined outside its range; NaN and infinity
    // fail too.
    bool FitsFixed(double value)
    {
        return std::isfinite(value) && value > -kFixedRange && value < kFixedRange;
    }

    // Infinity and NaN come from dividing by a repeat count of zero and give 1 pixel per repeat.
    int ClampToInt(double value)
    {
        return !std::isfinite(value) ? 1 : int(std::clamp(value, -2147483648.0, 2147483647.0));
    }

    // Rounds up: 5 layers need 2 textures, 0 layers need none.
    int CeilQuarter(int layers)
    {
        return (layers + 3) / 4;
    }
}

// The class is checked before the cast, so a reference to an object of another type reads as null,
// just like an empty one.
Texture2D* ResolveTerrainTexture(const PPtr<Texture2D>& reference)
{
    if (reference.GetInstanceID() == 0)
        return nullptr;
    Object* object = Object::FindOrLoadObjectThreaded(reference.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(Texture2D::GetClassIDStatic()) ? static_cast<Texture2D*>(object) : nullptr;
}

SplatDatabase::SplatDatabase(TerrainData& owner)
    : m_Splats(kMemTerrain), m_AlphaTextures(kMemTerrain), m_Owner(owner), m_AlphamapResolution(512),
      m_BaseMapResolution(512), m_BaseMapDirty(true)
{
}

// The alpha textures are not destroyed here, unlike the base map.
SplatDatabase::~SplatDatabase()
{
    DestroyBasemap();
}

void SplatDatabase::DestroyBasemap()
{
    m_BaseMap.Destroy();
}

Texture2D* SplatDatabase::GetAlphamapTexture(int index) const
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return ResolveTexture(m_AlphaTextures[size_t(index)]);
}

bool SplatDatabase::FillAlphaTexture(Texture2D& texture, const ColorRGBA& fill)
{
    ImageReference image;
    if (!texture.GetWriteImageReference(&image, 0, 0))
    {
        ErrorStringWithInstanceID("Unable to retrieve image reference", m_Owner.GetInstanceID());
        return false;
    }
    // The bytes go in the order alpha, red, green, blue, so the weight of a texture's first layer
    // is the second byte of each pixel.
    const uint8_t bytes[4] = { ColorRGBA32::ToByte(fill.a), ColorRGBA32::ToByte(fill.r), ColorRGBA32::ToByte(fill.g),
        ColorRGBA32::ToByte(fill.b) };
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int x = 0; x < image.GetWidth(); ++x)
            memcpy(row + x * 4, bytes, 4);
    }
    texture.UpdateImageData();
    return true;
}

// Returns null when the texture can't be made, and destroys a half-made one first. If just the
// fill fails, the texture is still returned.
Texture2D* SplatDatabase::CreateAlphaTexture(const ColorRGBA& fill)
{
    Object* object = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
    if (object == nullptr)
        return nullptr;
    Texture2D* texture = static_cast<Texture2D*>(object);
    texture->Reset();
    texture->AwakeAfterLoad(4);
    if (!texture->InitTexture(m_AlphamapResolution, m_AlphamapResolution, kAlphaMapFormat, Texture2D::kMipmapMask, 1, 0))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->SetWrapMode(kTexWrapClamp);
    FillAlphaTexture(*texture, fill);
    texture->SetName(FormatString("SplatAlpha %u", unsigned(m_AlphaTextures.size())).c_str());
    return texture;
}

// Fits the number of alpha textures to the layers and leaves the weights in the kept ones as they
// are. Going from 4 to 5 layers adds a second texture; going back destroys it along with its
// weights.
void SplatDatabase::SetSplatPrototypes(const dynamic_array<SplatPrototype>& splats)
{
    const size_t wanted = size_t(CeilQuarter(int(splats.size())));
    while (m_AlphaTextures.size() < wanted)
    {
        const bool first = m_AlphaTextures.empty();
        // The first texture starts with full weight for layer 0, later ones with none, so an added
        // texture doesn't change the blend. Creation comes before push_back because the name takes
        // its number from the current list size.
        Texture2D* texture = CreateAlphaTexture(first ? ColorRGBA(1, 0, 0, 0) : ColorRGBA(0, 0, 0, 0));
        // A failed creation still adds a null entry, which lets the loop end and keeps later
        // textures at their index.
        m_AlphaTextures.push_back(PPtr<Texture2D>(texture));
    }
    while (m_AlphaTextures.size() > wanted)
    {
        if (Texture2D* texture = ResolveTexture(m_AlphaTextures.back()))
            DestroySingleObject(texture);
        m_AlphaTextures.pop_back();
    }
    // The bake below reads m_Splats, so the new layers must be in place first.
    m_Splats.assign(splats.begin(), splats.end());
    RecalculateBasemap(true);
}

// Discards the painted weights: every texture that resolves is refilled, with layer 0 at full
// weight. A caller that wants to keep them has to read them with GetAlphamaps beforehand.
void SplatDatabase::SetAlphamapResolution(int resolution)
{
    m_AlphamapResolution = std::clamp(resolution, int(kMinResolution), int(kMaxResolution));
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* texture = ResolveTexture(m_AlphaTextures[i]);
        if (texture == nullptr)
            continue;
        texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kAlphaMapFormat, true);
        FillAlphaTexture(*texture, i == 0 ? ColorRGBA(1, 0, 0, 0) : ColorRGBA(0, 0, 0, 0));
    }
    RecalculateBasemap(true);
}

void SplatDatabase::SetBaseMapResolution(int resolution)
{
    m_BaseMapResolution = std::clamp(resolution, int(kMinResolution), int(kMaxResolution));
    RecalculateBasemap(true);
}

bool SplatDatabase::RectangleInside(int x, int y, int width, int height) const
{
    // The sums are taken in 64 bits, since x = 2147483647 with width 1 would overflow an int. An
    // empty rectangle inside the bounds is accepted.
    if (x >= 0 && y >= 0 && width >= 0 && height >= 0 && int64_t(x) + width <= m_AlphamapResolution &&
        int64_t(y) + height <= m_AlphamapResolution)
        return true;
    ErrorStringWithInstanceID(FormatString("Alpha-map rectangle (%d, %d) of %d x %d lies outside the %d x %d alpha maps", x, y,
        width, height, m_AlphamapResolution, m_AlphamapResolution).c_str(), m_Owner.GetInstanceID());
    return false;
}

// Writes width * height * layers floats, with all layers of a pixel side by side. With 6 layers,
// layer 5 of pixel 2 goes to out[2 * 6 + 5] = out[17], read from texture 1, channel 1. A texture
// that is null or can't be read gives zeros.
bool SplatDatabase::GetAlphamaps(int x, int y, int width, int height, float* out) const
{
    const int layers = GetDepth();
    if (!RectangleInside(x, y, width, height))
        return false;
    dynamic_array<ColorRGBA> colors(kMemTempAlloc);
    colors.resize_uninitialized(size_t(width) * size_t(height));
    for (int e = 0; e < int(m_AlphaTextures.size()); ++e)
    {
        Texture2D* texture = GetAlphamapTexture(e);
        const bool read = texture != nullptr && texture->GetPixels(x, y, width, height, 0, colors.data());
        if (texture == nullptr)
            ErrorStringWithInstanceID(FormatString("splatdatabase alphamap %d is null", e).c_str(), m_Owner.GetInstanceID());
        // The last texture may be partly used: with 6 layers, texture 1 supplies 2 channels.
        const int channels = std::min(4, layers - 4 * e);
        for (int p = 0; p < width * height; ++p)
            for (int c = 0; c < channels; ++c)
                out[size_t(p) * size_t(layers) + size_t(4 * e + c)] = read ? (&colors[size_t(p)].r)[c] : 0.0f;
    }
    return true;
}

// Takes values in the layout GetAlphamaps writes. A null texture is reported and skipped while the
// others are still written, and the result is true even then.
bool SplatDatabase::SetAlphamaps(int x, int y, int width, int height, const float* values)
{
    const int layers = GetDepth();
    if (!RectangleInside(x, y, width, height))
        return false;
    dynamic_array<ColorRGBA> colors(kMemTempAlloc);
    colors.resize_uninitialized(size_t(width) * size_t(height));
    for (int e = 0; e < int(m_AlphaTextures.size()); ++e)
    {
        const int channels = std::min(4, layers - 4 * e);
        for (int p = 0; p < width * height; ++p)
        {
            // Clears the channels that have no layer, as the loop below doesn't reach them.
            colors[size_t(p)] = ColorRGBA(0, 0, 0, 0);
            for (int c = 0; c < channels; ++c)
                (&colors[size_t(p)].r)[c] = values[size_t(p) * size_t(layers) + size_t(4 * e + c)];
        }
        Texture2D* texture = GetAlphamapTexture(e);
        if (texture == nullptr)
        {
            ErrorStringWithInstanceID(FormatString("splatdatabase alphamap %d is null", e).c_str(), m_Owner.GetInstanceID());
            continue;
        }
        if (texture->SetPixels(x, y, width, height, width * height, colors.data(), 0))
            texture->UpdateImageData();
    }
    // The bake is put off, so several edits in a row can share one.
    m_BaseMapDirty = true;
    return true;
}

// Fills out with one byte per layer and pixel, and may change m_AlphamapResolution on the way, so
// callers must read the resolution after this call.
void SplatDatabase::GetSplatMaps(dynamic_array<uint8_t>& out, int layers)
{
    for (int i = 0; i < int(m_AlphaTextures.size()); ++i)
    {
        Texture2D* texture = GetAlphamapTexture(i);
        if (texture == nullptr)
        {
            ErrorStringWithInstanceID(FormatString("splatdatabase alphamap %d is null", i).c_str(), m_Owner.GetInstanceID());
            continue;
        }
        if (texture->GetDataWidth() == m_AlphamapResolution)
            continue;
        // The first texture decides: if it is 256 wide and the setting says 512, the setting
        // becomes 256, and later textures are measured against that.
        if (i == 0)
        {
            WarningStringWithInstanceID(FormatString("splatdatabase alphamap %d texture size doesn't match alphamap resolution setting: please resave the terrain asset.", i).c_str(), m_Owner.GetInstanceID());
            m_AlphamapResolution = std::clamp(texture->GetDataWidth(), 1, int(kMaxResolution));
        }
        else
            ErrorStringWithInstanceID(FormatString("splatdatabase alphamap %d texture size doesn't match to other alphamap textures.", i).c_str(), m_Owner.GetInstanceID());
    }
    const size_t resolution = size_t(std::max(m_AlphamapResolution, 1));
    const size_t pixels = resolution * resolution;
    out.clear();
    // Starting from zero means a texture skipped below leaves its layers with no weight.
    out.resize_initialized(pixels * size_t(layers), 0);
    dynamic_array<ColorRGBA32> image(kMemTempAlloc);
    // layers may be fewer than the textures hold, because the bake caps it at kMaxDrawnLayers.
    for (int i = 0; i < int(m_AlphaTextures.size()) && 4 * i < layers; ++i)
    {
        Texture2D* texture = GetAlphamapTexture(i);
        const bool fits = texture != nullptr && size_t(texture->GetDataWidth()) == resolution && size_t(texture->GetDataHeight()) == resolution;
        image.resize_uninitialized(pixels);
        if (!fits || !texture->GetPixels32(0, image.data()))
        {
            ErrorStringWithInstanceID(FormatString("splatdatabase alphamap %d is invalid", i).c_str(), m_Owner.GetInstanceID());
            continue;
        }
        const int channels = std::min(4, layers - 4 * i);
        for (size_t p = 0; p < pixels; ++p)
            for (int c = 0; c < channels; ++c)
                out[p * size_t(layers) + size_t(4 * i + c)] = image[p][c];
    }
}

// A single texture that resolves but isn't readable makes this false. Missing textures don't
// count, and no layers at all gives true.
bool SplatDatabase::SplatPixelsOutliveUpload() const
{
    for (const SplatPrototype& splat : m_Splats)
        if (const Texture2D* texture = ResolveTexture(splat.texture))
            if (!texture->IsReadable())
                return false;
    return true;
}

// True means a bake was attempted. One that gave up early leaves the flag set, so the next call
// tries again.
bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}

// Makes or resizes the base map, prepares a sampler per layer, then sums the weighted layers pixel
// by pixel. Without upload, a new base map stays without an instance ID until UploadBasemap is
// called.
void SplatDatabase::RecalculateBasemap(bool upload)
{
    const int R = std::clamp(m_BaseMapResolution, 1, int(kMaxResolution));
    const int layers = std::min(GetDepth(), int(kMaxDrawnLayers));
    const Vector3f size = m_Owner.GetHeightmap().GetSize();

    // Null on the first bake, and also after the engine has destroyed the base map; both cases
    // make a new one.
    Texture2D* basemap = m_BaseMap.Get();
    if (basemap == nullptr)
    {
        // Made without an instance ID: this may run on the loading thread.
        ClassInfo* info = Object::FindClassInfo(Texture2D::GetClassIDStatic());
        Object* object = info != nullptr && info->factory != nullptr ? info->factory(kMemTexture, kRegisterLater) : nullptr;
        if (object == nullptr)
            return;
        basemap = static_cast<Texture2D*>(object);
        m_BaseMap.Set(basemap);
        basemap->InitTexture(R, R, kBaseMapFormat, Texture2D::kMipmapMask | Texture2D::kNoDeleteOldDataMask, 1, 0);
    }
    else if (basemap->GetDataWidth() != R || basemap->GetDataHeight() != R || basemap->GetTextureFormat() != kBaseMapFormat ||
        !basemap->HasMipMap())
        basemap->Resize(R, R, kBaseMapFormat, true);

    ImageReference target;
    if (!basemap->GetWriteImageReference(&target, 0, 0) || target.GetWidth() != R || target.GetHeight() != R)
    {
        ErrorStringWithInstanceID("Unable to retrieve image reference", m_Owner.GetInstanceID());
        return;
    }

    dynamic_array<SplatSampler> samplers(kMemTempAlloc);
    samplers.resize_initialized(size_t(layers));
    bool linear = false;
    for (int k = 0; k < layers; ++k)
    {
        SplatSampler& sampler = samplers[size_t(k)];
        const SplatPrototype& splat = m_Splats[size_t(k)];
        Texture2D* texture = ResolveTexture(splat.texture);
        if (texture == nullptr)
        {
            ErrorStringWithInstanceID(FormatString("Terrain splat %d is null.", k).c_str(), m_Owner.GetInstanceID());
            sampler.pixels.resize_initialized(1, ColorRGBA32(255, 255, 255, 255));
            continue;
        }
        // One splat texture with a nonzero colour space is enough to mark the whole base map.
        if (texture->GetStoredColorSpace() != 0)
            linear = true;
        const int w = std::max(texture->GetDataWidth(), 1), h = std::max(texture->GetDataHeight(), 1);
        double repeatX = double(size.x) / double(splat.tileSize.x), repeatZ = double(size.z) / double(splat.tileSize.y);
        double offsetX = 0, offsetZ = 0;
        // Base-map pixels per repeat. A terrain of 1000 with tiles of 10 repeats 100 times, so at
        // R = 512 a repeat takes int(5.12) = 5 pixels.
        const int px = std::max(1, ClampToInt(R / repeatX)), pz = std::max(1, ClampToInt(R / repeatZ));
        // Texels per base-map pixel by area; half its log2 is the mip. A 256 x 256 texture at 5 x
        // 5 pixels gives 65536 / 25 = 2621, so mip 5 with 8 x 8 texels.
        const int64_t quotient = int64_t(w) * h / (int64_t(px) * pz);
        int mip = quotient > 0 ? int(0.5 * std::log2(double(quotient))) : 0;
        mip = std::clamp(mip, 0, std::max(texture->CountDataMipmaps() - 1, 0));
        const int minimum = GetMinimumTextureMipSizeForFormat(texture->GetTextureFormat());
        const int mw = std::max(w >> mip, minimum), mh = std::max(h >> mip, minimum);
        sampler.width = uint32_t(mw);
        sampler.height = uint32_t(mh);
        sampler.pixels.resize_initialized(size_t(mw) * size_t(mh), ColorRGBA32(0, 0, 0, 0));
        if (!texture->GetPixels32(mip, sampler.pixels.data()))
        {
            ErrorStringWithInstanceID("Failed to get pixels of splat texture", m_Owner.GetInstanceID());
            // Black adds nothing to the sum, so an unreadable texture drops out, while a missing
            // one counts as white.
            std::fill(sampler.pixels.begin(), sampler.pixels.end(), ColorRGBA32(0, 0, 0, 0));
        }
        offsetX = double(splat.tileOffset.x) / double(size.x) * repeatX * mw * 65536.0;
        offsetZ = double(splat.tileOffset.y) / double(size.z) * repeatZ * mh * 65536.0;
        // Texels per base-map pixel in 16.16: 100 repeats of 8 texels over 512 pixels is 1.5625,
        // or 102400.
        double stepX = repeatX * mw / R * 65536.0, stepZ = repeatZ * mh / R * 65536.0;
        // A zero tile or terrain size: one repeat, no offset.
        if (!FitsFixed(stepX) || !FitsFixed(stepZ) || !FitsFixed(offsetX) || !FitsFixed(offsetZ))
        {
            stepX = double(mw) / R * 65536.0;
            stepZ = double(mh) / R * 65536.0;
            offsetX = offsetZ = 0;
        }
        // Going through int32_t keeps negative values defined, and the mask then wraps them from
        // the far end: an offset of -1 texel in a width of 8 lands on texel 7.
        sampler.stepX = uint32_t(int32_t(stepX));
        sampler.stepZ = uint32_t(int32_t(stepZ));
        sampler.offsetX = uint32_t(int32_t(offsetX));
        sampler.maskX = uint32_t(mw) * 65536u - 1;
        sampler.maskZ = uint32_t(mh) * 65536u - 1;
        // Half a step moves the sample to the middle of the base-map pixel.
        sampler.curZ = (uint32_t(int32_t(offsetZ)) + sampler.stepZ / 2) & sampler.maskZ;
    }
    basemap->SetStoredColorSpaceNoDirtyNoApply(linear ? 1 : 0);

    if (layers == 0)
    {
        for (int y = 0; y < R; ++y)
            memset(target.GetRowPtr(y), 255, size_t(R) * 4);
    }
    else
    {
        dynamic_array<uint8_t> weights(kMemTempAlloc);
        GetSplatMaps(weights, layers);
        // Read after GetSplatMaps, which may have corrected the resolution that weights is laid
        // out by.
        const uint32_t A = uint32_t(std::max(m_AlphamapResolution, 1));
        // Rounded down, so the last pixel still falls inside the alpha map: 512 weights over 1024
        // pixels step by 32768, and pixel 1023 reads column 511.
        const uint32_t controlStep = uint32_t((uint64_t(A) * 65536u) / uint32_t(R));
        uint32_t controlZ = 0;
        for (int z = 0; z < R; ++z)
        {
            for (SplatSampler& sampler : samplers)
            {
                // Each row starts again at the left edge, while curZ carries on from row to row.
                sampler.curX = (sampler.offsetX + sampler.stepX / 2) & sampler.maskX;
                sampler.rowStart = (sampler.curZ >> 16) * sampler.width;
            }
            uint8_t* row = target.GetRowPtr(z);
            uint32_t controlX = 0;
            const size_t controlRow = size_t(controlZ >> 16) * A;
            for (int x = 0; x < R; ++x, controlX += controlStep)
            {
                uint32_t red = 0, green = 0, blue = 0;
                const uint8_t* weight = &weights[(controlRow + (controlX >> 16)) * size_t(layers)];
                for (int k = 0; k < layers; ++k)
                {
                    SplatSampler& sampler = samplers[size_t(k)];
                    const size_t texel = sampler.pixels.size() == 1 ? 0 : size_t(sampler.rowStart + (sampler.curX >> 16));
                    const ColorRGBA32& c = sampler.pixels[texel];
                    sampler.curX = (sampler.curX + sampler.stepX) & sampler.maskX;
                    // Red and blue in one multiply.
                    const uint32_t redBlue = ((uint32_t(c.r) | (uint32_t(c.b) << 16)) * weight[k]) >> 8;
                    // Red's product is at most 255 * 255 = 65025, so it can't carry into blue; the
                    // mask cuts off blue's low bits. Full weight gives 65025 >> 8 = 254, not 255.
                    red += redBlue & 0xff;
                    blue += (redBlue >> 16) & 0xff;
                    green += (uint32_t(c.g) * weight[k]) >> 8;
                }
                // The weights of a pixel may add up to more than 255, so the sums are capped
                // before narrowing.
                row[x * 4 + 0] = uint8_t(std::min(red, 255u));
                row[x * 4 + 1] = uint8_t(std::min(green, 255u));
                row[x * 4 + 2] = uint8_t(std::min(blue, 255u));
                row[x * 4 + 3] = 0;
            }
            for (SplatSampler& sampler : samplers)
                sampler.curZ = (sampler.curZ + sampler.stepZ) & sampler.maskZ;
            controlZ += controlStep;
        }
    }
    // The mips are derived from the level just written, so this comes after the last row and
    // before the upload.
    basemap->RebuildMipMap();
    if (upload)
        UploadBasemap();
    m_BaseMapDirty = false;
}

void SplatDatabase::UploadBasemap()
{
    Texture2D* basemap = m_BaseMap.Get();
    if (basemap == nullptr)
        return;
    if (basemap->GetInstanceID() == 0)
    {
        Object::AllocateInstanceID(basemap);
        // Without this, m_BaseMap would still hold ID 0 for an object that now has one, and Get
        // would return null.
        m_BaseMap.Refresh();
        basemap->SetHideFlags(13);
        basemap->SetWrapMode(kTexWrapClamp);
    }
    basemap->AwakeAfterLoad(0);
}

// Fills gaps in the stored alpha textures and keeps those that resolve. The bake itself is left to
// RecalculateBasemapIfDirty.
void SplatDatabase::AwakeFromLoad(int mode)
{
    if ((mode & 2) != 0)
        return;
    // Counts just the layers that are drawn, whereas SetSplatPrototypes makes textures for every
    // layer.
    const size_t wanted = size_t(CeilQuarter(std::min(GetDepth(), int(kMaxDrawnLayers))));
    // A stored list shorter than the layers grows first.
    if (m_AlphaTextures.size() < wanted)
        m_AlphaTextures.resize_initialized(wanted, PPtr<Texture2D>());
    for (size_t i = 0; i < wanted; ++i)
        if (ResolveTexture(m_AlphaTextures[i]) == nullptr)
            m_AlphaTextures[i] = PPtr<Texture2D>(CreateAlphaTexture(i == 0 ? ColorRGBA(1, 0, 0, 0) : ColorRGBA(0, 0, 0, 0)));
    m_BaseMapDirty = true;
}
