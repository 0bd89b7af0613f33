/*
 * Runs the sample player for 40 frames in a death test's child process and looks at two cloths
 * between frames. Three checks run in a fixed order: the first records a start height and adds the
 * skinned cloth, the second records that cloth's particles, the third compares both with where
 * they are now. The recorded values live in file-level variables, so the checks must share one
 * process. A check returns an empty string when it passes and the problem otherwise.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Threads/JobScheduler.h"
#include "tools/sample-data/SamplePhysics.h"
#include "tools/sample-data/SampleSkinning.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The cloths in the player's real start-up: the sample data's interactive cloth, out of every
// camera's view and never drawn, falls under gravity in the fixed steps of the main scene; a
// skinned cloth put on the visible skinned bar is handed the bar's vertices by the frame's
// cloth pass and simulated in a cloth scene by the jobs of GameManager::PhysicsBeforeRender.

namespace
{
    // Kept at file level because the steps are plain functions without arguments.
    // CheckTheClothWasBuilt writes it and CheckBothMoved reads it.
    float s_ClothStartY = 0;
    std::vector<PhysicsKit::Vec3> s_SkinnedStart;

    // Besides checking, this adds the SkinnedCloth component that the two later checks look up, so
    // it has to run first.
    std::string CheckTheClothWasBuilt()
    {
        Kesto::InteractiveCloth* cloth = FindLoadedObject<Kesto::InteractiveCloth>(kSampleClothName);
        if (cloth == nullptr)
            return "the sample cloth was not loaded";
        if (cloth->GetKitCloth() == nullptr || cloth->GetKitScene() != GetDynamicsScene())
            return "the sample cloth has no kit cloth in the main scene";
        const uint32_t side = uint32_t(kSampleClothSide);
        if (cloth->GetSimulatedVertexCount() != side * side)
            return "the sample cloth does not simulate its mesh's vertices";
        if ((cloth->GetKitCloth()->getFlags() & PhysicsKit::kClothSelfCollision) == 0)
            return "the sample cloth does not collide with itself";
        s_ClothStartY = cloth->GetPositions()[0].y;
        // The cloth may already have fallen a little by this frame, so up to 1 unit below the
        // transform is accepted but nothing above it. With a transform at y 10, a start from 9 to
        // 10 passes.
        if (s_ClothStartY > kSampleClothPosition.y || s_ClothStartY < kSampleClothPosition.y - 1)
            return "the sample cloth was not built at its transform";

        // A skinned cloth on the visible bar, which the frame's cloth pass hands its vertices to.
        SkinnedMeshRenderer* bar = FindLoadedObject<SkinnedMeshRenderer>(kSampleSkinnedBarName);
        if (bar == nullptr)
            return "the skinned bar was not loaded";
        AddComponentsByName(bar->GetGameObject(), "SkinnedCloth", nullptr);
        // The component is found under the bar's name; the type argument is what separates it from
        // the SkinnedMeshRenderer found above.
        Kesto::SkinnedCloth* skinned = FindLoadedObject<Kesto::SkinnedCloth>(kSampleSkinnedBarName);
        if (skinned == nullptr || skinned->GetKitCloth() == nullptr)
            return "the skinned cloth on the bar has no kit cloth";
        // Being in a live scene is not enough: the main scene is ruled out, since there the cloth
        // would not be stepped by the cloth pass.
        if (!IsLivePhysicsScene(skinned->GetKitScene()) || skinned->GetKitScene() == GetDynamicsScene())
            return "the skinned cloth is not in a cloth scene of the pool";
        if (bar->GetCloth() != skinned)
            return "the bar does not hand its vertices to the skinned cloth";
        return "";
    }

    std::vector<PhysicsKit::Vec3> SkinnedParticles(Kesto::SkinnedCloth& cloth)
    {
        // Sized before the call, since getPositions writes through the bare pointer and the stride
        // says only how far apart the entries are.
        std::vector<PhysicsKit::Vec3> p(cloth.GetKitCloth()->getNbParticles());
        cloth.GetKitCloth()->getPositions(p.data(), sizeof(PhysicsKit::Vec3));
        return p;
    }

    std::string CheckTheSkinnedClothWasHandedItsVertices()
    {
        Kesto::SkinnedCloth* skinned = FindLoadedObject<Kesto::SkinnedCloth>(kSampleSkinnedBarName);
        if (skinned == nullptr || skinned->GetKitCloth() == nullptr)
            return "the skinned cloth lost its kit cloth";
        // The baseline is taken only once the bar's vertices have arrived; earlier positions would
        // count the hand-over itself as movement.
        if (skinned->IsFirstUpdate())
            return "the cloth pass never handed the bar's vertices to the skinned cloth";
        s_SkinnedStart = SkinnedParticles(*skinned);
        return "";
    }

    std::string CheckBothMoved()
    {
        Kesto::InteractiveCloth* cloth = FindLoadedObject<Kesto::InteractiveCloth>(kSampleClothName);
        if (cloth == nullptr || cloth->GetKitCloth() == nullptr)
            return "the sample cloth lost its kit cloth";
        // Compares the same vertex 0 that set the start height: from 5 it must be below 4.95. The
        // negated form also fails a NaN height, which a plain >= would let through.
        if (!(cloth->GetPositions()[0].y < s_ClothStartY - 0.05f))
            return "the sample cloth did not fall: y " + std::to_string(cloth->GetPositions()[0].y) + " from " +
                std::to_string(s_ClothStartY);
        Kesto::SkinnedCloth* skinned = FindLoadedObject<Kesto::SkinnedCloth>(kSampleSkinnedBarName);
        if (skinned == nullptr || skinned->GetKitCloth() == nullptr)
            return "the skinned cloth lost its kit cloth";
        if (skinned->GetBlendWeight() != 1.0f)
            return "the skinned cloth did not fade in";
        // Only the cloth scene's job moves the particles: the bar stands still, so they sag
        // under gravity within their maximum distance as the cloth fades in.
        const std::vector<PhysicsKit::Vec3> now = SkinnedParticles(*skinned);
        // Checked before the loop, which indexes both arrays with one counter.
        if (now.size() != s_SkinnedStart.size())
            return "the skinned cloth changed its particle count";
        bool sagged = false;
        // One particle that sank by more than 0.005 is enough, since others may be held in place.
        for (size_t i = 0; i < now.size(); ++i)
            sagged = sagged || now[i].y < s_SkinnedStart[i].y - 0.005f;
        if (!sagged)
            return "the skinned cloth's particles did not move in the cloth step";
        if (GetJobScheduler() == nullptr)
            return "the player has no job scheduler";
        return "";
    }
}

TEST(PlayerClothEndToEnd, TheSampleClothFallsAndASkinnedClothIsSteppedInTheClothStep)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SamplePlayerCheck check;
    check.name = "e2e-cloth";
    check.frames = 40;
    // With the stepped clock the frames between the checks stand for a fixed stretch of simulated
    // time, so the fall does not depend on the machine's speed.
    check.extraArgs = SampleSteppedClockArguments();
    // The gap from 3 to 5 gives the cloth pass frames to hand over the vertices, the one from 5 to
    // 38 gives the cloths time to sink and fade in, and 38 still falls within the 40 frames.
    check.steps = {
        { 3, &CheckTheClothWasBuilt },
        { 5, &CheckTheSkinnedClothWasHandedItsVertices },
        { 38, &CheckBothMoved },
    };
    check.passLine = "e2e: the sample cloth fell and the skinned cloth was stepped in the cloth step";
    // The pattern is matched against the child's stderr and must stay in step with passLine; an
    // exit code of 0 without that line fails too.
    EXPECT_EXIT(RunCheckedSamplePlayer(check), ::testing::ExitedWithCode(0),
        "e2e: the sample cloth fell and the skinned cloth was stepped in the cloth step");
}
