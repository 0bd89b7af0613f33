// max_len: 4096
// The stored data of a skinned mesh renderer, a line renderer, a trail renderer or a cloth
// renderer (the first byte picks which) read into a live component of a game object, awoken,
// its bounds and (for the skinned renderer) its skinning preparation and (for the line) its
// ribbon built, and written back. Counts and references from the bytes may name nothing; nothing
// may be read or written past a block.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/ClothRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include <vector>

namespace
{
    RecordingGfxDevice* s_Device = nullptr;
    const int kClasses[4] = { SkinnedMeshRenderer::GetClassIDStatic(), LineRenderer::GetClassIDStatic(),
        TrailRenderer::GetClassIDStatic(), ClothRenderer::GetClassIDStatic() };

    void Use(Renderer& renderer)
    {
        renderer.UpdateTransformInfoAndClearDirty();
        if (SkinnedMeshRenderer* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer))
        {
            SkinMeshInfo info;
            if (SkinnedMeshRenderer::PrepareSkinning(*skinned, info, 63, SkinnedMeshRenderer::kSkinIntoOutputBuffer))
                info.Release();
            skinned->GetLocalAABB();
        }
        else if (LineRenderer* line = dynamic_cast<LineRenderer*>(&renderer))
        {
            const dynamic_array<Vector3f>& points = line->GetPositions();
            if (points.size() >= 2)
            {
                std::vector<LineVertex> out(points.size() * 2);
                LineParameters parameters = line->GetParameters();
                MinMaxAABB bounds;
                parameters.outVertices = out.data();
                parameters.bounds = &bounds;
                BuildLineStrip(parameters, points.data(), int(points.size()));
            }
        }
        else if (TrailRenderer* trail = dynamic_cast<TrailRenderer*>(&renderer))
            trail->UpdateSceneRegistration();
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Device = new RecordingGfxDevice();
    SetGfxDevice(s_Device);
    if (GetScenePtr() == nullptr)
        CreateScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Renderer* renderer =
        dynamic_cast<Renderer*>(Object::CreateByClassID(kClasses[data[0] % 4], 0, kMemBaseObject, kRegisterNow));
    if (renderer == nullptr)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    renderer->VirtualTransferRead(transfer);
    // The stored game object reference names nothing here: the component joins one of its own.
    Kesto::GameObject& go = CreateGameObjectWithComponents("Fuzz", "Transform", nullptr);
    go.AddComponentInternal(renderer);
    renderer->AwakeAfterLoad(1);
    Use(*renderer);
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    renderer->VirtualTransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    s_Device->ClearCalls();
    DestroyObjectImmediate(&go);
    return 0;
}
