#pragma once

// Whether the game runs (as opposed to being edited): always in the player.
inline bool IsGamePlaying()
{
    return true;
}
