#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
const int kLevelObjects = 200;
const int kManagers = 4;
const int kRounds = 25;

struct LoaderState
{
    std::vector<int32_t> ids;
    std::atomic<bool> stop{ false };
    std::atomic<int> batches{ 0 };
};

// The loading thread's side: batch after batch, each taking the persistent manager's lock and,
// inside it, the object table's.
int LoadBatches(void* userData)
{
    LoaderState& state = *static_cast<LoaderState*>(userData);
    while (!state.stop.load())
    {
        GetPersistentManager().LoadObjectsThreaded(state.ids.data(), int(state.ids.size()), nullptr);
        state.batches.fetch_add(1);
    }
    return 0;
}

void WriteFiles(const std::string& folder)
{
    MakeTestDataFolder("cleanup-lock-order");
    SetUpLoadingTestEngine(folder);
    std::vector<TestFileObject> level, managers;
    for (int i = 1; i <= kLevelObjects; ++i)
        level.push_back({ NewLoadingTestObject<TestAsset>(), i });
    for (int i = 1; i <= kManagers; ++i)
        managers.push_back({ NewLoadingTestObject<TestAsset>(), i });
    EXPECT_TRUE(WriteTestDataFile(folder, "level0", level));
    EXPECT_TRUE(WriteTestDataFile(folder, "managers", managers));
    ExitChild();
}

// The main thread destroys every object, managers loaded from a file among them, while the
// loading thread reads a level.
void CleanupWhileLoading(const std::string& folder)
{
    SetUpLoadingTestEngine(folder);
    PersistentManager& persistent = GetPersistentManager();
    LoaderState state;
    for (int i = 1; i <= kLevelObjects; ++i)
        state.ids.push_back(persistent.GetInstanceIDForPath(EngineString("level0"), i));

    for (int round = 0; round < kRounds; ++round)
    {
        for (int i = 1; i <= kManagers; ++i)
        {
            Object* manager = Object::LoadByInstanceID(persistent.GetInstanceIDForPath(EngineString("managers"), i));
            ASSERT_NE(nullptr, manager);
            ASSERT_TRUE(manager->IsPersistent());
            SetManagerByIndex(i, manager);
        }
        state.stop.store(false);
        const int batchesBefore = state.batches.load();
        Thread loader;
        loader.Run(&LoadBatches, &state);
        while (state.batches.load() == batchesBefore)
            Thread::Sleep(0.0001);
        CleanupAllObjects();
        state.stop.store(true);
        loader.WaitForExit(false);

        for (int i = 1; i <= kManagers; ++i)
            EXPECT_EQ(nullptr, GetManagerByIndex(i));
        // What the loading thread read is integrated, then goes with the next clean-up.
        persistent.IntegrateAllThreadedObjects();
        EXPECT_FALSE(persistent.HasThreadedObjectsToIntegrate());
    }
    CleanupAllObjects();
    EXPECT_EQ(0, Object::FindAllDerivedObjects(TestAsset::GetClassIDStatic(), nullptr, false));
}
} // namespace

TEST(PlayerCleanupLockOrder, DestroyingEveryObjectWhileTheLoadingThreadReads)
{
    const std::string folder = TestDataFolderPath("cleanup-lock-order");
    KESTO_IN_CHILD(WriteFiles(folder));
    KESTO_IN_CHILD(CleanupWhileLoading(folder));
}
