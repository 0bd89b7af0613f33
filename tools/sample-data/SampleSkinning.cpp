/*
 * Builds the skinned test bar, a copy of it placed out of view, and a coloured line, and queues
 * them for writing. One mesh and one material are made once and shared by both bars, while each
 * bar gets its own renderer and pair of bones. A single running counter hands out local IDs in the
 * order objects are queued, so a changed order or an added component renumbers what follows. The
 * object list must already hold the "Sample/Unlit Color" shader, or nothing is added.
 */
#include "tools/sample-data/SampleSkinning.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleShaders.h"

namespace
{
const int32_t kFirstLocalID = 5200;

// Turns by an angle about a unit axis, using half the angle as quaternions need: -45 degrees about
// z gives about (0, 0, -0.383, 0.924).
Quaternionf AxisAngle(const Vector3f& axis, float degrees)
{
    const float half = 0.5f * degrees * 3.14159265f / 180.0f;
    return Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
}

Transform* TransformOf(Kesto::GameObject& go)
{
    return static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
}

// Queues the object and then its components in index order, so an object with two components takes
// three IDs. Components added afterwards wouldn't be queued.
void AddObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects)
{
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}

Kesto::Material* NewMaterial(const char* name, Shader* shader, const ColorRGBA& color, int32_t& localID,
    std::vector<ObjectToWrite>& objects)
{
    Kesto::Material* material =
        static_cast<Kesto::Material*>(Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // Returning before the push keeps the ID free for the next object.
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->SetName(name);
    material->SetShader(shader);
    material->GetSavedProperties().m_Colors[ShaderPropertyID("_Color")] = color;
    objects.push_back({ material, localID++ });
    return material;
}

Shader* FindShader(const std::vector<ObjectToWrite>& objects, const char* name)
{
    for (const ObjectToWrite& entry : objects)
        if (entry.object != nullptr && entry.object->IsDerivedFrom(Shader::GetClassIDStatic()) &&
            strcmp(static_cast<Shader*>(entry.object)->NamedObject::GetName(), name) == 0)
            return static_cast<Shader*>(entry.object);
    return nullptr;
}

// Makes 9 rings of 4 vertices, with corner c of ring r at index 4r + c; the index and bone data
// below rely on that order.
Mesh* MakeBarMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->SetName("Sample Skinned Bar Mesh");
    std::vector<Vector3f> positions, normals;
    std::vector<BoneInfluence> skin;
    for (int ring = 0; ring < kSampleBarRings; ++ring)
        for (int corner = 0; corner < 4; ++corner)
        {
            positions.push_back(SampleBarVertex(ring, corner));
            const Vector3f v = SampleBarVertex(ring, corner);
            // Normals point outward from the bar's axis: corner (-0.5, -0.5) gets about (-0.707,
            // 0, -0.707). The end faces reuse these vertices, so their normals are sideways too.
            normals.push_back(Normalize(Vector3f(v.x, 0, v.z)));
            BoneInfluence influence = {};
            const float upper = SampleBarUpperWeight(ring);
            // The heavier bone goes first and the two weights sum to 1. Ring 3, with 0.25 for the
            // upper bone, stores 0.75 for bone 0 then 0.25 for bone 1; ring 4, at 0.5, already
            // puts bone 1 first.
            influence.weight[0] = upper >= 0.5f ? upper : 1.0f - upper;
            influence.weight[1] = 1.0f - influence.weight[0];
            influence.boneIndex[0] = upper >= 0.5f ? 1 : 0;
            influence.boneIndex[1] = upper >= 0.5f ? 0 : 1;
            skin.push_back(influence);
        }
    // Both windings of every face: the bar shows whichever side faces the camera.
    std::vector<uint16_t> indices;
    // Each call adds four triangles, the two of the quad and the same two reversed. Over 32 side
    // faces and two ends that makes 34 * 12 = 408 indices.
    auto quad = [&](int a, int b, int c, int d) {
        const uint16_t q[12] = { uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(a), uint16_t(c), uint16_t(d),
            uint16_t(a), uint16_t(c), uint16_t(b), uint16_t(a), uint16_t(d), uint16_t(c) };
        indices.insert(indices.end(), q, q + 12);
    };
    for (int ring = 0; ring + 1 < kSampleBarRings; ++ring)
        for (int corner = 0; corner < 4; ++corner)
        {
            // Wraps round, so the last face joins corner 3 to corner 0.
            const int next = (corner + 1) % 4;
            quad(ring * 4 + corner, ring * 4 + next, (ring + 1) * 4 + next, (ring + 1) * 4 + corner);
        }
    quad(0, 1, 2, 3);
    const int top = (kSampleBarRings - 1) * 4;
    quad(top, top + 1, top + 2, top + 3);

    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit);
    mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
    Matrix4x4f poses[2];
    // Moves bone 1's origin, at y = 2, to zero, so the bend turns about the bar's middle: a vertex
    // at y = 3 lies 1 above the joint.
    poses[1].SetTranslate(Vector3f(0, -2, 0));
    mesh->SetBindPoses(poses, 2);
    mesh->RecalculateBounds();
    return mesh;
}

// The bar's object with its renderer and two bones; returns the renderer.
SkinnedMeshRenderer* MakeBar(const char* name, const Vector3f& position, Mesh* mesh, Kesto::Material* material, int32_t& localID,
    std::vector<ObjectToWrite>& objects)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "SkinnedMeshRenderer", nullptr);
    Transform* root = TransformOf(go);
    SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(go.QueryComponentExactClass(SkinnedMeshRenderer::GetClassIDStatic()));
    if (root == nullptr || renderer == nullptr)
        return nullptr;
    root->SetPosition(position);
    root->SetLocalScale(Vector3f(kSampleBarScale, kSampleBarScale, kSampleBarScale));

    char boneName[128];
    snprintf(boneName, sizeof(boneName), "%s Bone 0", name);
    Kesto::GameObject& lower = CreateGameObjectWithComponents(boneName, "Transform", nullptr);
    snprintf(boneName, sizeof(boneName), "%s Bone 1", name);
    Kesto::GameObject& upper = CreateGameObjectWithComponents(boneName, "Transform", nullptr);
    Transform* lowerBone = TransformOf(lower);
    Transform* upperBone = TransformOf(upper);
    lowerBone->SetParent(root, kLocalValuesStay);
    upperBone->SetParent(lowerBone, kLocalValuesStay);
    // Local to bone 0 and under the root's 0.5 scale, so the joint is 1 world unit above the bar's
    // base. It must match bone 1's bind pose.
    upperBone->SetLocalPosition(Vector3f(0, 2, 0));
    // The minus sign leans the upper half towards +x.
    upperBone->SetLocalRotation(AxisAngle(Vector3f(0, 0, 1), -kSampleBarBendDegrees));

    dynamic_array<PPtr<Transform>> bones(kMemDynamicArray);
    // The order is what the mesh's bone indices and bind poses refer to: 0 is the lower bone, 1
    // the upper.
    bones.push_back(PPtr<Transform>(lowerBone));
    bones.push_back(PPtr<Transform>(upperBone));
    renderer->SetBones(bones);
    renderer->SetQuality(4);
    renderer->SetMesh(mesh);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
    AddObject(go, localID, objects);
    AddObject(lower, localID, objects);
    AddObject(upper, localID, objects);
    return renderer;
}
}

void AddSampleSkinning(std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstLocalID;
    // Looked up by name in the list, so AddSampleShaders has to have run on it first.
    Shader* unlit = FindShader(objects, "Sample/Unlit Color");
    Shader* vertexColor = MakeSampleShaderFromFile(std::string("Shaders/VertexColor.shader"), "Sample/Vertex Color");
    if (unlit == nullptr || vertexColor == nullptr)
    {
        fprintf(stderr, "KestoSampleData: no \"Sample/Unlit Color\" or vertex colour shader; the scene has no skinned bar or lines\n");
        return;
    }
    // With no failures the counter gives 5200 to this shader, 5201 to the mesh and 5202 to the bar
    // material.
    objects.push_back({ vertexColor, localID++ });
    AddSampleShaderToMapper(vertexColor, "Sample/Vertex Color", objects);

    Mesh* bar = MakeBarMesh();
    if (bar == nullptr)
        return;
    objects.push_back({ bar, localID++ });
    // (0.8, 0.2, 0.6): (204, 51, 153).
    Kesto::Material* barMaterial = NewMaterial("Sample Skinned Bar Material", unlit, ColorRGBA(0.8f, 0.2f, 0.6f, 1.0f), localID, objects);
    MakeBar(kSampleSkinnedBarName, kSampleBarPosition, bar, barMaterial, localID, objects);
    // Behind the main camera (z = -10, looking along +z): culled, so never skinned.
    MakeBar(kSampleSkinnedBarOutOfViewName, Vector3f(0, 0, -30), bar, barMaterial, localID, objects);

    Kesto::Material* lineMaterial = NewMaterial("Sample Line Material", vertexColor, ColorRGBA(1, 1, 1, 1), localID, objects);
    // Below the sample object's cube and above the text: from (-1.5, -2.9) up to (0, -2.5) and
    // down to (1.5, -2.9), 0.3 wide at its start and 0.1 at its end, from (0.2, 0.4, 1) to
    // (1, 0.8, 0.2).
    Kesto::GameObject& lineObject = CreateGameObjectWithComponents(kSampleLineName, "Transform", "LineRenderer", nullptr);
    if (LineRenderer* line = static_cast<LineRenderer*>(lineObject.QueryComponentExactClass(LineRenderer::GetClassIDStatic())))
    {
        // The count comes first because positions are set by index into it.
        line->SetVertexCount(3);
        line->SetPosition(0, Vector3f(-1.5f, -2.9f, 0));
        line->SetPosition(1, Vector3f(0, -2.5f, 0));
        line->SetPosition(2, Vector3f(1.5f, -2.9f, 0));
        line->SetWidth(0.3f, 0.1f);
        line->SetColors(ColorRGBA(0.2f, 0.4f, 1.0f, 1.0f), ColorRGBA(1.0f, 0.8f, 0.2f, 1.0f));
        line->SetMaterialCount(1);
        line->SetMaterial(PPtr<Kesto::Material>(lineMaterial), 0);
    }
    AddObject(lineObject, localID, objects);
}
