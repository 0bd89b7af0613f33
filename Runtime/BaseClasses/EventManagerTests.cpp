/*
 * Exercises event lists at two levels: directly on a local EventManager, where the caller keeps
 * the list head, and through an Object, which keeps its own. Callbacks append text to the shared
 * s_Calls vector, so one comparison checks both which entries ran and in what order. The vector
 * outlives a test and is therefore cleared before the calls of interest.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/TestObjectClasses.h"

namespace
{
    std::vector<std::string> s_Calls;

    void Record(void* userData, void* sender, int eventType)
    {
        // The user data must be a C string: the entry "a" invoked with event type 1 is recorded as
        // "a:1".
        s_Calls.push_back(std::string(static_cast<const char*>(userData)) + ":" + std::to_string(eventType));
    }

    // Removes its own entry while the list is being invoked.
    void RemoveSelf(void* userData, void* sender, int eventType)
    {
        s_Calls.push_back("self:" + std::to_string(eventType));
        // The sender is cast to Object, so this callback suits only lists that an object invokes,
        // not a direct InvokeEvents with a null sender.
        static_cast<Object*>(sender)->RemoveEvent(&RemoveSelf, userData);
    }

    class EventList : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterTestObjectClasses();
            // Destroying an object raises its remaining events, so the TearDown of the previous
            // test may have left calls behind.
            s_Calls.clear();
            m_Object = Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow);
        }
        void TearDown() override { DestroySingleObject(m_Object); }
        Object* m_Object = nullptr;
    };
}

TEST(EventManager, EntriesAreListedNewestFirstAndReusedAfterFreeing)
{
    EventManager manager;
    EventEntry* head = nullptr;
    head = manager.AddEvent(&Record, (void*)"a", head);
    EventEntry* older = head;
    head = manager.AddEvent(&Record, (void*)"b", head);
    EXPECT_EQ(head->next, older);
    EXPECT_EQ(sizeof(EventEntry), 3 * sizeof(void*));
    s_Calls.clear();
    manager.InvokeEvents(head, nullptr, 1);
    EXPECT_EQ(s_Calls, (std::vector<std::string> { "b:1", "a:1" }));
    EXPECT_EQ(manager.GetLiveEntryCount(), 2u);

    // Removing something that is not there changes nothing.
    EXPECT_EQ(manager.RemoveEvent(head, &Record, (void*)"zzz"), head);
    manager.FreeEvents(head);
    EXPECT_EQ(manager.GetLiveEntryCount(), 0u);
    // The old head points to a freed entry, so the first round starts from null. These entries are
    // counted and freed but not invoked, since Record needs a string.
    for (int i = 0; i < 1000; ++i)
        head = manager.AddEvent(&Record, nullptr, i == 0 ? nullptr : head);
    EXPECT_EQ(manager.GetLiveEntryCount(), 1000u);
    manager.FreeEvents(head);
}

TEST_F(EventList, RemovingOneOfTwoEqualEntriesTakesTheNewer)
{
    m_Object->AddEvent(&Record, (void*)"x");
    EventEntry* older = m_Object->GetEventList();
    m_Object->AddEvent(&Record, (void*)"x");
    m_Object->RemoveEvent(&Record, (void*)"x");
    // The two entries have equal contents, so only the address shows which one survived.
    EXPECT_EQ(m_Object->GetEventList(), older);
    EXPECT_EQ(older->next, nullptr);
    m_Object->InvokeEvent(0);
    EXPECT_EQ(s_Calls, (std::vector<std::string> { "x:0" }));
    EXPECT_TRUE(m_Object->HasEvent(&Record, (void*)"x"));
    m_Object->RemoveEvent(&Record, (void*)"x");
    EXPECT_EQ(m_Object->GetEventList(), nullptr);
    EXPECT_FALSE(m_Object->HasEvent(&Record, (void*)"x"));
}

TEST_F(EventList, ACallbackMayRemoveItsOwnEntryWhileTheListRuns)
{
    m_Object->AddEvent(&Record, (void*)"last");
    m_Object->AddEvent(&RemoveSelf, nullptr);
    m_Object->AddEvent(&Record, (void*)"first");
    m_Object->InvokeEvent(1);
    EXPECT_EQ(s_Calls, (std::vector<std::string> { "first:1", "self:1", "last:1" }));
    EXPECT_FALSE(m_Object->HasEvent(&RemoveSelf, nullptr));

    // The same during deletion: the rest of the list is still raised and freed.
    size_t before = GetEventManager().GetLiveEntryCount();
    Object* doomed = Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow);
    doomed->AddEvent(&Record, (void*)"d1");
    doomed->AddEvent(&RemoveSelf, nullptr);
    s_Calls.clear();
    DestroySingleObject(doomed);
    EXPECT_EQ(s_Calls, (std::vector<std::string> { "self:2", "d1:2" }));
    // The count before already included the two entries still held by m_Object, so it returns to
    // that number and not to zero.
    EXPECT_EQ(GetEventManager().GetLiveEntryCount(), before);
}
