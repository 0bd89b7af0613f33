#include "Runtime/Misc/EngineClassesTestSupport.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/RegisterAllClasses.h"

void EnsureEngineClassesRegistered()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(4) != nullptr)
        return;
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
}
