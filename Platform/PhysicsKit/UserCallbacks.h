#pragma once

#include "Platform/PhysicsKit/PhysicsKitTypes.h"

#include <cstddef>

// Interfaces the kit calls back into. The allocator and the output stream are given to the SDK
// at creation; the reports are installed per scene.
namespace PhysicsKit
{
    class Actor;
    class Shape;
    class Joint;

    // Every allocation of the kit and of Bullet under it. Blocks must be 16-byte aligned.
    class UserAllocator
    {
    public:
        virtual ~UserAllocator() = default;
        virtual void* mallocDebug(size_t size, const char* fileName, int line) = 0;
        virtual void* mallocDebug(size_t size, const char* fileName, int line, const char* className, int type)
        {
            return mallocDebug(size, fileName, line);
        }
        virtual void* malloc(size_t size) = 0;
        virtual void* malloc(size_t size, int type) { return malloc(size); }
        virtual void* realloc(void* memory, size_t size) = 0;
        virtual void free(void* memory) = 0;
        virtual void checkDataIntegrity() {}
    };

    // Errors (with code, file and line), assertion reports and prints of the kit.
    class UserOutputStream
    {
    public:
        virtual ~UserOutputStream() = default;
        virtual void reportError(ErrorCode code, const char* message, const char* file, int line) = 0;
        virtual AssertResponse reportAssertViolation(const char* message, const char* file, int line) = 0;
        virtual void print(const char* message) = 0;
    };

    // Contact stream of one actor pair: shape pairs, each with patches, each with points.
    struct ContactPoint
    {
        Vec3 point;
        float separation = 0;
    };
    struct ContactPatch
    {
        Vec3 normal; // points from shape 1 towards shape 0
        const ContactPoint* points = nullptr;
        uint32_t pointCount = 0;
    };
    struct ContactShapePair
    {
        Shape* shapes[2] = {nullptr, nullptr};
        bool isDeletedShape[2] = {false, false};
        const ContactPatch* patches = nullptr;
        uint32_t patchCount = 0;
    };

    struct ContactPair
    {
        Actor* actors[2] = {nullptr, nullptr};
        bool isDeletedActor[2] = {false, false};
        Vec3 sumNormalForce;
        Vec3 sumFrictionForce;
        const ContactShapePair* shapePairs = nullptr;
        uint32_t shapePairCount = 0;
    };

    class UserContactReport
    {
    public:
        virtual ~UserContactReport() = default;
        // events: ContactPairFlag bits 2 start, 4 end, 8 touching.
        virtual void onContactNotify(ContactPair& pair, uint32_t events) = 0;
    };

    class UserTriggerReport
    {
    public:
        virtual ~UserTriggerReport() = default;
        virtual void onTrigger(Shape& triggerShape, Shape& otherShape, TriggerFlag status) = 0;
    };

    class UserNotify
    {
    public:
        virtual ~UserNotify() = default;
        // Returning true lets the kit release the broken joint.
        virtual bool onJointBreak(float breakingImpulse, Joint& brokenJoint) = 0;
        virtual void onWake(Actor** actors, uint32_t count) {}
        virtual void onSleep(Actor** actors, uint32_t count) {}
    };

    struct RaycastHit
    {
        Shape* shape = nullptr;
        Vec3 worldImpact;
        Vec3 worldNormal;
        uint32_t faceID = 0;
        float distance = 0;
        float u = 0, v = 0;
        uint32_t materialIndex = 0;
    };

    class UserRaycastReport
    {
    public:
        virtual ~UserRaycastReport() = default;
        // Returning false stops the query.
        virtual bool onHit(const RaycastHit& hit) = 0;
    };

    struct SweepQueryHit
    {
        float t = 0; // fraction of the motion
        Shape* hitShape = nullptr;
        Shape* sweepShape = nullptr;
        void* userData = nullptr;
        uint32_t faceID = 0;
        Vec3 point;
        Vec3 normal;
    };

    template <class T>
    class UserEntityReport
    {
    public:
        virtual ~UserEntityReport() = default;
        // Returning false stops the query.
        virtual bool onEvent(uint32_t count, T* entities) = 0;
    };
}
