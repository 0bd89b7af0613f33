// max_len: 16384
// Serialized fonts from asset files and bundles: the stored fields read into a Font (every
// array count checked against the stream), awoken (a dynamic font's data opened as a FreeType
// memory face, its glyph texture reset), then a text with tags laid out with it, which renders
// glyphs from that face and packs them.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* s_Device = nullptr;
    if (s_Device == nullptr)
    {
        InstallMeshClassImplementation();
        InstallFontClassImplementation();
        StartFuzzEngine();
        QuietFuzzConsole();
        s_Device = new RecordingGfxDevice();
        SetGfxDevice(s_Device);
        GetGraphicsCaps().maxTextureSize = 1024;
    }
    if (size < 1)
        return 0;
    // The first byte picks the texture path and whether the font gets a texture.
    GetGraphicsCaps().adrenoFontFlag = (data[0] & 1) != 0;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    Font* font = static_cast<Font*>(Object::CreateByClassID(Font::GetClassIDStatic(), 0, kMemFont, kRegisterNow));
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    font->VirtualTransferRead(reader);
    Texture2D* texture = nullptr;
    if (data[0] & 2)
    {
        texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        font->m_Texture = PPtr<Texture>(texture);
    }
    else
        font->m_Texture = PPtr<Texture>();
    font->m_DefaultMaterial = PPtr<Kesto::Material>();
    font->m_FallbackFonts.clear();
    font->AwakeAfterLoad(1);
    UTF16String text("Kesto <b>bold</b> <size=40>big</size>\tA\xC3\xA9\nVAWTo");
    CachedTextMesh::Get(text, font, 4, 3, 64.0f, 16.0f, 1.0f, true, (data[0] & 4) != 0, ColorRGBA32(255, 255, 255, 255),
        0, (data[0] >> 3) & 3);
    CachedTextMesh::Flush();
    DestroySingleObject(font);
    if (texture != nullptr)
        DestroySingleObject(texture);
    s_Device->ClearCalls();
    return 0;
}
