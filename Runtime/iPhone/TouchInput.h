#pragma once

#include <cstdint>
#include <vector>

namespace Platform { struct Touch; class View; }
class InputEvent;

enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

enum { kMaxTouchCount = 16 };

// The record scripts read for one finger (the first fields of a slot, in order).
struct Touch
{
    int32_t id;
    float posX, posY;        // screen pixels, origin bottom left
    float deltaPosX, deltaPosY;
    float deltaTime;
    int32_t tapCount;
    int32_t phase;
};

// One slot of the touch table.
struct TouchSlot
{
    Touch touch;
    const Platform::Touch* platformTouch;  // not owned; null: the slot is free
    uint32_t frameStamp;
    float lastTimestamp;
    int32_t pendingEndPhase;               // 0 none, else ended or cancelled held for a frame
};

void InitTouches();
void ResetTouches();
// From the view's touch callbacks: the changed touches and all touches of the event.
void UpdateTouches(const std::vector<Platform::Touch*>& changed, const std::vector<Platform::Touch*>& all);
// Once per display tick before the player loop: pending ends, stationary touches, the frame
// counter, the mouse emulation.
void AgeTouches();
uint32_t GetLiveTouchCount();
uint32_t GetActiveTouchCount();
bool GetActiveTouch(uint32_t index, Touch& out);
// View points to screen pixels (y up); a view with no size maps to (0, 0).
void TouchPointToScreen(float x, float y, const Platform::View* view, float& outX, float& outY);
void EmulateMouseFromTouches();
void QueueGUIMouseEvents();
InputEvent MakeMouseInputEvent();
void QueueMouseButtonEvent(int button, bool down);

bool GetMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
void SetRootView(Platform::View* window);
Platform::View* FindGLView();

// The slot table and frame counter (tests).
const TouchSlot* GetTouchSlots();
uint32_t GetTouchFrameCounter();

// Where the GUI's mouse events go (the GUI manager's queue); none drops them.
typedef void (*GUIEventQueueFunction)(const InputEvent& event);
void SetGUIEventQueue(GUIEventQueueFunction queue);
// The GUI manager's queue receives the mouse events; the player's clean-up resets the table.
void InstallTouchInputServices();
// Screen height in pixels for the mapping (the screen manager's by default).
typedef void (*TouchScreenSizeFunction)(int& width, int& height);
void SetTouchScreenSizeFunction(TouchScreenSizeFunction function);
// The game-controller poll that ends each ageing pass.
void SetTouchAgeingPoll(void (*poll)());
