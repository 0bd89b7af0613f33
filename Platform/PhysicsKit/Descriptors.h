#pragma once

#include "Platform/PhysicsKit/PhysicsKitTypes.h"

namespace PhysicsKit
{
    class CCDSkeleton;
    class ConvexMesh;
    class HeightField;
    class TriangleMesh;
    class UserContactReport;
    class UserTriggerReport;
    class UserNotify;

    struct MaterialDesc
    {
        float dynamicFriction = 0;
        float staticFriction = 0;
        float restitution = 0;
        float dynamicFrictionV = 0;
        float staticFrictionV = 0;
        Vec3 dirOfAnisotropy{1, 0, 0};
        uint32_t flags = 0;
        int frictionCombineMode = kCombineAverage;
        int restitutionCombineMode = kCombineAverage;

        void setToDefault() { *this = MaterialDesc(); }
        bool isValid() const;
    };

    struct ShapeDesc
    {
        const ShapeType type;
        Mat34 localPose;
        uint32_t shapeFlags = 0;
        uint16_t group = 0;
        uint16_t materialIndex = 0;
        CCDSkeleton* ccdSkeleton = nullptr;
        void* userData = nullptr;

        explicit ShapeDesc(ShapeType t) : type(t) {}
        ShapeDesc(const ShapeDesc&) = default;
        virtual ~ShapeDesc() = default;
        virtual bool isValid() const;
    };

    struct BoxShapeDesc : ShapeDesc
    {
        Vec3 dimensions{1, 1, 1}; // half extents
        BoxShapeDesc() : ShapeDesc(kShapeBox) {}
        bool isValid() const override;
    };

    struct SphereShapeDesc : ShapeDesc
    {
        float radius = 1;
        SphereShapeDesc() : ShapeDesc(kShapeSphere) {}
        bool isValid() const override;
    };

    // Along the local Y axis; height is the distance between the cap centres.
    struct CapsuleShapeDesc : ShapeDesc
    {
        float radius = 1;
        float height = 1;
        uint32_t flags = 0;
        CapsuleShapeDesc() : ShapeDesc(kShapeCapsule) {}
        bool isValid() const override;
    };

    // Over a height field of the SDK: rows along the local x axis, columns along z, heights up y.
    struct HeightFieldShapeDesc : ShapeDesc
    {
        HeightField* heightField = nullptr;
        float heightScale = 1;  // world height of one sample unit
        float rowScale = 1;     // world distance between rows
        float columnScale = 1;  // world distance between columns
        uint16_t materialIndexHighBits = 0; // above the 7 bits each sample carries
        uint16_t holeMaterial = 0;
        uint32_t meshFlags = 0;
        HeightFieldShapeDesc() : ShapeDesc(kShapeHeightField) {}
        bool isValid() const override;
    };

    // A ray-cast wheel on a body: a ray from the shape's origin down its -y axis over the
    // suspension travel and the radius; rolling along the shape's z axis turned by the steering
    // angle about y. It has no solid geometry of its own.
    struct WheelShapeDesc : ShapeDesc
    {
        float radius = 1;
        float suspensionTravel = 1;
        SpringDesc suspension;
        TireFunctionDesc longitudalTireForceFunction;
        TireFunctionDesc lateralTireForceFunction;
        float inverseWheelMass = 1;
        uint32_t wheelFlags = 0;
        float motorTorque = 0;
        float brakeTorque = 0;
        float steerAngle = 0;
        WheelShapeDesc() : ShapeDesc(kShapeWheel) {}
        bool isValid() const override;
    };

    // The convex hull of a cooked convex mesh; it may move with a dynamic body.
    struct ConvexShapeDesc : ShapeDesc
    {
        ConvexMesh* meshData = nullptr;
        uint32_t meshFlags = 0;
        ConvexShapeDesc() : ShapeDesc(kShapeConvex) {}
        bool isValid() const override;
    };

    // The triangles of a cooked triangle mesh; static or kinematic actors only.
    struct TriangleMeshShapeDesc : ShapeDesc
    {
        TriangleMesh* meshData = nullptr;
        uint32_t meshFlags = 0;
        TriangleMeshShapeDesc() : ShapeDesc(kShapeMesh) {}
        bool isValid() const override;
    };

    // One sample of a height field in the 16-bit format: 4 bytes.
    struct HeightFieldSample
    {
        int16_t height = 0;
        uint8_t materialIndex0 = 0; // bits 0-6; bit 7 is the tessellation flag
        uint8_t materialIndex1 = 0; // bits 0-6
    };
    static_assert(sizeof(HeightFieldSample) == 4, "height-field samples are 4 bytes");

    // Samples row by row: sample (row, column) at samples + (row x nbColumns + column) x sampleStride.
    struct HeightFieldDesc
    {
        uint32_t nbRows = 0;
        uint32_t nbColumns = 0;
        int format = kHeightFieldS16TM;
        uint32_t sampleStride = 4;
        const void* samples = nullptr;
        float verticalExtent = 0;
        float thickness = 0;
        float convexEdgeThreshold = 0;
        uint32_t flags = 0;

        void setToDefault() { *this = HeightFieldDesc(); }
        bool isValid() const;
    };

    struct BodyDesc
    {
        Mat34 massLocalPose;
        Vec3 massSpaceInertia; // zero: computed from the shapes
        float mass = 0;        // zero: computed from the shapes and the actor's density
        Vec3 linearVelocity;
        Vec3 angularVelocity;
        float wakeUpCounter = 0.4f;
        float linearDamping = 0;
        float angularDamping = 0.05f;
        float maxAngularVelocity = -1; // negative: the SDK's parameter
        float CCDMotionThreshold = 0;
        uint32_t flags = 0;
        float sleepLinearVelocity = -1;  // negative: the SDK's parameter
        float sleepAngularVelocity = -1; // negative: the SDK's parameter
        uint32_t solverIterationCount = 4;

        bool isValid() const;
    };

    static const int kMaxActorDescShapes = 8;

    struct ActorDesc
    {
        Mat34 globalPose;
        const BodyDesc* body = nullptr; // null: a static actor
        float density = 0;
        uint32_t flags = 0;
        uint16_t group = 0;
        void* userData = nullptr;
        const ShapeDesc* shapes[kMaxActorDescShapes] = {};
        int shapeCount = 0;

        bool addShape(const ShapeDesc& shape);
        bool isValid() const;
    };

    struct SceneDesc
    {
        Vec3 gravity;
        float maxTimestep = 1.0f / 60.0f;
        uint32_t maxIter = 8;
        int timeStepMethod = 0; // 0 fixed, 1 variable
        UserContactReport* userContactReport = nullptr;
        UserTriggerReport* userTriggerReport = nullptr;
        UserNotify* userNotify = nullptr;

        bool isValid() const;
    };

    // Vertices and triangles of a CCD skeleton.
    struct SimpleTriangleMesh
    {
        uint32_t numVertices = 0;
        uint32_t numTriangles = 0;
        uint32_t pointStrideBytes = 12;
        uint32_t triangleStrideBytes = 12;
        const void* points = nullptr;
        const void* triangles = nullptr; // three 32-bit indices each
        uint32_t flags = 0;

        bool isValid() const;
    };
}
