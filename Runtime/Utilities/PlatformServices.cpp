#include "Runtime/Utilities/PlatformServices.h"
#include "Platform/Shell/SystemInfo.h"
#include "Platform/Shell/UserFolders.h"

int GetProcessorCount() { return PlatformShell::GetProcessorCount(); }
void GetUserDocumentsPath(EngineString& out) { out = ToEngineString(PlatformShell::GetUserDocumentsFolder()); }
void GetUserCachesPath(EngineString& out) { out = ToEngineString(PlatformShell::GetUserCachesFolder()); }
EngineString GetUserLibraryFolder() { return ToEngineString(PlatformShell::GetUserLibraryFolder()); }
void GetApplicationBundlePath(EngineString& out) { out = ToEngineString(PlatformShell::GetApplicationBundleFolder()); }
