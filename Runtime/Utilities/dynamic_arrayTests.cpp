#include <gtest/gtest.h>
#include <string>
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/EngineString.h"

TEST(DynamicArray, GrowsKeepsOrderAndLabel)
{
    dynamic_array<int> a(kMemSerialization);
    for (int i = 0; i < 1000; ++i)
        a.push_back(i);
    ASSERT_EQ(a.size(), 1000u);
    EXPECT_EQ(a.capacity(), 1024u);
    EXPECT_EQ(a.get_label(), kMemSerialization);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a[i], i);
    a.erase(a.begin() + 10, a.begin() + 20);
    EXPECT_EQ(a.size(), 990u);
    EXPECT_EQ(a[10], 20);
    a.insert(a.begin(), -1);
    EXPECT_EQ(a[0], -1);
    EXPECT_EQ(a[1], 0);
}

// Erasing nothing, or from an empty array, leaves the array as it was.
TEST(DynamicArray, EraseOutsideTheElementsChangesNothing)
{
    dynamic_array<EngineString> empty;
    empty.erase(empty.begin());
    empty.erase(empty.begin(), empty.end());
    EXPECT_EQ(empty.size(), 0u);

    dynamic_array<EngineString> a;
    a.emplace_back("one");
    a.emplace_back("two");
    a.erase(a.begin() + 1, a.begin() + 1);
    a.erase(a.end());
    EXPECT_EQ(a.size(), 2u);
    a.erase(a.begin() + 1, a.end());
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], "one");
    a.erase(a.begin());
    a.erase(a.begin());
    EXPECT_EQ(a.size(), 0u);
    EXPECT_TRUE(a.empty());
}

TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
{
    dynamic_array<std::string> a;
    a.push_back(std::string(100, 'x'));
    for (int i = 0; i < 10; ++i)
        a.push_back(a[0]);
    for (const std::string& s : a)
        EXPECT_EQ(s, std::string(100, 'x'));
}

TEST(DynamicArray, CopyAndMove)
{
    dynamic_array<EngineString> a;
    a.emplace_back("one");
    a.emplace_back("two");
    dynamic_array<EngineString> b(a);
    dynamic_array<EngineString> c(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b[1], "two");
    EXPECT_EQ(c[0], "one");
    c.resize_initialized(5, "z");
    EXPECT_EQ(c[4], "z");
    c.resize_initialized(1);
    EXPECT_EQ(c.size(), 1u);
}
