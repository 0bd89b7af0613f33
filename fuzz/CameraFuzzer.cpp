// max_len: 4096
// The stored fields of a camera, then of the graphics settings, read into live objects: the
// camera is repaired by its consistency check and must then render nothing or something valid on
// a recording device; both are written back. The bytes decide every count and value.
#include <cmath>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    RecordingGfxDevice* s_Device = nullptr;

    void ReadAndWrite(Object& object, const uint8_t* data, size_t size)
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(data, data + size);
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object.VirtualTransferRead(transfer);
        object.CheckConsistency();
        dynamic_array<uint8_t> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallCameraClassImplementation();
    InstallGraphicsSettingsClassImplementation();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Device = new RecordingGfxDevice();
    SetGfxDevice(s_Device);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Camera* camera = static_cast<Camera*>(Object::CreateByClassID(Camera::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (camera != nullptr)
    {
        ReadAndWrite(*camera, data, size);
        camera->Render(kRenderFlagStandalone | kRenderFlagSetRenderTarget, nullptr, EngineString());
        const Rectf r = camera->GetScreenViewportRect();
        if (r.width < 0.0f || r.height < 0.0f)
            __builtin_trap();
        DestroySingleObject(camera);
    }
    Object* settings = Object::CreateByClassID(GraphicsSettings::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    if (settings != nullptr)
    {
        ReadAndWrite(*settings, data, size);
        DestroySingleObject(settings);
    }
    s_Device->ClearCalls();
    return 0;
}
