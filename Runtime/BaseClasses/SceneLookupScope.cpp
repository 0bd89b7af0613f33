#include "Runtime/BaseClasses/SceneLookupScope.h"

namespace
{
    // Main thread only, as the lookups are.
    SceneLookupScope s_Scope = nullptr;
}

void SetSceneLookupScope(SceneLookupScope scope)
{
    s_Scope = scope;
}

bool IsInSceneLookupScope(Kesto::GameObject& gameObject)
{
    return s_Scope == nullptr || s_Scope(gameObject);
}
