#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <random>
#include <vector>
#include "Runtime/Serialize/PagedIDTables.h"

namespace
{
typedef PagedIDMap<int64_t, kInstanceIDStepShift> Map;

std::map<int32_t, int64_t> Contents(const Map& map)
{
    std::map<int32_t, int64_t> contents;
    map.ForEach([&contents](int32_t key, int64_t value) { EXPECT_TRUE(contents.emplace(key, value).second) << key; });
    return contents;
}

// Runs of IDs live in pages, the rest in the open-addressed part; a key must be found wherever
// it went, even when its page was made after it had to go elsewhere.
TEST(PagedIDMap, AgreesWithAPlainModel)
{
    std::mt19937 random(4711);
    const int32_t edges[] = { INT32_MIN, INT32_MIN + 1, -2, -1, 0, 1, 2, 3, INT32_MAX - 1, INT32_MAX };
    auto pick = [&]() -> int32_t {
        switch (random() % 6)
        {
            case 0: return edges[random() % 10];
            case 1: return int32_t(random());               // anywhere: too sparse for pages
            case 2: return 2 * int32_t(random() % 50000);   // a dense run on the step
            case 3: return 2 * int32_t(random() % 50000) + 1; // off the step
            case 4: return 100000000 + 2 * int32_t(random() % 3000);
            default: return -2 * int32_t(random() % 3000);
        }
    };
    Map map;
    std::map<int32_t, int64_t> model;
    for (int step = 0; step < 60000; ++step)
    {
        const int32_t key = pick();
        const int operation = int(random() % 8);
        if (operation < 4)
        {
            bool added = false;
            int64_t* value = map.FindOrAdd(key, added);
            ASSERT_NE(nullptr, value);
            ASSERT_EQ(model.count(key) == 0, added) << key;
            if (added)
            {
                ASSERT_EQ(0, *value);
                *value = int64_t(step) + 1;
                model[key] = *value;
            }
            ASSERT_EQ(model[key], *value);
        }
        else if (operation < 7)
            ASSERT_EQ(model.erase(key) != 0, map.Erase(key)) << key;
        else
        {
            const int64_t* found = static_cast<const Map&>(map).Find(key);
            auto expected = model.find(key);
            ASSERT_EQ(expected != model.end(), found != nullptr) << key;
            if (found != nullptr)
            {
                ASSERT_EQ(expected->second, *found);
            }
        }
        ASSERT_EQ(model.size(), map.size());
    }
    ASSERT_EQ(model, Contents(map));

    Map copy = map;
    EXPECT_EQ(model, Contents(copy));
    bool added = false;
    *copy.FindOrAdd(12345678, added) = 7;
    EXPECT_FALSE(map.Contains(12345678));

    for (const auto& entry : model)
        ASSERT_TRUE(map.Erase(entry.first)) << entry.first;
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(Contents(map).empty());
}

// IDs scattered over the whole range make pages only while they stay dense enough; the others
// are still stored, and draining the table frees it.
TEST(PagedIDMap, SparseIDsStayFoundAndDrain)
{
    Map map;
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < 5000; ++i)
        keys.push_back(int32_t(uint32_t(i) * 2654435761u) & ~1);
    for (size_t i = 0; i < keys.size(); ++i)
    {
        bool added = false;
        *map.FindOrAdd(keys[i], added) = int64_t(i);
    }
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const int64_t* found = map.Find(keys[i]);
        ASSERT_NE(nullptr, found) << keys[i];
        EXPECT_EQ(int64_t(i), *found);
    }
    for (int32_t key : keys)
        ASSERT_TRUE(map.Erase(key));
    EXPECT_EQ(0u, map.size());
    EXPECT_EQ(nullptr, map.Find(keys[0]));
}
// A key stored outside the pages while they were too sparse stays the only entry of its ID once
// a page for its range exists.
TEST(PagedIDMap, KeyStoredBeforeItsPageExists)
{
    Map map;
    bool added = false;
    // One key in each of many ranges far apart uses up the pages made whatever the density.
    for (int32_t i = 1; i <= 16; ++i)
        *map.FindOrAdd(i * 1000000, added) = i;
    const int32_t early = 500000000;
    *map.FindOrAdd(early, added) = -1;
    ASSERT_TRUE(added);
    // A dense run makes the pages worth having again; then a neighbour of the early key gets a page.
    for (int32_t i = 0; i < 20000; ++i)
        *map.FindOrAdd(2 * i, added) = i;
    *map.FindOrAdd(early + 2, added) = -2;
    ASSERT_TRUE(added);

    ASSERT_NE(nullptr, map.Find(early));
    EXPECT_EQ(-1, *map.Find(early));
    int64_t* again = map.FindOrAdd(early, added);
    EXPECT_FALSE(added);
    EXPECT_EQ(-1, *again);
    EXPECT_EQ(1u, Contents(map).count(early));
    EXPECT_EQ(size_t(16 + 1 + 20000 + 1), map.size());
    EXPECT_TRUE(map.Erase(early));
    EXPECT_FALSE(map.Contains(early));
    EXPECT_TRUE(map.Contains(early + 2));
}
// A table that keeps a few IDs of many lets their pages go: they move to the open-addressed
// part and stay found. Pages still filling are kept, even when fills alternate between them.
TEST(PagedIDMap, FewIDsLeftOfManyGiveTheirPagesUp)
{
    Map map;
    bool added = false;
    const int32_t kCount = 64 * 1024;
    for (int32_t i = 0; i < kCount; ++i)
        *map.FindOrAdd(2 * i, added) = i;
    const size_t fullPages = map.PageCount();
    EXPECT_EQ(size_t(kCount / 1024), fullPages);
    for (int32_t i = 0; i < kCount; ++i)
    {
        if (i % 200 != 0)
        {
            ASSERT_TRUE(map.Erase(2 * i)) << i;
        }
    }
    // The page changed last is kept until a change moves on.
    EXPECT_LE(map.PageCount(), 1u);
    size_t kept = 0;
    for (int32_t i = 0; i < kCount; ++i)
    {
        const int64_t* found = map.Find(2 * i);
        ASSERT_EQ(i % 200 == 0, found != nullptr) << i;
        if (found != nullptr)
        {
            EXPECT_EQ(i, *found);
            ++kept;
        }
    }
    EXPECT_EQ(kept, map.size());
    EXPECT_EQ(kept, Contents(map).size());

    Map alternating;
    for (int32_t i = 0; i < 100; ++i)
    {
        *alternating.FindOrAdd(2 * i, added) = i;
        *alternating.FindOrAdd(1000000 + 2 * i, added) = -i;
    }
    EXPECT_EQ(2u, alternating.PageCount());
    EXPECT_EQ(200u, alternating.size());
}
} // namespace
