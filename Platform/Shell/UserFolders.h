#pragma once

#include <string>
#include <vector>

// The application's standard folders on Linux. The sandbox folders of a handheld app map to
// the XDG homes: documents and the Library under $XDG_DATA_HOME/<product>, caches under
// $XDG_CACHE_HOME/<product>. Nothing here creates a folder.
namespace PlatformShell
{
    // The product folder name used below the XDG homes ("Kesto" until set). Set from the data
    // folder's product name, made safe by MakeProductFolderName, before anything is read or
    // written there.
    void SetProductFolderName(const std::string& name);
    std::string GetProductFolderName();
    // The folder name of the default product: a data folder without a product name.
    extern const char* const kDefaultProductFolderName;

    // A product name as one folder name: the bytes a folder name cannot hold or that would change
    // the path ("/", "\", control characters, bytes that are not UTF-8) and those some systems
    // refuse (: * ? " < > |) become "_", leading and trailing spaces and dots go (no "..", no
    // hidden folder), and the name is cut to 100 bytes at a character's end. A name left empty
    // gives the default. *changed (when given) tells whether a name that was not empty changed.
    std::string MakeProductFolderName(const std::string& productName, bool* changed = nullptr);

    // One move of a former user folder to the product folder's place.
    struct FolderMove
    {
        std::string from, to;
        std::string error; // empty when the folder was moved
    };
    // A product that had other folder names before (a renamed game, or the folder every game once
    // shared) takes its folders with it, once: below the data home and below the cache home each,
    // when the product's folder does not exist yet, the first former name that is a folder there
    // is renamed to it. Names are made folder names first; the product's own name is skipped.
    // Nothing is copied or deleted, so nothing is lost when a move fails.
    std::vector<FolderMove> AdoptFormerProductFolders(const std::vector<std::string>& formerNames);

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
