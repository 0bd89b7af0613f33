/*
 * Keeps one process-wide framework state and answers bundle loads from it, so flipping its
 * installed flag changes later loads.
 */
#include "Platform/Shell/GameController.h"
#include <cstring>

namespace Platform
{
    const char* const kGameControllerFrameworkPath = "/System/Library/Frameworks/GameController.framework";

    GameControllerFramework& GetGameControllerFramework()
    {
        static GameControllerFramework framework;
        return framework;
    }

    bool LoadGameControllerBundle(const char* path)
    {
        // The null test comes first because strcmp needs a valid string.
        return path != nullptr && std::strcmp(path, kGameControllerFrameworkPath) == 0 &&
            GetGameControllerFramework().installed;
    }
}
