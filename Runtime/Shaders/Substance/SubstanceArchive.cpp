/*
 * Stores a package's bytes together with named linked copies that the archive owns and frees. The
 * class callbacks create and destroy the one substance system, so it exists while the class is
 * registered.
 */
#include "Runtime/Shaders/Substance/SubstanceArchive.h"

#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"
#include "Runtime/Utilities/LogAssert.h"

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PackageData(kMemDynamicArray)
{
}

SubstanceArchive::~SubstanceArchive()
{
    // This has to come first: it ends computations of materials that use this archive and makes
    // them release their linked data before the blocks are freed below.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveArchive(this);
    for (auto& entry : m_LinkedData)
        KESTO_FREE(kMemSubstance, entry.second);
    m_LinkedData.clear();
    m_PackageData.clear_dealloc();
}

void SubstanceArchive::SetPackageData(const uint8_t* data, size_t size)
{
    m_PackageData.resize_uninitialized(size);
    if (size != 0)
        memcpy(m_PackageData.data(), data, size);
}

const uint8_t* SubstanceArchive::GetLinkedData(const EngineString& name) const
{
    auto found = m_LinkedData.find(name);
    // The archive keeps ownership of the returned block, which stays valid until the archive is
    // destroyed.
    return found == m_LinkedData.end() ? nullptr : found->second;
}

bool SubstanceArchive::SaveLinkedData(const EngineString& name, const uint8_t* data, size_t size)
{
    // An existing block is never replaced, since materials may still hold its pointer.
    if (m_LinkedData.count(name) != 0)
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    // An empty input still gets a one-byte block, so a null result from GetLinkedData only ever
    // means that the name is not stored.
    uint8_t* block = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemSubstance, size == 0 ? 1 : size, 32));
    if (block == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    if (size != 0)
        memcpy(block, data, size);
    m_LinkedData[name] = block;
    return true;
}

void SubstanceArchive::PostInitializeClass()
{
    CreateSubstanceSystem();
}

void SubstanceArchive::CleanupClass()
{
    DestroySubstanceSystem();
}

template<class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The package holds bytes and no object references, so a remapping pass has nothing to visit
    // here.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
    transfer.Align();
}

KESTO_IMPLEMENT_OBJECT_CLASS(SubstanceArchive)
KESTO_IMPLEMENT_CLASS_REGISTRATION(SubstanceArchive, &SubstanceArchive::InitializeClass,
    &SubstanceArchive::PostInitializeClass, &SubstanceArchive::CleanupClass)
