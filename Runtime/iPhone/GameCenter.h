#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Shell/GameKitPlatform.h"
#include "Runtime/iPhone/GameCenterCallbackQueue.h"

// The native Game Center side over the platform's game service: the local player, friends and
// users, achievements with their progress cache, scores and leaderboards. Results reach the
// managed side through GameCenterManagedCalls, at once or through the callback queue.

struct GameCenterLocalUser
{
    bool supported = false;
    GameCenterImagePtr userImage;
    // The image is the blank made before authentication; later calls reuse it.
    bool userImageIsPlaceholder = false;
};
GameCenterLocalUser& GetGameCenterLocalUser();

void AuthenticateLocalUser();
bool IsLocalUserAuthenticated();
std::string GetLocalUserName();
std::string GetLocalUserID();
bool IsLocalUserUnderage();
GameCenterImagePtr GetLocalUserImage();
void LoadFriends();
void LoadUsers(const std::vector<std::string>& userIDs);

// 76 x 76, texture format 5.
GameCenterImagePtr CreateBlankUserImage();
GameCenterImagePtr TextureFromPlatformImage(const Platform::GKPhoto& photo);
GameCenterImagePtr ImageFromPhotoResult(const Platform::GKPhotoPtr& photo, const Platform::GKErrorPtr& error);

void LoadAchievementDescriptions();
void LoadAchievements();
void ReportProgress(const std::string& identifier, double percent);
void ResetAllAchievements();
void SetShowDefaultAchievementBanner(bool show);
void ReportScore(int64_t score, const std::string& category);
void LoadScores(const std::string& category);

// The instance methods of the managed GcLeaderboard that a load fills.
class GcLeaderboardTarget
{
public:
    virtual ~GcLeaderboardTarget() {}
    virtual void SetScores(const std::vector<GcScore>& scores) = 0;
    virtual void SetLocalScore(const GcScore& score) = 0;
    virtual void SetMaxRange(uint32_t maxRange) = 0;
    virtual void SetTitle(const std::string& title) = 0;
};

// The managed object a load fills; cleared when the handle is disposed, so a completion that
// arrives later fills nothing.
struct GcLeaderboardTargetSlot
{
    std::mutex lock;
    GcLeaderboardTarget* target = nullptr;
};

struct GameCenterLeaderboardHandle
{
    Platform::GKLeaderboardPtr leaderboard;
    std::shared_ptr<GcLeaderboardTargetSlot> slot;
};

GameCenterLeaderboardHandle* LoadLeaderboardScores(GcLeaderboardTarget* target, const std::string& category, int from,
    int count, int playerScope, int timeScope);
// Always the range (1, 10) and player scope 0.
GameCenterLeaderboardHandle* LoadLeaderboardScoresWithUsers(GcLeaderboardTarget* target, const std::string& category,
    int timeScope, const std::vector<std::string>& userIDs);
bool IsLeaderboardLoading(const GameCenterLeaderboardHandle* handle);
void DisposeLeaderboard(GameCenterLeaderboardHandle*& handle);

GcScore FillScoreData(const Platform::GKScore& score);

// Forgets the local user, the achievement cache and the counters (tests).
void ResetGameCenterState();
