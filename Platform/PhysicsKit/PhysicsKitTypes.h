#pragma once

#include <cstdint>

// Value types and numbers of the physics kit. Single precision throughout.

// Kit objects are made and freed by the kit alone, through its allocator.
#define PHYSICSKIT_MADE_BY_KIT                    \
    template <class T, class... A>                \
    friend T* KitNew(A&&... args);                \
    template <class T, class... A>                \
    friend T* KitNewIn(void* memory, A&&... args); \
    template <class T>                            \
    friend void KitDestroy(T* object);            \
    template <class T>                            \
    friend void KitDelete(T* object)

namespace PhysicsKit
{
    struct Vec3
    {
        float x = 0, y = 0, z = 0;
        Vec3() = default;
        Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
        bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    };

    struct Quat
    {
        float x = 0, y = 0, z = 0, w = 1;
        Quat() = default;
        Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    };

    // Rotation matrix stored by rows.
    struct Mat33
    {
        float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        static Mat33 FromQuat(const Quat& q);
        Quat ToQuat() const;
    };

    // Rigid pose: rotation M then translation t.
    struct Mat34
    {
        Mat33 M;
        Vec3 t;
        Mat34() = default;
        Mat34(const Mat33& rot, const Vec3& pos) : M(rot), t(pos) {}
    };

    struct Bounds3
    {
        Vec3 min{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
        Vec3 max{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
        bool IsEmpty() const { return min.x > max.x; }
    };

    struct Ray
    {
        Vec3 orig;
        Vec3 dir; // unit length
    };

    struct Sphere
    {
        Vec3 center;
        float radius = 0;
    };

    struct Segment
    {
        Vec3 p0, p1;
    };

    struct Capsule
    {
        Segment segment;
        float radius = 0;
    };

    // SDK parameters; values are read back exactly as stored.
    enum Parameter
    {
        kParamSkinWidth = 1,
        kParamDefaultSleepLinVelSquared = 2,
        kParamDefaultSleepAngVelSquared = 3,
        kParamBounceThreshold = 4, // negative: relative speeds below -value do not bounce
        kParamMaxAngularVelocity = 7,
        kParamContinuousCD = 8,
        kParamCCDEpsilon = 73,
        kParamAdaptiveForce = 98,
    };

    // A spring toward a target with a damper (joints and wheel suspensions).
    struct SpringDesc
    {
        float spring = 0;
        float damper = 0;
        float targetValue = 0;
    };

    // A tire's force over its slip: rising from 0 to the extremum, falling to the asymptote,
    // flat beyond; scaled by the stiffness factor.
    struct TireFunctionDesc
    {
        float extremumSlip = 1.0f;
        float extremumValue = 0.02f;
        float asymptoteSlip = 2.0f;
        float asymptoteValue = 0.01f;
        float stiffnessFactor = 1000000.0f;

        float hermiteEval(float slip) const;
        bool isValid() const;
    };

    enum WheelShapeFlag
    {
        kWheelAxisContactNormal = 1,      // the suspension pushes along the contact normal
        kWheelInputLateralSlipVelocity = 2,   // lateral slip is a velocity, not a ratio
        kWheelInputLongitudinalSlipVelocity = 4,
    };

    enum ShapeType
    {
        kShapeSphere = 1,
        kShapeBox = 2,
        kShapeCapsule = 3,
        kShapeWheel = 4,
        kShapeConvex = 5,
        kShapeMesh = 6,
        kShapeHeightField = 7,
    };

    // Height-field sample formats: a signed 16-bit height with two 7-bit material indexes and
    // the tessellation bit (set: the cell's diagonal runs from (row, column) to (row+1, column+1)).
    enum HeightFieldFormat
    {
        kHeightFieldS16TM = 1,
    };

    // Mesh flags of height-field, convex and triangle-mesh shapes.
    enum MeshShapeFlag
    {
        kMeshSmoothSphereCollisions = 1,
    };

    enum ShapeFlag
    {
        kShapeTriggerOnEnter = 1,
        kShapeTriggerOnLeave = 2,
        kShapeTriggerOnStay = 4,
        kShapeTriggerEnable = 7,
        kShapeDisableRaycasting = 64,
        kShapeDynamicDynamicCCD = 0x2000,
    };

    enum CapsuleShapeFlag
    {
        kCapsuleSweptShape = 1,
    };

    enum BodyFlag
    {
        kBodyDisableGravity = 1,
        kBodyFrozenPosX = 2,
        kBodyFrozenPosY = 4,
        kBodyFrozenPosZ = 8,
        kBodyFrozenRotX = 16,
        kBodyFrozenRotY = 32,
        kBodyFrozenRotZ = 64,
        kBodyFrozen = 126,
        kBodyKinematic = 128,
    };

    enum ActorFlag
    {
        kActorDisableCollision = 1,
        kActorForceConeFriction = 32,
    };

    enum ForceMode
    {
        kForce = 0,
        kImpulse = 1,
        kVelocityChange = 2,
        kAcceleration = 5,
    };

    enum ContactPairFlag
    {
        kIgnorePair = 1,
        kNotifyOnStartTouch = 2,
        kNotifyOnEndTouch = 4,
        kNotifyOnTouch = 8,
    };

    enum TriggerFlag
    {
        kTriggerOnEnter = 1,
        kTriggerOnLeave = 2,
        kTriggerOnStay = 4,
    };

    enum ShapesType
    {
        kStaticShapes = 1,
        kDynamicShapes = 2,
        kAllShapes = 3,
    };

    enum CombineMode
    {
        kCombineAverage = 0,
        kCombineMin = 1,
        kCombineMultiply = 2,
        kCombineMax = 3,
    };

    enum MaterialFlag
    {
        kMaterialAnisotropic = 1,
        kMaterialDisableFriction = 16,
        kMaterialDisableStrongFriction = 32,
    };

    // Sweep query flags.
    enum SweepFlag
    {
        kSweepStatics = 1,
        kSweepDynamics = 2,
        kSweepAllHits = 8,
    };

    enum ErrorCode
    {
        kErrorInvalidParameter = 1,
        kErrorInvalidOperation = 2,
        kErrorOutOfMemory = 3,
        kErrorInternal = 4,
        kErrorWarning = 206,
    };

    enum AssertResponse
    {
        kAssertContinue = 0,
        kAssertIgnore = 1,
        kAssertBreakpoint = 2,
    };

    bool IsFinite(const Vec3& v);
    bool IsFinite(const Quat& q);
    bool IsFinite(const Mat34& m);
}
