/*
 * Presents the achievement and leaderboard screens through wrappers that own themselves. The free
 * functions allocate a wrapper, which builds a screen, hooks its finish callback and asks the
 * platform to present it. The wrapper deletes itself when that callback runs, or at once if the
 * screen is refused.
 */
#include "Runtime/iPhone/GameCenterScreens.h"

#include "Runtime/Utilities/LogAssert.h"

using Platform::GameKitPlatform;
using Platform::GKScreen;

// Must be called on a wrapper made with new, and the caller must not touch it afterwards, as it
// may already be deleted.
void AchievementWrapper::ShowAchievementsUI()
{
    m_AchievementsView = std::make_shared<GKScreen>();
    m_AchievementsView->kind = GKScreen::kAchievements;
    m_AchievementsView->didFinish = [this] { AchievementViewControllerDidFinish(); };
    if (!GameKitPlatform::Get().PresentScreen(m_AchievementsView, true))
    {
        PrintConsole("Game Center screen not shown: another screen is presented\n");
        // The only other delete is in the finish callback, so a refused screen has to release its
        // wrapper here.
        delete this;
    }
}

void AchievementWrapper::AchievementViewControllerDidFinish()
{
    GameKitPlatform::Get().DismissScreen(true);
    // The controller holds the delegate callback that runs now; it is released with the wrapper.
    Platform::GKScreenPtr controller = std::move(m_AchievementsView);
    // The callback captured this wrapper, so it is dropped before the wrapper goes.
    controller->didFinish = nullptr;
    delete this;
}

void LeaderboardWrapper::ShowLeaderboardUI(const std::string* category, int timeScope)
{
    m_LeaderboardController = std::make_shared<GKScreen>();
    m_LeaderboardController->kind = GKScreen::kLeaderboard;
    // A null category leaves the screen's own category and time scope settings as they were
    // constructed.
    if (category != nullptr)
    {
        m_LeaderboardController->hasCategory = true;
        m_LeaderboardController->category = *category;
        m_LeaderboardController->timeScope = timeScope;
    }
    m_LeaderboardController->didFinish = [this] { LeaderboardViewControllerDidFinish(); };
    if (!GameKitPlatform::Get().PresentScreen(m_LeaderboardController, true))
    {
        PrintConsole("Game Center screen not shown: another screen is presented\n");
        delete this;
    }
}

void LeaderboardWrapper::LeaderboardViewControllerDidFinish()
{
    GameKitPlatform::Get().DismissScreen(true);
    // Moved to a local, so the controller outlives the delete below.
    Platform::GKScreenPtr controller = std::move(m_LeaderboardController);
    controller->didFinish = nullptr;
    delete this;
}

void ShowAchievementsUI() { (new AchievementWrapper())->ShowAchievementsUI(); }

void ShowLeaderboardUI() { (new LeaderboardWrapper())->ShowLeaderboardUI(nullptr, 2); }

void ShowSpecificLeaderboardUI(const std::string& category, int timeScope)
{
    (new LeaderboardWrapper())->ShowLeaderboardUI(&category, timeScope);
}
