#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Threads/JobScheduler.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// The sample scene's particle system in the player's real start-up: the frame calls and the
// renderer's batch drawing are the particle system's own, its jobs run on the player's
// workers, its death sub-emitter holds sparks after the first particles died, the scene's wind
// zone is in the frame's snapshot, and the screenshot shows a particle in its start colour
// tinted by the colour-over-lifetime gradient at its age.

namespace
{
    const int kFrames = 30;

    // What the last frame's particle update left, taken right after it.
    struct Observed
    {
        int frames = 0;
        int count = 0;
        int sparks = 0;
        float lowestSpark = 0;
        float t = 0;
        int loops = 0;
        bool boundsHoldParticles = false;
        int windZones = -1;
        ParticleSystemWindZone wind = {};
        bool picked = false;
        Vector3f position;
        ColorRGBA32 expectedColor;
        int workers = 0;
        // The collision plane's height and the lowest particle of either system over all frames.
        float planeHeight = 1e9f;
        float lowestParticle = 1e9f;
    } s_Seen;

    bool Near2D(const Vector3f& a, const Vector3f& b, float distance)
    {
        return std::fabs(a.x - b.x) < distance && std::fabs(a.y - b.y) < distance;
    }

    // The oldest particle that no other particle or spark covers: where it is and the colour it
    // is drawn in, its start colour tinted by the colour-over-lifetime gradient at its age.
    void PickAParticle(ParticleSystem& system, const ParticleSystemParticles& sparks)
    {
        const ParticleSystemParticles& ps = system.GetParticles();
        float oldest = -1.0f;
        s_Seen.picked = false;
        for (int i = 0; i < ps.GetParticleCount(); ++i)
        {
            const float age = (ps.startLifetime[i] - ps.lifetime[i]) / ps.startLifetime[i];
            bool covered = false;
            for (int j = 0; j < ps.GetParticleCount(); ++j)
                covered |= j != i && Near2D(ps.position[i], ps.position[j], 0.2f);
            for (int j = 0; j < sparks.GetParticleCount(); ++j)
                covered |= Near2D(ps.position[i], sparks.position[j], 0.2f);
            if (covered || age <= oldest)
                continue;
            oldest = age;
            const ColorRGBA32 g = system.GetColorModule().GetGradient().GetMaxGradient().Evaluate(age);
            const ColorRGBA32 c = ps.color[i];
            const auto tint = [](uint8_t a, uint8_t b) { return uint8_t((uint32_t(a) * (uint32_t(b) + 1u)) >> 8); };
            s_Seen.expectedColor = ColorRGBA32(tint(c.r, g.r), tint(c.g, g.g), tint(c.b, g.b), tint(c.a, g.a));
            s_Seen.position = ps.position[i];
            s_Seen.picked = true;
        }
    }

    void EndUpdateAllAndObserve()
    {
        // The jobs may still run: they only read the wind zone snapshot taken before them.
        ParticleSystem* system = FindLoadedObject<ParticleSystem>("Sample Particles");
        if (system != nullptr)
        {
            // The particles' own spherical zone, beside the terrain's directional one.
            const dynamic_array<ParticleSystemWindZone>& zones = system->GetState().windZones;
            s_Seen.windZones = int(zones.size());
            for (const ParticleSystemWindZone& zone : zones)
                if (zone.mode != 0.0f)
                    s_Seen.wind = zone;
        }
        ParticleSystem::EndUpdateAll();
        ParticleSystem* sparks = FindLoadedObject<ParticleSystem>("Sample Particle Sparks");
        if (system == nullptr || sparks == nullptr)
            return;
        ++s_Seen.frames;
        const ParticleSystemParticles& ps = system->GetParticles();
        s_Seen.count = ps.GetParticleCount();
        s_Seen.t = system->GetState().t;
        s_Seen.loops = system->GetState().numLoops;
        const MinMaxAABB& bounds = system->GetState().minMaxAABB;
        s_Seen.boundsHoldParticles = true;
        for (int i = 0; i < ps.GetParticleCount(); ++i)
            for (int k = 0; k < 3; ++k)
                s_Seen.boundsHoldParticles &= bounds.m_Min[k] <= ps.position[i][k] && ps.position[i][k] <= bounds.m_Max[k];
        const ParticleSystemParticles& sparkParticles = sparks->GetParticles();
        s_Seen.sparks = sparkParticles.GetParticleCount();
        s_Seen.lowestSpark = 1e9f;
        for (int i = 0; i < s_Seen.sparks; ++i)
            s_Seen.lowestSpark = std::min(s_Seen.lowestSpark, sparkParticles.position[i].y);
        for (int i = 0; i < ps.GetParticleCount(); ++i)
            s_Seen.lowestParticle = std::min(s_Seen.lowestParticle, ps.position[i].y);
        s_Seen.lowestParticle = std::min(s_Seen.lowestParticle, s_Seen.lowestSpark);
        PickAParticle(*system, sparkParticles);
        s_Seen.workers = GetJobScheduler() != nullptr ? GetJobScheduler()->GetWorkerCount() : 0;
    }

    // In the second frame: the wiring, then the observer behind the real end-of-update call.
    std::string InspectTheWiring()
    {
        PlayerHooks& hooks = GetPlayerHooks();
        if (hooks.particleEndUpdateAll != &ParticleSystem::EndUpdateAll || hooks.particleSyncJobs != &ParticleSystem::SyncJobs ||
            hooks.particleBeginUpdateAll == nullptr)
            return "the player loop's particle hooks are not the particle system's frame calls";
        if (GetGfxDeviceServices().particleRenderBatch != &ParticleSystemRenderer::RenderMultiple)
            return "the batcher does not draw particle renderers through RenderMultiple";
        ParticleSystem* system = FindLoadedObject<ParticleSystem>("Sample Particles");
        if (system == nullptr || !system->IsPlaying() || !system->IsInUpdateList())
            return "the sample particle system is missing or does not play";
        if (system->GetReadOnlyState().randomSeed != 6000 || system->GetReadOnlyState().moveWithTransform)
            return "the sample system's settings did not load";
        ParticleSystem* sparks = FindLoadedObject<ParticleSystem>("Sample Particle Sparks");
        if (sparks == nullptr || !sparks->GetState().isSubEmitter || sparks->IsPlaying())
            return "the sparks are not the sample system's idle death sub-emitter";
        // The collision plane: the floor's transform, facing up below the emitter.
        CollisionModule& collision = system->GetCollisionModule();
        Transform* floor = collision.GetPlane(0);
        if (!collision.GetEnabled() || collision.GetCollisionType() != CollisionModule::kPlanes || floor == nullptr ||
            floor->GetGameObject().GetName() != std::string("Sample Particle Floor"))
            return "the sample system's collision plane did not load";
        s_Seen.planeHeight = floor->GetPosition().y;
        hooks.particleEndUpdateAll = &EndUpdateAllAndObserve;
        return "";
    }

    std::string Near(const char* what, float value, float want, float tolerance)
    {
        if (std::fabs(value - want) <= tolerance)
            return "";
        char text[200];
        snprintf(text, sizeof(text), "%s is %g, expected %g", what, value, want);
        return text;
    }

    // What the last frame left against the settings.
    std::string CheckWhatTheFramesLeft()
    {
        fprintf(stderr, "e2e: the sample system holds %d particles and %d sparks\n", s_Seen.count, s_Seen.sparks);
        std::string problem;
        if (s_Seen.frames < kFrames - 3)
            problem = "the observer saw " + std::to_string(s_Seen.frames) + " frames";
        if (problem.empty() && s_Seen.workers < 1)
            problem = "the player has no job workers";
        // Settings: emitter at (-0.12, -0.8, 0) facing up, speed 3, lifetime 0.5, a 1 s looping
        // cycle, rate 10, a burst of 3 at the cycle's start.
        const float elapsed = s_Seen.t + float(s_Seen.loops);
        if (problem.empty() && (s_Seen.loops != 0 || elapsed < 0.4f || elapsed > 0.7f))
            problem = Near("the cycle time", elapsed, 0.58f, 0.12f);
        if (problem.empty())
        {
            // The burst has died; one rate particle per 0.1 s of the last 0.5 s lives.
            const int expected = int(std::floor(std::min(elapsed, 0.5f) * 10.0f + 0.001f));
            if (std::abs(s_Seen.count - expected) > 1)
                problem = "the system holds " + std::to_string(s_Seen.count) + " particles, expected " + std::to_string(expected);
        }
        // Four sparks for each particle that died, the burst's three at least, high above the
        // emitter where the particles ended.
        if (problem.empty() && (s_Seen.sparks < 12 || s_Seen.sparks % 4 != 0))
            problem = "the sparks hold " + std::to_string(s_Seen.sparks) + " particles, not four for each death";
        if (problem.empty() && !(s_Seen.lowestSpark > 0.0f))
            problem = Near("the lowest spark's height", s_Seen.lowestSpark, 0.7f, 0.7f);
        if (problem.empty() && !(s_Seen.planeHeight > -1.01f && s_Seen.planeHeight < -0.99f))
            problem = Near("the collision plane's height", s_Seen.planeHeight, -1.0f, 0.01f);
        if (problem.empty() && !(s_Seen.lowestParticle > s_Seen.planeHeight))
            problem = Near("the lowest particle's height", s_Seen.lowestParticle, s_Seen.planeHeight, 0.0f);
        if (problem.empty() && !s_Seen.boundsHoldParticles)
            problem = "the bounds do not hold every particle";
        // The frame's snapshot of the scene's two wind zones: the terrain's directional one and the
        // particles' spherical one.
        if (problem.empty() && s_Seen.windZones != 2)
            problem = "the frame's wind zone snapshot holds " + std::to_string(s_Seen.windZones) + " zones, not the scene's two";
        if (problem.empty() && (s_Seen.wind.mode != 1.0f || s_Seen.wind.radius != 1.5f || s_Seen.wind.strength != 2.0f ||
                                   Magnitude(s_Seen.wind.position - Vector3f(-0.12f, 0.4f, 0.0f)) > 1e-5f))
            problem = "the wind zone snapshot is not the sample's spherical zone";
        if (problem.empty() && !s_Seen.picked)
            problem = "no particle stands apart from the others";
        return problem;
    }

    // Both sheet tiles are opaque white at their centre: the pixel is the particle's colour.
    std::string CheckThePickedParticlesPixel(const RGBFile& shot)
    {
        int x = 0, y = 0;
        SampleMainCameraPixel(s_Seen.position, x, y);
        const ColorRGBA32 c = s_Seen.expectedColor;
        const int tinted[3] = { c.r, c.g, c.b };
        return CheckScreenshotPixel(shot, x, y, tinted, "the particle in its start colour tinted over its lifetime", 3);
    }

    void RunPlayerAndCheckTheParticles()
    {
        RunCheckedSamplePlayer({ .name = "e2e-particles", .frames = kFrames, .steps = { { 2, &InspectTheWiring } },
            .atExit = &CheckWhatTheFramesLeft, .checkScreenshot = &CheckThePickedParticlesPixel,
            .passLine = "e2e: the sample particle system follows its settings" });
    }
}

TEST(PlayerParticleSystemEndToEnd, TheSampleSystemFollowsItsSettingsOnThePlayersWorkers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheParticles(), ::testing::ExitedWithCode(0), "e2e: the sample particle system follows its settings");
}
