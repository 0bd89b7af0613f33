#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

// The methods of the managed KestoEngine.StackTraceUtility that the engine calls by name,
// resolved after every load of the engine assembly.
struct StackTraceUtilityMethods
{
    MonoMethod* extractStackTrace = nullptr;
    MonoMethod* extractStringFromExceptionInternal = nullptr;
    MonoMethod* postprocessStacktrace = nullptr;
    MonoMethod* setProjectFolder = nullptr;
};

const StackTraceUtilityMethods& GetStackTraceUtilityMethods();
// Resolves the methods in the engine assembly's image; a null image clears them.
void ResolveStackTraceUtilityMethods(MonoImage* engineImage);
void ClearStackTraceUtilityMethods();

// Hands a raw managed trace to the managed post-processing; out is left unchanged when that is
// unavailable or fails ("Failed to postprocess stacktrace").
void CallPostprocessStacktrace(const char* trace, EngineString& out);
// Gives the managed side the folder that traces are shortened by (the application folder with
// a "/" appended when it is not empty).
void CallSetProjectFolder();
