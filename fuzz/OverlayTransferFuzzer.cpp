// max_len: 1024
// The stored data of a flare, a lens flare, a halo, a GUI texture or a GUI text (the first byte
// picks which), read into a live object as a load does; the object must then wake and answer its
// geometry questions without reading past what it holds.
#include <cstdlib>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/GUIText.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallOverlayClassImplementations();
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int kClasses[] = { Flare::GetClassIDStatic(), LensFlare::GetClassIDStatic(), Halo::GetClassIDStatic(),
        GUITexture::GetClassIDStatic(), GUIText::GetClassIDStatic() };
    const int classID = kClasses[data[0] % 5];
    Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    object->Reset();
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object->VirtualTransferRead(transfer);
    object->CheckConsistency();
    object->AwakeAfterLoad(1);

    if (classID == Flare::GetClassIDStatic())
    {
        Flare& flare = *static_cast<Flare*>(object);
        for (const FlareElement& element : flare.m_Elements)
        {
            float cell[4];
            Flare::ImageCell(flare.m_TextureLayout, element.m_ImageIndex, 0.01f, 0.01f, cell);
        }
    }
    else if (classID == GUITexture::GetClassIDStatic() || classID == GUIText::GetClassIDStatic())
    {
        GUIElement& element = *static_cast<GUIElement*>(object);
        element.GetScreenRect(Rectf(0, 0, 480, 320));
        element.HitTest(Vector2f(240, 160), Rectf(0, 0, 480, 320));
    }
    DestroySingleObject(object);
    return 0;
}
