#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/DetailRandom.h"
#include "Runtime/Terrain/OwnedObject.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;
class TerrainData;

enum DetailRenderMode
{
    kDetailBillboard = 0,    // camera-facing quads expanded in the shader
    kDetailMeshLit = 1,      // rotated, scaled prototype geometry with its own normals
    kDetailMeshGrass = 2,    // the same with the terrain's normal
    kDetailRenderModeCount = 3,
};

struct DetailPatch
{
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // A density changed since the users were last told; not stored.
    bool dirty = false;
    dynamic_array<uint8_t> layerIndices;
    dynamic_array<uint8_t> numberOfObjects;

    static const char* GetTypeString() { return "DetailPatch"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(layerIndices, "layerIndices");
        transfer.Align();
        transfer.Transfer(numberOfObjects, "numberOfObjects");
        transfer.Align();
    }
};

struct DetailPrototype
{
    PPtr<Kesto::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1;
    float maxWidth = 2;
    float minHeight = 1;
    float maxHeight = 2;
    float noiseSpread = 10;
    float bendFactor = 1;
    ColorRGBA healthyColor = ColorRGBA(67 / 255.0f, 249 / 255.0f, 42 / 255.0f, 1);
    ColorRGBA dryColor = ColorRGBA(205 / 255.0f, 188 / 255.0f, 26 / 255.0f, 1);
    float lightmapFactor = 1;
    int32_t renderMode = 2;
    int32_t usePrototypeMesh = 0;
    // Run time: the geometry of one instance, its uvs already in the atlas.
    dynamic_array<Vector3f> vertices;
    dynamic_array<Vector3f> normals;
    dynamic_array<Vector2f> uvs;
    dynamic_array<ColorRGBA32> colors;
    dynamic_array<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor");
        transfer.Transfer(dryColor, "dryColor");
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

// The grass and detail objects of a terrain: a square grid of patches holding one density byte
// per cell and prototype, the prototypes with their run-time geometry and texture atlas, and the
// waving-grass settings. The tree database's two lists are stored among its fields.
class DetailDatabase
{
public:
    enum { kMaxPatchVertices = 50000, kAtlasMaxSize = 2048 };

    DetailDatabase(TerrainData& owner, TreeDatabase& trees);
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    dynamic_array<DetailPatch>& GetPatches() { return m_Patches; }
    dynamic_array<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    const dynamic_array<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    const ColorRGBA& GetWavingGrassTint() const { return m_WavingGrassTint; }
    void SetWavingGrassTint(const ColorRGBA& tint) { m_WavingGrassTint = tint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    void SetWavingGrassStrength(float value) { m_WavingGrassStrength = value; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    void SetWavingGrassAmount(float value) { m_WavingGrassAmount = value; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    void SetWavingGrassSpeed(float value) { m_WavingGrassSpeed = value; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    int GetResolution() const { return m_PatchCount * m_PatchSamples; }
    int GetResolutionPerPatch() const { return m_PatchSamples; }
    dynamic_array<PPtr<Texture2D> >& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    Texture2D* GetAtlasTexture() const { return m_AtlasTexture.Get(); }
    const dynamic_array<Rectf>& GetAtlasRects() const { return m_AtlasRects; }

    // After a load: a grid whose patch list does not match its patch count is emptied, and a patch
    // whose densities do not fill its slots loses them (both logged).
    void ValidatePatches();
    // A new grid of empty patches; every density is lost.
    void SetDetailResolution(int resolution, int resolutionPerPatch);
    // The prototypes present in a cell rectangle: their number, and their indices in ascending
    // order when out is given.
    int GetSupportedLayers(int xBase, int yBase, int width, int height, int* out);
    // The densities of one prototype in a cell rectangle, row by row; cells without it are left.
    void GetLayer(int xBase, int yBase, int width, int height, int layer, int* out);
    // Writes the densities (clamped to 0..255) of one prototype; the users are told while the
    // changed patches are still dirty.
    void SetLayers(int xBase, int yBase, int width, int height, int layer, const int* data);
    void ResetDirtyDetails();
    // False for patches outside the grid.
    bool IsPatchEmpty(int x, int y) const;
    bool IsPatchDirty(int x, int y) const;

    void SetDirty() { m_PrototypesDirty = true; }
    void SetDetailPrototypesDirty() { m_PrototypesDirty = true; }
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }
    void RefreshPrototypesIfDirty();
    // The geometry of every prototype and the atlas of their textures.
    void RefreshPrototypes();
    void SetDetailPrototypes(const dynamic_array<DetailPrototype>& prototypes);
    void RemoveDetailPrototype(int index);
    // Loading thread: packs the stored atlas textures without uploading them, when all are readable
    // (else RefreshPrototypes packs them on the main thread).
    void SetupPreloadedAtlas();

    // The mesh of every instance of the patch drawn in one render mode; null when it would be empty.
    Mesh* BuildMesh(int x, int y, const Vector3f& size, int renderMode, float density);
    void CountMeshSize(const DetailPatch& patch, int renderMode, float density, int& vertexCount, int& indexCount) const;
    void FillMesh(Mesh& mesh, int x, int y, const Vector3f& size, int renderMode, float density, int vertexCount, int indexCount);

    static const char* GetTypeString() { return "DetailDatabase"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Calls visit(patch, lx0, lx1, ly0, ly1, px, py) for every patch the cell rectangle meets.
    template<class Visit>
    void WalkRectangle(int xBase, int yBase, int width, int height, Visit visit);
    Texture2D* SetupPrototypeGeometry(DetailPrototype& prototype);
    void RemapUvs(const Rectf* rects);
    bool CountsFor(int layer, int renderMode) const;

    TerrainData& m_Owner;
    TreeDatabase& m_TreeDatabase;
    dynamic_array<DetailPatch> m_Patches;
    dynamic_array<DetailPrototype> m_DetailPrototypes;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    dynamic_array<Vector3f> m_RandomRotations;
    ColorRGBA m_WavingGrassTint = ColorRGBA(0.7f, 0.6f, 0.5f, 0);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    DetailRandom m_Random;
    dynamic_array<PPtr<Texture2D> > m_PreloadTextureAtlasData;
    OwnedObject<Texture2D> m_AtlasTexture;
    dynamic_array<Rectf> m_AtlasRects;
    bool m_PrototypesDirty = true;
};

// destination[first + i] = source[i] with each channel c turned into (c x (t + 1)) >> 8.
void ModulateVertexColors(const ColorRGBA32* source, ColorRGBA32* destination, const ColorRGBA32& tint, int first, int count);

template<class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.Transfer(m_RandomRotations, "m_RandomRotations");
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    transfer.Transfer(m_TreeDatabase.GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_TreeDatabase.GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}
