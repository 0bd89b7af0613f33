/*
 * Runs the immediate-mode GUI: queued input events and the per-frame repaint all go through
 * DoGUIEvent. Each pass moves the saved keyboard, window and named-control state into the shared
 * GUIState, runs a layout step that also yields every script's depth, then runs the real event or
 * the repaint, and moves the state back. Input visits scripts from the lowest depth up until one
 * uses it, while repaint goes the other way so that the lowest depth is painted last. Scripts are
 * tracked by instance id between steps.
 */
#include "Runtime/IMGUI/GUIManager.h"

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Input/IMGUI/ObjectGUIState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourCallbackList.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    GUIManager* s_Manager = nullptr;

    enum { kTabCharacter = 9, kBackTabCharacter = 25, kShiftModifier = 1 };

    // Looks the behaviour up afresh each time, because script code run in between may have
    // destroyed it. Gives null for a missing object or one of another class.
    MonoBehaviour* FindBehaviour(int instanceID)
    {
        Object* object = Object::FindByInstanceID(instanceID);
        return object != nullptr && object->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()) ? static_cast<MonoBehaviour*>(object) : nullptr;
    }

    bool RunOnGUI(int instanceID, int layoutType)
    {
        MonoBehaviour* behaviour = FindBehaviour(instanceID);
        return behaviour != nullptr && behaviour->DoGUI(layoutType, 0);
    }

    // The behaviours with OnGUI that lay out automatically, in list order; those that do not run
    // at once, until one of them uses the event.
    struct Collect
    {
        dynamic_array<int> layoutUsers;
        bool used = false;

        // Scripts without automatic layout run here with the real event, ahead of all layout
        // scripts. Once one uses the event, later ones of that kind are skipped, but layout
        // scripts are still collected.
        static void Visit(Behaviour& behaviour, void* userData)
        {
            Collect& collect = *static_cast<Collect*>(userData);
            if (!behaviour.IsDerivedFrom(MonoBehaviour::GetClassIDStatic()))
                return;
            MonoBehaviour& script = static_cast<MonoBehaviour&>(behaviour);
            if (script.GetUseGUILayout())
                collect.layoutUsers.push_back(script.GetInstanceID());
            else if (!collect.used)
                collect.used = script.DoGUI(0, 0);
        }
    };

    void MakeMasterEventCurrent()
    {
        ScriptingMethodPtr method = GetCommonScriptingClasses().makeMasterEventCurrent;
        if (method == nullptr)
            return;
        ScriptingInvocationNoArgs invocation(method);
        MonoException* exception = nullptr;
        // An exception thrown by the method is received here and goes no further, so the pass
        // carries on.
        invocation.Invoke(&exception);
    }

    // Windows drawn between behaviours: their own clip stack around the pass.
    void DrawWindows(GUIState& state, bool ignoreModal)
    {
        state.m_ClipState.BeginOnGUI(state.GetEvent());
        EndWindows(state, ignoreModal);
        state.m_ClipState.EndOnGUI(state.GetEvent());
    }
}

GUISavedState::GUISavedState()
{
}

// The pointers are set only while the state is parked here between passes; during a pass GUIState
// holds them and there is nothing to free.
GUISavedState::~GUISavedState()
{
    if (m_Windows != nullptr)
    {
        ReleaseWindowHandles(m_Windows);
        KESTO_DELETE(m_Windows, kMemDefault);
    }
    if (m_NamedControls != nullptr)
        KESTO_DELETE(m_NamedControls, kMemDefault);
}

// Hands over ownership. What GUIState held before is freed unless it is the very same object, and
// the pointers here are then cleared so that the two sides never both own a set.
void GUISavedState::LoadIntoGUIState(GUIState& state)
{
    state.m_KeyboardControl = m_KeyboardControl;
    state.m_KeyboardFocusShown = m_KeyboardFocusShown;
    if (state.m_Windows != m_Windows)
    {
        if (state.m_Windows != nullptr)
        {
            ReleaseWindowHandles(state.m_Windows);
            KESTO_DELETE(state.m_Windows, kMemDefault);
        }
        state.m_Windows = m_Windows;
    }
    if (state.m_NamedControls != m_NamedControls)
    {
        if (state.m_NamedControls != nullptr)
            KESTO_DELETE(state.m_NamedControls, kMemDefault);
        state.m_NamedControls = m_NamedControls;
    }
    m_Windows = nullptr;
    m_NamedControls = nullptr;
}

// Takes ownership back, overwriting the pointers here without freeing them. It therefore has to
// follow LoadIntoGUIState, which leaves them null.
void GUISavedState::SaveFromGUIState(GUIState& state)
{
    m_KeyboardControl = state.m_KeyboardControl;
    m_KeyboardFocusShown = state.m_KeyboardFocusShown;
    m_Windows = state.m_Windows;
    m_NamedControls = state.m_NamedControls;
    state.m_Windows = nullptr;
    state.m_NamedControls = nullptr;
}

GUIManager::GUIManager()
{
    // The last event starts all zero.
    m_LastEvent.type = 0;
}

GUIManager::~GUIManager()
{
}

void GUIManager::QueueEvent(const InputEvent& event)
{
    if (event.type == kGUIEventMouseMove)
    {
        // Not queued, but Repaint builds its event from this one, so hover drawing follows the
        // newest mouse position.
        m_LastEvent = event;
        return;
    }
    if (event.type == kGUIEventIgnore)
        return;
    if (event.type == kGUIEventMouseDown || event.type == kGUIEventMouseUp || event.type == kGUIEventKeyDown)
        if (TimeManager* time = GetTimeManagerPtr())
            m_LastInputEventTime = float(time->GetRealtimeSinceStartup());
    m_LastEvent = event;
    m_Events.push_back(event);
}

void GUIManager::DispatchQueuedEvents()
{
    while (!m_Events.empty())
    {
        // Copied, and popped only after it has run. Events queued meanwhile go to the back, so
        // pop_front still removes this one; until then the queue count includes it.
        const InputEvent event = m_Events.front();
        DoGUIEvent(event, true);
        m_Events.pop_front();
    }
}

void GUIManager::Repaint()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    // A copy, so the remembered event keeps its own type.
    InputEvent repaint = m_LastEvent;
    repaint.type = kGUIEventRepaint;
    DoGUIEvent(repaint, false);
}

// Both input and repaint come through here; eventPass picks which pass follows the layout step.
// Every way out must save the state again, because loading it emptied m_SavedState.
void GUIManager::DoGUIEvent(const InputEvent& incoming, bool eventPass)
{
    GUIState& state = GetGUIState();
    MakeMasterEventCurrent();
    InputEvent& event = state.GetEvent();
    event = incoming;
    m_SavedState.LoadIntoGUIState(state);

    Object* dialogScript = GetUserAuthorizationManager().GetAuthorizationDialog();
    MonoBehaviour* dialog = dialogScript != nullptr && dialogScript->IsDerivedFrom(MonoBehaviour::GetClassIDStatic())
        ? static_cast<MonoBehaviour*>(dialogScript) : nullptr;
    MonoBehaviourCallbackList& scripts = m_GUIScripts;
    if (scripts.Count() == 0 && dialog == nullptr)
    {
        m_MouseUsed = false;
        m_SavedState.SaveFromGUIState(state);
        return;
    }

    // With the cursor locked, the mouse is put far off screen so that ordinary control rects do
    // not contain it.
    if (ScreenManager* screen = GetScreenManagerPtr())
        if (screen->GetLockCursor())
            event.mousePosition = Vector2f(-10000.0f, -10000.0f);

    // Remembered because the shared event is switched to layout below and may be marked used by a
    // script. The Tab direction is worked out now for the same reason.
    const int type = event.type;
    int tabDirection = 0;
    if (type == kGUIEventKeyDown && (event.character == kTabCharacter || event.character == kBackTabCharacter))
        tabDirection = (event.modifiers & kShiftModifier) != 0 ? -1 : 1;

    Collect collect;
    // An open authorization dialog takes the place of all scripts: none of them is collected or
    // run in this pass.
    if (dialog != nullptr)
        collect.layoutUsers.push_back(dialog->GetInstanceID());
    else
        scripts.ForEach(&Collect::Visit, &collect);
    bool used = collect.used;

    // Read once before layout, so both passes go by the same answer even if a script opens or
    // closes a modal window during layout.
    const bool hasModal = state.HasModalWindow();
    m_LayoutList.clear();
    if (!collect.layoutUsers.empty())
    {
        event.type = kGUIEventLayout;
        BeginWindows(state, true, !hasModal);
        for (int instanceID : collect.layoutUsers)
        {
            RunOnGUI(instanceID, 1);
            // The depth is read straight after the script has run, before the next one can change
            // it. Whatever the layout run returns is ignored, so it cannot use up the event.
            m_LayoutList.push_back(LayoutEntry { state.m_Depth, instanceID });
        }
        DrawWindows(state, !hasModal);
        // Equal depths keep their collection order.
        m_LayoutList.sort([](const LayoutEntry& a, const LayoutEntry& b) { return a.depth < b.depth; });
        event.type = type;
    }

    if (eventPass)
        RunWindowsAroundEventPass(state, hasModal, used);
    else
        RunRepaintPass(state, hasModal);

    if (eventPass)
    {
        // A press that nothing used takes keyboard focus away from whichever control had it.
        if (type == kGUIEventMouseDown && !used)
            state.m_KeyboardControl = 0;
        // The flag only builds up: after a used press, an unused release leaves it true. The next
        // repaint clears it.
        if (type == kGUIEventMouseDown || type == kGUIEventMouseUp)
            state.m_MouseUsed = state.m_MouseUsed || used;
    }

    if (tabDirection != 0 && !used && !m_LayoutList.empty())
    {
        // Tab moves focus only if no script used the key. With a focused window the search stays
        // inside that window; otherwise it runs through the scripts in depth order, leaving out
        // any that are gone or have no GUI state.
        dynamic_array<ObjectGUIState*> candidates(kMemTempAlloc);
        GUIWindow* focused = state.m_Windows != nullptr ? state.m_Windows->FindWindow(state.m_Windows->m_FocusedWindow) : nullptr;
        if (focused != nullptr)
            candidates.push_back(&focused->m_ObjectGUIState);
        else
            for (const LayoutEntry& entry : m_LayoutList)
                if (MonoBehaviour* behaviour = FindBehaviour(entry.instanceID))
                    if (ObjectGUIState* objectState = behaviour->GetObjectGUIState())
                        candidates.push_back(objectState);
        if (!candidates.empty())
            state.m_KeyboardControl = GUIState::CycleKeyboardFocus(candidates, tabDirection == 1);
    }

    m_SavedState.SaveFromGUIState(state);
    ReleaseWindowHandles(m_SavedState.m_Windows);
    m_MouseUsed = state.m_MouseUsed;
}

// On entry, used tells whether a script without layout already took the event, in which case no
// script here runs.
void GUIManager::RunWindowsAroundEventPass(GUIState& state, bool hasModal, bool& used)
{
    // Set before the early return, since DoGUIEvent copies the state's flag back at the end and
    // would otherwise pick up an unrelated value.
    state.m_MouseUsed = m_MouseUsed;
    if (m_LayoutList.empty())
        return;
    // The entry the windows wrap: the first with a modal window, else the first of depth 1 or
    // more, else the last.
    LayoutList::iterator wrapped = m_LayoutList.begin();
    if (!hasModal)
    {
        wrapped = std::prev(m_LayoutList.end());
        // Depths -1, 0, 2, 5 pick the entry at 2; depths -1, 0 have no match and keep the last
        // entry, 0.
        for (LayoutList::iterator it = m_LayoutList.begin(); it != m_LayoutList.end(); ++it)
            if (it->depth >= 1)
            {
                wrapped = it;
                break;
            }
    }
    for (LayoutList::iterator it = m_LayoutList.begin(); it != m_LayoutList.end(); ++it)
    {
        if (used)
            break;
        if (it == wrapped)
            BeginWindows(state, true, !hasModal);
        used = RunOnGUI(it->instanceID, 1);
        // Runs even when the wrapped script has just used the event, since the loop stops only at
        // the next entry. BeginWindows and EndWindows thus both run or neither does.
        if (it == wrapped)
            EndWindows(state, !hasModal);
    }
}

void GUIManager::RunRepaintPass(GUIState& state, bool hasModal)
{
    // Each repaint starts the mouse-used flag afresh for the input that follows.
    state.m_MouseUsed = m_MouseUsed = false;
    BeginWindows(state, true, !hasModal);
    bool windowsDrawn = false;
    for (LayoutList::reverse_iterator it = m_LayoutList.rbegin(); it != m_LayoutList.rend(); ++it)
    {
        RunOnGUI(it->instanceID, 1);
        LayoutList::reverse_iterator next = std::next(it);
        // Windows are drawn once, over the scripts of positive depth. With depths 3, 1, 0, -1 they
        // come after 1, so 0 and -1 paint on top of them. If the first script is already at 0 or
        // less, they come right after it.
        if (!windowsDrawn && (next == m_LayoutList.rend() || next->depth <= 0))
        {
            DrawWindows(state, !hasModal);
            windowsDrawn = true;
        }
    }
    // The modal window comes last, above all scripts and other windows, inside its own clip stack.
    if (hasModal)
    {
        state.m_ClipState.BeginOnGUI(state.GetEvent());
        DrawModalWindow(state);
        state.m_ClipState.EndOnGUI(state.GetEvent());
    }
}

// A second call does nothing. The manager is published before the GUI state is set up.
void InitGUIManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = KESTO_NEW(GUIManager, kMemManager)();
    SetGUIManagerPtr(s_Manager);
    InitGUIState();
    GUIStyle::SetDefaultFont(nullptr);
}

// Window handles are released while the GUI state still exists, and the shared pointer is cleared
// before the manager is deleted so that nobody can fetch it half gone.
void CleanupGUIManager()
{
    if (GUIState* state = GetGUIStatePtr())
        ReleaseWindowHandles(state->m_Windows);
    CleanupGUIState();
    if (s_Manager != nullptr)
    {
        SetGUIManagerPtr(nullptr);
        KESTO_DELETE(s_Manager, kMemManager);
    }
    CleanupGUIMaterials();
}

// Valid only after InitGUIManager; callers that may run earlier need GetGUIManagerIfExists, which
// gives null then.
GUIManager& GetGUIManager()
{
    return *s_Manager;
}

GUIManager* GetGUIManagerIfExists()
{
    return s_Manager;
}
