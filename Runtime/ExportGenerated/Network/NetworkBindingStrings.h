#pragma once

#include <string>
#include "Runtime/Scripting/ScriptingStrings.h"

// The network engine takes and gives std::string; its bindings convert at the boundary.

// The UTF-8 text of a managed string ("" for null).
inline std::string NetworkTextFromScripting(MonoString* text)
{
    const EngineString converted = ScriptingStringToStdString(text);
    return std::string(converted.c_str(), converted.size());
}

inline MonoString* NetworkTextToScripting(const std::string& text)
{
    return CreateScriptingStringWithLength(text.data(), text.size());
}
