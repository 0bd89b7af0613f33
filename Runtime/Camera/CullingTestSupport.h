/*
 * Builds a small culling world around each test, with helpers to fill it and cull it. Tests make
 * cubes and renderers with the New functions, which record what they create through Made, then
 * pass the planes from Frustum to Cull and look for a renderer in the result with Contains. Class
 * registration is process-wide and done once, while the message handler, the scene and the device
 * binding are renewed per test. TearDown destroys the recorded objects before the scene.
 */
#pragma once

#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// Mesh renderers in a fresh culling scene on a recording device, with the culling classes
// (occlusion portals and areas, LOD groups, projectors, skyboxes) installed.
class CullingSceneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        // Class registration outlasts a test, so looking up one class tells whether an earlier
        // test has already done it. Initialization has to follow registration.
        if (Object::FindClassInfo(MeshRenderer::GetClassIDStatic()) == nullptr)
        {
            InstallMeshClassImplementation();
            InstallShaderClassImplementation();
            InstallMaterialClassImplementation();
            InstallCameraClassImplementation();
            InstallRendererClassImplementations();
            InstallCullingClassImplementations();
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClasses();
            InstallComponentRequirementHooks();
        }
        // The message tables are rebuilt for every test: the old handler goes, a new one is
        // initialized, the classes run their initialization again, and the tables are built last.
        CleanupMessageHandler();
        InitializeMessageHandler();
        Object::CallInitializeClasses();
        BuildMessageHandlerTables();
        DestroyScene();
        CreateScene();
        if (Renderer::GetIdentityTransform() == nullptr)
            Renderer::PostInitializeClass();
    }

    void TearDown() override
    {
        // Looked up by instance ID because the test, or the destruction of an earlier entry, may
        // already have removed an object; an ID that finds nothing is skipped.
        for (int id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        m_Made.clear();
        // Queued renderer updates are flushed while the scene still exists; only then is it
        // destroyed.
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        // The device is a member of the fixture, so the global binding must be dropped before the
        // fixture goes away.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // Records the instance ID for TearDown and hands the object back, so a creation call can be
    // wrapped in place; null passes through unrecorded.
    template<class T>
    T* Made(T* object)
    {
        if (object != nullptr)
            m_Made.push_back(object->GetInstanceID());
        return object;
    }

    // A unit cube mesh: 8 corners, 12 triangles.
    Mesh* NewCube()
    {
        Mesh* mesh = Made(static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow)));
        mesh->ResizeVerticesWithDefaultLayouts(8, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
        StrideIterator<Vector3f> p = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> n = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        for (int i = 0; i < 8; ++i)
        {
            // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 (binary 101) is
            // (0.5, -0.5, 0.5). The index list below relies on this numbering.
            p[i] = Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            n[i] = Normalize(p[i]);
        }
        const uint16_t indices[36] = { 0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6,
            1, 3, 5, 3, 7, 5 };
        mesh->SetTriangles(indices, 36, 0, kPrimitiveTriangles, kIndicesAre16Bit);
        // Centre and half extents, matching corners at plus and minus 0.5; change both together.
        mesh->SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        return mesh;
    }

    Kesto::GameObject& NewObject(const char* name, const Vector3f& position)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
        Made(&go);
        QueryTransform(go)->SetPosition(position);
        return go;
    }

    // Without a mesh the MeshFilter stays empty. The component belongs to the object NewObject
    // recorded, so it needs no record of its own.
    MeshRenderer& NewRenderer(const Vector3f& position, Mesh* mesh = nullptr, const char* name = "Renderer")
    {
        Kesto::GameObject& go = NewObject(name, position);
        AddComponentsByName(go, "MeshFilter", "MeshRenderer", nullptr);
        if (mesh != nullptr)
            static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic()))->SetSharedMesh(mesh);
        return *static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
    }

    // A camera at the origin looking down -z, 90 degrees wide.
    static SceneCullingParameters Frustum(const Vector3f& position = Vector3f(0, 0, 0))
    {
        SceneCullingParameters params;
        Matrix4x4f projection;
        // At 90 degrees the half width equals the depth: from the origin, (5, 0, -10) is inside
        // and (15, 0, -10) is outside.
        projection.SetPerspective(90.0f, 1.0f, 0.3f, 100.0f);
        Matrix4x4f view;
        view.SetTranslate(-position);
        params.worldToClipMatrix = projection * view;
        ExtractProjectionPlanes(params.worldToClipMatrix, params.cullingPlanes);
        params.cullingPlaneCount = 6;
        params.position = position;
        params.lodPosition = position;
        params.fieldOfView = 90.0f;
        return params;
    }

    // Callback for CullRenderers: userData is the vector passed by Cull, and true accepts the node
    // whatever its bounds.
    static bool AcceptAll(void* userData, const SceneNode& node, const AABB&)
    {
        static_cast<std::vector<BaseRenderer*>*>(userData)->push_back(node.renderer);
        return true;
    }

    std::vector<BaseRenderer*> Cull(SceneCullingParameters params)
    {
        // Applies queued changes first, so culling works on the renderers as the test left them.
        Renderer::FlushPendingSceneUpdates();
        std::vector<BaseRenderer*> seen;
        GetScene().CullRenderers(params, &AcceptAll, &seen, nullptr);
        return seen;
    }

    static bool Contains(const std::vector<BaseRenderer*>& seen, const BaseRenderer& renderer)
    {
        for (BaseRenderer* r : seen)
            if (r == &renderer)
                return true;
        return false;
    }

    RecordingGfxDevice m_Device;
    std::vector<int> m_Made;
};
