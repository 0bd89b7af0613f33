#pragma once

// The software rasteriser's threads. Mesa's starts one a core (LP_NUM_THREADS unset). With any
// thread of its own, its fence of a finished scene can be freed by the drawing thread, which reads
// the fence as signalled without its lock, while the last rasteriser thread to signal it is still
// between its count and its unlock: the unlock then stores zeros into the freed block (a 4-byte
// zero at byte 8 of a 128-byte chunk), which corrupts the heap minutes into a long run. The player
// therefore has the rasteriser draw on the drawing thread (0 threads) when the user has not set a
// count; a value the user set in the environment always stands.
namespace PlatformGL
{
    // The count the player asks for (see RasteriserThreads.cpp for the measurement behind it).
    extern const int kDefaultRasteriserThreads;

    // The thread count to set, given the user's LP_NUM_THREADS (null when unset), the cores this
    // process may run on and the cap; -1 when the user's value stands.
    int ChooseRasteriserThreads(const char* userValue, int cores, int cap);

    // Sets LP_NUM_THREADS to the choice above when the user has not set it. Changes the process
    // environment: call it before any other thread starts (the player's entry does). Answers the
    // count now in effect, or -1 when the user's value stands.
    int LimitRasteriserThreadsUnlessSet(int cap = kDefaultRasteriserThreads);

    // The cores this process may run on (its affinity), at least 1.
    int CountUsableCores();
}
