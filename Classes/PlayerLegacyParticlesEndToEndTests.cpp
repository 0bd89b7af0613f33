#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Graphics/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/Graphics/LegacyParticles/ParticleAnimator.h"
#include "Runtime/Graphics/LegacyParticles/ParticleRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerHooks.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// The sample scene's legacy emitter in the player's real start-up: the loop's legacy particle
// phase is the emitters' frame, the emitter, its animator and its sorted renderer loaded with
// their settings, and after the frames the emitter holds the particles its rate and lifetime
// give.

namespace
{
    const int kFrames = 100;

    struct Observed
    {
        int frames = 0;
        int count = 0;
        double firstTime = -1.0;
        double lastTime = 0.0;
        bool aliveAndColoured = true;
        bool sorted = true;
    } s_Seen;

    EllipsoidParticleEmitter* TheEmitter() { return FindLoadedObject<EllipsoidParticleEmitter>("Sample Legacy Particles"); }

    // The real phase, then a look at what it left.
    void UpdateAndObserve()
    {
        ParticleEmitter::UpdateAllParticleSystems();
        EllipsoidParticleEmitter* emitter = TheEmitter();
        if (emitter == nullptr)
            return;
        const double now = GetTimeManager().GetTimeSinceLevelLoad();
        if (s_Seen.firstTime < 0.0)
            s_Seen.firstTime = now;
        s_Seen.lastTime = now;
        ++s_Seen.frames;
        s_Seen.count = emitter->GetParticleCount();
        for (const LegacyParticle& p : emitter->GetParticles())
            s_Seen.aliveAndColoured &= p.energy > 0.0f && p.color.a == 255;
    }

    std::string InspectTheWiring()
    {
        PlayerHooks& hooks = GetPlayerHooks();
        if (hooks.updateLegacyParticleEmitters != &ParticleEmitter::UpdateAllParticleSystems)
            return "the player loop's legacy particle phase is not the emitters' frame";
        EllipsoidParticleEmitter* emitter = TheEmitter();
        if (emitter == nullptr || !emitter->IsInActiveList())
            return "the sample legacy emitter is missing or not active";
        if (emitter->GetMaxEmission() != 12.0f || emitter->GetMaxEnergy() != 1.0f || !emitter->GetUseWorldSpace())
            return "the sample legacy emitter's settings did not load";
        Kesto::GameObject& go = emitter->GetGameObject();
        ParticleAnimator* animator = static_cast<ParticleAnimator*>(go.QueryComponentDerivedFrom(ParticleAnimator::GetClassIDStatic()));
        ParticleRenderer* renderer = static_cast<ParticleRenderer*>(go.QueryComponentDerivedFrom(ParticleRenderer::GetClassIDStatic()));
        if (animator == nullptr || animator->GetColorKey(0) != ColorRGBA32(255, 64, 64, 255))
            return "the sample legacy emitter's animator did not load";
        if (renderer == nullptr || renderer->GetRenderMode() != ParticleRenderer::kSortedBillboard || renderer->GetUVFrameCount() != 4)
            return "the sample legacy emitter's renderer is not a sorted billboard renderer over a 2 x 2 sheet";
        hooks.updateLegacyParticleEmitters = &UpdateAndObserve;
        return "";
    }

    std::string CheckWhatTheFramesLeft()
    {
        fprintf(stderr, "e2e: the sample legacy emitter holds %d particles after %d frames\n", s_Seen.count, s_Seen.frames);
        if (s_Seen.frames < kFrames - 5)
            return "the observer saw " + std::to_string(s_Seen.frames) + " frames";
        // Settings: 12 a second of 1 s life (born with a frame and 0.001 s more, aged in the
        // same frame). Once a lifetime has passed, the particles of the last second live:
        // 12 x 1 = 12, one more or less by where the frames fall.
        if (!(s_Seen.lastTime - s_Seen.firstTime > 1.1))
            return "the frames covered only " + std::to_string(s_Seen.lastTime - s_Seen.firstTime) + " s";
        const int expected = int(std::lround(12.0 * 1.0));
        if (std::abs(s_Seen.count - expected) > 1)
            return "the emitter holds " + std::to_string(s_Seen.count) + " particles, expected " + std::to_string(expected);
        if (!s_Seen.aliveAndColoured)
            return "a particle outlived its energy or lost the animator's opaque colour";
        return "";
    }
}

TEST(PlayerLegacyParticlesEndToEnd, TheSampleEmitterHoldsTheParticlesOfItsRateAndLifetime)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunCheckedSamplePlayer({ .name = "e2e-legacy-particles", .frames = kFrames, .steps = { { 2, &InspectTheWiring } },
                    .atExit = &CheckWhatTheFramesLeft, .passLine = "e2e: the sample legacy emitter follows its settings" }),
        ::testing::ExitedWithCode(0), "e2e: the sample legacy emitter follows its settings");
}
