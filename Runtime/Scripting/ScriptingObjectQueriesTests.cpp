/*
 * Exercises the object queries, messages by name, delayed destruction and native message queue on
 * a small hierarchy of scripted game objects. The scripts write what they receive to a log.
 * TakeLog returns that log and empties it, so calling it right before a step makes the next
 * comparison cover that step alone. Console messages are checked through separate captures. The
 * last test calls raising functions from managed code while a lock is held, to show that the lock
 * is released.
 */
#include <algorithm>
#include <thread>
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/SceneLookupScope.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativePluginMessages.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Mono/MonoScriptManager.h"

using namespace ScriptingTests;

namespace
{
// Called from script while a message is being delivered, and destroys at once instead of queueing.
// That puts the send loops in the position of losing the object they are walking.
void DestroyGameObjectOf(MonoObject* behaviour)
{
    if (Kesto::Component* component = ScriptingObjectToObject<Kesto::Component>(behaviour))
        if (Kesto::GameObject* gameObject = component->GetGameObjectPtr())
            DestroyObjectImmediate(gameObject);
}

// Root (ReceiverA, ReceiverB) > Child (ReceiverA) > Grandchild (ReceiverB), and a second child
// of the root that destroys itself when pinged, between them in child order when asked.
class ScriptMessages : public ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        InstallCoroutineServices();
        // SetUp runs for each test, but the static makes the registration happen once per process;
        // the stored result is still asserted every time.
        static bool registered = RegisterInternalCall("KestoScripts.MessageHooks::DestroyGameObjectOf", (const void*)&DestroyGameObjectOf);
        ASSERT_TRUE(registered);
        m_Root = &Make("Root", nullptr);
        AddScript(*m_Root, MakeScript("ReceiverA"));
        AddScript(*m_Root, MakeScript("ReceiverB"));
        m_Child = &Make("Child", m_Root);
        AddScript(*m_Child, MakeScript("ReceiverA"));
        m_Grandchild = &Make("Grandchild", m_Child);
        AddScript(*m_Grandchild, MakeScript("ReceiverB"));
        // Drops whatever the scripts logged while being added, so each test starts with an empty
        // log.
        TakeLog();
    }

    // Each object starts with a Transform at component index 0, so the first script added to it
    // sits at index 1. A null parent makes a root.
    Kesto::GameObject& Make(const char* name, Kesto::GameObject* parent)
    {
        Kesto::GameObject& gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_Made.push_back(gameObject.GetInstanceID());
        if (parent != nullptr)
            QueryTransform(gameObject)->SetParent(QueryTransform(*parent));
        return gameObject;
    }

    MonoObject* Int(int value)
    {
        // Boxing copies the value into the managed object, so taking the address of the parameter
        // is enough.
        return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
    }

    Kesto::GameObject* m_Root = nullptr;
    Kesto::GameObject* m_Child = nullptr;
    Kesto::GameObject* m_Grandchild = nullptr;
};

NativeMessageValue IntValue(int number)
{
    NativeMessageValue value;
    value.kind = NativeMessageValue::kInt;
    value.intValue = number;
    return value;
}

// depth arrays, each holding the next; the innermost holds an int.
NativeMessageValue Nested(int depth, dynamic_array<NativeMessageValue>& storage)
{
    // Sized once before any element address is taken, since growing the array later could move the
    // elements. With depth 2, slot 2 holds the int, slot 1 is an array pointing at slot 2, and
    // slot 0 an array pointing at slot 1. The returned value points into storage, which must
    // therefore live until the value has been queued.
    storage.resize_initialized(size_t(depth) + 1);
    storage[size_t(depth)] = IntValue(1);
    for (int i = depth - 1; i >= 0; i--)
    {
        storage[size_t(i)].kind = NativeMessageValue::kArray;
        storage[size_t(i)].elementCount = 1;
        storage[size_t(i)].elements = &storage[size_t(i) + 1];
    }
    return storage[0];
}
}

TEST_F(ScriptMessages, SendBroadcastAndUpwardsReachTheirScriptsInOrder)
{
    // One row for each send. The expected log gives the receivers in exact order, with A for
    // ReceiverA and B for ReceiverB.
    struct Case
    {
        const char* what;
        // The three senders have the same signature, so one loop can run them all.
        bool (*send)(Kesto::GameObject&, const char*, ScriptingObjectPtr);
        Kesto::GameObject* target;
        const char* method;
        bool called;
        const char* log;
    };
    // Upwards from the grandchild, Ping logs B there, A on the child, then A and B on the root.
    // Count is answered by ReceiverA alone, so the same walk logs it twice and the grandchild by
    // itself gives false. For the coroutine, only its first part runs within the send, hence the
    // single "B:Later0;".
    const Case cases[] = {
        { "send", &SendScriptMessage, m_Root, "Ping", true, "A:Ping;B:Ping;" },
        { "send without receiver", &SendScriptMessage, m_Root, "Missing", false, "" },
        { "send to one of two", &SendScriptMessage, m_Root, "Count", true, "A:Count;" },
        { "broadcast", &BroadcastScriptMessage, m_Root, "Ping", true, "A:Ping;B:Ping;A:Ping;B:Ping;" },
        { "broadcast from a leaf", &BroadcastScriptMessage, m_Grandchild, "Count", false, "" },
        { "upwards", &SendScriptMessageUpwards, m_Grandchild, "Ping", true, "B:Ping;A:Ping;A:Ping;B:Ping;" },
        { "upwards finds a parent", &SendScriptMessageUpwards, m_Grandchild, "Count", true, "A:Count;A:Count;" },
        { "coroutine", &SendScriptMessage, m_Grandchild, "Later", true, "B:Later0;" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.called, c.send(*c.target, c.method, nullptr));
        EXPECT_EQ(c.log, TakeLog());
    }

    // A receiver that throws has its exception logged; the next receiver still gets the message.
    {
        LogCapture log;
        EXPECT_TRUE(SendScriptMessage(*m_Root, "Fail", nullptr));
        EXPECT_EQ("A:Fail;B:Fail;", TakeLog());
        // Both receivers log the call, but the exception text appears once, so just one of them
        // throws.
        EXPECT_EQ(1, log.Count("the message failed"));
    }

    // The log shows the type and value of the argument, so this proves that the boxed int reaches
    // both receivers unchanged.
    EXPECT_TRUE(SendScriptMessage(*m_Root, "Take", Int(5)));
    EXPECT_EQ("A:Int32:5;B:Int32:5;", TakeLog());

    // An inactive game object gets nothing; its active parent still does.
    m_Child->Deactivate();
    EXPECT_FALSE(SendScriptMessage(*m_Child, "Ping", nullptr));
    EXPECT_TRUE(BroadcastScriptMessage(*m_Root, "Ping", nullptr));
    // The grandchild was not deactivated itself, yet it is silent too: being below an inactive
    // parent makes it inactive.
    EXPECT_EQ("A:Ping;B:Ping;", TakeLog());
}

TEST_F(ScriptMessages, ACallThatDestroysItsGameObjectEndsTheSendAsDelivered)
{
    Kesto::GameObject& doomed = Make("Doomed", m_Root);
    // The script that destroys comes before ReceiverA on purpose. If the loop went on after the
    // destruction, "A:Ping;" would follow in the log.
    AddScript(doomed, MakeScript("DestroysOnPing"));
    AddScript(doomed, MakeScript("ReceiverA"));
    // Taken while the object lives, as the check after the send can only go by id.
    const int32_t id = doomed.GetInstanceID();
    TakeLog();
    EXPECT_TRUE(SendScriptMessage(doomed, "Ping", nullptr));
    EXPECT_EQ("D:Ping;", TakeLog());
    EXPECT_FALSE(Alive(id));

    // A broadcast goes on with the children that are left.
    Kesto::GameObject& doomedChild = Make("DoomedChild", m_Root);
    AddScript(doomedChild, MakeScript("DestroysOnPing"));
    TakeLog();
    EXPECT_TRUE(BroadcastScriptMessage(*m_Root, "Ping", nullptr));
    // DoomedChild was added to the root last, so its D entry comes after the entries of the child
    // and grandchild.
    EXPECT_EQ("A:Ping;B:Ping;A:Ping;B:Ping;D:Ping;", TakeLog());

    // A root that destroys itself ends the walk upwards.
    Kesto::GameObject& leaf = Make("Leaf", nullptr);
    AddScript(leaf, MakeScript("DestroysOnPing"));
    Kesto::GameObject& below = Make("Below", &leaf);
    AddScript(below, MakeScript("ReceiverA"));
    TakeLog();
    // The child gets the message first, then its parent, which destroys itself while handling it.
    // The result is still true, because calls were made.
    EXPECT_TRUE(SendScriptMessageUpwards(below, "Ping", nullptr));
    EXPECT_EQ("A:Ping;D:Ping;", TakeLog());
}

TEST_F(ScriptMessages, DestroyWithoutDelayDisablesBehavioursOfTheObjectAndItsDirectChildren)
{
    // Looks at the first Behaviour of an object, which here is its first script.
    auto enabled = [](Kesto::GameObject& gameObject) {
        return static_cast<Behaviour*>(gameObject.QueryComponentDerivedFrom(Behaviour::GetClassIDStatic()))->GetEnabled();
    };
    // Queue sizes are compared with this starting value, so calls that were already waiting do not
    // matter.
    const size_t queued = m_Calls->GetQueueSize();
    DestroyObjectDelayed(m_Root, 2.0f);
    // With a delay the object keeps running until its time comes; the only change is one more
    // queued call.
    EXPECT_TRUE(enabled(*m_Root));
    EXPECT_EQ(queued + 1, m_Calls->GetQueueSize());

    DestroyObjectDelayed(m_Root, 0.0f);
    EXPECT_FALSE(enabled(*m_Root));
    EXPECT_FALSE(enabled(*m_Child));
    // Only the object and its direct children are disabled at once. The grandchild lies one level
    // deeper and stays enabled.
    EXPECT_TRUE(enabled(*m_Grandchild));
    // The second request adds its own entry, although the first one for the same object is still
    // waiting.
    EXPECT_EQ(queued + 2, m_Calls->GetQueueSize());

    // A null object is ignored: nothing is queued.
    DestroyObjectDelayed(nullptr, 0.0f);
    EXPECT_EQ(queued + 2, m_Calls->GetQueueSize());
}

TEST_F(ScriptMessages, NativeMessagesAreDeliveredInOrderByPath)
{
    ScriptingLogCapture capture;
    dynamic_array<NativeMessageValue> elements;
    elements.push_back(IntValue(1));
    NativeMessageValue text;
    text.kind = NativeMessageValue::kString;
    text.text = const_cast<char*>("hi there");
    // The length, not the terminating zero, decides how much text is taken: 2 of "hi there" gives
    // "hi", whose length is checked further down.
    text.textLength = 2;
    elements.push_back(text);
    NativeMessageValue number;
    number.kind = NativeMessageValue::kFloat;
    number.floatValue = 1.5f;
    elements.push_back(number);
    NativeMessageValue array;
    array.kind = NativeMessageValue::kArray;
    array.elementCount = 3;
    array.elements = elements.data();

    // The path names objects from the root down, separated by slashes. The five messages cover
    // delivery to a child, delivery to a root, an unknown object, a known object without a
    // receiver, and null names.
    QueueNativeMessage("Root/Child", "Take", IntValue(2));
    QueueNativeMessage("Root", "Take", array);
    QueueNativeMessage("Root/Nobody", "Ping", IntValue(3));
    QueueNativeMessage("Root/Child/Grandchild", "Missing", NativeMessageValue());
    QueueNativeMessage(nullptr, nullptr, NativeMessageValue());
    // The queue holds its own copies.
    elements[1].textLength = 0;
    DeliverQueuedNativeMessages();
    // The child's entry comes first because its message was queued first, although the root stands
    // above it. The array arrives as three objects, the first of them the int.
    EXPECT_EQ("A:Int32:2;A:Object[3] depth 1 holds Int32;B:Object[3] depth 1 holds Int32;", TakeLog());
    EXPECT_TRUE(capture.ConsoleContains("SendMessage: object Root/Nobody not found!\n"));
    EXPECT_TRUE(capture.ConsoleContains("SendMessage: object Root/Child/Grandchild does not have receiver for function Missing!\n"));
    // The null path is reported as an empty name, which leaves two spaces in the message.
    EXPECT_TRUE(capture.ConsoleContains("SendMessage: object  not found!\n"));
    // Delivery empties the queue, including the messages that found no receiver.
    EXPECT_EQ(0u, GetNativeMessageQueue().messages.size());

    // Kinds of values, and nesting past ten levels.
    MonoObject* converted = ConvertMessageValue(text);
    ASSERT_NE(nullptr, converted);
    EXPECT_EQ(mono_get_string_class(), mono_object_get_class(converted));
    EXPECT_EQ(2, mono_string_length((MonoString*)converted));
    NativeMessageValue unknown;
    // A kind that the conversion does not know gives null.
    unknown.kind = 9;
    EXPECT_EQ(nullptr, ConvertMessageValue(unknown));

    // The int inside nine arrays is the tenth level; an eleventh array becomes null.
    dynamic_array<NativeMessageValue> nine, eleven;
    QueueNativeMessage("Root/Child", "Take", Nested(9, nine));
    QueueNativeMessage("Root/Child", "Take", Nested(11, eleven));
    DeliverQueuedNativeMessages();
    EXPECT_EQ("A:Object[1] depth 9 holds Int32;A:Object[1] depth 10 holds null;", TakeLog());
}

namespace
{
// The queries take a reflection type, as script code would pass it, while the tests hold classes.
MonoReflectionType* TypeOf(MonoClass* klass)
{
    return mono_type_get_object(mono_domain_get(), mono_class_get_type(klass));
}

// A null array gives an empty list just like an empty array, so a test that needs to tell them
// apart must look at the array itself.
std::vector<int32_t> IDs(MonoArray* array)
{
    std::vector<int32_t> ids;
    for (uintptr_t i = 0; array != nullptr && i < mono_array_length(array); i++)
        ids.push_back(GetInstanceIDOfScriptingObject(mono_array_get(array, MonoObject*, i)));
    return ids;
}
}

TEST_F(ScriptMessages, ComponentAndObjectSearchesByType)
{
    MonoClass* receiverA = GetTestClass("KestoScripts", "ReceiverA");
    MonoClass* receiverB = GetTestClass("KestoScripts", "ReceiverB");
    ASSERT_NE(nullptr, receiverA);
    // Index 1 is the first script on each object, behind the Transform; on the root and on the
    // child that is ReceiverA.
    Kesto::Component* rootA = m_Root->GetComponentPtrAtIndex(1);
    Kesto::Component* childA = m_Child->GetComponentPtrAtIndex(1);

    EXPECT_EQ(ScriptingObjectOfObject(rootA), GetComponentByScriptingType(*m_Root, TypeOf(receiverA)));
    EXPECT_EQ(nullptr, GetComponentByScriptingType(*m_Grandchild, TypeOf(receiverA)));
    EXPECT_EQ(nullptr, GetComponentByScriptingType(*m_Root, nullptr));
    MonoClass* transformClass = ClassIDToScriptingClass(4);
    // The Transform check runs only where its managed class is available and maps back to ClassID
    // 4.
    if (transformClass != nullptr && GetClassIDForScriptingClass(transformClass) == 4)
    {
        EXPECT_EQ(ScriptingObjectOfObject(QueryTransform(*m_Root)), GetComponentByScriptingType(*m_Root, TypeOf(transformClass)));
    }
    MonoScript* script = static_cast<MonoBehaviour*>(rootA)->GetScript();
    ASSERT_NE(nullptr, script);
    // The search by class name goes through the registered scripts, so the script must be
    // registered before it can be found by name.
    RegisterMonoScript(*script);
    EXPECT_EQ(ScriptingObjectOfObject(rootA), GetComponentByClassName(*m_Root, "ReceiverA"));
    EXPECT_EQ(nullptr, GetComponentByClassName(*m_Root, "NoSuchClass"));

    // Depth first through the children; an inactive one gives nothing unless asked.
    EXPECT_EQ((std::vector<int32_t>{ rootA->GetInstanceID(), childA->GetInstanceID() }),
        IDs(GetComponentsByScriptingType(*m_Root, TypeOf(receiverA), true, true, false)));
    // The grandchild has a ReceiverB as well, but without recursion only the root's is found.
    EXPECT_EQ(1u, IDs(GetComponentsByScriptingType(*m_Root, TypeOf(receiverB), true, false, false)).size());
    m_Child->Deactivate();
    EXPECT_EQ(1u, IDs(GetComponentsByScriptingType(*m_Root, TypeOf(receiverA), true, true, false)).size());
    EXPECT_EQ(2u, IDs(GetComponentsByScriptingType(*m_Root, TypeOf(receiverA), true, true, true)).size());
    // The search starts at the inactive child itself, and the object it starts from is no
    // exception to the rule.
    EXPECT_TRUE(IDs(GetComponentsByScriptingType(*m_Child, TypeOf(receiverA), true, true, false)).empty());
    MonoArray* untyped = GetComponentsByScriptingType(*m_Root, TypeOf(receiverA), false, false, false);
    ASSERT_NE(nullptr, untyped);
    // Without a typed result the element class is Component, even though the search was for
    // ReceiverA.
    EXPECT_EQ(ClassIDToScriptingClass(2), mono_class_get_element_class(mono_object_get_class((MonoObject*)untyped)));

    // Loaded objects: mode 1 leaves out behaviours of inactive game objects, modes 0 and 2 not.
    EXPECT_EQ((std::vector<int32_t>{ rootA->GetInstanceID() }), IDs(FindAllObjectsOfType(TypeOf(receiverA), 1)));
    // In ascending instance id order.
    EXPECT_EQ((std::vector<int32_t>{ std::min(rootA->GetInstanceID(), childA->GetInstanceID()), std::max(rootA->GetInstanceID(), childA->GetInstanceID()) }),
        IDs(FindAllObjectsOfType(TypeOf(receiverA), 0)));
    EXPECT_EQ(2u, IDs(FindAllObjectsOfType(TypeOf(receiverA), 2)).size());
    // A lookup scope without the child's object: the scene searches leave out its behaviour, the
    // search of everything loaded keeps it.
    static int32_t s_OutOfScope;
    // Kept in a static so that the lambda can read it without a capture.
    s_OutOfScope = m_Child->GetInstanceID();
    SetSceneLookupScope([](Kesto::GameObject& gameObject) { return gameObject.GetInstanceID() != s_OutOfScope; });
    EXPECT_EQ((std::vector<int32_t>{ rootA->GetInstanceID() }), IDs(FindAllObjectsOfType(TypeOf(receiverA), 0)));
    EXPECT_EQ(2u, IDs(FindAllObjectsOfType(TypeOf(receiverA), 2)).size());
    // Lifts the scope again, as it would otherwise go on filtering the searches that come after
    // this one.
    SetSceneLookupScope(nullptr);

    ScriptingLogCapture capture;
    EXPECT_EQ(nullptr, FindAllObjectsOfType(nullptr, 0));
    EXPECT_EQ(1, capture.Count("FindAllObjectsOfType: Invalid Type"));
    // String is a valid class but no engine object, so it fails at the later check, with a message
    // that names the type.
    EXPECT_EQ(nullptr, FindAllObjectsOfType(TypeOf(mono_get_string_class()), 0));
    EXPECT_EQ(1, capture.Count("FindAllObjectsOfType: The type has to be derived from KestoEngine.Object. Type is String."));
}

TEST_F(ScriptMessages, ScriptableObjectsAreMadeFromTheirScriptsOnly)
{
    MonoScript* settings = MakeScript("SettingsAsset");
    MonoScript* behaviourScript = MakeScript("ReceiverA");
    // Creation needs the scripts to be registered. ReceiverA is registered too, so that it fails
    // for its base class and not for being unknown.
    RegisterMonoScript(*settings);
    RegisterMonoScript(*behaviourScript);
    MonoClass* settingsClass = GetTestClass("KestoScripts", "SettingsAsset");
    ASSERT_NE(nullptr, settingsClass);

    ScriptingLogCapture capture;
    // Creation by type and by name must give the same outcome, so both results go through the same
    // checks.
    for (MonoObject* made : { CreateScriptableObjectFromType(TypeOf(settingsClass)), CreateScriptableObjectByName("SettingsAsset") })
    {
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(settingsClass, mono_object_get_class(made));
        Object* object = ScriptingObjectToObject(made);
        ASSERT_NE(nullptr, object);
        m_Made.push_back(object->GetInstanceID());
        // The engine object must be bound to the very script that was registered, not merely to
        // one of the same class.
        EXPECT_EQ(settings->GetInstanceID(), static_cast<MonoBehaviour*>(object)->GetScript().GetInstanceID());
    }
    // Each object was enabled exactly once while being created.
    EXPECT_EQ("SettingsAsset:OnEnable;SettingsAsset:OnEnable;", TakeLog());

    EXPECT_EQ(nullptr, CreateScriptableObjectFromType(nullptr));
    EXPECT_EQ(1, capture.Count("Instance couldn't be created because type was null."));
    EXPECT_EQ(nullptr, CreateScriptableObjectFromType(TypeOf(GetTestClass("KestoScripts", "ReceiverA"))));
    EXPECT_EQ(nullptr, CreateScriptableObjectByName("ReceiverA"));
    // One message from the attempt by type and one from the attempt by name.
    EXPECT_EQ(2, capture.Count("Instance of ReceiverA couldn't be created. The the script class needs to derive from ScriptableObject."));
    EXPECT_EQ(nullptr, CreateScriptableObjectByName("Nothing"));
    EXPECT_EQ(1, capture.Count("Instance of Nothing couldn't be created because there is no script with that name."));

    // Made with new: warned once, bound once.
    MonoObject* fresh = mono_object_new(mono_domain_get(), settingsClass);
    CreateScriptableObjectForInstance(fresh);
    CreateScriptableObjectForInstance(fresh);
    // Two calls but one warning: by the second call the object has an instance id.
    EXPECT_EQ(1, capture.Count("KestoScripts.SettingsAsset must be instantiated using the ScriptableObject.CreateInstance method instead of new SettingsAsset."));
    Object* bound = ScriptingObjectToObject(fresh);
    ASSERT_NE(nullptr, bound);
    m_Made.push_back(bound->GetInstanceID());
    // The new engine object uses the managed object it was given instead of making a second one.
    EXPECT_EQ(fresh, bound->GetCachedScriptingObject());
}

namespace
{
// Held by the internal calls below while they raise, and tried from another thread after each
// round.
Mutex s_HeldLock;

// Internal calls that raise while a scoped lock is held; the lock must be free again after.
int TagUnderLock(MonoString* tag)
{
    Mutex::AutoLock lock(s_HeldLock);
    return TagStringToTag(tag);
}

MonoObject* ResourceUnderLock(MonoString* path)
{
    Mutex::AutoLock lock(s_HeldLock);
    MonoClass* objectClass = ClassIDToScriptingClass(0);
    // A missing class is passed on as a null type. The path is checked first, so the exception for
    // an empty path does not depend on it.
    return GetBuiltinResource(objectClass != nullptr ? TypeOf(objectClass) : nullptr, path);
}

// Runs a managed method that takes a string and returns one. "<raised>" means that an exception
// got out of that method or that it returned null; "<no method>" means that it was not found.
std::string RunRaising(const char* method, const char* argument)
{
    MonoMethod* run = GetTestMethod("KestoScripts", "RaisingCalls", method, 1);
    if (run == nullptr)
        return "<no method>";
    void* arguments[] = { CreateScriptingStringOrEmpty(argument) };
    MonoObject* raised = nullptr;
    MonoObject* result = mono_runtime_invoke(run, nullptr, arguments, &raised);
    return raised == nullptr && result != nullptr ? ScriptingStringToStdString((MonoString*)result).c_str() : "<raised>";
}
}

TEST_F(ScriptMessages, RaisersReturnThroughTheirScopesSoLocksAreFreeAgain)
{
    // The second registration is tried only if the first succeeded, and the static keeps both from
    // being repeated.
    static bool registered = RegisterInternalCall("KestoScripts.RaisingCalls::TagUnderLock", (const void*)&TagUnderLock) &&
                             RegisterInternalCall("KestoScripts.RaisingCalls::ResourceUnderLock", (const void*)&ResourceUnderLock);
    ASSERT_TRUE(registered);
    // The second round goes through the same lock again, which shows that raising once does not
    // spoil the next call.
    for (int i = 0; i < 2; i++)
    {
        EXPECT_EQ("Tag: NoSuchTag is not defined!", RunRaising("Run", "NoSuchTag"));
        EXPECT_EQ("Invalid path", RunRaising("RunResource", ""));
        // Another thread can take the lock: nothing was left holding it.
        bool taken = false;
        std::thread other([&taken]() {
            // TryLock makes a lock that is still held show up as false, where a plain lock would
            // hang the test. The thread that took the lock also releases it.
            taken = s_HeldLock.TryLock();
            if (taken)
                s_HeldLock.Unlock();
        });
        // taken is read only after the join, so the two threads never use it at the same time.
        other.join();
        EXPECT_TRUE(taken);
    }
    // An unknown resource is no error: the call returns without raising, and the script answers
    // "none".
    EXPECT_EQ("none", RunRaising("RunResource", "no such resource"));
}
