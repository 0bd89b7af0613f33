/*
 * Pins down the remapper's numbering, two-way lookups, file removal and listing, and preallocated
 * range, each on a fresh Remapper so that expected IDs can be written as plain numbers. The last
 * test instead drives a long random run of calls against a simple std::map and compares the two
 * after each step. That run is what exercises the cached file table, since files keep being
 * emptied and refilled.
 */
#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <random>
#include <vector>
#include "Runtime/Serialize/Remapper.h"

namespace
{
// IDs count up across files, not per file: (0, 1) takes 2, (1, 1) takes 4, and asking for (0, 1)
// again gives 2 without using up an ID.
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
    // 6 would be the next ID but has not been handed out. found still holds (1, 1) here, so the
    // check after this one shows that a failed lookup overwrites it.
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(6, found));
    EXPECT_EQ(-1, found.serializedFileIndex);

    // A removed pair gets a new ID when it is needed again; IDs are never reused.
    remapper.Remove(2);
    EXPECT_EQ(6, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 1)));
}

// Six IDs are created in file 0 before any is assigned, as assigning INT32_MAX raises the highest
// ID to the top of the 32-bit range and leaves no next one.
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
    // The array is written in ascending order and each ID doubles as its local ID, so a listing by
    // local ID has to reproduce it exactly.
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
    // The range starts at 100 + 2 = 102 and ends at 102 + 2 x 5 = 112, so local 1 gives 104 and
    // local 5 gives the last ID, 112.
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
    // Local 9 would be 102 + 18 = 120, past the end at 112, so it takes the next ID after 114 and
    // is stored.
    EXPECT_EQ(116, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(3, 9)));

    remapper.ClearPreallocatedIDs();
    // 106 was known only through the range and goes with it; 116 has a stored pair and stays.
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(106, found));
    EXPECT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(116, found));
}

TEST(Remapper, PreallocationThatWouldOverflowIsRefused)
{
    Remapper remapper;
    remapper.RaiseHighestInstanceID(100);
    EXPECT_FALSE(remapper.PreallocateIDs(0, INT32_MAX));
    // Twice INT32_MAX / 2 is INT32_MAX - 1, which fits by itself; starting from 102 is what pushes
    // the end over the limit.
    EXPECT_FALSE(remapper.PreallocateIDs(0, INT32_MAX / 2));
    EXPECT_FALSE(remapper.PreallocateIDs(0, -1));
    // Refused calls leave the highest ID alone, so the next new ID is 102. The last range then
    // spans 104 to 2104.
    EXPECT_EQ(100, remapper.GetHighestInstanceID());
    EXPECT_EQ(102, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 1)));
    EXPECT_TRUE(remapper.PreallocateIDs(0, 1000));
}

TEST(Remapper, RemovingAFileLeavesTheOthers)
{
    Remapper remapper;
    // Nine pairs get IDs 2 to 18 in file order, so file 1 owns 8, 10 and 12.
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
    // The six locals above took 2 to 12 in order of arrival, so this pair gets 14. The Assign
    // below moves ID 2 from local 40 to local 8.
    remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(4, 2));
    // Reassigning an ID moves it within the file; the old pair of that ID is dropped.
    remapper.Assign(SerializedObjectIdentifier(5, 8), remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(5, 40)));

    // Listed by local ID, the instance IDs read 4, 10, 6, 2, 12, 8, so neither arrival order nor
    // ID order would pass.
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
    // 50 is below 10002, so it changes nothing and the next ID is 10004.
    remapper.RaiseHighestInstanceID(50);
    EXPECT_EQ(10004, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(0, 2)));
}
TEST(Remapper, AgreesWithAPlainModelThroughFilesComingAndGoing)
{
    // The file asked for last is kept at hand; dropping a file's last pair or the whole file, and
    // copying the remapper, must never leave it pointing at a table that is gone or not its own.
    Remapper remapper;
    // Keyed by (file, local), so a walk over one file's entries comes in local ID order, the same
    // as the remapper's listing.
    std::map<std::pair<int32_t, int32_t>, int32_t> model;
    // Mirrors the remapper's highest ID: creating adds 2, assigning can raise it, and removing
    // leaves it alone.
    int32_t highest = 0;
    auto modelRemove = [&](int32_t id) {
        for (auto i = model.begin(); i != model.end(); ++i)
            if (i->second == id)
            {
                model.erase(i);
                return;
            }
    };
    // The fixed seed makes a failing step repeat on each run.
    std::mt19937 random(20261218);
    for (int step = 0; step < 4000; ++step)
    {
        // Only 4 x 6 = 24 keys can be drawn, so files often lose their last pair and need a new
        // table.
        const int32_t file = int32_t(random() % 4);
        const int32_t local = int32_t(random() % 6) + 1;
        const auto key = std::make_pair(file, local);
        switch (random() % 10)
        {
            case 0:
            {
                remapper.RemoveCompleteFile(file, nullptr);
                for (auto i = model.begin(); i != model.end();)
                    i = i->first.first == file ? model.erase(i) : std::next(i);
                break;
            }
            case 1:
            case 2:
            {
                if (model.empty())
                    break;
                auto victim = std::next(model.begin(), long(random() % model.size()));
                remapper.Remove(victim->second);
                model.erase(victim);
                break;
            }
            case 3:
            {
                // Even IDs from 2 to 800 can hit ones already in use, so Assign may have to drop
                // an old pair of the ID, of the object or of both.
                const int32_t id = 2 * int32_t(random() % 400 + 1);
                remapper.Assign(SerializedObjectIdentifier(file, local), id);
                // The ID is dropped from its old key before the new entry is written; the other
                // way round, the search could remove the new entry.
                modelRemove(id);
                model[key] = id;
                highest = std::max(highest, id);
                break;
            }
            case 4:
            {
                if (model.empty())
                    break;
                auto any = std::next(model.begin(), long(random() % model.size()));
                SerializedObjectIdentifier found;
                ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(any->second, found)) << step;
                ASSERT_EQ(SerializedObjectIdentifier(any->first.first, any->first.second), found) << step;
                break;
            }
            case 5:
            {
                // Several at once, in the order given, one of them twice.
                const int32_t locals[3] = { local, int32_t(random() % 6) + 1, local };
                int32_t ids[3] = {};
                remapper.GetOrCreateInstanceIDs(file, locals, ids, 3);
                for (int k = 0; k < 3; ++k)
                {
                    auto found = model.find(std::make_pair(file, locals[k]));
                    // highest moves only on a miss. The entry is written inside the loop, so the
                    // repeated local finds the ID its first use was given.
                    int32_t expected = found != model.end() ? found->second : (highest += 2);
                    model[std::make_pair(file, locals[k])] = expected;
                    ASSERT_EQ(expected, ids[k]) << step << " " << k;
                }
                break;
            }
            default:
            {
                auto found = model.find(key);
                int32_t expected = found != model.end() ? found->second : (highest += 2);
                model[key] = expected;
                ASSERT_EQ(expected, remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(file, local))) << step;
                break;
            }
        }
        // Comparing after each step makes a mismatch show up close to the call that caused it.
        ASSERT_EQ(model.size(), remapper.size()) << step;
        for (int32_t f = 0; f < 4; ++f)
        {
            dynamic_array<int32_t> ids;
            remapper.GetAllInstanceIDsOfFile(f, ids);
            std::vector<int32_t> expected;
            for (const auto& pair : model)
                if (pair.first.first == f)
                    expected.push_back(pair.second);
            ASSERT_EQ(expected, std::vector<int32_t>(ids.begin(), ids.end())) << step << " file " << f;
        }
    }

    // A copy has tables of its own.
    const int32_t before = int32_t(remapper.size());
    // Makes file 3 the cached one just before the copy; local 100 is outside the 1 to 6 used
    // above, so it adds a pair.
    remapper.GetOrCreateInstanceID(SerializedObjectIdentifier(3, 100));
    Remapper copy = remapper;
    const int32_t fresh = copy.GetOrCreateInstanceID(SerializedObjectIdentifier(3, 101));
    // The copy has both added pairs, the original only the first. A cached pointer carried over by
    // the copy would have put local 101 into the original's table.
    EXPECT_EQ(before + 2, int32_t(copy.size()));
    EXPECT_EQ(before + 1, int32_t(remapper.size()));
    EXPECT_FALSE(remapper.IsMapped(fresh));
    dynamic_array<int32_t> ids;
    remapper.GetAllInstanceIDsOfFile(3, ids);
    for (int32_t id : ids)
        EXPECT_NE(fresh, id);
}
} // namespace
