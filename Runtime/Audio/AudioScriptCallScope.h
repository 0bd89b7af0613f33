#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

// Attaches a kit thread to the scripting runtime for one callback and detaches it after. With
// every slot taken the callback must skip the script; that is logged once per process.
class AudioScriptCallScope
{
public:
    explicit AudioScriptCallScope(MonoDomain* domain);
    ~AudioScriptCallScope();
    bool Ready() const { return m_Attached || IsScriptingThreadAttached(); }

private:
    bool m_Attached = false;
};
