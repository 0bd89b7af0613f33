#include <gtest/gtest.h>

#include <vector>
#include "Platform/NetworkKit/HalfOpenShares.h"

using namespace NetworkKit;

namespace
{
    const uint64_t kNow = 100000;
    const uint64_t kGrace = 1000;
    const uint32_t kA = 0x0200007f, kB = 0x0300007f, kC = 0x0400007f;

    HalfOpenSlot Slot(uint32_t host, uint64_t ageMs)
    {
        HalfOpenSlot slot;
        slot.host = host;
        slot.startedMs = kNow - ageMs;
        return slot;
    }
}

// Which connection gives its slot to a newcomer once every slot is held; the newcomer's address is
// held back when it holds as many as any other.
TEST(HalfOpenShares, ANewcomerTakesFromAnAddressThatHoldsMoreOrWaitsForItsOwnAddresssOldest)
{
    struct Case
    {
        const char* what;
        std::vector<HalfOpenSlot> slots;
        uint32_t newcomer;
        int evict;
        bool heldBack;
    };
    const Case cases[] = {
        { "a flood's oldest goes for another address's first", { Slot(kA, 900), Slot(kA, 600), Slot(kA, 300), Slot(kA, 5) }, kB, 0, false },
        { "a flood's slots barely taken wait a quarter of the grace", { Slot(kA, 200), Slot(kA, 100), Slot(kA, 50), Slot(kA, 5) }, kB, -1, false },
        { "of the addresses that hold two more, the oldest connection goes",
            { Slot(kA, 300), Slot(kA, 290), Slot(kA, 280), Slot(kA, 270), Slot(kA, 260), Slot(kC, 900), Slot(kC, 800), Slot(kC, 700), Slot(kB, 10) },
            kB, 5, false },
        { "an address that holds one more gives its oldest once it waited out the grace", { Slot(kA, 1500), Slot(kA, 10), Slot(kB, 20) }, kB, 0, false },
        { "before, the newcomer's own oldest goes once it waited out the grace", { Slot(kA, 900), Slot(kA, 10), Slot(kB, 1200) }, kB, 2, false },
        { "or it waits", { Slot(kA, 900), Slot(kA, 10), Slot(kB, 20) }, kB, -1, false },
        { "an address as large as any other gives its own oldest", { Slot(kA, 5000), Slot(kA, 4000), Slot(kB, 1100), Slot(kB, 1000) }, kB, 2, true },
        { "a flood alone churns its own slots once a grace", { Slot(kA, 1000), Slot(kA, 500) }, kA, 0, true },
        { "and turns its newcomers away before", { Slot(kA, 999), Slot(kA, 500) }, kA, -1, true },
        { "more addresses than slots: a slot is swapped once it waited out the grace",
            { Slot(kA, 400), Slot(kB, 1300), Slot(kC, 1200) }, 0x0500007f, 1, false },
        { "and kept before", { Slot(kA, 400), Slot(kB, 900), Slot(kC, 800) }, 0x0500007f, -1, false },
    };
    for (const Case& c : cases)
    {
        const NewcomerChoice choice = ChooseSlotForNewcomer(c.slots, c.newcomer, kNow, kGrace);
        EXPECT_EQ(c.evict, choice.evict) << c.what;
        EXPECT_EQ(c.heldBack, choice.heldBack) << c.what;
    }
}

// Beyond the cap the address that holds the most gives its oldest; of two that hold as many, the
// one whose oldest is oldest.
TEST(HalfOpenShares, BeyondTheCapTheLargestAddressGivesItsOldest)
{
    EXPECT_EQ(-1, ChooseSlotToTrim({}));
    EXPECT_EQ(2, ChooseSlotToTrim({ Slot(kB, 9000), Slot(kA, 10), Slot(kA, 20), Slot(kA, 5) }));
    EXPECT_EQ(0, ChooseSlotToTrim({ Slot(kB, 3000), Slot(kA, 2000), Slot(kB, 10), Slot(kA, 20) }));
}

// An address's first three newcomers held back are told one by one, the third saying the rest are
// counted; the count follows once it has been left alone a while, or a minute into the counting,
// and when the host stops. The lines are not told again until the address is forgotten, an hour
// after its last one.
TEST(HalfOpenShares, HeldBackNewcomersAreToldThreeTimesAnAddressThenCounted)
{
    HeldBackNewcomers held;
    std::vector<HeldBackNewcomers::Told> told;
    uint64_t now = 1000;
    for (int i = 0; i < 10; ++i)
        held.Count(kA, now += 10, told);
    ASSERT_EQ(3u, told.size());
    EXPECT_EQ(HeldBackNewcomers::kTellLine, told[0].telling);
    EXPECT_EQ(HeldBackNewcomers::kTellLine, told[1].telling);
    EXPECT_EQ(HeldBackNewcomers::kTellLineAndLast, told[2].telling);
    EXPECT_EQ(3u, told[2].count);
    held.Collect(now + HeldBackNewcomers::kQuietMs - 1, told);
    EXPECT_EQ(3u, told.size());
    held.Collect(now + HeldBackNewcomers::kQuietMs, told);
    ASSERT_EQ(4u, told.size());
    EXPECT_EQ(HeldBackNewcomers::kTellCount, told[3].telling);
    EXPECT_EQ(7u, told[3].count);
    EXPECT_EQ(kA, told[3].host);

    // Later, without a pause: counted, told a minute into the counting; no line again.
    told.clear();
    now += 60 * 1000;
    const uint64_t counting = now;
    for (; now < counting + HeldBackNewcomers::kMostCountingMs; now += 100)
    {
        held.Count(kA, now, told);
        held.Collect(now, told);
    }
    held.Count(kA, now, told);
    held.Collect(now, told);
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(HeldBackNewcomers::kTellCount, told[0].telling);
    EXPECT_EQ(601u, told[0].count);

    // A neighbour's lines are its own; what is left is told when the host stops.
    told.clear();
    held.Count(kB, now, told);
    held.Count(kA, now, told);
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(kB, told[0].host);
    held.CollectAll(told);
    ASSERT_EQ(2u, told.size());
    EXPECT_EQ(kA, told[1].host);
    EXPECT_EQ(1u, told[1].count);
    EXPECT_EQ(0u, held.GetAddressCount());

    // An hour after its last one an address is forgotten: its lines are told again.
    told.clear();
    held.Count(kC, 0, told);
    held.Collect(HeldBackNewcomers::kForgetMs, told);
    EXPECT_EQ(0u, held.GetAddressCount());
    held.Count(kC, HeldBackNewcomers::kForgetMs, told);
    ASSERT_EQ(2u, told.size());
    EXPECT_EQ(HeldBackNewcomers::kTellLine, told[1].telling);
}

// Beyond the most records, the one left alone longest goes, its count told first.
TEST(HalfOpenShares, HeldBackRecordsStayBounded)
{
    HeldBackNewcomers held;
    std::vector<HeldBackNewcomers::Told> told;
    for (int i = 0; i < 5; ++i)
        held.Count(1, 10, told);
    for (uint32_t host = 2; host <= HeldBackNewcomers::kMostAddresses + 1; ++host)
        held.Count(host, 100 + host, told);
    EXPECT_EQ(HeldBackNewcomers::kMostAddresses, held.GetAddressCount());
    std::vector<HeldBackNewcomers::Told> counts;
    for (const HeldBackNewcomers::Told& one : told)
        if (one.telling == HeldBackNewcomers::kTellCount)
            counts.push_back(one);
    ASSERT_EQ(1u, counts.size());
    EXPECT_EQ(1u, counts[0].host);
    EXPECT_EQ(2u, counts[0].count);
}
