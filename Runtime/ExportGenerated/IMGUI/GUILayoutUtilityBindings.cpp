/*
 * Serves the managed layout utility's window queries and moves from the window set of the GUI
 * state, which each call fetches anew. Without a set the two queries answer with a default
 * rectangle and a move is dropped. The add function at the end only queues the table; the calls
 * become reachable from scripts once the queued registration has run.
 */
#include "Runtime/ExportGenerated/IMGUI/GUILayoutUtilityBindings.h"

#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/Mono/MonoInternalCalls.h"

namespace
{
// Null while the GUI state has no window set, so callers test the result before using it.
GUIWindowSet* Windows()
{
    return GetGUIState().m_Windows;
}

Rectf GUILayoutUtility_Internal_GetWindowRect(int id)
{
    GUIWindowSet* windows = Windows();
    return windows != nullptr ? windows->GetWindowRect(id) : Rectf();
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int id, const Rectf* rect)
{
    if (GUIWindowSet* windows = Windows())
        windows->MoveWindow(id, *rect);
}

Rectf GUILayoutUtility_GetWindowsBounds()
{
    GUIWindowSet* windows = Windows();
    return windows != nullptr ? windows->GetWindowsBounds() : Rectf();
}

bool RegisterGUILayoutUtilityBindings()
{
    // The casts drop the signatures, so a changed parameter list here must be matched by hand in
    // the managed declaration.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GUILayoutUtility::Internal_GetWindowRect", (const void*)&GUILayoutUtility_Internal_GetWindowRect },
        { "KestoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow", (const void*)&GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow },
        { "KestoEngine.GUILayoutUtility::GetWindowsBounds", (const void*)&GUILayoutUtility_GetWindowsBounds },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddGUILayoutUtilityBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterGUILayoutUtilityBindings);
    }
}
