/*
 * Draws one terrain as a quadtree of patches whose detail follows the camera. RenderStep1 chooses
 * the patches, RenderStep2 splits those too coarse for their neighbours, and RenderStep3 brings
 * the meshes up to date and queues them. The steps have to run in this order, and linked terrains
 * should all finish one step before the next begins, as steps 2 and 3 look into the neighbours'
 * trees. Each node keeps its mode from the last step 3 beside the current one, which tells which
 * meshes can stay.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    // Neighbour direction i: 0 is (x - 1, y), 1 (x + 1, y), 2 (x, y + 1), 3 (x, y - 1).
    const int kNeighborDX[4] = { -1, 1, 0, 0 };
    const int kNeighborDY[4] = { 0, 0, 1, -1 };
}

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_Top(nullptr), m_Right(nullptr), m_Bottom(nullptr), m_Left(nullptr), m_Scale(1, 1, 1), m_Quadtree(kMemTerrain), m_Levels(0),
      m_SplatMaterials(nullptr), m_Position(position), m_CastShadows(false), m_CameraPosition(0, 0, 0), m_MaximumLevel(0),
      m_ErrorFactor(0), m_BaseMapDistanceSquared(0), m_Layer(0), m_Camera(nullptr), m_BaseMapMaterial(nullptr), m_PassCount(0),
      m_PassMaterials(nullptr), m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex)
{
    m_SplatMaterials = KESTO_NEW(SplatMaterials, kMemTerrain)(terrainData);
    BuildQuadtree();
}

TerrainRenderer::~TerrainRenderer()
{
    DestroyAllMeshes();
    KESTO_DELETE(m_SplatMaterials, kMemTerrain);
}

TerrainData* TerrainRenderer::GetTerrainData() const
{
    return m_TerrainData;
}

// Lays the levels out in one flat array, finest first and root last. Existing meshes must be
// destroyed beforehand, since clearing the array drops the nodes that hold them.
void TerrainRenderer::BuildQuadtree()
{
    m_BuiltFrom = m_TerrainData;
    m_Quadtree.clear();
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
    {
        m_Levels = 0;
        return;
    }
    const Heightmap& heightmap = data->GetHeightmap();
    m_Scale = heightmap.GetScale();
    m_Levels = heightmap.GetLevels();
    // The root has the last index, so one more is the node count: 16 + 4 + 1 = 21 with m_Levels at
    // 2.
    m_Quadtree.resize_initialized(size_t(heightmap.GetPatchIndex(0, 0, m_Levels)) + 1, QuadTreeNode());
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < count; ++x)
            {
                QuadTreeNode& node = Node(x, y, level);
                node.x = x;
                node.y = y;
                node.level = level;
                node.error = heightmap.GetPatchError(x, y, level);
                node.bounds = heightmap.GetPatchBounds(x, y, level);
                // Moved into world space, where the camera position is; the extent needs no change
                // because the terrain is only shifted.
                node.bounds.GetCenter() += m_Position;
            }
    }
}

// Skips the finer levels, then counts row by row: with m_Levels at 2, node (1, 0) of level 1 is at
// 16 + 1 = 17. The coordinates must lie inside the level.
TerrainRenderer::QuadTreeNode& TerrainRenderer::Node(int x, int y, int level)
{
    int index = 0;
    for (int l = 0; l < level; ++l)
        index += 1 << (2 * (m_Levels - l));
    return m_Quadtree[size_t(index + x + y * (1 << (m_Levels - level)))];
}

// Also finds a patch just over the edge, in a linked terrain: if both have 2 levels, x = -1 on
// level 0 becomes column 3 of the left one. The owner is set only on success; callers need it to
// look up the node's parent in the right tree.
TerrainRenderer::QuadTreeNode* TerrainRenderer::GetNode(int x, int y, int level, TerrainRenderer** owner)
{
    if (level < 0)
        return nullptr;
    TerrainRenderer* renderer = this;
    while (renderer != nullptr && renderer->m_Levels >= level && !renderer->m_Quadtree.empty())
    {
        const int size = 1 << (renderer->m_Levels - level);
        if (x >= 0 && x < size && y >= 0 && y < size)
        {
            if (owner != nullptr)
                *owner = renderer;
            return &renderer->Node(x, y, level);
        }
        if (x == -1 && renderer->m_Left != nullptr)
        {
            renderer = renderer->m_Left;
            x = (1 << (renderer->m_Levels - level)) - 1;
        }
        else if (x == size && renderer->m_Right != nullptr)
        {
            renderer = renderer->m_Right;
            x = 0;
        }
        else if (y == size && renderer->m_Top != nullptr)
        {
            renderer = renderer->m_Top;
            y = 0;
        }
        else if (y == -1 && renderer->m_Bottom != nullptr)
        {
            renderer = renderer->m_Bottom;
            y = (1 << (renderer->m_Levels - level)) - 1;
        }
        else
            return nullptr;
        // A neighbour with fewer levels, or a wrapped coordinate still outside, ends the walk.
        if (renderer->m_Levels < level)
            return nullptr;
    }
    return nullptr;
}

// Bit 0 of the index picks the column and bit 1 the row: child 3 of node (1, 0) is (3, 1), one
// level finer.
TerrainRenderer::QuadTreeNode* TerrainRenderer::Child(const QuadTreeNode& node, int index)
{
    if (node.level == 0)
        return nullptr;
    return &Node(node.x * 2 + (index & 1), node.y * 2 + (index >> 1), node.level - 1);
}

// The links are neither owned nor mirrored: the other terrain needs its own call, and a link must
// be reset before its renderer is destroyed.
void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

// Adds up how far the camera lies beyond the box on each axis: with centre 0, extent 8 and camera
// 11 an axis adds 3 * 3 = 9. Inside the box the result is 0.
float TerrainRenderer::SquaredDistanceToBounds(const AABB& bounds) const
{
    float d2 = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float delta = std::fabs(m_CameraPosition[axis] - bounds.GetCenter()[axis]) - bounds.GetExtent()[axis];
        if (delta > 0)
            d2 += delta * delta;
    }
    return d2;
}

void TerrainRenderer::RenderStep1(Camera& camera, int maximumLevel, float tolerance, float baseMapDistance)
{
    // Selection goes no finer than this level, so 0 allows full detail and m_Levels draws the
    // terrain as one patch.
    m_MaximumLevel = std::clamp(maximumLevel, 0, m_Levels);
    m_CameraPosition = camera.GetPosition();
    // Half the field of view in radians: a patch of error e at distance d then passes
    // e x factor < d exactly when it projects to fewer pixels than the tolerance.
    const double halfFov = double(camera.GetFov()) * 0.5 / 360.0 * 2.0 * 3.14159265358979323846;
    const double nearClip = camera.GetNear();
    const double first = nearClip / std::fabs(nearClip * std::tan(halfFov));
    const float viewportHeight = camera.GetScreenViewportRect().height;
    // The value in first is 1 / tan(halfFov). With a 90 degree view, a height of 1000 pixels and a
    // tolerance of 5, the factor is 1000 / 10 = 100, so a patch with an error of 0.5 is drawn
    // unsplit beyond 50 units.
    m_ErrorFactor = float(first / ((double(tolerance) * 2.0) / double(viewportHeight)));
    m_BaseMapDistanceSquared = baseMapDistance * baseMapDistance;
    if (!m_Quadtree.empty())
        Select(m_Quadtree.back());
}

// May stop at a child that is already not drawn, because nothing below such a node is drawn.
// previousMode is left alone, so step 3 can still find the meshes to free.
void TerrainRenderer::MarkDescendantsNotDrawn(QuadTreeNode& node)
{
    for (int i = 0; i < 4; ++i)
        if (QuadTreeNode* child = Child(node, i))
            if (child->mode != kNotDrawn)
            {
                child->mode = kNotDrawn;
                MarkDescendantsNotDrawn(*child);
            }
}

void TerrainRenderer::Select(QuadTreeNode& node)
{
    const float d2 = SquaredDistanceToBounds(node.bounds);
    // An infinite error makes the limit infinite, which no distance exceeds; the level tests still
    // end the descent.
    const float limit = node.error * m_ErrorFactor;
    // An error still delayed (infinite) always splits.
    if (d2 > limit * limit || node.level == m_MaximumLevel || node.level == 0)
    {
        node.mode = kDrawn;
        node.useSplatMaterials = d2 < m_BaseMapDistanceSquared;
        MarkDescendantsNotDrawn(node);
        return;
    }
    node.mode = kSplit;
    for (int i = 0; i < 4; ++i)
        Select(*Child(node, i));
}

void TerrainRenderer::RenderStep2()
{
    if (!m_Quadtree.empty())
        Step2Recurse(m_Quadtree.back());
}

// Lets a drawn patch border one a single level coarser, but no more. If the neighbour of equal
// size and its parent are both not drawn, something at least two levels coarser covers that place
// and has to be split.
void TerrainRenderer::Step2Recurse(QuadTreeNode& node)
{
    if (node.mode == kSplit)
    {
        for (int i = 0; i < 4; ++i)
            Step2Recurse(*Child(node, i));
        return;
    }
    if (node.mode != kDrawn)
        return;
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainRenderer* owner = nullptr;
        QuadTreeNode* neighbor = GetNode(node.x + kNeighborDX[direction], node.y + kNeighborDY[direction], node.level, &owner);
        if (neighbor == nullptr || neighbor->mode != kNotDrawn || neighbor->level == owner->m_Levels)
            continue;
        QuadTreeNode& parent = owner->Node(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1);
        if (parent.mode == kNotDrawn)
            owner->ForceSplit(parent);
    }
}

// Gets a node drawn by splitting its parent, first doing the same for the parent if that is not
// drawn either. A level 1 node under a drawn level 2 node thus appears with its three siblings.
void TerrainRenderer::ForceSplit(QuadTreeNode& node)
{
    if (node.level >= m_Levels)
        return;
    QuadTreeNode& parent = Node(node.x / 2, node.y / 2, node.level + 1);
    if (parent.mode == kNotDrawn)
        ForceSplit(parent);
    if (parent.mode != kDrawn)
        return;
    for (int i = 0; i < 4; ++i)
    {
        QuadTreeNode& child = *Child(parent, i);
        child.mode = kDrawn;
        child.useSplatMaterials = SquaredDistanceToBounds(child.bounds) < m_BaseMapDistanceSquared;
        MarkDescendantsNotDrawn(child);
    }
    // Must be set before the neighbours are examined below, as that pass reads the modes. The new,
    // finer patches can in turn force splits beside them, also in linked terrains.
    parent.mode = kSplit;
    for (int i = 0; i < 4; ++i)
        Step2Recurse(*Child(parent, i));
}

// A set bit means no neighbour, or one at the same or a finer level; a clear bit marks a coarser
// one. With only the neighbour at x - 1 coarser, the mask is 2 + 4 + 8 = 14.
int TerrainRenderer::GetStitchMask(const QuadTreeNode& node)
{
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        const QuadTreeNode* neighbor = GetNode(node.x + kNeighborDX[direction], node.y + kNeighborDY[direction], node.level);
        if (neighbor == nullptr || neighbor->mode == kSplit || neighbor->mode == kDrawn)
            mask |= 1 << direction;
    }
    return mask;
}

void TerrainRenderer::RenderStep3(Camera& camera, int layer, bool castShadows, Kesto::Material* templateMaterial)
{
    m_Layer = layer;
    m_Camera = &camera;
    m_CastShadows = castShadows;
    m_PassMaterials = m_SplatMaterials->GetSplatMaterials(templateMaterial, m_PassCount);
    m_BaseMapMaterial = m_SplatMaterials->GetBasemapMaterial(templateMaterial);
    // The terrain data can have been destroyed since the tree was built, and Step3Visit uses it
    // without another test.
    if (!m_Quadtree.empty() && static_cast<TerrainData*>(m_BuiltFrom) != nullptr)
        Step3Visit(m_Quadtree.back());
}

void TerrainRenderer::Step3Visit(QuadTreeNode& node)
{
    const Heightmap& heightmap = static_cast<TerrainData*>(m_BuiltFrom)->GetHeightmap();
    switch (node.mode)
    {
        case kDrawn:
        {
            const int mask = GetStitchMask(node);
            if (node.previousMode == kDrawn && node.mesh)
            {
                // The error is infinite while its calculation is delayed, so the heights may still
                // be changing and the vertices are rewritten on each visit.
                if (node.error == kInfinity)
                    heightmap.UpdatePatchMesh(*node.mesh.Get(), node.x, node.y, node.level, this);
                if (mask != node.stitchMask)
                {
                    heightmap.UpdatePatchIndices(*node.mesh.Get(), node.x, node.y, node.level, mask);
                    node.stitchMask = mask;
                }
            }
            else
            {
                CreatePatchMesh(node, mask);
                node.stitchMask = mask;
            }
            RenderNode(node);
            if (node.previousMode == kSplit)
                for (int i = 0; i < 4; ++i)
                    CleanupNode(*Child(node, i));
            break;
        }
        case kSplit:
            if (node.previousMode == kDrawn)
                DestroyMesh(node);
            for (int i = 0; i < 4; ++i)
                Step3Visit(*Child(node, i));
            break;
        default:
            if (node.previousMode == kDrawn)
                DestroyMesh(node);
            else if (node.previousMode == kSplit)
                for (int i = 0; i < 4; ++i)
                    CleanupNode(*Child(node, i));
            break;
    }
    // Set last, because the cases above need the mode of the previous step 3.
    node.previousMode = node.mode;
}

// Follows previousMode, since mode already describes the new selection and no longer tells where
// the old meshes are.
void TerrainRenderer::CleanupNode(QuadTreeNode& node)
{
    if (node.previousMode == kSplit)
    {
        for (int i = 0; i < 4; ++i)
            if (QuadTreeNode* child = Child(node, i))
                CleanupNode(*child);
    }
    else if (node.previousMode == kDrawn)
        DestroyMesh(node);
    node.previousMode = kNotDrawn;
}

// If no mesh can be made, RenderNode skips the node and the next step 3 tries again, because
// keeping a patch also requires a mesh.
void TerrainRenderer::CreatePatchMesh(QuadTreeNode& node, int stitchMask)
{
    DestroyMesh(node);
    TerrainData* data = m_BuiltFrom;
    if (data == nullptr)
        return;
    Object* object = Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow);
    if (object == nullptr)
        return;
    Mesh* mesh = static_cast<Mesh*>(object);
    mesh->Reset();
    mesh->AwakeAfterLoad(4);
    // Keeps the mesh out of the unloading of unused assets, so the node has to destroy it itself.
    mesh->SetHideFlags(kDontUnloadOrDestroy);
    const Heightmap& heightmap = data->GetHeightmap();
    mesh->SetLocalAABB(heightmap.GetPatchBounds(node.x, node.y, node.level));
    heightmap.UpdatePatchMesh(*mesh, node.x, node.y, node.level, this);
    heightmap.UpdatePatchIndices(*mesh, node.x, node.y, node.level, stitchMask);
    node.mesh.Set(mesh);
}

void TerrainRenderer::DestroyMesh(QuadTreeNode& node)
{
    node.mesh.Destroy();
    // Real masks lie between 0 and 15, so this matches none of them.
    node.stitchMask = -1;
}

void TerrainRenderer::DestroyAllMeshes()
{
    for (QuadTreeNode& node : m_Quadtree)
    {
        DestroyMesh(node);
        node.mode = node.previousMode = kNotDrawn;
    }
}

void TerrainRenderer::RenderNode(QuadTreeNode& node)
{
    Mesh* mesh = node.mesh.Get();
    if (mesh == nullptr || m_Camera == nullptr)
        return;
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    auto queue = [&](Kesto::Material* material) {
        if (material == nullptr)
            return;
        IntermediateRenderer* renderer = IntermediateRenderer::CreateFromMesh(matrix, mesh, PPtr<Kesto::Material>(material), m_Layer,
            m_CastShadows, true, 0);
        if (renderer == nullptr)
            return;
        renderer->SetLightmapIndex(m_LightmapIndex);
        AddIntermediateRenderer(renderer, m_Camera);
    };
    if (node.useSplatMaterials && m_PassMaterials != nullptr)
        for (int pass = 0; pass < m_PassCount; ++pass)
            queue(m_PassMaterials[pass]);
    else
        queue(m_BaseMapMaterial);
}

// Only the errors change; the meshes stay, and the next step 1 selects by the new values.
void TerrainRenderer::ReloadPrecomputedError()
{
    TerrainData* data = m_BuiltFrom;
    if (data == nullptr)
        return;
    for (QuadTreeNode& node : m_Quadtree)
        node.error = data->GetHeightmap().GetPatchError(node.x, node.y, node.level);
}

void TerrainRenderer::ReloadBounds()
{
    TerrainData* data = m_BuiltFrom;
    if (data == nullptr)
        return;
    for (QuadTreeNode& node : m_Quadtree)
    {
        node.bounds = data->GetHeightmap().GetPatchBounds(node.x, node.y, node.level);
        node.bounds.GetCenter() += m_Position;
    }
}

void TerrainRenderer::ReloadAll()
{
    DestroyAllMeshes();
    m_SplatMaterials->Cleanup();
    KESTO_DELETE(m_SplatMaterials, kMemTerrain);
    m_SplatMaterials = KESTO_NEW(SplatMaterials, kMemTerrain)(m_TerrainData);
    // These came from the SplatMaterials just deleted; the next step 3 fetches new ones.
    m_PassMaterials = nullptr;
    m_BaseMapMaterial = nullptr;
    BuildQuadtree();
}

// Frees meshes and materials but keeps the tree, so running the three steps again is enough to
// draw.
void TerrainRenderer::Cleanup()
{
    DestroyAllMeshes();
    m_SplatMaterials->Cleanup();
    m_PassMaterials = nullptr;
    m_BaseMapMaterial = nullptr;
}
