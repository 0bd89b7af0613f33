#pragma once

// Connects the managed GcLeaderboard's internal calls to the Game Center layer. The shell calls
// it at start-up, before the runtime starts.
void InstallGcLeaderboardService();
