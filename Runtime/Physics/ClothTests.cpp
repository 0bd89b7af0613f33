/*
 * Drives an interactive cloth through its component interface and checks the kit cloth behind it.
 * The fixture builds each cloth over a generated sheet, so expected counts follow from the sheet's
 * side length. The tests cover the settings, the shared random generator, sleeping and waking,
 * which changes force a rebuild, tearing with and without a seam, and attachments. Step runs the
 * simulation; some tests also call FixedUpdate directly to run the component's part alone.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Platform/PhysicsKit/Cloth.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/ClothTestSupport.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsModule.h"

using Kesto::InteractiveCloth;

namespace
{
// The tear factor is set before the mesh, so that the first build already has room for torn
// vertices and the test does not depend on a rebuild.
class ClothTest : public PhysicsTest
{
protected:
    // An interactive cloth over a sheet of n by n vertices at the position, built.
    InteractiveCloth& NewCloth(int n, const Vector3f& position = Vector3f(0, 1, 0), bool seam = false, float tearFactor = 0)
    {
        Kesto::GameObject& go = NewObject("Cloth", position);
        InteractiveCloth* cloth =
            static_cast<InteractiveCloth*>(Object::CreateByClassID(InteractiveCloth::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        cloth->Reset();
        go.AddComponentInternal(cloth);
        cloth->SetTearFactor(tearFactor);
        cloth->SetMesh(PPtr<Mesh>(NewClothSheet(m_Made, n, seam)));
        cloth->AwakeAfterLoad(0);
        return *cloth;
    }
};

// An out-of-range value is reported once and replaced by the nearest bound. For a limit that reads
// "greater than 0" the stored bound is 0 itself.
TEST_F(ClothTest, SettingsStartAtTheirDefaultsAndOutOfRangeValuesAreClampedWithTheirTexts)
{
    InteractiveCloth& cloth = NewCloth(3);
    EXPECT_FLOAT_EQ(0.5f, cloth.GetFriction());
    EXPECT_FLOAT_EQ(1.0f, cloth.GetDensity());
    EXPECT_FLOAT_EQ(0.0f, cloth.GetPressure());
    EXPECT_FLOAT_EQ(0.0f, cloth.GetCollisionResponse());
    EXPECT_FLOAT_EQ(0.0f, cloth.GetTearFactor());
    EXPECT_FLOAT_EQ(0.5f, cloth.GetAttachmentTearFactor());
    EXPECT_FLOAT_EQ(0.2f, cloth.GetAttachmentResponse());
    EXPECT_FLOAT_EQ(0.2f, cloth.GetThickness());
    EXPECT_FLOAT_EQ(1.0f, cloth.GetStretchingStiffness());
    ASSERT_NE(nullptr, cloth.GetKitCloth());

    struct Case
    {
        // Lambdas without captures convert to plain function pointers, so one table can hold a
        // setter and getter pair for each setting.
        void (*set)(InteractiveCloth&, float);
        float (*get)(const InteractiveCloth&);
        float value;
        const char* text;
        float stored;
    };
    const Case cases[] = {
        { [](InteractiveCloth& c, float v) { c.SetStretchingStiffness(v); }, [](const InteractiveCloth& c) { return c.GetStretchingStiffness(); },
            0, "value must be greater than 0", 0 },
        { [](InteractiveCloth& c, float v) { c.SetBendingStiffness(v); }, [](const InteractiveCloth& c) { return c.GetBendingStiffness(); },
            1.5f, "value must be smaller than or equal to 1", 1 },
        { [](InteractiveCloth& c, float v) { c.SetDamping(v); }, [](const InteractiveCloth& c) { return c.GetDamping(); },
            -1, "value must be greater than or equal to 0", 0 },
        { [](InteractiveCloth& c, float v) { c.SetThickness(v); }, [](const InteractiveCloth& c) { return c.GetThickness(); },
            -2, "value must be greater than 0", 0 },
        { [](InteractiveCloth& c, float v) { c.SetFriction(v); }, [](const InteractiveCloth& c) { return c.GetFriction(); },
            2, "value must be smaller than or equal to 1", 1 },
        { [](InteractiveCloth& c, float v) { c.SetDensity(v); }, [](const InteractiveCloth& c) { return c.GetDensity(); },
            0, "value must be greater than 0", 0 },
        { [](InteractiveCloth& c, float v) { c.SetPressure(v); }, [](const InteractiveCloth& c) { return c.GetPressure(); },
            -1, "value must be greater than or equal to 0", 0 },
        { [](InteractiveCloth& c, float v) { c.SetAttachmentResponse(v); }, [](const InteractiveCloth& c) { return c.GetAttachmentResponse(); },
            1.5f, "value must be smaller than or equal to 1", 1 },
    };
    for (const Case& c : cases)
    {
        // A capture for each case, so that the count of 1 cannot include a message from an earlier
        // one.
        LogCapture log;
        c.set(cloth, c.value);
        EXPECT_EQ(1, log.Count(c.text)) << c.text << " for " << c.value;
        EXPECT_FLOAT_EQ(c.stored, c.get(cloth));
    }
}

// A setter reaches the kit's flags at once, but waking is left to the next fixed update. The test
// keeps these two moments apart.
TEST_F(ClothTest, BendingAndSameValuesAndTheKitFlags)
{
    InteractiveCloth& cloth = NewCloth(3);
    // Clears the change mark left by building the cloth, so that the next check sees only the
    // stiffness being set.
    cloth.FixedUpdate();
    cloth.SetBendingStiffness(0.3f);
    EXPECT_TRUE(cloth.IsChanged());
    EXPECT_TRUE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothBending);
    // Zero switches bending off by its flag alone; the value 0 is not written to the kit, which
    // still reports 0.3.
    cloth.SetBendingStiffness(0);
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothBending);
    EXPECT_FLOAT_EQ(0.3f, cloth.GetKitCloth()->getBendingStiffness()) << "the kit keeps its last stiffness";
    // Consumes the changes made so far. Otherwise the mark would still be set and the fixed update
    // below would wake the cloth.
    cloth.FixedUpdate();
    // Setting what is stored changes nothing and does not wake a sleeping cloth.
    cloth.GetKitCloth()->putToSleep();
    // All three calls set what is already stored; the first is 0 because of the call above.
    cloth.SetBendingStiffness(0);
    cloth.SetFriction(cloth.GetFriction());
    cloth.SetExternalAcceleration(cloth.GetExternalAcceleration());
    EXPECT_FALSE(cloth.IsChanged());
    cloth.FixedUpdate();
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    cloth.SetUseGravity(false);
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothGravity);
    cloth.FixedUpdate();
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping()) << "a change wakes it at the fixed update";
}

// Recomputes the generator's sequence by hand and compares exactly, then checks the spread of the
// accelerations drawn from it. The reset makes the run repeatable, so the bounds at the end do not
// pass or fail by chance.
TEST_F(ClothTest, TheSharedGeneratorGivesTheRandomAccelerationAroundTheExternalOne)
{
    Kesto::Cloth::ResetRandom();
    // xorshift128 from its fixed seed.
    uint32_t x = 1, y = 0x6C078966u, z = 0x714ACB3Fu, w = 0xDBFFE6DCu;
    for (int i = 0; i < 5; ++i)
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        // Only the low 23 bits are used, which a float holds exactly; the factor maps 0 to
        // 0x7FFFFF onto 0 to 1.
        EXPECT_EQ(float(w & 0x7FFFFF) * 1.1920930e-07f, Kesto::Cloth::RandomValue());
    }
    InteractiveCloth& cloth = NewCloth(3);
    cloth.SetRandomAcceleration(Vector3f(1, 0, 0));
    cloth.SetExternalAcceleration(Vector3f(0, -1, 0));
    // Started the wrong way round so that the first sample replaces both.
    float low = 1, high = -1;
    for (int i = 0; i < 200; ++i)
    {
        cloth.FixedUpdate();
        const PhysicsKit::Vec3 a = cloth.GetKitCloth()->getExternalAcceleration();
        // The random part is zero on this axis, so the external value must come through unchanged
        // whatever was drawn.
        EXPECT_EQ(-1.0f, a.y);
        EXPECT_EQ(0.0f, a.z);
        low = std::min(low, a.x);
        high = std::max(high, a.x);
    }
    // The x axis is 0 + 1 * (1 - 2h), so h = 0 gives 1 and h = 1 gives -1. Passing 0.8 on both
    // sides shows that the range is really used and is centred on the external value.
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_LT(low, -0.8f);
    EXPECT_GT(high, 0.8f);
}

// Follows the suspend count through overlapping causes. The height of the first particle tells
// whether the simulation is running.
TEST_F(ClothTest, TheClothIsBuiltInWorldSpaceFallsAndSleepsWhileSuspended)
{
    InteractiveCloth& cloth = NewCloth(4, Vector3f(2, 3, 0));
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(GetDynamicsScene(), cloth.GetKitScene());
    EXPECT_EQ(16u, cloth.GetSimulatedVertexCount());
    // Three by three cells with six indices each make 54.
    EXPECT_EQ(54u, cloth.GetSimulatedIndexCount());
    EXPECT_EQ(Vector3f(2, 3, 0), cloth.GetPositions()[0]);
    Step(10);
    EXPECT_LT(cloth.GetPositions()[0].y, 3.0f);

    // Disabled and invisible: asleep until both are undone.
    cloth.SetEnabled(false);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    EXPECT_TRUE(cloth.IsPausedByComponent());
    // The second cause brings the count to 2, so enabling the component again leaves 1 and the
    // cloth must stay asleep.
    cloth.SetSuspended(true);
    const float y = cloth.GetPositions()[0].y;
    Step(5);
    EXPECT_EQ(y, cloth.GetPositions()[0].y);
    cloth.SetEnabled(true);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    cloth.SetSuspended(false);
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    EXPECT_EQ(0, cloth.GetSuspendCount());
    Step(2);
    EXPECT_LT(cloth.GetPositions()[0].y, y);

    // Only what the component put to sleep is woken again.
    cloth.GetKitCloth()->putToSleep();
    cloth.SetSuspended(true);
    EXPECT_FALSE(cloth.IsPausedByComponent());
    cloth.SetSuspended(false);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());

    cloth.Deactivate(0);
    EXPECT_EQ(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(0u, GetDynamicsScene()->getNbCloths());
}

// A rebuild starts again from the mesh, so the fallen height of the first particle shows whether
// one took place: it stays where it was, or returns to 1.
TEST_F(ClothTest, TearFactorDensityAndMeshRebuildOnlyWhenTheKitCannotChange)
{
    InteractiveCloth& cloth = NewCloth(4);
    EXPECT_EQ(16u, cloth.GetPositions().size());
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothTearable);
    // Going from 0 to a positive factor changes whether the cloth can tear. That needs larger
    // buffers and a newly cooked mesh, so this change does rebuild.
    cloth.SetTearFactor(0.5f);
    EXPECT_EQ(32u, cloth.GetPositions().size()) << "rebuilt with room for torn vertices";
    EXPECT_EQ(32u, cloth.GetParents().size());
    EXPECT_TRUE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothTearable);
    Step(5);
    // Kept as the reference: an unchanged height after a setter means that the simulated state was
    // not thrown away.
    const float fallen = cloth.GetPositions()[0].y;
    ASSERT_LT(fallen, 1.0f);
    cloth.SetTearFactor(0.7f);
    // The kit's factor is the component's plus 1, and it can be changed on a live cloth as long as
    // the cloth was already tearable.
    EXPECT_FLOAT_EQ(1.7f, cloth.GetKitCloth()->getTearFactor());
    EXPECT_EQ(fallen, cloth.GetPositions()[0].y) << "not rebuilt";
    cloth.SetDensity(1.0f);
    EXPECT_EQ(fallen, cloth.GetPositions()[0].y) << "same density: not rebuilt";
    cloth.SetMesh(cloth.GetMesh());
    EXPECT_EQ(fallen, cloth.GetPositions()[0].y) << "same mesh: not rebuilt";
    cloth.SetDensity(2.0f);
    EXPECT_EQ(1.0f, cloth.GetPositions()[0].y) << "rebuilt from the mesh at the transform";
    EXPECT_FLOAT_EQ(2.0f, cloth.GetKitCloth()->getDensity());
}

// Checks both results of a tear: the state the component takes from it, and the render arrays that
// have to follow the kit's new vertices.
TEST_F(ClothTest, ATearingClothAddsVerticesTakesTheirParentsAttributesAndLosesItsPressure)
{
    InteractiveCloth& cloth = NewCloth(8, Vector3f(0, 1, 0), false, 0.2f);
    cloth.SetPressure(1);
    ASSERT_TRUE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothPressure);
    const uint32_t indexCount = cloth.GetRenderIndexCount();
    // Opposite velocity changes at x = 0 and x = 0.7, the two ends of the sheet, pull it apart
    // within a few steps.
    cloth.AddForceAtPosition(Vector3f(-20, 0, 0), Vector3f(0, 1, 0.1f), 0.45f, PhysicsKit::kVelocityChange);
    cloth.AddForceAtPosition(Vector3f(20, 0, 0), Vector3f(0.7f, 1, 0.1f), 0.45f, PhysicsKit::kVelocityChange);
    Step(3);
    // Lets the component notice what the last step tore; the torn state and the dropped pressure
    // are checked right after it.
    cloth.FixedUpdate();
    EXPECT_TRUE(cloth.GetIsTeared());
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothPressure);
    cloth.SetPressure(2);
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothPressure) << "a torn cloth keeps its pressure off";

    // Read before UpdateRenderMesh so that the counts it produces can be compared with what the
    // kit reported. The sheet starts with 8 * 8 = 64 vertices.
    const uint32_t kitVertices = cloth.GetKitVertexCount();
    ASSERT_GT(kitVertices, 64u);
    cloth.UpdateRenderMesh();
    EXPECT_EQ(int(kitVertices), cloth.GetRenderVertexCount());
    EXPECT_EQ(kitVertices, cloth.GetSimulatedVertexCount());
    EXPECT_GT(cloth.GetRenderIndexCount(), indexCount);
    for (uint32_t v = 64; v < kitVertices; ++v)
    {
        const uint16_t parent = cloth.GetParents()[v];
        // A parent must come before its child, since attributes are copied in ascending order.
        ASSERT_LT(parent, v);
        EXPECT_EQ(cloth.GetUV()[parent], cloth.GetUV()[v]) << v;
    }
    // An index at or past the vertex count would draw an entry that holds no vertex.
    for (uint32_t i = 0; i < cloth.GetRenderIndexCount(); ++i)
        EXPECT_LT(cloth.GetActiveIndices()[i], kitVertices);
    // A rebuild mends it.
    cloth.SetDensity(3);
    EXPECT_FALSE(cloth.GetIsTeared());
    EXPECT_EQ(64, cloth.GetRenderVertexCount());
}

// A cloth without a seam shares one set of arrays between simulation and drawing. One with a seam
// needs two, and torn vertices then have to be carried from one numbering to the other.
TEST_F(ClothTest, ASeamKeepsSeparateRenderArraysAndTornTrianglesReachThem)
{
    InteractiveCloth& plain = NewCloth(4);
    EXPECT_TRUE(plain.GetVertexRemap().empty());
    EXPECT_EQ(plain.GetPositions().data(), plain.GetActivePositions());

    InteractiveCloth& seamed = NewCloth(6, Vector3f(3, 1, 0), true, 0.2f);
    ASSERT_NE(nullptr, seamed.GetKitCloth());
    EXPECT_EQ(36u, seamed.GetSimulatedVertexCount()) << "the seam's copies are welded";
    // The 36 sheet vertices plus 6 copies of the last column each need an entry, though only 36
    // particles are behind them.
    EXPECT_EQ(42u, seamed.GetVertexRemap().size());
    EXPECT_NE(seamed.GetPositions().data(), seamed.GetActivePositions());
    EXPECT_EQ(42, seamed.GetRenderVertexCount());
    Step(1);
    seamed.UpdateRenderMesh();
    // Every render vertex shows its simulated particle.
    for (size_t i = 0; i < seamed.GetVertexRemap().size(); ++i)
        EXPECT_EQ(seamed.GetPositions()[seamed.GetVertexRemap()[i]], seamed.GetActivePositions()[i]);
    const uint32_t indices = seamed.GetRenderIndexCount();
    seamed.AddForceAtPosition(Vector3f(-20, 0, 0), Vector3f(3, 1, 0.1f), 0.3f, PhysicsKit::kVelocityChange);
    seamed.AddForceAtPosition(Vector3f(20, 0, 0), Vector3f(3.5f, 1, 0.1f), 0.3f, PhysicsKit::kVelocityChange);
    Step(3);
    ASSERT_GT(seamed.GetKitVertexCount(), 36u);
    seamed.UpdateRenderMesh();
    // Torn vertices follow the 42 original render vertices. If the kit reports 40 vertices, 4 are
    // new and 46 are drawn.
    EXPECT_EQ(42 + int(seamed.GetKitVertexCount() - 36), seamed.GetRenderVertexCount());
    EXPECT_GT(seamed.GetRenderIndexCount(), indices);
    // The bound is the render count, not the kit's, because these indices use the render
    // numbering.
    for (uint32_t i = 0; i < seamed.GetRenderIndexCount(); ++i)
        EXPECT_LT(seamed.GetActiveIndices()[i], uint32_t(seamed.GetRenderVertexCount()));
}

// Tells the two kinds of attachment apart by rebuilding: one made by a call lives in the kit cloth
// only, while one in the component's list is made again.
TEST_F(ClothTest, AttachmentsHoldTheClothAndOnlySerializedOnesSurviveARebuild)
{
    // The box covers the row of four particles at z = 0 and ends before the next row at z = 0.1,
    // which gives the 4 expected below.
    BoxCollider& holder = NewFloor(Vector3f(0.15f, 1, 0), Vector3f(0.6f, 0.1f, 0.04f));
    InteractiveCloth& cloth = NewCloth(4);
    cloth.AttachToCollider(&holder, false, false);
    EXPECT_EQ(4u, cloth.GetKitCloth()->getNbAttachedParticles());
    Step(20);
    EXPECT_NEAR(1.0f, cloth.GetPositions()[0].y, 1e-4f);
    // Particle 15 is the far corner of the 4 by 4 sheet, which hangs free and must have dropped
    // while the first one is held.
    EXPECT_LT(cloth.GetPositions()[15].y, 0.95f);

    cloth.SetDensity(2);
    EXPECT_EQ(0u, cloth.GetKitCloth()->getNbAttachedParticles()) << "a script attachment lasts until the rebuild";
    Kesto::ClothAttachment attachment;
    attachment.m_Collider = &holder;
    // Adding to the list attaches nothing by itself; the density change that follows rebuilds the
    // cloth and applies it.
    cloth.GetAttachedColliders().push_back(attachment);
    cloth.SetDensity(1);
    EXPECT_EQ(4u, cloth.GetKitCloth()->getNbAttachedParticles()) << "serialized attachments come back";
    cloth.DetachFromCollider(&holder);
    EXPECT_EQ(0u, cloth.GetKitCloth()->getNbAttachedParticles());
    // Nothing is expected of this call except that it returns.
    cloth.AttachToCollider(nullptr, false, false);
}

// Missing normals give a warning but still a kit cloth, while a missing mesh gives neither. The
// cloth is put together by hand because the fixture's helper always makes a sheet with normals.
TEST_F(ClothTest, AMeshWithoutNormalsWarnsAndStillRuns)
{
    Kesto::GameObject& go = NewObject("Cloth", Vector3f(0, 1, 0));
    InteractiveCloth* cloth =
        static_cast<InteractiveCloth*>(Object::CreateByClassID(InteractiveCloth::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    cloth->Reset();
    go.AddComponentInternal(cloth);
    // Starts before SetMesh, which already builds the cloth and so logs the warning.
    LogCapture log;
    cloth->SetMesh(PPtr<Mesh>(NewClothSheet(m_Made, 3, false, false)));
    EXPECT_EQ(1, log.Count("Cloth simulation requires normals!"));
    ASSERT_NE(nullptr, cloth->GetKitCloth());
    // No mesh: no kit cloth and no message.
    log.clear();
    cloth->SetMesh(PPtr<Mesh>());
    EXPECT_EQ(nullptr, cloth->GetKitCloth());
    EXPECT_TRUE(log.entries().empty());
}
}
