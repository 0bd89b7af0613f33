#include <gtest/gtest.h>
#include <climits>
#include "Runtime/Serialize/Remapper.h"

namespace
{
TEST(Remapper, NewIDsAreTwoApartAndStablePerObject)
{
    Remapper remapper;
    EXPECT_EQ(2, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 1)));
    EXPECT_EQ(4, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(1, 1)));
    EXPECT_EQ(2, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 1)));
    EXPECT_EQ(0, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(-1, 7)));

    SerializedObjectIdentifier found;
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(4, found));
    EXPECT_EQ(SerializedObjectIdentifier(1, 1), found);
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(6, found));
    EXPECT_EQ(-1, found.serializedFileIndex);

    // A removed pair gets a new ID when it is needed again; IDs are never reused.
    remapper.Remove(2);
    EXPECT_EQ(6, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 1)));
}

TEST(Remapper, EveryLocalIDAndInstanceIDCanBeStored)
{
    // Local IDs come from the file as they are; an assigned ID may be any object's. None of them
    // may collide with the tables' own markers.
    const int32_t locals[] = { INT32_MIN, INT32_MIN + 1, -2, -1, 0, INT32_MAX };
    Remapper remapper;
    dynamic_array<int32_t> ids;
    for (int32_t local : locals)
    {
        int32_t id = remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, local));
        EXPECT_EQ(id, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, local))) << local;
        ids.push_back(id);
    }
    const int32_t assigned[] = { INT32_MIN, INT32_MIN + 1, -2, -1, INT32_MAX };
    for (int32_t id : assigned)
        remapper.Assign(SerializedObjectIdentifier(1, id), id);
    EXPECT_EQ(11u, remapper.size());

    SerializedObjectIdentifier found;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(ids[i], found)) << locals[i];
        EXPECT_EQ(SerializedObjectIdentifier(0, locals[i]), found);
    }
    for (int32_t id : assigned)
    {
        ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(id, found)) << id;
        EXPECT_EQ(SerializedObjectIdentifier(1, id), found);
    }
    dynamic_array<int32_t> listed;
    remapper.GetAllInstanceIDsOfFile(1, listed);
    EXPECT_EQ(std::vector<int32_t>(assigned, assigned + 5), std::vector<int32_t>(listed.begin(), listed.end()));

    for (int32_t id : assigned)
        remapper.Remove(id);
    EXPECT_EQ(6u, remapper.size());
    EXPECT_FALSE(remapper.IsMapped(INT32_MIN));
    EXPECT_TRUE(remapper.IsMapped(ids[0]));
}

TEST(Remapper, PreallocatedRangeCoversOneFileWhileItIsOpen)
{
    Remapper remapper;
    remapper.RaiseHighestInstanceID(100);
    ASSERT_TRUE(remapper.PreallocateIDs(3, 5));
    EXPECT_EQ(104, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(3, 1)));
    EXPECT_EQ(106, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(3, 2)));
    EXPECT_EQ(112, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(3, 5)));
    EXPECT_EQ(112, remapper.GetHighestInstanceID());
    EXPECT_EQ(0u, remapper.size());

    SerializedObjectIdentifier found;
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(106, found));
    EXPECT_EQ(SerializedObjectIdentifier(3, 2), found);

    // Another file, and a local ID beyond the range, get IDs of their own above the range.
    EXPECT_EQ(114, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(4, 1)));
    EXPECT_EQ(116, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(3, 9)));

    remapper.ClearPreallocatedIDs();
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(106, found));
    EXPECT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(116, found));
}

TEST(Remapper, PreallocationThatWouldOverflowIsRefused)
{
    Remapper remapper;
    remapper.RaiseHighestInstanceID(100);
    EXPECT_FALSE(remapper.PreallocateIDs(0, INT32_MAX));
    EXPECT_FALSE(remapper.PreallocateIDs(0, INT32_MAX / 2));
    EXPECT_FALSE(remapper.PreallocateIDs(0, -1));
    EXPECT_EQ(100, remapper.GetHighestInstanceID());
    EXPECT_EQ(102, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 1)));
    EXPECT_TRUE(remapper.PreallocateIDs(0, 1000));
}

TEST(Remapper, RemovingAFileLeavesTheOthers)
{
    Remapper remapper;
    for (int file = 0; file < 3; ++file)
        for (int local = 1; local <= 3; ++local)
            remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(file, local));
    dynamic_array<int32_t> removed;
    remapper.RemoveCompleteFile(1, &removed);
    EXPECT_EQ(3u, removed.size());
    EXPECT_EQ(6u, remapper.size());
    for (int32_t id : removed)
        EXPECT_FALSE(remapper.IsMapped(id));
    dynamic_array<int32_t> rest;
    remapper.GetAllInstanceIDsOfFile(2, rest);
    EXPECT_EQ(3u, rest.size());
}

TEST(Remapper, FileListingsFollowLocalIDsWhateverTheOrderOfArrival)
{
    Remapper remapper;
    const int32_t locals[] = { 40, -3, 7, 1000000, 1, 12 };
    for (int32_t local : locals)
        remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(5, local));
    remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(4, 2));
    // Reassigning an ID moves it within the file; the old pair of that ID is dropped.
    remapper.Assign(SerializedObjectIdentifier(5, 8), remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(5, 40)));

    const int32_t expectedLocals[] = { -3, 1, 7, 8, 12, 1000000 };
    dynamic_array<int32_t> listed;
    remapper.GetAllInstanceIDsOfFile(5, listed);
    ASSERT_EQ(6u, listed.size());
    for (size_t i = 0; i < listed.size(); ++i)
    {
        SerializedObjectIdentifier found;
        ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(listed[i], found));
        EXPECT_EQ(SerializedObjectIdentifier(5, expectedLocals[i]), found);
    }

    dynamic_array<int32_t> removed;
    remapper.RemoveCompleteFile(5, &removed);
    ASSERT_EQ(listed.size(), removed.size());
    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i], removed[i]);
    EXPECT_EQ(1u, remapper.size());
    // A forgotten pair gets a new ID; the other file keeps its own.
    EXPECT_GT(remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(5, 7)), remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(4, 2)));
    dynamic_array<int32_t> none;
    remapper.GetAllInstanceIDsOfFile(6, none);
    EXPECT_TRUE(none.empty());
}

TEST(Remapper, RaisingTheHighestIDNeverLowersIt)
{
    Remapper remapper;
    remapper.RaiseHighestInstanceID(36);
    remapper.RaiseHighestInstanceID(10000);
    EXPECT_EQ(10002, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 1)));
    remapper.RaiseHighestInstanceID(50);
    EXPECT_EQ(10004, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 2)));
}
} // namespace
