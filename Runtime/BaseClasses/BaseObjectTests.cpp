/*
 * Tests the life of engine objects: how ids are handed out, how the flags word is packed, when an
 * object enters and leaves the instance-id table, and in what order deletion proceeds. The fixture
 * tests destroy the objects they create, because the table, the id counter and the event entries
 * are shared by the whole process. Fakes stand in for the persistent manager and the scripting
 * functions and log their calls, so a test can compare the log with an expected sequence. These
 * hooks point at locals of the test and are reset to null before it returns.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/ScriptingObjectBinding.h"
#include "Runtime/BaseClasses/TestObjectClasses.h"

namespace
{
    class BaseObject : public ::testing::Test
    {
    protected:
        // Runs before each TEST_F, so registration is repeated within one process. The plain TEST
        // cases get no such call.
        void SetUp() override { RegisterTestObjectClasses(); }
    };

    TestOther* NewOther(MemoryLabel label = kMemBaseObject)
    {
        // Id 0 asks creation to hand out a fresh run-time id, while a nonzero id is used as given.
        return static_cast<TestOther*>(Object::CreateByClassID(202, 0, label, kRegisterNow));
    }

    // Records what deletion does, in order.
    std::vector<std::string> s_Steps;
    // Saved by the test before deletion. The object's own id already reads 0 when its destructor
    // runs, so the hook needs this copy to look up the table.
    int32_t s_DeletedID = 0;

    void RecordEvent(void* userData, void* sender, int eventType)
    {
        // The sender is the object being deleted and userData is the label given to AddEvent. The
        // lookup records whether the object can still be found by id while its callbacks run.
        Object* object = static_cast<Object*>(sender);
        s_Steps.push_back(std::string("event ") + static_cast<const char*>(userData) + " type " + std::to_string(eventType) +
            (Object::FindByInstanceID(object->GetInstanceID()) == object ? " in map" : " not in map"));
    }

    void RecordDestructor(TestOther* object)
    {
        s_Steps.push_back(std::string("destructor id ") + std::to_string(object->GetInstanceID()) +
            (Object::FindByInstanceID(s_DeletedID) ? " in map" : " not in map"));
    }

    struct FakePersistentManager : PersistentManagerInterface
    {
        std::vector<std::pair<int32_t, int> > madeNonPersistent;
        Object* loadable = nullptr;
        // Only the one object in loadable can be loaded, and only under its own id.
        Object* LoadObject(int32_t id) override { return loadable && loadable->GetInstanceID() == id ? loadable : nullptr; }
        Object* ReadObjectThreaded(int32_t id) override { return LoadObject(id); }
        bool IsObjectAvailable(int32_t id) override { return id == 4242; }
        void MakeObjectNonPersistent(int32_t id, int mode) override { madeNonPersistent.push_back(std::make_pair(id, mode)); }
        // Files hold (1, -id) for every id.
        void InstanceIDToLocalSerializedObjectIdentifier(int32_t id, LocalSerializedObjectIdentifier& out) override
        {
            // The two conversions are inverses for file index 1: id 7 becomes (1, -7) and comes
            // back as 7. Any other file index gives id 0.
            out.localSerializedFileIndex = 1;
            out.localIdentifierInFile = -id;
        }
        void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& in, int32_t& id) override
        {
            id = in.localSerializedFileIndex == 1 ? -in.localIdentifierInFile : 0;
        }
    };
}

TEST(InstanceIDs, RunTimeIDsCountDownAndJumpBelowTheReservedRange)
{
    // The id counter belongs to the process, so the exact ids below hold only in a fresh one. The
    // threadsafe style runs the test binary again for the child instead of continuing from a fork,
    // and the child reports through its exit code. Ids step down by 2, from -12. Lowering the
    // counter makes the next id -10002. The loop then walks d down to -20000, and lowering again
    // gives -20002, so a second call moves further down and does not return to -10002.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RegisterTestObjectClasses();
            Object* a = Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow);
            Object* b = Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow);
            Object* c = Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow);
            bool ok = a->GetInstanceID() == -12 && b->GetInstanceID() == -14 && c->GetInstanceID() == -16;
            Object::AllocateInstanceID(c); // -18
            Object::AllocateInstanceID(c); // -20
            ok = ok && c->GetInstanceID() == -20;
            Object::LowerRunTimeInstanceIDCounter();
            Object* d = Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow);
            ok = ok && d->GetInstanceID() == -10002;
            while (d->GetInstanceID() > -20000)
                Object::AllocateInstanceIDNoLock(d);
            Object::LowerRunTimeInstanceIDCounter();
            Object::AllocateInstanceID(d);
            ok = ok && d->GetInstanceID() == -20002;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(InstanceIDs, MapStartsWithItsFullBucketArrayAndKeepsTheFirstEntry)
{
    InstanceIDToObjectMap map;
    EXPECT_EQ(map.bucket_count(), 131072u);
    // These addresses are never dereferenced; the map only stores and compares them.
    Object* first = reinterpret_cast<Object*>(0x10);
    Object* second = reinterpret_cast<Object*>(0x20);
    map.insert(std::make_pair(-12, first));
    map.insert(std::make_pair(-12, second));
    EXPECT_EQ(map[-12], first);
    // Adds 65535 even ids to the entry for -12, which makes 65536 entries, half of the 131072
    // buckets. The array must not have grown at that load.
    for (int32_t id = 2; id <= 2 * 65535; id += 2)
        map.insert(std::make_pair(id, first));
    EXPECT_EQ(map.bucket_count(), 131072u);
    map.erase(-12);
    EXPECT_EQ(map.find(-12), map.end());
}

TEST_F(BaseObject, FlagsWordPacksLabelHideFlagsPersistenceAndClass)
{
    TestOther* object = NewOther(kMemTexture);
    EXPECT_EQ(object->GetMemoryLabel(), kMemTexture);
    EXPECT_EQ(object->GetClassID(), 202);
    EXPECT_EQ(object->GetHideFlags(), 0);
    // Hide flags own four bits, 15 to 18, so 0x1F reads back as 0xF. The fifth bit would fall on
    // bit 19, the persistent flag.
    object->SetHideFlags(0x1F);
    EXPECT_EQ(object->GetHideFlags(), 0xF);
    object->SetIsPersistent(true);
    object->SetTemporaryMark(true);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetMemoryLabel(), kMemTexture);
    EXPECT_EQ(object->GetClassID(), 202);
    object->SetIsPersistent(false);
    object->SetHideFlags(0);
    // The temporary mark is bit 14, between the label and the hide flags, so it must survive
    // clearing the fields above it.
    EXPECT_TRUE(object->GetTemporaryMark());
    EXPECT_EQ(object->GetHideFlags(), 0);
    EXPECT_FALSE(object->IsPersistent());
    DestroySingleObject(object);
}

TEST_F(BaseObject, CreationModesDecideWhetherTheObjectEntersTheMap)
{
    struct Case { ObjectCreationMode mode; int32_t id; bool inMap; } cases[] = {
        { kRegisterNow, 5000, true }, { kRegisterLater, 5002, false }, { kRegisterUnlocked, 5004, true },
    };
    for (const Case& c : cases)
    {
        // All three modes run with the table lock held, so kRegisterNow is covered here under the
        // lock and in the other tests without it.
        LockObjectTable();
        Object* object = Object::CreateByClassID(203, c.id, kMemBaseObject, c.mode);
        UnlockObjectTable();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetInstanceID(), c.id);
        EXPECT_EQ(object->GetClassID(), 203);
        EXPECT_EQ(Object::FindByInstanceID(c.id) == object, c.inMap) << c.mode;
        // The kRegisterLater object already has id 5002 but cannot be found by it until it is
        // registered explicitly.
        if (!c.inMap)
        {
            Object::RegisterInstanceID(object);
            EXPECT_EQ(Object::FindByInstanceIDLocked(c.id), object);
        }
        DestroySingleObject(object);
        EXPECT_EQ(Object::FindByInstanceID(c.id), nullptr);
    }
    // An id already in the map keeps its first object.
    Object* first = Object::CreateByClassID(202, 6000, kMemBaseObject, kRegisterNow);
    // The second object also carries id 6000 but is not in the table. Destroying it first shows
    // that removal must not go by id alone, or the entry of the first object would vanish with it.
    Object* clash = Object::CreateByClassID(202, 6000, kMemBaseObject, kRegisterNow);
    EXPECT_EQ(Object::FindByInstanceID(6000), first);
    DestroySingleObject(clash);
    EXPECT_EQ(Object::FindByInstanceID(6000), first);
    DestroySingleObject(first);
}

TEST_F(BaseObject, BatchLookUpsAnswerAsSingleOnes)
{
    Object* a = Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow);
    Object* b = Object::CreateByClassID(203, 0, kMemBaseObject, kRegisterNow);
    Object* gone = Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow);
    // The id has to be read before the object is freed.
    const int32_t goneID = gone->GetInstanceID();
    DestroySingleObject(gone);
    // Mixes live objects with id 0, a destroyed id, an id that was not handed out here and a
    // duplicate. Each result must land at the index of its id, so a appears at both 0 and 5.
    const int32_t ids[] = { a->GetInstanceID(), 0, goneID, b->GetInstanceID(), -999994, a->GetInstanceID() };
    Object* found[6] = {};
    Object::FindByInstanceIDsLocked(ids, 6, found);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Object::FindByInstanceID(ids[i]), found[i]) << i;
    EXPECT_EQ(a, found[0]);
    EXPECT_EQ(b, found[3]);
    EXPECT_EQ(nullptr, found[2]);
    // A count of zero accepts a null output array.
    Object::FindByInstanceIDsLocked(ids, 0, nullptr);
    DestroySingleObject(a);
    DestroySingleObject(b);
}

TEST_F(BaseObject, FindAllDerivedObjectsCountsLiveObjectsByClass)
{
    dynamic_array<Object*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(Object::CreateByClassID(203, 0, kMemBaseObject, kRegisterNow));
    made.push_back(Object::CreateByClassID(201, 0, kMemBaseObject, kRegisterNow));
    made.push_back(NewOther());

    dynamic_array<int32_t> ids;
    EXPECT_EQ(Object::FindAllDerivedObjects(203, &ids, true), 3);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // The three objects of class 203 and the one of 201 derive from 200, which gives 4; class 202
    // does not. A null result array asks for the count alone. The exact numbers rely on no other
    // live objects of these classes.
    EXPECT_EQ(Object::FindAllDerivedObjects(200, nullptr, false), 4);
    EXPECT_EQ(Object::FindAllDerivedObjects(202, nullptr, false), 1);
    dynamic_array<Object*> everything;
    int all = Object::FindAllDerivedObjectPointers(0, &everything, true);
    EXPECT_EQ(all, Object::FindAllDerivedObjects(0, nullptr, false));
    // Class 0 is the root, so objects from elsewhere may be counted too and only a lower bound
    // holds.
    EXPECT_GE(all, 5);
    // The strict comparison also rules out an object listed twice.
    for (size_t i = 1; i < everything.size(); ++i)
        EXPECT_LT(everything[i - 1]->GetInstanceID(), everything[i]->GetInstanceID());

    int32_t lookups[] = { made[0]->GetInstanceID(), 999998, made[4]->GetInstanceID() };
    // Ids found in the table are zeroed in place; 999998 has no object and stays as it was.
    Object::ClearLoadedInstanceIDs(lookups, 3);
    EXPECT_EQ(lookups[0], 0);
    EXPECT_EQ(lookups[1], 999998);
    EXPECT_EQ(lookups[2], 0);
    for (Object* object : made)
        DestroySingleObject(object);
}

TEST_F(BaseObject, DeletionRaisesEventsNewestFirstThenErasesDestroysAndFrees)
{
    size_t entriesBefore = GetEventManager().GetLiveEntryCount();
    TestOther* object = NewOther(kMemAnimation);
    s_DeletedID = object->GetInstanceID();
    object->AddEvent(&RecordEvent, (void*)"first");
    object->AddEvent(&RecordEvent, (void*)"second");
    object->AddEvent(&RecordEvent, (void*)"third");
    EXPECT_EQ(GetEventManager().GetLiveEntryCount(), entriesBefore + 3);
    s_Steps.clear();
    // The hook is static and applies to every TestOther, so it is removed right after the
    // deletion; otherwise the quiet object below would record a step as well.
    TestOther::s_OnDestroy = &RecordDestructor;
    DestroySingleObject(object);
    TestOther::s_OnDestroy = nullptr;
    // Callbacks run newest first while the object is still in the table. By the time of the
    // destructor the entry is gone and the id is 0.
    std::vector<std::string> expected = {
        "event third type 2 in map", "event second type 2 in map", "event first type 2 in map",
        "destructor id 0 not in map",
    };
    EXPECT_EQ(s_Steps, expected);
    EXPECT_EQ(Object::FindByInstanceID(s_DeletedID), nullptr);
    EXPECT_EQ(GetEventManager().GetLiveEntryCount(), entriesBefore);

    // Without entries nothing is raised.
    TestOther* quiet = NewOther();
    s_Steps.clear();
    DestroySingleObject(quiet);
    EXPECT_TRUE(s_Steps.empty());
}

TEST_F(BaseObject, PersistentObjectsAreDetachedBeforeDeletion)
{
    FakePersistentManager manager;
    SetPersistentManagerInterface(&manager);
    TestOther* persistent = static_cast<TestOther*>(Object::CreateByClassID(202, 4000, kMemBaseObject, kRegisterNow));
    persistent->SetIsPersistent(true);
    DestroySingleObject(persistent);
    TestOther* plain = NewOther();
    int32_t plainID = plain->GetInstanceID();
    DestroySingleObject(plain);
    TestOther* byID = static_cast<TestOther*>(Object::CreateByClassID(202, 4002, kMemBaseObject, kRegisterNow));
    DestroyObjectByInstanceID(4002);
    EXPECT_EQ(Object::FindByInstanceID(4002), nullptr);
    // The object marked persistent is reported with mode 1. The plain one, unmarked and with a
    // run-time id, is not reported. Deletion by id reports 4002 with mode 0 although it was not
    // marked persistent.
    std::vector<std::pair<int32_t, int> > expected = { { 4000, 1 }, { 4002, 0 } };
    EXPECT_EQ(manager.madeNonPersistent, expected);
    (void)plainID;
    (void)byID;

    // Loading goes through the manager for positive ids only.
    TestOther* stored = static_cast<TestOther*>(Object::CreateByClassID(202, 4004, kMemBaseObject, kRegisterLater));
    manager.loadable = stored;
    EXPECT_EQ(Object::LoadByInstanceID(4004), stored);
    EXPECT_EQ(Object::LoadByInstanceID(0), nullptr);
    EXPECT_EQ(Object::LoadByInstanceID(-4004), nullptr);
    EXPECT_EQ(Object::FindOrLoadObjectThreaded(4004), stored);
    EXPECT_TRUE(IsObjectAvailable(4242));
    EXPECT_FALSE(IsObjectAvailable(4244));
    SetPersistentManagerInterface(nullptr);

    // With no persistent manager nothing is loadable.
    EXPECT_EQ(Object::LoadByInstanceID(4004), nullptr);
    EXPECT_FALSE(IsObjectAvailable(4242));
    // The object was never registered, so it needs just the destructor and the free.
    DeleteObjectNoUnregister(stored);
}

TEST_F(BaseObject, ImmediateDestructionCanBeDisabled)
{
    EXPECT_FALSE(IsImmediateDestructionDisabled());
    SetDisableImmediateDestruction(true);
    EXPECT_TRUE(IsImmediateDestructionDisabled());
    // The switch is global, so the test leaves it off for the tests that follow.
    SetDisableImmediateDestruction(false);
    EXPECT_FALSE(IsImmediateDestructionDisabled());
}

namespace
{
    std::vector<std::string> s_Binding;
    uint32_t FakePin(void* managed)
    {
        s_Binding.push_back("pin " + std::string(static_cast<const char*>(managed)));
        // A fixed handle lets the log show that the handle freed is the one that was pinned.
        return 77;
    }
    void FakeFree(uint32_t handle) { s_Binding.push_back("free " + std::to_string(handle)); }
    void FakeSetNative(void* managed, void* native)
    {
        s_Binding.push_back("native " + std::string(static_cast<const char*>(managed)) + (native ? " set" : " cleared"));
    }
}

TEST_F(BaseObject, TheManagedWrapperIsPinnedAndReleasedWithTheObject)
{
    ScriptingObjectBindingFunctions functions = { &FakePin, &FakeFree, &FakeSetNative };
    SetScriptingObjectBindingFunctions(&functions);
    s_Binding.clear();
    TestOther* object = NewOther();
    object->SetCachedScriptingObject((void*)"w1");
    EXPECT_EQ(object->GetScriptingGCHandle(), 77u);
    // Binding null releases the wrapper: its native pointer is cleared first, then the handle is
    // freed and reads 0.
    object->SetCachedScriptingObject(nullptr);
    EXPECT_EQ(object->GetCachedScriptingObject(), nullptr);
    EXPECT_EQ(object->GetScriptingGCHandle(), 0u);
    object->SetCachedScriptingObject((void*)"w2");
    DestroySingleObject(object);
    // Destroying the object releases w2 by the same two steps as binding null did for w1. Binding
    // itself only pins; it does not set the wrapper's native pointer.
    std::vector<std::string> expected = { "pin w1", "native w1 cleared", "free 77", "pin w2", "native w2 cleared", "free 77" };
    EXPECT_EQ(s_Binding, expected);

    // Without a scripting runtime binding keeps only the pointer.
    SetScriptingObjectBindingFunctions(nullptr);
    TestOther* plain = NewOther();
    plain->SetCachedScriptingObject((void*)"w3");
    // No handle was taken, so destruction has none to free.
    EXPECT_EQ(plain->GetScriptingGCHandle(), 0u);
    DestroySingleObject(plain);
}
