#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/DelayedCallManager.h"

namespace
{
double s_Now = 0.0;
double FakeClock() { return s_Now; }

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// The user data of a test call: its name and what the callback does besides logging.
struct Tag
{
    std::string name;
    void (*extra)(Object*, Tag*) = nullptr;
    int cleanups = 0;
};

void Record(Object* object, void* userData)
{
    Tag* tag = static_cast<Tag*>(userData);
    Log().push_back(tag->name);
    if (tag->extra)
        tag->extra(object, tag);
}

void OtherCall(Object*, void* userData)
{
    Log().push_back("other:" + static_cast<Tag*>(userData)->name);
}

void Cleanup(void* userData)
{
    ++static_cast<Tag*>(userData)->cleanups;
}

class DelayedCallTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        EnsureTestClassesRegistered({ &RegisterClass_TimeManager, &RegisterClass_DelayedCallManager, &RegisterClass_EditorExtension });
        s_Now = 10.0;
        TimeManager::SetRealTimeFunction(&FakeClock);
        time = NewTestObject<TimeManager>();
        calls = NewTestObject<DelayedCallManager>();
        target = NewTestObject<EditorExtension>();
        SetManagerByIndex(kTimeManager, time);
        SetManagerByIndex(kDelayedCallManager, calls);
        s_Self = this;
        Log().clear();
        // Past the first-frame rules: time 0.02, frame 2.
        time->Update();
        time->Update();
    }
    void TearDown() override
    {
        SetManagerByIndex(kDelayedCallManager, nullptr);
        SetManagerByIndex(kTimeManager, nullptr);
        DestroySingleObject(calls);
        if (target != nullptr)
            DestroySingleObject(target);
        DestroySingleObject(time);
        TimeManager::SetRealTimeFunction(nullptr);
    }
    void Schedule(Tag& tag, float delay, int mode = 3, float rate = 0.0f)
    {
        calls->CallDelayed(&Record, target->GetInstanceID(), delay, &tag, rate, &Cleanup, mode);
    }
    std::vector<std::string> Pass(int mask)
    {
        Log().clear();
        calls->Update(mask);
        return Log();
    }
    // One frame that adds real seconds of game time (several frames beyond the maximum step).
    void NextFrame(double real)
    {
        for (; real > 0.3; real -= 0.3)
        {
            s_Now += 0.3;
            time->Update();
        }
        s_Now += real;
        time->Update();
    }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    Object* target = nullptr;
    static DelayedCallTest* s_Self;
};
DelayedCallTest* DelayedCallTest::s_Self = nullptr;
typedef std::vector<std::string> Names;
} // namespace

TEST_F(DelayedCallTest, DueTimesMasksAndOrder)
{
    Tag a{ "a" }, b{ "b" }, c{ "c" }, later{ "later" }, start{ "start" };
    Schedule(a, 0.5f);
    Schedule(b, 0.5f);
    Schedule(later, 1.0f);
    Schedule(c, 0.0f, 2); // a delay of 0 is due at once
    Schedule(start, -10.0f, 7);
    EXPECT_EQ(Pass(4), Names({ "start" }));
    EXPECT_EQ(Pass(1), Names());
    EXPECT_EQ(Pass(2), Names({ "c" }));
    EXPECT_EQ(c.cleanups, 1);
    NextFrame(0.55);
    EXPECT_EQ(Pass(0x20), Names()); // no call shares this mask
    EXPECT_EQ(Pass(1), Names({ "a", "b" })); // equal times run in scheduling order
    EXPECT_EQ(calls->GetQueueSize(), 1u);
    NextFrame(0.5);
    EXPECT_EQ(Pass(2), Names({ "later" }));
    EXPECT_EQ(calls->GetQueueSize(), 0u);
}

TEST_F(DelayedCallTest, CallsScheduledDuringAPassWaitForTheNext)
{
    static Tag spawned{ "spawned" };
    spawned.cleanups = 0;
    Tag first{ "first" };
    first.extra = [](Object*, Tag*) { s_Self->Schedule(spawned, 0.0f); };
    Schedule(first, 0.0f);
    EXPECT_EQ(Pass(2), Names({ "first" }));
    EXPECT_EQ(Pass(2), Names({ "spawned" }));
}

TEST_F(DelayedCallTest, NextFrameModeAndRepeats)
{
    Tag coroutine{ "co" }, poll{ "poll" };
    Schedule(coroutine, 0.0f, 10);
    Schedule(poll, 0.0f, 10, -1.0f);
    EXPECT_EQ(Pass(2), Names()); // not in the frame it was scheduled in
    NextFrame(0.1);
    EXPECT_EQ(Pass(2), Names({ "co", "poll" }));
    EXPECT_EQ(Pass(2), Names()); // a repeating next-frame call runs at most once per frame
    NextFrame(0.1);
    EXPECT_EQ(Pass(2), Names({ "poll" }));
    EXPECT_EQ(poll.cleanups, 0);
    calls->CancelCallDelayed(target->GetInstanceID(), &Record, nullptr, nullptr);
    EXPECT_EQ(poll.cleanups, 1);
    NextFrame(0.1);
    EXPECT_EQ(Pass(2), Names());

    // A repeating call behind in time: its copy lands before the walk's next position, so it
    // catches up one period per pass.
    Tag tick{ "tick" };
    Schedule(tick, 0.1f, 3, 0.1f);
    NextFrame(0.31);
    EXPECT_EQ(Pass(2), Names({ "tick" }));
    EXPECT_EQ(Pass(2), Names({ "tick" }));
    EXPECT_EQ(Pass(2), Names({ "tick" }));
    EXPECT_EQ(Pass(2), Names());
    calls->ClearAll();
}

TEST_F(DelayedCallTest, ARepeatDueAtOnceCountsFromWhenItWasScheduled)
{
    // Due at once, then once per period: no catching up on the second it is keyed in the past.
    Tag ping{ "ping" };
    Schedule(ping, 0.0f, 3, 0.25f);
    EXPECT_EQ(Pass(2), Names({ "ping" }));
    for (int pass = 0; pass < 6; ++pass)
        EXPECT_EQ(Pass(1), Names()) << "pass " << pass;
    NextFrame(0.2);
    EXPECT_EQ(Pass(2), Names());
    NextFrame(0.06);
    EXPECT_EQ(Pass(2), Names({ "ping" }));
    EXPECT_EQ(Pass(2), Names());
    calls->ClearAll();
}

TEST_F(DelayedCallTest, TinyRepeatRateDoesNotSpinForever)
{
    // Two repeating calls whose rate is lost in the float time would leapfrog each other
    // behind the walk's next position for ever.
    Tag one{ "one" }, two{ "two" };
    for (int i = 0; i < 200; ++i)
        NextFrame(0.3);
    Schedule(one, -1.0f, 3, 1e-9f);
    Schedule(two, -1.0f, 3, 1e-9f);
    EXPECT_EQ(Pass(2), Names({ "one", "two" }));
    EXPECT_EQ(Pass(2), Names({ "one", "two" }));
    calls->ClearAll(); // before the tags go
    EXPECT_EQ(one.cleanups + two.cleanups, 2);
}

TEST_F(DelayedCallTest, CancellingAndMatching)
{
    Tag a{ "a" }, b{ "b" }, keep{ "keep" };
    b.extra = nullptr;
    a.extra = [](Object* object, Tag*) {
        // Cancels the next due call of the same object: it must not run, its clean-up runs once.
        s_Self->calls->CancelCallDelayed(object->GetInstanceID(), &Record,
            [](void* userData, void*) { return static_cast<Tag*>(userData)->name == "b"; }, nullptr);
    };
    Schedule(a, 0.0f);
    Schedule(b, 0.0f);
    Schedule(keep, 0.0f);
    calls->CallDelayed(&OtherCall, target->GetInstanceID(), 0.0f, &keep, 0.0f, nullptr, 3);
    EXPECT_TRUE(calls->HasDelayedCall(target->GetInstanceID(), &OtherCall, nullptr, nullptr));
    EXPECT_FALSE(calls->HasDelayedCall(target->GetInstanceID() + 2, &OtherCall, nullptr, nullptr));
    EXPECT_EQ(Pass(2), Names({ "a", "keep", "other:keep" }));
    EXPECT_EQ(b.cleanups, 1);
    EXPECT_EQ(keep.cleanups, 1);

    Tag x{ "x" }, y{ "y" };
    Schedule(x, 1.0f);
    calls->CallDelayed(&OtherCall, target->GetInstanceID(), 1.0f, &y, 0.0f, &Cleanup, 3);
    calls->CancelCallDelayedEither(target->GetInstanceID(), &Record, &OtherCall);
    EXPECT_EQ(calls->GetQueueSize(), 0u);
    EXPECT_EQ(x.cleanups + y.cleanups, 2);
}

TEST_F(DelayedCallTest, DeadObjectsAreDroppedWithTheirCleanUp)
{
    Tag gone{ "gone" }, none{ "none" }, pending{ "pending" };
    Schedule(gone, 0.5f);
    calls->CallDelayed(&Record, 0, 0.0f, &none, 0.0f, &Cleanup, 3);
    DestroySingleObject(target);
    target = nullptr;
    NextFrame(1.0);
    EXPECT_EQ(Pass(3), Names());
    EXPECT_EQ(gone.cleanups, 1);
    EXPECT_EQ(none.cleanups, 1);
    EXPECT_EQ(calls->GetQueueSize(), 0u);

    // Whatever is left runs its clean-up when the manager clears.
    calls->CallDelayed(&Record, time->GetInstanceID(), 5.0f, &pending, 0.0f, &Cleanup, 3);
    calls->ClearAll();
    EXPECT_EQ(pending.cleanups, 1);
}
