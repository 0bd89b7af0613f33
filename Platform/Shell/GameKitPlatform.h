#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform
{
    struct GKError
    {
        std::string description;
        int code = 0;
        bool gameKitDomain = true;
    };
    typedef std::shared_ptr<GKError> GKErrorPtr; // null: no error

    struct GKPlayer
    {
        std::string alias, playerID;
        bool isFriend = false;
        bool hasPhoto = true;
        int photoWidth = 96, photoHeight = 96;
    };

    struct GKPhoto
    {
        int width = 0, height = 0;
        std::vector<uint8_t> png;
    };
    typedef std::shared_ptr<GKPhoto> GKPhotoPtr;

    struct GKAchievement
    {
        std::string identifier;
        double percentComplete = 0.0;
        bool hidden = false;
        double lastReportedDate = 0.0; // seconds since 1970
        bool showsCompletionBanner = false;
        bool IsCompleted() const { return percentComplete >= 100.0; }
    };
    typedef std::shared_ptr<GKAchievement> GKAchievementPtr;

    struct GKAchievementDescription
    {
        std::string identifier, title, achievedDescription, unachievedDescription;
        bool hidden = false;
        int maximumPoints = 0;
        bool imageFails = false;
    };

    struct GKScore
    {
        std::string category;
        int64_t value = 0;
        double date = 0.0; // seconds since 1970
        std::string formattedValue, playerID;
        int rank = 0;
    };
    typedef std::shared_ptr<GKScore> GKScorePtr;

    struct GKLeaderboard
    {
        std::string category;
        int timeScope = 2, playerScope = 0;
        int rangeFrom = 1, rangeCount = 10;
        std::vector<std::string> playerIDs;
        bool loading = false;
        // Filled by a load.
        GKScorePtr localPlayerScore;
        uint32_t maxRange = 0;
        std::string title;
    };
    typedef std::shared_ptr<GKLeaderboard> GKLeaderboardPtr;

    // A Game Center screen (achievements or leaderboard view controller) shown modally; its
    // delegate's finish callback runs when the player closes it.
    struct GKScreen
    {
        enum Kind { kAchievements = 1, kLeaderboard = 2 };
        int kind = kAchievements;
        // Leaderboard screens: a category, or the screen's defaults.
        bool hasCategory = false;
        std::string category;
        int timeScope = 2;
        std::function<void()> didFinish;
    };
    typedef std::shared_ptr<GKScreen> GKScreenPtr;

    // The simulated game service. Every request records itself and posts its completion; the
    // completions run when a test calls RunCompletions, on a worker thread that is joined before
    // it returns. The answers are the fields below at the time the completion runs.
    class GameKitPlatform
    {
    public:
        static GameKitPlatform& Get();
        // The framework is present (capability "GameKit").
        static bool IsPresent();

        void Reset();
        void Post(std::function<void()> completion);
        // Runs the posted completions (and those they post) on one worker thread; their count.
        int RunCompletions();
        size_t PendingCount();

        // Answers.
        bool authenticated = false, underage = false;
        std::string alias, playerID;
        GKErrorPtr authenticateError;
        bool friendIDsAbsent = false;
        std::vector<std::string> friendIDs;
        GKErrorPtr friendsError;
        std::vector<GKPlayer> players; // looked up by id
        GKErrorPtr playersError;
        bool playersAbsent = false;
        GKErrorPtr photoError;
        bool photoAbsent = false;
        std::vector<GKAchievement> achievements;
        GKErrorPtr achievementsError;
        std::vector<GKAchievementDescription> descriptions;
        GKErrorPtr descriptionsError;
        GKErrorPtr reportError;
        GKErrorPtr resetError;
        std::vector<GKScore> scores;
        GKScorePtr localScore;
        uint32_t maxRange = 0;
        std::string leaderboardTitle;
        GKErrorPtr scoresError;

        // What was asked.
        std::vector<GKAchievement> reportedAchievements;
        std::vector<GKScore> reportedScores;
        std::vector<GKLeaderboard> loadedLeaderboards;
        int authenticateRequests = 0, achievementLoads = 0, resets = 0;

        // Screens: the one shown modally (null when none), each presentation and dismissal in order
        // ("present achievements animated", "dismiss animated").
        GKScreenPtr presentedScreen;
        std::vector<std::string> screenEvents;
        // Shows the screen modally; refused (false) while another one is shown.
        bool PresentScreen(const GKScreenPtr& screen, bool animated);
        void DismissScreen(bool animated);
        // The player closes the shown screen: its delegate is told; false when none is shown.
        bool ClosePresentedScreen();

        std::recursive_mutex lock;

    private:
        std::vector<std::function<void()> > m_Pending;
    };
}
