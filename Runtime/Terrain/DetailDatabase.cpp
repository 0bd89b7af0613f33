/*
 * Stores terrain detail densities in a square grid of patches and prepares the geometry and shared
 * texture atlas of the detail prototypes. A patch holds only the layers present in it: slot n of
 * layerIndices owns the nth block of m_PatchSamples x m_PatchSamples bytes in numberOfObjects, and
 * both arrays must grow and shrink together. Reads and writes of a cell rectangle go through
 * WalkRectangle, which cuts it into per-patch ranges. RefreshPrototypes rebuilds the geometry,
 * then either adopts an atlas packed earlier by SetupPreloadedAtlas on the loading thread or packs
 * one itself, and finally moves the uvs into it.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TexturePacking.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const int kHiddenDontSave = 13;
    // SetDetailResolution clamps to these limits and ValidatePatches tests loaded data against
    // them. The minimum also keeps the divisions by m_PatchSamples away from zero.
    const int kMinPatchSamples = 8;
    const int kMaxPatchSamples = 1000;
    const int kMaxPatchCount = 10000;

    const char kZeroResolution[] = "Terrain has zero detail resolution";

    // Goes through the class's factory so that the caller can choose the creation mode, which
    // decides whether the object is registered at once. Null when the class is unknown or has no
    // factory.
    Texture2D* NewAtlasTexture(ObjectCreationMode mode)
    {
        ClassInfo* info = Object::FindClassInfo(Texture2D::GetClassIDStatic());
        Object* object = info != nullptr && info->factory != nullptr ? info->factory(kMemTexture, mode) : nullptr;
        return static_cast<Texture2D*>(object);
    }
}

// Both references are kept, so the terrain data and the tree database must outlive this object.
DetailDatabase::DetailDatabase(TerrainData& owner, TreeDatabase& trees)
    : m_Owner(owner), m_TreeDatabase(trees), m_Patches(kMemTerrain), m_DetailPrototypes(kMemTerrain), m_RandomRotations(kMemTerrain),
      m_Random(0), m_PreloadTextureAtlasData(kMemTerrain), m_AtlasRects(kMemTerrain)
{
}

DetailDatabase::~DetailDatabase()
{
    m_AtlasTexture.Destroy();
}

void DetailDatabase::SetDetailResolution(int resolution, int resolutionPerPatch)
{
    // A resolution per patch of 0 or less divides by the smallest one allowed.
    const int divisor = resolutionPerPatch > 0 ? resolutionPerPatch : kMinPatchSamples;
    // The division drops a remainder: 100 cells at 16 per patch give 6 patches, a real resolution
    // of 96.
    m_PatchCount = std::clamp(resolution / divisor, 0, kMaxPatchCount);
    m_PatchSamples = std::clamp(resolutionPerPatch, kMinPatchSamples, kMaxPatchSamples);
    // Clearing first makes every patch a new one; a resize alone would keep the old densities in
    // the patches that remain.
    m_Patches.clear();
    m_Patches.resize_initialized(size_t(m_PatchCount) * size_t(m_PatchCount));
}

void DetailDatabase::ValidatePatches()
{
    const bool samplesOk = m_PatchSamples >= kMinPatchSamples && m_PatchSamples <= kMaxPatchSamples;
    // The element count is compared in size_t because the other methods index m_Patches from the
    // patch count without a further check.
    if (m_PatchCount < 0 || m_PatchCount > kMaxPatchCount || !samplesOk ||
        m_Patches.size() != size_t(m_PatchCount) * size_t(m_PatchCount))
    {
        // A terrain that simply has no details, with count 0 and no patches, is reset without a
        // message.
        if (m_PatchCount != 0 || !m_Patches.empty())
            ErrorStringWithInstanceID("Terrain detail patches do not match the detail resolution", m_Owner.GetInstanceID());
        m_PatchCount = 0;
        m_PatchSamples = std::clamp(m_PatchSamples, kMinPatchSamples, kMaxPatchSamples);
        m_Patches.clear();
        return;
    }
    // One slot's size in bytes. With 16 samples a block is 256 bytes, so a patch with 3 layers
    // must hold 768. GetLayer and SetLayers compute slot offsets from this and rely on it.
    const size_t block = size_t(m_PatchSamples) * size_t(m_PatchSamples);
    for (DetailPatch& patch : m_Patches)
        if (patch.numberOfObjects.size() != patch.layerIndices.size() * block)
        {
            ErrorStringWithInstanceID("Terrain detail patch densities do not match its layers", m_Owner.GetInstanceID());
            // Both lists are emptied, since either one alone would break the pairing again.
            patch.layerIndices.clear();
            patch.numberOfObjects.clear();
        }
}

// The ranges handed to visit are local to the patch and half open. With 16 samples, xBase 10 and
// width 10, patch 0 gets 10 .. 16 and patch 1 gets 0 .. 4, together the 10 cells asked for. A grid
// without patches visits nothing.
template<class Visit>
void DetailDatabase::WalkRectangle(int xBase, int yBase, int width, int height, Visit visit)
{
    const int s = m_PatchSamples, c = m_PatchCount;
    if (c <= 0 || s <= 0)
        return;
    const int px0 = std::clamp(xBase / s, 0, c - 1), px1 = std::clamp((xBase + width) / s, 0, c - 1);
    const int py0 = std::clamp(yBase / s, 0, c - 1), py1 = std::clamp((yBase + height) / s, 0, c - 1);
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px)
        {
            const int lx0 = std::clamp(xBase - px * s, 0, s - 1), lx1 = std::clamp(xBase + width - px * s, 0, s);
            const int ly0 = std::clamp(yBase - py * s, 0, s - 1), ly1 = std::clamp(yBase + height - py * s, 0, s);
            // The last patch is found from the exclusive end, so a rectangle ending exactly on a
            // border also reaches the patch behind it. Cells 0 .. 16 give px1 = 1, whose local
            // range 0 .. 0 is dropped here.
            if (lx0 >= lx1 || ly0 >= ly1)
                continue;
            visit(m_Patches[size_t(px) + size_t(py) * size_t(c)], lx0, lx1, ly0, ly1, px, py);
        }
}

// Works on whole patches: a layer counts as soon as a touched patch stores it, even if its cells
// inside the rectangle are all 0. Since out may be null, a caller can ask for the number first;
// otherwise out needs room for up to one entry per prototype.
int DetailDatabase::GetSupportedLayers(int xBase, int yBase, int width, int height, int* out)
{
    if (m_PatchCount < 1)
    {
        ErrorStringWithInstanceID(kZeroResolution, m_Owner.GetInstanceID());
        return 0;
    }
    // One flag per prototype. It removes duplicates between patches and yields the ascending
    // order. Stored layer bytes with no prototype behind them are skipped.
    dynamic_array<uint8_t> present(m_DetailPrototypes.size(), 0, kMemTempAlloc);
    WalkRectangle(xBase, yBase, width, height, [&](DetailPatch& patch, int, int, int, int, int, int) {
        for (uint8_t layer : patch.layerIndices)
            if (layer < present.size())
                present[layer] = 1;
    });
    int count = 0;
    for (size_t i = 0; i < present.size(); ++i)
        if (present[i] != 0)
        {
            if (out != nullptr)
                out[count] = int(i);
            ++count;
        }
    return count;
}

// The layer is not range-checked: it is compared as an int with the stored bytes, so -1 or 300
// matches no slot and out stays as it was. Out must hold width x height values.
void DetailDatabase::GetLayer(int xBase, int yBase, int width, int height, int layer, int* out)
{
    if (m_PatchCount <= 0)
    {
        ErrorStringWithInstanceID(kZeroResolution, m_Owner.GetInstanceID());
        return;
    }
    const int s = m_PatchSamples;
    WalkRectangle(xBase, yBase, width, height, [&](DetailPatch& patch, int lx0, int lx1, int ly0, int ly1, int px, int py) {
        for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
        {
            if (patch.layerIndices[slot] != layer)
                continue;
            const uint8_t* densities = patch.numberOfObjects.data() + slot * size_t(s) * size_t(s);
            // Patch-local cells become positions in the rectangle: with 16 samples and xBase 10,
            // local column 2 of patch 1 goes to 16 + 2 - 10 = 8.
            for (int ly = ly0; ly < ly1; ++ly)
                for (int lx = lx0; lx < lx1; ++lx)
                    out[(px * s + lx - xBase) + (py * s + ly - yBase) * width] = densities[ly * s + lx];
        }
    });
}

void DetailDatabase::SetLayers(int xBase, int yBase, int width, int height, int layer, const int* data)
{
    // A negative layer would be stored as another prototype's byte.
    if (layer < 0 || size_t(layer) >= m_DetailPrototypes.size())
    {
        ErrorStringWithInstanceID("Detail index out of bounds in DetailDatabase.SetLayers", m_Owner.GetInstanceID());
        return;
    }
    if (m_PatchCount <= 0)
    {
        ErrorStringWithInstanceID(kZeroResolution, m_Owner.GetInstanceID());
        return;
    }
    const int s = m_PatchSamples;
    const size_t block = size_t(s) * size_t(s);
    WalkRectangle(xBase, yBase, width, height, [&](DetailPatch& patch, int lx0, int lx1, int ly0, int ly1, int px, int py) {
        // Finds the layer's slot. Ending at the size of the list means that the patch does not
        // hold the layer yet, and that number is then the index of the slot appended below.
        size_t slot = 0;
        while (slot < patch.layerIndices.size() && patch.layerIndices[slot] != layer)
            ++slot;
        if (slot == patch.layerIndices.size())
        {
            patch.layerIndices.push_back(uint8_t(layer));
            // A new block starts at zero, so cells of the patch outside the rectangle read as
            // empty.
            patch.numberOfObjects.resize_initialized(patch.numberOfObjects.size() + block, 0);
        }
        // Taken only after the resize, which may move the bytes.
        uint8_t* densities = patch.numberOfObjects.data() + slot * block;
        for (int ly = ly0; ly < ly1; ++ly)
            for (int lx = lx0; lx < lx1; ++lx)
            {
                const uint8_t value = uint8_t(std::clamp(data[(px * s + lx - xBase) + (py * s + ly - yBase) * width], 0, 255));
                // Writing the same value again leaves the patch clean, so its users need not
                // rebuild it.
                if (densities[ly * s + lx] != value)
                {
                    densities[ly * s + lx] = value;
                    patch.dirty = true;
                }
            }
        // Looks at the whole block, not just the rectangle, since other cells may still use the
        // layer. Dropping a block of zeros also undoes a slot that was added above for nothing but
        // zeros, and it lets IsPatchEmpty judge by the array's size. The densities pointer is not
        // valid after the erase.
        if (std::all_of(densities, densities + block, [](uint8_t d) { return d == 0; }))
        {
            patch.layerIndices.erase(patch.layerIndices.begin() + slot);
            patch.numberOfObjects.erase(patch.numberOfObjects.begin() + slot * block, patch.numberOfObjects.begin() + (slot + 1) * block);
        }
    });
    m_Owner.NotifyUsers(kDetailsChanged);
    ResetDirtyDetails();
}

void DetailDatabase::ResetDirtyDetails()
{
    for (DetailPatch& patch : m_Patches)
        patch.dirty = false;
}

// Needs no scan of the densities because SetLayers removes layers that have become all zero.
bool DetailDatabase::IsPatchEmpty(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return false;
    return m_Patches[size_t(x) + size_t(y) * size_t(m_PatchCount)].numberOfObjects.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return false;
    return m_Patches[size_t(x) + size_t(y) * size_t(m_PatchCount)].dirty;
}

// The flag starts out true, so the first call builds the prototypes even if nobody has marked them
// dirty.
void DetailDatabase::RefreshPrototypesIfDirty()
{
    if (m_PrototypesDirty)
        RefreshPrototypes();
}

// Fills in the geometry of one instance, with uvs still relative to the prototype's own texture,
// and returns that texture for the atlas. A prototype that is turned down returns null and is left
// without vertices or triangles, because those are cleared before any check.
Texture2D* DetailDatabase::SetupPrototypeGeometry(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
    Kesto::GameObject* prefab = prototype.prototype;
    if (prototype.usePrototypeMesh != 0 && prefab != nullptr)
    {
        Renderer* renderer = static_cast<Renderer*>(prefab->QueryComponentDerivedFrom(Renderer::GetClassIDStatic()));
        MeshFilter* filter = static_cast<MeshFilter*>(prefab->QueryComponentDerivedFrom(MeshFilter::GetClassIDStatic()));
        // Exactly one material is required, as a prototype has just one texture and one rectangle
        // in the atlas.
        if (renderer == nullptr || renderer->GetMaterialCount() != 1 || filter == nullptr)
            return nullptr;
        Kesto::Material* material = renderer->GetMaterial(0);
        Mesh* mesh = filter->GetSharedMesh();
        if (material == nullptr || mesh == nullptr)
            return nullptr;
        const uint32_t count = mesh->GetVertexCount();
        const uint32_t channels = mesh->GetAvailableChannels();
        // Without a first uv set there would be nothing to map into the atlas.
        if (count == 0 || (channels & (1u << kShaderChannelTexCoord0)) == 0)
            return nullptr;
        Mesh::TemporaryIndexContainer indices;
        mesh->GetTriangles(indices);
        if (indices.empty())
            return nullptr;
        dynamic_array<Vector3f> vertices(count, Vector3f(0, 0, 0), kMemTerrain);
        mesh->GetVertices(vertices.data());
        dynamic_array<Vector2f> uvs(count, Vector2f(0, 0), kMemTerrain);
        mesh->GetUv(0, uvs.data());
        // White is the neutral value for a mesh without vertex colors; a color channel overwrites
        // it.
        prototype.colors.resize_initialized(count, ColorRGBA32(255, 255, 255, 255));
        if ((channels & (1u << kShaderChannelColor)) != 0)
            mesh->GetColors32(prototype.colors.data());
        prototype.normals.resize_initialized(count, Vector3f(0, 1, 0));
        StrideIterator<Vector3f> normals = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        if ((channels & (1u << kShaderChannelNormal)) != 0 && !normals.IsNull())
            for (uint32_t i = 0; i < count; ++i)
                prototype.normals[i] = normals[i];
        prototype.triangles.reserve(indices.size());
        for (uint32_t index : indices)
            prototype.triangles.push_back(uint16_t(index));
        // Swapped in only now that every check has passed, and without another copy.
        prototype.vertices.swap(vertices);
        prototype.uvs.swap(uvs);
        const FastPropertyName mainTex = ShaderPropertyID("_MainTex");
        Texture* texture = material->GetTexture(mainTex);
        // Null for a texture that is not two-dimensional. The geometry stays, but the prototype
        // brings nothing to the atlas.
        return dynamic_cast<Texture2D*>(texture);
    }
    Texture2D* texture = prototype.prototypeTexture;
    // A mesh prototype without a prefab does not fall back to the quad; it ends with null below.
    if (prototype.usePrototypeMesh == 0 && texture != nullptr)
    {
        // A quad of unit size, centered in x and standing on y = 0, so scaling it keeps its foot
        // on the ground. The colors follow the same corner order: dark with alpha 0 at the foot,
        // white with alpha 255 at the top.
        const Vector3f vertices[4] = { Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0) };
        const ColorRGBA32 dark(160, 160, 160, 0), light(255, 255, 255, 255);
        const ColorRGBA32 colors[4] = { dark, light, light, dark };
        const Vector2f uvs[4] = { Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0) };
        const uint16_t triangles[6] = { 0, 1, 2, 2, 3, 0 };
        prototype.vertices.assign(vertices, vertices + 4);
        prototype.colors.assign(colors, colors + 4);
        prototype.uvs.assign(uvs, uvs + 4);
        prototype.triangles.assign(triangles, triangles + 6);
        // A quad has no normals of its own: it faces up, as the grass does.
        prototype.normals.clear();
        prototype.normals.resize_initialized(4, Vector3f(0, 1, 0));
        return texture;
    }
    return nullptr;
}

// Maps 0 .. 1 into each prototype's rectangle: with x 0.5 and width 0.25, u = 1 becomes 0.75. It
// changes the uvs in place, so it may run only once on freshly built geometry; a second run would
// shrink them again. Rects needs one entry per prototype.
void DetailDatabase::RemapUvs(const Rectf* rects)
{
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
        for (Vector2f& uv : m_DetailPrototypes[i].uvs)
            uv = Vector2f(rects[i].x + uv.x * rects[i].width, rects[i].y + uv.y * rects[i].height);
}

void DetailDatabase::RefreshPrototypes()
{
    const size_t count = m_DetailPrototypes.size();
    // Kept in prototype order, nulls included, so that rectangle i belongs to prototype i.
    dynamic_array<Texture2D*> textures(count, nullptr, kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
        textures[i] = SetupPrototypeGeometry(m_DetailPrototypes[i]);

    Texture2D* atlas = m_AtlasTexture.Get();
    // An instance id of 0 marks an atlas that was made on the loading thread and not registered
    // yet. It is usable only if it has a rectangle for each prototype; after a failed packing the
    // list is empty and the atlas is replaced instead.
    if (atlas != nullptr && atlas->GetInstanceID() == 0 && m_AtlasRects.size() == count)
    {
        // Packed on the loading thread: give it its place among the objects and upload it.
        Object::AllocateInstanceID(atlas);
        m_AtlasTexture.Refresh();
        atlas->SetHideFlags(kHiddenDontSave);
        atlas->SetWrapMode(kTexWrapClamp);
        RemapUvs(m_AtlasRects.data());
        atlas->AwakeAfterLoad(0);
    }
    else
    {
        if (atlas != nullptr && atlas->GetInstanceID() == 0)
            m_AtlasTexture.Destroy();
        // Read again, because the Destroy above may have emptied the holder. An atlas that is
        // already registered is kept and packed anew.
        atlas = m_AtlasTexture.Get();
        if (atlas == nullptr)
        {
            Object* object = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
            atlas = static_cast<Texture2D*>(object);
            if (atlas != nullptr)
            {
                atlas->Reset();
                atlas->AwakeAfterLoad(4);
                atlas->SetHideFlags(kHiddenDontSave);
                // Only a small starting image; packing replaces it.
                atlas->InitTexture(2, 2, Texture2D::kFormatARGB32, Texture2D::kMipmapMask, 1, 0);
                atlas->SetWrapMode(kTexWrapClamp);
                m_AtlasTexture.Set(atlas);
            }
        }
        m_AtlasRects.clear();
        m_AtlasRects.resize_initialized(count, Rectf());
        // If packing fails, the uvs keep their original range and the rectangles stay at their
        // defaults.
        if (atlas != nullptr && count != 0 &&
            PackTextureAtlas(atlas, kAtlasMaxSize, int(count), textures.data(), m_AtlasRects.data(), 0, true, false))
            RemapUvs(m_AtlasRects.data());
    }
    // Cleared even when packing failed, so nothing is tried again until the prototypes are marked
    // dirty or set anew.
    m_PrototypesDirty = false;
}

void DetailDatabase::SetupPreloadedAtlas()
{
    const size_t count = m_PreloadTextureAtlasData.size();
    if (count == 0)
        return;
    dynamic_array<Texture2D*> textures(count, nullptr, kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
    {
        Object* object = Object::FindOrLoadObjectThreaded(m_PreloadTextureAtlasData[i].GetInstanceID());
        textures[i] = dynamic_cast<Texture2D*>(object);
        // The main thread's upload frees an unreadable texture's pixels, maybe meanwhile: its
        // atlas is packed on the main thread (RefreshPrototypes).
        if (textures[i] == nullptr || !textures[i]->IsReadable())
            return;
    }
    // The old atlas goes only after every texture has passed, so the early returns above leave it
    // in place.
    m_AtlasTexture.Destroy();
    // Registration is put off, which leaves the instance id at 0; RefreshPrototypes recognizes the
    // atlas by that.
    Texture2D* atlas = NewAtlasTexture(kRegisterLater);
    if (atlas == nullptr)
        return;
    atlas->Reset();
    m_AtlasTexture.Set(atlas);
    m_AtlasRects.clear();
    m_AtlasRects.resize_initialized(count, Rectf());
    // Without rectangles RefreshPrototypes will not adopt this atlas unless there are no
    // prototypes; it destroys it and packs again.
    if (!PackTextureAtlas(atlas, kAtlasMaxSize, int(count), textures.data(), m_AtlasRects.data(), 0, false, false))
        m_AtlasRects.clear();
    // Its loading-thread awake step queues it for the main thread's upload, which reads the image:
    // only once packing has stopped replacing it.
    atlas->AwakeOnLoadingThread();
}

// Refreshes before telling the users, so that they find the new geometry and atlas. The patches
// are not touched: their layer bytes now refer to whatever prototype stands at the same index.
void DetailDatabase::SetDetailPrototypes(const dynamic_array<DetailPrototype>& prototypes)
{
    m_DetailPrototypes = prototypes;
    RefreshPrototypes();
    m_Owner.NotifyUsers(kReloadEverything);
}

// Logs an error and changes neither the prototypes nor the patches.
void DetailDatabase::RemoveDetailPrototype(int)
{
    ErrorStringWithInstanceID("only implemented in editor", m_Owner.GetInstanceID());
}

// Adding 1 to the tint makes 255 neutral without a division: 200 x 256 >> 8 = 200, while a tint of
// 127 gives 200 x 128 >> 8 = 100 and a tint of 0 gives 0. Alpha is treated like the other
// channels. The offset applies to the destination only; the source is read from its start.
void ModulateVertexColors(const ColorRGBA32* source, ColorRGBA32* destination, const ColorRGBA32& tint, int first, int count)
{
    for (int i = 0; i < count; ++i)
    {
        ColorRGBA32 c = source[i];
        for (int k = 0; k < 4; ++k)
            c[k] = uint8_t((uint32_t(c[k]) * (uint32_t(tint[k]) + 1)) >> 8);
        destination[first + i] = c;
    }
}
