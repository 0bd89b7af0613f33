/*
 * Holds the immediate-mode GUI's state for the process and hands out control IDs during a pass.
 * BeginOnGUI installs a script's ObjectGUIState, NextControlID draws IDs from it and records the
 * Tab neighbours on key presses, and EndOnGUI detaches it; CycleKeyboardFocus later works from
 * those records alone. The hot control and the permanent ID counter live in a separate static, so
 * they outlast a destroyed GUIState.
 */
#include "Runtime/Input/IMGUI/GUIState.h"

#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/Input/IMGUI/ObjectGUIState.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
GUIState* s_State = nullptr;

const ColorRGBA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
}

GUIControlState& GetGUIControlState()
{
    static GUIControlState s_ControlState;
    return s_ControlState;
}

// m_CurrentEvent points into this same object, so a memberwise copy would work on the other
// state's event. m_OwnedEvent is constructed after it, but only its address is taken here.
GUIState::GUIState()
    : m_Color(kWhite), m_BackgroundColor(kWhite), m_ContentColor(kWhite), m_ControlState(&GetGUIControlState()),
      m_CurrentEvent(&m_OwnedEvent)
{
}

GUIState::~GUIState()
{
    // Both members are public and may be filled from outside; whoever does so must allocate with
    // KESTO_NEW and kMemDefault to match these deletes.
    if (m_NamedControls != nullptr)
        KESTO_DELETE(m_NamedControls, kMemDefault);
    if (m_Windows != nullptr)
        KESTO_DELETE(m_Windows, kMemDefault);
}

void GUIState::BeginOnGUI(ObjectGUIState* objectState)
{
    m_ObjectGUIState = objectState;
    m_Color = m_BackgroundColor = m_ContentColor = kWhite;
    m_Enabled = true;
    m_Changed = false;
    m_Depth = 1;
    if (objectState != nullptr)
        objectState->BeginOnGUI();
    ++m_OnGUIDepth;
}

void GUIState::EndOnGUI()
{
    // A name that no control took is dropped here, otherwise it would attach to the first control
    // of the next script.
    m_HasNextControlName = false;
    m_NextControlName.clear();
    m_HasMouseTooltip = m_HasKeyboardTooltip = false;
    m_MouseTooltip.Clear();
    m_KeyboardTooltip.Clear();
    m_ObjectGUIState = nullptr;
    --m_OnGUIDepth;
}

int GUIState::GetPermanentControlID()
{
    // Counting starts at 1, which leaves 0 free to mean that no control is hot or focused.
    return m_ControlState->nextPermanentControlID++;
}

int GUIState::GetControlID(int hint, int focusType)
{
    return NextControlID(hint, focusType, nullptr);
}

int GUIState::GetControlID(int hint, int focusType, const Rectf& rect)
{
    return NextControlID(hint, focusType, &rect);
}

int GUIState::NextControlID(int hint, int focusType, const Rectf* rect)
{
    if (m_ObjectGUIState == nullptr)
        return GetPermanentControlID();

    const InputEvent& event = GetEvent();
    const bool focusable = focusType != kFocusNative && focusType != kFocusPassive;
    int id = -1;
    // A used event leaves the ID at -1 and does not touch the object's read position, so a later
    // request under a live event still gets the entry it would have had.
    if (event.type != kGUIEventUsed)
    {
        ObjectGUIState& object = *m_ObjectGUIState;
        id = object.ids.CalculateNextFromHintList(*m_ControlState, hint, focusable);
        // Records what Tab needs while the IDs go by. With focusable IDs 10, 11, 12 and focus on
        // 11: 10 becomes first and previous, 11 moves the step to kTabFoundFocused, 12 becomes
        // next, and last ends as 12. If nothing matches the keyboard control, next stays unset and
        // hasFocus is not raised.
        if (event.type == kGUIEventKeyDown && m_Enabled && focusable)
        {
            if (object.tabStep == kTabFoundFocused)
            {
                object.nextFocusable = id;
                object.tabStep = kTabFoundNext;
            }
            else if (object.tabStep == kTabSearching)
            {
                if (object.firstFocusable == -1)
                    object.firstFocusable = id;
                if (id == m_KeyboardControl)
                {
                    object.tabStep = kTabFoundFocused;
                    object.hasFocus = true;
                }
                else
                    object.previousFocusable = id;
            }
            object.lastFocusable = id;
        }
        if (rect != nullptr && focusable && event.type != kGUIEventLayout)
            if (ControlIDEntry* entry = object.ids.GetLastEntry())
                entry->rect = *rect;
    }

    // A passive control leaves the name pending, so it goes to the next control that is not
    // passive.
    if (focusType != kFocusPassive && m_HasNextControlName)
    {
        RegisterControlName(m_NextControlName, id, GetCurrentWindowID());
        m_HasNextControlName = false;
        m_NextControlName.clear();
    }
    return id;
}

void GUIState::SetNextControlName(const EngineString& name)
{
    m_NextControlName = name;
    m_HasNextControlName = true;
}

void GUIState::RegisterControlName(const EngineString& name, int controlID, int windowID)
{
    if (m_NamedControls == nullptr)
        m_NamedControls = KESTO_NEW(NamedControls, kMemDefault)();
    // Registering a known name overwrites its entry, so the control can change its ID or window
    // between passes.
    NamedControl& control = (*m_NamedControls)[name];
    control.controlID = controlID;
    control.windowID = windowID;
}

EngineString GUIState::GetNameOfFocusedControl() const
{
    // The map is keyed by name, so finding an ID takes a scan; if two names share the ID, the
    // first in key order wins.
    if (m_NamedControls != nullptr)
        for (const NamedControls::value_type& entry : *m_NamedControls)
            if (entry.second.controlID == m_KeyboardControl)
                return entry.first;
    return EngineString();
}

void GUIState::FocusKeyboardControl(const EngineString& name)
{
    NamedControls::const_iterator found;
    if (m_NamedControls != nullptr && (found = m_NamedControls->find(name)) != m_NamedControls->end())
    {
        m_KeyboardControl = found->second.controlID;
        // A control registered outside windows carries window ID -1, so focusing it also takes the
        // focus away from the windows.
        if (m_Windows != nullptr)
            m_Windows->FocusWindow(found->second.windowID);
        return;
    }
    m_KeyboardControl = 0;
    if (m_Windows != nullptr)
        m_Windows->FocusWindow(-1);
}

// Reads the records of the latest key-down pass, so each candidate must have run that pass with
// the current keyboard control before this is called. It only returns an ID; setting the focus is
// up to the caller.
int GUIState::CycleKeyboardFocus(const dynamic_array<ObjectGUIState*>& candidates, bool forward)
{
    const int count = int(candidates.size());
    if (count == 0)
        return 0;
    int focused = -1;
    for (int i = 0; i < count; ++i)
        if (candidates[i]->hasFocus)
        {
            focused = i;
            break;
        }
    if (forward)
    {
        if (focused != -1 && candidates[focused]->nextFocusable != -1)
            return candidates[focused]->nextFocusable;
        // The search ends with the focused script itself, which gives the wrap-around within a
        // single script. With 3 candidates and focus in 0 the order is 1, 2, 0.
        const int start = focused != -1 ? focused + 1 : 0;
        for (int k = 0; k < count; ++k)
        {
            const int first = candidates[(start + k) % count]->firstFocusable;
            if (first != -1)
                return first;
        }
        return 0;
    }
    if (focused != -1 && candidates[focused]->previousFocusable != -1)
        return candidates[focused]->previousFocusable;
    // Towards the front from the one before the focused (or the last), ending with it.
    const int start = focused != -1 ? focused - 1 : count - 1;
    for (int k = 0; k < count; ++k)
    {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one. With 3 candidates and focus in 0, start is -1 and the indices run 2, 1, 0.
        const int last = candidates[((start - k) % count + count) % count]->lastFocusable;
        if (last != -1)
            return last;
    }
    return 0;
}

int GUIState::GetEventTypeForGUI(int rawType) const
{
    if (!m_Enabled)
        return rawType == kGUIEventRepaint || rawType == kGUIEventLayout || rawType == kGUIEventUsed ? rawType : int(kGUIEventIgnore);
    // Only these four types are hidden outside the clip; mouse move and mouse drag still pass, so
    // a drag can continue beyond the area where it began.
    if (!m_ClipState.GetEnabled()
        && (rawType == kGUIEventMouseDown || rawType == kGUIEventMouseUp || rawType == kGUIEventDragUpdated || rawType == kGUIEventDragPerform))
        return kGUIEventIgnore;
    return rawType;
}

// With no hot control this is the general filter. Otherwise the hot control receives input even
// outside the clip, and key and scroll events also reach the keyboard control there. With hot 5
// and keyboard 6 outside the clip, control 6 sees a key down but gets kGUIEventIgnore for a mouse
// drag. The range tests depend on the numeric order of GUIEventType.
int GUIState::GetTypeForControl(int rawType, int controlID) const
{
    const int hot = GetHotControl();
    if (hot == 0)
        return GetEventTypeForGUI(rawType);
    const bool insideClip = m_ClipState.GetEnabled();
    bool passes;
    if (rawType >= kGUIEventKeyDown && rawType <= kGUIEventScrollWheel)
        passes = m_Enabled && (insideClip || controlID == hot || controlID == m_KeyboardControl);
    else if (rawType >= kGUIEventMouseDown && rawType <= kGUIEventMouseDrag)
        passes = m_Enabled && (insideClip || controlID == hot);
    else
        return rawType;
    return passes ? rawType : int(kGUIEventIgnore);
}

// The pointer refers to a member of the state: the next tooltip set changes its text, and EndOnGUI
// clears it. Copy the string to keep it longer.
const UTF16String* GUIState::GetTooltip() const
{
    if (m_HasMouseTooltip)
        return &m_MouseTooltip;
    if (m_HasKeyboardTooltip)
        return &m_KeyboardTooltip;
    return nullptr;
}

void GUIState::SetTooltip(const UTF16String& text)
{
    SetMouseTooltip(text);
    SetKeyboardTooltip(text);
}

void GUIState::SetMouseTooltip(const UTF16String& text)
{
    m_MouseTooltip = text;
    // The flag is separate from the text, so an empty tooltip still counts as set and hides the
    // keyboard one in GetTooltip.
    m_HasMouseTooltip = true;
}

void GUIState::SetKeyboardTooltip(const UTF16String& text)
{
    m_KeyboardTooltip = text;
    m_HasKeyboardTooltip = true;
}

bool GUIState::HasModalWindow() const
{
    return m_Windows != nullptr && m_Windows->m_ModalWindow != nullptr;
}

int GUIState::GetCurrentWindowID() const
{
    return m_Windows != nullptr && m_Windows->m_CurrentWindow != nullptr ? m_Windows->m_CurrentWindow->m_ID : -1;
}

GUIState& GetGUIState()
{
    InitGUIState();
    return *s_State;
}

// Creates nothing, unlike GetGUIState, so callers must expect null before the first use.
GUIState* GetGUIStatePtr()
{
    return s_State;
}

void InitGUIState()
{
    if (s_State == nullptr)
        s_State = KESTO_NEW(GUIState, kMemDefault)();
}

void CleanupGUIState()
{
    if (s_State != nullptr)
        KESTO_DELETE(s_State, kMemDefault);
}
