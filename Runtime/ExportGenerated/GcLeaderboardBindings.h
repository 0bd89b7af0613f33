#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/ExportGenerated/GameCenterRecords.h"

// The internal calls of KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard. The game service
// lives in the shell, which installs its operations here; without them nothing loads.

// One score as the managed GcScoreData receives it.
typedef GameCenterScoreValues GcLeaderboardScoreRecord;

// Calls the managed handle's SetScores, SetLocalScore, SetMaxRange and SetTitle; any thread (it
// attaches itself). The managed object is held weakly.
class GcLeaderboardManagedTarget
{
public:
    virtual ~GcLeaderboardManagedTarget() {}
    virtual void SetScores(const std::vector<GcLeaderboardScoreRecord>& scores) = 0;
    virtual void SetLocalScore(const GcLeaderboardScoreRecord& score) = 0;
    virtual void SetMaxRange(uint32_t maxRange) = 0;
    virtual void SetTitle(const std::string& title) = 0;
};

// The service answers an opaque native leaderboard; dispose is called once for it, after which
// the service must not use the target any more.
struct GcLeaderboardServices
{
    void* (*loadScores)(GcLeaderboardManagedTarget* target, const std::string& category, int from, int count, int playerScope, int timeScope);
    void* (*loadScoresWithUsers)(GcLeaderboardManagedTarget* target, const std::string& category, int timeScope, const std::vector<std::string>& userIDs);
    bool (*isLoading)(void* leaderboard);
    void (*dispose)(void* leaderboard);
};
// Null (or a table with a null entry) removes them.
void SetGcLeaderboardServices(const GcLeaderboardServices* services);

bool RegisterGcLeaderboardBindings();
// Adds the registration once; call before the runtime starts.
void AddGcLeaderboardBindingsRegistration();
