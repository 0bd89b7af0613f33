/*
 * Holds the simulated service's answers, request records and queued completions in one shared
 * object guarded by one recursive lock. Completions wait in a queue until a test runs them on a
 * worker thread, which takes them in posting order. Screens are shown one at a time and leave a
 * text trail in screenEvents.
 */
#include "Platform/Shell/GameKitPlatform.h"

#include <thread>
#include "Platform/Shell/PlatformSettings.h"

namespace Platform
{
GameKitPlatform& GameKitPlatform::Get()
{
    static GameKitPlatform platform;
    return platform;
}

bool GameKitPlatform::IsPresent() { return HasCapability("GameKit"); }

void GameKitPlatform::Reset()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    authenticated = underage = false;
    alias.clear();
    playerID.clear();
    authenticateError.reset();
    friendIDsAbsent = false;
    friendIDs.clear();
    friendsError.reset();
    players.clear();
    playersError.reset();
    playersAbsent = false;
    photoError.reset();
    photoAbsent = false;
    achievements.clear();
    achievementsError.reset();
    descriptions.clear();
    descriptionsError.reset();
    reportError.reset();
    resetError.reset();
    scores.clear();
    localScore.reset();
    maxRange = 0;
    leaderboardTitle.clear();
    scoresError.reset();
    reportedAchievements.clear();
    reportedScores.clear();
    loadedLeaderboards.clear();
    authenticateRequests = achievementLoads = resets = 0;
    presentedScreen.reset();
    screenEvents.clear();
    // Completions still queued are dropped without being run.
    m_Pending.clear();
}

bool GameKitPlatform::PresentScreen(const GKScreenPtr& screen, bool animated)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!screen || presentedScreen)
        return false;
    presentedScreen = screen;
    std::string what = screen->kind == GKScreen::kAchievements ? "achievements" : "leaderboard";
    // A leaderboard with category "x" and time scope 2, shown animated, gives "present leaderboard
    // x 2 animated".
    if (screen->kind == GKScreen::kLeaderboard && screen->hasCategory)
        what += " " + screen->category + " " + std::to_string(screen->timeScope);
    screenEvents.push_back("present " + what + (animated ? " animated" : ""));
    return true;
}

void GameKitPlatform::DismissScreen(bool animated)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    presentedScreen.reset();
    screenEvents.push_back(std::string("dismiss") + (animated ? " animated" : ""));
}

bool GameKitPlatform::ClosePresentedScreen()
{
    // The callback is copied under the lock and called after it is released. The copy also stays
    // valid if the callback dismisses the screen. Closing does not clear presentedScreen itself;
    // DismissScreen does.
    std::function<void()> didFinish;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (!presentedScreen)
            return false;
        didFinish = presentedScreen->didFinish;
    }
    if (didFinish)
        didFinish();
    return true;
}

void GameKitPlatform::Post(std::function<void()> completion)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    m_Pending.push_back(std::move(completion));
}

size_t GameKitPlatform::PendingCount()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return m_Pending.size();
}

int GameKitPlatform::RunCompletions()
{
    int ran = 0;
    // The caller must not hold the lock here: the worker needs it, and the join below would then
    // wait forever.
    std::thread worker([this, &ran] {
        for (;;)
        {
            std::function<void()> next;
            {
                std::lock_guard<std::recursive_mutex> guard(lock);
                if (m_Pending.empty())
                    return;
                // The entry leaves the queue before it runs, so a completion may post another,
                // which this loop picks up too.
                next = std::move(m_Pending.front());
                m_Pending.erase(m_Pending.begin());
            }
            next();
            ++ran;
        }
    });
    worker.join();
    return ran;
}
}
