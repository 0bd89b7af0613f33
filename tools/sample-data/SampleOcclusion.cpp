/*
 * Builds the objects that exercise the sky, batching, LOD, occlusion and projector paths and
 * appends them to the scene. It looks up the cube mesh, the unlit shader and the render, build and
 * scene settings among the objects already in the list, so it has to run after those are added.
 * The helpers share the object list and one running local ID: a material is made first, then the
 * mesh objects that use it. The settings are changed in place, not added again.
 */
#include "tools/sample-data/SampleOcclusion.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleShaders.h"

// Where the objects sit: the main camera at (0, 0, -10) looks along +z with a 60 degree field of
// view over 960 rows, so a point (x, y, z) lands on column 320 + 831.4 x / (z + 10) and row
// 480 - 831.4 y / (z + 10).
namespace
{
    // IDs follow the order of the pushes, so adding, moving or skipping an object shifts the ID of
    // everything after it. A sky shader that fails to load, for example, moves all the later ones.
    const int32_t kFirstLocalID = 4400;

    // On failure nothing is pushed and no local ID is used up. Otherwise the material is in the
    // list on return, so callers must not push it again.
    Kesto::Material* NewMaterial(const char* name, Shader* shader, const ColorRGBA& color, std::vector<ObjectToWrite>& objects,
        int32_t& localID)
    {
        Kesto::Material* material = static_cast<Kesto::Material*>(
            Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (material == nullptr)
            return nullptr;
        material->Reset();
        material->SetName(name);
        material->SetShader(shader);
        material->GetSavedProperties().m_Colors[ShaderPropertyID("_Color")] = color;
        objects.push_back({ material, localID++ });
        return material;
    }

    // Writes the game object and its Transform at once, which uses two local IDs. Components added
    // later are not covered: the caller notes the component count first and passes it to
    // AddComponents.
    Kesto::GameObject& NewObject(const char* name, const Vector3f& position, std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
        if (Transform* transform = QueryTransform(go))
            transform->SetPosition(position);
        objects.push_back({ &go, localID++ });
        objects.push_back({ &go.GetComponentAtIndex(0), localID++ });
        return go;
    }

    // Components added by name after the object's first ones, written with the next local IDs.
    void AddComponents(Kesto::GameObject& go, int before, std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        // Starting at the earlier count keeps the Transform, which NewObject has already pushed,
        // from being written twice. For a mesh object the count is 1, so the filter at index 1 and
        // the renderer at index 2 are pushed.
        for (int i = before; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }

    // Uses four local IDs, in the order game object, Transform, filter, renderer. The renderer is
    // returned because the LOD group and the visibility data refer to it; it is null if the object
    // has none.
    MeshRenderer* NewMeshObject(const char* name, const Vector3f& position, const Vector3f& scale, Mesh* mesh,
        Kesto::Material* material, std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        Kesto::GameObject& go = NewObject(name, position, objects, localID);
        if (Transform* transform = QueryTransform(go))
            transform->SetLocalScale(scale);
        const int before = go.GetComponentCount();
        AddComponentsByName(go, "MeshFilter", "MeshRenderer", nullptr);
        MeshFilter* filter = static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic()));
        MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
        if (filter != nullptr)
            filter->SetSharedMesh(mesh);
        if (renderer != nullptr)
        {
            // The count is set first so that slot 0 exists when the material is stored in it.
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
        }
        AddComponents(go, before, objects, localID);
        return renderer;
    }

    // Turns a centre and a full size into a minimum and a maximum corner. This matches the drawn
    // cube because the mesh is one unit wide and the objects passed here are neither rotated nor
    // parented. The wall at (3.25, -1.15, 0) of size (0.9, 0.5, 0.1) gives (2.8, -1.4, -0.05) to
    // (3.7, -0.9, 0.05).
    OcclusionKit::Box BoxOf(const Vector3f& center, const Vector3f& size)
    {
        const Vector3f half = size * 0.5f;
        return OcclusionKit::Box{ { center.x - half.x, center.y - half.y, center.z - half.z },
            { center.x + half.x, center.y + half.y, center.z + half.z } };
    }

    // 8 x 8 texels: a white border (multiplied in, it leaves the ground as it is) around a
    // checker of dark blue (51, 51, 153) and white squares, clamped and unfiltered.
    Texture2D* MakePatternTexture()
    {
        Object* object = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
        Texture2D* texture = object != nullptr && object->IsDerivedFrom(Texture2D::GetClassIDStatic()) ? static_cast<Texture2D*>(object) : nullptr;
        // A null result makes the caller leave out the whole projector, while the ground slab
        // stays.
        if (texture == nullptr || !texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0))
            return nullptr;
        texture->SetName("Sample Projector Pattern");
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const bool border = x == 0 || y == 0 || x == 7 || y == 7;
                // Inside the border a texel is dark where x + y is even: (1, 1) is dark, (2, 1) is
                // white.
                const bool dark = !border && (x + y) % 2 == 0;
                // Four bytes per texel and eight texels per row, so texel (1, 1) starts at byte
                // 36.
                uint8_t* p = pixels + (y * 8 + x) * 4;
                p[0] = dark ? 51 : 255;
                p[1] = dark ? 51 : 255;
                p[2] = dark ? 153 : 255;
                p[3] = 255;
            }
        // Clamping makes coordinates outside the pattern read the white border, so the ground
        // beyond the square keeps its colour. With repeating, the checker would go on across the
        // slab.
        texture->SetWrapMode(1);
        texture->SetFilterMode(0);
        return texture;
    }

    // The writer does not parse shaders: they are found by their asset name.
    Shader* FindShaderNamed(const std::vector<ObjectToWrite>& objects, const char* name)
    {
        // The first match wins. The call is qualified with NamedObject so that it reads the asset
        // name even if Shader has a GetName of its own.
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->IsDerivedFrom(Shader::GetClassIDStatic()) &&
                strcmp(static_cast<Shader*>(entry.object)->NamedObject::GetName(), name) == 0)
                return static_cast<Shader*>(entry.object);
        return nullptr;
    }

    // Returns the first object of class T or of a class derived from it, or null, which each
    // caller has to test for.
    template<class T>
    T* FindObjectOfClass(const std::vector<ObjectToWrite>& objects)
    {
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->IsDerivedFrom(T::GetClassIDStatic()))
                return static_cast<T*>(entry.object);
        return nullptr;
    }

    // The axis must have unit length, or the result is not a unit quaternion. For 90 degrees about
    // x the half angle is 45 degrees, giving (0.7071, 0, 0, 0.7071), which turns +z to -y.
    Quaternionf AxisAngle(const Vector3f& axis, float degrees)
    {
        const float half = 0.5f * degrees * 3.14159265f / 180.0f;
        return Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
    }
}

void AddSampleOcclusion(std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstLocalID;
    Mesh* cube = FindNamedSampleObject<Mesh>(objects, "Sample Cube");
    Shader* unlit = FindShaderNamed(objects, "Sample/Unlit Color");
    // Checked before anything is pushed, so a scene that lacks either one is left unchanged.
    if (cube == nullptr || unlit == nullptr)
    {
        fprintf(stderr, "KestoSampleData: no \"Sample Cube\" or \"Sample/Unlit Color\"; the scene has no culling objects\n");
        return;
    }
    const std::string shaders = std::string("Shaders/");

    // The sky: six passes of flat colours; the second camera looks through the +z face, (51, 102, 204).
    if (Shader* sky = MakeSampleShaderFromFile(shaders + "SampleSky.shader", "Sample/Six Sided Sky"))
    {
        // The shader is pushed before NewMaterial runs, so it takes the first local ID of the
        // range and its material the next.
        objects.push_back({ sky, localID++ });
        Kesto::Material* material = NewMaterial("Sample Sky Material", sky, ColorRGBA(1, 1, 1, 1), objects, localID);
        if (RenderSettings* settings = FindObjectOfClass<RenderSettings>(objects))
            settings->SetSkyboxMaterial(material);
    }

    // Eight small cubes of one material along the bottom strip, far from the point light, drawn
    // as one dynamic batch: (0, 204, 204).
    if (BuildSettings* build = FindObjectOfClass<BuildSettings>(objects))
        build->enableDynamicBatching = true;
    Kesto::Material* teal = NewMaterial("Sample Batched Material", unlit, ColorRGBA(0.0f, 0.8f, 0.8f, 1.0f), objects, localID);
    for (int i = 0; i < 8; ++i)
    {
        char name[64];
        snprintf(name, sizeof(name), "Sample Batched Cube %d", i);
        // The cubes share mesh, material and scale, which lets them go into one batch. Their x
        // runs from -1.7 to 1.1, which puts the centres on columns 179 to 411, and y = -5.3 puts
        // them on row 921 of 960.
        NewMeshObject(name, Vector3f(-1.7f + 0.4f * float(i), -5.3f, 0.0f), Vector3f(0.25f, 0.25f, 0.25f), cube, teal, objects, localID);
    }

    // Two plain cubes under one root, which the sample scene-API script batches statically in its
    // Start: drawn from one combined mesh as a static batch, (204, 204, 0).
    Kesto::Material* yellow = NewMaterial("Sample Static Batch Material", unlit, ColorRGBA(0.8f, 0.8f, 0.0f, 1.0f), objects, localID);
    // The root stays at the origin with no rotation or scale, so the cubes' local and world
    // positions are the same.
    Kesto::GameObject& staticRoot = NewObject("Sample Static Batch Root", Vector3f(0, 0, 0), objects, localID);
    const Vector3f staticCenters[2] = { Vector3f(1.6f, -5.3f, 0.0f), Vector3f(2.1f, -5.3f, 0.0f) };
    for (int i = 0; i < 2; ++i)
    {
        char name[64];
        snprintf(name, sizeof(name), "Sample Static Cube %d", i);
        // The cube is already in the list, but the list holds pointers, so the parent set here
        // still belongs to the object that is written.
        if (MeshRenderer* renderer = NewMeshObject(name, staticCenters[i], Vector3f(0.3f, 0.3f, 0.3f), cube, yellow, objects, localID))
            if (Transform* transform = QueryTransform(renderer->GetGameObject()))
                transform->SetParent(QueryTransform(staticRoot), kWorldValuesStay);
    }

    // A LOD group of two levels at (3.25, -0.4, 0): size 1 and heights 0.2 and 0.05 give the
    // thresholds 5 and 20; seen from 10.52 units with 2 tan(30) = 1.1547, 12.15 picks level 1,
    // the purple cube (102, 51, 153), and never the red level 0.
    Kesto::Material* red = NewMaterial("Sample LOD 0 Material", unlit, ColorRGBA(1, 0, 0, 1), objects, localID);
    Kesto::Material* purple = NewMaterial("Sample LOD 1 Material", unlit, ColorRGBA(0.4f, 0.2f, 0.6f, 1.0f), objects, localID);
    const Vector3f lodCenter(3.25f, -0.4f, 0.0f);
    MeshRenderer* lod0 = NewMeshObject("Sample LOD 0", lodCenter, Vector3f(0.4f, 0.4f, 0.4f), cube, red, objects, localID);
    MeshRenderer* lod1 = NewMeshObject("Sample LOD 1", lodCenter, Vector3f(0.4f, 0.4f, 0.4f), cube, purple, objects, localID);
    // The group is an object of its own at the same centre as both cubes, so the distance measured
    // to it is also the distance to them.
    Kesto::GameObject& lodObject = NewObject("Sample LOD Group", lodCenter, objects, localID);
    const int lodBefore = lodObject.GetComponentCount();
    AddComponentsByName(lodObject, "LODGroup", nullptr);
    if (LODGroup* group = static_cast<LODGroup*>(lodObject.QueryComponentExactClass(LODGroup::GetClassIDStatic())))
    {
        LODGroup::LODArray levels(kMemTempAlloc);
        // The heights must fall from one level to the next, as each is the smallest relative
        // height at which its level is still shown.
        const float heights[2] = { 0.2f, 0.05f };
        // Same order as the heights: index 0 is the near, red level and index 1 the far, purple
        // one.
        MeshRenderer* renderers[2] = { lod0, lod1 };
        for (int i = 0; i < 2; ++i)
        {
            LOD level;
            level.screenRelativeHeight = heights[i];
            LODRenderer entry;
            entry.renderer = PPtr<Renderer>(renderers[i]);
            level.renderers.push_back(entry);
            levels.push_back(level);
        }
        group->SetLODs(levels);
        // The size scales both thresholds. At 3 they would be 15 and 60, and the 12.15 worked out
        // above would then pick the red level.
        group->SetSize(1.0f);
    }
    AddComponents(lodObject, lodBefore, objects, localID);

    // A grey wall (153, 153, 153) with a closed portal, and a magenta cube behind it that the
    // visibility data lists as hidden by the closed portal from the cameras' side.
    Kesto::Material* grey = NewMaterial("Sample Wall Material", unlit, ColorRGBA(0.6f, 0.6f, 0.6f, 1.0f), objects, localID);
    Kesto::Material* magenta = NewMaterial("Sample Hidden Cube Material", unlit, ColorRGBA(1, 0, 1, 1), objects, localID);
    const Vector3f wallCenter(3.25f, -1.15f, 0.0f), wallSize(0.9f, 0.5f, 0.1f);
    // Seen from the main camera the cube lies within the wall's outline: its right edge falls on
    // column 607 against the wall's 629, and its lower edge on row 589 against 597. Moving either
    // one can break this.
    const Vector3f hiddenCenter(3.59f, -1.27f, 1.0f), hiddenSize(0.3f, 0.3f, 0.3f);
    MeshRenderer* wall = NewMeshObject("Sample Wall", wallCenter, wallSize, cube, grey, objects, localID);
    MeshRenderer* hidden = NewMeshObject("Sample Hidden Cube", hiddenCenter, hiddenSize, cube, magenta, objects, localID);
    Kesto::GameObject& portalObject = NewObject("Sample Portal", wallCenter, objects, localID);
    const int portalBefore = portalObject.GetComponentCount();
    AddComponentsByName(portalObject, "OcclusionPortal", nullptr);
    OcclusionPortal* portal = static_cast<OcclusionPortal*>(portalObject.QueryComponentExactClass(OcclusionPortal::GetClassIDStatic()));
    if (portal != nullptr)
    {
        // The portal shares the wall's centre and size, so the two cover the same box.
        portal->SetSize(wallSize);
        portal->SetOpen(false);
    }
    AddComponents(portalObject, portalBefore, objects, localID);
    SceneSettings* settings = FindObjectOfClass<SceneSettings>(objects);
    // All four are needed together: the visibility data refers to the objects by position in the
    // lists, and a missing one would shift the indices.
    if (settings != nullptr && wall != nullptr && hidden != nullptr && portal != nullptr)
    {
        // The order of these two pushes fixes the indices used below: the wall is 0 and the hidden
        // cube 1. That holds only if the settings' lists are empty beforehand.
        settings->GetPVSObjects().push_back(PPtr<Renderer>(wall));
        settings->GetPVSObjects().push_back(PPtr<Renderer>(hidden));
        OcclusionPortalReference reference;
        reference.instanceID = portal->GetInstanceID();
        settings->GetPVSPortals().push_back(reference);
        // Each record repeats the index of its renderer in the settings' list, along with the
        // world box of that renderer. Keep both lists in the same order.
        std::vector<OcclusionKit::ObjectRecord> records = { { 0, BoxOf(wallCenter, wallSize) }, { 1, BoxOf(hiddenCenter, hiddenSize) } };
        OcclusionKit::GateRecord gate;
        // Gate user indices follow the objects': portal 0 is user index 2.
        gate.userIndex = 2;
        // Ends at z = -0.05, the wall's front face, so the gate applies to viewers on the near
        // side. The main camera at z = -10 is inside.
        gate.viewBox = OcclusionKit::Box{ { -100, -100, -100 }, { 100, 100, -0.05f } };
        // Starts at z = 0.05, the wall's back face, and must enclose the hidden cube, which spans
        // (3.44, -1.42, 0.85) to (3.74, -1.12, 1.15).
        gate.hiddenBox = OcclusionKit::Box{ { 2.8f, -1.6f, 0.05f }, { 4.5f, -0.7f, 20.0f } };
        // Index 1 is the magenta cube. The wall, index 0, is not listed because it has to stay
        // visible.
        gate.hiddenObjects = { 1 };
        const std::vector<uint8_t> bytes = OcclusionKit::WriteVisibilityData(records, { gate });
        settings->SetPVSData(bytes.data(), bytes.size());
        settings->SetQueryMode(OcclusionKit::kQueryModeFrustum);
    }

    // A light ground slab (230, 230, 230) whose top lies at y = -4.2 from z = 0 to 2, and an
    // orthographic projector 1.7 above it looking down, casting the pattern over a 1 x 1 square.
    Kesto::Material* ground = NewMaterial("Sample Ground Material", unlit, ColorRGBA(0.9f, 0.9f, 0.9f, 1.0f), objects, localID);
    NewMeshObject("Sample Ground", Vector3f(3.0f, -4.25f, 1.0f), Vector3f(1.2f, 0.1f, 2.0f), cube, ground, objects, localID);
    // Loaded after the slab has been added, so a missing shader costs the pattern but not the
    // ground.
    Shader* projected = MakeSampleShaderFromFile(shaders + "ProjectedPattern.shader", "Sample/Projected Pattern");
    Texture2D* pattern = MakePatternTexture();
    if (projected != nullptr && pattern != nullptr)
    {
        // Shader and texture are pushed only once both exist, so a failure of one does not leave
        // the other in the scene alone.
        objects.push_back({ projected, localID++ });
        objects.push_back({ pattern, localID++ });
        Kesto::Material* material = NewMaterial("Sample Projector Material", projected, ColorRGBA(1, 1, 1, 1), objects, localID);
        material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_ShadowTex")].m_Texture = PPtr<Texture>(pattern);
        Kesto::GameObject& projectorObject = NewObject("Sample Projector", Vector3f(3.0f, -2.5f, 1.0f), objects, localID);
        // A projector casts along its own +z, so a quarter turn about x points it straight down at
        // the slab.
        if (Transform* transform = QueryTransform(projectorObject))
            transform->SetRotation(AxisAngle(Vector3f(1, 0, 0), 90.0f));
        const int before = projectorObject.GetComponentCount();
        AddComponentsByName(projectorObject, "Projector", nullptr);
        if (Projector* projector = static_cast<Projector*>(projectorObject.QueryComponentExactClass(Projector::GetClassIDStatic())))
        {
            projector->SetOrthographic(true);
            // This is half the height, so the square is 1 unit high, and with aspect ratio 1 also
            // 1 wide. It covers x 2.5 to 3.5 and z 0.5 to 1.5, inside the slab's 2.4 to 3.6 and 0
            // to 2, and each texel is 0.125 units wide.
            projector->SetOrthographicSize(0.5f);
            projector->SetAspectRatio(1.0f);
            // The slab's top is 1.7 units away and has to lie between the near and the far plane,
            // here 0.1 and 5.
            projector->SetNearClipPlane(0.1f);
            projector->SetFarClipPlane(5.0f);
            projector->SetMaterial(PPtr<Kesto::Material>(material));
        }
        AddComponents(projectorObject, before, objects, localID);
    }
}
