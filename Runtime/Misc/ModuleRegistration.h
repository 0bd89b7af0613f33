#pragma once

// The list through which separately built modules register their classes: a fixed table of
// entries, each a class-registration function and a second function, in registration order.

typedef void (*ModuleClassRegistrationFunction)(void* argument);

struct ModuleClassRegistration
{
    ModuleClassRegistrationFunction registerClasses = nullptr;
    ModuleClassRegistrationFunction second = nullptr;
};

enum { kMaxModuleClassRegistrations = 10 };

// Appends the pair; a full table refuses it with an error and answers false.
bool RegisterModuleClassRegistration(const ModuleClassRegistration& registration);
// Calls every entry's registration function with the argument, in entry order. With an empty
// table the navigation module registers itself first.
void InvokeModuleClassRegistrations(void* argument);
int GetModuleClassRegistrationCount();

// Adds the navigation module's pair: a function that registers the six navigation classes and
// one that does nothing.
void RegisterNavigationModule();
