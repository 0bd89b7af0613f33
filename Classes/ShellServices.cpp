/*
 * Holds the process-wide table of shell service functions, in which each entry starts as an empty
 * function so that callers can call it without a null check. Installs merge their non-null entries
 * into the table, reset restores the empty functions, and a registered lister reports the entries
 * still at their default.
 */
#include "Classes/ShellServices.h"
#include "Classes/MainDisplay.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
    void Nothing() {}
    void NothingBool(bool) {}
    void NothingInt(int) {}
    void NothingValue(const Platform::PlatformValue&) {}
    void NothingToken(const std::vector<std::uint8_t>&) {}
    void NothingText(const char*) {}
}

namespace
{
    ShellServices MakeDefaults()
    {
        // The struct starts uninitialised, so each member must be assigned here. An entry without
        // parameters only joins the list macro; one with parameters needs its own line here, in
        // the setter and in the lister.
        ShellServices s;
#define KESTO_DEFAULT_SERVICE(name) s.name = Nothing;
        KESTO_SHELL_SERVICES(KESTO_DEFAULT_SERVICE)
#undef KESTO_DEFAULT_SERVICE
        s.setAnimationsEnabled = NothingBool;
        s.showActivityIndicator = NothingInt;
        s.onLocalNotification = NothingValue;
        s.onRemoteNotification = NothingValue;
        s.onDeviceToken = NothingToken;
        s.onRegistrationFailed = NothingText;
        return s;
    }

    ShellServices s_Services = MakeDefaults();
}

ShellServices& GetShellServices()
{
    return s_Services;
}

// Passing a table with only stopMovie set changes that one entry. Null can't remove a service; the
// reset does that.
void SetShellServices(const ShellServices& given)
{
#define KESTO_TAKE_SERVICE(name) if (given.name != nullptr) s_Services.name = given.name;
    KESTO_SHELL_SERVICES(KESTO_TAKE_SERVICE)
    KESTO_TAKE_SERVICE(setAnimationsEnabled)
    KESTO_TAKE_SERVICE(showActivityIndicator)
    KESTO_TAKE_SERVICE(onLocalNotification)
    KESTO_TAKE_SERVICE(onRemoteNotification)
    KESTO_TAKE_SERVICE(onDeviceToken)
    KESTO_TAKE_SERVICE(onRegistrationFailed)
#undef KESTO_TAKE_SERVICE
}

namespace
{
    void ListShellServicesAtDefault(dynamic_array<const char*>& out)
    {
        const ShellServices defaults = MakeDefaults();
#define KESTO_LIST_DEFAULT(name) KESTO_HOOK_AT_DEFAULT(out, s_Services, defaults, name);
        KESTO_SHELL_SERVICES(KESTO_LIST_DEFAULT)
        KESTO_LIST_DEFAULT(setAnimationsEnabled)
        KESTO_LIST_DEFAULT(showActivityIndicator)
        KESTO_LIST_DEFAULT(onLocalNotification)
        KESTO_LIST_DEFAULT(onRemoteNotification)
        KESTO_LIST_DEFAULT(onDeviceToken)
        KESTO_LIST_DEFAULT(onRegistrationFailed)
#undef KESTO_LIST_DEFAULT
    }
    KESTO_REGISTER_HOOK_TABLE(ShellServices, ListShellServicesAtDefault);
}

void ResetShellServices()
{
    s_Services = MakeDefaults();
}
