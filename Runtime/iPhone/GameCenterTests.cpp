/*
 * Drives the Game Center functions against a platform object whose answers, errors and pending
 * completions the tests set directly. Requests leave completions with the platform; running these
 * queues callbacks, and dispatching hands the callbacks to a recorder that writes each one as a
 * line of text. Tests compare those lines, the captured console output and the platform's own
 * record of requests. The fixture resets all of this shared state around each test, and the last
 * test checks lock order in a child process.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>
#include "Platform/Shell/PlatformSettings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/GameCenter.h"

using Platform::GameKitPlatform;

namespace
{
// Guards the two recordings below, since calls and console output can come from completion threads
// as well as the test's own.
std::mutex s_Lock;
// One shared list for managed calls and leaderboard updates, so their order relative to each other
// can be checked too.
std::vector<std::string> s_Calls;
std::string s_Console;

void Record(const std::string& call)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_Calls.push_back(call);
}

// Formats before taking the lock. A message longer than 1023 characters is cut, not overrun.
void ConsoleHook(int, const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    std::lock_guard<std::mutex> guard(s_Lock);
    s_Console += text;
}

// Writes each managed call as text: arguments in round brackets, lists as their length in square
// brackets. An empty achievement list reads as AchievementCallbackWrapper[0].
class RecordingCalls : public GameCenterManagedCalls
{
public:
    void Call(const char* method, int32_t argument) override
    {
        // The no-argument marker prints as empty brackets, which keeps it distinct from a real
        // argument of 0.
        Record(std::string(method) + (argument == kGameCenterNoArgument ? "()" : "(" + std::to_string(argument) + ")"));
        // Runs after the call is recorded and with s_Lock released, so the hook may itself cause
        // more recording.
        if (onCall)
            onCall(method);
    }
    void CallWithProfile(const char* method, const GcUserProfile& r, int32_t i) override
    {
        // A friend Ann with id A and no image at index 0 reads as SetFriends(Ann|A|1|null,0).
        Record(std::string(method) + "(" + r.userName + "|" + r.userID + "|" + std::to_string(r.isFriend) + "|" +
            (r.image ? "image" : "null") + "," + std::to_string(i) + ")");
    }
    void CallWithImage(const char* method, const GameCenterImagePtr& image, int32_t i) override
    {
        // Images are compared by size alone, which is enough to tell a 96 x 96 photo from the
        // blank 76 x 76 one.
        Record(std::string(method) + "(" + (image ? std::to_string(image->width) + "x" + std::to_string(image->height) : "null") +
            "," + std::to_string(i) + ")");
    }
    void CallWithDescription(const char* method, const GcAchievementDescription& r, int32_t i) override
    {
        Record(std::string(method) + "(" + r.identifier + "," + std::to_string(i) + ")");
    }
    void CallWithAchievements(const char* method, const std::vector<GcAchievement>& r) override
    {
        Record(std::string(method) + "[" + std::to_string(r.size()) + "]");
    }
    void CallWithScores(const char* method, const std::vector<GcScore>& r) override
    {
        Record(std::string(method) + "[" + std::to_string(r.size()) + "]");
    }
    // Empty unless a test sets it. Only the plain Call above invokes it; the record and list calls
    // do not.
    std::function<void(const char*)> onCall;
};

// Receives what a leaderboard load delivers. Tests keep it on their stack, so they settle the load
// before leaving.
class RecordingLeaderboard : public GcLeaderboardTarget
{
public:
    void SetScores(const std::vector<GcScore>& s) override { Record("SetScores[" + std::to_string(s.size()) + "]"); }
    void SetLocalScore(const GcScore& s) override { Record("SetLocalScore(" + s.playerID + ")"); }
    void SetMaxRange(uint32_t m) override { Record("SetMaxRange(" + std::to_string(m) + ")"); }
    void SetTitle(const std::string& t) override { Record("SetTitle(" + t + ")"); }
};

class GameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::ResetPlatformSettings();
        // Switched on after the settings reset, so tests start on a device that supports Game
        // Center; the authentication test turns it off itself.
        Platform::GetPlatformSettings().capabilities["GameKit"] = true;
        GameKitPlatform::Get().Reset();
        ResetGameCenterState();
        ClearGameCenterCallbackQueue();
        SetGameCenterManagedCalls(&calls);
        m_PreviousHook = GetConsoleOutputHook();
        SetConsoleOutputHook(&ConsoleHook);
        std::lock_guard<std::mutex> guard(s_Lock);
        // Cleared last, so nothing printed or called during the resets above counts towards the
        // test.
        s_Calls.clear();
        s_Console.clear();
    }
    void TearDown() override
    {
        // Completions still pending run first, while the recorder and console hook are in place to
        // receive them.
        GameKitPlatform::Get().RunCompletions();
        SetConsoleOutputHook(m_PreviousHook);
        // The recorder is a member of this fixture and dies with it, so the pointer must not stay
        // registered.
        SetGameCenterManagedCalls(nullptr);
        ClearGameCenterCallbackQueue();
        GameKitPlatform::Get().Reset();
        ResetGameCenterState();
        Platform::ResetPlatformSettings();
    }
    // Completions on a worker thread, then frames until the queue is empty.
    void Settle()
    {
        GameKitPlatform::Get().RunCompletions();
        // Looks at the count again each time round, so callbacks queued by a dispatched callback
        // are delivered too.
        while (GetQueuedGameCenterCallbackCount() > 0)
            DispatchNextGameCenterCallback();
    }
    // Returns a copy made under the lock, so the caller can compare it while other threads go on
    // recording.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        return s_Calls;
    }
    std::string Console()
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        return s_Console;
    }
    // Makes an error for the platform to answer with. The description is the text that ends up in
    // the console messages.
    static Platform::GKErrorPtr Error(const char* text, int code = 2)
    {
        Platform::GKErrorPtr e = std::make_shared<Platform::GKError>();
        e->description = text;
        e->code = code;
        return e;
    }

    RecordingCalls calls;
    ConsoleOutputHook m_PreviousHook = nullptr;
};

typedef std::vector<std::string> Strings;
}

TEST_F(GameCenterTest, QueueHandsOutOneEntryPerFrameInOrderAndCallsOutsideTheLock)
{
    QueueGameCenterCallback("First", 1);
    std::thread producer([] { QueueGameCenterCallbackNoArgument("Second"); });
    // Joined before the first dispatch, which fixes Second as the second entry; the test is about
    // queue order, not about a race.
    producer.join();
    // Only First queues more work. Without the check, FromWorker would queue another copy of
    // itself when dispatched.
    calls.onCall = [](const char* method) {
        if (std::string(method) != "First")
            return;
        // A callback that waits on a completion queued from another thread.
        std::thread other([] { QueueGameCenterCallback("FromWorker", 7); });
        // If the dispatch held the queue's lock during the call, the worker could not add its
        // entry and this join would never return.
        other.join();
    };
    DispatchNextGameCenterCallback();
    EXPECT_EQ(Strings({"First(1)"}), Calls());
    DispatchNextGameCenterCallback();
    DispatchNextGameCenterCallback();
    // Three entries were queued in all, so this fourth dispatch meets an empty queue and must do
    // nothing.
    DispatchNextGameCenterCallback();
    EXPECT_EQ(Strings({"First(1)", "Second()", "FromWorker(7)"}), Calls());
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
}

TEST_F(GameCenterTest, Authentication)
{
    Platform::GetPlatformSettings().capabilities["GameKit"] = false;
    AuthenticateLocalUser();
    // No completions were run and nothing was dispatched: on an unsupported device the answer
    // comes within the call itself.
    EXPECT_EQ(Strings({"AuthenticateCallbackWrapper(0)"}), Calls());
    EXPECT_NE(std::string::npos, Console().find("Warning, GameCenter is not supported on this device\n"));
    EXPECT_EQ("", GetLocalUserName());

    ResetGameCenterState();
    Platform::GetPlatformSettings().capabilities["GameKit"] = true;
    GameKitPlatform::Get().authenticateError = Error("cancelled by user");
    AuthenticateLocalUser();
    Settle();
    EXPECT_NE(std::string::npos, Console().find("Failed to authenticate local user cancelled by user\n"));
    // Earlier answers stay in the recording, so just the last one is compared.
    EXPECT_EQ("AuthenticateCallbackWrapper(0)", Calls().back());

    GameKitPlatform::Get().authenticateError.reset();
    GameKitPlatform::Get().playerID = "G:1";
    AuthenticateLocalUser();
    // Runs the completions without dispatching, unlike Settle, so the entry can be seen waiting in
    // the queue.
    GameKitPlatform::Get().RunCompletions();
    ASSERT_EQ(1u, GetQueuedGameCenterCallbackCount()) << "queued after the photo, not called";
    DispatchNextGameCenterCallback();
    EXPECT_EQ("AuthenticateCallbackWrapper(1)", Calls().back());
    EXPECT_NE(std::string::npos, Console().find("User authenticated (>iOS5)\n"));
    EXPECT_TRUE(IsLocalUserAuthenticated());
    EXPECT_EQ("", GetLocalUserName()) << "a missing alias is empty, not null";
    EXPECT_EQ("G:1", GetLocalUserID());
    EXPECT_EQ(96, GetLocalUserImage()->width);

    // Twice: answered at once without the platform.
    int requests = GameKitPlatform::Get().authenticateRequests;
    AuthenticateLocalUser();
    EXPECT_EQ(requests, GameKitPlatform::Get().authenticateRequests);
    EXPECT_EQ("AuthenticateCallbackWrapper(1)", Calls().back());
    // Nothing was handed to the platform, so no second answer can follow later.
    EXPECT_EQ(0u, GameKitPlatform::Get().PendingCount());
}

TEST_F(GameCenterTest, FriendsAndUsers)
{
    LoadFriends();
    // Like the unsupported device, a missing login is answered within the call, with 0.
    EXPECT_EQ(Strings({"FriendsCallbackWrapper(0)"}), Calls());
    EXPECT_NE(std::string::npos, Console().find("Must authenticate first\n"));

    // Sets the platform's state directly, which skips the login and the callback it would record.
    GameKitPlatform::Get().authenticated = true;
    GameKitPlatform::Get().friendsError = Error("offline");
    s_Calls.clear();
    LoadFriends();
    Settle();
    // The failed load still triggers the callback, and with the same argument 1 as a successful
    // one, so a script waiting for it is not left hanging.
    EXPECT_EQ(Strings({"TriggerFriendsCallbackWrapper(1)"}), Calls()) << "no ClearFriends without an id list";

    s_Calls.clear();
    // An empty list of ids still clears the users and triggers the callback. The friends error set
    // above is still in place and has no effect on this load.
    LoadUsers({});
    Settle();
    EXPECT_EQ(Strings({"ClearUsers(0)", "TriggerUsersCallbackWrapper()"}), Calls());

    GameKitPlatform::Get().friendsError.reset();
    GameKitPlatform::Get().friendIDs = {"A", "B"};
    Platform::GKPlayer a, b;
    a.alias = "Ann";
    a.playerID = "A";
    a.isFriend = true;
    b.playerID = "B";
    b.isFriend = true;
    b.hasPhoto = false;
    GameKitPlatform::Get().players = {a, b};
    // Applies to the photo request for A. B has no photo at all, so the two friends reach
    // different fallbacks.
    GameKitPlatform::Get().photoError = Error("no photo", 3);
    s_Calls.clear();
    LoadFriends();
    Settle();
    Strings got = Calls();
    // Fatal on a mismatch, since the lines below index into the list.
    ASSERT_EQ(6u, got.size());
    EXPECT_EQ("ClearFriends(2)", got[0]);
    // Profiles come first with a null image and the images follow in calls of their own, tied to
    // the profile by the index at the end.
    EXPECT_EQ("SetFriends(Ann|A|1|null,0)", got[1]);
    EXPECT_EQ("SetFriends(|B|1|null,1)", got[2]);
    // A's photo came with an error (cached photo used); B has none, so a blank 76 x 76 one.
    EXPECT_EQ("SetFriendImage(96x96,0)", got[3]);
    EXPECT_EQ("SetFriendImage(76x76,1)", got[4]);
    EXPECT_EQ("TriggerFriendsCallbackWrapper(1)", got[5]);
    EXPECT_NE(std::string::npos, Console().find("The user probably does not have a profile photo set up\n"));
    EXPECT_NE(std::string::npos, Console().find("Using cached image\n"));

    Platform::GetPlatformSettings().systemVersion = "4.3";
    s_Calls.clear();
    LoadUsers({"A"});
    Settle();
    // On this system version the image is already part of the profile, so there is no separate
    // image call before the trigger.
    EXPECT_EQ(Strings({"ClearUsers(1)", "SetUser(Ann|A|1|image,0)", "TriggerUsersCallbackWrapper()"}), Calls());
    EXPECT_EQ(76, CreateBlankUserImage()->width);
    EXPECT_EQ(5, CreateBlankUserImage()->format);
}

TEST_F(GameCenterTest, AchievementProgressFollowsTheCache)
{
    // The cache cannot be filled: the waiting script still gets an answer.
    GameKitPlatform::Get().achievementsError = Error("offline");
    // The first report has to load the player's achievements before it can compare progress, and
    // that load fails here.
    ReportProgress("ach.a", 10.0);
    Settle();
    EXPECT_NE(std::string::npos, Console().find("Failed to populate achievement cache\n"));
    EXPECT_EQ(Strings({"ProgressCallbackWrapper(0)"}), Calls());
    // Without a filled cache nothing is sent to the platform, so progress that may already be
    // higher there is not reported over.
    EXPECT_TRUE(GameKitPlatform::Get().reportedAchievements.empty());

    GameKitPlatform::Get().achievementsError.reset();
    Platform::GKAchievement cached;
    cached.identifier = "ach.a";
    cached.percentComplete = 60.0;
    GameKitPlatform::Get().achievements = {cached};
    s_Calls.clear();
    // With the error gone the cache fills now and holds 60. As 50 is lower, the report is answered
    // with 0 and not sent.
    ReportProgress("ach.a", 50.0);
    Settle();
    EXPECT_NE(std::string::npos, Console().find("Adding to cache ach.a - 60.000000\n"));
    EXPECT_NE(std::string::npos, Console().find("Already reported ach.a\n"));
    EXPECT_EQ(Strings({"ProgressCallbackWrapper(0)"}), Calls());
    EXPECT_TRUE(GameKitPlatform::Get().reportedAchievements.empty());

    SetShowDefaultAchievementBanner(true);
    s_Calls.clear();
    ReportProgress("ach.a", 80.0);
    ReportProgress("ach.new", 100.0);
    // The cache takes a new value when the report is made, not when the platform confirms it. This
    // repeat finds 100 already stored although no completion has run yet.
    ReportProgress("ach.new", 100.0);
    Settle();
    // The repeated 100 is answered at once; the two reports answer when the platform completes.
    EXPECT_EQ(Strings({"ProgressCallbackWrapper(0)", "ProgressCallbackWrapper(1)", "ProgressCallbackWrapper(1)"}), Calls());
    // Three reports were made but two sent: 80 is above the cached 60, and ach.new was not cached
    // before its first 100.
    ASSERT_EQ(2u, GameKitPlatform::Get().reportedAchievements.size());
    EXPECT_EQ(80.0, GameKitPlatform::Get().reportedAchievements[0].percentComplete);
    EXPECT_TRUE(GameKitPlatform::Get().reportedAchievements[1].showsCompletionBanner);
    EXPECT_NE(std::string::npos, Console().find("Reporting achievement ach.new, with 100.000000\n"));

    s_Calls.clear();
    GameKitPlatform::Get().achievementsError = Error("gone");
    LoadAchievements();
    ResetAllAchievements();
    Settle();
    // A failed load gives the script an empty list instead of no answer. The reset does not depend
    // on that error and answers 1.
    EXPECT_EQ(Strings({"AchievementCallbackWrapper[0]", "TriggerResetAchievementCallback(1)"}), Calls());
}

TEST_F(GameCenterTest, DescriptionImagesTriggerOnceWhenAllArrived)
{
    Platform::GKAchievementDescription d;
    GameKitPlatform::Get().descriptions = {d, d, d};
    GameKitPlatform::Get().descriptions[0].identifier = "one";
    GameKitPlatform::Get().descriptions[1].identifier = "two";
    // The middle image fails, so a failure in between must count as arrived; otherwise the final
    // trigger would never come.
    GameKitPlatform::Get().descriptions[1].imageFails = true;
    GameKitPlatform::Get().descriptions[2].identifier = "three";
    LoadAchievementDescriptions();
    Settle();
    // The whole list is compared, which also proves that the trigger appears once and after both
    // images. Index 1 gets a description but no image call.
    EXPECT_EQ(Strings({"ClearAchievementDescriptions(3)", "SetAchievementDescription(one,0)", "SetAchievementDescription(two,1)",
        "SetAchievementDescription(three,2)", "SetAchievementDescriptionImage(64x64,0)", "SetAchievementDescriptionImage(64x64,2)",
        "TriggerAchievementDescriptionCallback()"}), Calls());
    EXPECT_NE(std::string::npos, Console().find("Failed to load achievement image nr 1\n"));
}

TEST_F(GameCenterTest, ScoresAndLeaderboards)
{
    Platform::GKScore score;
    score.category = "board";
    // Too large for 32 bits, so a narrowing conversion on the way into the record would change it.
    score.value = 1234567890123LL;
    score.date = 1700000000.9;
    score.formattedValue = "1,234";
    score.playerID = "P1";
    score.rank = 3;
    GcScore record = FillScoreData(score);
    EXPECT_EQ(1234567890123LL, record.value);
    // The fraction is cut off, not rounded: 1700000000.9 becomes 1700000000.
    EXPECT_EQ(1700000000, record.date);
    EXPECT_EQ(3, record.rank);

    GameKitPlatform::Get().scores = {score, score};
    GameKitPlatform::Get().maxRange = 250;
    GameKitPlatform::Get().leaderboardTitle = "Best";
    RecordingLeaderboard target;
    GameCenterLeaderboardHandle* handle = LoadLeaderboardScoresWithUsers(&target, "board", 1, {"P1", "P2"});
    // The completion has not run yet, so the handle must still say it is loading.
    EXPECT_TRUE(IsLeaderboardLoading(handle));
    Settle();
    EXPECT_FALSE(IsLeaderboardLoading(handle));
    // Refers into the platform's list, so it is read here before the next load adds to that list.
    const Platform::GKLeaderboard& asked = GameKitPlatform::Get().loadedLeaderboards.back();
    EXPECT_EQ(1, asked.rangeFrom);
    EXPECT_EQ(10, asked.rangeCount);
    EXPECT_EQ(0, asked.playerScope);
    EXPECT_EQ(1, asked.timeScope);
    // The callback comes last, when the target already has its scores, range and title. No local
    // score exists yet, so SetLocalScore is missing.
    EXPECT_EQ(Strings({"SetScores[2]", "SetMaxRange(250)", "SetTitle(Best)", "LeaderboardCallbackWrapper(1)"}), Calls());
    EXPECT_NE(std::string::npos, Console().find("No local player score found\n"));
    DisposeLeaderboard(handle);
    // Disposing also clears the caller's handle, so a stale pointer is not left behind.
    EXPECT_EQ(nullptr, handle);

    s_Calls.clear();
    GameKitPlatform::Get().localScore = std::make_shared<Platform::GKScore>(score);
    handle = LoadLeaderboardScores(&target, "board", 5, 20, 1, 0);
    Settle();
    EXPECT_EQ(5, GameKitPlatform::Get().loadedLeaderboards.back().rangeFrom);
    // The local score now arrives between the list of scores and the range.
    EXPECT_EQ(Strings({"SetScores[2]", "SetLocalScore(P1)", "SetMaxRange(250)", "SetTitle(Best)", "LeaderboardCallbackWrapper(1)"}), Calls());
    DisposeLeaderboard(handle);

    s_Calls.clear();
    GameKitPlatform::Get().scoresError = Error("offline");
    LoadScores("board");
    handle = LoadLeaderboardScores(&target, "board", 1, 10, 0, 2);
    ReportScore(5, "board");
    Settle();
    // Two leaderboards were loaded above, so index 2 is the one made by LoadScores.
    EXPECT_EQ(1, GameKitPlatform::Get().loadedLeaderboards[2].rangeCount) << "a platform-mode load asks for (1, 1)";
    // A failed leaderboard load answers 0 and leaves the target untouched. Reporting a score does
    // not depend on the load error and answers 1.
    EXPECT_EQ(Strings({"ScoreLoaderCallbackWrapper[0]", "LeaderboardCallbackWrapper(0)", "ScoreCallbackWrapper(1)"}), Calls());
    DisposeLeaderboard(handle);
}

namespace
{
// Arms the pause for one message. The hook swaps it back to false, so later console output passes
// without delay.
std::atomic<bool> s_PauseReport(false);

// Runs while ReportProgress holds the Game Center state lock: a second thread asks whether the
// user is authenticated, and the report goes on once that thread holds the platform lock (or
// after a while, when it never takes it first).
void PauseInsideReport(int, const char* format, va_list)
{
    // Compares the 11 characters of the prefix first, so other messages do not use up the armed
    // pause.
    if (std::strncmp(format, "Looking for", 11) != 0 || !s_PauseReport.exchange(false))
        return;
    // Detached, since this thread may have to wait for the state lock held by the caller; joining
    // it here could block both.
    std::thread([] { IsLocalUserAuthenticated(); }).detach();
    std::recursive_mutex& platformLock = GameKitPlatform::Get().lock;
    // At most 200 rounds of at least a millisecond, so the report also continues when the other
    // thread never takes the platform lock.
    for (int i = 0; i < 200; ++i)
    {
        // Failing to get the lock means another thread holds it, which is the moment the test
        // wants the report to go on.
        if (!platformLock.try_lock())
            break;
        platformLock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
} // namespace

// Two threads taking the state lock and the platform lock in opposite orders would each wait for
// the other. The hook sets up that meeting on purpose, and a deadlock becomes a failed test
// instead of a hung run.
TEST_F(GameCenterTest, AuthenticationQueriesAndAProgressReportTakeTheLocksInOneOrder)
{
    // The child starts threads: a fresh process, not a fork of this threaded one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameKitPlatform::Get().authenticated = true;
    // Fills the achievement cache beforehand, so the report in the child can go straight to
    // comparing and sending.
    LoadAchievements();
    Settle();
    // A deadlocked child is ended by the alarm signal after five seconds, which is not an exit
    // with code 0. A normal finish gives 0 only if exactly one report reached the platform.
    EXPECT_EXIT(
        {
            alarm(5);
            SetConsoleOutputHook(&PauseInsideReport);
            s_PauseReport = true;
            std::thread reporter([] { ReportProgress("ach.locks", 40.0); });
            reporter.join();
            EXPECT_TRUE(IsLocalUserAuthenticated());
            exit(GameKitPlatform::Get().reportedAchievements.size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
