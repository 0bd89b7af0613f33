/*
 * Draws a terrain's trees as bent meshes near the camera and as flat billboards farther away.
 * Render turns its arguments into squared distances, lets CullTrees walk the partition and sort
 * trees into mesh and billboard lists, then queues intermediate renderers for the camera. Leaves
 * wholly beyond the fade range keep a billboard mesh across frames, and just its index order
 * changes as the camera moves around them. RenderShadowCasters reuses the same camera position,
 * mesh list and property block, so the two passes must run one after the other. Changes to the
 * trees go through InjectTree or a rebuild of the partition.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Terrain/TreeImposterTexture.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const int kHiddenDontSave = 13;
    // A leaf splits above 500 trees, while Insert lets it grow to 1000 before InjectTree falls
    // back to a rebuild.
    const int kMaxPerLeaf = 500;
    // The channels that UpdateBillboardMeshes writes; the two must change together.
    const uint32_t kBillboardChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
        (1u << kShaderChannelTexCoord1);

    // Horizontal direction from a leaf towards the camera, indexed by
    // TreePartitionNode::GetSector: sector 2 is a camera beyond both +x and +z. Entry 4 is zero
    // because the camera is within the leaf's extent.
    const Vector3f kSectorDirections[9] = { Vector3f(-1, 0, 1), Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(-1, 0, 0), Vector3f(0, 0, 0),
        Vector3f(1, 0, 0), Vector3f(-1, 0, -1), Vector3f(0, 0, -1), Vector3f(1, 0, -1) };

    Shader* FindShaderByName(const char* name)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        return mapper != nullptr ? mapper->FindShader(EngineString(name)) : nullptr;
    }

    // The culling pass keeps the squared horizontal distance in the tree's spare word.
    float DistanceOf(const TreeInstance& tree)
    {
        float d;
        // memcpy moves the bits as they are, with no number conversion and no breach of the
        // aliasing rules.
        std::memcpy(&d, &tree.temporaryDistance, sizeof(d));
        return d;
    }
    void SetDistance(TreeInstance& tree, float d)
    {
        std::memcpy(&tree.temporaryDistance, &d, sizeof(d));
    }
    void SortFarthestFirst(dynamic_array<TreeInstance>& trees)
    {
        // The sort is stable, so trees at equal distance keep the order in which culling found
        // them and do not swap places from frame to frame. Both mesh lists rely on the farthest
        // trees being at the front when they are cut to a maximum.
        std::stable_sort(trees.begin(), trees.end(), [](const TreeInstance& a, const TreeInstance& b) { return DistanceOf(a) > DistanceOf(b); });
    }

    Mesh* NewBillboardMesh(bool dynamic)
    {
        // Creation can yield null; callers keep the empty slot and skip it when drawing.
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
        if (mesh == nullptr)
            return nullptr;
        mesh->Reset();
        mesh->AwakeAfterLoad(4);
        mesh->SetHideFlags(4);
        mesh->SetName("tree billboard");
        if (dynamic)
            mesh->MarkDynamic();
        return mesh;
    }

    void SetQuadIndices(Mesh& mesh, const dynamic_array<uint16_t>& indices)
    {
        // Indices need a submesh to go into. Sixteen bits suffice because a mesh holds at most
        // 16384 quads: 4 x 16384 vertices end at index 65535.
        if (mesh.GetSubMeshCount() == 0)
            mesh.SetSubMeshCount(1);
        mesh.SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit | kWholeMeshRange);
    }

    Vector4f ToVector(const ColorRGBA& c) { return Vector4f(c.r, c.g, c.b, c.a); }
}

float SqrHorizontalDistance(const AABB& box, const Vector3f& point)
{
    // Height is ignored, and a point within the box's x and z range gives 0. With centre 50 and
    // extent 10, a point at x = 70 is 10 outside and adds 100.
    float sum = 0;
    const int axes[2] = { 0, 2 };
    for (int axis : axes)
    {
        const float d = point[axis] - box.GetCenter()[axis];
        const float e = box.GetExtent()[axis];
        if (d < -e)
            sum += (d + e) * (d + e);
        else if (d > e)
            sum += (d - e) * (d - e);
    }
    return sum;
}

AABB ComputeTreeBox(const TreeInstance& tree, const TreeDatabase::Prototype& p, const Vector3f& position, const Vector3f& size)
{
    // Unlike TreeInstanceBox, this box is centred on the root itself and ignores the prototype's
    // centre. ComputeTreeBend therefore samples wind and noise at the root.
    const float ws = tree.widthScale, hs = tree.heightScale;
    const Vector3f& e = p.bounds.GetExtent();
    return AABB(TreeRoot(tree, position, size), Vector3f(ws * e.x, hs * e.y, ws * e.z));
}

// Returns a pure rotation, made of a steady lean with the wind and a small flutter, and hands the
// wind back for the shader. A bend of 0 leaves the tree upright.
Matrix4x4f ComputeTreeBend(const AABB& box, float bend, float time, TreeWind& wind)
{
    wind = ComputeTotalWind(box, time);
    const float h = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    Quaternionf bendRotation(0, 0, 0, 1);
    // In still air the identity stays, which avoids dividing by a strength near zero.
    if (h > 1e-5f)
    {
        // The axis is horizontal and at right angles to the wind: wind along +x gives (0, 0, -1),
        // and turning about it tips the crown towards +x.
        const Vector3f axis(wind.z / h, 0, -wind.x / h);
        // Seven degrees for each unit of bend and wind strength, converted to radians. The
        // quaternion below takes half that angle.
        const float angle = bend * 7 * 0.017453292f * h;
        const float s = std::sin(angle / 2);
        bendRotation = Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2));
    }
    const Vector3f& c = box.GetCenter();
    // Noise depends on the root's position as well as on time, so neighbouring trees do not sway
    // in step. The offset and divisor map noise from -0.69 to 0.793 onto 0 to 1.
    const float gustX = (PerlinNoise(0.22f * c.x - 4.7f * time, 9.005f * c.x) + 0.69f) / 1.483f;
    const float gustZ = (PerlinNoise(0.22f * c.z - 4.3f * time, 9.005f * c.z) + 0.69f) / 1.483f;
    // At most about 0.7 and 0.5 degrees for a bend and wind.w of 1, as long as the noise stays in
    // that range.
    const Quaternionf flutter = EulerToQuaternion(
        Vector3f(0.7f * gustX * bend * wind.w * 0.017453292f, 0, 0.5f * gustZ * bend * wind.w * 0.017453292f));
    Matrix4x4f matrix;
    matrix.SetTRS(Vector3f(0, 0, 0), bendRotation * flutter, Vector3f(1, 1, 1));
    return matrix;
}

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex)
    : m_Database(nullptr), m_Size(0, 0, 0), m_Position(0, 0, 0), m_Partition(nullptr), m_TreeDistanceSqr(0), m_MeshDistanceSqr(0),
      m_CrossFade(0), m_FadeEndSqr(0), m_LightmapIndex(lightmapIndex), m_BillboardMeshes(kMemTerrain), m_MeshTrees(kMemTerrain),
      m_Billboards(kMemTerrain), m_VisibleLeaves(kMemTerrain), m_Imposters(nullptr), m_CameraPosition(0, 0, 0)
{
    // If no prototype has a material there is nothing to draw: m_Database stays null, and the
    // public calls then return early.
    bool anyMaterial = false;
    for (const TreeDatabase::Prototype* prototype : database.GetRuntimePrototypes())
        anyMaterial = anyMaterial || !prototype->materials.empty();
    if (!anyMaterial)
        return;
    m_Database = &database;
    // Read once; RebuildPartition reuses this size.
    m_Size = database.GetOwner().GetHeightmap().GetSize();
    m_Position = position;
    m_Imposters = KESTO_NEW(TreeImposterTexture, kMemTerrain)(database);
    Shader* shader = FindShaderByName("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr)
    {
        // The fallbacks keep a material available even when the billboard shader is absent, first
        // by name and then with the default shader.
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
        shader = FindShaderByName("Diffuse");
    }
    if (shader == nullptr)
        shader = Shader::GetDefault();
    if (shader != nullptr)
        m_BillboardMaterial.Set(Kesto::Material::CreateMaterial(*shader, kHiddenDontSave));
    const FastPropertyName mainTex = ShaderPropertyID("_MainTex");
    // A fallback shader may not have this texture property.
    if (Kesto::Material* material = m_BillboardMaterial.Get())
        if (material->HasProperty(mainTex))
            material->SetTexture(mainTex, m_Imposters->GetTexture());
    if (database.HasTrees() && !database.GetRuntimePrototypes().empty())
        m_Partition = TreePartition::Build(database.GetInstances(), database.GetRuntimePrototypes(), m_Position, m_Size, kMaxPerLeaf);
}

TreeRenderer::~TreeRenderer()
{
    Cleanup();
}

void TreeRenderer::Cleanup()
{
    // Must come before the partition is deleted, since m_VisibleLeaves points at its nodes.
    ReleaseBillboardMeshes();
    m_BillboardMaterial.Destroy();
    if (m_Imposters != nullptr)
        KESTO_DELETE(m_Imposters, kMemTerrain);
    m_Imposters = nullptr;
    m_MeshTrees.clear();
    m_Billboards.clear();
    if (m_Partition != nullptr)
        KESTO_DELETE(m_Partition, kMemTerrain);
    m_Partition = nullptr;
    m_Properties.Clear();
    // Null pointers make a second call harmless and turn later Render or rebuild calls into
    // no-ops.
    m_Database = nullptr;
}

Kesto::Material* TreeRenderer::GetBillboardMaterial() const
{
    return m_BillboardMaterial.Get();
}

const TreeDatabase::Prototype* TreeRenderer::PrototypeOf(const TreeInstance& tree) const
{
    const dynamic_array<TreeDatabase::Prototype*>& prototypes = m_Database->GetRuntimePrototypes();
    // m_Database must be set. A tree with an index outside the prototypes gives null, and the draw
    // loops skip it.
    return tree.index >= 0 && size_t(tree.index) < prototypes.size() ? prototypes[size_t(tree.index)] : nullptr;
}

bool TreeRenderer::HasBillboard(const TreeInstance& tree) const
{
    // Without imposters no billboard is drawn at all; with them, only prototypes with a slot.
    return m_Imposters == nullptr || !m_Imposters->IsSupported() || m_Imposters->HasSlot(tree.index);
}

void TreeRenderer::RebuildPartition()
{
    if (m_Database == nullptr)
        return;
    // The visible leaves belong to the partition about to be deleted, so their meshes and the
    // pointers to them go first. Without trees m_Partition stays null and Render returns at once.
    ReleaseBillboardMeshes();
    if (m_Partition != nullptr)
        KESTO_DELETE(m_Partition, kMemTerrain);
    m_Partition = nullptr;
    if (m_Database->HasTrees())
        m_Partition = TreePartition::Build(m_Database->GetInstances(), m_Database->GetRuntimePrototypes(), m_Position, m_Size, kMaxPerLeaf);
}

void TreeRenderer::InjectTree(const TreeInstance& tree)
{
    if (m_Database == nullptr)
        return;
    // The quick way puts the tree straight into its leaf. It fails when there is no partition yet
    // or the leaf is full; the rebuild then reads the database, so the tree has to be stored there
    // already.
    if (m_Partition != nullptr &&
        TreePartitionNode::Insert(*m_Partition, tree, m_Database->GetRuntimePrototypes(), m_Position, m_Size, kMaxPerLeaf))
        return;
    RebuildPartition();
}

void TreeRenderer::RemoveTrees(const Vector3f&, float, int)
{
    // The arguments are not needed: the partition is rebuilt from what the database holds now, so
    // the removal must have happened there before this call.
    RebuildPartition();
}

void TreeRenderer::ReloadTrees()
{
    RebuildPartition();
}

void TreeRenderer::InvalidateImposters()
{
    if (m_Database != nullptr && m_Imposters != nullptr)
        m_Imposters->Invalidate();
}

void TreeRenderer::ReleaseBillboardMeshes()
{
    // Visiting the visible leaves is enough, because Render frees the meshes of leaves that drop
    // out of that list. State 0 makes GetLeafBillboardMesh build them again.
    for (TreePartitionNode* leaf : m_VisibleLeaves)
        if (leaf->billboardState != 0)
        {
            leaf->DestroyBillboardMeshes();
            leaf->billboardState = 0;
        }
    m_VisibleLeaves.clear();
    for (OwnedObject<Mesh>& mesh : m_BillboardMeshes)
        mesh.Destroy();
    m_BillboardMeshes.clear();
}

void TreeRenderer::CreateImposters()
{
    if (m_Imposters != nullptr)
        KESTO_DELETE(m_Imposters, kMemTerrain);
    m_Imposters = KESTO_NEW(TreeImposterTexture, kMemTerrain)(*m_Database);
    // The material still refers to the old object's texture and has to be given the new one.
    const FastPropertyName mainTex = ShaderPropertyID("_MainTex");
    if (Kesto::Material* material = m_BillboardMaterial.Get())
        if (material->HasProperty(mainTex))
            material->SetTexture(mainTex, m_Imposters->GetTexture());
}

void TreeRenderer::Render(Camera& camera, const dynamic_array<Light*>& lights, const TreeRenderArguments& args)
{
    if (m_Database == nullptr || m_Partition == nullptr)
        return;
    const bool supported = AreTreeImpostersSupported();
    // Support can change between frames, and the existing object was made for the earlier answer.
    // After this m_Imposters is set for the rest of the method.
    if (m_Imposters == nullptr || supported != m_Imposters->IsSupported())
        CreateImposters();

    float treeDistance = args.treeDistance, meshDistance, crossFade;
    if (supported)
    {
        // Clamping keeps mesh distance plus fade within the tree distance: start 50, fade 5 and
        // tree distance 52 give a fade of 2 and an end at 52. A negative fade length counts as 0.
        meshDistance = std::min(args.billboardStartDistance, treeDistance);
        crossFade = args.crossFadeLength < 0 ? 0.0f : std::min(args.crossFadeLength, treeDistance - meshDistance);
    }
    else
    {
        // Without billboards the mesh range is the whole range, so trees beyond the billboard
        // start are dropped.
        treeDistance = meshDistance = args.billboardStartDistance;
        crossFade = 0;
    }
    // Culling compares squared distances and so needs no square root per tree. These members and
    // the camera position must be set before CullTrees runs.
    m_TreeDistanceSqr = treeDistance * treeDistance;
    m_MeshDistanceSqr = meshDistance * meshDistance;
    m_CrossFade = crossFade;
    m_FadeEndSqr = (meshDistance + crossFade) * (meshDistance + crossFade);

    m_CameraPosition = camera.GetPosition();
    Kesto::GameObject* cameraObject = camera.GetGameObjectPtr();
    Transform* cameraTransform =
        cameraObject != nullptr ? static_cast<Transform*>(cameraObject->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
    // The direction in which fading trees are flattened; +z stands in when the camera has no
    // transform.
    const Vector3f forward = cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), m_Frustum);

    // Swapped into the members, which outlive the frame: never on the temporary stack.
    dynamic_array<TreePartitionNode*> previous(m_VisibleLeaves.get_label());
    // State 1 means drawn and -1 means not yet seen in this frame. CullTrees sets leaves it meets
    // again back to 1, and those still at -1 afterwards lose their meshes. State 0 means no meshes
    // exist.
    for (TreePartitionNode* leaf : m_VisibleLeaves)
        if (leaf->billboardState == 1)
            leaf->billboardState = -1;
    previous.swap(m_VisibleLeaves);
    m_VisibleLeaves.clear();
    m_MeshTrees.clear();
    m_Billboards.clear();

    CullTrees(m_Partition);

    // The marking above, the culling and this loop depend on their order; the pointers hold
    // because nothing rebuilds the partition in between.
    for (TreePartitionNode* leaf : previous)
        if (leaf->billboardState == -1)
        {
            leaf->DestroyBillboardMeshes();
            leaf->billboardState = 0;
        }

    SortFarthestFirst(m_MeshTrees);
    // With 120 mesh trees and a maximum of 100, the 20 farthest that have a slot become
    // billboards. If too few have one, more than the maximum stay meshes. A negative maximum sets
    // no limit.
    if (args.maxMeshTrees >= 0 && m_MeshTrees.size() > size_t(args.maxMeshTrees))
    {
        const size_t over = m_MeshTrees.size() - size_t(args.maxMeshTrees);
        dynamic_array<TreeInstance> kept(m_MeshTrees.get_label());
        size_t moved = 0;
        for (const TreeInstance& tree : m_MeshTrees)
        {
            // Trees without an imposter slot stay meshes.
            if (moved < over && HasBillboard(tree))
            {
                m_Billboards.push_back(tree);
                ++moved;
            }
            else
                kept.push_back(tree);
        }
        m_MeshTrees.swap(kept);
    }
    // The trees moved just above were appended at the end, so the list is in order only after this
    // second sort. Quads are later written in this order, farthest first.
    SortFarthestFirst(m_Billboards);

    // Lights for the tree shaders.
    if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
    {
        const char* const directions[4] = { "_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1", "_TerrainTreeLightDirections2",
            "_TerrainTreeLightDirections3" };
        const char* const colors[4] = { "_TerrainTreeLightColors0", "_TerrainTreeLightColors1", "_TerrainTreeLightColors2",
            "_TerrainTreeLightColors3" };
        // The shader globals have four slots. Slots without a light are set to black, or they
        // would keep the colour of an earlier call.
        const size_t used = std::min(lights.size(), size_t(4));
        for (size_t i = 0; i < 4; ++i)
        {
            if (i < used && lights[i] != nullptr)
            {
                Light& light = *lights[i];
                Kesto::GameObject* go = light.GetGameObjectPtr();
                Transform* t = go != nullptr ? static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
                // The light's forward axis is negated, so the vector points towards the light; w
                // is 0 because it is a direction.
                const Vector3f towards = t != nullptr ? -RotateVectorByQuat(t->GetRotation(), Vector3f(0, 0, 1)) : Vector3f(0, 0, -1);
                globals->SetVector(ShaderPropertyID(directions[i]), Vector4f(towards.x, towards.y, towards.z, 0));
                globals->SetVector(ShaderPropertyID(colors[i]), ToVector(light.GetColor() * light.GetIntensity()));
            }
            else
                globals->SetVector(ShaderPropertyID(colors[i]), Vector4f(0, 0, 0, 0));
        }
    }
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplyAmbient();

    if (supported)
        m_Imposters->UpdateImposters(camera);
    // Comes after the imposters are updated, since it reads their camera matrix and view factors.
    // The block it fills must last until the billboards are queued; the mesh loop below clears it.
    SetBillboardProperties(camera);

    for (TreePartitionNode* leaf : m_VisibleLeaves)
        for (OwnedObject<Mesh>& mesh : leaf->billboardMeshes)
            if (Mesh* m = mesh.Get())
                DrawBillboardMesh(*m, args.layer, camera);
    if (supported && !m_Billboards.empty())
    {
        // These trees change from frame to frame, hence dynamic meshes. The list is already
        // sorted, so plain ascending indices draw the far quads first.
        UpdateBillboardMeshes(m_BillboardMeshes, m_Billboards, true, true);
        for (OwnedObject<Mesh>& mesh : m_BillboardMeshes)
            if (Mesh* m = mesh.Get())
                DrawBillboardMesh(*m, args.layer, camera);
    }

    // Used when there are no imposters: a factor of 1 puts the squash plane at the full half
    // width.
    float out1 = 0, out2 = 1;
    if (m_Imposters->IsSupported())
        m_Imposters->GetViewAngleFactors(out1, out2);
    const TimeManager* timeManager = GetTimeManagerPtr();
    const float time = timeManager != nullptr ? float(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    const FastPropertyName bendName = ShaderPropertyID("_TerrainEngineBendTree"), colorName = ShaderPropertyID("_Color"),
        cutoffName = ShaderPropertyID("_Cutoff"), scaleName = ShaderPropertyID("_Scale"),
        squashNormalName = ShaderPropertyID("_SquashPlaneNormal"), squashAmountName = ShaderPropertyID("_SquashAmount"),
        windName = ShaderPropertyID("_Wind");
    for (const TreeInstance& tree : m_MeshTrees)
    {
        const TreeDatabase::Prototype* p = PrototypeOf(tree);
        Mesh* mesh = p != nullptr ? static_cast<Mesh*>(p->mesh) : nullptr;
        if (mesh == nullptr)
            continue;
        float fade = 1;
        // A fade length near zero would divide by zero; fade then stays at 1.
        if (!(crossFade < 1e-6f))
        {
            // DistanceOf is squared, hence the root. With mesh distance 50 and fade 10, a tree at
            // 50 gets 1, at 55 gets 0.5 and at 60 gets 0. The cubic on the next line eases both
            // ends.
            const float s = std::clamp((meshDistance + crossFade - std::sqrt(DistanceOf(tree))) / crossFade, 0.0f, 1.0f);
            fade = s * s * (3 - 2 * s);
        }
        const AABB box = ComputeTreeBox(tree, *p, m_Position, m_Size);
        TreeWind wind;
        // Scaling the bend by fade straightens the tree as it turns into an upright flat picture.
        const Matrix4x4f bend = ComputeTreeBend(box, fade * p->bendFactor, time, wind);
        ColorRGBA32 k;
        // Multiplies two bytes as fractions; adding 1 lets 255 act as exactly 1. For example 255
        // with 255 stays 255, and 200 with 127 gives 200 x 128 >> 8 = 100.
        for (int c = 0; c < 4; ++c)
            k[c] = uint8_t((uint32_t(tree.color[c]) * (uint32_t(tree.lightmapColor[c]) + 1)) >> 8);
        const ColorRGBA treeColor = k.ToColorRGBA();
        const float ws = tree.widthScale, hs = tree.heightScale;
        Matrix4x4f matrix;
        // Holds the translation alone; scale and bend reach the shader through the property block.
        matrix.SetTranslate(TreeRoot(tree, m_Position, m_Size));
        // A prototype may have more materials than the mesh has submeshes, or fewer.
        // materialColors and inverseAlphaCutoff are read with the same index and must be as long
        // as materials.
        const size_t subMeshes = std::min(p->materials.size(), size_t(mesh->GetSubMeshCount()));
        for (size_t i = 0; i < subMeshes; ++i)
        {
            const ColorRGBA& mc = p->materialColors[i];
            // The block is shared by all draws, so each one starts from an empty block and sets
            // the full list.
            m_Properties.Clear();
            m_Properties.AddMatrix(bendName.index, bend);
            m_Properties.AddVector(colorName.index, Vector4f(mc.r * treeColor.r, mc.g * treeColor.g, mc.b * treeColor.b, mc.a * treeColor.a));
            m_Properties.AddFloat(cutoffName.index, 0.5f / p->inverseAlphaCutoff[i]);
            m_Properties.AddVector(scaleName.index, Vector4f(ws, hs, ws, 1));
            // xyz is the plane's normal and w its offset, half the scaled tree width times the
            // view factor: width 4, scale 1 and factor 0.1 give 0.2.
            m_Properties.AddVector(squashNormalName.index, Vector4f(forward.x, forward.y, forward.z, p->treeWidth * ws * 0.5f * out2));
            // Runs from 1 for a full mesh to 0.04 at the end of the fade, so a tree is never
            // pressed to zero thickness.
            m_Properties.AddFloat(squashAmountName.index, fade + 0.04f * (1 - fade));
            m_Properties.AddVector(windName.index, wind);
            // Shadows are on just for trees not yet fading; a flattened tree would cast a
            // distorted one.
            DrawMeshTree(*mesh, matrix, p->materials[i].Get(), args.layer, camera, int(i), fade >= 1, ws, hs);
        }
    }
}

// Trees outside the camera's view whose shadows can still fall into it, queued as shadow-only
// mesh draws; trees in view cast theirs through their own mesh draws.
void TreeRenderer::RenderShadowCasters(Light& light, Camera& camera, float shadowDistance, int maxCount, int layer)
{
    if (m_Database == nullptr || m_Partition == nullptr)
        return;
    // Here the member holds the shadow distance, which CullShadowCasters tests against; the next
    // Render sets it anew. m_TreeDistanceSqr is not set here and comes from the last Render.
    // Before the first one it is 0 and no tree passes.
    m_MeshDistanceSqr = shadowDistance * shadowDistance;
    m_CameraPosition = camera.GetPosition();
    ShadowCullData data;
    SetupShadowCullData(camera, m_CameraPosition, data);
    ShadowCasterCullPlanes casterPlanes;
    SetupShadowCasterCullPlanes(data.cullingPlanes, data.clipToWorld, data.cameraPosition, 1.0f, data.shadowRangeFraction, light.GetType(),
        light.GetLocalToWorldMatrixNoScale(), casterPlanes);
    m_MeshTrees.clear();
    CullShadowCasters(m_Partition, data.cullingPlanes, casterPlanes);
    SortFarthestFirst(m_MeshTrees);
    // The farthest are at the front, so erasing there keeps the nearest: 130 trees with a maximum
    // of 100 lose the first 30. A negative maximum keeps them all.
    if (maxCount >= 0 && m_MeshTrees.size() > size_t(maxCount))
        m_MeshTrees.erase(m_MeshTrees.begin(), m_MeshTrees.begin() + (m_MeshTrees.size() - size_t(maxCount)));

    const TimeManager* timeManager = GetTimeManagerPtr();
    const float time = timeManager != nullptr ? float(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    const FastPropertyName bendName = ShaderPropertyID("_TerrainEngineBendTree"), cutoffName = ShaderPropertyID("_Cutoff"),
        scaleName = ShaderPropertyID("_Scale"), squashNormalName = ShaderPropertyID("_SquashPlaneNormal"),
        squashAmountName = ShaderPropertyID("_SquashAmount"), windName = ShaderPropertyID("_Wind");
    for (const TreeInstance& tree : m_MeshTrees)
    {
        const TreeDatabase::Prototype* p = PrototypeOf(tree);
        Mesh* mesh = p != nullptr ? static_cast<Mesh*>(p->mesh) : nullptr;
        if (mesh == nullptr)
            continue;
        TreeWind wind;
        // The full bend factor applies, as for a mesh tree that is not fading, so the shadow leans
        // with the wind.
        const Matrix4x4f bend = ComputeTreeBend(ComputeTreeBox(tree, *p, m_Position, m_Size), p->bendFactor, time, wind);
        const float ws = tree.widthScale, hs = tree.heightScale;
        Matrix4x4f matrix;
        matrix.SetTranslate(TreeRoot(tree, m_Position, m_Size));
        const size_t subMeshes = std::min(p->materials.size(), size_t(mesh->GetSubMeshCount()));
        for (size_t i = 0; i < subMeshes; ++i)
        {
            m_Properties.Clear();
            m_Properties.AddMatrix(bendName.index, bend);
            m_Properties.AddFloat(cutoffName.index, 0.525f);
            m_Properties.AddVector(scaleName.index, Vector4f(ws, hs, ws, 1));
            m_Properties.AddVector(squashNormalName.index, Vector4f(0, 0, 0, 0));
            // An amount of 1 is what Render gives an unfaded tree, so the zero plane set above
            // goes with no flattening.
            m_Properties.AddFloat(squashAmountName.index, 1.0f);
            m_Properties.AddVector(windName.index, wind);
            DrawMeshTree(*mesh, matrix, p->materials[i].Get(), layer, camera, int(i), true, ws, hs);
        }
    }
}

void TreeRenderer::CullShadowCasters(TreePartitionNode* node, const Plane cameraPlanes[6], const ShadowCasterCullPlanes& casterPlanes)
{
    // A node is skipped when the nearest part of its box is beyond the shadow distance, measured
    // horizontally, or beyond the tree distance.
    if (node == nullptr || SqrHorizontalDistance(node->bounds, m_CameraPosition) > m_MeshDistanceSqr ||
        CalculateSqrDistance(m_CameraPosition, node->bounds) > m_TreeDistanceSqr)
        return;
    if (node->instances.empty())
    {
        // Visits the half away from the camera first. The list is sorted afterwards, so this
        // decides the order of trees at equal distance.
        const bool positiveFirst = !(Dot(node->splitNormal, m_CameraPosition) + node->splitDistance > 0);
        CullShadowCasters(positiveFirst ? node->positiveChild : node->negativeChild, cameraPlanes, casterPlanes);
        CullShadowCasters(positiveFirst ? node->negativeChild : node->positiveChild, cameraPlanes, casterPlanes);
        return;
    }
    for (TreeInstance& tree : node->instances)
    {
        const Vector3f root = TreeRoot(tree, m_Position, m_Size);
        const float d = (root.x - m_CameraPosition.x) * (root.x - m_CameraPosition.x) + (root.z - m_CameraPosition.z) * (root.z - m_CameraPosition.z);
        // Stored before the tree is copied into the list, because sorting reads the copy.
        SetDistance(tree, d);
        if (!(d < m_TreeDistanceSqr))
            continue;
        const AABB box = TreeInstanceBox(tree, PrototypeOf(tree), m_Position, m_Size);
        // The tree must lie where its shadow can reach the view, yet not be in view itself, since
        // Render already queues those and a second draw would double them.
        if (IntersectAABBPlanes(box, casterPlanes.planes, casterPlanes.count) && !IntersectAABBPlanes(box, cameraPlanes, 6))
            m_MeshTrees.push_back(tree);
    }
}

void TreeRenderer::CullTrees(TreePartitionNode* node)
{
    // Everything in the node lies within its box, so one failed test drops the whole subtree.
    if (node == nullptr || SqrHorizontalDistance(node->bounds, m_CameraPosition) > m_TreeDistanceSqr ||
        !IntersectAABBFrustum(node->bounds, m_Frustum))
        return;
    if (node->instances.empty())
    {
        // The child on the camera's far side goes first, so m_VisibleLeaves fills from back to
        // front and the leaf meshes are queued in that order.
        if (Dot(node->splitNormal, m_CameraPosition) + node->splitDistance > 0)
        {
            CullTrees(node->negativeChild);
            CullTrees(node->positiveChild);
        }
        else
        {
            CullTrees(node->positiveChild);
            CullTrees(node->negativeChild);
        }
        return;
    }
    const bool supported = m_Imposters != nullptr && m_Imposters->IsSupported();
    // Measured to the nearest edge of the leaf's box: if even that is past the fade, no tree here
    // needs a mesh for being close, and the leaf can be drawn as a whole.
    if (SqrHorizontalDistance(node->bounds, m_CameraPosition) > m_FadeEndSqr)
    {
        if (supported)
        {
            node->sector = TreePartitionNode::GetSector(node->bounds, m_CameraPosition);
            // Must precede the sector test. A newly built mesh has no indices and its sortedSector
            // is -1, which forces SortLeafQuads to supply them.
            GetLeafBillboardMesh(*node);
            if (node->sector != node->sortedSector)
                SortLeafQuads(*node);
        }
        // Trees without an imposter slot are drawn as meshes whatever their distance.
        for (const TreeInstance& tree : node->instances)
            if (!HasBillboard(tree))
            {
                const Vector3f root = TreeRoot(tree, m_Position, m_Size);
                const float d = (root.x - m_CameraPosition.x) * (root.x - m_CameraPosition.x) +
                    (root.z - m_CameraPosition.z) * (root.z - m_CameraPosition.z);
                if (d < m_TreeDistanceSqr)
                {
                    m_MeshTrees.push_back(tree);
                    // The distance goes into the copy in the list, as this loop sees the leaf's
                    // own trees as const.
                    SetDistance(m_MeshTrees.back(), d);
                }
            }
        return;
    }
    for (TreeInstance& tree : node->instances)
    {
        const TreeDatabase::Prototype* p = PrototypeOf(tree);
        // A leaf partly in view can hold many trees outside it, so each is tested on its own.
        if (!IntersectAABBFrustum(TreeInstanceBox(tree, p, m_Position, m_Size), m_Frustum))
            continue;
        const Vector3f root = TreeRoot(tree, m_Position, m_Size);
        const float d = (root.x - m_CameraPosition.x) * (root.x - m_CameraPosition.x) + (root.z - m_CameraPosition.z) * (root.z - m_CameraPosition.z);
        SetDistance(tree, d);
        // With the fade ending at 60 the limit is 3600: a tree at 55 (3025) becomes a mesh, and
        // one at 100 a billboard if it has a slot. At or beyond the tree distance it is dropped.
        if (d < m_FadeEndSqr || (d < m_TreeDistanceSqr && !HasBillboard(tree)))
            m_MeshTrees.push_back(tree);
        else if (d < m_TreeDistanceSqr && supported)
            m_Billboards.push_back(tree);
    }
}

void TreeRenderer::GetLeafBillboardMesh(TreePartitionNode& leaf)
{
    // Vertices depend on the trees and imposter slots, not on the camera, so they are written once
    // and kept while the leaf stays visible. They follow instance order, which SortLeafQuads
    // relies on, and get no indices here.
    if (leaf.billboardState == 0)
    {
        leaf.DestroyBillboardMeshes();
        UpdateBillboardMeshes(leaf.billboardMeshes, leaf.instances, false, false);
        leaf.sortedSector = -1;
    }
    leaf.billboardState = 1;
    // Each leaf is reached once per culling pass, so it appears once in the list.
    m_VisibleLeaves.push_back(&leaf);
}

void TreeRenderer::SortLeafQuads(TreePartitionNode& leaf)
{
    if (leaf.sector == leaf.sortedSector)
        return;
    // Nine sectors stand in for an exact sort: the order is redone when the camera crosses into
    // another sector, not each time it moves.
    leaf.sortedSector = leaf.sector;
    const size_t count = leaf.instances.size();
    const Vector3f direction = kSectorDirections[std::clamp(leaf.sector, 0, 8)];
    for (size_t m = 0; m < leaf.billboardMeshes.size(); ++m)
    {
        Mesh* mesh = leaf.billboardMeshes[m].Get();
        if (mesh == nullptr)
            continue;
        const size_t first = m * TreePartitionNode::kMaxQuadsPerMesh;
        // The last mesh can be partly filled: for 20000 trees, mesh 1 starts at 16384 and has 3616
        // quads.
        const size_t quads = std::min(count - std::min(count, first), size_t(TreePartitionNode::kMaxQuadsPerMesh));
        dynamic_array<uint32_t> order(kMemTempAlloc);
        for (size_t k = 0; k < quads; ++k)
            order.push_back(uint32_t(k));
        // With the camera inside the leaf's extent no single direction fits, so the quads stay in
        // instance order.
        if (leaf.sector != 4)
        {
            dynamic_array<float> keys(quads, 0.0f, kMemTempAlloc);
            // Larger keys lie nearer to the camera, so ascending order draws the far quads first:
            // in sector 5, facing +x, a tree at 0.2 comes before one at 0.8. The positions are
            // fractions of the terrain, not world units.
            for (size_t k = 0; k < quads; ++k)
                keys[k] = Dot(direction, leaf.instances[first + k].position);
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        }
        dynamic_array<uint16_t> indices(kMemTempAlloc);
        indices.reserve(quads * 6);
        for (uint32_t k : order)
        {
            // Four vertices per quad, split into triangles 0, 1, 2 and 2, 1, 3.
            // UpdateBillboardMeshes lays out its corners to match.
            const uint16_t v = uint16_t(4 * k);
            const uint16_t six[6] = { v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3) };
            for (uint16_t index : six)
                indices.push_back(index);
        }
        SetQuadIndices(*mesh, indices);
    }
}

void TreeRenderer::UpdateBillboardMeshes(dynamic_array<OwnedObject<Mesh> >& meshes, const dynamic_array<TreeInstance>& trees, bool withIndices,
    bool dynamic)
{
    const size_t perMesh = TreePartitionNode::kMaxQuadsPerMesh;
    // Rounds up, so 16385 trees need two meshes and an empty list needs none, which destroys all
    // those left over. Other meshes are reused, and each has at least one tree.
    const size_t meshCount = (trees.size() + perMesh - 1) / perMesh;
    while (meshes.size() > meshCount)
    {
        meshes.back().Destroy();
        meshes.pop_back();
    }
    while (meshes.size() < meshCount)
    {
        meshes.push_back(OwnedObject<Mesh>());
        meshes.back().Set(NewBillboardMesh(dynamic));
    }
    const dynamic_array<Rectf>* areas = m_Imposters != nullptr ? &m_Imposters->GetAreas() : nullptr;
    for (size_t m = 0; m < meshCount; ++m)
    {
        Mesh* mesh = meshes[m].Get();
        // Tries again for a slot whose mesh could not be created or no longer exists; if that
        // fails, its trees are left out this time.
        if (mesh == nullptr)
        {
            mesh = NewBillboardMesh(dynamic);
            meshes[m].Set(mesh);
            if (mesh == nullptr)
                continue;
        }
        const size_t first = m * perMesh;
        const size_t count = std::min(trees.size() - first, perMesh);
        mesh->ResizeVerticesWithDefaultLayouts(uint32_t(4 * count), kBillboardChannels);
        VertexData& data = mesh->GetVertexData();
        StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<ColorRGBA32> colors = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
        StrideIterator<Vector2f> uv0 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        StrideIterator<Vector2f> uv1 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
        MinMaxAABB bounds;
        for (size_t i = 0; i < count; ++i)
        {
            const TreeInstance& tree = trees[first + i];
            const TreeDatabase::Prototype* p = PrototypeOf(tree);
            const Vector3f root = TreeRoot(tree, m_Position, m_Size);
            // A tree that cannot be drawn still takes up its four vertices, so that quad k stays
            // tied to instance first + k.
            const bool drawn = p != nullptr && areas != nullptr && tree.index >= 0 && size_t(tree.index) < areas->size();
            // A tree without a slot gets a quad of no size.
            const Rectf area = drawn ? (*areas)[size_t(tree.index)] : Rectf();
            const float H = drawn ? p->treeHeight : 0.0f, W = drawn ? p->treeWidth : 0.0f, top = drawn ? p->treeVisibleHeight : 0.0f;
            const float ws = tree.widthScale, hs = tree.heightScale;
            // Side of the square that holds the whole tree, whichever of height and width is
            // larger.
            const float M = std::max(H, W);
            // Reach of that square below and above the root, with the tree centred in it. Height
            // 10, width 14 and visible height 9 give M = 14, B = 3 and T = 11, which add up to 14.
            const float B = ((H - top) + (M - H) / 2) * hs, T = (top + (M - H) / 2) * hs;
            const ColorRGBA a = tree.color.ToColorRGBA(), b = tree.lightmapColor.ToColorRGBA();
            const ColorRGBA32 c(ColorRGBA(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a));
            // x is the texture coordinate within the slot; y is no texture coordinate but half the
            // square's side, scaled by width and signed for the lower or upper corner.
            const Vector2f u0[4] = { Vector2f(area.x, -M * ws / 2), Vector2f(area.x + area.width, -M * ws / 2), Vector2f(area.x, M * ws / 2),
                Vector2f(area.x + area.width, M * ws / 2) };
            // Offsets of each corner from the root, sideways and upwards.
            const Vector2f u1[4] = { Vector2f(-W * ws / 2, -B), Vector2f(W * ws / 2, -B), Vector2f(-W * ws / 2, T), Vector2f(W * ws / 2, T) };
            for (int v = 0; v < 4; ++v)
            {
                const size_t index = 4 * i + size_t(v);
                // All four corners share the root; the quad gets its size from the offsets in the
                // two texture channels.
                positions[index] = root;
                colors[index] = c;
                uv0[index] = u0[v];
                uv1[index] = u1[v];
            }
            // Bounds taken from the vertices would be flat, as these sit on the roots, so each
            // tree's real size is added here. Height 10 and visible height 9 put the centre 4
            // above the root, reaching from -1 to 9.
            const Vector3f centre(root.x, root.y + (top - H / 2) * hs, root.z);
            const Vector3f extent(W * ws / 2, H * hs / 2, W * ws / 2);
            // The first tree starts the box; the others extend it.
            if (i == 0)
                bounds = MinMaxAABB(centre - extent, centre + extent);
            else
            {
                bounds.Encapsulate(centre - extent);
                bounds.Encapsulate(centre + extent);
            }
        }
        mesh->SetBounds(AABB(bounds));
        mesh->SetChannelsDirty(mesh->GetAvailableChannels(), false);
        // Leaf meshes skip this and get their indices from SortLeafQuads.
        if (withIndices)
        {
            dynamic_array<uint16_t> indices(kMemTempAlloc);
            indices.reserve(6 * count);
            for (size_t i = 0; i < count; ++i)
            {
                const uint16_t v = uint16_t(4 * i);
                const uint16_t six[6] = { v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3) };
                for (uint16_t index : six)
                    indices.push_back(index);
            }
            SetQuadIndices(*mesh, indices);
        }
    }
}

void TreeRenderer::SetBillboardProperties(Camera& camera)
{
    // Nothing is needed without support, because CullTrees then collects no leaves and Render
    // skips the billboard list.
    if (m_Imposters == nullptr || !m_Imposters->IsSupported())
        return;
    float out1 = 0, out2 = 0;
    m_Imposters->GetViewAngleFactors(out1, out2);
    // The billboards face along the axes of the camera stored with the imposters, so that quad and
    // picture agree.
    const Matrix4x4f& m = m_Imposters->GetCameraToWorld();
    const Vector4f x = m.GetColumn(0), y = m.GetColumn(1), z = m.GetColumn(2);
    const Vector3f c = camera.GetPosition();
    m_Properties.Clear();
    m_Properties.AddVector(ShaderPropertyID("_TreeBillboardCameraRight").index, Vector4f(x.x, x.y, x.z, 0));
    // The two view factors travel in spare w components, the second here and the first with the
    // camera position below.
    m_Properties.AddVector(ShaderPropertyID("_TreeBillboardCameraUp").index, Vector4f(y.x, y.y, y.z, out2));
    m_Properties.AddVector(ShaderPropertyID("_TreeBillboardCameraFront").index, Vector4f(z.x, z.y, z.z, 0));
    m_Properties.AddVector(ShaderPropertyID("_TreeBillboardCameraPos").index, Vector4f(c.x, c.y, c.z, out1));
    m_Properties.AddVector(ShaderPropertyID("_TreeBillboardDistances").index, Vector4f(m_TreeDistanceSqr, 0, 0, 0));
}

void TreeRenderer::DrawBillboardMesh(Mesh& mesh, int layer, Camera& camera)
{
    Kesto::Material* material = m_BillboardMaterial.Get();
    if (material == nullptr)
        return;
    Matrix4x4f identity;
    // The vertices already hold world positions, terrain offset included. The caller must have
    // filled m_Properties with the billboard values.
    identity.SetIdentity();
    IntermediateRenderer* renderer = IntermediateRenderer::CreateFromMesh(identity, &mesh, PPtr<Kesto::Material>(material), layer, true, true, 0);
    if (renderer == nullptr)
        return;
    renderer->SetPropertyBlock(m_Properties);
    AddIntermediateRenderer(renderer, &camera);
}

void TreeRenderer::DrawMeshTree(Mesh& mesh, const Matrix4x4f& matrix, Kesto::Material* material, int layer, Camera& camera, int subMesh,
    bool shadows, float ws, float hs)
{
    if (material == nullptr)
        return;
    const AABB& local = mesh.GetLocalAABB();
    const Vector3f& e = local.GetExtent();
    // The shader applies the scale, so the culling box has to be scaled by hand. A centre and
    // extent of 5 in y with hs = 2 become 10 and 10, which keeps the base at 0; the x and z
    // centres stay as they are.
    const AABB bounds(Vector3f(local.GetCenter().x, local.GetCenter().y + e.y * (hs - 1), local.GetCenter().z), Vector3f(e.x * ws, e.y * hs, e.z * ws));
    IntermediateRenderer* renderer =
        IntermediateRenderer::Create(matrix, &mesh, bounds, PPtr<Kesto::Material>(material), layer, shadows, shadows, subMesh);
    if (renderer == nullptr)
        return;
    renderer->SetPropertyBlock(m_Properties);
    // Trees do not get the terrain's own index: any value other than -1 is passed on as 254, and
    // -1 stays -1.
    renderer->SetLightmapIndex(m_LightmapIndex != -1 ? 254 : -1);
    AddIntermediateRenderer(renderer, &camera);
}
