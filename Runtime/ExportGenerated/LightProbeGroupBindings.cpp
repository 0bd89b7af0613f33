#include "Runtime/ExportGenerated/LightProbeGroupBindings.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

namespace
{
// A new empty array on every call; the component itself is never looked at, so a destroyed one
// answers too.
MonoArray* LightProbeGroup_get_probePositions(MonoObject*)
{
    ScriptingClassPtr vector3 = GetCommonScriptingClasses().vector3;
    if (vector3 == nullptr)
        vector3 = GetMonoManager().GetEngineClass("Vector3", true);
    return vector3 != nullptr ? mono_array_new(mono_domain_get(), vector3, 0) : nullptr;
}

void LightProbeGroup_set_probePositions(MonoObject*, MonoArray*) {}
} // namespace

bool RegisterLightProbeGroupBindings()
{
    bool ok = RegisterInternalCall("KestoEngine.LightProbeGroup::get_probePositions", (const void*)&LightProbeGroup_get_probePositions);
    return RegisterInternalCall("KestoEngine.LightProbeGroup::set_probePositions", (const void*)&LightProbeGroup_set_probePositions) && ok;
}
