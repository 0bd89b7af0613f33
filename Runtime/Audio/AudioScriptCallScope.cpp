/*
 * Attaches the current thread when it needs it, and undoes only an attachment made here.
 */
#include "Runtime/Audio/AudioScriptCallScope.h"

#include <atomic>
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    std::atomic<bool> s_LoggedNoSlot(false);
}

AudioScriptCallScope::AudioScriptCallScope(MonoDomain* domain)
{
    // m_Attached stays false here, so a nested scope's destructor leaves the outer attachment in
    // place.
    if (IsScriptingThreadAttached())
        return;
    m_Attached = domain != nullptr && AttachScriptingThread(domain) != 0;
    // exchange lets one thread log, even when several fail together.
    if (!m_Attached && !s_LoggedNoSlot.exchange(true))
        ErrorString("An audio thread could not attach to the scripting runtime: its script callbacks are skipped.");
}

AudioScriptCallScope::~AudioScriptCallScope()
{
    if (m_Attached)
        DetachScriptingThread();
}
