#pragma once

#include <string>

// The application's standard folders on Linux. The sandbox folders of a handheld app map to
// the XDG homes: documents and the Library under $XDG_DATA_HOME/<product>, caches under
// $XDG_CACHE_HOME/<product>. Nothing here creates a folder.
namespace PlatformShell
{
    // The product folder name used below the XDG homes ("Kesto" until set).
    void SetProductFolderName(const std::string& name);
    std::string GetProductFolderName();

    // $XDG_DATA_HOME, or $HOME/.local/share when unset or not absolute; empty without a home.
    std::string GetDataHome();
    // $XDG_CACHE_HOME, or $HOME/.cache when unset or not absolute; empty without a home.
    std::string GetCacheHome();

    std::string GetUserDocumentsFolder();  // <data home>/<product>/Documents
    std::string GetUserLibraryFolder();    // <data home>/<product>/Library
    std::string GetUserCachesFolder();     // <cache home>/<product>

    // The folder of the running executable, computed once; SetApplicationBundleFolder overrides it.
    std::string GetApplicationBundleFolder();
    void SetApplicationBundleFolder(const std::string& folder);

    // Creates a folder and its missing parents (mode 0755); true when it exists afterwards.
    bool CreateFolderWithParents(const std::string& folder);
}
