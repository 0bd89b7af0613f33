/*
 * Keeps a fixed table of class-registration entries that modules append to and one later call
 * walks in order, with the navigation module as the fallback for an empty table.
 */
#include "Runtime/Misc/ModuleRegistration.h"

#include "Runtime/Utilities/LogAssert.h"

void RegisterNavigationClasses(void* argument);

namespace
{
ModuleClassRegistration s_Registrations[kMaxModuleClassRegistrations];
int s_RegistrationCount = 0;

void DoNothing(void*)
{
}
} // namespace

bool RegisterModuleClassRegistration(const ModuleClassRegistration& registration)
{
    // With ten entries held, indices 0 to 9 are taken and the eleventh call ends here, leaving the
    // table as it was.
    if (s_RegistrationCount >= kMaxModuleClassRegistrations)
    {
        ErrorString("The module class registration table is full; the module's classes are not registered.");
        return false;
    }
    s_Registrations[s_RegistrationCount++] = registration;
    return true;
}

void InvokeModuleClassRegistrations(void* argument)
{
    // The entry added here stays in the table, so a second call finds a count of 1 and adds no
    // other.
    if (s_RegistrationCount == 0)
        RegisterNavigationModule();
    for (int i = 0; i < s_RegistrationCount; ++i)
        if (s_Registrations[i].registerClasses != nullptr)
            s_Registrations[i].registerClasses(argument);
}

int GetModuleClassRegistrationCount()
{
    return s_RegistrationCount;
}

void RegisterNavigationModule()
{
    ModuleClassRegistration navigation;
    navigation.registerClasses = &RegisterNavigationClasses;
    navigation.second = &DoNothing;
    RegisterModuleClassRegistration(navigation);
}
