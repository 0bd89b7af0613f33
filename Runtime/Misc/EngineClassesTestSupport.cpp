#include "Runtime/Misc/EngineClassesTestSupport.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/RegisterAllClasses.h"

void EnsureEngineClassesRegistered()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
}
