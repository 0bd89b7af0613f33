/*
 * Carries Game Center requests from scripts to GameKitPlatform and brings the answers back. A
 * request typically posts a job; the job copies results out under the platform lock, converts them
 * to Gc records, and hands them over through the managed calls or a queued callback.
 * GameCenterState keeps what outlives a single request: the local user, the achievement cache and
 * the counters that tell when a batch of images is complete. Where both locks are needed, the
 * state lock is taken before the platform lock. Leaderboard loads also write into a caller's
 * target, which DisposeLeaderboard can detach while a load is still pending.
 */
#include "Runtime/iPhone/GameCenter.h"

#include <map>
#include <memory>
#include <mutex>
#include "Platform/Shell/Device.h"
#include "Platform/Shell/PlatformValue.h"
#include "Runtime/Utilities/LogAssert.h"

using Platform::GameKitPlatform;
using Platform::GKErrorPtr;

namespace
{
// Everything below the lock is guarded by it. It has to be recursive because holders call
// functions that lock again: GetLocalUserImage, for one, calls GetGameCenterLocalUser while
// holding it.
struct GameCenterState
{
    std::recursive_mutex lock;
    // Set once the support check has run, so the check and its warning happen once until
    // ResetGameCenterState clears the flag.
    bool userCreated = false;
    GameCenterLocalUser user;
    // Photo jobs finished so far in the current batch; the job that brings it up to the batch size
    // sets it back to zero. imageCounter does the same for achievement images.
    int photoCounter = 0;
    int imageCounter = 0;
    // Kept apart from cache.empty(), because a player without achievements has a loaded but empty
    // cache, and ReportProgress must not load it again on each call.
    bool hasCache = false;
    // Keyed by achievement identifier. ReportProgress raises the percentage in place through the
    // shared pointer.
    std::map<std::string, Platform::GKAchievementPtr> cache;
    bool showDefaultBanner = false;
};

GameCenterState& State()
{
    static GameCenterState state;
    return state;
}

bool SystemAtLeast(const char* version)
{
    // An equal version counts as enough, so a system at exactly 5.0 takes the 5.0 paths.
    return Platform::CompareVersionStrings(Platform::Device::Current().GetSystemVersion(), version) >= 0;
}

// May be null, so each use tests it first. It is looked up anew at each use, so a late job goes to
// whatever calls are installed at that moment.
GameCenterManagedCalls* Calls() { return GetGameCenterManagedCalls(); }

// Condition 1 means the friends list, and anything else an ordinary user list. The friends
// callback takes a number, here a fixed 1, while the users callback takes none.
void TriggerUsersCallback(int condition)
{
    if (condition == 1)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallbackNoArgument("TriggerUsersCallbackWrapper");
}

// The result points into the platform's own list, so the caller must hold the platform lock for as
// long as it uses it. The first match wins, and an unknown id gives null.
const Platform::GKPlayer* FindPlayer(const std::string& id)
{
    for (const Platform::GKPlayer& p : GameKitPlatform::Get().players)
        if (p.playerID == id)
            return &p;
    return nullptr;
}

// The platform's photo load for one player: its completion gets the photo or an error.
void LoadPhoto(const std::string& playerID, std::function<void(Platform::GKPhotoPtr, GKErrorPtr)> completion)
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    // The id and the completion are captured by value, since the job can run after this function
    // has returned.
    gk.Post([playerID, completion] {
        GameKitPlatform& platform = GameKitPlatform::Get();
        Platform::GKPhotoPtr photo;
        GKErrorPtr error;
        {
            std::lock_guard<std::recursive_mutex> guard(platform.lock);
            // Error and photo are read independently, so the completion can receive both, one of
            // them or neither; ImageFromPhotoResult sorts out the cases.
            error = platform.photoError;
            const Platform::GKPlayer* player = FindPlayer(playerID);
            // For the local player photoAbsent decides, even if the player is not in the list.
            // Anyone else must be listed and have a photo.
            bool hasPhoto = playerID == platform.playerID ? !platform.photoAbsent : (player != nullptr && player->hasPhoto);
            if (hasPhoto)
            {
                photo = std::make_shared<Platform::GKPhoto>();
                // Only the local player can have a photo without being listed, and then 96 x 96 is
                // used.
                photo->width = player != nullptr ? player->photoWidth : 96;
                photo->height = player != nullptr ? player->photoHeight : 96;
            }
        }
        // Called after the platform lock is released, because completions take the state lock, and
        // taking it under the platform lock would reverse the lock order and could deadlock.
        completion(photo, error);
    });
}

// Hands over the list in a fixed order: the clearing call with the count, the profiles by index,
// and on 5.0 and later the photos as they arrive. The closing callback comes once the last photo
// job is done.
void ProcessUsers(const std::vector<Platform::GKPlayer>& players, int condition)
{
    int n = int(players.size());
    CallGameCenterPlatform(condition == 1 ? "ClearFriends" : "ClearUsers", n);
    bool photos = SystemAtLeast("5.0");
    for (int i = 0; i < n; ++i)
    {
        GcUserProfile record;
        record.userName = players[size_t(i)].alias;
        record.userID = players[size_t(i)].playerID;
        record.isFriend = players[size_t(i)].isFriend ? 1 : 0;
        // Before 5.0 no photo is loaded, so the profile itself carries the blank image. From 5.0
        // on the profile goes out without one, and the image follows under the same index.
        if (!photos)
            record.image = CreateBlankUserImage();
        if (Calls() != nullptr)
            Calls()->CallWithProfile(condition == 1 ? "SetFriends" : "SetUser", record, i);
        if (photos)
        {
            LoadPhoto(record.userID, [i, n, condition](Platform::GKPhotoPtr photo, GKErrorPtr error) {
                GameCenterImagePtr image = ImageFromPhotoResult(photo, error);
                if (Calls() != nullptr)
                    Calls()->CallWithImage(condition == 1 ? "SetFriendImage" : "SetUserImage", image, i);
                bool all;
                {
                    std::lock_guard<std::recursive_mutex> guard(State().lock);
                    // With three players the jobs bring the counter to 1, 2 and 3; the third sees
                    // it equal n, zeroes it for the next batch and sends the closing callback. A
                    // failed photo counts as well, otherwise the callback would never come.
                    all = ++State().photoCounter == n;
                    if (all)
                        State().photoCounter = 0;
                }
                if (all)
                    TriggerUsersCallback(condition);
            });
        }
    }
    // In these cases no photo job exists to send the closing callback, so it is sent from here.
    if (n == 0 || !photos)
        TriggerUsersCallback(condition);
}

void LoadUsersWithCondition(const std::vector<std::string>* ids, int condition)
{
    // A null list means the ids could not be loaded. The waiting script still gets its callback,
    // but no clearing call and no profiles.
    if (ids == nullptr)
    {
        TriggerUsersCallback(condition);
        return;
    }
    // The list is copied before posting because LoadFriends passes the address of a local variable
    // that is gone when the job runs.
    std::vector<std::string> wanted = *ids;
    GameKitPlatform::Get().Post([wanted, condition] {
        GameKitPlatform& gk = GameKitPlatform::Get();
        std::vector<Platform::GKPlayer> found;
        GKErrorPtr error;
        bool absent;
        {
            std::lock_guard<std::recursive_mutex> guard(gk.lock);
            error = gk.playersError;
            absent = gk.playersAbsent;
            // Results keep the order of the ids asked for, and unknown ids are dropped. Asking for
            // a, b and c with b unknown gives a at index 0 and c at index 1, so an index counts
            // found players, not requested ids.
            for (const std::string& id : wanted)
                if (const Platform::GKPlayer* p = FindPlayer(id))
                    found.push_back(*p);
        }
        if (error || absent)
        {
            PrintConsole("Error while loading user list\n");
            TriggerUsersCallback(condition);
            return;
        }
        ProcessUsers(found, condition);
    });
}

GcAchievement FillAchievement(const Platform::GKAchievement& a)
{
    GcAchievement record;
    record.identifier = a.identifier;
    record.percentComplete = a.percentComplete;
    record.completed = a.IsCompleted() ? 1 : 0;
    record.hidden = a.hidden ? 1 : 0;
    // The conversion keeps whole units only; any fraction of the date is dropped.
    record.lastReportedDate = int32_t(a.lastReportedDate);
    return record;
}

// ReportProgress calls this while holding the state lock, so taking the platform lock here follows
// the lock order.
void Report(const Platform::GKAchievementPtr& achievement)
{
    PrintConsole("Reporting achievement %s, with %f\n", achievement->identifier.c_str(), achievement->percentComplete);
    // The platform's list gets a copy, so a later change to the cached achievement does not alter
    // what was reported.
    Platform::GKAchievement copy = *achievement;
    GameKitPlatform& gk = GameKitPlatform::Get();
    {
        std::lock_guard<std::recursive_mutex> guard(gk.lock);
        gk.reportedAchievements.push_back(copy);
    }
    gk.Post([] {
        GKErrorPtr error;
        {
            std::lock_guard<std::recursive_mutex> guard(GameKitPlatform::Get().lock);
            error = GameKitPlatform::Get().reportError;
        }
        QueueGameCenterCallback("ProgressCallbackWrapper", error ? 0 : 1);
    });
}

// A null handle selects the plain score loader, which answers with the list of records. With a
// handle the records go into the target, and the callback only says 1 or 0.
void LoadScoresInMode(const Platform::GKLeaderboardPtr& leaderboard, GameCenterLeaderboardHandle* handle)
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    {
        std::lock_guard<std::recursive_mutex> guard(gk.lock);
        // Set before the job is posted, so a caller asking right after the request sees the load
        // as running.
        leaderboard->loading = true;
        gk.loadedLeaderboards.push_back(*leaderboard);
    }
    // The handle may be disposed before the completion runs; the leaderboard and the slot travel.
    std::shared_ptr<GcLeaderboardTargetSlot> slot = handle != nullptr ? handle->slot : nullptr;
    // The mode is kept as a flag because the handle itself may be deleted by the time the job runs
    // and must not be looked at there.
    bool leaderboardMode = handle != nullptr;
    gk.Post([leaderboard, slot, leaderboardMode] {
        GameKitPlatform& platform = GameKitPlatform::Get();
        std::vector<Platform::GKScore> scores;
        GKErrorPtr error;
        {
            std::lock_guard<std::recursive_mutex> guard(platform.lock);
            error = platform.scoresError;
            // On an error the leaderboard keeps its earlier title, range and local score. The
            // loading flag is cleared either way, or IsLeaderboardLoading would stay true.
            if (!error)
            {
                scores = platform.scores;
                leaderboard->localPlayerScore = platform.localScore;
                leaderboard->maxRange = platform.maxRange;
                leaderboard->title = platform.leaderboardTitle;
            }
            leaderboard->loading = false;
        }
        std::vector<GcScore> records;
        if (error)
        {
            PrintConsole("Failed to load scores %s\n", error->description.c_str());
            if (leaderboardMode)
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        }
        else
        {
            for (size_t i = 0; i < scores.size(); ++i)
            {
                PrintConsole("Nr %d: %s - %s - %.0f\n", int(i), scores[i].playerID.c_str(), scores[i].formattedValue.c_str(), scores[i].date);
                records.push_back(FillScoreData(scores[i]));
            }
            // The slot lock is held for as long as the target is written to, so DisposeLeaderboard
            // has to wait and cannot detach the target halfway. A null target means it was
            // disposed before the job ran.
            std::unique_lock<std::mutex> slotGuard;
            GcLeaderboardTarget* target = nullptr;
            if (slot)
            {
                slotGuard = std::unique_lock<std::mutex>(slot->lock);
                target = slot->target;
            }
            if (leaderboardMode && target != nullptr)
            {
                target->SetScores(records);
                if (leaderboard->localPlayerScore)
                    target->SetLocalScore(FillScoreData(*leaderboard->localPlayerScore));
                else
                    PrintConsole("No local player score found\n");
                target->SetMaxRange(leaderboard->maxRange);
                target->SetTitle(leaderboard->title);
            }
            // Released before the callback is queued, so the slot is not locked any longer than
            // the target is in use.
            if (slotGuard.owns_lock())
                slotGuard.unlock();
            // Sent after disposal too; only the writes to the target are skipped then.
            if (leaderboardMode)
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
        }
        // Reached on errors as well. The records are then empty, and an empty list is the only
        // sign of failure the plain loader gives.
        if (!leaderboardMode && Calls() != nullptr)
            Calls()->CallWithScores("ScoreLoaderCallbackWrapper", records);
    });
}
} // namespace

// The reference stays in use after the lock is released here, so code that changes the user's
// image takes the state lock itself first.
GameCenterLocalUser& GetGameCenterLocalUser()
{
    GameCenterState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    if (!state.userCreated)
    {
        state.userCreated = true;
        // Both the presence of Game Center and system 4.1 are required. Other functions check this
        // flag before they trust the platform's values.
        state.user.supported = GameKitPlatform::IsPresent() && SystemAtLeast("4.1");
        if (!state.user.supported)
            PrintConsole("Warning, GameCenter is not supported on this device\n");
    }
    return state.user;
}

// Has the same format number as converted photos but no PNG data; only size and format are set.
GameCenterImagePtr CreateBlankUserImage()
{
    GameCenterImagePtr image = std::make_shared<GameCenterImage>();
    image->width = 76;
    image->height = 76;
    image->format = 5;
    return image;
}

GameCenterImagePtr TextureFromPlatformImage(const Platform::GKPhoto& photo)
{
    GameCenterImagePtr image = std::make_shared<GameCenterImage>();
    image->width = photo.width;
    image->height = photo.height;
    image->format = 5;
    image->png = photo.png;
    return image;
}

// There are four outcomes. An error without a photo gives the blank image, and an error with a
// photo gives that photo. No error gives the photo if there is one and null otherwise, so callers
// must accept a null image.
GameCenterImagePtr ImageFromPhotoResult(const Platform::GKPhotoPtr& photo, const GKErrorPtr& error)
{
    if (error)
    {
        PrintConsole("Failed to download image: %s\n", error->description.c_str());
        // Adds a hint to the log only; the choice of image does not depend on the code.
        if (error->gameKitDomain && error->code == 3)
            PrintConsole("The user probably does not have a profile photo set up\n");
        if (!photo)
            return CreateBlankUserImage();
        PrintConsole("Using cached image\n");
    }
    return photo ? TextureFromPlatformImage(*photo) : GameCenterImagePtr();
}

// The local user is read before the platform lock is taken: the state lock always comes first.
bool IsLocalUserAuthenticated()
{
    bool supported = GetGameCenterLocalUser().supported;
    GameKitPlatform& gk = GameKitPlatform::Get();
    std::lock_guard<std::recursive_mutex> guard(gk.lock);
    return supported && gk.authenticated;
}

std::string GetLocalUserName()
{
    bool supported = GetGameCenterLocalUser().supported;
    GameKitPlatform& gk = GameKitPlatform::Get();
    std::lock_guard<std::recursive_mutex> guard(gk.lock);
    // On an unsupported system the name is empty, whatever the platform holds; GetLocalUserID does
    // likewise.
    return supported ? gk.alias : std::string();
}

std::string GetLocalUserID()
{
    bool supported = GetGameCenterLocalUser().supported;
    GameKitPlatform& gk = GameKitPlatform::Get();
    std::lock_guard<std::recursive_mutex> guard(gk.lock);
    return supported ? gk.playerID : std::string();
}

bool IsLocalUserUnderage()
{
    bool supported = GetGameCenterLocalUser().supported;
    GameKitPlatform& gk = GameKitPlatform::Get();
    std::lock_guard<std::recursive_mutex> guard(gk.lock);
    return supported && gk.underage;
}

GameCenterImagePtr GetLocalUserImage()
{
    // Held across the check and the replacement, so an authentication job cannot store its photo
    // in between. The nested calls lock it again, and then the platform lock, in the usual order.
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    GameCenterLocalUser& user = GetGameCenterLocalUser();
    // A real photo is returned only while the user is authenticated, but a placeholder at any
    // time. A photo left from an ended session is therefore replaced by a blank image, and later
    // calls return that same blank one.
    if (user.userImage && (IsLocalUserAuthenticated() || user.userImageIsPlaceholder))
        return user.userImage;
    user.userImage = CreateBlankUserImage();
    user.userImageIsPlaceholder = true;
    return user.userImage;
}

void AuthenticateLocalUser()
{
    // The two cases that need no request, unsupported and already authenticated, are answered
    // directly with 0 and 1 and do not count as a request.
    if (!GetGameCenterLocalUser().supported)
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (IsLocalUserAuthenticated())
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 1);
        return;
    }
    GameKitPlatform& gk = GameKitPlatform::Get();
    {
        std::lock_guard<std::recursive_mutex> guard(gk.lock);
        ++gk.authenticateRequests;
    }
    gk.Post([] {
        GameKitPlatform& platform = GameKitPlatform::Get();
        GKErrorPtr error;
        std::string localID;
        {
            std::lock_guard<std::recursive_mutex> guard(platform.lock);
            error = platform.authenticateError;
            // Written on failure too, so a failed attempt leaves the user unauthenticated.
            platform.authenticated = !error;
            localID = platform.playerID;
        }
        if (error)
        {
            PrintConsole("Failed to authenticate local user %s\n", error->description.c_str());
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
            return;
        }
        if (SystemAtLeast("5.0"))
        {
            PrintConsole("User authenticated (>iOS5)\n");
            // The success callback waits for the photo job, so the image result is stored before
            // the script hears of the login. A failed photo does not turn the login into a
            // failure: the callback still carries 1.
            LoadPhoto(localID, [](Platform::GKPhotoPtr photo, GKErrorPtr photoError) {
                GameCenterImagePtr image = ImageFromPhotoResult(photo, photoError);
                {
                    std::lock_guard<std::recursive_mutex> guard(State().lock);
                    GetGameCenterLocalUser().userImage = image;
                    GetGameCenterLocalUser().userImageIsPlaceholder = false;
                }
                QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
            });
            return;
        }
        PrintConsole("User authenticated\n");
        {
            std::lock_guard<std::recursive_mutex> guard(State().lock);
            GetGameCenterLocalUser().userImage = CreateBlankUserImage();
            // Not marked as a placeholder even though it is blank, so GetLocalUserImage keeps it
            // only while the user is authenticated.
            GetGameCenterLocalUser().userImageIsPlaceholder = false;
        }
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
    });
}

void LoadFriends()
{
    // Checked when the call is made, and a refusal is answered at once with 0, without posting a
    // job.
    if (!IsLocalUserAuthenticated())
    {
        PrintConsole("Must authenticate first\n");
        CallGameCenterPlatform("FriendsCallbackWrapper", 0);
        return;
    }
    GameKitPlatform::Get().Post([] {
        GameKitPlatform& gk = GameKitPlatform::Get();
        std::vector<std::string> ids;
        bool absent;
        {
            std::lock_guard<std::recursive_mutex> guard(gk.lock);
            // An error and missing ids are treated alike and passed on as null. An empty list is
            // different: it goes through ProcessUsers, which sends the clearing call with 0 before
            // the callback.
            absent = gk.friendIDsAbsent || gk.friendsError != nullptr;
            ids = gk.friendIDs;
        }
        // Whether or not an error came, the user list goes on.
        LoadUsersWithCondition(absent ? nullptr : &ids, 1);
    });
}

// Passing the caller's list by address is enough, since it is copied before the job is posted.
// Unlike LoadFriends, this does not ask for authentication.
void LoadUsers(const std::vector<std::string>& userIDs) { LoadUsersWithCondition(&userIDs, 0); }

// Runs in two passes: the descriptions go out in one job, then each image gets a job of its own,
// and the last of these sends the closing callback.
void LoadAchievementDescriptions()
{
    GameKitPlatform::Get().Post([] {
        GameKitPlatform& gk = GameKitPlatform::Get();
        std::vector<Platform::GKAchievementDescription> list;
        GKErrorPtr error;
        {
            std::lock_guard<std::recursive_mutex> guard(gk.lock);
            error = gk.descriptionsError;
            list = gk.descriptions;
        }
        if (error)
        {
            PrintConsole("Failed to load achievement descriptions %s\n", error->description.c_str());
            QueueGameCenterCallback("ClearAchievementDescriptions", 0);
            QueueGameCenterCallbackNoArgument("TriggerAchievementDescriptionCallback");
            return;
        }
        int n = int(list.size());
        // With no descriptions there would be no image job to send the closing callback, so it is
        // queued here.
        if (n == 0)
        {
            CallGameCenterPlatform("ClearAchievementDescriptions", 0);
            PrintConsole("Achievement description loading was successful but none were returned\n");
            QueueGameCenterCallbackNoArgument("TriggerAchievementDescriptionCallback");
            return;
        }
        CallGameCenterPlatform("ClearAchievementDescriptions", n);
        for (int i = 0; i < n; ++i)
        {
            const Platform::GKAchievementDescription& d = list[size_t(i)];
            GcAchievementDescription record;
            record.identifier = d.identifier;
            record.title = d.title;
            record.achievedDescription = d.achievedDescription;
            record.unachievedDescription = d.unachievedDescription;
            record.hidden = d.hidden ? 1 : 0;
            record.points = d.maximumPoints;
            if (Calls() != nullptr)
                Calls()->CallWithDescription("SetAchievementDescription", record, i);
        }
        // A separate loop, so all descriptions have been handed over before the first image job is
        // posted and image i belongs to an entry already set.
        for (int i = 0; i < n; ++i)
        {
            // Only the flag is taken along, because the list is gone once this job ends.
            bool fails = list[size_t(i)].imageFails;
            GameKitPlatform::Get().Post([i, n, fails] {
                if (fails)
                    PrintConsole("Failed to load achievement image nr %d\n", i);
                else if (Calls() != nullptr)
                {
                    Platform::GKPhoto photo;
                    photo.width = photo.height = 64;
                    Calls()->CallWithImage("SetAchievementDescriptionImage", TextureFromPlatformImage(photo), i);
                }
                bool all;
                {
                    std::lock_guard<std::recursive_mutex> guard(State().lock);
                    // Counts failed images too. With two descriptions the first job makes it 1 and
                    // the second 2, which equals n, so the counter returns to zero and the
                    // callback is queued.
                    all = ++State().imageCounter == n;
                    if (all)
                        State().imageCounter = 0;
                }
                if (all)
                    QueueGameCenterCallbackNoArgument("TriggerAchievementDescriptionCallback");
            });
        }
    });
}

// Besides answering the script, a successful load fills the cache that ReportProgress compares
// against.
void LoadAchievements()
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    {
        std::lock_guard<std::recursive_mutex> guard(gk.lock);
        ++gk.achievementLoads;
    }
    gk.Post([] {
        GameKitPlatform& platform = GameKitPlatform::Get();
        std::vector<Platform::GKAchievement> list;
        GKErrorPtr error;
        {
            std::lock_guard<std::recursive_mutex> guard(platform.lock);
            error = platform.achievementsError;
            list = platform.achievements;
        }
        std::vector<GcAchievement> records;
        if (error)
        {
            PrintConsole("Failed to load achievements %s\n", error->description.c_str());
            // A failure is answered with an empty list, and the cache keeps its earlier content.
            if (Calls() != nullptr)
                Calls()->CallWithAchievements("AchievementCallbackWrapper", records);
            return;
        }
        PrintConsole("Achievements loaded %d\n", int(list.size()));
        {
            std::lock_guard<std::recursive_mutex> guard(State().lock);
            // The cache is rebuilt from the platform's list rather than merged, so locally raised
            // percentages give way to the loaded ones. If an identifier occurs twice, the later
            // entry stays in the cache while the script receives both.
            State().cache.clear();
            State().hasCache = true;
            for (size_t i = 0; i < list.size(); ++i)
            {
                PrintConsole("Nr %d: %s - %d - %.0f\n", int(i), list[i].identifier.c_str(), list[i].IsCompleted() ? 1 : 0,
                    list[i].lastReportedDate);
                State().cache[list[i].identifier] = std::make_shared<Platform::GKAchievement>(list[i]);
                records.push_back(FillAchievement(list[i]));
            }
        }
        // Called after the state lock is released, so script code does not run while it is held.
        if (Calls() != nullptr)
            Calls()->CallWithAchievements("AchievementCallbackWrapper", records);
    });
}

void ReportProgress(const std::string& identifier, double percent)
{
    GameCenterState& state = State();
    std::unique_lock<std::recursive_mutex> guard(state.lock);
    // Without a cache there is nothing to compare with, so the achievements are loaded first and
    // the same report is made again from the job. That second pass finds hasCache set and goes on
    // below.
    if (!state.hasCache)
    {
        // Given up before posting, so the lock is not held while the platform takes the job.
        guard.unlock();
        GameKitPlatform::Get().Post([identifier, percent] {
            GameKitPlatform& gk = GameKitPlatform::Get();
            std::vector<Platform::GKAchievement> list;
            GKErrorPtr error;
            {
                std::lock_guard<std::recursive_mutex> lock(gk.lock);
                ++gk.achievementLoads;
                error = gk.achievementsError;
                list = gk.achievements;
            }
            if (error)
            {
                // A waiting script gets its answer even when the cache cannot be filled.
                PrintConsole("Failed to populate achievement cache\n");
                QueueGameCenterCallback("ProgressCallbackWrapper", 0);
                return;
            }
            {
                std::lock_guard<std::recursive_mutex> lock(State().lock);
                State().cache.clear();
                State().hasCache = true;
                for (const Platform::GKAchievement& a : list)
                {
                    PrintConsole("Adding to cache %s - %f\n", a.identifier.c_str(), a.percentComplete);
                    State().cache[a.identifier] = std::make_shared<Platform::GKAchievement>(a);
                }
            }
            ReportProgress(identifier, percent);
        });
        return;
    }
    PrintConsole("Looking for %s, cache count is %d\n", identifier.c_str(), int(state.cache.size()));
    Platform::GKAchievementPtr achievement;
    auto found = state.cache.find(identifier);
    if (found != state.cache.end())
    {
        achievement = found->second;
        // Progress may only rise. With 40 cached, 30 or 40 is refused with a callback of 0, while
        // 60 is stored and reported; once 100 is cached, everything is refused.
        if (achievement->percentComplete >= 100.0 || percent <= achievement->percentComplete)
        {
            PrintConsole("Already reported %s\n", identifier.c_str());
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        // The cache takes the new value before the platform has answered, so an identical second
        // report is refused without waiting.
        achievement->percentComplete = percent;
    }
    else
    {
        // An identifier not in the cache is reported at whatever percentage is given, even 0,
        // since there is no earlier value to compare with.
        achievement = std::make_shared<Platform::GKAchievement>();
        achievement->identifier = identifier;
        achievement->percentComplete = percent;
        // The banner setting is applied only from 5.0 on, and only to achievements created here.
        if (SystemAtLeast("5.0"))
            achievement->showsCompletionBanner = state.showDefaultBanner;
        state.cache[identifier] = achievement;
    }
    Report(achievement);
}

void ResetAllAchievements()
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    // The reset is counted and its error read inside the job, so the caller learns the outcome
    // through the callback alone, 1 for success and 0 for an error.
    gk.Post([] {
        GKErrorPtr error;
        {
            std::lock_guard<std::recursive_mutex> guard(GameKitPlatform::Get().lock);
            ++GameKitPlatform::Get().resets;
            error = GameKitPlatform::Get().resetError;
        }
        QueueGameCenterCallback("TriggerResetAchievementCallback", error ? 0 : 1);
    });
}

// Takes effect for achievements ReportProgress creates afterwards; those already cached keep their
// own value.
void SetShowDefaultAchievementBanner(bool show)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().showDefaultBanner = show;
}

void ReportScore(int64_t score, const std::string& category)
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    {
        std::lock_guard<std::recursive_mutex> guard(gk.lock);
        Platform::GKScore reported;
        reported.category = category;
        reported.value = score;
        // The score is recorded at once, whether or not the later job finds an error. That job
        // reads the same reportError as achievement reports do.
        gk.reportedScores.push_back(reported);
    }
    gk.Post([] {
        GKErrorPtr error;
        {
            std::lock_guard<std::recursive_mutex> guard(GameKitPlatform::Get().lock);
            error = GameKitPlatform::Get().reportError;
        }
        QueueGameCenterCallback("ScoreCallbackWrapper", error ? 0 : 1);
    });
}

// Asks for a fixed range of one score starting at rank 1. The null handle makes the answer come
// through ScoreLoaderCallbackWrapper.
void LoadScores(const std::string& category)
{
    Platform::GKLeaderboardPtr leaderboard = std::make_shared<Platform::GKLeaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = 2;
    leaderboard->rangeFrom = 1;
    leaderboard->rangeCount = 1;
    LoadScoresInMode(leaderboard, nullptr);
}

// The caller owns the returned handle and gives it back through DisposeLeaderboard. The target is
// only borrowed and must stay alive until then.
GameCenterLeaderboardHandle* LoadLeaderboardScores(GcLeaderboardTarget* target, const std::string& category, int from,
    int count, int playerScope, int timeScope)
{
    GameCenterLeaderboardHandle* handle = new GameCenterLeaderboardHandle();
    handle->slot = std::make_shared<GcLeaderboardTargetSlot>();
    // The slot has to be filled before LoadScoresInMode runs, because that function takes its own
    // reference to it for the job.
    handle->slot->target = target;
    handle->leaderboard = std::make_shared<Platform::GKLeaderboard>();
    handle->leaderboard->category = category;
    handle->leaderboard->timeScope = timeScope;
    handle->leaderboard->playerScope = playerScope;
    handle->leaderboard->rangeFrom = from;
    handle->leaderboard->rangeCount = count;
    LoadScoresInMode(handle->leaderboard, handle);
    return handle;
}

// Follows the same ownership rules as LoadLeaderboardScores, but asks for the scores of given
// players, with the range fixed at ten from rank 1.
GameCenterLeaderboardHandle* LoadLeaderboardScoresWithUsers(GcLeaderboardTarget* target, const std::string& category,
    int timeScope, const std::vector<std::string>& userIDs)
{
    GameCenterLeaderboardHandle* handle = new GameCenterLeaderboardHandle();
    handle->slot = std::make_shared<GcLeaderboardTargetSlot>();
    handle->slot->target = target;
    handle->leaderboard = std::make_shared<Platform::GKLeaderboard>();
    handle->leaderboard->playerIDs = userIDs;
    handle->leaderboard->category = category;
    handle->leaderboard->timeScope = timeScope;
    handle->leaderboard->playerScope = 0;
    handle->leaderboard->rangeFrom = 1;
    handle->leaderboard->rangeCount = 10;
    LoadScoresInMode(handle->leaderboard, handle);
    return handle;
}

bool IsLeaderboardLoading(const GameCenterLeaderboardHandle* handle)
{
    // A null handle, which is what DisposeLeaderboard leaves behind, counts as not loading.
    if (handle == nullptr || !handle->leaderboard)
        return false;
    // The job clears the flag under this same lock, so the read cannot clash with that write.
    std::lock_guard<std::recursive_mutex> guard(GameKitPlatform::Get().lock);
    return handle->leaderboard->loading;
}

// Takes the pointer by reference and sets it to null, so a second call with the same variable does
// nothing.
void DisposeLeaderboard(GameCenterLeaderboardHandle*& handle)
{
    if (handle != nullptr && handle->slot)
    {
        // Waits for a job that is just filling the target. Once this function returns, no job
        // touches the target any more, and the caller may destroy it. The slot itself lives on as
        // long as a pending job refers to it.
        std::lock_guard<std::mutex> guard(handle->slot->lock);
        handle->slot->target = nullptr;
    }
    // Comes after the guard's block has ended, because deleting the handle may destroy the slot,
    // and a mutex must not be destroyed while locked.
    delete handle;
    handle = nullptr;
}

GcScore FillScoreData(const Platform::GKScore& score)
{
    GcScore record;
    record.category = score.category;
    record.value = score.value;
    // As with achievements, any fraction of the date is dropped.
    record.date = int32_t(score.date);
    record.formattedValue = score.formattedValue;
    record.playerID = score.playerID;
    record.rank = score.rank;
    return record;
}

void ResetGameCenterState()
{
    GameCenterState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // The next GetGameCenterLocalUser call checks for support again and repeats the warning if
    // there is none.
    state.userCreated = false;
    state.user = GameCenterLocalUser();
    state.photoCounter = state.imageCounter = 0;
    // Cleared together with the cache, so the next ReportProgress loads the achievements again and
    // does not take the emptied cache for a complete one.
    state.hasCache = false;
    state.cache.clear();
    state.showDefaultBanner = false;
}
