#include "Runtime/iPhone/ApplicationPlatformBindings.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/iPhoneOpenURL.h"

namespace
{
int Application_get_systemLanguage() { return GetSystemLanguage(); }
int Application_get_internetReachability() { return GetInternetReachability(); }

// Other schemes (file, javascript, custom app schemes) are refused by the opener.
void Application_OpenURL(MonoString* url)
{
    OpenURL(ScriptingStringToStdString(url));
}
} // namespace

bool RegisterApplicationPlatformBindings()
{
    bool ok = RegisterInternalCall("KestoEngine.Application::get_systemLanguage", (const void*)&Application_get_systemLanguage);
    ok = RegisterInternalCall("KestoEngine.Application::get_internetReachability",
             (const void*)&Application_get_internetReachability) && ok;
    ok = RegisterInternalCall("KestoEngine.Application::OpenURL", (const void*)&Application_OpenURL) && ok;
    return ok;
}

void AddApplicationPlatformBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterApplicationPlatformBindings);
    s_Added = true;
}
