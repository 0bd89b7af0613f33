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
    m_Pending.clear();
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
    std::thread worker([this, &ran] {
        for (;;)
        {
            std::function<void()> next;
            {
                std::lock_guard<std::recursive_mutex> guard(lock);
                if (m_Pending.empty())
                    return;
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
