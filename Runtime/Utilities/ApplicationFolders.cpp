/*
 * The two bundle paths are plain joins with no creation step, while both user folders go through
 * CreatedOrEmpty before they are returned.
 */
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/PlatformServices.h"

static EngineString CreatedOrEmpty(const EngineString& folder)
{
    // The empty test comes first, so a lookup that found no folder never reaches the directory
    // creation.
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return EngineString();
    return folder;
}

EngineString GetDataPath()
{
    EngineString bundle;
    GetApplicationBundlePath(bundle);
    return AppendPathName(bundle, "Data");
}

EngineString GetStreamingAssetsPath() { return AppendPathName(GetDataPath(), "Raw"); }

EngineString GetPersistentDataPath()
{
    EngineString folder;
    GetUserDocumentsPath(folder);
    return CreatedOrEmpty(folder);
}

EngineString GetTemporaryCachePath()
{
    EngineString folder;
    GetUserCachesPath(folder);
    return CreatedOrEmpty(folder);
}
