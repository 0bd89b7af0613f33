/*
 * Checks that slots start empty, hand back the pointer they were given and can be cleared again.
 */
#include <gtest/gtest.h>
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
struct CountingNavMesh : INavMeshManager
{
    int updates = 0;
    void Update() override { ++updates; }
};
} // namespace

TEST(EngineServiceSlots, EmptyUntilSetAndClearedAgain)
{
    EXPECT_EQ(GetNavMeshManager(), nullptr);
    EXPECT_EQ(GetTerrainManager(), nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);

    CountingNavMesh navMesh;
    SetNavMeshManager(&navMesh);
    if (INavMeshManager* manager = GetNavMeshManager())
        manager->Update();
    EXPECT_EQ(navMesh.updates, 1);
    SetNavMeshManager(nullptr);
    EXPECT_EQ(GetNavMeshManager(), nullptr);

    SetActiveColorSpace(kLinearColorSpace);
    EXPECT_EQ(GetActiveColorSpace(), 1);
    // The slots outlive the test, so this restores -1; otherwise the first checks would fail when
    // the test repeats in one process.
    SetActiveColorSpace(kColorSpaceUninitialized);
}
