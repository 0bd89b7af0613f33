#include <gtest/gtest.h>
#include <deque>
#include <random>
#include "Runtime/Serialize/FlatQueue.h"

namespace
{
struct Item
{
    int value = -1;
    bool flag = false;
};

void ExpectSameAs(const std::deque<int>& model, FlatQueue<Item>& queue)
{
    ASSERT_EQ(model.size(), queue.size());
    ASSERT_EQ(model.empty(), queue.empty());
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(model[i], queue[i].value) << i;
    size_t walked = 0;
    for (const Item& item : queue)
        ASSERT_EQ(model[walked++], item.value);
    ASSERT_EQ(model.size(), walked);
    if (!model.empty())
    {
        ASSERT_EQ(model.front(), queue.front().value);
        ASSERT_EQ(model.back(), queue.back().value);
    }
}

TEST(FlatQueue, KeepsOrderAndIndicesThroughAppendsTakesClearsAndReuse)
{
    // Bursts of appends (some after a reserve), takes from the front that drain the list or
    // leave it part full so that appending moves the rest down, and clears: the list reads as a
    // plain deque after every step.
    std::mt19937 random(96);
    std::deque<int> model;
    FlatQueue<Item> queue(kMemSerialization);
    int next = 0;
    for (int step = 0; step < 4000; ++step)
    {
        const int action = int(random() % 100);
        if (action < 2)
        {
            model.clear();
            queue.clear();
        }
        else if (action < 45)
        {
            const int count = 1 + int(random() % 200);
            if (random() % 3 == 0)
                ASSERT_TRUE(queue.reserve(size_t(count)));
            for (int i = 0; i < count; ++i)
            {
                ASSERT_TRUE(queue.emplace_back());
                // A new item starts value-initialised.
                ASSERT_EQ(-1, queue.back().value);
                ASSERT_FALSE(queue.back().flag);
                queue.back().value = next;
                model.push_back(next++);
            }
        }
        else
        {
            const size_t count = model.empty() ? 0 : size_t(random() % (model.size() + 1));
            for (size_t i = 0; i < count; ++i)
            {
                queue.pop_front();
                model.pop_front();
            }
            if (!model.empty() && random() % 4 == 0)
            {
                // Items are changed in place through their index.
                const size_t at = size_t(random() % model.size());
                queue[at].value = -model[at] - 2;
                model[at] = -model[at] - 2;
            }
        }
        ExpectSameAs(model, queue);
        if (HasFatalFailure())
            return;
    }
}

TEST(FlatQueue, AListThatNeverEmptiesMovesItsItemsDownInsteadOfGrowing)
{
    // 300 waiting at any time, 100,000 through the list: the items stay right while taken room
    // is reused.
    FlatQueue<Item> queue(kMemSerialization);
    int oldest = 0;
    for (int value = 0; value < 100000; ++value)
    {
        ASSERT_TRUE(queue.emplace_back());
        queue.back().value = value;
        if (value - oldest >= 300)
        {
            ASSERT_EQ(oldest, queue.front().value);
            queue.pop_front();
            ++oldest;
        }
    }
    ASSERT_EQ(size_t(300), queue.size());
    for (size_t i = 0; i < queue.size(); ++i)
        ASSERT_EQ(oldest + int(i), queue[i].value);
}
} // namespace
