#pragma once

#include <map>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// A compiled procedural package shared by the materials made from it, with the linked forms of
// the package that materials asked the archive to keep. Its class owns the procedural system.
class SubstanceArchive : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(SubstanceArchive, NamedObject, 184, false)
public:
    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    void AwakeAfterLoad(int mode) override {}

    const uint8_t* GetPackageData() const { return m_PackageData.data(); }
    size_t GetPackageSize() const { return m_PackageData.size(); }
    void SetPackageData(const uint8_t* data, size_t size);

    bool HasLinkedData(const EngineString& name) const { return m_LinkedData.count(name) != 0; }
    const uint8_t* GetLinkedData(const EngineString& name) const;
    // Keeps a copy under the name; false (with a warning) when one is kept already.
    bool SaveLinkedData(const EngineString& name, const uint8_t* data, size_t size);

    // Set while the package sits in the linker of the current batch.
    bool IsPushed() const { return m_Pushed != 0; }
    void SetPushed(bool pushed) { m_Pushed = pushed ? 1 : 0; }

    // Class callbacks: the system lives from the post-initialisation to the clean-up.
    static void InitializeClass() {}
    static void PostInitializeClass();
    static void CleanupClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    dynamic_array<uint8_t> m_PackageData;
    int m_Pushed = 0;
    std::map<EngineString, uint8_t*> m_LinkedData;
};

void RegisterClass_SubstanceArchive();
