#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the native Game Center side hands to the managed GameCenterPlatform. Names and ids are
// never null: a missing one is "".
struct GameCenterImage
{
    int width = 0, height = 0, format = 0;
    std::vector<uint8_t> png;
};
typedef std::shared_ptr<GameCenterImage> GameCenterImagePtr;

struct GcUserProfile
{
    std::string userName, userID;
    int32_t isFriend = 0;
    GameCenterImagePtr image;
};

struct GcAchievementDescription
{
    std::string identifier, title;
    GameCenterImagePtr image;
    std::string achievedDescription, unachievedDescription;
    int32_t hidden = 0, points = 0;
};

struct GcAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    int32_t completed = 0, hidden = 0;
    int32_t lastReportedDate = 0; // seconds since 1970, truncated
};

struct GcScore
{
    std::string category;
    int64_t value = 0;
    int32_t date = 0;
    std::string formattedValue, playerID;
    int32_t rank = 0;
};

enum { kGameCenterNoArgument = -1000 };

// The static methods of the managed GameCenterPlatform, by name. The scripting side installs
// the real one; it attaches the calling thread to the runtime for calls off the main thread.
class GameCenterManagedCalls
{
public:
    virtual ~GameCenterManagedCalls() {}
    // argument kGameCenterNoArgument: the method takes none.
    virtual void Call(const char* method, int32_t argument) = 0;
    virtual void CallWithProfile(const char* method, const GcUserProfile& record, int32_t index) = 0;
    virtual void CallWithImage(const char* method, const GameCenterImagePtr& image, int32_t index) = 0;
    virtual void CallWithDescription(const char* method, const GcAchievementDescription& record, int32_t index) = 0;
    virtual void CallWithAchievements(const char* method, const std::vector<GcAchievement>& records) = 0;
    virtual void CallWithScores(const char* method, const std::vector<GcScore>& records) = 0;
};

// Null: calls are dropped.
void SetGameCenterManagedCalls(GameCenterManagedCalls* calls);
GameCenterManagedCalls* GetGameCenterManagedCalls();

void CallGameCenterPlatform(const char* method, int32_t argument);

// The callback queue: first in, first out; producers on any thread, one entry handed out per
// frame on the main thread. The entry is taken under the lock and called outside it, so a
// callback may wait on other completions or queue new entries.
void QueueGameCenterCallback(const char* method, int32_t argument);
void QueueGameCenterCallbackNoArgument(const char* method);
void DispatchNextGameCenterCallback();
size_t GetQueuedGameCenterCallbackCount();
void ClearGameCenterCallbackQueue();
