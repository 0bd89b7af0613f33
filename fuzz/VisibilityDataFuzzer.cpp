// max_len: 4096
// The stored data of a scene settings manager (its visibility data bytes, query mode and the
// renderer and portal references) read through the occlusion kit's loader, then made the
// scene's occlusion set-up over two loaded renderers and a portal, culled with and without the
// kit, its portals switched, and written back. Nothing may be read past the input.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    // Created once in LLVMFuzzerInitialize and shared by all inputs. Its recorded calls are
    // cleared at the end of a full run, otherwise they would pile up from one input to the next.
    RecordingGfxDevice* s_Device = nullptr;

    // The filter given to CullRenderers. It turns no node away, so the result depends on the
    // planes and the occlusion data alone.
    bool Accept(void*, const SceneNode&, const AABB&) { return true; }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallCullingClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Device = new RecordingGfxDevice();
    SetGfxDevice(s_Device);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SceneSettings* settings = static_cast<SceneSettings*>(
        Object::CreateByClassID(SceneSettings::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (settings == nullptr)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    // The reader is told that the data ends at bytes.size(), so a count in the input that promises
    // more has to be caught against that end.
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    settings->VirtualTransferRead(transfer);

    // Whatever the references say, two renderers and a portal of this run stand first.
    Kesto::GameObject& a = CreateGameObjectWithComponents("A", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    Kesto::GameObject& b = CreateGameObjectWithComponents("B", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    Kesto::GameObject& door = CreateGameObjectWithComponents("Door", "Transform", "OcclusionPortal", nullptr);
    Renderer* ra = static_cast<Renderer*>(a.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
    Renderer* rb = static_cast<Renderer*>(b.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
    // The list lengths come from the input. Both slots are replaced or neither: with a single
    // stored reference the list stays as it was read, since index 1 would be outside it.
    if (settings->GetPVSObjects().size() >= 2)
    {
        settings->GetPVSObjects()[0] = PPtr<Renderer>(ra);
        settings->GetPVSObjects()[1] = PPtr<Renderer>(rb);
    }
    // Index 1 is the OcclusionPortal, because the door was created with its Transform first. Only
    // the first portal reference is replaced; further ones keep whatever the input held.
    if (!settings->GetPVSPortals().empty())
        settings->GetPVSPortals()[0].instanceID = door.GetComponentAtIndex(1).GetInstanceID();
    Renderer::FlushPendingSceneUpdates();

    // The settings have to be in the manager slot before the scene sets up its occlusion, and they
    // stay there until the culling and the write are over.
    SetManagerByIndex(kSceneSettings, settings);
    CullingScene& scene = GetScene();
    scene.RequestOcclusionInit();
    scene.InitializeOcclusionIfNeeded();
    SceneCullingParameters params;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    // No view matrix is multiplied in, so world space serves as camera space: the camera stands at
    // the origin and the projection alone maps world to clip.
    params.worldToClipMatrix = projection;
    ExtractProjectionPlanes(projection, params.cullingPlanes);
    params.cullingPlaneCount = 6;
    // The same view is culled twice with only this flag changed, first with the occlusion data and
    // then without it.
    for (bool occlusion : { true, false })
    {
        params.useOcclusionCulling = occlusion;
        scene.CullRenderers(params, &Accept, nullptr, nullptr);
    }
    // Tries -1, 0, 1 and 2, so an index below the range is covered, and one past it when the input
    // has fewer than three portals. In C++ -1 % 2 is -1, so -1 and 1 are closed while 0 and 2 are
    // opened.
    for (int portal = -1; portal < 3; ++portal)
        scene.SetPortalOpen(portal, portal % 2 == 0);
    scene.EndFrameVisibility();

    // Writing comes after culling and portal switching, so it sees the settings as those steps
    // left them. The bytes are dropped; the write itself is what is exercised.
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    settings->VirtualTransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();

    // The slot is emptied before the settings are destroyed, so that the manager table never holds
    // a dead pointer.
    SetManagerByIndex(kSceneSettings, nullptr);
    DestroySingleObject(settings);
    for (Kesto::GameObject* go : { &a, &b, &door })
        DestroyObjectImmediate(go);
    // Runs again with the slot empty and the renderers gone, before the next input puts its own
    // settings in place.
    scene.InitializeOcclusionIfNeeded();
    s_Device->ClearCalls();
    return 0;
}
