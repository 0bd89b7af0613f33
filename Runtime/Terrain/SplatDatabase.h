#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Terrain/OwnedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class TerrainData;

// The texture a terrain reference names, resolved on the main or the loading thread; null for
// none or for an object of another class.
Texture2D* ResolveTerrainTexture(const PPtr<Texture2D>& reference);

// One texture layer of a terrain: the world size of one repeat and its offset.
struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15, 15);
    Vector2f tileOffset = Vector2f(0, 0);

    static const char* GetTypeString() { return "SplatPrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize");
        transfer.Transfer(tileOffset, "tileOffset");
    }
};

// The texture layers of a terrain: prototypes, alpha maps of four layer weights each (red,
// green, blue, alpha) and the base map, the layers blended once for distant patches.
class SplatDatabase
{
public:
    // A terrain draws at most 32 passes of four layers: layers past 128 get no alpha map at load
    // and no part in the base map.
    enum { kAlphaMapFormat = 5, kBaseMapFormat = 4, kMinResolution = 16, kMaxResolution = 2048, kMaxDrawnLayers = 128 };

    explicit SplatDatabase(TerrainData& owner);
    ~SplatDatabase();

    void SetSplatPrototypes(const dynamic_array<SplatPrototype>& splats);
    const dynamic_array<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    int GetDepth() const { return int(m_Splats.size()); }
    Texture2D* GetAlphamapTexture(int index) const;
    int GetAlphamapTextureCount() const { return int(m_AlphaTextures.size()); }
    dynamic_array<PPtr<Texture2D> >& GetAlphaTextures() { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetAlphamapResolution(int resolution);
    void SetBaseMapResolution(int resolution);
    void SetBasemapDirty(bool dirty) { m_BaseMapDirty = dirty; }
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    Texture2D* GetBasemap() const { return m_BaseMap.Get(); }

    // Weights of a rectangle, out[(j x width + i) x layers + layer]; a rectangle outside the
    // alpha-map resolution is refused with an error and nothing is read or written.
    bool GetAlphamaps(int x, int y, int width, int height, float* out) const;
    bool SetAlphamaps(int x, int y, int width, int height, const float* values);
    // Every weight as a byte, out[pixel x layers + layer].
    void GetSplatMaps(dynamic_array<uint8_t>& out) { GetSplatMaps(out, GetDepth()); }

    bool RecalculateBasemapIfDirty();
    void RecalculateBasemap(bool upload);
    // Whether every splat texture keeps its pixels after its upload (readable, or missing): only
    // then may the base map be built beside the main thread, whose upload frees the pixels of the
    // others.
    bool SplatPixelsOutliveUpload() const;
    void UploadBasemap();
    void AwakeFromLoad(int mode);

    static const char* GetTypeString() { return "SplatDatabase"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // False, with an error, for a rectangle outside the alpha-map resolution.
    bool RectangleInside(int x, int y, int width, int height) const;
    // The weights of the first `layers` layers, out[pixel x layers + layer].
    void GetSplatMaps(dynamic_array<uint8_t>& out, int layers);
    Texture2D* CreateAlphaTexture(const ColorRGBA& fill);
    bool FillAlphaTexture(Texture2D& texture, const ColorRGBA& fill);
    void DestroyBasemap();

    dynamic_array<SplatPrototype> m_Splats;
    dynamic_array<PPtr<Texture2D> > m_AlphaTextures;
    OwnedObject<Texture2D> m_BaseMap;
    TerrainData& m_Owner;
    int32_t m_AlphamapResolution;
    int32_t m_BaseMapResolution;
    bool m_BaseMapDirty;
};

template<class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    // Stored resolutions obey the setters' range, so that no read sizes a map past it.
    if (transfer.IsReading())
    {
        m_AlphamapResolution = m_AlphamapResolution < kMinResolution ? kMinResolution : m_AlphamapResolution > kMaxResolution ? kMaxResolution : m_AlphamapResolution;
        m_BaseMapResolution = m_BaseMapResolution < kMinResolution ? kMinResolution : m_BaseMapResolution > kMaxResolution ? kMaxResolution : m_BaseMapResolution;
    }
}
