/*
 * Passes a URL, up to its first null character, to the system opener.
 */
#include "Runtime/iPhone/iPhoneOpenURL.h"
#include "Platform/Shell/URLOpener.h"

void OpenURL(const EngineString& url)
{
    Platform::OpenURLWithSystem(std::string(url.c_str()));
}
