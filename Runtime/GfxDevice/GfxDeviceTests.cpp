/*
 * Tests how the render buffer pool ages its free buffers: a released buffer answers the next
 * request of its size, goes on the sixteenth unused pass, and a held buffer survives all the
 * passes.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/RenderBufferManager.h"

TEST(RenderBufferManager, FreeBuffersUnusedForMoreThanFifteenFramesAreReleased)
{
    CreateRenderBufferManager();
    RenderBufferManager& pool = *GetRenderBufferManagerPtr();
    int kept = pool.GetTempBuffer(64, 64);
    int freed = pool.GetTempBuffer(32, 32);
    pool.ReleaseTempBuffer(freed);
    EXPECT_EQ(freed, pool.GetTempBuffer(32, 32)) << "a free buffer of the size is reused";
    // This release starts the count anew, so the 15 passes below are measured from here.
    pool.ReleaseTempBuffer(freed);
    for (int frame = 0; frame < 15; ++frame)
        ReleaseUnusedRenderBuffers();
    EXPECT_EQ(2u, pool.GetBufferCount()) << "15 frames unused is not yet more than 15";
    ReleaseUnusedRenderBuffers();
    EXPECT_EQ(1u, pool.GetBufferCount());
    for (int frame = 0; frame < 40; ++frame)
        ReleaseUnusedRenderBuffers();
    EXPECT_EQ(1u, pool.GetBufferCount()) << "a buffer in use stays";
    pool.ReleaseTempBuffer(kept);
    ReleaseAllRenderBuffers();
    EXPECT_EQ(0u, pool.GetBufferCount());
    DeleteRenderBufferManager();
    EXPECT_EQ(nullptr, GetRenderBufferManagerPtr());
}
