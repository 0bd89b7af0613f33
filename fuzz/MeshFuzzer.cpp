// max_len: 8192
// The stored data of a mesh (sub-meshes, blend shapes, indices, skin, bind poses and the vertex
// block) read into a live mesh, which then wakes on a recording device, uploads every channel
// and is written back. Nothing may be read past a block, whatever the counts and layouts say.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    RecordingGfxDevice* s_Device = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallMeshClassImplementation();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Device = new RecordingGfxDevice();
    SetGfxDevice(s_Device);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (mesh == nullptr)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    mesh->VirtualTransferRead(transfer);
    mesh->AwakeAfterLoad(1);
    mesh->GetDrawBuffer(63);
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    mesh->VirtualTransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    s_Device->ClearCalls();
    DestroySingleObject(mesh);
    return 0;
}
