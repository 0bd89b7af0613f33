/*
 * Names the user folders after the product name stored in mainData, then moves folders listed
 * under former names and logs the result. The name is read, turned into a folder name and set
 * first; adopting the former folders and printing the paths come after it. A problem with the
 * name, the list or a move is reported as a warning, and setup goes on.
 */
#include "Classes/UserFolderSetup.h"

#include <sys/stat.h>

#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/UserFolders.h"
#include "Runtime/Misc/StoredProductName.h"
#include "Runtime/Utilities/LogAssert.h"

const char* const kFormerUserFoldersKey = "Kesto_FormerUserFolders";

namespace
{
    // The name as a log can show it: control bytes as "?".
    std::string Printable(const std::string& text)
    {
        std::string shown = text;
        // The cast keeps bytes of 0x80 and above, such as those of UTF-8 letters, from being
        // negative where char is signed and so being replaced as control bytes.
        for (char& c : shown)
            if ((unsigned char)c < 0x20 || c == 0x7f)
                c = '?';
        return shown;
    }

    std::vector<std::string> FormerFolderNames()
    {
        std::vector<std::string> names;
        const Platform::PlatformValue* list = Platform::Bundle::Main().GetInfoDictionary().Find(kFormerUserFoldersKey);
        // A missing key is the normal case and gives no warning, unlike a value of the wrong type
        // below.
        if (list == nullptr)
            return names;
        if (!list->IsArray())
        {
            std::string message = "Info.plist: ";
            message += kFormerUserFoldersKey;
            message += " is not an array of folder names; no folder is moved";
            WarningString(message.c_str());
            return names;
        }
        // Entries that are not strings are skipped without a message.
        for (const Platform::PlatformValue& item : list->GetArray())
            if (item.IsString())
                names.push_back(item.GetString());
        return names;
    }
}

std::string DescribeUserFolders()
{
    return "Documents folder: " + PlatformShell::GetUserDocumentsFolder() + "\nCaches folder: " + PlatformShell::GetUserCachesFolder() + "\n";
}

void NameUserFoldersAfterTheProduct()
{
    const std::string mainData = Platform::Bundle::Main().GetBundlePath() + "/Data/mainData";
    EngineString stored;
    const bool read = ReadStoredProductNameOfFile(mainData.c_str(), stored);
    // Built with the explicit size, so a zero byte inside the name does not cut it short.
    const std::string productName(stored.c_str(), stored.size());
    bool changed = false;
    const std::string folder = PlatformShell::MakeProductFolderName(productName, &changed);
    struct stat info;
    // Tells a nameless game from absent data: without a regular mainData file, an empty name alone
    // gives no warning.
    const bool dataExists = stat(mainData.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (changed)
        WarningString(("The product name \"" + Printable(productName) + "\" cannot name a folder as it is: its user folders are named \"" +
            folder + "\"").c_str());
    else if (productName.empty() && dataExists)
        // Every game without a name shares that folder: say so rather than mix in silence.
        WarningString(((read ? std::string("The product name is empty") : std::string("The product name could not be read (it is too long or its settings are cut)"))
            + ": its user folders are named \"" + folder + "\", which other games without a name share").c_str());
    PlatformShell::SetProductFolderName(folder);
}

void SetUpUserFolders()
{
    NameUserFoldersAfterTheProduct();
    for (const PlatformShell::FolderMove& move : PlatformShell::AdoptFormerProductFolders(FormerFolderNames()))
    {
        // An empty error marks a move that succeeded.
        if (move.error.empty())
            PrintConsole("The game's former user folder %s moved to %s\n", move.from.c_str(), move.to.c_str());
        else
            WarningString(("The user folder " + move.from + " could not be moved to " + move.to + " (" + move.error +
                "); it is left as it was").c_str());
    }
    // Passed as an argument, not as the format, so a percent sign in a path is printed as it is.
    PrintConsole("%s", DescribeUserFolders().c_str());
}
