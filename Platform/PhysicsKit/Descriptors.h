#pragma once

#include "Platform/PhysicsKit/PhysicsKitTypes.h"

namespace PhysicsKit
{
    class CCDSkeleton;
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
