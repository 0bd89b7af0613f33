// One frame of 20 particle systems of 2,000 particles each updated on 3 job workers against the
// same frame with no workers (every job on the main thread), and filling the quads of 5,333
// billboards against a memcpy of their vertex bytes. Prints the times and their ratios; the
// update's ratio from five rounds (each the best of a few frames of each), best and median.
// Goal: the update with no workers above 1 times the update on 3 workers (the workers help)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Threads/JobScheduler.h"
#include "bench/BenchGoal.h"

namespace
{
const int kSystems = 20;
const int kParticles = 2000;
const int kBillboards = 5333;
const int kRounds = 30;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Reports the quickest round in seconds. Only the call to f lies between the two clock readings,
// so what the caller sets up around Best is not counted.
template<class F>
double Best(int rounds, F&& f)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        const double t = Seconds(start, std::chrono::steady_clock::now());
        best = t < best ? t : best;
    }
    return best;
}

// Builds a system that is full from the start and stays full, so each timed frame handles the same
// number of particles. Systems are placed one unit apart along x by their index.
ParticleSystem& MakeSystem(int index, int particles)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Bench Particles", "Transform", "ParticleSystem", nullptr);
    QueryTransform(go)->SetPosition(Vector3f(float(index), 0, 0));
    ParticleSystem& system = *static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    system.GetShapeModule().SetEnabled(false);
    // Emission stays switched on at a quarter of the limit per second, 500 for 2,000 particles,
    // but the maximum set below equals the count emitted, so no room is left for more.
    system.GetEmissionModule().GetRate().SetScalar(float(particles) / 4.0f);
    // Lives this long outlast the timed frames, so none of the particles expires during the run.
    system.GetInitialModule().GetLifeTimeCurve().SetScalar(1e6f);
    system.GetInitialModule().SetGravityModifier(0.5f);
    system.GetInitialModule().SetMaxNumParticles(particles);
    system.GetInitialModule().GetSizeCurve().SetMode(kMinMaxTwoScalars);
    // The system is emptied before the burst: particles left from before would use up places under
    // the limit. Play comes last so that the system is running when the frames are timed.
    system.Stop();
    system.Clear();
    system.Emit(particles);
    system.Play();
    return system;
}
} // namespace

int main()
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallParticleSystemClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    InitializeMessageHandler();
    BuildMessageHandlerTables();

    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i)
        systems.push_back(&MakeSystem(i, kParticles));
    // The two calls belong together: work started by the first is complete only after the second,
    // so a frame has to time both.
    const auto frame = [] {
        ParticleSystem::BeginUpdateAll(0.016f);
        ParticleSystem::EndUpdateAll();
    };
    double serial = 1e30, threaded = 1e30;
    std::vector<double> ratios;
    for (int round = 0; round < 5; ++round)
    {
        // The scheduler is replaced for each half of the round, outside the timed calls. Measuring
        // both halves back to back lets a slow spell on the machine affect both sides of the
        // ratio.
        CreateJobScheduler(0);
        // Best of 30 / 5 + 1 = 7 frames for each half of a round.
        const double alone = Best(kRounds / 5 + 1, frame);
        DestroyJobScheduler();
        CreateJobScheduler(3);
        const double shared = Best(kRounds / 5 + 1, frame);
        DestroyJobScheduler();
        serial = std::min(serial, alone);
        threaded = std::min(threaded, shared);
        // Each ratio comes from the two halves of one round, while the printed times are the best
        // over all rounds, so the two need not match exactly. Above 1 means the workers save time.
        ratios.push_back(alone / shared);
    }
    printf("update: %d systems of %d particles: %.3f ms with 3 workers, %.3f ms with none (best)\n", kSystems, kParticles, threaded * 1e3,
        serial * 1e3);
    // "above 1": at least a hair over it.
    PrintBenchGoal("update, none / 3 workers", ratios, AtLeast(1.01));

    // Made only after the update timings, so that its 5,333 particles are not part of those
    // frames.
    ParticleSystem& billboards = MakeSystem(0, kBillboards);
    billboards.Pause();
    ParticleSystemRenderer& renderer = *static_cast<ParticleSystemRenderer*>(
        billboards.GetGameObject().QueryComponentExactClass(ParticleSystemRenderer::GetClassIDStatic()));
    // Four vertices for each quad, times the size of one vertex with the renderer's channels.
    // Starting with size_t keeps the whole product in that type.
    const size_t bytes = size_t(4) * kBillboards * DynamicVBO::GetChunkStride(ParticleSystemRenderer::kQuadChannels);
    // Both buffers are written when they are constructed, so neither loop pays for the first touch
    // of fresh memory.
    std::vector<uint8_t> vertices(bytes), copy(bytes, 1);
    ChannelAssigns channels;
    const double fill = Best(kRounds, [&] { renderer.RenderInternal(billboards, channels, vertices.data(), kBillboards); });
    // Writes the same number of bytes to the same buffer without computing anything, which gives
    // the fill a floor to be measured against. The vertices written by the fill are lost here.
    const double memcpyTime = Best(kRounds, [&] { memcpy(vertices.data(), copy.data(), bytes); });
    printf("fill: %d billboards (%zu bytes): %.3f ms, memcpy %.3f ms: fill / memcpy %.1f (printed, no goal)\n", kBillboards, bytes,
        fill * 1e3, memcpyTime * 1e3, fill / memcpyTime);
    return 0;
}
