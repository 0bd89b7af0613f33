// The simulated game service as managed tests drive it: KestoEngineTests.GameCenterService.
#include <string>
#include <vector>
#include "Platform/Shell/GameKitPlatform.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/iPhone/GameCenter.h"
#include "Runtime/iPhone/GameCenterBindings.h"

using Platform::GameKitPlatform;

namespace
{
// Null becomes "", so tests may pass null for text they don't care about.
std::string Text(MonoString* s)
{
    if (s == nullptr)
        return std::string();
    char* utf8 = mono_string_to_utf8(s);
    std::string text = utf8;
    mono_free(utf8);
    return text;
}

// Null means no error, while an empty string still makes one, with an empty description. The code
// is 2 for all of them.
Platform::GKErrorPtr Error(MonoString* description)
{
    if (description == nullptr)
        return nullptr;
    Platform::GKErrorPtr error = std::make_shared<Platform::GKError>();
    error->description = Text(description);
    error->code = 2;
    return error;
}

// Puts the simulated service, the settings and the native state back to a known start for a test;
// the steps depend on their order.
void Reset(MonoString* systemVersion, MonoBoolean gameKit)
{
    // Completions left from the previous test run first, against the old state, so they cannot
    // arrive in the next test. What they queue is thrown away by the clear below.
    GameKitPlatform::Get().RunCompletions();
    Platform::ResetPlatformSettings();
    // Written after ResetPlatformSettings, which would otherwise undo these two values.
    Platform::GetPlatformSettings().systemVersion = Text(systemVersion);
    Platform::GetPlatformSettings().capabilities["GameKit"] = gameKit != 0;
    GameKitPlatform::Get().Reset();
    ResetGameCenterState();
    ClearGameCenterCallbackQueue();
    // Installs the real calls into managed code again, in case another object or null was set in
    // the meantime.
    SetGameCenterManagedCalls(&GetGameCenterScriptingCalls());
}

void SetPlayer(MonoString* alias, MonoString* playerID, MonoBoolean underage)
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    gk.alias = Text(alias);
    gk.playerID = Text(playerID);
    gk.underage = underage != 0;
}

// Sets all five errors at once: a null argument clears the one set by an earlier call, so a test
// has to repeat those it wants to keep.
void SetErrors(MonoString* authenticate, MonoString* achievements, MonoString* descriptions, MonoString* report, MonoString* scores)
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    gk.authenticateError = Error(authenticate);
    gk.achievementsError = Error(achievements);
    gk.descriptionsError = Error(descriptions);
    gk.reportError = Error(report);
    gk.scoresError = Error(scores);
}

// A size of 0 or less means no photo; otherwise the photo is square. AddPlayer("Ann", "G1", true,
// 32) gives a 32 x 32 photo and puts "G1" in the friend list as well as the player in the player
// list.
void AddPlayer(MonoString* alias, MonoString* playerID, MonoBoolean isFriend, int32_t photoSize)
{
    Platform::GKPlayer player;
    player.alias = Text(alias);
    player.playerID = Text(playerID);
    player.isFriend = isFriend != 0;
    player.hasPhoto = photoSize > 0;
    player.photoWidth = player.photoHeight = photoSize;
    GameKitPlatform& gk = GameKitPlatform::Get();
    gk.players.push_back(player);
    if (player.isFriend)
        gk.friendIDs.push_back(player.playerID);
}

void AddAchievement(MonoString* identifier, double percent, MonoBoolean hidden, double date)
{
    Platform::GKAchievement a;
    a.identifier = Text(identifier);
    a.percentComplete = percent;
    a.hidden = hidden != 0;
    a.lastReportedDate = date;
    GameKitPlatform::Get().achievements.push_back(a);
}

void AddDescription(MonoString* identifier, MonoString* title, MonoString* achieved, MonoString* unachieved, MonoBoolean hidden,
    int32_t points, MonoBoolean imageFails)
{
    Platform::GKAchievementDescription d;
    d.identifier = Text(identifier);
    d.title = Text(title);
    d.achievedDescription = Text(achieved);
    d.unachievedDescription = Text(unachieved);
    d.hidden = hidden != 0;
    d.maximumPoints = points;
    d.imageFails = imageFails != 0;
    GameKitPlatform::Get().descriptions.push_back(d);
}

// Shared by AddScore and SetLeaderboard; the latter passes null texts, which Text turns into "".
Platform::GKScore MakeScore(MonoString* category, int64_t value, double date, MonoString* formatted, MonoString* playerID, int32_t rank)
{
    Platform::GKScore s;
    s.category = Text(category);
    s.value = value;
    s.date = date;
    s.formattedValue = Text(formatted);
    s.playerID = Text(playerID);
    s.rank = rank;
    return s;
}

void AddScore(MonoString* category, int64_t value, double date, MonoString* formatted, MonoString* playerID, int32_t rank)
{
    GameKitPlatform::Get().scores.push_back(MakeScore(category, value, date, formatted, playerID, rank));
}

// Replaces the board's range, title and local score together.
void SetLeaderboard(uint32_t maxRange, MonoString* title, MonoBoolean withLocalScore, int64_t localValue)
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    gk.maxRange = maxRange;
    gk.leaderboardTitle = Text(title);
    // Cleared first, so withLocalScore false removes the score of an earlier call.
    gk.localScore.reset();
    if (withLocalScore)
        gk.localScore = std::make_shared<Platform::GKScore>(MakeScore(nullptr, localValue, 0.0, nullptr, nullptr, 0));
    if (gk.localScore)
    {
        // The id is copied now, so SetPlayer has to come before SetLeaderboard; a later change of
        // player does not reach this score. The text is the plain number: 1200 gives "1200".
        gk.localScore->playerID = gk.playerID;
        gk.localScore->formattedValue = std::to_string(localValue);
    }
}

// Completions on a worker thread (joined before this returns); their count.
int32_t RunCompletions() { return GameKitPlatform::Get().RunCompletions(); }
// The managed side reads a 32-bit int, hence the cast from size_t.
int32_t QueuedCallbacks() { return int32_t(GetQueuedGameCenterCallbackCount()); }
// Hands out at most one callback, so three queued ones need three calls.
void NextFrame() { DispatchNextGameCenterCallback(); }

// Writes what the service has received as one string that a test can compare. Entries are grouped
// by kind (progress, score, board, reset), not by the time they were made, and each ends with ";".
// Reading does not clear them.
MonoString* Requests()
{
    GameKitPlatform& gk = GameKitPlatform::Get();
    std::string text;
    for (const Platform::GKAchievement& a : gk.reportedAchievements)
        text += "progress " + a.identifier + " " + std::to_string(int(a.percentComplete)) + (a.showsCompletionBanner ? " banner" : "") + ";";
    for (const Platform::GKScore& s : gk.reportedScores)
        text += "score " + s.category + " " + std::to_string(s.value) + ";";
    for (const Platform::GKLeaderboard& l : gk.loadedLeaderboards)
    {
        // A range from 1 with count 10, player scope 0 and time scope 2 on "top" reads "board top
        // 1+10 p0 t2", followed by the player ids, each after a space.
        text += "board " + l.category + " " + std::to_string(l.rangeFrom) + "+" + std::to_string(l.rangeCount) + " p" +
            std::to_string(l.playerScope) + " t" + std::to_string(l.timeScope);
        for (const std::string& id : l.playerIDs)
            text += " " + id;
        text += ";";
    }
    // Left out when there was no reset, so a service without requests gives "".
    if (gk.resets > 0)
        text += "reset " + std::to_string(gk.resets) + ";";
    return mono_string_new(mono_domain_get(), text.c_str());
}

// Joins the recorded events in their order, each followed by ";", and leaves the list as it is.
MonoString* ScreenEvents()
{
    std::string text;
    for (const std::string& e : GameKitPlatform::Get().screenEvents)
        text += e + ";";
    return mono_string_new(mono_domain_get(), text.c_str());
}

MonoBoolean CloseScreen() { return GameKitPlatform::Get().ClosePresentedScreen(); }

bool Register()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    // Names must equal the managed extern methods, and the casts remove any check of the parameter
    // types, so both sides have to change together.
    static const Entry entries[] = {
        {"KestoEngineTests.GameCenterService::Reset", (const void*)&Reset},
        {"KestoEngineTests.GameCenterService::SetPlayer", (const void*)&SetPlayer},
        {"KestoEngineTests.GameCenterService::SetErrors", (const void*)&SetErrors},
        {"KestoEngineTests.GameCenterService::AddPlayer", (const void*)&AddPlayer},
        {"KestoEngineTests.GameCenterService::AddAchievement", (const void*)&AddAchievement},
        {"KestoEngineTests.GameCenterService::AddDescription", (const void*)&AddDescription},
        {"KestoEngineTests.GameCenterService::AddScore", (const void*)&AddScore},
        {"KestoEngineTests.GameCenterService::SetLeaderboard", (const void*)&SetLeaderboard},
        {"KestoEngineTests.GameCenterService::RunCompletions", (const void*)&RunCompletions},
        {"KestoEngineTests.GameCenterService::QueuedCallbacks", (const void*)&QueuedCallbacks},
        {"KestoEngineTests.GameCenterService::NextFrame", (const void*)&NextFrame},
        {"KestoEngineTests.GameCenterService::Requests", (const void*)&Requests},
        {"KestoEngineTests.GameCenterService::ScreenEvents", (const void*)&ScreenEvents},
        {"KestoEngineTests.GameCenterService::CloseScreen", (const void*)&CloseScreen},
    };
    bool ok = true;
    for (const Entry& e : entries)
        ok = RegisterInternalCall(e.name, e.function) && ok;
    return ok;
}
} // namespace

// Called by the test file before the runtime starts.
void AddGameCenterServiceTestRegistration()
{
    // Keeps repeated calls from adding the registration again.
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(&Register);
    s_Added = true;
}
