#pragma once

// A named call on a clip's time line, fired at the script components of the animated object.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/EngineString.h"

class AnimationState;
namespace Kesto
{
class Component;
}

struct AnimationEvent
{
    float time = 0.0f;
    EngineString functionName;
    EngineString data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    // The state firing the event; set only while its call runs.
    AnimationState* animationState = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// Calls the event's method on every script component of the component's game object; false
// when that game object is not active.
bool FireEvent(AnimationEvent& event, AnimationState* state, Kesto::Component* animation);

// The managed event object of the call in progress, or null.
void* GetCurrentlyFiringAnimationEvent();
