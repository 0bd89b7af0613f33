#pragma once

class Object;

// The native side of the managed mouse events: the button state, the targets under the cursor
// and the message delivery.

struct MouseEventSources
{
    // Bit 0: mouse button 0 went down this frame; bit 1: it is held. Null reads the input manager.
    int (*buttonState)() = nullptr;
    // The targets under the cursor (slot 0 GUI element, slot 1 collider), each a game object and
    // the camera it was found through. Null finds none (until cameras and physics provide it).
    void (*findTargets)(int skipRenderTextureCameras, Object* found[4]) = nullptr;
};
void SetMouseEventSources(const MouseEventSources& sources);

// The player loop's step: calls the managed DoSendMouseEvents.
void DoSendMouseEvents(int mouseUsed, int skipRenderTextureCameras);

bool RegisterSendMouseEventsBindings();
