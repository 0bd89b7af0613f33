/*
 * Answers lookups of levels, file names and class hashes for the built player. Rebuild derives a
 * file name per level, a numeric version and a flat hash array from the serialized members.
 * AwakeAfterLoad calls it, so after a read the derived data is stale until that has run.
 */
#include "Runtime/Misc/BuildSettings.h"

#include <algorithm>
#include <cstdio>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/VersionNumber.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char kDefaultVersion[] = "1.6.0";

EngineString BaseName(const EngineString& path)
{
    return DeletePathNameExtension(GetLastPathNameComponent(path));
}
} // namespace

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), isEmbedded(false), enableDynamicBatching(true), isDebugBuild(true), usesOnMouseEvents(true),
      m_Version(kDefaultVersion), m_VersionNumber(int32_t(ParseVersionNumber(kDefaultVersion)))
{
}

void BuildSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Rebuild();
}

void BuildSettings::Rebuild()
{
    m_LevelFileNames.clear();
    // An empty list gets one unnamed level, so that index 0 has a file.
    if (levels.empty())
        levels.push_back(EngineString());
    char name[32];
    for (size_t i = 0; i < levels.size(); ++i)
    {
        if (i == 0)
            m_LevelFileNames.push_back(EngineString("mainData"));
        else
        {
            // File numbers lag the index by one because index 0 is mainData: index 1 gives level0,
            // index 2 gives level1.
            snprintf(name, sizeof(name), "level%d", int(i - 1));
            m_LevelFileNames.push_back(EngineString(name));
        }
    }
    m_VersionNumber = int32_t(ParseVersionNumber(m_Version.c_str()));
    // The map iterates in ascending class ID, so the copy already has the order that the binary
    // search in GetClassHash needs.
    m_ClassHashes.assign(runtimeClassHashes.begin(), runtimeClassHashes.end());
}

EngineString BuildSettings::GetLevelPathName(int index) const
{
    return index >= 0 && size_t(index) < m_LevelFileNames.size() ? m_LevelFileNames[size_t(index)] : EngineString();
}

EngineString BuildSettings::GetLevelName(int index) const
{
    return index >= 0 && size_t(index) < levels.size() ? BaseName(levels[size_t(index)]) : EngineString();
}

int BuildSettings::FindLevelIndexByName(const EngineString& name) const
{
    for (size_t i = 0; i < levels.size(); ++i)
        if (StrICmp(BaseName(levels[i]), name) == 0)
            return int(i);
    return -1;
}

uint32_t BuildSettings::GetClassHash(int classID) const
{
    auto found = std::lower_bound(m_ClassHashes.begin(), m_ClassHashes.end(), classID,
        [](const std::pair<int, uint32_t>& entry, int id) { return entry.first < id; });
    // The lower bound may be a higher ID: with hashes for 1 and 4, asking for 2 lands on 4, and
    // the comparison turns that into 0.
    return found != m_ClassHashes.end() && found->first == classID ? found->second : 0;
}

BuildSettings* GetBuildSettingsPtr()
{
    Object* manager = GetManagerByIndex(kBuildSettings);
    return manager != nullptr && manager->IsDerivedFrom(BuildSettings::GetClassIDStatic()) ? static_cast<BuildSettings*>(manager) : nullptr;
}

BuildSettings& GetBuildSettings()
{
    // Requires a registered manager; callers that may run without one use the pointer variant.
    return *GetBuildSettingsPtr();
}

KESTO_IMPLEMENT_OBJECT_CLASS(BuildSettings)
KESTO_IMPLEMENT_CLASS_REGISTRATION(BuildSettings, nullptr, nullptr, nullptr)
