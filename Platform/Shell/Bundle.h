#pragma once

#include "Platform/Shell/PlatformValue.h"
#include <string>

namespace Platform
{
    // The application bundle: a folder (its "Data" folder inside) with an optional "Info.plist".
    class Bundle
    {
    public:
        static Bundle& Main();

        // The settings' bundle path, else the folder of the executable.
        std::string GetBundlePath() const;
        void SetBundlePath(const std::string& path);

        // The information dictionary, read once. A missing file gives an empty dictionary; a broken
        // one gives an empty dictionary and one warning.
        const PlatformValue& GetInfoDictionary();
        void ReloadInfoDictionary();

        // "<bundle>/<name>.<type>" when that file exists (type may be empty), else "".
        std::string PathForResource(const std::string& name, const std::string& type) const;

    private:
        std::string m_Path;
        PlatformValue m_Info;
        bool m_InfoRead = false;
    };
}
