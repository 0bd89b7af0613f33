/*
 * Lets scripts read and change a native behaviour's enabled flag through two internal calls, each
 * of which starts with a checked lookup.
 */
#include "Runtime/ExportGenerated/BehaviourBindings.h"

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
MonoBoolean Behaviour_get_enabled(MonoObject* self)
{
    Behaviour* behaviour = ScriptingObjectToObjectChecked<Behaviour>(self);
    // A null behaviour reads as disabled.
    return behaviour != nullptr && behaviour->GetEnabled();
}

// Adds the behaviour to or removes it from its update lists as enabled-and-active changes.
void Behaviour_set_enabled(MonoObject* self, MonoBoolean value)
{
    if (Behaviour* behaviour = ScriptingObjectToObjectChecked<Behaviour>(self))
        behaviour->SetEnabled(value != 0);
}
} // namespace

// There is no once-only guard here, unlike in the audio bindings: each call passes the table on
// again.
bool RegisterBehaviourBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Behaviour::get_enabled", (const void*)&Behaviour_get_enabled },
        { "KestoEngine.Behaviour::set_enabled", (const void*)&Behaviour_set_enabled },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
