// One frame of a legacy emitter holding 16,250 animated particles (the animator's pass: ageing,
// colour keys, damping, forces, the velocity's rotation, moving, growing, spinning and the
// bounds) against a plain position-and-velocity loop over as many particles, and the sorted
// billboards' exchange sort of an almost sorted array (each frame's order from the last one)
// against std::stable_sort of the same keys. Prints the times and their ratios.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
const int kRounds = 20;
// Fills the emitter to its limit, so the frame measured is the largest one.
const int kParticles = kMaxLegacyParticles;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Returns the fastest of the rounds in seconds, which drops rounds disturbed by other work on the
// machine. Whatever f changes carries over to the next round, so work that needs the same input
// each time has to restore it inside f.
template<class F>
double Best(int rounds, F&& f)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, Seconds(start, std::chrono::steady_clock::now()));
    }
    return best;
}

// Particles of long lives, so that a frame removes none.
void Fill(ParticleArray& particles)
{
    particles.resize_uninitialized(kParticles);
    for (int i = 0; i < kParticles; ++i)
    {
        LegacyParticle& p = particles[size_t(i)];
        // The resize leaves the memory uninitialized, so each particle is reset as a whole before
        // the fields that matter are set.
        p = LegacyParticle{};
        // Lays the particles out in rows of 100: particle 250 goes to (50, 2).
        p.position = Vector3f(float(i % 100), float(i / 100), 0.0f);
        p.velocity = Vector3f(0.1f, 0.2f, 0.3f);
        p.size = 0.1f;
        // The 20 timed frames add up to a third of a second, far less than this energy, so the
        // count stays the same from round to round.
        p.energy = p.startEnergy = 1e6f;
        p.color = ColorRGBA32(255, 255, 255, 255);
    }
}
}

int main()
{
    InstallLegacyParticleClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    InitializeMessageHandler();
    BuildMessageHandlerTables();
    ResetLegacyRandomGenerators();

    // The nullptr ends the list of component names. The two queries below are dereferenced
    // unchecked, so both classes have to be named here.
    Kesto::GameObject& go = CreateGameObjectWithComponents("Bench Legacy Particles", "Transform", "EllipsoidParticleEmitter", "ParticleAnimator", nullptr);
    EllipsoidParticleEmitter& emitter = *static_cast<EllipsoidParticleEmitter*>(go.QueryComponentExactClass(EllipsoidParticleEmitter::GetClassIDStatic()));
    ParticleAnimator& animator = *static_cast<ParticleAnimator*>(go.QueryComponentExactClass(ParticleAnimator::GetClassIDStatic()));
    // These settings give the animator's force, damping, growth and rotation steps real work; the
    // baseline loop does none of it.
    animator.SetForce(Vector3f(0.0f, -1.0f, 0.0f));
    animator.SetRndForce(Vector3f(0.5f, 0.5f, 0.5f));
    animator.SetDamping(0.9f);
    animator.SetSizeGrow(0.1f);
    animator.SetWorldRotationAxis(Vector3f(0.0f, 1.0f, 0.0f));
    ParticleArray& particles = emitter.GetParticles();
    Fill(particles);
    ParticleEmitterInfo& info = emitter.GetInfo();
    const float dt = 1.0f / 60.0f;
    // The rounds continue from one another: positions, velocities and sizes carry on from the
    // previous frame instead of being refilled.
    const double animated = Best(kRounds, [&] { animator.UpdateAnimator(particles, info, dt); });

    ParticleArray plain(kMemParticles);
    Fill(plain);
    float checksum = 0.0f;
    const double baseline = Best(kRounds, [&] {
        for (LegacyParticle& p : plain)
            p.position = p.position + p.velocity * dt;
        // Reading one particle and printing the sum later gives the loop a visible result, so the
        // compiler cannot drop it.
        checksum += plain[size_t(kParticles / 2)].position.x;
    });
    printf("legacy emitter frame of %d animated particles: %.3f ms; position-and-velocity loop: %.3f ms; ratio %.2f (checksum %g)\n",
        kParticles, animated * 1e3, baseline * 1e3, animated / baseline, double(checksum + float(particles.size())));

    // Almost sorted depths: sorted, then every 50th pair swapped, as a frame's small motion does.
    std::vector<float> depths(kParticles);
    // Depths rise from about -162.5 to -0.01 in steps of 0.01, already in the ascending order both
    // sorts are to produce.
    for (int i = 0; i < kParticles; ++i)
        depths[size_t(i)] = -float(kParticles - i) * 0.01f;
    // Swaps elements 0 and 1, 50 and 51, and so on, which leaves each displaced key just one place
    // from home.
    for (int i = 0; i + 1 < kParticles; i += 50)
        std::swap(depths[size_t(i)], depths[size_t(i + 1)]);
    ParticleArray sorted(kMemParticles);
    Fill(sorted);
    const Matrix4x4f identity;
    // The disturbed depths are written back before each sort; otherwise every round after the
    // first would be given a fully sorted array. This refill is part of the measured time.
    const double exchange = Best(kRounds, [&] {
        for (int i = 0; i < kParticles; ++i)
            sorted[size_t(i)].position.z = depths[size_t(i)];
        ParticleRenderer::SortParticles(sorted, identity);
    });
    std::vector<LegacyParticle> copy(kParticles);
    // Whole particles are copied back each round, since the sort moves whole particles. The time
    // therefore includes that copy, while the exchange sort's refill writes only the depths.
    const double stable = Best(kRounds, [&] {
        for (int i = 0; i < kParticles; ++i)
        {
            copy[size_t(i)] = sorted[size_t(i)];
            copy[size_t(i)].position.z = depths[size_t(i)];
        }
        std::stable_sort(copy.begin(), copy.end(), [](const LegacyParticle& a, const LegacyParticle& b) { return a.position.z < b.position.z; });
    });
    // Checks the array left by the last exchange-sort round on the same z key that
    // std::stable_sort compares. One pair out of order changes the printed word and the exit code.
    bool ordered = true;
    for (int i = 0; i + 1 < kParticles; ++i)
        ordered &= sorted[size_t(i)].position.z <= sorted[size_t(i + 1)].position.z;
    printf("mode-2 sort of %d almost sorted particles: %.3f ms; std::stable_sort: %.3f ms; ratio %.2f (%s)\n", kParticles, exchange * 1e3,
        stable * 1e3, exchange / stable, ordered ? "ordered" : "NOT ORDERED");
    // particles and info are references into the emitter, so the object is destroyed only after
    // their last use.
    DestroyObjectImmediate(&go);
    return ordered ? 0 : 1;
}
