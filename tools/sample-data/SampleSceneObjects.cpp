/*
 * Places the visible cubes and the transparent quad in the scene and appends them to the object
 * list. Meshes, materials and the existing "Sample Object" are found in that list by name, so they
 * have to be added before this runs. New objects are created with only a transform and then share
 * one path with "Sample Object" for getting a mesh filter and a renderer. The cubes and the quad
 * count local IDs from separate bases, so a change in the number of cubes leaves the quad's IDs
 * alone.
 */
#include "tools/sample-data/SampleSceneObjects.h"

#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    // "Sample Object" takes two IDs for its new components and each cube four, so the full set
    // runs from 1600 to 1613. More objects have to stay below the quad's base of 1800.
    const int32_t kFirstSceneObjectLocalID = 1600;
    const int32_t kFirstQuadObjectLocalID = 1800;

    // The axis has to be of unit length, or the result is not a unit quaternion. 30 degrees about
    // y gives roughly (0, 0.259, 0, 0.966), the sine and cosine of 15 degrees.
    Quaternionf AxisAngle(const Vector3f& axis, float degrees)
    {
        const float half = 0.5f * degrees * 3.14159265f / 180.0f;
        return Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
    }

    // The mesh and the material on a mesh filter and a mesh renderer added to the object; the
    // new components get local IDs from localID on.
    MeshRenderer* AddMeshComponents(Kesto::GameObject& go, Mesh* mesh, Kesto::Material* material, int32_t& localID,
        std::vector<ObjectToWrite>& objects)
    {
        // Components already on the object are left to whoever listed them; only those from this
        // index on are appended below. An object with just a transform has before = 1, so indices
        // 1 and 2 are listed. Without this the transform would be listed twice.
        const int before = go.GetComponentCount();
        AddComponentsByName(go, "MeshFilter", "MeshRenderer", nullptr);
        MeshFilter* filter = static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic()));
        MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
        if (filter != nullptr)
            filter->SetSharedMesh(mesh);
        if (renderer != nullptr)
        {
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
        }
        for (int i = before; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
        // Null when the object has no mesh renderer, so a caller has to check before using it.
        return renderer;
    }

    // Returns the renderer so that the caller can change it further, or null if there is none. The
    // object takes the first ID, its transform the next, and the mesh components those after.
    MeshRenderer* AddMeshObject(const char* name, const Vector3f& position, const Vector3f& scale, Mesh* mesh,
        Kesto::Material* material, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
        if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
        {
            transform->SetPosition(position);
            transform->SetLocalScale(scale);
        }
        objects.push_back({ &go, localID++ });
        // Index 0 is the transform, the one component the object was created with; the mesh
        // components are added and listed only in the next call.
        objects.push_back({ &go.GetComponentAtIndex(0), localID++ });
        return AddMeshComponents(go, mesh, material, localID, objects);
    }
}

void AddSampleSceneObjects(std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstSceneObjectLocalID;
    Mesh* cube = FindNamedSampleObject<Mesh>(objects, "Sample Cube");
    Kesto::Material* material = FindNamedSampleObject<Kesto::Material>(objects, "Sample Material");
    if (cube == nullptr || material == nullptr)
    {
        fprintf(stderr, "KestoSampleData: no \"Sample Cube\" or \"Sample Material\"; the scene has no cubes\n");
        return;
    }

    // In the lower half of the main camera's view (the camera at z = -10 looks along +z), away
    // from the second camera's upper-right quarter.
    if (Kesto::GameObject* sample = FindNamedSampleObject<Kesto::GameObject>(objects, "Sample Object"))
    {
        if (Transform* transform = static_cast<Transform*>(sample->QueryComponentExactClass(Transform::GetClassIDStatic())))
            transform->SetPositionAndRotation(Vector3f(-1.5f, -1.5f, 0.0f),
                AxisAngle(Vector3f(0, 1, 0), 30.0f) * AxisAngle(Vector3f(1, 0, 0), 30.0f));
        AddMeshComponents(*sample, cube, material, localID, objects);
    }
    AddMeshObject("Sample Wide Cube", Vector3f(1.5f, -1.5f, 0.0f), Vector3f(2, 1, 1), cube, material, localID, objects);
    // The cube is listed like the others, with its mesh and material; just its renderer is
    // switched off.
    if (MeshRenderer* disabled = AddMeshObject("Sample Disabled Cube", Vector3f(-1.5f, 1.5f, 0.0f), Vector3f(1, 1, 1), cube,
            material, localID, objects))
        disabled->SetEnabled(false);
    AddMeshObject("Sample Cube Behind The Camera", Vector3f(0.0f, 0.0f, -20.0f), Vector3f(1, 1, 1), cube, material, localID, objects);

    // In front of the wide cube's lower-right corner, over part of it and part of the background.
    Mesh* quad = FindNamedSampleObject<Mesh>(objects, "Sample Quad");
    Kesto::Material* tint = FindNamedSampleObject<Kesto::Material>(objects, "Transparent Tint Material");
    // The cubes are already listed at this point and stay in the scene; only the quad is left out.
    if (quad == nullptr || tint == nullptr)
    {
        fprintf(stderr, "KestoSampleData: no \"Sample Quad\" or \"Transparent Tint Material\"; the scene has no quad\n");
        return;
    }
    int32_t quadLocalID = kFirstQuadObjectLocalID;
    AddMeshObject("Sample Transparent Quad", Vector3f(2.5f, -2.2f, -1.0f), Vector3f(1.5f, 1.5f, 1.5f), quad, tint, quadLocalID, objects);
}
