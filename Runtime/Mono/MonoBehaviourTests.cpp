/*
 * Drives script components on a live scripting runtime and compares what the managed test scripts
 * logged with an exact expected string. A typical test makes a script, attaches it to a game
 * object through the fixture, causes an event such as a frame, a message, a toggle or a
 * destruction, and reads the log. Reading also empties the log, so each comparison covers just the
 * steps since the previous read. Service tables are shared by the whole process, so a test that
 * installs its own puts back or clears them at its end. Console output is checked in a child
 * process.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviourCallbackList.h"
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

using namespace ScriptingTests;

namespace
{
// Bound as an internal call, so a script can destroy itself in the middle of its own callback. A
// managed object that leads to no engine object gives null here, and the call then does nothing.
void DestroyNow(MonoObject* behaviour)
{
    if (Object* object = ScriptingObjectToObject(behaviour))
        DestroyObjectImmediate(object);
}

// The static local registers the call on the first use and keeps the result, so running this from
// every SetUp registers nothing twice.
bool RegisterTestHooks()
{
    static bool registered = RegisterInternalCall("KestoScripts.TestHooks::DestroyNow", (const void*)&DestroyNow);
    return registered;
}

// Calls a static test helper with the given arguments.
MonoObject* CallHook(const char* name, int parameterCount, void** arguments)
{
    // Null stands for a missing helper as well as for a raised exception. The InvokeRepeating
    // helper therefore reports an exception as its returned text, which the caller can compare.
    MonoMethod* method = GetTestMethod("KestoScripts", "TestHooks", name, parameterCount);
    if (method == nullptr)
        return nullptr;
    MonoObject* raised = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &raised);
    return raised == nullptr ? result : nullptr;
}

// The mask as read from the behaviour's message entries one message at a time.
uint32_t MaskFromMessageEntries(MonoBehaviour& behaviour)
{
    // A second way to the value of GetSupportedMessages, built from single entry lookups so that
    // the two can be checked against each other. A behaviour without a managed instance handles
    // nothing, so its mask is 0.
    if (behaviour.GetInstance() == nullptr)
        return 0;
    auto has = [&behaviour](const MessageIdentifier& message) { return behaviour.CanHandleScriptMessage(message.messageID); };
    uint32_t mask = 0;
    if (has(kOnCollisionStay))
        mask |= kHasCollisionStay;
    // Enter and exit share one bit, while stay has its own above. For 2D collisions all three
    // messages share a single bit, so one handler of the three is enough to set it.
    if (has(kOnCollisionEnter) || has(kOnCollisionExit))
        mask |= kHasCollisionEnterExit;
    if (has(kOnWillRenderObject))
        mask |= kWantsOnWillRenderObject;
    if (has(kOnAnimatorMove))
        mask |= kHasOnAnimatorMove;
    if (has(kOnAnimatorIK))
        mask |= kHasOnAnimatorIK;
    if (has(kOnCollision2DEnter) || has(kOnCollision2DExit) || has(kOnCollision2DStay))
        mask |= kHasCollision2D;
    return mask;
}

// The game object's mask from its components, the script components read entry by entry.
uint32_t GameObjectMaskFromEntries(Kesto::GameObject& gameObject)
{
    // The union of the components' masks, computed afresh on each call, so it shows when the mask
    // answered by the game object itself is out of date. Components other than scripts are asked
    // directly, and empty slots are skipped.
    uint32_t mask = 0;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Kesto::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        if (component->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()))
            mask |= MaskFromMessageEntries(*static_cast<MonoBehaviour*>(component));
        else
            mask |= component->GetSupportedMessages();
    }
    return mask;
}

class ScriptComponent : public ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it brings up the runtime that the hook is
        // registered with.
        ScriptComponentFixture::SetUp();
        ASSERT_TRUE(RegisterTestHooks());
    }
};
}

TEST_F(ScriptComponent, LifecycleRunsAwakeOnEnableMainStartBeforeTheFirstUpdateThenDisableAndDestroy)
{
    // Follows one component through its whole life. The log is read after each stage, so a
    // callback that came too early, too late or twice would show in the string of that stage.
    MonoScript* script = MakeScript("Lifecycle");
    ASSERT_EQ(kScriptTypeMonoBehaviourDerived, script->GetScriptType());
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, script);
    ASSERT_NE(nullptr, behaviour);
    ASSERT_NE(nullptr, behaviour->GetInstance());
    // Binding runs the constructor and waking runs Awake and OnEnable. Main and Start are absent
    // because they wait as a delayed call until the next start-up pass or the first update.
    EXPECT_EQ("ctor;Awake;OnEnable;", TakeLog());

    RunFrame();
    // RunFrame runs the start-up calls before the update lists, hence Main and Start before
    // Update. The second frame finds no pending start, so it logs the two updates alone.
    EXPECT_EQ("Main;Start;Update;LateUpdate;", TakeLog());
    RunFrame();
    EXPECT_EQ("Update;LateUpdate;", TakeLog());
    // The GUI pass calls OnGUI; Start is not repeated.
    EXPECT_FALSE(behaviour->DoGUI(1, 0));
    EXPECT_EQ("OnGUI;", TakeLog());

    // The ID is read while the behaviour lives; after the destruction only the ID may be used, not
    // the pointer.
    int32_t id = behaviour->GetInstanceID();
    DestroyObjectImmediate(&gameObject);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ("OnDisable;OnDestroy;", TakeLog());
}

TEST_F(ScriptComponent, WhicheverCallComesFirstMakesTheDeferredStart)
{
    // Start is owed once per behaviour, and the first of the start-up pass, an update or a GUI
    // call pays it. Each of the behaviours below gets there by a different way.
    MonoScript* script = MakeScript("Lifecycle");
    Kesto::GameObject& gameObject = MakeGameObject();

    MonoBehaviour* updated = AddScript(gameObject, script);
    TakeLog();
    updated->CallUpdateMethod(kUpdate);
    EXPECT_EQ("Main;Start;Update;", TakeLog());
    // The update above already ran Start, so the start-up pass must find nothing left. A start
    // that stayed queued would log Main and Start a second time here.
    m_Calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("", TakeLog());

    MonoBehaviour* drawn = AddScript(gameObject, script);
    TakeLog();
    drawn->DoGUI(1, 0);
    EXPECT_EQ("Main;Start;OnGUI;", TakeLog());

    // Disabling cancels the pending start; enabling schedules it again.
    MonoBehaviour* toggled = AddScript(gameObject, script);
    toggled->SetEnabled(false);
    TakeLog();
    // A pending start also runs in the fixed-rate pass, as the same pass shows after the behaviour
    // is enabled again. The empty log here therefore proves that disabling cancelled the start,
    // not that the wrong pass was run.
    m_Calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ("", TakeLog());
    toggled->SetEnabled(true);
    m_Calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ("OnEnable;Main;Start;", TakeLog());
}

TEST_F(ScriptComponent, DisabledAndInactiveBehavioursWakeOnlyWhenTheyMay)
{
    MonoScript* script = MakeScript("Lifecycle");

    // Disabled on an active game object: Awake without OnEnable, later OnEnable without Awake.
    Kesto::GameObject& active = MakeGameObject();
    MonoBehaviour* disabled = AddScript(active, script, false);
    EXPECT_EQ("ctor;Awake;", TakeLog());
    // Awake has run, but no start is scheduled for a disabled behaviour, so a whole frame logs
    // nothing.
    RunFrame();
    EXPECT_EQ("", TakeLog());
    disabled->SetEnabled(true);
    EXPECT_EQ("OnEnable;", TakeLog());
    // No frame ran since the behaviour was enabled, so its Start is still pending. It is dropped
    // with the object: the log goes straight to OnDisable and OnDestroy.
    DestroyObjectImmediate(&active);
    EXPECT_EQ("OnDisable;OnDestroy;", TakeLog());

    // On an inactive game object nothing runs until it is activated.
    Kesto::GameObject& inactive = MakeGameObject(false);
    // The managed instance is made at binding even on an inactive game object, so the constructor
    // is logged now while Awake and OnEnable wait for the activation.
    AddScript(inactive, script);
    EXPECT_EQ("ctor;", TakeLog());
    RunFrame();
    EXPECT_EQ("", TakeLog());
    inactive.Activate();
    EXPECT_EQ("Awake;OnEnable;", TakeLog());

    // A behaviour that never woke gets no OnDestroy.
    Kesto::GameObject& sleeping = MakeGameObject(false);
    AddScript(sleeping, script);
    TakeLog();
    // Both OnDisable and OnDestroy are left out, because the script never saw the Awake and
    // OnEnable they pair with.
    DestroyObjectImmediate(&sleeping);
    EXPECT_EQ("", TakeLog());
}

TEST_F(ScriptComponent, ScriptsJoinOnlyTheListsOfTheirMethods)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* onlyStart = AddScript(gameObject, MakeScript("OnlyStart"));
    ASSERT_NE(nullptr, onlyStart);
    // A null entry means the script has no such method, so there is nothing for that update list,
    // the GUI or the render callback to call.
    for (int entry : { kUpdate, kFixedUpdate, kLateUpdate, kGUI, kRenderObject })
        EXPECT_EQ(nullptr, onlyStart->GetMethod(entry)) << entry;
    RunFrame();
    RunFrame();
    // Two frames ran but Start is logged once, and nothing else, since the script has no update
    // methods.
    EXPECT_EQ("Start;", TakeLog());

    // A derived script without its own Update gets its base's.
    MonoBehaviour* derived = AddScript(gameObject, MakeScript("DerivedWithoutUpdate"));
    // The lookup goes up the class chain, so the entry holds the base class method. The first
    // script is still on the game object, but its Start has already run and it adds nothing to
    // this log.
    ASSERT_NE(nullptr, derived->GetMethod(kUpdate));
    RunFrame();
    EXPECT_EQ("BaseUpdate;", TakeLog());
}

TEST_F(ScriptComponent, CoroutineStartIsHandedToTheCoroutinesAndCoroutineAwakeIsNeverCalled)
{
    // Static because the lambda below must convert to a plain function pointer and so can't
    // capture anything. It outlives the test, which is why it is cleared before use.
    static std::string started;
    // The services installed before are put back: later tests run real coroutines.
    const ScriptCoroutineServices previous = GetScriptCoroutineServices();
    // Starting from a copy keeps the stop and detach functions of the real coroutines; just the
    // start function is replaced.
    ScriptCoroutineServices services = previous;
    // Records the method name and whether a value with a class arrived, then answers null as if no
    // coroutine were running. The expected text is therefore "Start:enumerator".
    services.startCoroutineIfEnumerator = [](MonoBehaviour&, ScriptingObjectPtr value, ScriptingMethod* method) -> ScriptingObjectPtr {
        started += mono_method_get_name(method->monoMethod);
        started += mono_object_get_class(value) != nullptr ? ":enumerator" : "";
        return nullptr;
    };
    SetScriptCoroutineServices(services);
    started.clear();

    ScriptingLogCapture capture;
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("Coroutines"));
    ASSERT_NE(nullptr, behaviour);
    // An Awake that returns an enumerator is rejected with an error and its entry stays empty. A
    // Start of that kind is accepted, but it fills kStart and leaves kPlainStart null, so the two
    // entries tell which kind of Start a script has.
    EXPECT_EQ(nullptr, behaviour->GetMethod(kAwake));
    EXPECT_EQ(nullptr, behaviour->GetMethod(kPlainStart));
    EXPECT_NE(nullptr, behaviour->GetMethod(kStart));
    EXPECT_EQ(1, capture.Count("Script error: Awake() can not be a coroutine."));
    RunFrame();
    // The compiler-made enumerator runs its body only when moved.
    EXPECT_EQ("", TakeLog());
    EXPECT_EQ("Start:enumerator", started);
    SetScriptCoroutineServices(previous);
}

TEST_F(ScriptComponent, BrokenScriptsWarnAndGetNoInstance)
{
    // A null warning means that the case must log nothing at all, not that the message is left
    // unchecked.
    struct Case
    {
        const char* className;
        const char* warning;
    };
    const Case cases[] = {
        { "AbstractScript", "The class in script file named 'AbstractScript' is abstract. Change script to be not abstract!" },
        { "Vanished", "The class defined in script file named 'Vanished' does not match the file name!" },
        { "NotAScript", "The class defined in the script file named 'NotAScript' is not derived from MonoBehaviour or ScriptableObject!" },
        // Generic classes are refused without a message.
        { "GenericScript`1", nullptr },
    };
    for (const Case& c : cases)
    {
        // Opened before the script is made, so it counts messages from building the script as well
        // as from binding it. The one expected warning must not be repeated when the behaviour
        // wakes.
        ScriptingLogCapture capture;
        Kesto::GameObject& gameObject = MakeGameObject();
        MonoBehaviour* behaviour = AddScript(gameObject, MakeScript(c.className));
        // The component itself survives a broken script; just its managed instance is missing. It
        // then supports no messages, and the calls below have to return without touching an
        // instance.
        ASSERT_NE(nullptr, behaviour) << c.className;
        EXPECT_EQ(nullptr, behaviour->GetInstance()) << c.className;
        EXPECT_EQ(0u, behaviour->GetSupportedMessages());
        if (c.warning != nullptr)
            EXPECT_EQ(1, capture.Count(c.warning)) << c.className;
        else
            EXPECT_EQ(0u, capture.Entries().size()) << c.className;
        behaviour->CallUpdateMethod(kUpdate);
        EXPECT_FALSE(behaviour->DoGUI(1, 0));
    }

    // No script at all, and setting the missing script again.
    ScriptingLogCapture capture;
    Kesto::GameObject& gameObject = MakeGameObject();
    // Adding with a null script gives the first warning and the explicit SetScript below the
    // second. The wake-up inside AddScript adds none, or the count would be 3.
    MonoBehaviour* behaviour = AddScript(gameObject, nullptr);
    ASSERT_NE(nullptr, behaviour);
    behaviour->SetScript(PPtr<MonoScript>());
    EXPECT_EQ(2, capture.Count("The referenced script on this Behaviour is missing!"));
    // A reference to an object that is not a script.
    behaviour->SetScript(PPtr<MonoScript>::FromInstanceID(gameObject.GetInstanceID()));
    EXPECT_EQ(3, capture.Count("The referenced script on this Behaviour is missing!"));
    EXPECT_EQ(nullptr, behaviour->GetInstance());
}

TEST_F(ScriptComponent, ScriptExceptionsAreLoggedAndTheEngineGoesOn)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    {
        // A failing Awake disables the behaviour: no OnEnable, no lists.
        ScriptingLogCapture capture;
        // The exception does not destroy the component, so AddScript still gives a pointer. What
        // changes is the enabled flag, which the script would have to set again to take part in
        // updates.
        MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("ThrowingAwake"));
        ASSERT_NE(nullptr, behaviour);
        EXPECT_EQ(1, capture.Count("awake failed"));
        EXPECT_FALSE(behaviour->GetEnabled());
        EXPECT_EQ("", TakeLog());
    }
    {
        // A failing constructor is logged; the instance stays and wakes.
        ScriptingLogCapture capture;
        MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("ThrowingConstructor"));
        ASSERT_NE(nullptr, behaviour);
        EXPECT_EQ(1, capture.Count("constructor failed"));
        EXPECT_NE(nullptr, behaviour->GetInstance());
        EXPECT_EQ("Awake;", TakeLog());
    }
}

TEST_F(ScriptComponent, AScriptDestroyingItselfStopsItsOwnLifecycle)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoScript* script = MakeScript("DestroyedInAwake");
    // AddScript answers null because the instance ID leads to no object after the wake-up. The
    // component count of 0 shows that the game object let go of it too, and the next frame has
    // nothing to call.
    MonoBehaviour* behaviour = AddScript(gameObject, script);
    EXPECT_EQ(nullptr, behaviour);
    EXPECT_EQ("Awake;dead;", TakeLog());
    EXPECT_EQ(0, gameObject.GetComponentCount());
    RunFrame();
    EXPECT_EQ("", TakeLog());

    // Destroying again from OnDestroy is refused.
    ScriptingLogCapture capture;
    MonoBehaviour* again = AddScript(gameObject, MakeScript("DestroyedInOnDestroy"));
    ASSERT_NE(nullptr, again);
    int32_t id = again->GetInstanceID();
    // The script asks for its own destruction again from inside OnDestroy. That request is refused
    // with a logged message, so OnDestroy appears once and the outer destruction still finishes.
    DestroyObjectImmediate(again);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ("OnDestroy;", TakeLog());
    EXPECT_EQ(1, capture.Count("Destroying object multiple times"));
}

// A behaviour read on the loading thread builds its instance there, and checks after the
// constructor that it still lives, while the main thread goes on making objects.
TEST_F(ScriptComponent, AnInstanceBuiltOnTheLoadingThreadGoesBesideTheMainThreadsNewObjects)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("Lifecycle"));
    // Drops the constructor entry that MakeLoose caused, so the log at the end holds the rebuilds
    // alone.
    TakeLog();
    const int rounds = 50;
    std::atomic<int> built{ 0 };
    std::atomic<bool> done{ false };
    // Read on the main thread, because the new thread has no current domain until it is attached.
    MonoDomain* domain = mono_domain_get();
    std::thread loading([&] {
        // Mono requires a thread to be attached before it touches managed objects. It is detached
        // again before the done flag is set, so the main loop doesn't end while the thread is
        // still attached.
        AttachScriptingThread(domain);
        for (int i = 0; i < rounds; ++i)
        {
            behaviour->RebuildMonoInstance(nullptr);
            built += behaviour->GetInstance() != nullptr ? 1 : 0;
        }
        DetachScriptingThread();
        done = true;
    });
    // Keeps creating engine objects for as long as the other thread rebuilds, so that both use the
    // object registry at the same time. The limit of 5000 bounds the number of objects if the
    // thread is slow.
    for (int made = 0; !done.load() && made < 5000; ++made)
        MakeGameObject(false);
    // The join has to come before the log and the behaviour are looked at again, since the loading
    // thread changes both.
    loading.join();
    EXPECT_EQ(rounds, built.load());
    std::string expected;
    // Each rebuild runs the constructor once and nothing else, so 50 rounds must give exactly 50
    // entries. Fewer would mean a lost instance, and an Awake among them would mean that the
    // behaviour woke on the wrong thread.
    for (int i = 0; i < rounds; ++i)
        expected += "ctor;";
    EXPECT_EQ(expected, TakeLog());
}

TEST_F(ScriptComponent, ScriptableObjectsWakeAndEnableWithoutAGameObject)
{
    MonoScript* script = MakeScript("ScriptableThing");
    EXPECT_EQ(kScriptTypeScriptableObjectDerived, script->GetScriptType());
    // Without a game object there is no active state to wait for, so Awake and OnEnable run
    // straight from the wake-up.
    MonoBehaviour* thing = MakeLoose(script);
    ASSERT_NE(nullptr, thing->GetInstance());
    EXPECT_EQ("Awake;OnEnable;", TakeLog());
    thing->SetName("Settings");
    EXPECT_STREQ("Settings", thing->GetName());
    // Unloading sends OnDisable without OnDestroy. The destruction that follows sends OnDisable
    // again and then OnDestroy, so the two steps are told apart by the last entry.
    EXPECT_TRUE(thing->WillUnloadScriptableObject());
    EXPECT_EQ("OnDisable;", TakeLog());
    thing->WillDestroyComponent();
    EXPECT_EQ("OnDisable;OnDestroy;", TakeLog());
    ScriptingLogCapture capture;
    // The second destruction is refused with a logged message and reaches no script method, which
    // the empty log confirms.
    thing->WillDestroyComponent();
    EXPECT_EQ(1, capture.Count("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour"));
    EXPECT_EQ("", TakeLog());
}

TEST_F(ScriptComponent, ABehaviourReadFromStoredBytesBindsItsScriptWhenItWakes)
{
    MonoScript* script = MakeScript("Lifecycle");
    MonoBehaviour* stored = MakeLoose(script);
    stored->SetName("Stored");
    TakeLog();
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    stored->VirtualTransferWrite(writer);
    // Completes the cached writing, so the byte array is whole before a reader is opened on it.
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());

    MonoBehaviour* loaded = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(loaded->GetInstanceID());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    loaded->VirtualTransferRead(reader);
    reader.GetCachedReader().End();
    EXPECT_EQ(script->GetInstanceID(), loaded->GetScript().GetInstanceID());
    EXPECT_STREQ("Stored", loaded->GetName());
    // Reading restores the script reference and the name but makes no instance, so no script code
    // runs yet. The wake-up below does the binding.
    EXPECT_EQ(nullptr, loaded->GetInstance());
    EXPECT_EQ("", TakeLog());
    loaded->AwakeAfterLoad(1);
    EXPECT_NE(nullptr, loaded->GetInstance());
    // The constructor stands alone: this script derives from MonoBehaviour and the loaded object
    // has no game object, so Awake and OnEnable are not called.
    EXPECT_EQ("ctor;", TakeLog());
}

// A behaviour read without stored fields waits for its wake-up to be bound; a stored reference to
// it read meanwhile binds it, so the field holds the behaviour rather than null.
TEST_F(ScriptComponent, AStoredReferenceToAnUnboundBehaviourBindsIt)
{
    MonoBehaviour* target = MakeLoose(MakeScript("Lifecycle"));
    MonoBehaviour* holder = MakeLoose(MakeScript("LifecycleHolder"));
    ASSERT_NE(nullptr, holder->GetInstance());
    MonoClassField* field = mono_class_get_field_from_name(holder->GetClass(), "other");
    ASSERT_NE(nullptr, field);
    // Sets the managed field to the target's managed object; writing the holder then stores a
    // reference to the target behaviour.
    mono_field_set_value(holder->GetInstance(), field, target->GetInstance());
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    holder->VirtualTransferWrite(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    // As a behaviour just read from a file: its script set, no instance yet.
    target->ReleaseMonoInstance();
    ASSERT_EQ(nullptr, target->GetInstance());
    TakeLog();

    MonoBehaviour* loaded = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(loaded->GetInstanceID());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    loaded->VirtualTransferRead(reader);
    reader.GetCachedReader().End();
    // Unlike the behaviour in the test before, this one has a stored field, so it gets its
    // instance during the read and needs no wake-up first.
    ASSERT_NE(nullptr, loaded->GetInstance());
    MonoObject* other = nullptr;
    mono_field_get_value(loaded->GetInstance(), field, &other);
    EXPECT_NE(nullptr, target->GetInstance());
    // Compares identities: the field must hold the instance the target has now, not the one
    // released above. The single constructor entry is the target's, so it was bound once and not
    // again for the same reference.
    EXPECT_EQ(target->GetInstance(), other);
    EXPECT_EQ("ctor;", TakeLog());
}

TEST_F(ScriptComponent, ArgumentsAreCoercedOrPassedThroughInvokeMember)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("Receiver"));
    ASSERT_NE(nullptr, behaviour);
    MonoDomain* domain = mono_domain_get();
    int32_t three = 3;
    // The value is negative, which tells cutting off the fraction from rounding down: -2.9 must
    // arrive as -2, where rounding down would give -3.
    double twoPointNine = -2.9;
    float oneAndHalf = 1.5f;
    MonoObject* boxedInt = mono_value_box(domain, mono_get_int32_class(), &three);
    MonoObject* boxedDouble = mono_value_box(domain, mono_get_double_class(), &twoPointNine);
    MonoObject* boxedFloat = mono_value_box(domain, mono_get_single_class(), &oneAndHalf);
    MonoObject* text = (MonoObject*)mono_string_new(domain, "x");

    struct Case
    {
        const char* method;
        MonoObject* argument;
        const char* heard;
    };
    // Most rows need a boxed number turned into the parameter's own type before the call. For
    // example, the int 3 reaches TakeFloat as 3 and the float 1.5 reaches TakeInt as 1. An
    // argument for a method without parameters is dropped and the method still runs.
    const Case cases[] = {
        { "TakeFloat", boxedInt, "float 3;" },
        { "TakeInt", boxedDouble, "int -2;" },
        { "TakeInt", boxedFloat, "int 1;" },
        { "TakeDouble", boxedFloat, "double 1.5;" },
        { "TakeDouble", boxedInt, "double 3;" },
        { "TakeString", text, "string x;" },
        { "TakeObject", boxedInt, "object 3;" },
        { "TakeNothing", boxedInt, "nothing;" },
        // No direct conversion: the reflection call's binder widens the int.
        { "TakeLong", boxedInt, "long 3;" },
    };
    for (const Case& c : cases)
    {
        behaviour->InvokeMethodOrCoroutineChecked(behaviour->FindMethod(c.method), c.argument);
        EXPECT_EQ(c.heard, TakeLog()) << c.method;
    }

    ScriptingLogCapture capture;
    // A string for an int goes through the reflection call, which finds no such overload.
    behaviour->InvokeMethodOrCoroutineChecked(behaviour->FindMethod("TakeInt"), text);
    EXPECT_EQ(1, capture.Count("MissingMethodException"));
    // The parameter count is checked before the call, so one argument for two parameters and none
    // for one parameter are both reported by name and count. The empty log at the end shows that
    // no refused call reached the script.
    behaviour->InvokeMethodOrCoroutineChecked(behaviour->FindMethod("TakeTwo"), boxedInt);
    EXPECT_EQ(1, capture.Count("Failed to call function TakeTwo of class Receiver\nCalling function TakeTwo with 1 parameter but the function requires 2."));
    behaviour->InvokeMethodOrCoroutineChecked(behaviour->FindMethod("TakeFloat"), nullptr);
    EXPECT_EQ(1, capture.Count("Failed to call function TakeFloat of class Receiver\nCalling function TakeFloat with no parameters but the function requires 1."));
    EXPECT_EQ("", TakeLog());
}

TEST_F(ScriptComponent, SupportedMessagesAgreeWithTheMessageEntriesHoweverTheObjectIsBuilt)
{
    MonoScript* receiver = MakeScript("Receiver");
    MonoScript* mask = MakeScript("MaskReceiver");
    MonoScript* plain = MakeScript("OnlyStart");
    MonoScript* missing = MakeScript("NotAScript");
    TakeLog();
    // The bits each script must produce, written out by hand. Comparing just the two computed
    // masks would not notice a mistake that both of them share.
    const uint32_t receiverMask = kHasCollisionEnterExit | kWantsOnWillRenderObject;
    const uint32_t maskMask = kHasCollisionStay | kHasCollisionEnterExit | kHasOnAnimatorMove;
    struct Case
    {
        const char* name;
        std::vector<MonoScript*> scripts;
        uint32_t expected;
    };
    const Case cases[] = {
        { "none", {}, 0u },
        { "plain", { plain, plain }, 0u },
        { "receiver", { receiver }, receiverMask },
        { "mask", { mask }, maskMask },
        { "all", { plain, receiver, missing, mask, receiver }, receiverMask | maskMask },
    };
    for (const Case& c : cases)
    {
        Kesto::GameObject& gameObject = MakeGameObject();
        // One by one: the mask after every addition.
        std::vector<MonoBehaviour*> added;
        for (MonoScript* script : c.scripts)
        {
            ScriptingLogCapture capture;
            added.push_back(AddScript(gameObject, script));
            ASSERT_NE(nullptr, added.back()) << c.name;
            // Checked after each addition, first for the component and then for the game object,
            // so a mask that is kept from before the latest component is caught at the step that
            // left it out of date.
            EXPECT_EQ(MaskFromMessageEntries(*added.back()), added.back()->GetSupportedMessages()) << c.name;
            EXPECT_EQ(GameObjectMaskFromEntries(gameObject), gameObject.GetSupportedMessages()) << c.name;
        }
        EXPECT_EQ(c.expected, gameObject.GetSupportedMessages()) << c.name;
        TakeLog();
        if (added.empty())
            continue;

        // A script swapped at run time, then back.
        MonoBehaviour* first = added.front();
        const PPtr<MonoScript> original = first->GetScript();
        // Swapping the script must refresh the game object's mask without help from the caller. In
        // the "plain" case the game object's mask goes from 0 to the mask script's bits and back
        // to 0.
        first->SetScript(PPtr<MonoScript>(mask));
        EXPECT_EQ(maskMask, first->GetSupportedMessages()) << c.name;
        EXPECT_EQ(GameObjectMaskFromEntries(gameObject), gameObject.GetSupportedMessages()) << c.name;
        first->SetScript(original);
        EXPECT_EQ(c.expected, gameObject.GetSupportedMessages()) << c.name;

        // Without its managed instance a behaviour answers nothing.
        first->ReleaseMonoInstance();
        EXPECT_EQ(0u, first->GetSupportedMessages()) << c.name;
        // The test marks the mask as out of date itself here, after releasing the instance
        // directly; the swaps above needed no such call.
        gameObject.SetSupportedMessagesDirty();
        EXPECT_EQ(GameObjectMaskFromEntries(gameObject), gameObject.GetSupportedMessages()) << c.name;

        // Components removed from the back, one at a time.
        while (gameObject.GetComponentCount() > 0)
        {
            gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
            EXPECT_EQ(GameObjectMaskFromEntries(gameObject), gameObject.GetSupportedMessages()) << c.name;
        }
        EXPECT_EQ(0u, gameObject.GetSupportedMessages()) << c.name;
        TakeLog();
    }

    // Read from stored bytes, as a scene's behaviour: bound when it wakes on its game object.
    MonoBehaviour* stored = MakeLoose(mask);
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    stored->VirtualTransferWrite(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    MonoBehaviour* loaded = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(loaded->GetInstanceID());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    loaded->VirtualTransferRead(reader);
    reader.GetCachedReader().End();
    // Read but not yet bound, the behaviour answers 0 even though its script reference is already
    // known.
    EXPECT_EQ(0u, loaded->GetSupportedMessages());
    Kesto::GameObject& holder = MakeGameObject();
    AddScript(holder, receiver);
    // Adding to an active game object wakes the behaviour, which binds it. Its bits must then join
    // those of the receiver that was there before.
    holder.AddComponentInternal(loaded);
    ASSERT_NE(nullptr, loaded->GetInstance());
    EXPECT_EQ(maskMask, loaded->GetSupportedMessages());
    EXPECT_EQ(receiverMask | maskMask, holder.GetSupportedMessages());
    EXPECT_EQ(GameObjectMaskFromEntries(holder), holder.GetSupportedMessages());
    TakeLog();
}

TEST_F(ScriptComponent, EngineMessagesFollowTheParameterKindsAndTheDisabledRule)
{
    // Static so that the service lambda, which becomes a plain function pointer, can reach it
    // without a capture.
    static MonoObject* s_Collision = nullptr;
    ScriptPhysicsServices physics;
    physics.createManagedCollision = [](const void*) -> ScriptingObjectPtr { return s_Collision; };
    SetScriptPhysicsServices(physics);
    s_Collision = mono_object_new(mono_domain_get(), GetCommonScriptingClasses().collision);
    // The collector does not treat a native static as a reference, so the handle keeps the object
    // alive, and pinned in place, until it is freed at the end.
    uint32_t pin = mono_gchandle_new(s_Collision, true);

    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* receiver = AddScript(gameObject, MakeScript("Receiver"));
    Object* transform = Object::CreateByClassID(4, 0, kMemBaseObject, kRegisterNow);
    m_Made.push_back(transform->GetInstanceID());
    ASSERT_NE(nullptr, receiver);
    TakeLog();
    EXPECT_EQ(uint32_t(kHasCollisionEnterExit | kWantsOnWillRenderObject), receiver->GetSupportedMessages());
    EXPECT_EQ(uint32_t(kHasCollisionEnterExit | kWantsOnWillRenderObject), gameObject.GetSupportedMessages());

    MessageData none;
    // Each message carries its payload in the form its parameter kind names: the 1 arrives as
    // True, the 7 as an int, and the collision is made by the service above, so its own data can
    // be 0.
    MessageData paused(MessageIdentifier::kBoolParameter, 1);
    MessageData level(MessageIdentifier::kIntParameter, 7);
    MessageData collision(MessageIdentifier::kCollisionParameter, 0);
    // An object parameter arrives as its managed object.
    MessageData trigger;
    trigger.SetObject(transform, MessageIdentifier::kColliderParameter);
    gameObject.SendMessage(kOnApplicationPause, paused);
    gameObject.SendMessage(kOnLevelWasLoaded, level);
    gameObject.SendMessage(kOnTriggerEnter, trigger);
    // The script logs the instance ID of the object it was handed. A match shows that the managed
    // object leads back to the same engine object and not to some copy.
    EXPECT_EQ("OnApplicationPause True;OnLevelWasLoaded 7;OnTriggerEnter " + std::to_string(transform->GetInstanceID()) + ";", TakeLog());
    MonoObject* wrapper = ScriptingObjectOfObject(transform);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_STREQ("Transform", mono_class_get_name(mono_object_get_class(wrapper)));
    // While the behaviour is disabled, OnCollisionEnter is still delivered but OnWillRenderObject
    // is not. The render message is sent twice and logged once, from the send after enabling.
    receiver->SetEnabled(false);
    gameObject.SendMessage(kOnCollisionEnter, collision);
    gameObject.SendMessage(kOnWillRenderObject, none);
    receiver->SetEnabled(true);
    gameObject.SendMessage(kOnWillRenderObject, none);
    EXPECT_EQ("OnCollisionEnter collision;OnWillRenderObject;", TakeLog());
    mono_gchandle_free(pin);
    SetScriptPhysicsServices(ScriptPhysicsServices());
}

TEST_F(ScriptComponent, DelayedInvokesCallByNameAndRefuseTinyRepeatRates)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("Receiver"));
    ASSERT_NE(nullptr, behaviour);
    TakeLog();
    MonoObject* instance = behaviour->GetInstance();

    // The limit itself is refused, because the rate has to be larger than 0.00001, while 0.00002
    // is accepted. A rate of zero is a separate case, used further down for a call that does not
    // repeat.
    float zero = 0.0f;
    float tiny = 0.00001f;
    float enough = 0.00002f;
    // Mono takes value-type arguments by address and reference types as the object pointer itself,
    // hence the mix of plain pointers and addresses.
    void* refused[] = { instance, mono_string_new(mono_domain_get(), "Ping"), &zero, &tiny };
    EXPECT_EQ("KestoException: Invoke repeat rate has to be larger than 0.00001F)",
        std::string(ScriptingStringToStdString((MonoString*)CallHook("InvokeRepeating", 4, refused)).c_str()));
    // A refused request must leave nothing behind; if the call were queued before the rate was
    // checked, it would still be pending here.
    EXPECT_FALSE(IsInvokingAll(*behaviour));

    void* accepted[] = { instance, mono_string_new(mono_domain_get(), "Ping"), &zero, &enough };
    EXPECT_EQ("none", std::string(ScriptingStringToStdString((MonoString*)CallHook("InvokeRepeating", 4, accepted)).c_str()));
    EXPECT_TRUE(IsInvoking(*behaviour, "Ping"));
    EXPECT_FALSE(IsInvoking(*behaviour, "Pong"));
    // Due at once, then not again before its period has passed.
    m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    m_Calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ("ping;", TakeLog());
    // The start-up pass is not an invoke pass.
    m_Calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("", TakeLog());
    // Cancelling goes by method name, so another name leaves the pending call in place. The second
    // cancel names the right method and empties the queue.
    CancelInvoke(*behaviour, "Pong");
    EXPECT_TRUE(IsInvoking(*behaviour, "Ping"));
    CancelInvoke(*behaviour, "Ping");
    EXPECT_FALSE(IsInvokingAll(*behaviour));

    // A method with parameters or none of that name: the call runs and calls nothing.
    void* withArgument[] = { instance, mono_string_new(mono_domain_get(), "PingWithArgument"), &zero, &zero };
    CallHook("InvokeRepeating", 4, withArgument);
    void* missing[] = { instance, mono_string_new(mono_domain_get(), "Absent"), &zero, &zero };
    CallHook("InvokeRepeating", 4, missing);
    // The method is looked up when the call falls due, not when it is requested, so both requests
    // are accepted and pending. With a zero rate each is used up by one pass, even though neither
    // finds a method to run.
    EXPECT_TRUE(IsInvokingAll(*behaviour));
    m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("", TakeLog());
    EXPECT_FALSE(IsInvokingAll(*behaviour));
}

TEST_F(ScriptComponent, RequiredComponentsComeFromTheScriptClassAttributes)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("NeedsLifecycle"));
    ASSERT_NE(nullptr, behaviour);
    MonoArray* required = behaviour->GetRequiredComponents();
    ASSERT_NE(nullptr, required);
    // The array has a fixed place for each type: the first holds the required class and the second
    // is null. Code that walks it has to skip null entries.
    ASSERT_EQ(3u, mono_array_length(required));
    MonoReflectionType* first = mono_array_get(required, MonoReflectionType*, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("Lifecycle", mono_class_get_name(mono_class_from_mono_type(mono_reflection_type_get_type(first))));
    EXPECT_EQ(nullptr, mono_array_get(required, MonoReflectionType*, 1));

    MonoBehaviour* plain = AddScript(gameObject, MakeScript("OnlyStart"));
    // A script without the attribute gives a null array, not an empty one, so it has to be tested
    // before its length is read.
    EXPECT_EQ(nullptr, plain->GetRequiredComponents());
}

TEST_F(ScriptComponent, AFailingUpdateIsLoggedEveryFrameAndTheFrameGoesOn)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("ThrowingUpdate"));
    ASSERT_NE(nullptr, behaviour);
    ScriptingLogCapture capture;
    RunFrame();
    RunFrame();
    // One entry for each of the two frames: the exception neither disables the behaviour nor takes
    // it off the update list. LateUpdate is still logged in both frames, so the rest of the frame
    // runs as well.
    EXPECT_EQ(2, capture.Count("update failed"));
    EXPECT_EQ("LateUpdate;LateUpdate;", TakeLog());
}

TEST_F(ScriptComponent, AFailingOnGUIResetsTheGUIStateAndIsLogged)
{
    // Static because the service functions are plain pointers without captures, and set to zero
    // again on the next line so that a repeated run in the same process starts from zero.
    static int begins = 0, ends = 0, resets = 0, objectBegins = 0, objectEnds = 0, created = 0;
    begins = ends = resets = objectBegins = objectEnds = created = 0;
    ScriptGUIServices gui;
    // The state is never looked into, so any non-null address will do as a handle; the counter's
    // own is used. The matching destroy function has nothing to free.
    gui.createObjectGUIState = []() -> ObjectGUIState* { created++; return reinterpret_cast<ObjectGUIState*>(&created); };
    gui.destroyObjectGUIState = [](ObjectGUIState*) {};
    gui.beginOnGUICall = []() { begins++; };
    gui.endOnGUICall = []() { ends++; };
    gui.resetClipsAfterException = []() { resets++; };
    gui.beginObjectGUI = [](ObjectGUIState*) { objectBegins++; };
    gui.endObjectGUI = []() { objectEnds++; };
    gui.currentEventType = []() { return 12; };
    SetScriptGUIServices(gui);

    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* failing = AddScript(gameObject, MakeScript("ThrowingGUI"));
    MonoBehaviour* working = AddScript(gameObject, MakeScript("Lifecycle"));
    TakeLog();
    {
        ScriptingLogCapture capture;
        // The event type says "used", yet the answer is false, because a call that ended in an
        // exception is not reported as having used the event.
        EXPECT_FALSE(failing->DoGUI(1, 0));
        EXPECT_EQ(1, capture.Count("gui failed"));
    }
    // After an exception the clip stack is reset in place of the normal end of the call, so there
    // is one reset and no end at this point.
    EXPECT_EQ(1, resets);
    EXPECT_EQ(0, ends);
    // A used event is reported after a completed call; each behaviour keeps its own state.
    EXPECT_TRUE(working->DoGUI(1, 0));
    EXPECT_TRUE(working->DoGUI(1, 0));
    // Three calls were made, one failing and two working. All three began, but just the two that
    // completed were ended normally. The object state was begun and ended three times, so it is
    // closed after an exception too. Two states were made, one per behaviour, and the second
    // working call reused the first one's.
    EXPECT_EQ(2, ends);
    EXPECT_EQ(3, begins);
    EXPECT_EQ(3, objectBegins);
    EXPECT_EQ(3, objectEnds);
    EXPECT_EQ(2, created);
    // A default table holds null functions, so the behaviours destroyed in TearDown no longer call
    // into this test's counters.
    SetScriptGUIServices(ScriptGUIServices());
}

TEST_F(ScriptComponent, ARecordParameterOfTheWrongClassIsRefused)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, MakeScript("HitReceiver"));
    // Makes sure the script has the handler; otherwise the missing call below could simply mean
    // that there was nothing to call.
    ASSERT_TRUE(behaviour->CanHandleScriptMessage(kOnControllerColliderHit.messageID));
    // A managed string sent where the handler expects a record object. Calling the method with it
    // would give the script an object of the wrong class, so the send has to stop at the class
    // check and log both class names.
    MessageData wrong(MessageIdentifier::kControllerColliderHitParameter, 0, mono_string_new(mono_domain_get(), "no hit"));
    ScriptingLogCapture capture;
    gameObject.SendMessage(kOnControllerColliderHit, wrong);
    EXPECT_EQ(1, capture.Count("OnControllerColliderHit couldn't be called because the expected parameter Collision doesn't match String."));
    EXPECT_EQ("", TakeLog());
    // The same message kind with an object of the class the handler declares, which is Collision
    // in this script. It passes, so the check goes by the method's own parameter class.
    MonoObject* collision = mono_object_new(mono_domain_get(), GetCommonScriptingClasses().collision);
    MessageData right(MessageIdentifier::kControllerColliderHitParameter, 0, collision);
    gameObject.SendMessage(kOnControllerColliderHit, right);
    EXPECT_EQ("hit collision;", TakeLog());
}

namespace
{
// Runs in a child process, and each failing step has its own exit code: 10 for no runtime, 11 for
// a missing method, 12 for a raised exception. A failed test thus shows how far the child got.
int WriteThroughTheConsole()
{
    if (!EnsureScriptingRuntime())
        return 10;
    MonoMethod* method = GetTestMethod("KestoScripts", "ConsoleProbe", "WriteThroughTheConsole", 0);
    if (method == nullptr)
        return 11;
    MonoObject* raised = nullptr;
    mono_runtime_invoke(method, nullptr, nullptr, &raised);
    return raised == nullptr ? 0 : 12;
}

// Registered while static variables are initialised, so the scenario is already known by name when
// the program starts its work.
bool s_ConsoleScenario = RegisterChildScenario("WriteThroughTheConsole", &WriteThroughTheConsole);
}

TEST(ConsoleLogSetup, ConsoleWritesReachStandardOutputUnchanged)
{
    ChildResult child = RunChild("WriteThroughTheConsole");
    EXPECT_EQ(0, child.exitCode) << child.output;
    // The two escaped bytes are the UTF-8 form of one accented letter. Finding them followed by a
    // plain newline shows that the text was neither re-encoded nor split on its way to the output.
    EXPECT_NE(std::string::npos, child.output.find("console text with \xc3\xa9 and a line\n")) << child.output;
}

namespace
{
// Stands for the GUI manager's script list.
MonoBehaviourCallbackList* s_GUIScripts = nullptr;
}

TEST_F(ScriptComponent, TheGUIListHoldsEnabledBehavioursWithOnGUIAndSurvivesDestructionDuringAWalk)
{
    MonoBehaviourCallbackList list;
    s_GUIScripts = &list;
    ScriptGUIServices gui;
    gui.addGUIScript = [](BehaviourListNode& node) { s_GUIScripts->Add(node); };
    SetScriptGUIServices(gui);
    const size_t before = list.Count();
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoScript* script = MakeScript("Lifecycle");
    MonoBehaviour* first = AddScript(gameObject, script);
    MonoBehaviour* second = AddScript(gameObject, script);
    AddScript(gameObject, MakeScript("OnlyStart"));
    // Three scripts were added but the count grows by two, since the last one has no OnGUI method.
    EXPECT_EQ(before + 2, list.Count());
    // Disabling takes the behaviour off the list at once. Enabling adds it again behind the first,
    // and the walk below relies on that order.
    second->SetEnabled(false);
    EXPECT_EQ(before + 1, list.Count());
    second->SetEnabled(true);
    TakeLog();

    // The first visited destroys the second before its turn.
    struct Walk
    {
        MonoBehaviour* first;
        MonoBehaviour* second;
        int visits;
    } walk = { first, second, 0 };
    // The walk passes plain function pointers, so the test's state travels through the data
    // pointer. Behaviours other than the two under test are passed over and not counted.
    list.ForEach([](Behaviour& behaviour, void* data) {
        Walk& w = *static_cast<Walk*>(data);
        if (&behaviour != w.first && &behaviour != w.second)
            return;
        w.visits++;
        if (&behaviour == w.first)
            DestroyObjectImmediate(w.second);
    }, &walk);
    // The second was on the list when the walk began but is gone before its turn, so the walk must
    // not follow its node. Had it been visited first, the count would be 2.
    EXPECT_EQ(1, walk.visits);
    EXPECT_EQ(before + 1, list.Count());
    SetScriptGUIServices(ScriptGUIServices());
    s_GUIScripts = nullptr;
}

TEST_F(ScriptComponent, AddingAScriptComponentAddsTheScriptsItRequiresFirst)
{
    MonoManager::ScriptSet& scripts = GetMonoManager().GetScripts();
    // The set belongs to the manager and is shared, so it is emptied here to hold just the two
    // scripts registered below, and emptied again at the end so that no later test finds them.
    scripts.clear();
    MonoScript* needed = MakeScript("Lifecycle");
    MonoScript* needing = MakeScript("NeedsLifecycle");
    RegisterMonoScript(*needed);
    RegisterMonoScript(*needing);
    Kesto::GameObject& gameObject = MakeGameObject();
    EngineString error;
    Kesto::Component* added = AddComponentByClassID(gameObject, 114, needing, &error);
    ASSERT_NE(nullptr, added) << error.c_str();
    ASSERT_EQ(2, gameObject.GetComponentCount());
    // The required script must sit at index 0, so it is already there when the one that needs it
    // is added. The call answers with the requested component at index 1, not with the one it
    // added on the way.
    MonoBehaviour* first = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(0));
    EXPECT_EQ(needed->GetInstanceID(), first->GetScript().GetInstanceID());
    EXPECT_EQ(added, gameObject.GetComponentPtrAtIndex(1));
    // One set of entries, from the required Lifecycle script: it was added once and woken like any
    // other component.
    EXPECT_EQ("ctor;Awake;OnEnable;", TakeLog());

    // A script that is no component: refused with the component rules' message.
    MonoScript* notAScript = MakeScript("NotAScript");
    // Attaching such a script directly gives a component without an instance, as an earlier test
    // shows. This path refuses instead: it answers null, fills in the error text and leaves the
    // component count at 2.
    EXPECT_EQ(nullptr, AddComponentByClassID(gameObject, 114, notAScript, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(2, gameObject.GetComponentCount());
    scripts.clear();
}
