#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

// How the player was built: its levels and their files, build flags, the engine version of the
// data and a serialization hash per engine class.
class BuildSettings : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager, 141, false)
public:
    typedef std::vector<EngineString, stl_allocator<EngineString> > Strings;
    typedef std::map<int, uint32_t, std::less<int>, stl_allocator<std::pair<const int, uint32_t> > > ClassHashMap;
    typedef std::vector<std::pair<int, uint32_t>, stl_allocator<std::pair<int, uint32_t> > > ClassHashes;

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(int mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetLevelCount() const { return int(levels.size()); }
    // "" for an index out of range.
    EngineString GetLevelPathName(int index) const;
    // The scene path without folders and extension; "" out of range.
    EngineString GetLevelName(int index) const;
    // The first level whose base name equals name in any ASCII case; -1 when none.
    int FindLevelIndexByName(const EngineString& name) const;
    // 0 for a class without a hash.
    uint32_t GetClassHash(int classID) const;
    int32_t GetVersionNumber() const { return m_VersionNumber; }
    const EngineString& GetVersion() const { return m_Version; }

    Strings levels;
    bool isEmbedded;
    bool enableDynamicBatching;
    bool isDebugBuild;
    bool usesOnMouseEvents;
    EngineString m_Version;
    ClassHashMap runtimeClassHashes;

private:
    void Rebuild();

    Strings m_LevelFileNames;
    int32_t m_VersionNumber;
    ClassHashes m_ClassHashes;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

void RegisterClass_BuildSettings();

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    TRANSFER(levels);
    TRANSFER(isEmbedded);
    TRANSFER(enableDynamicBatching);
    TRANSFER(isDebugBuild);
    TRANSFER(usesOnMouseEvents);
    transfer.Align();
    TRANSFER(m_Version);
    TRANSFER(runtimeClassHashes);
}
