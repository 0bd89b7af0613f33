#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
enum { kRenderSettingsClassID = 104 };
const int kLevelObjects = 200;
const int kRounds = 25;
// The managers of the test, as the player loads its global and scene managers from files.
const int kManagerIndices[] = { kBuildSettings, kRenderSettings };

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
        Thread::Sleep(0.0001);
    }
    return 0;
}

void WriteFiles(const std::string& folder)
{
    MakeTestDataFolder("cleanup-lock-order");
    SetUpLoadingTestEngine(folder);
    std::vector<TestFileObject> level;
    for (int i = 1; i <= kLevelObjects; ++i)
        level.push_back({ NewLoadingTestObject<TestAsset>(), i });
    std::vector<TestFileObject> managers = { { NewLoadingTestObject<BuildSettings>(), 1 },
        { Object::CreateByClassID(kRenderSettingsClassID, 0, kMemBaseObject, kRegisterNow), 2 } };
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
        for (int i = 0; i < 2; ++i)
        {
            Object* manager = Object::LoadByInstanceID(persistent.GetInstanceIDForPath(EngineString("managers"), i + 1));
            ASSERT_NE(nullptr, manager);
            ASSERT_TRUE(manager->IsPersistent());
            ASSERT_TRUE(manager->IsDerivedFrom(GameManager::GetClassIDStatic()));
            SetManagerByIndex(kManagerIndices[i], manager);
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

        for (int index : kManagerIndices)
            EXPECT_EQ(nullptr, GetManagerByIndex(index));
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
