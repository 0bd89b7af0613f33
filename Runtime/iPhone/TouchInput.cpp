#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include <algorithm>
#include <cfloat>
#include <cstring>

namespace
{
    struct TouchTable
    {
        TouchSlot slots[kMaxTouchCount];
        uint32_t frameCounter = 0;
        // Mouse emulation.
        uint32_t previousLiveCount = 0;
        float lastMeanX = 0.0f, lastMeanY = 0.0f;
        bool buttonPressed[2] = { false, false };
    };
    TouchTable s_Table;
    Platform::View* s_RootView = nullptr;
    GUIEventQueueFunction s_GUIQueue = nullptr;
    TouchScreenSizeFunction s_ScreenSize = nullptr;
    void (*s_AgeingPoll)() = nullptr;

    bool IsEnded(int32_t phase) { return phase == kTouchEnded || phase == kTouchCanceled; }

    void ResetSlots()
    {
        for (int i = 0; i < kMaxTouchCount; ++i)
        {
            TouchSlot& slot = s_Table.slots[i];
            memset(&slot, 0, sizeof(slot));
            slot.touch.id = i;
            slot.touch.phase = kTouchCanceled;
        }
    }

    void ResetSlot(TouchSlot& slot, int32_t phase)
    {
        slot.touch.tapCount = 0;
        slot.touch.deltaTime = 0.0f;
        slot.touch.deltaPosX = slot.touch.deltaPosY = 0.0f;
        slot.touch.phase = phase;
        slot.pendingEndPhase = 0;
    }

    bool Contains(const std::vector<Platform::Touch*>& touches, const Platform::Touch* touch)
    {
        for (const Platform::Touch* t : touches)
            if (t == touch)
                return true;
        return false;
    }

    void ScreenSize(int& width, int& height)
    {
        if (s_ScreenSize != nullptr)
        {
            s_ScreenSize(width, height);
            return;
        }
        ScreenManagerIPhone* manager = GetScreenManagerIPhonePtr();
        width = manager != nullptr ? manager->GetWidth() : 0;
        height = manager != nullptr ? manager->GetHeight() : 0;
    }

    void QueueEvent(const InputEvent& event)
    {
        if (s_GUIQueue != nullptr)
            s_GUIQueue(event);
    }
}

void InitTouches()
{
    s_Table = TouchTable();
    s_Table.frameCounter = 1;
    ResetSlots();
}

void ResetTouches()
{
    ResetSlots();
    Platform::Device& device = Platform::Device::Current();
    if (device.IsGeneratingOrientationNotifications())
        device.EndGeneratingOrientationNotifications();
}

void TouchPointToScreen(float x, float y, const Platform::View* view, float& outX, float& outY)
{
    float w = view != nullptr ? view->GetBounds().width : 0.0f;
    float h = view != nullptr ? view->GetBounds().height : 0.0f;
    if (!(w > 0.0f) || !(h > 0.0f))
    {
        outX = outY = 0.0f;
        return;
    }
    int width = 0, height = 0;
    ScreenSize(width, height);
    outX = x / w * (float)width;
    outY = (float)height * (1.0f - y / h);
}

void UpdateTouches(const std::vector<Platform::Touch*>& changed, const std::vector<Platform::Touch*>& all)
{
    const uint32_t frame = s_Table.frameCounter;
    TouchSlot* slots = s_Table.slots;

    for (int i = 0; i < kMaxTouchCount; ++i)
        if (slots[i].platformTouch != nullptr && slots[i].frameStamp < frame && IsEnded(slots[i].touch.phase))
            slots[i].platformTouch = nullptr;

    for (const Platform::Touch* t : changed)
    {
        if (t == nullptr)
            continue;
        TouchSlot* slot = nullptr;
        for (int i = 0; i < kMaxTouchCount && slot == nullptr; ++i)
        {
            TouchSlot& s = slots[i];
            if (s.platformTouch == t && s.pendingEndPhase == 0 && !(s.frameStamp == frame && IsEnded(s.touch.phase)))
                slot = &s;
        }
        if (slot == nullptr)
        {
            for (int i = 0; i < kMaxTouchCount && slot == nullptr; ++i)
                if (slots[i].platformTouch == nullptr)
                    slot = &slots[i];
            if (slot == nullptr)
                continue;  // all 16 slots taken
            slot->platformTouch = t;
        }

        const int32_t phase = t->phase;
        if (phase == kTouchBegan)
        {
            slot->lastTimestamp = (float)t->timestamp;
            ResetSlot(*slot, kTouchBegan);
        }
        else if (slot->frameStamp < frame)
            ResetSlot(*slot, phase);
        else if (IsEnded(phase))
        {
            if (slot->touch.phase == kTouchBegan)
                slot->pendingEndPhase = phase;
            else
                slot->touch.phase = phase;
        }
        else if (phase == kTouchMoved && slot->touch.phase == kTouchStationary)
            slot->touch.phase = kTouchMoved;

        float x, y, px, py;
        TouchPointToScreen(t->x, t->y, t->view, x, y);
        TouchPointToScreen(t->previousX, t->previousY, t->view, px, py);
        slot->touch.posX = x;
        slot->touch.posY = y;
        slot->touch.deltaPosX += x - px;
        slot->touch.deltaPosY += y - py;
        slot->touch.tapCount = t->tapCount;
        double elapsed = t->timestamp - (double)slot->lastTimestamp;
        slot->touch.deltaTime += (float)std::max(0.0, elapsed);
        slot->frameStamp = frame;
        slot->lastTimestamp = (float)std::max(0.0, t->timestamp);
        slot->touch.deltaTime = std::max(0.0f, slot->touch.deltaTime);
    }

    for (int i = 0; i < kMaxTouchCount; ++i)
    {
        TouchSlot& s = slots[i];
        if (s.platformTouch == nullptr || IsEnded(s.touch.phase) || s.pendingEndPhase != 0)
            continue;
        if (!Contains(all, s.platformTouch))
        {
            s.touch.phase = kTouchCanceled;
            LogMessage("Stale touch detected!", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        }
    }
}

void AgeTouches()
{
    const uint32_t frame = s_Table.frameCounter;
    TouchSlot* slots = s_Table.slots;
    for (int i = 0; i < kMaxTouchCount; ++i)
    {
        TouchSlot& s = slots[i];
        if (s.platformTouch != nullptr && s.frameStamp < frame && !IsEnded(s.touch.phase) && s.pendingEndPhase != 0)
        {
            s.touch.phase = s.pendingEndPhase;
            s.pendingEndPhase = 0;
            s.touch.deltaPosX = s.touch.deltaPosY = 0.0f;
            s.frameStamp = frame;
        }
    }
    for (int i = 0; i < kMaxTouchCount; ++i)
    {
        TouchSlot& s = slots[i];
        if (s.platformTouch != nullptr && s.frameStamp < frame && !IsEnded(s.touch.phase))
        {
            s.touch.phase = kTouchStationary;
            s.touch.deltaPosX = s.touch.deltaPosY = 0.0f;
            s.frameStamp = frame;
        }
    }
    s_Table.frameCounter = frame + 1;
    EmulateMouseFromTouches();
    if (s_AgeingPoll != nullptr)
        s_AgeingPoll();
}

uint32_t GetLiveTouchCount()
{
    uint32_t count = 0;
    for (const TouchSlot& s : s_Table.slots)
        if (s.platformTouch != nullptr && !IsEnded(s.touch.phase))
            ++count;
    return count;
}

uint32_t GetActiveTouchCount()
{
    uint32_t count = 0;
    for (const TouchSlot& s : s_Table.slots)
        if (s.platformTouch != nullptr && s.frameStamp + 1 == s_Table.frameCounter)
            ++count;
    return count;
}

bool GetActiveTouch(uint32_t index, Touch& out)
{
    uint32_t seen = 0;
    for (const TouchSlot& s : s_Table.slots)
    {
        if (s.platformTouch == nullptr || s.frameStamp + 1 != s_Table.frameCounter)
            continue;
        if (seen++ == index)
        {
            out = s.touch;
            return true;
        }
    }
    return false;
}

void EmulateMouseFromTouches()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    uint32_t live = GetLiveTouchCount();
    for (uint32_t i = 0; i < 3; ++i)
    {
        if (i < live)
            input->SetKeyState(kMouseButton0 + (int)i, true);
        else if (i < s_Table.previousLiveCount)
            input->SetKeyState(kMouseButton0 + (int)i, false);
    }
    s_Table.previousLiveCount = live;

    uint32_t active = 0;
    float sumX = 0.0f, sumY = 0.0f;
    for (const TouchSlot& s : s_Table.slots)
        if (s.platformTouch != nullptr && s.frameStamp + 1 == s_Table.frameCounter)
        {
            sumX += s.touch.posX;
            sumY += s.touch.posY;
            ++active;
        }
    if (active > 0)
    {
        float meanX = sumX / (float)active, meanY = sumY / (float)active;
        input->SetMousePosition(Vector2f(meanX, meanY));
        input->SetMouseDelta(Vector3f(meanX - s_Table.lastMeanX, meanY - s_Table.lastMeanY, 0.0f));
        s_Table.lastMeanX = meanX;
        s_Table.lastMeanY = meanY;
    }
    QueueGUIMouseEvents();
}

InputEvent MakeMouseInputEvent()
{
    InputEvent event;
    InputManager* input = GetInputManagerPtr();
    int width = 0, height = 0;
    ScreenSize(width, height);
    if (input != nullptr)
    {
        Vector3f position = input->GetMousePosition();
        event.mousePosition = Vector2f(position.x, (float)height - position.y);
        const Vector3f& delta = input->GetMouseDelta();
        event.delta = Vector2f(delta.x, delta.y);
    }
    event.pressure = 1.0f;
    int clicks = 1;
    uint32_t live = GetLiveTouchCount();
    Touch touch;
    for (uint32_t i = 0; i < live; ++i)
        if (GetActiveTouch(i, touch))
            clicks = std::max(clicks, (int)touch.tapCount);
    event.clickCount = clicks;
    return event;
}

void QueueMouseButtonEvent(int button, bool down)
{
    InputEvent event = MakeMouseInputEvent();
    event.button = button;
    event.type = down ? 0 : 1;
    QueueEvent(event);
    if (!down)
    {
        // Moves the GUI's pointer away so that no control stays hot.
        InputEvent away;
        away.type = 1;
        away.button = 0;
        away.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
        QueueEvent(away);
    }
}

void QueueGUIMouseEvents()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const Vector3f& delta = input->GetMouseDelta();
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > 1e-6f)
    {
        InputEvent event = MakeMouseInputEvent();
        event.type = 2;
        event.button = 0;
        if (input->IsHeld(kMouseButton0) && s_Table.buttonPressed[0])
            event.type = 3;
        if (input->IsHeld(kMouseButton0 + 1) && s_Table.buttonPressed[1])
        {
            event.type = 3;
            event.button = 1;
        }
        QueueEvent(event);
    }
    for (int button = 0; button < 2; ++button)
    {
        bool held = input->IsHeld(kMouseButton0 + button);
        if (held != s_Table.buttonPressed[button])
        {
            QueueMouseButtonEvent(button, held);
            s_Table.buttonPressed[button] = held;
        }
    }
}

void SetRootView(Platform::View* window) { s_RootView = window; }

Platform::View* FindGLView()
{
    if (s_RootView == nullptr)
        return nullptr;
    for (Platform::View* view : s_RootView->GetSubviews())
        if (view != nullptr && view->GetLayer().IsGLLayer())
            return view;
    return nullptr;
}

bool GetMultiTouchEnabled()
{
    Platform::View* view = FindGLView();
    return view != nullptr && view->multipleTouchEnabled;
}

void SetMultiTouchEnabled(bool enabled)
{
    if (Platform::View* view = FindGLView())
        view->multipleTouchEnabled = enabled;
}

const TouchSlot* GetTouchSlots() { return s_Table.slots; }
uint32_t GetTouchFrameCounter() { return s_Table.frameCounter; }
void SetGUIEventQueue(GUIEventQueueFunction queue) { s_GUIQueue = queue; }

void InstallTouchInputServices()
{
    SetGUIEventQueue([](const InputEvent& event) {
        if (IGUIManager* manager = GetGUIManagerPtr())
            manager->QueueEvent(event);
    });
    PlayerHooks hooks = {};
    hooks.resetTouchInput = ResetTouches;
    SetPlayerHooks(&hooks);
}

namespace
{
    void ListTouchInputSlotsAtDefault(dynamic_array<const char*>& out)
    {
        if (s_GUIQueue == nullptr)
            out.push_back("guiEventQueue");
        if (s_AgeingPoll == nullptr)
            out.push_back("ageingPoll");
    }
    KESTO_REGISTER_HOOK_TABLE(TouchInput, ListTouchInputSlotsAtDefault);
}
void SetTouchScreenSizeFunction(TouchScreenSizeFunction function) { s_ScreenSize = function; }
void SetTouchAgeingPoll(void (*poll)()) { s_AgeingPoll = poll; }
