/*
 * Writes Info.plist with the former user folder names under kFormerUserFoldersKey, by way of
 * WriteFileAtomically.
 */
#include "tools/data-builder/BundleInfo.h"

#include "Classes/UserFolderSetup.h"
#include "Platform/Shell/AtomicFile.h"
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/PropertyList.h"

bool WriteBundleInfo(const std::string& dataFolder, const std::vector<std::string>& formerUserFolders, std::string& error)
{
    Platform::PlatformValue::Array names;
    for (const std::string& name : formerUserFolders)
        if (!name.empty())
            names.push_back(Platform::PlatformValue::String(name));
    // Tested after the empty names are dropped: a list of one empty name writes no file and still
    // counts as success.
    if (names.empty())
        return true;
    Platform::PlatformValue info = Platform::PlatformValue::MakeDictionary();
    info.GetDictionary()[kFormerUserFoldersKey] = Platform::PlatformValue::MakeArray(std::move(names));
    return Platform::WriteFileAtomically(dataFolder + "/Info.plist", Platform::WritePropertyList(info), error);
}
