// max_len: 8192
// Serialized textures from asset files and bundles: the stored fields read into a Texture2D,
// then what the loaded texture is used for: the upload through a recording device (scaled and
// padded copies included), pixel reads of every level and the best level scaled into an image.
#include <vector>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* s_Device = nullptr;
    if (s_Device == nullptr)
    {
        StartFuzzEngine();
        QuietFuzzConsole();
        s_Device = new RecordingGfxDevice();
        SetGfxDevice(s_Device);
    }
    if (size < 1)
        return 0;
    // The first byte picks the device's non-power-of-two support.
    GetGraphicsCaps().npotSupport = data[0] % 3;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    Texture2D* texture = static_cast<Texture2D*>(
        Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    texture->VirtualTransferRead(reader);
    texture->CheckConsistency();
    texture->AwakeAfterLoad(0);
    const int64_t pixels = int64_t(texture->GetDataWidth()) * texture->GetDataHeight();
    if (pixels > 0 && pixels <= 1 << 16)
    {
        std::vector<ColorRGBA32> colors(static_cast<size_t>(pixels));
        for (int mip = 0; mip < texture->CountDataMipmaps(); ++mip)
            texture->GetPixels32(mip, colors.data());
    }
    Image image(8, 8, kTexFormatRGBA32);
    texture->ExtractImage(image, 0);
    DestroySingleObject(texture);
    s_Device->ClearCalls();
    return 0;
}
