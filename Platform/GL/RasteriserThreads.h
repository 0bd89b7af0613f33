#pragma once

// The software rasteriser's threads. Mesa's starts one a core (LP_NUM_THREADS unset), where a
// phone-sized frame is cheaper on a few: each extra thread costs its hand-overs and wake-ups and
// adds nothing once the tiles are shared out. The player caps the count when the user has not set
// one; a value the user set in the environment always stands.
namespace PlatformGL
{
    // The cap the player applies (see RasteriserThreads.cpp for the measurement behind it).
    extern const int kDefaultRasteriserThreads;

    // The thread count to set, given the user's LP_NUM_THREADS (null when unset), the cores this
    // process may run on and the cap; 0 when the user's value stands.
    int ChooseRasteriserThreads(const char* userValue, int cores, int cap);

    // Sets LP_NUM_THREADS to the choice above when the user has not set it. Changes the process
    // environment: call it before any other thread starts (the player's entry does). Answers the
    // count now in effect, or -1 when the user's value stands.
    int LimitRasteriserThreadsUnlessSet(int cap = kDefaultRasteriserThreads);

    // The cores this process may run on (its affinity), at least 1.
    int CountUsableCores();
}
