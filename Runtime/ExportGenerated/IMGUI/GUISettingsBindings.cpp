/*
 * Answers the managed settings' query for the cursor flash speed with a constant, through a
 * one-entry call table that is queued for the start-up's registration.
 */
#include "Runtime/ExportGenerated/IMGUI/GUISettingsBindings.h"

#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"

namespace
{
// The same speed whatever the skin's settings say.
float GUISettings_Internal_GetCursorFlashSpeed()
{
    return 2.0f;
}

bool RegisterGUISettingsBindings()
{
    // The name must match the managed namespace, class and method exactly, or the runtime cannot
    // find the function.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GUISettings::Internal_GetCursorFlashSpeed", (const void*)&GUISettings_Internal_GetCursorFlashSpeed },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddGUISettingsBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterGUISettingsBindings);
    }
}
