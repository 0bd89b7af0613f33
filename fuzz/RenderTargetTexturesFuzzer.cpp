// max_len: 512
// Stored render, volume and cube textures from asset files and bundles. The first byte picks
// the class (0 render, 1 volume, 2 cube). A render texture's description is read, clamped at load, then created, activated and
// released on a recording device; a volume texture's description and data are read, checked
// against each other, read back as colours and uploaded; a cube map's faces are read, smoothed
// and uploaded.
#include "fuzz/FuzzSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Utilities/dynamic_array.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* s_Device = nullptr;
    if (s_Device == nullptr)
    {
        QuietFuzzConsole();
        StartFuzzEngine();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = caps.hasRenderToCubemap = caps.hasCubeMapTextures = caps.hasMultiSampleRT = true;
        for (bool& supported : caps.renderTextureFormatSupported)
            supported = true;
        caps.maxRenderTextureSize = 4096;
        caps.npotRenderTextureSupport = 2;
        caps.has3DTextures = true;
        s_Device = new RecordingGfxDevice();
        SetGfxDevice(s_Device);
    }
    if (size < 1)
        return 0;
    const bool volume = data[0] % 3 == 1;
    const bool cube = data[0] % 3 == 2;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    if (cube)
    {
        Cubemap* texture = static_cast<Cubemap*>(Object::CreateByClassID(89, 0, kMemTexture, kRegisterNow));
        if (texture == nullptr)
            return 0;
        texture->VirtualTransferRead(reader);
        if (texture->GetDataWidth() <= 64 && texture->GetDataHeight() <= 64)
            texture->SmoothEdges(2);
        texture->UploadTexture(true);
        DestroySingleObject(texture);
        s_Device->ClearCalls();
        return 0;
    }
    if (volume)
    {
        Texture3D* texture = static_cast<Texture3D*>(Object::CreateByClassID(117, 0, kMemTexture, kRegisterNow));
        if (texture == nullptr)
            return 0;
        texture->VirtualTransferRead(reader);
        texture->AwakeAfterLoad(2);
        dynamic_array<ColorRGBA> colors;
        const int64_t voxels = int64_t(texture->GetDataWidth()) * texture->GetDataHeight() * texture->GetDepth();
        if (voxels > 0 && voxels <= 65536)
        {
            colors.resize_initialized(size_t(voxels), ColorRGBA());
            texture->GetPixels(colors.data(), 0);
        }
        DestroySingleObject(texture);
        s_Device->ClearCalls();
        return 0;
    }
    RenderTexture* texture = static_cast<RenderTexture*>(Object::CreateByClassID(84, 0, kMemTexture, kRegisterNow));
    if (texture == nullptr)
        return 0;
    texture->VirtualTransferRead(reader);
    texture->AwakeAfterLoad(2);
    (void)texture->GetRuntimeMemorySize();
    if (texture->Create())
    {
        RenderTexture::SetActive(texture);
        texture->GrabPixels(0, 0, texture->GetWidth(), texture->GetHeight());
        RenderTexture::SetActive(nullptr);
    }
    DestroySingleObject(texture);
    s_Device->ClearCalls();
    return 0;
}
