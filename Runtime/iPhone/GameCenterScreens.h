#pragma once

#include <memory>
#include <string>
#include "Platform/Shell/GameKitPlatform.h"

// The platform's achievement and leaderboard screens, shown modally over the game and dismissed
// when the player closes them. Each wrapper owns itself from showing until its screen finishes.
class AchievementWrapper
{
public:
    // Shows the achievement screen with this wrapper as its delegate.
    void ShowAchievementsUI();
    // The screen's delegate call: dismisses it and releases the controller and the wrapper.
    void AchievementViewControllerDidFinish();

private:
    Platform::GKScreenPtr m_AchievementsView;
};

class LeaderboardWrapper
{
public:
    // Category and time scope are set only when a category is given.
    void ShowLeaderboardUI(const std::string* category, int timeScope);
    void LeaderboardViewControllerDidFinish();

private:
    Platform::GKScreenPtr m_LeaderboardController;
};

void ShowAchievementsUI();
// Without a category; the time scope 2 it passes is not applied.
void ShowLeaderboardUI();
void ShowSpecificLeaderboardUI(const std::string& category, int timeScope);
