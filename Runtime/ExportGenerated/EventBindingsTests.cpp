/*
 * Drives the managed Event class through Mono and checks the answers against the native side. The
 * tests take an event from NewEvent or from the managed current-event property, call its methods
 * by name, mostly through Invoke, and compare the outcome with the record from GetEventRecord and
 * with the shared GUI state. That state outlives a single test, so the tests that touch it open a
 * GUIStateScope once the scripting runtime is up.
 */
#include <gtest/gtest.h>
#include "Runtime/ExportGenerated/EventBindings.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include <thread>

KESTO_MANAGED_TEST_CLASS(EventTests)
KESTO_MANAGED_TEST_CLASS(EventSubclassTests)

namespace
{
MonoClass* EventClass()
{
    // mono_image_loaded finds only an image that is already loaded, so the runtime has to be
    // started before this is called; until then the result is null.
    MonoImage* image = mono_image_loaded("KestoEngine");
    return image != nullptr ? mono_class_from_name(image, "KestoEngine", "Event") : nullptr;
}

MonoObject* NewEvent()
{
    // mono_object_new only allocates; the parameterless constructor run by the next call is what
    // gives the event its record.
    MonoObject* object = mono_object_new(mono_domain_get(), EventClass());
    mono_runtime_object_init(object);
    return object;
}

// Calls an Event method by name and argument count and unboxes the result as an int, so it suits
// methods that return an int or an int-sized enum. A void method gives no boxed object and comes
// back as -1. A managed exception fails the test under the method's name but does not stop it.
int Invoke(MonoObject* self, const char* method, int argumentCount, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* boxed = mono_runtime_invoke(mono_class_get_method_from_name(EventClass(), method, argumentCount), self, arguments, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
}

// A fresh GUI state for the test, gone again at its end.
struct GUIStateScope
{
    // Cleaning on entry as well drops whatever an earlier test left behind.
    GUIStateScope() { CleanupGUIState(); }
    ~GUIStateScope()
    {
        CleanupGUIState();
        // The hot control is kept in the control state, so it is reset here by hand; otherwise
        // control 3 could stay hot for the next test.
        GetGUIControlState().hotControl = 0;
    }
};

// The clip stack's top entry no longer holds the mouse.
void PutTheMouseOutsideTheClip()
{
    // The mouse is at 1, 1 while the pushed rectangle starts at 50, 50 and is 10 by 10, so the
    // point lies outside it.
    InputEvent probe;
    probe.mousePosition = Vector2f(1.0f, 1.0f);
    GUIClipState& clip = GetGUIState().m_ClipState;
    clip.BeginOnGUI(probe);
    clip.Push(probe, Rectf(50.0f, 50.0f, 10.0f, 10.0f), Vector2f(), Vector2f(), false);
}
} // namespace

TEST(EventBindings, RecordPointerIsTheFirstFieldAfterTheObjectHeader)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoClass* klass = EventClass();
    ASSERT_NE(nullptr, klass);
    void* iterator = nullptr;
    MonoClassField* first = nullptr;
    // The iterator also hands out static fields, which take no room in the object, so they are
    // passed over. With no instance field at all the loop ends on null and the assertion below
    // catches it.
    while ((first = mono_class_get_fields(klass, &iterator)) != nullptr)
    {
        if ((mono_field_get_flags(first) & MONO_FIELD_ATTR_STATIC) == 0)
            break;
    }
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("m_Ptr", mono_field_get_name(first));
    // For a class, Mono counts field offsets from the start of the object, header included, so the
    // first field sits at exactly the header's size.
    EXPECT_EQ(sizeof(MonoObject), size_t(mono_field_get_offset(first)));
}

TEST(EventBindings, TypeIsFilteredByTheGUIStateAndRawTypeIsNot)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    GUIStateScope scope;
    MonoObject* event = NewEvent();
    InputEvent* record = GetEventRecord(event);
    ASSERT_NE(nullptr, record);
    // Written straight into the record, so the managed getters below have a known raw type to
    // filter.
    record->type = 0;

    GetGUIState().m_Enabled = false;
    EXPECT_EQ(11, Invoke(event, "get_type", 0, nullptr));
    EXPECT_EQ(0, Invoke(event, "get_rawType", 0, nullptr));
    int controlID = 3;
    void* arguments[] = { &controlID };
    EXPECT_EQ(11, Invoke(event, "GetTypeForControl", 1, arguments));
    // The filter works on the value being read: after three reads the record still holds the 0
    // stored above.
    EXPECT_EQ(0, record->type);

    // A disabled GUI still sees the pass events.
    record->type = 7;
    EXPECT_EQ(7, Invoke(event, "get_type", 0, nullptr));

    // With the GUI enabled and no clip pushed, type 0 comes through again, so the 11 after the
    // push is due to the clip alone.
    GetGUIState().m_Enabled = true;
    record->type = 0;
    EXPECT_EQ(0, Invoke(event, "get_type", 0, nullptr));
    PutTheMouseOutsideTheClip();
    EXPECT_EQ(11, Invoke(event, "get_type", 0, nullptr));
    // While a control is hot, it alone sees the press outside the clip.
    GetGUIState().SetHotControl(3);
    EXPECT_EQ(0, Invoke(event, "GetTypeForControl", 1, arguments));
    // The argument array holds the address of controlID, so changing the variable is enough to ask
    // about control 4, which is not the hot one.
    controlID = 4;
    EXPECT_EQ(11, Invoke(event, "GetTypeForControl", 1, arguments));
}

TEST(EventBindings, TheNativeCurrentEventFollowsTheManagedOne)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    GUIStateScope scope;
    MonoClass* klass = EventClass();
    MonoObject* exception = nullptr;
    // Static methods are invoked with a null object.
    mono_runtime_invoke(mono_class_get_method_from_name(klass, "Internal_MakeMasterEventCurrent", 0), nullptr, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    MonoObject* master = mono_runtime_invoke(mono_class_get_method_from_name(klass, "get_current", 0), nullptr, nullptr, &exception);
    ASSERT_NE(nullptr, master);
    // Compares addresses: the native current event must be the master's own record, not a copy
    // with equal contents.
    EXPECT_EQ(GetEventRecord(master), GetGUIState().GetCurrentEvent());

    MonoObject* other = NewEvent();
    void* arguments[] = { other };
    mono_runtime_invoke(mono_class_get_method_from_name(klass, "set_current", 1), nullptr, arguments, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ(GetEventRecord(other), GetGUIState().GetCurrentEvent());

    // A reference argument is passed as the object itself, not as the address of a variable, so a
    // null entry means a null event. Setting it brings back the master event.
    void* none[] = { nullptr };
    mono_runtime_invoke(mono_class_get_method_from_name(klass, "set_current", 1), nullptr, none, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ(GetEventRecord(master), GetGUIState().GetCurrentEvent());
}

TEST(EventBindings, CleanupFreesOnceAndForgetsTheCurrentEvent)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    GUIStateScope scope;
    MonoObject* event = NewEvent();
    // Made current first, so that Cleanup has a current event to forget.
    GetGUIState().SetEvent(GetEventRecord(event));
    Invoke(event, "Cleanup", 0, nullptr);
    EXPECT_EQ(nullptr, GetEventRecord(event));
    EXPECT_EQ(nullptr, GetGUIState().GetCurrentEvent());
    // The field is already empty here, so this second call must find nothing to free.
    Invoke(event, "Cleanup", 0, nullptr);
}

// The finalizer's Cleanup runs on the collector's thread: the record, which the main thread may
// be reading as the current event, is freed when the main thread drains its queue.
TEST(EventBindings, ACleanupOffTheMainThreadFreesTheRecordOnTheMainThread)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    GUIStateScope scope;
    // Emptied beforehand so that the count of 1 checked below can only come from this test's
    // event.
    ReleaseObjectsQueuedForMainThread();
    MonoObject* event = NewEvent();
    InputEvent* record = GetEventRecord(event);
    GetGUIState().SetEvent(record);
    std::thread finalizer([event]() {
        // A native thread has to be attached to Mono before it runs managed code, and detached
        // before it ends.
        MonoThread* thread = mono_thread_attach(mono_get_root_domain());
        Invoke(event, "Cleanup", 0, nullptr);
        mono_thread_detach(thread);
    });
    // Joining first means the checks below see the finished Cleanup and do not race with it.
    finalizer.join();
    // The field is emptied at once on the calling thread; only the freeing waits for the main
    // thread.
    EXPECT_EQ(nullptr, GetEventRecord(event));
    EXPECT_EQ(record, GetGUIState().GetCurrentEvent()) << "untouched until the main thread drains";
    EXPECT_EQ(1, GetQueuedMainThreadReleaseCount());
    ReleaseObjectsQueuedForMainThread();
    EXPECT_EQ(nullptr, GetGUIState().GetCurrentEvent());
}

TEST(EventBindings, AnIncomingEventIsCopiedIntoTheMasterEvent)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    GUIStateScope scope;
    InputEvent input;
    input.type = 0;
    input.mousePosition = Vector2f(3.0f, 4.0f);
    input.clickCount = 2;
    input.SetCommandName("Paste");
    ASSERT_TRUE(MakeMasterEventCurrent(input));
    // Changing the source after the call shows that the record has its own copy of the name: it
    // must still read "Paste" at the end.
    input.SetCommandName("changed");

    MonoObject* exception = nullptr;
    MonoObject* current = mono_runtime_invoke(mono_class_get_method_from_name(EventClass(), "get_current", 0), nullptr, nullptr, &exception);
    ASSERT_NE(nullptr, current);
    InputEvent* record = GetEventRecord(current);
    ASSERT_EQ(record, GetGUIState().GetCurrentEvent());
    EXPECT_EQ(0, Invoke(current, "get_rawType", 0, nullptr));
    EXPECT_EQ(2, Invoke(current, "get_clickCount", 0, nullptr));
    EXPECT_EQ(3.0f, record->mousePosition.x);
    EXPECT_STREQ("Paste", record->GetCommandName());
}
