/*
 * Exercises the particle system end to end: its stored form, play states, frame stepping,
 * emission, bounds, threaded updates, ray budgets and step limits. Tests build systems through the
 * fixture's NewSystem, change module values, then drive time with Frame, or with BeginUpdateAll
 * and EndUpdateAll where something must be looked at or destroyed in mid-frame. WriteObject and
 * ReadObject carry objects through the binary form in memory, while Snapshot flattens a run into
 * floats for exact comparison. Settings that must hold from the first step are made before Stop,
 * Clear and Play, which restart a system from time zero without particles. Tests that replace the
 * job scheduler or the quality manager change global state, so they tear it down or put it back at
 * their end.
 */
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
    // Runs the object's own write transfer into a memory sink. CompleteWriting has to run before
    // the bytes are returned, since it ends the cached write; a failure there is recorded but the
    // bytes are still handed back.
    dynamic_array<uint8_t> WriteObject(Object& object)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(transfer);
        EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
        return bytes;
    }

    // Feeds the whole buffer, from offset 0 to its size, to the object's read transfer. The bounds
    // check catches a reader that wants more bytes than were written; it does not notice bytes
    // left unread.
    void ReadObject(Object& object, const dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object.VirtualTransferRead(transfer);
        EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
    }

    // Lists direct children only, in tree order, so a comparison with an expected list checks
    // names and order together and ignores what lies deeper.
    std::vector<std::string> ChildNames(const TypeTree& node)
    {
        std::vector<std::string> names;
        for (const TypeTree& child : node.m_Children)
            names.push_back(child.m_Name.c_str());
        return names;
    }

    // Returns the first direct child of that name, or null if there is none. The callers
    // dereference the result at once, so the names they pass must exist in the tree.
    const TypeTree* Child(const TypeTree& node, const char* name)
    {
        for (const TypeTree& child : node.m_Children)
            if (child.m_Name == name)
                return &child;
        return nullptr;
    }

    // The particles' values that a run leaves, to compare runs exactly.
    std::vector<float> Snapshot(ParticleSystem& system)
    {
        std::vector<float> values;
        const ParticleSystemParticles& ps = system.GetParticles();
        for (int i = 0; i < ps.GetParticleCount(); ++i)
        {
            // Eight floats for each particle. Colour and seed go in as converted numbers so that
            // one vector can hold everything and be compared with a single equality.
            values.insert(values.end(), { ps.position[i].x, ps.position[i].y, ps.position[i].z, ps.velocity[i].y, ps.lifetime[i], ps.size[i],
                float(ps.color[i].GetUInt32()), float(ps.randomSeed[i]) });
        }
        const MinMaxAABB& box = system.GetState().minMaxAABB;
        // Five more values for the system itself, so an empty system still yields a snapshot of
        // size 5 and a run with n particles one of 8n + 5.
        values.insert(values.end(), { box.m_Min.x, box.m_Min.y, box.m_Max.x, box.m_Max.y, system.GetState().t });
        return values;
    }
}

TEST_F(ParticleSystemTest, DefaultsRoundTripByteForByteInTheStoredOrder)
{
    // Both systems come from the same NewSystem call, and the second is overwritten with the first
    // one's bytes before it is written out again.
    ParticleSystem& system = NewSystem();
    ParticleSystem& copy = NewSystem();
    const dynamic_array<uint8_t> bytes = WriteObject(system);
    ReadObject(copy, bytes);
    const dynamic_array<uint8_t> again = WriteObject(copy);
    // The sizes must match before the contents are compared, because memcmp reads bytes.size()
    // bytes from both buffers.
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_EQ(0, memcmp(bytes.data(), again.data(), bytes.size()));

    TypeTree tree;
    GenerateTypeTree(system, tree, 0);
    // The list is the order of the fields in the stored data, not just a set of names: moving,
    // adding or renaming a field at the root changes the layout and fails here.
    const std::vector<std::string> expected = { "m_GameObject", "lengthInSec", "startDelay", "speed", "randomSeed", "looping", "prewarm",
        "playOnAwake", "moveWithTransform", "InitialModule", "ShapeModule", "EmissionModule", "SizeModule", "RotationModule", "ColorModule",
        "UVModule", "VelocityModule", "ForceModule", "ExternalForcesModule", "ClampVelocityModule", "SizeBySpeedModule",
        "RotationBySpeedModule", "ColorBySpeedModule", "CollisionModule", "SubModule" };
    EXPECT_EQ(expected, ChildNames(tree));
    EXPECT_EQ((std::vector<std::string> { "enabled", "m_Type", "rate", "cnt0", "cnt1", "cnt2", "cnt3", "time0", "time1", "time2", "time3",
                  "m_BurstCount" }),
        ChildNames(*Child(tree, "EmissionModule")));
    EXPECT_EQ((std::vector<std::string> { "enabled", "x", "y", "z", "magnitude", "separateAxis", "inWorldSpace", "dampen" }),
        ChildNames(*Child(tree, "ClampVelocityModule")));
    // The type string is checked as well as the name, since a type tree describes a field by both.
    EXPECT_EQ("MinMaxCurve", std::string(Child(*Child(tree, "InitialModule"), "startLifetime")->m_Type.c_str()));
    EXPECT_EQ("MinMaxGradient", std::string(Child(*Child(tree, "InitialModule"), "startColor")->m_Type.c_str()));

    // The read-only fields sit under the root with nothing between the bools and the first module.
    system.GetReadOnlyState().randomSeed = 0x11223344u;
    // Neighbouring bools get opposite values, so swapping two adjacent ones in the transfer would
    // change the byte pattern searched for below.
    system.GetReadOnlyState().looping = true;
    system.GetReadOnlyState().prewarm = false;
    system.GetReadOnlyState().playOnAwake = true;
    system.GetReadOnlyState().moveWithTransform = false;
    const dynamic_array<uint8_t> marked = WriteObject(system);
    // 0x11223344 is stored low byte first as 44 33 22 11. Then come looping 1, prewarm 0,
    // playOnAwake 1 and moveWithTransform 0, then the module's enabled byte 1 with three zero
    // bytes that fill it up to four.
    const uint8_t pattern[] = { 0x44, 0x33, 0x22, 0x11, 1, 0, 1, 0, 1, 0, 0, 0 };
    bool found = false;
    // The pattern is sought at every offset, so the test does not depend on how many bytes precede
    // the seed. Adding the pattern size on the left avoids the unsigned wrap that a subtraction
    // would give for a short buffer.
    for (size_t i = 0; i + sizeof(pattern) <= marked.size(); ++i)
        found = found || memcmp(marked.data() + i, pattern, sizeof(pattern)) == 0;
    EXPECT_TRUE(found) << "randomSeed, the four bools, then the initial module's enabled byte and its alignment";
}

TEST_F(ParticleSystemTest, StoredValuesAreBroughtIntoRange)
{
    // One row of the table: store puts a bad value into the source pair, and read fetches the
    // result from the target pair after the transfer. Integer properties are cast to float so that
    // all rows share one expected type.
    struct Case
    {
        const char* what;
        std::function<void(ParticleSystem&, ParticleSystemRenderer&)> store;
        std::function<float(ParticleSystem&, ParticleSystemRenderer&)> read;
        float expected;
    };
    // Most rows clamp to a limit, but some follow other rules. NaN speed becomes 0, 2.7 cycles
    // drop to the whole number 2, and row 7 of 4 rows becomes the last index, 3. A reversed speed
    // range (5, 2) is repaired differently by module: rotation keeps x and raises y to 5.001,
    // while size keeps y and lowers x to 1.999.
    const Case cases[] = {
        { "lengthInSec", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetReadOnlyState().lengthInSec = 0.05f; },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetReadOnlyState().lengthInSec; }, 0.1f },
        { "startDelay", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetReadOnlyState().startDelay = -1.0f; },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetReadOnlyState().startDelay; }, 0.0f },
        { "speed", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetReadOnlyState().speed = NAN; },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetReadOnlyState().speed; }, 0.0f },
        { "startLifetime", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetInitialModule().GetLifeTimeCurve().SetScalar(0.0f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetInitialModule().GetLifeTimeCurve().GetScalar(); }, 0.05f },
        { "maxNumParticles", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetInitialModule().SetMaxNumParticles(-5); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return float(s.GetInitialModule().GetMaxNumParticles()); }, 0.0f },
        { "rate", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetEmissionModule().GetRate().SetScalar(-3.0f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetEmissionModule().GetRate().GetScalar(); }, 0.0f },
        { "shape angle", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetShapeModule().SetAngle(120.0f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetShapeModule().GetAngle(); }, 90.0f },
        { "shape radius", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetShapeModule().SetRadius(0.0f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetShapeModule().GetRadius(); }, 0.01f },
        { "shape type", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetShapeModule().SetShapeType(12); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return float(s.GetShapeModule().GetShapeType()); }, 9.0f },
        { "uv cycles", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetUVModule().SetCycles(2.7f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetUVModule().GetCycles(); }, 2.0f },
        { "uv row", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetUVModule().SetNumTiles(2, 4); s.GetUVModule().SetRowIndex(7); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return float(s.GetUVModule().GetRowIndex()); }, 3.0f },
        { "clamp dampen", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetClampVelocityModule().SetDampen(2.0f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetClampVelocityModule().GetDampen(); }, 1.0f },
        { "bounce", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetCollisionModule().SetBounce(3.0f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetCollisionModule().GetBounce(); }, 2.0f },
        { "collision dampen", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetCollisionModule().SetDampen(-1.0f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetCollisionModule().GetDampen(); }, 0.0f },
        { "particle radius", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetCollisionModule().SetParticleRadius(0.0f); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetCollisionModule().GetParticleRadius(); }, 0.01f },
        { "rotation by speed", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetRotationBySpeedModule().GetRange() = Vector2f(5, 2); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetRotationBySpeedModule().GetRange().y; }, 5.001f },
        { "size by speed", [](ParticleSystem& s, ParticleSystemRenderer&) { s.GetSizeBySpeedModule().GetRange() = Vector2f(5, 2); },
            [](ParticleSystem& s, ParticleSystemRenderer&) { return s.GetSizeBySpeedModule().GetRange().x; }, 1.999f },
        { "max particle size", [](ParticleSystem&, ParticleSystemRenderer& r) { r.SetMaxParticleSize(-1.0f); },
            [](ParticleSystem&, ParticleSystemRenderer& r) { return r.GetMaxParticleSize(); }, 0.0f },
        { "normal direction", [](ParticleSystem&, ParticleSystemRenderer& r) { r.SetNormalDirection(1.5f); },
            [](ParticleSystem&, ParticleSystemRenderer& r) { return r.GetNormalDirection(); }, 1.0f },
    };
    for (const Case& c : cases)
    {
        // Each row gets a fresh pair, so a value stored by one row cannot influence the next.
        ParticleSystem& source = NewSystem();
        ParticleSystem& target = NewSystem();
        c.store(source, *RendererOf(source));
        ReadObject(target, WriteObject(source));
        // The renderer is an object of its own with its own stored data, so it is transferred
        // separately from the system. CheckConsistency then runs on the target renderer before its
        // value is read.
        ReadObject(*RendererOf(target), WriteObject(*RendererOf(source)));
        RendererOf(target)->CheckConsistency();
        EXPECT_FLOAT_EQ(c.expected, c.read(target, *RendererOf(target))) << c.what;
    }
}

TEST_F(ParticleSystemTest, PlayStatesFollowPlayStopPauseAndEmit)
{
    ParticleSystem& system = NewSystem();
    system.Stop();
    system.Clear();
    EXPECT_TRUE(system.IsStopped());
    // With a rate of zero the only particles are those the test emits by hand, which keeps the
    // counts below exact.
    system.GetEmissionModule().GetRate().SetScalar(0.0f);
    system.GetInitialModule().GetLifeTimeCurve().SetScalar(0.1f);

    // Emit on a stopped system sets it playing so that the particles get updated, but with
    // stopEmitting set, so it adds none of its own. Ten frames of 0.02 s make 0.2 s, twice the 0.1
    // s lifetime: the particles die, and the system then stops and leaves the update list by
    // itself.
    system.Emit(5);
    EXPECT_EQ(5, system.GetParticleCount());
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.GetState().stopEmitting);
    for (int i = 0; i < 10; ++i)
        Frame(0.02f);
    EXPECT_EQ(0, system.GetParticleCount());
    EXPECT_TRUE(system.IsStopped());
    EXPECT_FALSE(system.IsInUpdateList());

    // Pause keeps the cycle time; a stopped system restarts it on each Play.
    system.Play();
    Frame(0.02f);
    Frame(0.02f);
    system.Pause();
    EXPECT_TRUE(system.IsPaused());
    // Two frames of 0.02 s give 0.04 s. The value is kept so that the Play after the pause can be
    // compared exactly, while the Play after Stop must give 0.
    const float t = system.GetState().t;
    EXPECT_NEAR(0.04f, t, 1e-6f);
    system.Play();
    EXPECT_EQ(t, system.GetState().t);
    system.Stop();
    system.Play();
    EXPECT_EQ(0.0f, system.GetState().t);

    // Emit on an emitting system stops its own emission until the next Play.
    system.Play();
    EXPECT_FALSE(system.GetState().stopEmitting);
    system.Emit(3);
    EXPECT_TRUE(system.GetState().stopEmitting);

    // Records: lifetime at most the start lifetime, none kept at 0, -1 removed by SetParticles.
    system.Clear();
    Particle p = {};
    p.startLifetime = 1.0f;
    p.lifetime = 0.0f;
    p.size = 2.0f;
    system.Emit(p);
    EXPECT_EQ(0, system.GetParticleCount());
    p.lifetime = 5.0f;
    system.Emit(p);
    ASSERT_EQ(1, system.GetParticleCount());
    EXPECT_EQ(1.0f, system.GetParticles().lifetime[0]);
    // The three copies differ only in lifetime: -1, 0 and 0.5. SetParticles drops the first and
    // keeps the one at 0, unlike Emit, which refused a record with lifetime 0 above.
    Particle records[3] = { p, p, p };
    records[0].lifetime = -1.0f;
    records[1].lifetime = 0.0f;
    records[2].lifetime = 0.5f;
    system.SetParticles(records, 3);
    ASSERT_EQ(2, system.GetParticleCount());
    // The 0.5 record was last and is now first, which fits a removal that fills the freed slot
    // with the last particle. Code using SetParticles must therefore not count on the order of
    // records once one has been removed.
    EXPECT_EQ(0.5f, system.GetParticles().lifetime[0]);
    EXPECT_EQ(0.0f, system.GetParticles().lifetime[1]);
    // The largest size is brought up to date by SetParticles itself; no frame has run since the
    // records were set.
    EXPECT_EQ(2.0f, system.GetState().maxSize);

    // An inactive game object ignores Play and leaves the list at the next frame.
    system.GetGameObject().Deactivate();
    system.Play();
    Frame(0.02f);
    EXPECT_FALSE(system.IsInUpdateList());
}

TEST_F(ParticleSystemTest, FramesAreCutIntoEqualFloatSteps)
{
    // For a frame of dt, the fields give the step length, the cycle time afterwards and the time
    // left over in accumulatedDt. The frame is divided by the smallest number of equal steps not
    // longer than 0.03 s: 0.05 / 0.03 = 1.67 gives 2 steps of 0.025, and 0.07 / 0.03 = 2.33 gives
    // 3.
    struct Case { float dt; float step; float t; float carry; };
    const Case cases[] = {
        { 0.05f, 0.025f, 0.05f, 0.0f },
        { 0.07f, 0.07f / 3.0f, 0.07f, 0.0f },
        { 0.03f, 0.03f, 0.03f, 0.0f },
        // 0.3 / 0.03 is just above 10 in floats: eleven steps, of which the loop runs ten.
        { 0.3f, 0.3f / 11.0f, 10.0f * (0.3f / 11.0f), 0.3f / 11.0f },
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(c.step, ParticleSystem::GetStepDeltaTime(false, c.dt)) << c.dt;
        ParticleSystem& system = NewSystem();
        // Only the clock is under test, so emission is off. Stop followed by Play then puts the
        // cycle time at 0 before the single frame.
        system.GetEmissionModule().SetEnabled(false);
        system.Stop();
        system.Play();
        Frame(c.dt);
        // The cycle time is a sum of float steps, so it is compared with a small tolerance rather
        // than exactly.
        EXPECT_NEAR(c.t, system.GetState().t, 2e-6f) << c.dt;
        EXPECT_NEAR(c.carry, system.GetState().accumulatedDt, 2e-6f) << c.dt;
    }

    // A start delay of 0.05 s paid by frames of 0.02 s: three frames wait, the fourth steps once.
    ParticleSystem& delayed = NewSystem();
    delayed.GetReadOnlyState().startDelay = 0.05f;
    delayed.Stop();
    delayed.Play();
    // The first two frames take 0.02 s each off the delay. The third needs only the last 0.01 s
    // and has 0.01 s over, too little for a 0.02 s step, so its time stays at 0.
    const float delays[] = { 0.03f, 0.01f, 0.0f, 0.0f };
    const float times[] = { 0.0f, 0.0f, 0.0f, 0.02f };
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame(0.02f);
        EXPECT_NEAR(delays[frame], delayed.GetState().delayT, 1e-6f) << frame;
        EXPECT_NEAR(times[frame], delayed.GetState().t, 1e-6f) << frame;
    }
    // Four frames give 0.08 s; the delay takes 0.05 and the one step 0.02, which leaves 0.01 s
    // carried forward instead of lost.
    EXPECT_NEAR(0.01f, delayed.GetState().accumulatedDt, 1e-6f);

    // Frames below the minimum delta change nothing and start no jobs.
    Frame(0.00005f);
    EXPECT_FALSE(ParticleSystem::AreJobsPending());
    EXPECT_NEAR(0.02f, delayed.GetState().t, 1e-6f);

    // A looping 1 s cycle after 2.5 s; a one-shot 2 s cycle stops at its end.
    ParticleSystem& looping = NewSystem();
    looping.GetReadOnlyState().lengthInSec = 1.0f;
    looping.Stop();
    looping.Play();
    // 125 frames of 0.02 s are 2.5 s: two whole cycles are counted in numLoops and 0.5 s remains
    // as the cycle time.
    for (int i = 0; i < 125; ++i)
        Frame(0.02f);
    EXPECT_NEAR(0.5f, looping.GetState().t, 1e-4f);
    EXPECT_EQ(2, looping.GetState().numLoops);
    ParticleSystem& once = NewSystem();
    once.GetReadOnlyState().lengthInSec = 2.0f;
    once.GetReadOnlyState().looping = false;
    once.GetInitialModule().GetLifeTimeCurve().SetScalar(0.5f);
    once.Stop();
    once.Play();
    // 110 frames make 2.2 s, past the 2 s cycle. The time is held at exactly the cycle's length
    // instead of wrapping, and emission ends there.
    for (int i = 0; i < 110; ++i)
        Frame(0.02f);
    EXPECT_EQ(2.0f, once.GetState().t);
    EXPECT_TRUE(once.GetState().stopEmitting);
    // The system counts as stopped only once its last particles are gone. Those born by 2.0 s with
    // a lifetime of 0.5 s are dead by 2.5 s, and these 30 frames bring the run to 2.8 s.
    for (int i = 0; i < 30; ++i)
        Frame(0.02f);
    EXPECT_TRUE(once.IsStopped());
}

TEST_F(ParticleSystemTest, EmissionCountsRatesAndBursts)
{
    EmissionModule emission;
    emission.GetRate().SetScalar(10.0f);
    ParticleSystemEmissionState state;
    // Starting at -1 shows up a call that leaves its outputs unwritten, as 0 is a valid result.
    int count = -1, rate = -1;
    // A rate of 10 over 0.05 s is half a particle: none is emitted, 0.5 stays in the state's
    // fraction, and the spacing is 1 / 0.5 = 2. The next call adds another half and so emits one,
    // which is why the same state must be passed from call to call.
    emission.CalculateEmission(state, count, rate, Vector3f::zero, 0.0f, 0.05f, 0.05f, 5.0f);
    EXPECT_EQ(0, count);
    EXPECT_FLOAT_EQ(2.0f, state.spacing);
    EXPECT_FLOAT_EQ(0.5f, state.fraction);
    emission.CalculateEmission(state, count, rate, Vector3f::zero, 0.05f, 0.1f, 0.05f, 5.0f);
    EXPECT_EQ(1, count);

    // A burst fires when its time lies in the stretch including from but excluding to, so
    // adjoining stretches fire it once between them. A stretch whose from is above its to has
    // wrapped past the end of the 5 s cycle.
    struct Case { float from, to, burstTime; int bursts; int expected; };
    const Case cases[] = {
        { 1.0f, 1.1f, 1.0f, 1, 7 },   // at fromT: fires
        { 0.9f, 1.0f, 1.0f, 1, 0 },   // at toT: left to the next stretch
        { 4.99f, 0.01f, 0.0f, 1, 7 }, // wrapped past the end: the burst at 0 once
        { 4.99f, 0.01f, 5.0f, 1, 7 }, // the cycle's length counts in the wrapped stretch
        { 1.0f, 1.1f, 1.0f, 0, 0 },   // no bursts in use
    };
    for (const Case& c : cases)
    {
        EmissionModule bursts;
        bursts.GetRate().SetScalar(0.0f);
        bursts.SetBurst(0, c.burstTime, 7);
        bursts.SetBurstsInUse(c.bursts);
        // A new state per row keeps a carried fraction from adding a particle to the burst's
        // count.
        ParticleSystemEmissionState s;
        bursts.CalculateEmission(s, count, rate, Vector3f::zero, c.from, c.to, 0.02f, 5.0f);
        EXPECT_EQ(c.expected, count) << c.from << " " << c.to << " " << c.burstTime;
        // The burst's seven particles appear in count only; rate stays 0, so the two outputs must
        // not be taken for the same number.
        EXPECT_EQ(0, rate);
    }

    // Distance mode at rest keeps its fraction; huge and NaN rates from files stay countable.
    EmissionModule distance;
    distance.SetEmissionType(EmissionModule::kEmissionTypeDistance);
    ParticleSystemEmissionState carried;
    // 0.25 is exact in binary floating point, so the untouched fraction can be compared for
    // equality.
    carried.fraction = 0.25f;
    distance.CalculateEmission(carried, count, rate, Vector3f::zero, 0.0f, 0.1f, 0.1f, 5.0f);
    EXPECT_EQ(0, count);
    EXPECT_EQ(0.25f, carried.fraction);
    // Converting such a float straight to int is undefined in C++, so the count has to be limited
    // before the conversion. The range checked, 0 to 100000000, fits an int with room to spare.
    for (float scalar : { 1e30f, NAN, INFINITY })
    {
        EmissionModule wild;
        wild.GetRate().SetScalar(scalar);
        ParticleSystemEmissionState s;
        wild.CalculateEmission(s, count, rate, Vector3f::zero, 0.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_GE(count, 0) << scalar;
        EXPECT_LE(count, 100000000) << scalar;
    }
}

TEST_F(ParticleSystemTest, EmissionStopsAtTheParticleCap)
{
    ParticleSystem& system = NewSystem();
    system.Stop();
    system.Clear();
    system.GetInitialModule().SetMaxNumParticles(4);
    system.GetInitialModule().GetLifeTimeCurve().SetScalar(10.0f);
    // Two particles leave room for two more under the cap of 4, so the request for ten adds only
    // two.
    system.Emit(2);
    system.Emit(10);
    EXPECT_EQ(4, system.GetParticleCount());
    // Records from scripts may exceed the cap until the next emission cuts them down.
    Particle p = {};
    p.startLifetime = p.lifetime = 5.0f;
    std::vector<Particle> records(10, p);
    // Each record carries its index as its x position, which lets the survivors be told apart
    // after the cut.
    for (int i = 0; i < 10; ++i)
        records[i].position = Vector3f(float(i), 0, 0);
    system.SetParticles(records.data(), 10);
    EXPECT_EQ(10, system.GetParticleCount());
    system.Emit(1);
    ASSERT_EQ(4, system.GetParticleCount());
    // x = 3 in the last slot shows that the excess was cut from the end and that the one requested
    // particle was not added, as the system was already at its cap.
    EXPECT_EQ(3.0f, system.GetParticles().position[3].x);
    // A cap of zero means no particles at all, not an unlimited number.
    system.GetInitialModule().SetMaxNumParticles(0);
    system.Clear();
    system.Emit(3);
    EXPECT_EQ(0, system.GetParticleCount());
}

TEST_F(ParticleSystemTest, NewParticlesTakeStartValuesGravityAndSubFrameAges)
{
    ParticleSystem& system = NewSystem(Vector3f(1, 2, 3));
    // With moveWithTransform off the particles are held in world space, so the new one shows the
    // emitter's position (1, 2, 3) rather than the local origin.
    system.GetReadOnlyState().moveWithTransform = false;
    system.GetReadOnlyState().randomSeed = 42;
    // The seed has to be stored first, because Reseed is given the read-only state to take it
    // from. Without this call the draws would not match the generator seeded with 42 below.
    system.GetInitialModule().Reseed(system.GetReadOnlyState());
    system.GetInitialModule().GetSpeedCurve().SetScalar(2.0f);
    system.GetInitialModule().GetLifeTimeCurve().SetScalar(1.0f);
    system.GetInitialModule().SetGravityModifier(1.0f);
    system.GetEmissionModule().GetRate().SetScalar(50.0f);
    system.Stop();
    system.Clear();
    system.Play();

    // The expected seed comes from a generator with the same seed: the second draw of a particle.
    Rand rand(42);
    // This draw is thrown away: the particle's seed is the second number taken from the generator,
    // so any change in the order of draws at birth alters the stored look of an effect.
    rand.Get();
    const uint32_t seed = rand.Get();
    // Rate 50 over one 0.02 s step: one particle, aged by the fractional carry only (none).
    Frame(0.02f);
    ASSERT_EQ(1, system.GetParticleCount());
    const ParticleSystemParticles& ps = system.GetParticles();
    EXPECT_EQ(seed, ps.randomSeed[0]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255).GetUInt32(), ps.color[0].GetUInt32());
    EXPECT_FLOAT_EQ(1.0f, ps.startLifetime[0]);
    // Emitted at the step's end along the emitter's z axis, unaged: at the origin, speed 2.
    EXPECT_NEAR(1.0f, ps.position[0].x, 1e-5f);
    EXPECT_NEAR(2.0f, ps.position[0].y, 1e-5f);
    EXPECT_NEAR(3.0f, ps.position[0].z, 1e-5f);
    EXPECT_NEAR(2.0f, ps.velocity[0].z, 1e-5f);
    // Five more steps of 0.02 s: gravity adds -9.81 * 0.1 to the velocity.
    system.GetEmissionModule().SetEnabled(false);
    for (int i = 0; i < 5; ++i)
        Frame(0.02f);
    EXPECT_NEAR(-0.981f, system.GetParticles().velocity[0].y, 1e-4f);
    // Five steps of 0.02 s take 0.1 s off the lifetime of 1. The step in which the particle was
    // born took nothing.
    EXPECT_NEAR(0.9f, system.GetParticles().lifetime[0], 1e-5f);
}

TEST_F(ParticleSystemTest, BoundsEncloseParticlesAndStretchedTails)
{
    ParticleSystem& system = NewSystem();
    system.Stop();
    system.Clear();
    RendererOf(system)->SetRenderMode(ParticleSystemRenderer::kStretch);
    RendererOf(system)->SetLengthScale(2.0f);
    RendererOf(system)->SetVelocityScale(0.5f);
    // The start size of 1 gives the margin of 0.71, while the records' own size of 0.5 counts only
    // in the length of the tail.
    system.GetInitialModule().GetSizeCurve().SetScalar(1.0f);
    Particle records[2] = {};
    records[0].position = Vector3f(1, 0, 0);
    records[0].size = 0.5f;
    records[0].startLifetime = records[0].lifetime = 1.0f;
    records[1] = records[0];
    records[1].position = Vector3f(0, 0, 0);
    records[1].velocity = Vector3f(0, 2, 0);
    // SetParticles recomputes the box at once, which is why it can be checked before any frame has
    // run.
    system.SetParticles(records, 2);
    // The resting particle adds its position; the moving one its tail at
    // p - v * (0.5 + 2 * 0.5 / 2) = (0, -2, 0). Both grow by 0.71 times the start size.
    const MinMaxAABB& box = system.GetState().minMaxAABB;
    EXPECT_NEAR(-0.71f, box.m_Min.x, 1e-5f);
    EXPECT_NEAR(1.71f, box.m_Max.x, 1e-5f);
    EXPECT_NEAR(-2.71f, box.m_Min.y, 1e-5f);
    EXPECT_NEAR(0.71f, box.m_Max.y, 1e-5f);
    // The renderer receives the box as centre and extent.
    Frame(0.02f);
    AABB local;
    RendererOf(system)->GetLocalAABB(local);
    EXPECT_TRUE(IsFinite(local.m_Center));
    system.Clear();
    EXPECT_EQ(Vector3f::zero, system.GetState().minMaxAABB.m_Min);
}

TEST_F(ParticleSystemTest, WorkersGiveTheSameParticlesAndRefusedGroupsStillUpdate)
{
    // Runs the same three systems under a new scheduler with the given number of workers and
    // returns their joined snapshots. With occupyGroups set, every job group is taken beforehand,
    // so the update cannot get one.
    auto run = [this](int workers, bool occupyGroups) {
        LogCapture log;
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        std::vector<JobScheduler::JobGroupID> taken;
        if (occupyGroups)
            for (int i = 0; i < GetJobScheduler()->GetGroupCount(); ++i)
                taken.push_back(GetJobScheduler()->BeginGroup(1));
        std::vector<ParticleSystem*> systems;
        for (int k = 0; k < 3; ++k)
        {
            ParticleSystem& system = NewSystem(Vector3f(float(k), 0, 0));
            system.GetReadOnlyState().randomSeed = 100 + k;
            // The middle system simulates in world space and the other two in local space, so both
            // paths are compared.
            system.GetReadOnlyState().moveWithTransform = k != 1;
            system.GetInitialModule().Reseed(system.GetReadOnlyState());
            // Choosing between two scalars makes speed and size depend on each particle's random
            // seed. A change in the order or number of draws between runs would therefore show in
            // the snapshot.
            system.GetInitialModule().GetSpeedCurve().SetMode(kMinMaxTwoScalars);
            system.GetInitialModule().GetSpeedCurve().GetMinCurve().GetKeyForEditing(0).value = 0.5f;
            system.GetInitialModule().GetSizeCurve().SetMode(kMinMaxTwoScalars);
            system.GetInitialModule().SetGravityModifier(0.3f);
            system.GetEmissionModule().GetRate().SetScalar(200.0f + 50.0f * k);
            system.Stop();
            system.Clear();
            system.Play();
            systems.push_back(&system);
        }
        // Every third frame lasts 0.05 s and is cut into two steps, the others last 0.016 s and
        // take one, so the comparison covers frames with several steps.
        for (int frame = 0; frame < 40; ++frame)
            Frame(frame % 3 == 0 ? 0.05f : 0.016f);
        std::vector<float> all;
        for (ParticleSystem* system : systems)
        {
            const std::vector<float> one = Snapshot(*system);
            all.insert(all.end(), one.begin(), one.end());
            // The lambda does not destroy its systems, so it stops and empties them; otherwise
            // they would go on being updated alongside the next run's.
            system->Stop();
            system->Clear();
        }
        // The groups taken by hand are given back before the scheduler is destroyed. The log must
        // name the lack of groups exactly in the run that took them.
        for (JobScheduler::JobGroupID group : taken)
            GetJobScheduler()->WaitForGroup(group);
        EXPECT_EQ(occupyGroups, log.Contains("too many job groups"));
        DestroyJobScheduler();
        return all;
    };
    const std::vector<float> inline0 = run(0, false);
    // Three empty systems would give only 15 values, so more than 100 means at least 11 particles
    // (15 + 8 * 11 = 103). This keeps the equalities below from passing on empty runs.
    ASSERT_GT(inline0.size(), 100u);
    EXPECT_EQ(inline0, run(1, false));
    EXPECT_EQ(inline0, run(3, false));
    // With every job group taken the systems update on the main thread all the same.
    EXPECT_EQ(inline0, run(3, true));
}

TEST_F(ParticleSystemTest, WorldCollidersShareTheRayBudget)
{
    QualitySettings* quality = static_cast<QualitySettings*>(Object::CreateByClassID(QualitySettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    quality->Reset();
    quality->SetParticleRaycastBudget(100);
    // The manager in place is remembered and put back before the temporary one is destroyed, so
    // the global slot does not point to a dead object.
    Object* previous = GetManagerByIndex(kQualitySettings);
    SetManagerByIndex(kQualitySettings, quality);
    ParticleSystem* systems[2] = { &NewSystem(), &NewSystem() };
    const int counts[2] = { 30, 200 };
    for (int k = 0; k < 2; ++k)
    {
        ParticleSystem& system = *systems[k];
        system.GetEmissionModule().SetEnabled(false);
        system.GetCollisionModule().SetEnabled(true);
        system.GetCollisionModule().SetCollisionType(CollisionModule::kWorld);
        system.GetCollisionModule().SetQuality(1);
        // A lifetime of 100 s with emission off keeps the particle counts at 30 and 200 for all
        // the frames that follow.
        system.GetInitialModule().GetLifeTimeCurve().SetScalar(100.0f);
        system.Stop();
        system.Clear();
        system.Emit(counts[k]);
    }
    // The budget is handed out when the frame begins, so it is read between the two calls. The
    // first system needs 30 of the 100 rays and gets them all; the second wants 200 and gets the
    // 70 left.
    ParticleSystem::BeginUpdateAll(0.02f);
    EXPECT_EQ(30, systems[0]->GetRayBudget());
    EXPECT_EQ(70, systems[1]->GetRayBudget());
    ParticleSystem::EndUpdateAll();

    // Quality 2 casts in every fifth frame only.
    systems[0]->GetCollisionModule().SetQuality(2);
    std::vector<int> budgets;
    for (int frame = 0; frame < 6; ++frame)
    {
        ParticleSystem::BeginUpdateAll(0.02f);
        budgets.push_back(systems[0]->GetRayBudget());
        ParticleSystem::EndUpdateAll();
    }
    // Six frames show one full round and the return to zero. In the casting frame the system gets
    // 30 again, one ray for each of its particles.
    EXPECT_EQ((std::vector<int> { 0, 0, 0, 0, 30, 0 }), budgets);
    SetManagerByIndex(kQualitySettings, previous);
    DestroyObjectImmediate(quality);
}

TEST_F(ParticleSystemTest, ResetFromContextAddsARendererWithAnEmptyMaterialSlot)
{
    // Adding a system to a game object resets it from its context.
    ParticleSystem& system = NewSystem(Vector3f::zero, false);
    ParticleSystemRenderer* renderer = RendererOf(system);
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(1, renderer->GetMaterialCount());
    EXPECT_EQ(0, renderer->GetMaterial(0).GetInstanceID());
    // A second reset must find the renderer already there and not add another, which the count
    // over all components confirms.
    system.ResetFromContext();
    int renderers = 0;
    for (int i = 0; i < system.GetGameObject().GetComponentCount(); ++i)
        renderers += system.GetGameObject().GetComponentAtIndex(i).IsDerivedFrom(ParticleSystemRenderer::GetClassIDStatic()) ? 1 : 0;
    EXPECT_EQ(1, renderers);
}

TEST_F(ParticleSystemTest, ContinuousParticlesAreSpreadAlongTheEmittersPath)
{
    ParticleSystem& system = NewSystem();
    system.GetReadOnlyState().moveWithTransform = false;
    // Zero speed leaves the emitter's movement as the only source of the particle's position.
    system.GetInitialModule().GetSpeedCurve().SetScalar(0.0f);
    system.GetEmissionModule().GetRate().SetScalar(37.5f);
    system.Stop();
    system.Clear();
    system.Play();
    Transform& transform = *QueryTransform(system.GetGameObject());
    // 0.2 units a 0.02 s frame: an emitter velocity of 10 along x, 0.75 particles a step.
    transform.SetPosition(Vector3f(0.2f, 0, 0));
    Frame(0.02f);
    EXPECT_EQ(0, system.GetParticleCount());
    EXPECT_NEAR(10.0f, system.GetState().emitterVelocity.x, 1e-3f);
    transform.SetPosition(Vector3f(0.4f, 0, 0));
    Frame(0.02f);
    ASSERT_EQ(1, system.GetParticleCount());
    // The carried half particle ages it by (0 + 0.5) / 0.75 of the step and places it that far
    // back along the emitter's path.
    const float f = 0.5f / 0.75f;
    EXPECT_NEAR(1.0f - f * 0.02f, system.GetParticles().lifetime[0], 1e-4f);
    // The two steps add up to 1.5 particles, so one is born and 0.5 is carried. With f = 0.667 it
    // is 0.0133 s old and lies 10 * 0.0133 = 0.133 behind the emitter, at about x = 0.267.
    EXPECT_NEAR(0.4f - 10.0f * f * 0.02f, system.GetParticles().position[0].x, 1e-3f);
}

TEST_F(ParticleSystemTest, ARendererWithoutItsGameObjectBoundsAndDrawsNothing)
{
    ParticleSystem& system = NewSystem();
    system.GetReadOnlyState().moveWithTransform = false;
    // Particles are present, so an empty system cannot be the reason that nothing is drawn.
    system.Emit(3);
    ParticleSystemRenderer* orphan = static_cast<ParticleSystemRenderer*>(
        Object::CreateByClassID(ParticleSystemRenderer::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(orphan->GetInstanceID());
    MinMaxAABB bounds;
    orphan->CombineBoundsRecursive(system, bounds, true);
    AABB world;
    orphan->GetWorldAABB(world);
    orphan->UpdateTransformInfo();
    ChannelAssigns channels;
    orphan->Render(0, channels);
    // Beyond getting through the calls without a crash, Render must not even ask for vertex
    // memory.
    EXPECT_EQ(0, m_Device.CountCalls("DynamicVBO::AcquireChunk"));
}

// A system destroyed between the frame's start and end, while workers may still be updating it,
// waits for the frame's jobs before its memory goes; the other systems finish their frame.
TEST_F(ParticleSystemTest, ASystemDestroyedWhileItsFrameRunsWaitsForTheJobs)
{
    DestroyJobScheduler();
    CreateJobScheduler(3);
    std::vector<ParticleSystem*> systems;
    for (int k = 0; k < 4; ++k)
    {
        ParticleSystem& system = NewSystem(Vector3f(float(k), 0, 0));
        // A rate of 2000 gives each system about 100 new particles per 0.05 s frame, so the
        // workers have real work when one is destroyed.
        system.GetEmissionModule().GetRate().SetScalar(2000.0f);
        system.GetInitialModule().SetMaxNumParticles(5000);
        system.Play();
        systems.push_back(&system);
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        ParticleSystem::BeginUpdateAll(0.05f);
        // Destroyed with its game object while the frame's jobs are out.
        Kesto::GameObject* go = systems.back()->GetGameObjectPtr();
        // The pointer leaves the list before the object dies, so the list holds living systems
        // only. EndUpdateAll then has to finish the frame without the destroyed one.
        systems.pop_back();
        DestroyObjectImmediate(go);
        ParticleSystem::EndUpdateAll();
    }
    ASSERT_EQ(1u, systems.size());
    // Three frames at 100 particles each allow about 300, so more than 200 shows that the survivor
    // was updated in all three.
    EXPECT_GT(systems[0]->GetParticles().GetParticleCount(), 200);
    DestroyJobScheduler();
}

// A frame of a full system at a runaway speed steps no more particles than a frame's budget,
// far less than the time it was given (300 s of 0.03 s steps).
TEST_F(ParticleSystemTest, AFramesStepsTimesParticlesAreBounded)
{
    ParticleSystem& system = NewSystem();
    system.GetReadOnlyState().looping = true;
    system.GetInitialModule().SetMaxNumParticles(5000);
    // The long lifetime keeps particles from dying during the frame, so the system stays at its
    // cap and each step after the first costs the full 5000.
    system.GetInitialModule().GetLifeTimeCurve().SetScalar(1000.0f);
    system.GetEmissionModule().GetRate().SetScalar(1e6f);
    system.GetReadOnlyState().speed = 1e30f;
    LogCapture log;
    Frame(0.02f);
    EXPECT_EQ(1, log.Count("too long to step"));
    EXPECT_EQ(5000, system.GetParticleCount());
    // The time really stepped is put together from whole cycles and the current cycle time, as the
    // clock wraps in a looping system.
    const double stepped = double(system.GetState().numLoops) * system.GetReadOnlyState().lengthInSec + system.GetState().t;
    // The first step fills the system; then each step costs 5000.
    EXPECT_LE(stepped, (ParticleSystem::kMaxFrameParticleSteps / 5000.0 + 2.0) * 0.03 + 1e-3);
    EXPECT_GT(stepped, 0.03);
}

// Speeds and times no update can step (from a file or a script) end in bounded time: the time
// beyond the step bounds is dropped with one warning, and nothing becomes infinite.
TEST_F(ParticleSystemTest, RunawaySpeedsAndTimesStepABoundedAmount)
{
    // Each row drives its own new system and states how many warnings it must log, counting both
    // kinds of message together.
    struct Case
    {
        const char* what;
        std::function<void(ParticleSystem&)> run;
        int warnings;
    };
    const Case cases[] = {
        { "huge speed, two frames", [this](ParticleSystem& s) { s.GetReadOnlyState().speed = 1e30f; Frame(0.02f); Frame(0.02f); }, 1 },
        { "denormal speed, prewarm of a huge lifetime", [](ParticleSystem& s) {
             // 1e-40 is below the smallest normal float, and dividing the lifetime by it (1e8 /
             // 1e-40 = 1e48) would exceed the float range. No frame runs in this row: the prewarm
             // happens inside Play, and no warning is expected.
             s.GetReadOnlyState().speed = 1e-40f;
             s.GetReadOnlyState().prewarm = true;
             s.GetInitialModule().GetLifeTimeCurve().SetScalar(1e8f);
             s.Stop();
             s.Clear(true);
             s.Play(); }, 0 },
        { "simulate far ahead", [](ParticleSystem& s) { s.Simulate(1e30f, false); }, 1 },
        { "simulate by no number", [](ParticleSystem& s) { s.Simulate(NAN, true); s.Simulate(INFINITY, false); }, 2 },
        { "prewarm of many particles, stepped one by one", [](ParticleSystem& s) {
             s.GetReadOnlyState().prewarm = true;
             // Turning off procedural support forces the prewarm to step through its time, and
             // with 30000 particles in each step it reaches the bound and warns once.
             s.GetState().supportsProcedural = false;
             s.GetInitialModule().SetMaxNumParticles(30000);
             s.GetEmissionModule().GetRate().SetScalar(1e6f);
             s.GetInitialModule().GetLifeTimeCurve().SetScalar(150.0f);
             s.Stop();
             s.Clear(true);
             s.Play(); }, 1 },
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem();
        system.GetReadOnlyState().looping = true;
        // The capture starts after the system is made, so it counts only what the row itself logs.
        LogCapture log;
        c.run(system);
        EXPECT_EQ(log.Count("too long to step") + log.Count("not a finite number"), c.warnings) << c.what;
        EXPECT_TRUE(std::isfinite(system.GetState().t)) << c.what;
        EXPECT_TRUE(std::isfinite(system.GetState().accumulatedDt)) << c.what;
        // The cap is treated as at least 0, so the bound on the count stays meaningful whatever
        // cap a row leaves behind.
        EXPECT_LE(system.GetParticleCount(), std::max(0, system.GetInitialModule().GetMaxNumParticles())) << c.what;
    }
}
