#pragma once

// Calls the registration stub of every class of the main engine, then the module registration
// list (which registers the navigation classes). Object::InitializeAllClasses follows.
void RegisterAllClasses();

// The navigation module's class registration (its entry in the module list).
void RegisterNavigationClasses(void* argument);

// The register-class function the engine uses for a ClassID (implemented, stand-in or
// registry-only entry); null for a ClassID the engine does not know.
typedef void RegisterClassFunction();
RegisterClassFunction* GetRegisterClassFunction(int classID);

// Lets a subsystem built above this library (scripting, graphics, ...) put its real class in
// place of the registry-only entry or stand-in; call it before RegisterAllClasses. False for a
// ClassID the engine does not know.
bool InstallEngineClassImplementation(int classID, RegisterClassFunction* stub, RegisterClassFunction* registerClass);
