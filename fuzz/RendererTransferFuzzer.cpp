// max_len: 4096
// The stored data of a scene settings manager, a mesh filter or a mesh renderer (the first byte
// picks which) read into a live object, awoken and written back. Counts and references from the
// bytes may name nothing; nothing may be read past the input.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    RecordingGfxDevice* s_Device = nullptr;
    const int kClasses[3] = { SceneSettings::GetClassIDStatic(), MeshFilter::GetClassIDStatic(), MeshRenderer::GetClassIDStatic() };
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Device = new RecordingGfxDevice();
    SetGfxDevice(s_Device);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Object* object = Object::CreateByClassID(kClasses[data[0] % 3], 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object->VirtualTransferRead(transfer);
    object->AwakeAfterLoad(1);
    if (MeshRenderer* renderer = dynamic_cast<MeshRenderer*>(object))
    {
        renderer->UpdateLocalAABB();
        renderer->GetMeshUsedForRendering();
    }
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object->VirtualTransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    s_Device->ClearCalls();
    DestroySingleObject(object);
    return 0;
}
