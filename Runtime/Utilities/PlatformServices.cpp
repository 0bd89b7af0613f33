#include "Runtime/Utilities/PlatformServices.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/SystemInfo.h"
#include "Platform/Shell/UserFolders.h"

int GetProcessorCount() { return PlatformShell::GetProcessorCount(); }
void GetUserDocumentsPath(EngineString& out) { out = ToEngineString(PlatformShell::GetUserDocumentsFolder()); }
void GetUserCachesPath(EngineString& out) { out = ToEngineString(PlatformShell::GetUserCachesFolder()); }
EngineString GetUserLibraryFolder() { return ToEngineString(PlatformShell::GetUserLibraryFolder()); }
// The bundle the player runs (its -bundle or -datafolder option), else the executable's folder.
void GetApplicationBundlePath(EngineString& out) { out = ToEngineString(Platform::Bundle::Main().GetBundlePath()); }
