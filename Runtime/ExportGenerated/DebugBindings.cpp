#include "Runtime/ExportGenerated/DebugBindings.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kDebugBindingsFile = "Runtime/ExportGenerated/iPhonePlayer-armv7/KestoEngineDebug";

// Level 0 a plain entry, 1 a warning, anything else an error.
int ModeForLevel(int level)
{
    if (level == 0)
        return 0x4400;
    if (level == 1)
        return 0x4200;
    return 0x4100;
}

void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    EngineString text = ScriptingStringToStdString(message);
    LogMessage(text.c_str(), 0, kDebugBindingsFile, 54, ModeForLevel(level), GetInstanceIDOfScriptingObject(context), 0);
}
} // namespace

bool RegisterDebugBindings()
{
    return RegisterInternalCall("KestoEngine.Debug::Internal_Log", (const void*)&Debug_Internal_Log);
}
