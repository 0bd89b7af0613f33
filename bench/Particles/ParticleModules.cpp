// A 2 s ParticleSystem::Simulate rebuilt from its emitted batches (the procedural update)
// against the same simulation stepped particle by particle, and ColorModule::UpdateRenderColors
// over a gradient (its fixed-point table) against a loop of MinMaxGradient::Evaluate calls with
// the same tint. Prints the times and their ratios.
#include <chrono>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
const int kRounds = 10;
const int kColorParticles = 20000;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Gives the shortest time of the rounds in seconds. Each piece of work passed in below restarts or
// overwrites its own state, so every round does the same job.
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

// Turns the curve into a straight line over a normalized time of 0 to 1. The mode is set and
// Optimize called last, once the keys are in place.
void Linear(MinMaxCurve& curve, float from, float to)
{
    AnimationCurve::Keyframe keys[2] = { AnimationCurve::Keyframe(0.0f, from), AnimationCurve::Keyframe(1.0f, to) };
    // The keys are 1 apart in time, so the difference in value is the slope, and giving both
    // tangents that slope keeps the segment straight. From 3 to 0 the slope is -3 and the middle
    // value 1.5.
    keys[0].outSlope = keys[1].inSlope = to - from;
    curve.GetMaxCurve().SetKeys(keys, 2);
    curve.SetMode(kMinMaxCurve);
    curve.Optimize();
}

void SetGradient(MinMaxGradient& gradient)
{
    const GradientColorKey colors[3] = { { ColorRGBA(1, 0.5f, 0, 1), 0.0f }, { ColorRGBA(0, 1, 0.5f, 1), 0.4f }, { ColorRGBA(0.2f, 0.2f, 1, 1), 1.0f } };
    const GradientAlphaKey alphas[2] = { { 1.0f, 0.0f }, { 0.5f, 1.0f } };
    gradient.GetMaxGradient().SetKeys(colors, 3, alphas, 2);
    gradient.SetMode(kGradientGradient);
}

// 2,000 particles a second living 1.5 s, with velocity, force and rotation over their life; the
// stretched renderer forbids the procedural update.
ParticleSystem& MakeSystem(bool stretched)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Bench Particles", "Transform", "ParticleSystem", nullptr);
    ParticleSystem& system = *static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    // Both systems use the same fixed seed, so they simulate alike and repeated runs are
    // comparable.
    system.GetReadOnlyState().randomSeed = 11;
    system.GetInitialModule().GetLifeTimeCurve().SetScalar(1.5f);
    system.GetInitialModule().SetGravityModifier(0.3f);
    system.GetInitialModule().SetMaxNumParticles(10000);
    // At 2,000 a second and 1.5 s of life about 3,000 particles are alive at once, well under the
    // limit of 10,000, so the limit never holds back emission.
    system.GetEmissionModule().GetRate().SetScalar(2000.0f);
    system.GetShapeModule().SetShapeType(ShapeModule::kConeVolume);
    system.GetVelocityModule().SetEnabled(true);
    Linear(system.GetVelocityModule().GetX(), 0.0f, 2.0f);
    system.GetForceModule().SetEnabled(true);
    Linear(system.GetForceModule().GetY(), 1.0f, -1.0f);
    system.GetRotationModule().SetEnabled(true);
    Linear(system.GetRotationModule().GetCurve(), 3.0f, 0.0f);
    // The answer is stored in the state, so it is taken after the modules above are set up.
    // Changing a module later means asking again.
    system.GetState().supportsProcedural = system.CheckSupportsProcedural();
    // The renderer is not among the names given at creation, so it has to arrive along with the
    // ParticleSystem. That is why main installs the component requirement hooks before it calls
    // this.
    ParticleSystemRenderer& renderer = *static_cast<ParticleSystemRenderer*>(go.QueryComponentExactClass(ParticleSystemRenderer::GetClassIDStatic()));
    renderer.SetRenderMode(stretched ? ParticleSystemRenderer::kStretch : ParticleSystemRenderer::kBillboard);
    return system;
}
} // namespace

int main()
{
    RecordingGfxDevice device;
    // The device is a local of main and is set by address, so it has to stay alive for as long as
    // anything draws through it.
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

    ParticleSystem& procedural = MakeSystem(false);
    ParticleSystem& incremental = MakeSystem(true);
    // If both systems took the same path, the ratio would compare a method with itself, so the run
    // stops before any timing.
    if (!procedural.UseProceduralUpdate() || incremental.UseProceduralUpdate())
    {
        fprintf(stderr, "the two systems do not take the two updates\n");
        return 1;
    }
    // Restarting makes every round cover the same two seconds from the beginning instead of going
    // on from the last round.
    const double rebuilt = Best(kRounds, [&] { procedural.Simulate(2.0f, true); });
    const double stepped = Best(kRounds, [&] { incremental.Simulate(2.0f, true); });
    printf("simulate: Simulate(2 s, restart), %d particles left: %.3f ms procedural, %.3f ms stepped: stepped / procedural %.2f (printed, no goal)\n",
        procedural.GetParticleCount(), rebuilt * 1e3, stepped * 1e3, stepped / rebuilt);

    // The colour module's gradient table against the gradient evaluated per particle.
    ParticleSystemParticles ps;
    // The per-particle arrays are written by index below, so they need their full size first.
    ps.Resize(kColorParticles);
    for (int i = 0; i < kColorParticles; ++i)
    {
        ps.startLifetime[i] = 1.0f;
        // With a start lifetime of 1 the lifetimes run evenly from 0 to 0.99995, so the particles
        // sample the gradient along nearly its whole length.
        ps.lifetime[i] = float(i) / float(kColorParticles);
        ps.randomSeed[i] = uint32_t(i * 7919);
        ps.color[i] = ColorRGBA32(200, 180, 160, 255);
    }
    ColorModule module;
    SetGradient(module.GetGradient());
    std::vector<ColorRGBA32> colors(kColorParticles), reference(kColorParticles);
    // One pass is short, so this comparison takes 100 rounds instead of 10.
    const double table = Best(kRounds * 10, [&] {
        // UpdateRenderColors is given the colours to tint in this same array, so they are restored
        // each round; otherwise the tint would pile up. The copy counts towards the table's time.
        for (int i = 0; i < kColorParticles; ++i)
            colors[i] = ps.color[i];
        module.UpdateRenderColors(ps, colors.data(), 0, kColorParticles);
    });
    const MinMaxGradient& gradient = module.GetGradient();
    const double evaluated = Best(kRounds * 10, [&] {
        for (int i = 0; i < kColorParticles; ++i)
        {
            const ColorRGBA32 g = gradient.Evaluate(ps.GetNormalizedAge(i), 0u);
            const ColorRGBA32 c = ps.color[i];
            // Adding 1 before the shift lets a full channel leave the colour unchanged: 200 * 256
            // >> 8 is 200. A gradient value of 128 gives 200 * 129 >> 8 = 100, and 0 gives 0.
            reference[i] = ColorRGBA32(uint8_t((c.r * (g.r + 1u)) >> 8), uint8_t((c.g * (g.g + 1u)) >> 8), uint8_t((c.b * (g.b + 1u)) >> 8),
                uint8_t((c.a * (g.a + 1u)) >> 8));
        }
    });
    // Compares all four channels at once as one 32-bit value. The count is only reported: a
    // difference does not change the exit code.
    int differing = 0;
    for (int i = 0; i < kColorParticles; ++i)
        differing += colors[i].GetUInt32() != reference[i].GetUInt32();
    printf("colours: %d particles over a gradient: %.3f ms table, %.3f ms Evaluate: Evaluate / table %.2f (printed, no goal; %d colours "
           "differ by the fixed-point rounding)\n",
        kColorParticles, table * 1e3, evaluated * 1e3, evaluated / table, differing);
    return 0;
}
