// The physics value types' layouts against the native records they cross internal calls as.
#include <cstddef>
#include "Runtime/Mono/RecordLayoutTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Physics/JointRecords.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/WheelCollider.h"

using namespace RecordLayoutTests;

// The physics records: the hits end in a reference (48 and 72 bytes on this 64-bit runtime,
// the collider at 40 and 64), a contact in two (40 bytes, at 24 and 32), the settings records
// are plain words.
TEST(RecordLayout, PhysicsRecordsMatchTheNativeOnes)
{
    // The managed types can be inspected only once the runtime is up, so a failure here ends the
    // test before the table is used.
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // Each row holds the managed type's name, the native size, and the managed fields with their
    // native offsets. Names may differ between the sides, as with m_UV and barycentric, since only
    // positions have to agree. The collider offsets are written as numbers that follow from the
    // fields before them: in RaycastHit 12 + 12 + 4 + 4 + 8 = 40, and in WheelHit four vectors and
    // three floats end at 60, which rounds up to 64 for an 8-byte reference.
    const RecordLayout records[] = {
        { "RaycastHit", sizeof(RaycastHit),
          { { "m_Point", offsetof(RaycastHit, point) }, { "m_Normal", offsetof(RaycastHit, normal) },
            { "m_FaceID", offsetof(RaycastHit, faceID) }, { "m_Distance", offsetof(RaycastHit, distance) },
            { "m_UV", offsetof(RaycastHit, barycentric) }, { "m_Collider", 40 } } },
        { "WheelHit", sizeof(WheelHit),
          { { "m_Point", offsetof(WheelHit, point) }, { "m_Normal", offsetof(WheelHit, normal) },
            { "m_ForwardDir", offsetof(WheelHit, forwardDir) }, { "m_SidewaysDir", offsetof(WheelHit, sidewaysDir) },
            { "m_Force", offsetof(WheelHit, force) }, { "m_ForwardSlip", offsetof(WheelHit, forwardSlip) },
            { "m_SidewaysSlip", offsetof(WheelHit, sidewaysSlip) }, { "m_Collider", 64 } } },
        { "ContactPoint", 40,
          { { "m_Point", 0 }, { "m_Normal", 12 }, { "m_ThisCollider", 24 }, { "m_OtherCollider", 32 } } },
        { "WheelFrictionCurve", sizeof(WheelFrictionCurve),
          { { "m_ExtremumSlip", offsetof(WheelFrictionCurve, extremumSlip) }, { "m_ExtremumValue", offsetof(WheelFrictionCurve, extremumValue) },
            { "m_AsymptoteSlip", offsetof(WheelFrictionCurve, asymptoteSlip) },
            { "m_AsymptoteValue", offsetof(WheelFrictionCurve, asymptoteValue) },
            { "m_StiffnessFactor", offsetof(WheelFrictionCurve, stiffnessFactor) } } },
        { "JointSpring", sizeof(JointSpring),
          { { "spring", offsetof(JointSpring, spring) }, { "damper", offsetof(JointSpring, damper) },
            { "targetPosition", offsetof(JointSpring, targetPosition) } } },
        { "JointMotor", sizeof(JointMotor),
          { { "m_TargetVelocity", offsetof(JointMotor, targetVelocity) }, { "m_Force", offsetof(JointMotor, force) },
            { "m_FreeSpin", offsetof(JointMotor, freeSpin) } } },
        { "JointLimits", sizeof(JointLimits),
          { { "m_Min", offsetof(JointLimits, min) }, { "m_MinBounce", offsetof(JointLimits, minBounce) },
            { "m_MinHardness", offsetof(JointLimits, minHardness) }, { "m_Max", offsetof(JointLimits, max) },
            { "m_MaxBounce", offsetof(JointLimits, maxBounce) }, { "m_MaxHardness", offsetof(JointLimits, maxHardness) } } },
        { "SoftJointLimit", sizeof(SoftJointLimit),
          { { "m_Limit", offsetof(SoftJointLimit, limit) }, { "m_Bounciness", offsetof(SoftJointLimit, bounciness) },
            { "m_Spring", offsetof(SoftJointLimit, spring) }, { "m_Damper", offsetof(SoftJointLimit, damper) } } },
        { "JointDrive", sizeof(JointDrive),
          { { "m_Mode", offsetof(JointDrive, mode) }, { "m_PositionSpring", offsetof(JointDrive, positionSpring) },
            { "m_PositionDamper", offsetof(JointDrive, positionDamper) }, { "m_MaximumForce", offsetof(JointDrive, maximumForce) } } },
        { "ClothSkinningCoefficient", sizeof(Kesto::ClothConstrainCoefficients),
          { { "maxDistance", offsetof(Kesto::ClothConstrainCoefficients, maxDistance) },
            { "maxDistanceBias", offsetof(Kesto::ClothConstrainCoefficients, maxDistanceBias) },
            { "collisionSphereRadius", offsetof(Kesto::ClothConstrainCoefficients, collisionSphereRadius) },
            { "collisionSphereDistance", offsetof(Kesto::ClothConstrainCoefficients, collisionSphereDistance) } } },
    };
    // The rows are checked one by one through the same helper, so a new record that crosses by
    // pointer needs only another row above. ContactPoint is the one row that uses no native type:
    // its numbers come from two 12-byte vectors and two 8-byte references, 24 + 16 = 40. The
    // reference positions assume 8-byte pointers, so a 32-bit runtime would need other numbers in
    // those rows.
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}
