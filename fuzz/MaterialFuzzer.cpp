// max_len: 4096
// The stored data of a material (name, shader reference, keywords and the three saved maps),
// read into a live material, which then builds its properties and is queried and instanced.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Shaders/Material.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallMaterialClassImplementation();
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kesto::Material* material = static_cast<Kesto::Material*>(
        Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (material == nullptr)
        return 0;
    // Any other object owns the instance; a second material made for the run.
    Kesto::Material* owner = static_cast<Kesto::Material*>(
        Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    material->VirtualTransferRead(transfer);
    material->AwakeAfterLoad(1);
    material->GetActualRenderQueue();
    for (const auto& entry : material->GetSavedProperties().m_Colors)
        material->GetColor(entry.first);
    Kesto::Material* instance = Kesto::Material::GetInstantiatedMaterial(material, owner);
    if (instance != nullptr && instance != material)
        DestroySingleObject(instance);
    DestroySingleObject(material);
    if (owner != nullptr)
        DestroySingleObject(owner);
    return 0;
}
