/*
 * Joins the native mouse state to the managed code that decides which mouse messages to send.
 * DoSendMouseEvents invokes the managed method, which can call back through the three internal
 * calls to read the button, fetch the hit objects and deliver a message. The button and the hits
 * come from the replaceable callbacks in s_Sources, so the sources have to be set, and the
 * bindings registered, before a frame is run.
 */
#include "Runtime/ExportGenerated/SendMouseEventsBindings.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
MouseEventSources s_Sources;

int SendMouseEvents_GetMouseButtonState()
{
    if (s_Sources.buttonState != nullptr)
        return s_Sources.buttonState();
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return 0;
    // On the frame of a press both queries are true and the result is 1 | 2 = 3; on later frames
    // of the same press it is 2, and 0 after release.
    return (input->GetMouseButtonDown(0) ? 1 : 0) | (input->GetMouseButton(0) ? 2 : 0);
}

void SendMouseEvents_FindMouseTargets(MonoArray* found, int skipRenderTextureCameras)
{
    // Four elements are written below, so a shorter array is refused whole. Without a target
    // source the array keeps whatever it held.
    if (found == nullptr || mono_array_length(found) < 4 || s_Sources.findTargets == nullptr)
        return;
    Object* objects[4] = {};
    s_Sources.findTargets(skipRenderTextureCameras, objects);
    // Empty slots are written as null too, which clears a target left from the previous frame.
    for (int i = 0; i < 4; i++)
        mono_array_setref(found, i, objects[i] != nullptr ? ScriptingObjectOfObject(objects[i]) : nullptr);
}

void SendMouseEvents_SendMessageToTarget(MonoObject* target, MonoString* message)
{
    Object* object = ScriptingObjectToObject(target);
    if (object == nullptr || message == nullptr)
        return;
    // A component stands for the game object it sits on; an object of another kind leaves this
    // null and the message is dropped.
    Kesto::GameObject* gameObject = nullptr;
    if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
        gameObject = static_cast<Kesto::GameObject*>(object);
    else if (object->IsDerivedFrom(Kesto::Component::GetClassIDStatic()))
        gameObject = static_cast<Kesto::Component*>(object)->GetGameObjectPtr();
    if (gameObject != nullptr)
        SendScriptMessage(*gameObject, ScriptingStringToStdString(message).c_str(), nullptr);
}
} // namespace

void SetMouseEventSources(const MouseEventSources& sources)
{
    s_Sources = sources;
}

void DoSendMouseEvents(int mouseUsed, int skipRenderTextureCameras)
{
    ScriptingMethodPtr method = GetCommonScriptingClasses().doSendMouseEvents;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddInt(mouseUsed);
    invocation.Arguments().AddInt(skipRenderTextureCameras);
    invocation.logException = true;
    // Receives a managed exception, so that it ends here and does not stop the caller's frame.
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
}

bool RegisterSendMouseEventsBindings()
{
    bool ok = RegisterInternalCall("KestoEngine.SendMouseEvents::GetMouseButtonState", (const void*)&SendMouseEvents_GetMouseButtonState);
    ok = RegisterInternalCall("KestoEngine.SendMouseEvents::FindMouseTargets", (const void*)&SendMouseEvents_FindMouseTargets) && ok;
    ok = RegisterInternalCall("KestoEngine.SendMouseEvents::SendMessageToTarget", (const void*)&SendMouseEvents_SendMessageToTarget) && ok;
    return ok;
}
