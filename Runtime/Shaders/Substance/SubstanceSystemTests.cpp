/*
 * Drives the substance system end to end with small test packages: materials are queued, linked,
 * computed on the worker thread and uploaded by the main thread's update. The system tests share
 * one pattern: build an archive, textures and a material, bring the material to a generated state,
 * then change a value or ask for a rebuild and compare upload counts, tint values or queue state.
 * Work is handed to the worker by the system's update, so a request stays put until a test calls
 * it, waits, or runs the worker's step by hand. Waits rest on signal and pass counts because the
 * worker runs at its own pace. Two plain tests check the budget and progress arithmetic without
 * the fixture.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <sched.h>
#include <thread>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Shaders/Substance/ProceduralLinking.h"
#include "Runtime/Shaders/Substance/ProceduralTestSupport.h"

namespace
{
    class SubstanceSystemTest : public ProceduralTest {};

    // The request the worker has not taken yet; the worker is only woken by the system's update.
    bool HasQueuedRequest(SubstanceSystem& system, ProceduralMaterial& material)
    {
        // IsProcessing is also true for a request that is already computed but not yet uploaded,
        // so the answer means "still queued" only when the worker was asleep before the request
        // was made.
        return system.IsProcessing(&material);
    }

    // Waits until the worker sleeps with no signal left: the updates that waited for a material
    // can leave one behind, and its late pass would take the next queued request. A pass that
    // finds nothing to do ends within microseconds, so ten quiet milliseconds mean it sleeps.
    void WaitUntilTheWorkerSleeps(SubstanceSystem& system)
    {
        for (;;)
        {
            // A posted signal is a pass still to come, so the count of passes is worth reading
            // only once the signals have been taken.
            while (system.GetSignalCount() != 0)
                sched_yield();
            // The pass that took the last signal may still be running here. It is counted when it
            // ends, so if that happens during the sleep the two counts differ and the loop starts
            // over.
            const int passes = system.GetWorkerPassCount();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (system.GetSignalCount() == 0 && system.GetWorkerPassCount() == passes)
                return;
        }
    }
}

TEST_F(SubstanceSystemTest, ALoadedMaterialIsLinkedComputedOnTheWorkerAndUploadedByTheUpdate)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    System().QueueLoadingSubstance(&material);
    // No update has run yet, so a material that merely waits to be linked already counts as
    // processing, and it holds back both the idle state and the load generation.
    EXPECT_TRUE(System().IsProcessing(&material));
    EXPECT_FALSE(System().IsIdle());
    EXPECT_FALSE(System().IsLoadGenerationReady());

    SubstanceSystem::LoadProgress progress;
    float shown = -1.0f;
    progress.output = &shown;
    System().WaitForLoadGeneration(&progress);
    EXPECT_TRUE(System().IsLoadGenerationReady());
    EXPECT_TRUE(System().IsIdle());
    // The worker counts its pass once the pass ends, which can be after the wait returned.
    WaitUntilTheWorkerSleeps(System());
    EXPECT_GT(System().GetWorkerPassCount(), 0);
    // One loading material adds 1 to the total. With the default weight of 1 the finished share is
    // 1 / 1 * 1, which replaces the -1 that marked the output as unwritten.
    EXPECT_EQ(1.0f, progress.total);
    EXPECT_EQ(1.0f, shown);
    ASSERT_NE(nullptr, material.GetKitHandle());
    EXPECT_TRUE(checker.HasBeenGenerated());
    EXPECT_EQ(4, checker.GetDataWidth());
    // A 4 pixel wide texture has the levels 4, 2 and 1.
    EXPECT_EQ(3, checker.CountMipmaps());
    // Checks only that at least one upload happened; the exact number is left open.
    EXPECT_EQ(1, m_Device.CallsStartingWith("UploadTexture2D").size() > 0 ? 1 : 0);
}

TEST_F(SubstanceSystemTest, ANewLoadGenerationIsReadyUntilOneOfItsMaterialsWaits)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& earlier = NewMaterial(archive, { &checker });
    // The order matters: the material is created before the generation advances and queued after
    // it, and it must still not hold back the new generation.
    System().AdvanceLoadGeneration();
    System().QueueLoadingSubstance(&earlier);
    // The waiting material belongs to the previous generation.
    EXPECT_TRUE(System().IsLoadGenerationReady());
    // Idle covers materials of older generations too, unlike the readiness of the current one.
    EXPECT_FALSE(System().IsIdle());
    System().WaitForSubstance(&earlier);
    EXPECT_TRUE(System().IsIdle());
}

TEST_F(SubstanceSystemTest, AValueWithoutARebuildRequestIsDroppedByTheNextUpdate)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewMaterial(archive, { &flat });
    Generate(material);
    ASSERT_TRUE(flat.HasBeenGenerated());

    // Setting the value alone creates pending work, which is why the system is not idle, but it
    // does not ask for the outputs to be computed.
    material.SetProceduralVector(EngineString("tint"), ColorRGBA(1, 0, 0, 1));
    EXPECT_FALSE(System().IsIdle());
    System().Update(false);
    EXPECT_TRUE(System().IsIdle());
    // The tint is still the green it had before, so the dropped value never reached the material.
    EXPECT_EQ(ColorRGBA(0, 1, 0, 1), material.GetProceduralVector(EngineString("tint")));

    // With a rebuild request the value reaches the material and the output is computed again.
    material.SetProceduralVector(EngineString("tint"), ColorRGBA(1, 0, 0, 1));
    // Counted just before the rebuild, so that the difference of one below belongs to the single
    // texture of this material.
    const size_t uploads = m_Device.CallsStartingWith("UploadTexture2D").size();
    material.RebuildTexturesImmediately();
    EXPECT_EQ(ColorRGBA(1, 0, 0, 1), material.GetProceduralVector(EngineString("tint")));
    EXPECT_EQ(uploads + 1, m_Device.CallsStartingWith("UploadTexture2D").size());
}

TEST_F(SubstanceSystemTest, AnUnchangedMaterialStartsNothing)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewMaterial(archive, { &flat });
    Generate(material);
    const size_t uploads = m_Device.CallsStartingWith("UploadTexture2D").size();
    material.RebuildTexturesImmediately();
    EXPECT_EQ(uploads, m_Device.CallsStartingWith("UploadTexture2D").size());
    EXPECT_TRUE(System().IsIdle());
}

TEST_F(SubstanceSystemTest, WaitingOnRequestsThatStartNothingNeverReadsAFreedRequest)
{
    // The worker frees a request that starts nothing while the main thread polls it; the polls
    // read the running request, so it must be cleared first (the thread and address sanitizers
    // see a read of the freed request otherwise). The main thread polls without pausing so that
    // it reads while the worker holds the request.
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewMaterial(archive, { &flat });
    Generate(material);
    for (int i = 0; i < 200; ++i)
    {
        // No value has changed since the textures were generated, so each round queues a request
        // that ends without computing anything.
        material.RebuildTextures();
        System().Update(false);
        for (int polls = 0; System().IsProcessing(&material); ++polls)
        {
            // Turns a hang into a failure that names the round.
            ASSERT_LT(polls, 100000000) << i;
            // Runs the update again after each 100000 polls, first at poll 99999, so a round that
            // needs the main thread can still finish while the polls in between stay tight.
            if (polls % 100000 == 99999)
                System().Update(false);
        }
        // Once the material no longer counts as processing, the running request must be cleared as
        // well; a leftover pointer here would lead to a freed request.
        ASSERT_EQ(nullptr, System().GetRunningMaterial()) << i;
    }
    material.RebuildTexturesImmediately();
    EXPECT_TRUE(System().IsIdle());
}

TEST_F(SubstanceSystemTest, SignalsPostedBeforeTheWorkerWakesMakeOnePass)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewMaterial(archive, { &flat });
    Generate(material);
    const int passes = System().GetWorkerPassCount();
    {
        // The worker stops inside its pass where it applies the request's values.
        Mutex::AutoLock inputs(GetSubstanceInputsLock());
        // Both calls come before the update. The value set after the rebuild request still travels
        // with it, as the tint check at the end shows.
        material.RebuildTextures();
        material.SetProceduralVector(EngineString("tint"), ColorRGBA(0, 0, 1, 1));
        System().Update(false);
        // Seeing the material running proves that the worker has taken the first signal and is
        // inside its pass. Without this wait the count of five below could include that signal.
        while (System().GetRunningMaterial() != &material)
            sched_yield();
        for (int i = 0; i < 5; ++i)
            System().Update(false);
        EXPECT_EQ(5, System().GetSignalCount());
    }
    // This must stay outside the block above: the worker needs the inputs lock to finish its pass,
    // so waiting with the lock held would never end. The first pass is the stopped one, the second
    // answers the five signals.
    while (System().GetWorkerPassCount() < passes + 2)
        sched_yield();
    // The five signals made one pass; nothing is left to wake the worker again.
    EXPECT_EQ(0, System().GetSignalCount());
    // One pass for each signal would have given passes + 6.
    EXPECT_EQ(passes + 2, System().GetWorkerPassCount());
    System().WaitForSubstance(&material);
    EXPECT_EQ(ColorRGBA(0, 0, 1, 1), material.GetProceduralVector(EngineString("tint")));
}

TEST_F(SubstanceSystemTest, DestroyingAMaterialFreesItsComputedRequestsUnuploaded)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewMaterial(archive, { &checker, &flat });
    Generate(material);
    // Computed but never integrated: the worker is driven by hand, without the update.
    material.SetProceduralVector(EngineString("tint"), ColorRGBA(1, 1, 0, 1));
    material.RebuildTextures();
    // Runs the worker's step on this thread. The real worker has not been signalled, so it does
    // not compete for the request, and the computed result stays waiting for an upload.
    System().ProcessNext();
    EXPECT_TRUE(System().IsProcessing(&material));
    const size_t uploads = m_Device.CallsStartingWith("UploadTexture2D").size();
    // The id is read while the material still exists, and it leaves the fixture's list before the
    // material is destroyed by hand.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), material.GetInstanceID()));
    Destroy(&material);
    // An update is what would upload waiting results, so the unchanged upload count after it shows
    // that they went away with the material.
    System().Update(false);
    EXPECT_TRUE(System().IsIdle());
    EXPECT_EQ(uploads, m_Device.CallsStartingWith("UploadTexture2D").size());
}

TEST_F(SubstanceSystemTest, ABrokenMaterialIsNeverQueued)
{
    LogCapture log;
    // Three bytes are no valid package, so linking already fails when the archive's data is handed
    // to the linker.
    SubstanceArchive& archive = NewArchive({ 1, 2, 3 });
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    // Links directly instead of through the queue, so the material is already broken when the two
    // queue calls below have to refuse it.
    PackSubstances({ &material });
    EXPECT_TRUE(material.IsBroken());
    EXPECT_TRUE(log.Contains("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"));
    EXPECT_EQ(ProceduralTexture::kNothingUploaded, checker.GetState());
    System().QueueSubstance(&material);
    System().QueueLoadingSubstance(&material);
    EXPECT_FALSE(System().IsProcessing(&material));
    EXPECT_TRUE(System().IsIdle());
}

TEST_F(SubstanceSystemTest, FlushDeletesTheProcessingQueue)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    Generate(material);
    // Needed before the request is made: a late pass could take it out of the queue before the
    // check and the clearing.
    WaitUntilTheWorkerSleeps(System());
    material.SetProceduralVector(EngineString("tint"), ColorRGBA(1, 1, 1, 1));
    material.RebuildTextures();
    EXPECT_TRUE(HasQueuedRequest(System(), material));
    System().ClearProcessingQueue();
    EXPECT_TRUE(System().IsIdle());
}

TEST(SubstanceBudget, StepsAndCoreMasks)
{
    const struct { int step; uint32_t budget; } budgets[] = {
        { 0, 128u << 20 }, { 1, 256u << 20 }, { 2, 512u << 20 }, { 3, 0 }, { 4, 1 }, { -1, 1 },
    };
    for (const auto& c : budgets)
        EXPECT_EQ(c.budget, GetSubstanceMemoryBudget(c.step)) << c.step;

    // firstLeft is the index of the first core marked as left. With 4 processors, usage 1 keeps
    // core 0, usage 2 keeps cores 0 and 1, and 32 means that none of the 32 entries is left. Usage
    // 0 acts like 3.
    const struct { int usage; int firstLeft; } masks[] = { { 1, 1 }, { 2, 2 }, { 3, 32 }, { 0, 32 } };
    for (const auto& c : masks)
    {
        SubstanceResources resources;
        BuildSubstanceResources(c.usage, 4, 77, resources);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(i >= c.firstLeft ? kSubstanceCoreLeave : kSubstanceCoreUse, resources.cores[i]) << c.usage << " core " << i;
        EXPECT_EQ(77u, resources.memoryBudget);
    }
    // One core still leaves half of one core's share in use.
    SubstanceResources one;
    // Half of one processor is 0 in whole numbers, yet core 0 must stay usable.
    BuildSubstanceResources(2, 1, 0, one);
    EXPECT_EQ(kSubstanceCoreUse, one.cores[0]);
    EXPECT_EQ(kSubstanceCoreLeave, one.cores[1]);
}

TEST(SubstanceLoadProgress, IncreaseStopsAtTheTotalAndShowsTheWeightedShare)
{
    float out = -1.0f;
    SubstanceSystem::LoadProgress progress;
    progress.output = &out;
    progress.weight = 0.5f;
    progress.total = 4.0f;
    // 1 of 4 done at a weight of 0.5 shows 0.25 * 0.5 = 0.125.
    progress.Increase(1.0f);
    EXPECT_FLOAT_EQ(0.125f, out);
    // 1 + 10 would be 11, but done stops at the total of 4, so the output ends at the full weight
    // of 0.5.
    progress.Increase(10.0f);
    EXPECT_FLOAT_EQ(4.0f, progress.done);
    EXPECT_FLOAT_EQ(0.5f, out);
    SubstanceSystem::LoadProgress empty;
    empty.output = &out;
    // With a total of 0 there is no share to divide, and the output shows the full weight of 1.
    empty.Increase(1.0f);
    EXPECT_EQ(1.0f, out);
}

TEST_F(SubstanceSystemTest, RemovingAnArchiveWaitsForItsMaterialsAndLeavesThemUnlinked)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    Generate(material);
    ASSERT_NE(nullptr, material.GetKitHandle());
    material.SetProceduralVector(EngineString("tint"), ColorRGBA(1, 1, 1, 1));
    material.RebuildTextures();
    // Hands the request to the worker, so the archive is destroyed while its material may be
    // queued, computing or waiting for its upload.
    System().Update(false);
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), archive.GetInstanceID()));
    Destroy(&archive);
    // The material outlives its archive and must keep neither the kit handle linked from it nor
    // the pointer to it.
    EXPECT_EQ(nullptr, material.GetKitHandle());
    EXPECT_EQ(nullptr, material.GetArchive());
    EXPECT_FALSE(System().IsProcessing(&material));
}
