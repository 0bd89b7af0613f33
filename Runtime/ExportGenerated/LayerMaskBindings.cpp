#include "Runtime/ExportGenerated/LayerMaskBindings.h"

#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"

// A negative layer becomes a large unsigned one, so it is refused as out of bounds too.
static MonoString* LayerMask_LayerToName(int layer)
{
    return CreateScriptingStringFromStdString(LayerToName(uint32_t(layer)));
}

static int LayerMask_NameToLayer(MonoString* name)
{
    return LayerFromName(ScriptingStringToStdString(name));
}

bool RegisterLayerMaskBindings()
{
    bool ok = RegisterInternalCall("KestoEngine.LayerMask::LayerToName", (const void*)&LayerMask_LayerToName);
    ok = RegisterInternalCall("KestoEngine.LayerMask::NameToLayer", (const void*)&LayerMask_NameToLayer) && ok;
    return ok;
}
