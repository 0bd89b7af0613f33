#include "Platform/GL/RasteriserThreads.h"
#include <gtest/gtest.h>

using PlatformGL::ChooseRasteriserThreads;

// The player's cap applies only while the user has not set LP_NUM_THREADS, and never asks for
// more threads than the process has cores. By default the rasteriser has no threads of its own.
TEST(RasteriserThreads, TheCapYieldsToTheUsersSettingAndToTheCores)
{
    const struct
    {
        const char* user;
        int cores, cap, expected;
    } cases[] = {
        { nullptr, 15, 0, 0 },
        { nullptr, 1, 0, 0 },
        { nullptr, 15, 2, 2 },
        { nullptr, 1, 2, 1 },
        { nullptr, 3, 4, 3 },
        { nullptr, 0, 2, 1 },
        { "1", 15, 0, -1 },
        { "8", 15, 2, -1 },
        { "0", 15, 2, -1 },
        { "", 15, 2, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ChooseRasteriserThreads(c.user, c.cores, c.cap))
            << (c.user ? c.user : "unset") << " on " << c.cores << " cores, cap " << c.cap;
    EXPECT_GE(PlatformGL::CountUsableCores(), 1);
    EXPECT_EQ(0, PlatformGL::kDefaultRasteriserThreads);
}
