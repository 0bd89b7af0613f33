/*
 * Checks wrapper binding, the class tables, tracked references and text assets against a running
 * managed runtime. Where native code and scripts can both answer a question, both are asked and
 * held to one result; the script side is reached through CallHook, which folds failures into null.
 * Tests that destroy an engine object first pin its wrapper with a handle of their own, because
 * they go on reading the wrapper afterwards. The layout and the common classes are shared state,
 * so the tests that clear them also fill them in again.
 */
#include <gtest/gtest.h>
#include "Runtime/Scripting/ScriptingManager.h"
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

using namespace ScriptingTests;

namespace
{
// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ScriptingWrappers : public ScriptComponentFixture
{
};

// Invokes a static hook. A missing method, a raised exception and a hook that returns null all
// come back as null, so a test that must tell an exception apart needs a hook that reports it in
// its result.
MonoObject* CallHook(const char* name, int parameterCount, void** arguments)
{
    MonoMethod* method = GetTestMethod("KestoScripts", "TestHooks", name, parameterCount);
    MonoObject* raised = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, arguments, &raised) : nullptr;
    return raised == nullptr ? result : nullptr;
}

bool BoolHook(const char* name, MonoObject* a, MonoObject* b)
{
    void* arguments[] = { a, b };
    // IsNull is looked up with one parameter, so the runtime reads only the first element of the
    // array and b is ignored.
    MonoObject* result = CallHook(name, strcmp(name, "IsNull") == 0 ? 1 : 2, arguments);
    // The hook's bool arrives boxed and has to be unboxed before it is read. A call that failed
    // counts as false.
    return result != nullptr && *(MonoBoolean*)mono_object_unbox(result) != 0;
}
}

// The cached pointer is read inline once the layout is known; before that the layout is found
// from the wrapper's own class, and both give the same answers.
TEST_F(ScriptingWrappers, TheCachedPointerReadsTheSameWithTheLayoutKnownAndFoundFromTheClass)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(asset->GetInstanceID());
    MonoObject* wrapper = ScriptingObjectOfObject(asset);
    ASSERT_NE(nullptr, wrapper);
    ASSERT_TRUE(gScriptingWrapperLayout.IsKnown());
    // This is a copy and not a reference, because the reset below clears the global that the
    // offsets are compared with.
    const ScriptingWrapperLayout known = gScriptingWrapperLayout;
    EXPECT_EQ(asset, GetCachedPtrOfScriptingObject(wrapper));
    EXPECT_EQ(nullptr, GetCachedPtrOfScriptingObject(nullptr));

    ResetScriptingWrapperLayout();
    // The null test comes before the layout look-up, so reading from null answers null without
    // resolving anything, and the layout is still unknown on the next line.
    EXPECT_EQ(nullptr, GetCachedPtrOfScriptingObject(nullptr));
    EXPECT_FALSE(gScriptingWrapperLayout.IsKnown());
    // This read takes the slow route: it walks from the TextAsset class up to KestoEngine.Object,
    // stores the offsets in the global and then reads the pointer. The offsets must match those
    // saved before the reset.
    EXPECT_EQ(asset, GetCachedPtrOfScriptingObject(wrapper));
    EXPECT_EQ(known.instanceID, gScriptingWrapperLayout.instanceID);
    EXPECT_EQ(known.cachedPtr, gScriptingWrapperLayout.cachedPtr);

    // A wrapper whose class is no engine object leaves the layout unknown and reads null.
    ResetScriptingWrapperLayout();
    // The plain object is a System.Object, which has the right name but the wrong namespace and no
    // base, so the walk ends without a match.
    MonoObject* plain = mono_object_new(mono_domain_get(), mono_get_object_class());
    EXPECT_EQ(nullptr, GetCachedPtrOfScriptingObject(plain));
    EXPECT_FALSE(gScriptingWrapperLayout.IsKnown());
    // A failed search must not stick: the next real wrapper still resolves the layout, which also
    // leaves it known for whatever runs afterwards.
    EXPECT_EQ(asset, GetCachedPtrOfScriptingObject(wrapper));
    EXPECT_TRUE(gScriptingWrapperLayout.IsKnown());
}

TEST_F(ScriptingWrappers, OneWrapperPerObjectBoundToItsInstanceIDAndPointer)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(asset->GetInstanceID());
    MonoObject* wrapper = ScriptingObjectOfObject(asset);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_STREQ("TextAsset", mono_class_get_name(mono_object_get_class(wrapper)));
    // The second request has to return the pointer kept by the engine object and not make another
    // wrapper.
    EXPECT_EQ(wrapper, ScriptingObjectOfObject(asset));
    EXPECT_EQ(asset->GetInstanceID(), GetInstanceIDOfScriptingObject(wrapper));
    EXPECT_EQ(asset, GetCachedPtrOfScriptingObject(wrapper));
    EXPECT_EQ(asset, ScriptingObjectToObject<TextAsset>(wrapper));
    // The typed conversion checks the native class after finding the object, so asking a text
    // asset for a MonoBehaviour gives null and not a wrongly cast pointer.
    EXPECT_EQ(nullptr, ScriptingObjectToObject<MonoBehaviour>(wrapper));
    EXPECT_EQ(wrapper, ScriptingObjectFromInstanceID(asset->GetInstanceID(), false));
    // With true the loading-thread route is taken even though this is the test's own thread. The
    // object is already in memory, so it is found under the lock and no load is needed.
    EXPECT_EQ(wrapper, ScriptingObjectFromInstanceID(asset->GetInstanceID(), true));
    EXPECT_EQ(nullptr, ScriptingObjectFromInstanceID(0, false));
    // No object has this id. The look-up under the lock fails, the threaded load yields null, and
    // the null passes through ScriptingObjectOfObject unchanged.
    EXPECT_EQ(nullptr, ScriptingObjectFromInstanceID(-999998, true));
    EXPECT_EQ(0, GetInstanceIDOfScriptingObject(nullptr));
    EXPECT_EQ(nullptr, ScriptingObjectOfObject(nullptr));
    // The managed side reads the same field.
    MonoObject* raised = nullptr;
    MonoObject* managedID = mono_runtime_invoke(mono_class_get_method_from_name(GetMonoManager().GetEngineClass("Object"), "GetInstanceID", 0), wrapper, nullptr, &raised);
    ASSERT_EQ(nullptr, raised);
    EXPECT_EQ(asset->GetInstanceID(), *(int32_t*)mono_object_unbox(managedID));

    // A second managed object offered for a bound engine object is dropped.
    MonoObject* late = mono_object_new(mono_domain_get(), mono_object_get_class(wrapper));
    // The asset already has a wrapper, so the attach returns that one and writes nothing to the
    // late object, whose id field keeps the zero it was allocated with.
    EXPECT_EQ(wrapper, AttachScriptingObject(late, asset));
    EXPECT_EQ(0, GetInstanceIDOfScriptingObject(late));

    // A script component without a script instance has none; nor has a class without a
    // managed counterpart up to Object.
    Kesto::GameObject& gameObject = MakeGameObject();
    // Without a script there is no instance to serve as the wrapper. The look-up then stops at the
    // script component's class id and does not create a plain MonoBehaviour object.
    MonoBehaviour* behaviour = AddScript(gameObject, nullptr);
    EXPECT_EQ(nullptr, ScriptingObjectOfObject(behaviour));
}

TEST_F(ScriptingWrappers, DeadObjectsCompareEqualToNullAndToEachOther)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoScript* script = MakeScript("OnlyStart");
    MonoBehaviour* first = AddScript(gameObject, script);
    MonoBehaviour* second = AddScript(gameObject, script);
    MonoObject* a = first->GetInstance();
    MonoObject* b = second->GetInstance();
    // The wrappers are read again after their components are destroyed, when the engine no longer
    // holds them, so the test keeps both alive and in place with pinned handles.
    uint32_t pins[] = { mono_gchandle_new(a, true), mono_gchandle_new(b, true) };

    EXPECT_TRUE(CompareBaseObjects(a, a));
    EXPECT_FALSE(CompareBaseObjects(a, b));
    EXPECT_FALSE(CompareBaseObjects(a, nullptr));
    EXPECT_TRUE(CompareBaseObjects(nullptr, nullptr));
    // The same comparisons are repeated from script code, which has its own equality operators, so
    // a difference between the two sides shows up here.
    EXPECT_TRUE(BoolHook("SameAndEqual", a, a));
    EXPECT_FALSE(BoolHook("SameAndEqual", a, b));
    EXPECT_FALSE(BoolHook("IsNull", a, nullptr));

    DestroyObjectImmediate(first);
    DestroyObjectImmediate(second);
    EXPECT_TRUE(CompareBaseObjects(a, nullptr));
    // Two different objects become equal once both are dead: neither wrapper leads to an engine
    // object, and the ids are not compared at all.
    EXPECT_TRUE(CompareBaseObjects(a, b));
    EXPECT_TRUE(BoolHook("IsNull", a, nullptr));
    // The released wrapper has neither instance id nor pointer.
    EXPECT_EQ(0, GetInstanceIDOfScriptingObject(a));
    EXPECT_EQ(nullptr, GetCachedPtrOfScriptingObject(a));
    for (uint32_t pin : pins)
        mono_gchandle_free(pin);
}

// The managed comparisons answer bound wrappers themselves and ask the engine for the others:
// both must agree with the engine's own comparison on live, destroyed and unbound wrappers.
TEST_F(ScriptingWrappers, ManagedComparisonsAgreeWithTheEngineOnEveryState)
{
    Kesto::GameObject& gameObject = MakeGameObject();
    MonoScript* script = MakeScript("OnlyStart");
    MonoBehaviour* live = AddScript(gameObject, script);
    MonoBehaviour* other = AddScript(gameObject, script);
    MonoBehaviour* doomed = AddScript(gameObject, script);
    MonoObject* a = live->GetInstance();
    MonoObject* b = other->GetInstance();
    MonoObject* gone = doomed->GetInstance();
    // Unbound: a wrapper naming the live object by id only (as one of a persistent object not
    // loaded yet does), and one naming no object at all.
    MonoObject* byID = mono_object_new(mono_domain_get(), mono_object_get_class(a));
    SetInstanceIDOfScriptingObject(byID, live->GetInstanceID());
    // The id is not zero, so this wrapper goes through both the look-up and the load before it
    // counts as dead, unlike the destroyed one, which has no id left to try.
    MonoObject* nowhere = mono_object_new(mono_domain_get(), mono_object_get_class(a));
    SetInstanceIDOfScriptingObject(nowhere, -999996);
    uint32_t pins[] = { mono_gchandle_new(a, true), mono_gchandle_new(b, true), mono_gchandle_new(gone, true),
        mono_gchandle_new(byID, true), mono_gchandle_new(nowhere, true) };
    DestroyObjectImmediate(doomed);
    ASSERT_EQ(nullptr, GetCachedPtrOfScriptingObject(gone));

    // Six states paired with each other in both orders give 36 comparisons, including each state
    // with itself and null on either side.
    MonoObject* wrappers[] = { a, b, gone, byID, nowhere, nullptr };
    for (MonoObject* x : wrappers)
        for (MonoObject* y : wrappers)
        {
            void* arguments[] = { x, y };
            MonoObject* result = CallHook("Compared", 2, arguments);
            ASSERT_NE(nullptr, result);
            // One integer carries five script answers: 1 equal, 2 not equal, 4 x is null, 8 x is
            // not null, 16 equal with a non-null x. For a and byID the expected sum is 1 + 8 + 16
            // = 25; for a and b it is 2 + 8 = 10.
            const int bits = *(int32_t*)mono_object_unbox(result);
            const bool equal = CompareBaseObjects(x, y);
            const bool isNull = CompareBaseObjects(x, nullptr);
            EXPECT_EQ(equal, (bits & 1) != 0);
            EXPECT_EQ(!equal, (bits & 2) != 0);
            EXPECT_EQ(isNull, (bits & 4) != 0);
            EXPECT_EQ(!isNull, (bits & 8) != 0);
            // Bit 16 depends on which side is null. The destroyed wrapper against null gives 1 + 4
            // + 16 = 21, while null against the destroyed wrapper gives only 1 + 4 = 5.
            EXPECT_EQ(x != nullptr && equal, (bits & 16) != 0);
        }
    // The states themselves, as scripts see them.
    EXPECT_FALSE(CompareBaseObjects(a, nullptr));
    EXPECT_TRUE(CompareBaseObjects(gone, nullptr));
    EXPECT_FALSE(CompareBaseObjects(byID, nullptr));
    // These are two separate managed objects, equal because both lead to a live object and carry
    // the same id.
    EXPECT_TRUE(CompareBaseObjects(byID, a));
    EXPECT_TRUE(CompareBaseObjects(nowhere, nullptr));
    EXPECT_TRUE(CompareBaseObjects(nowhere, gone));
    for (uint32_t pin : pins)
        mono_gchandle_free(pin);
}

// component.transform answers from the transform it handed out while both wrappers are bound; a
// destroyed component, or one whose game object is gone, raises as the engine's call does.
TEST_F(ScriptingWrappers, ComponentTransformIsTheBoundTransformUntilTheComponentDies)
{
    Kesto::GameObject& gameObject = CreateGameObjectWithComponents("Moved", "Transform", nullptr);
    m_Made.push_back(gameObject.GetInstanceID());
    MonoScript* script = MakeScript("OnlyStart");
    MonoBehaviour* first = AddScript(gameObject, script);
    MonoBehaviour* second = AddScript(gameObject, script);
    MonoObject* a = first->GetInstance();
    MonoObject* b = second->GetInstance();
    // Class id 4 is the transform. Its wrapper is made here, before scripts ask for it, so that
    // later answers can be compared with a known address.
    MonoObject* transform = ScriptingObjectOfObject(gameObject.QueryComponentExactClass(4));
    uint32_t pins[] = { mono_gchandle_new(a, true), mono_gchandle_new(b, true), mono_gchandle_new(transform, true) };
    // Turns the hook's answer into text: the content of a string, otherwise the class name of the
    // object, or "null". The hook has to return an exception as a string, because one that escaped
    // it would reach this point only as null.
    auto transformOf = [](MonoObject* component) -> std::string {
        void* arguments[] = { component };
        MonoObject* result = CallHook("TransformOf", 1, arguments);
        if (result == nullptr)
            return "null";
        if (mono_object_get_class(result) == mono_get_string_class())
            return ScriptingStringToStdString(reinterpret_cast<MonoString*>(result)).c_str();
        return mono_class_get_name(mono_object_get_class(result));
    };
    // Compares managed addresses, which is stricter than engine equality: another wrapper carrying
    // the transform's id would not pass.
    auto same = [&](MonoObject* component) {
        void* arguments[] = { component };
        return CallHook("TransformOf", 1, arguments) == transform;
    };
    EXPECT_TRUE(same(a));
    // Asked a second time on purpose, so that a repeated request is covered as well as the first
    // one.
    EXPECT_TRUE(same(a));
    EXPECT_TRUE(same(b));

    DestroyObjectImmediate(first);
    const std::string destroyed = transformOf(a);
    EXPECT_NE(std::string::npos, destroyed.find("Exception")) << destroyed;
    // Only the first component is gone. Its neighbour on the same game object must still get the
    // transform.
    EXPECT_TRUE(same(b));

    // Destroying the game object takes the transform and the second component with it. The cleared
    // pointer checked next shows that the transform's wrapper was unbound, so b can no longer be
    // given it.
    DestroyObjectImmediate(&gameObject);
    ASSERT_EQ(nullptr, GetCachedPtrOfScriptingObject(transform));
    const std::string orphaned = transformOf(b);
    EXPECT_NE(std::string::npos, orphaned.find("Exception")) << orphaned;
    for (uint32_t pin : pins)
        mono_gchandle_free(pin);
}

// Callers that need no runtime see the runtime's manager through its neutral base, which holds
// the common classes, the class tables and the method and type tables.
TEST_F(ScriptingWrappers, TheScriptingManagerIsTheRuntimesManagerAndHoldsTheSharedTables)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ASSERT_NE(nullptr, manager);
    // The cast to the base comes first, so that both pointers are compared as addresses of the
    // same base type.
    EXPECT_EQ(static_cast<ScriptingManager*>(GetMonoManagerPtr()), manager);
    EXPECT_EQ(&manager->GetCommonClasses(), &GetCommonScriptingClasses());
    EXPECT_NE(nullptr, GetCommonScriptingClasses().monoBehaviour);
    EXPECT_EQ(&manager->GetScriptingMethodTable(), GetScriptingMethodTable());

    MonoClass* behaviour = manager->GetScriptingClassForClassID(114);
    ASSERT_NE(nullptr, behaviour);
    EXPECT_STREQ("MonoBehaviour", mono_class_get_name(behaviour));
    // The look-up by name and the one by class id have to lead to the very same class pointer,
    // since classes are compared by address.
    EXPECT_EQ(behaviour, manager->GetScriptingTypeTable().GetTypeByName("KestoEngine", "MonoBehaviour"));
    EXPECT_EQ(114, manager->GetClassIDForScriptingClass(behaviour));
    EXPECT_EQ(nullptr, manager->GetScriptingClassForClassID(-1));
    // Ids outside the range of real classes, here -1 and 1 << 20 = 1048576, are answered with
    // null.
    EXPECT_EQ(nullptr, manager->GetScriptingClassForClassID(1 << 20));
    EXPECT_EQ(-1, manager->GetClassIDForScriptingClass(nullptr));

    EXPECT_EQ(nullptr, manager->CreateInstanceOfClass(nullptr));
    MonoClass* holder = GetTestClass("KestoScripts", "Holder");
    MonoObject* made = manager->CreateInstanceOfClass(holder);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(holder, mono_object_get_class(made));
}

TEST_F(ScriptingWrappers, ClassTablesMapToTheNearestManagedAncestorAndBack)
{
    // The flare layer has no managed class of its own: it is made as its nearest managed
    // ancestor; the camera has its own.
    MonoClass* flareLayerClass = ClassIDToScriptingClass(124);
    MonoClass* behaviourClass = ClassIDToScriptingClass(8);
    ASSERT_NE(nullptr, behaviourClass);
    EXPECT_EQ(behaviourClass, flareLayerClass);
    EXPECT_EQ(GetMonoManager().GetEngineClass("Camera"), ClassIDToScriptingClass(20));
    // The way back is not a full round trip: 124 maps to the behaviour class, and that class maps
    // back to 8.
    EXPECT_EQ(8, GetClassIDForScriptingClass(behaviourClass));
    EXPECT_EQ(4, GetClassIDForScriptingClass(ClassIDToScriptingClass(4)));
    EXPECT_EQ(114, GetClassIDForScriptingClass(ClassIDToScriptingClass(114)));
    // This look-up knows only registered classes, so a script class gives -1.
    // GetClassIDOfScriptingClass, tested below, climbs the bases and finds 114 for the same class.
    EXPECT_EQ(-1, GetClassIDForScriptingClass(GetTestClass("KestoScripts", "Lifecycle")));

    struct Case
    {
        const char* nameSpace;
        const char* className;
        int classID;
    };
    // The first two classes reach an engine base that counts as MonoBehaviour, hence 114.
    // NotAScript runs out of bases without meeting an engine class and ends at -1.
    const Case cases[] = {
        { "KestoScripts", "Lifecycle", 114 },
        { "KestoScripts", "ScriptableThing", 114 },
        { "KestoScripts", "NotAScript", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.classID, GetClassIDOfScriptingClass(GetTestClass(c.nameSpace, c.className))) << c.className;
    EXPECT_EQ(49, GetClassIDOfScriptingClass(GetMonoManager().GetEngineClass("TextAsset")));
}

TEST_F(ScriptingWrappers, CommonClassesAreClearedAndFilledAgain)
{
    CommonScriptingClasses& common = GetCommonScriptingClasses();
    ClearCommonScriptingClasses(common);
    // Reads the structure as an array of pointers, so that a member added later is checked without
    // being named here. This works only as long as every member is a pointer.
    const void* const* members = reinterpret_cast<const void* const*>(&common);
    for (size_t i = 0; i < sizeof(common) / sizeof(void*); i++)
        EXPECT_EQ(nullptr, members[i]) << i;

    // The capture has to exist before the fill, because the counts below are about messages logged
    // while the classes are being looked up.
    ScriptingLogCapture capture;
    // The structure is the shared one and not a copy, so this fill also restores it for the code
    // that runs after the test.
    FillCommonScriptingClasses(common);
    EXPECT_NE(nullptr, common.monoBehaviour);
    EXPECT_NE(nullptr, common.engineObject);
    EXPECT_NE(nullptr, common.systemObject);
    EXPECT_NE(nullptr, common.iEnumerator);
    EXPECT_NE(nullptr, common.iEnumeratorCurrent);
    EXPECT_NE(nullptr, common.invokeMember);
    EXPECT_NE(nullptr, common.getRequiredComponents);
    EXPECT_NE(nullptr, common.beginGUI);
    EXPECT_NE(nullptr, common.floatSingleArray);
    EXPECT_EQ(common.event, common.event2);
    // Missing members: the reported routes say so, the quiet ones do not.
    EXPECT_NE(nullptr, common.camera);
    EXPECT_NE(nullptr, common.resolution);
    EXPECT_NE(nullptr, common.mesh);
    EXPECT_NE(nullptr, common.particle);
    EXPECT_EQ(0, capture.Count("Unable to find type KestoEngine.Particle"));
    // A reported class is named once when it is missing and not at all when it is there.
    const struct { ScriptingClassPtr klass; const char* line; } reported[] = {
        { common.animatorStateInfo, "Unable to find type KestoEngine.AnimatorStateInfo" },
        { common.animatorTransitionInfo, "Unable to find type KestoEngine.AnimatorTransitionInfo" },
        { common.animationInfo, "Unable to find type KestoEngine.AnimationInfo" },
    };
    // The expected count follows from the result, so the check holds whether or not the class
    // library has the type: null demands exactly one message, a class demands none.
    for (const auto& r : reported)
        EXPECT_EQ(r.klass == nullptr ? 1 : 0, capture.Count(r.line)) << r.line;
    // This class is missing too, but it is looked up by a quiet route: the member is null and
    // nothing is logged.
    EXPECT_EQ(nullptr, common.raycastHit2D);
    EXPECT_EQ(0, capture.Count("RaycastHit2D"));
    EXPECT_NE(nullptr, common.callWindowDelegate);
    EXPECT_EQ(0, capture.Count("Unable to find method CallWindowDelegate in GUI"));
    EXPECT_EQ(0, capture.Count("CullAllTerrains"));
}

TEST_F(ScriptingWrappers, TrackedReferencesKeepOneWrapperWhileTheHandleHolds)
{
    TrackedReferenceBase record;
    MonoClass* klass = GetTestClass("KestoScripts", "NotAScript");
    MonoObject* wrapper = GetTrackedReferenceScriptingObject(&record, klass);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_NE(0u, record.gcHandle);
    // While the handle is set, the record answers with the wrapper it already has.
    EXPECT_EQ(wrapper, GetTrackedReferenceScriptingObject(&record, klass));
    ReleaseTrackedReference(&record);
    EXPECT_EQ(0u, record.gcHandle);
    // With the handle back at 0 the record has forgotten its wrapper, so a new one is made and
    // pinned. It needs its own release below, or it would stay pinned after the record is gone.
    EXPECT_NE(wrapper, GetTrackedReferenceScriptingObject(&record, klass));
    ReleaseTrackedReference(&record);
}

// The record's address goes only into a native-sized first field, never into a reference slot
// nor into a field that is not first.
TEST_F(ScriptingWrappers, TrackedReferencesWriteTheirAddressOnlyIntoAFirstNativeField)
{
    struct Case
    {
        const char* className;
        bool addressInFirst;
    };
    // Only PointerFirst qualifies. In PointerBelowAReference the pointer is the first field of its
    // own class, but a base class declares a reference before it, and fields are judged from the
    // root down.
    const Case cases[] = {
        { "PointerFirst", true },
        { "ReferenceFirst", false },
        { "IntFirst", false },
        { "PointerBelowAReference", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        MonoClass* klass = GetTestClass("KestoScripts", c.className);
        ASSERT_NE(nullptr, klass);
        TrackedReferenceBase record;
        MonoObject* wrapper = GetTrackedReferenceScriptingObject(&record, klass);
        ASSERT_NE(nullptr, wrapper);
        void* iterator = nullptr;
        int index = 0;
        while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        {
            // Starts from 1, which is neither null nor the record's address, so a read that does
            // nothing is noticed. A zero int fills only four bytes, but on a little-endian machine
            // those are the ones holding the 1, so the whole value still becomes null.
            void* value = reinterpret_cast<void*>(1);
            mono_field_get_value(wrapper, field, &value);
            // The field loop lists only the class's own fields, so index 0 is the object's first
            // field only when the class derives directly from System.Object. The increment stands
            // on the left of the condition and therefore runs for every field.
            const bool first = index++ == 0 && mono_class_get_parent(klass) == mono_get_object_class();
            EXPECT_EQ(first && c.addressInFirst ? static_cast<void*>(&record) : nullptr, value) << mono_field_get_name(field);
        }
        // Inherited fields are not part of the loop above, so the base class gets a pass of its
        // own. None of its fields may hold the record's address.
        if (MonoClass* parent = mono_class_get_parent(klass); parent != mono_get_object_class())
        {
            void* parentIterator = nullptr;
            while (MonoClassField* field = mono_class_get_fields(parent, &parentIterator))
            {
                void* value = reinterpret_cast<void*>(1);
                mono_field_get_value(wrapper, field, &value);
                EXPECT_EQ(nullptr, value) << mono_field_get_name(field);
            }
        }
        ReleaseTrackedReference(&record);
    }
}

TEST_F(ScriptingWrappers, TextAssetsKeepValidTextOrTheirLowBytes)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(asset->GetInstanceID());
    struct Case
    {
        EngineString input;
        bool raw;
        EngineString stored;
    };
    // Valid UTF-8 is kept whole. Invalid text that is not raw loses its high bytes and 0x7f: the
    // six bytes a, ff, 80, ~, 7f, b become "a~b". Raw input is stored as given. Lengths are passed
    // where a zero byte would otherwise end the literal, and the literals are split before b
    // because b would be read as another hex digit.
    const Case cases[] = {
        { "plain", false, "plain" },
        { "h\xc3\xa9llo \xe2\x82\xac", false, "h\xc3\xa9llo \xe2\x82\xac" },
        { EngineString("a\xff\x80~\x7f" "b", 6), false, "a~b" },
        { EngineString("a\xff\x80" "b", 4), true, EngineString("a\xff\x80" "b", 4) },
        { EngineString("x\0\xc3\xa9", 4), false, EngineString("x\0\xc3\xa9", 4) },
        { EngineString("x\0\xc3", 3), false, EngineString("x\0", 2) },
    };
    for (const Case& c : cases)
    {
        // All cases go through the same asset, so each one must also replace the text of the one
        // before it completely.
        EXPECT_TRUE(asset->SetScript(c.input, c.raw));
        EXPECT_EQ(c.stored, asset->GetScript()) << c.input;
    }
    EXPECT_EQ("", asset->GetScriptClassName());

    // The managed properties read the content.
    asset->SetScriptText("line one");
    MonoObject* wrapper = ScriptingObjectOfObject(asset);
    MonoClass* klass = mono_object_get_class(wrapper);
    MonoObject* raised = nullptr;
    MonoObject* text = mono_property_get_value(mono_class_get_property_from_name(klass, "text"), wrapper, nullptr, &raised);
    ASSERT_EQ(nullptr, raised);
    EXPECT_EQ("line one", ScriptingStringToStdString((MonoString*)text));
    // The content starts with a zero byte, so a length of 3 on the managed side shows that the
    // size is carried over and not found by searching for a terminator.
    asset->SetScript(EngineString("\0\1\2", 3), true);
    MonoArray* bytes = (MonoArray*)mono_property_get_value(mono_class_get_property_from_name(klass, "bytes"), wrapper, nullptr, &raised);
    ASSERT_EQ(nullptr, raised);
    ASSERT_EQ(3u, mono_array_length(bytes));
    EXPECT_EQ(2, mono_array_get(bytes, uint8_t, 2));
}

TEST_F(ScriptingWrappers, TextAssetContentKeepsItsZeroBytesThroughStorage)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(asset->GetInstanceID());
    asset->SetName("table");
    // Four bytes with a zero in the middle and another at the end: text handled as a C string
    // would come back as just "a".
    asset->SetScript(EngineString("a\0b\0", 4), true);
    asset->SetPathName("Assets/table.bytes");
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    asset->VirtualTransferWrite(writer);
    // The writer is cached, so writing has to be completed before the bytes are read back; the
    // result also tells whether the write succeeded.
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());

    // A second, newly created asset is the target, so the name, content and path checked below can
    // only have come from the stored bytes.
    TextAsset* copy = static_cast<TextAsset*>(Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(copy->GetInstanceID());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    // The reader is given exactly the range that was written, from 0 to the final size of the
    // buffer.
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    copy->VirtualTransferRead(reader);
    reader.GetCachedReader().End();
    EXPECT_STREQ("table", copy->GetName());
    EXPECT_EQ(EngineString("a\0b\0", 4), copy->GetScript());
    EXPECT_EQ("Assets/table.bytes", copy->GetPathName());
}

TEST_F(ScriptingWrappers, ConcurrentLookupsBindOneWrapperPerObject)
{
    const int count = 200;
    std::vector<int32_t> ids;
    // All objects exist before the second thread starts, so the threads compete only over finding
    // and binding wrappers, not over creating the objects.
    for (int i = 0; i < count; i++)
    {
        Object* asset = Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow);
        m_Made.push_back(asset->GetInstanceID());
        ids.push_back(asset->GetInstanceID());
    }
    // Wrappers are kept only in the engine objects' pinned handles.
    std::vector<MonoObject*> seen[2];
    // Fetched here because the new thread has no current domain until it is attached, and it needs
    // this one to attach to.
    MonoDomain* domain = mono_domain_get();
    // Each side appends to its own vector, so the threads share no container that would need a
    // lock.
    auto lookUp = [&](int side, bool loadingThread) {
        for (int32_t id : ids)
            seen[side].push_back(ScriptingObjectFromInstanceID(id, loadingThread));
    };
    // The thread must be attached before it touches managed objects and detached before it ends.
    // It takes the loading-thread route while the main thread takes the ordinary one, so both ways
    // of binding run against each other.
    std::thread loader([&] {
        AttachScriptingThread(domain);
        lookUp(1, true);
        DetachScriptingThread();
    });
    lookUp(0, false);
    // The results of the loader may be read only after the join.
    loader.join();
    for (int i = 0; i < count; i++)
    {
        Object* asset = Object::FindByInstanceID(ids[i]);
        ASSERT_NE(nullptr, seen[0][i]);
        // Both threads walk the ids in the same order, so equal indexes refer to the same object.
        // If both made a wrapper for it, the attach must have given them the same winner.
        EXPECT_EQ(seen[0][i], seen[1][i]) << i;
        EXPECT_EQ(asset->GetCachedScriptingObject(), seen[0][i]) << i;
        EXPECT_EQ(ids[i], GetInstanceIDOfScriptingObject(seen[0][i]));
    }
}

KESTO_MANAGED_TEST_CLASS(AttributeHelperEngineTests)
KESTO_MANAGED_TEST_CLASS(SetupCoroutineTests)
