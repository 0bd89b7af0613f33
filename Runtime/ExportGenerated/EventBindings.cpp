/*
 * Backs the managed Event with a native InputEvent, whose pointer sits in a field of the managed
 * object. The property calls find the record through that field, and raise a null-reference
 * exception and return a default when there is none. The GUI state holds its own pointer to the
 * current event, which the type queries, the release of a record and MakeMasterEventCurrent all
 * have to take into account. MakeMasterEventCurrent works the other way round: native code makes a
 * managed event current and fills in its record.
 */
#include "Runtime/ExportGenerated/EventBindings.h"

#include <atomic>
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Utilities/MemoryManager.h"

// Records made by Init or InitCopy, and records adopted by InitPtr, belong to their managed
// event and are freed by Cleanup, which clears the field so a second Cleanup frees nothing.

namespace
{
enum { kEventUsed = 12 };

// Offset of m_Ptr in Event; -1 until the first call. The finalizer thread may resolve it too.
std::atomic<int> s_RecordOffset{ -1 };

// Gives the address of the field, not the record, so callers can both read and replace the
// pointer. Null means there is no field to use, which is a different case from a field that holds
// null.
void** RecordSlot(MonoObject* managed)
{
    return GetEngineRecordSlot(managed, s_RecordOffset);
}

void DeleteEventRecord(void* object)
{
    InputEvent* record = static_cast<InputEvent*>(object);
    // The GUI state keeps a plain pointer, so it is cleared before the record goes; otherwise it
    // would point at freed memory. When another event is current, it is left alone.
    if (GetGUIState().GetCurrentEvent() == record)
        GetGUIState().SetEvent(nullptr);
    KESTO_DELETE(record, kMemDefault);
}

// Takes over the record in either case: it is stored in the managed event, or deleted when there
// is no field for it. Callers must not free it afterwards.
void StoreRecord(MonoObject* self, InputEvent* record)
{
    if (void** slot = RecordSlot(self))
        *slot = record;
    else
        KESTO_DELETE(record, kMemDefault);
}

// The record or, when there is none, a pending null-reference exception and null.
InputEvent* Record(MonoObject* self)
{
    // The raise comes back to this code, so callers have to test for null and return a default
    // themselves.
    InputEvent* record = GetEventRecord(self);
    if (record == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return record;
}

void Event_Init(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    // Allocated under kMemDefault, the label that both deletes in this file use; the two sides
    // have to stay matched.
    StoreRecord(self, KESTO_NEW(InputEvent, kMemDefault)());
}

// The finalizer calls Cleanup on the collector's thread, while the main thread may be reading
// the GUI state's current event: the record is freed on the main thread.
void Event_Cleanup(MonoObject* self)
{
    ReleaseNativeRecordOnMainThread(RecordSlot(self), &DeleteEventRecord);
}

void Event_InitCopy(MonoObject* self, MonoObject* other)
{
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    // The other event's record is checked before anything is allocated, so a failure leaves self
    // untouched. The copy gives each event a record of its own, and each can then be released
    // independently.
    InputEvent* source = Record(other);
    if (source == nullptr)
        return;
    StoreRecord(self, KESTO_NEW(InputEvent, kMemDefault)(*source));
}

void Event_InitPtr(MonoObject* self, void* pointer)
{
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    // Adopts the pointer without copying. It has to be a record that KESTO_DELETE with kMemDefault
    // can free, and whoever passed it in must not free it as well.
    StoreRecord(self, static_cast<InputEvent*>(pointer));
}

int Event_get_rawType(MonoObject* self)
{
    InputEvent* event = Record(self);
    // Returns the type exactly as stored. Without a record the answer is 0, with the exception
    // pending.
    return event != nullptr ? event->type : 0;
}

int Event_get_type(MonoObject* self)
{
    InputEvent* event = Record(self);
    // The stored type is passed through the GUI state, so the result can differ from get_rawType
    // for the same event. set_type writes the stored type, which is what get_rawType then returns.
    return event != nullptr ? GetGUIState().GetEventTypeForGUI(event->type) : 0;
}

void Event_set_type(MonoObject* self, int value)
{
    if (InputEvent* event = Record(self))
        event->type = value;
}

int Event_GetTypeForControl(MonoObject* self, int controlID)
{
    InputEvent* event = Record(self);
    // Like get_type, but the GUI state also gets the control's ID, so the answer can depend on
    // which control is asking.
    return event != nullptr ? GetGUIState().GetTypeForControl(event->type, controlID) : 0;
}

void Event_INTERNAL_CALL_Internal_SetMousePosition(MonoObject* self, const Vector2f* value)
{
    if (InputEvent* event = Record(self))
        event->mousePosition = *value;
}

void Event_Internal_GetMousePosition(MonoObject* self, Vector2f* value)
{
    // Without a record *value is not written, so the caller keeps what it had there.
    // Internal_GetMouseDelta behaves the same way.
    if (InputEvent* event = Record(self))
        *value = event->mousePosition;
}

void Event_INTERNAL_CALL_Internal_SetMouseDelta(MonoObject* self, const Vector2f* value)
{
    if (InputEvent* event = Record(self))
        event->delta = *value;
}

void Event_Internal_GetMouseDelta(MonoObject* self, Vector2f* value)
{
    if (InputEvent* event = Record(self))
        *value = event->delta;
}

// Makes a getter and a setter for one field. type is what the managed side sees and stored is the
// cast applied on writing, so the two can differ in width. Without a record the getter returns
// type(), which is zero, and the setter does nothing more. The generated names, such as
// Event_get_button and Event_set_button, are the ones the registration table refers to.
#define KESTO_EVENT_FIELD(name, member, type, stored) \
    type Event_get_##name(MonoObject* self) \
    { \
        InputEvent* event = Record(self); \
        return event != nullptr ? type(event->member) : type(); \
    } \
    void Event_set_##name(MonoObject* self, type value) \
    { \
        if (InputEvent* event = Record(self)) \
            event->member = stored(value); \
    }

// The last argument matters where it is narrower than the third, as for keyCode: writing 65601
// (0x10041) stores 0x0041, and the getter returns 65.
KESTO_EVENT_FIELD(button, button, int, int)
KESTO_EVENT_FIELD(modifiers, modifiers, int, int)
KESTO_EVENT_FIELD(pressure, pressure, float, float)
KESTO_EVENT_FIELD(clickCount, clickCount, int, int)
KESTO_EVENT_FIELD(character, character, uint16_t, uint16_t)
// Key codes are stored in 16 bits; a larger value keeps its low 16 bits.
KESTO_EVENT_FIELD(keyCode, keyCode, int, uint16_t)
#undef KESTO_EVENT_FIELD

MonoString* Event_get_commandName(MonoObject* self)
{
    InputEvent* event = Record(self);
    if (event == nullptr)
        return nullptr;
    return CreateScriptingStringOrEmpty(event->GetCommandName());
}

void Event_set_commandName(MonoObject* self, MonoString* value)
{
    InputEvent* event = Record(self);
    if (event == nullptr)
        return;
    // Null goes to SetCommandName as null and skips the string conversion, so it is not treated as
    // a name.
    if (value == nullptr)
    {
        event->SetCommandName(nullptr);
        return;
    }
    EngineString name = ScriptingStringToStdString(value);
    event->SetCommandName(name.c_str());
}

void Event_Internal_SetNativeEvent(void* pointer)
{
    // Makes the record current without taking it over: the GUI state only points at it. Should the
    // record be released while still current, DeleteEventRecord takes it out again.
    GetGUIState().SetEvent(static_cast<InputEvent*>(pointer));
}

void Event_Use(MonoObject* self)
{
    // Using an event only overwrites its type. The record and its other fields stay, so they can
    // still be read, and get_rawType returns 12 from then on.
    if (InputEvent* event = Record(self))
        event->type = kEventUsed;
}
} // namespace

// The quiet counterpart of Record: a missing field or a cleared one gives null with no exception,
// so it suits callers that only want to look. The managed event keeps ownership of the result.
InputEvent* GetEventRecord(MonoObject* managed)
{
    void** slot = RecordSlot(managed);
    return slot != nullptr ? static_cast<InputEvent*>(*slot) : nullptr;
}

// Invokes the managed makeMasterEventCurrent method and then overwrites the current event's record
// with input. The contents are copied, so input need not outlive the call. False means that
// nothing was copied: the method is unavailable, it raised an exception, or no event was current
// afterwards.
bool MakeMasterEventCurrent(const InputEvent& input)
{
    ScriptingMethodPtr method = GetCommonScriptingClasses().makeMasterEventCurrent;
    if (method == nullptr)
        return false;
    ScriptingInvocationNoArgs invocation(method);
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
    // Read only after the invocation, because the managed method may change which event is
    // current; a pointer fetched earlier could be the wrong one.
    InputEvent* current = GetGUIState().GetCurrentEvent();
    if (exception != nullptr || current == nullptr)
        return false;
    *current = input;
    return true;
}

bool RegisterEventBindings()
{
    // The get_ and set_ functions for button, modifiers, pressure, clickCount, character and
    // keyCode come from KESTO_EVENT_FIELD, so a text search finds no definition for them. Changing
    // a field's type there changes the signature registered here, and the cast to const void*
    // hides any mismatch with the managed declaration.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Event::Init", (const void*)&Event_Init },
        { "KestoEngine.Event::Cleanup", (const void*)&Event_Cleanup },
        { "KestoEngine.Event::InitCopy", (const void*)&Event_InitCopy },
        { "KestoEngine.Event::InitPtr", (const void*)&Event_InitPtr },
        { "KestoEngine.Event::get_rawType", (const void*)&Event_get_rawType },
        { "KestoEngine.Event::get_type", (const void*)&Event_get_type },
        { "KestoEngine.Event::set_type", (const void*)&Event_set_type },
        { "KestoEngine.Event::GetTypeForControl", (const void*)&Event_GetTypeForControl },
        { "KestoEngine.Event::INTERNAL_CALL_Internal_SetMousePosition", (const void*)&Event_INTERNAL_CALL_Internal_SetMousePosition },
        { "KestoEngine.Event::Internal_GetMousePosition", (const void*)&Event_Internal_GetMousePosition },
        { "KestoEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta", (const void*)&Event_INTERNAL_CALL_Internal_SetMouseDelta },
        { "KestoEngine.Event::Internal_GetMouseDelta", (const void*)&Event_Internal_GetMouseDelta },
        { "KestoEngine.Event::get_button", (const void*)&Event_get_button },
        { "KestoEngine.Event::set_button", (const void*)&Event_set_button },
        { "KestoEngine.Event::get_modifiers", (const void*)&Event_get_modifiers },
        { "KestoEngine.Event::set_modifiers", (const void*)&Event_set_modifiers },
        { "KestoEngine.Event::get_pressure", (const void*)&Event_get_pressure },
        { "KestoEngine.Event::set_pressure", (const void*)&Event_set_pressure },
        { "KestoEngine.Event::get_clickCount", (const void*)&Event_get_clickCount },
        { "KestoEngine.Event::set_clickCount", (const void*)&Event_set_clickCount },
        { "KestoEngine.Event::get_character", (const void*)&Event_get_character },
        { "KestoEngine.Event::set_character", (const void*)&Event_set_character },
        { "KestoEngine.Event::get_commandName", (const void*)&Event_get_commandName },
        { "KestoEngine.Event::set_commandName", (const void*)&Event_set_commandName },
        { "KestoEngine.Event::get_keyCode", (const void*)&Event_get_keyCode },
        { "KestoEngine.Event::set_keyCode", (const void*)&Event_set_keyCode },
        { "KestoEngine.Event::Internal_SetNativeEvent", (const void*)&Event_Internal_SetNativeEvent },
        { "KestoEngine.Event::Use", (const void*)&Event_Use },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
