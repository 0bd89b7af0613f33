#pragma once

#include "Platform/PhysicsKit/Descriptors.h"
#include "Platform/PhysicsKit/UserCallbacks.h"

namespace PhysicsKit
{
    class Actor;
    class Shape;
    class Material;
    class Joint;
    struct JointDesc;
    class Cloth;
    struct ClothDesc;
    class PhysicsSDK;
    struct SceneImpl;

    class Scene
    {
    public:
        PhysicsSDK& getPhysicsSDK() const;

        void setGravity(const Vec3& gravity);
        Vec3 getGravity() const;
        // method 1 (variable): each simulate call is one step of exactly its time.
        void setTiming(float maxTimestep, uint32_t maxIter, int method);
        void getTiming(float& maxTimestep, uint32_t& maxIter, int& method) const;

        // One step of dt; dt 0 finds contacts and triggers without moving anything.
        bool simulate(float elapsedTime);
        void flushStream() {}
        void flushCaches() {}
        // Runs the step's report callbacks on the calling thread, then returns. False when no
        // step is pending.
        bool fetchResults(bool block = true);

        Material* createMaterial(const MaterialDesc& desc);
        void releaseMaterial(Material& material);
        Material* getMaterialFromIndex(uint16_t index) const;
        uint32_t getNbMaterials() const;

        Actor* createActor(const ActorDesc& desc);
        void releaseActor(Actor& actor);
        uint32_t getNbActors() const;
        Actor** getActors() const;
        uint32_t getNbStaticShapes() const;
        uint32_t getNbDynamicShapes() const;

        // Null, without a report, for a description the kit refuses.
        Joint* createJoint(const JointDesc& desc);
        void releaseJoint(Joint& joint);
        uint32_t getNbJoints() const;

        // Null, reported, for a description the kit refuses.
        Cloth* createCloth(const ClothDesc& desc);
        void releaseCloth(Cloth& cloth);
        uint32_t getNbCloths() const;
        Cloth** getCloths() const;

        void setShapePairFlags(Shape& a, Shape& b, uint32_t flags);
        uint32_t getShapePairFlags(Shape& a, Shape& b) const;
        void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags);
        uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const;
        void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable);
        bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const;

        void setUserTriggerReport(UserTriggerReport* report);
        UserTriggerReport* getUserTriggerReport() const;
        void setUserContactReport(UserContactReport* report);
        UserContactReport* getUserContactReport() const;
        void setUserNotify(UserNotify* notify);
        UserNotify* getUserNotify() const;

        // Ray casts. groups: bit g set means shapes of group g take part.
        Shape* raycastClosestShape(const Ray& ray, ShapesType shapesType, RaycastHit& hit,
            uint32_t groups = 0xffffffff, float maxDist = 3.4028235e38f) const;
        bool raycastAnyShape(const Ray& ray, ShapesType shapesType, uint32_t groups = 0xffffffff,
            float maxDist = 3.4028235e38f) const;
        // Every hit in the kit's order, through the report; returns the number of hits.
        uint32_t raycastAllShapes(const Ray& ray, UserRaycastReport& report, ShapesType shapesType,
            uint32_t groups = 0xffffffff, float maxDist = 3.4028235e38f) const;

        // Shapes whose world bounds overlap; written to shapes (up to maxShapes) and handed to
        // the report in batches. Returns the number found.
        uint32_t overlapSphereShapes(const Sphere& sphere, ShapesType shapesType, uint32_t maxShapes,
            Shape** shapes, UserEntityReport<Shape*>* report, uint32_t groups = 0xffffffff) const;
        uint32_t overlapAABBShapes(const Bounds3& bounds, ShapesType shapesType, uint32_t maxShapes,
            Shape** shapes, UserEntityReport<Shape*>* report, uint32_t groups = 0xffffffff) const;
        bool checkOverlapSphere(const Sphere& sphere, ShapesType shapesType = kAllShapes,
            uint32_t groups = 0xffffffff) const;
        bool checkOverlapCapsule(const Capsule& capsule, ShapesType shapesType = kAllShapes,
            uint32_t groups = 0xffffffff) const;

        // Sweeps the capsule by motion; flags are SweepFlag bits. Closest hit first, or every
        // hit (kSweepAllHits) up to maxHits. Returns the number written.
        uint32_t linearCapsuleSweep(const Capsule& capsule, const Vec3& motion, uint32_t flags, void* userData,
            uint32_t maxHits, SweepQueryHit* hits, UserEntityReport<SweepQueryHit>* report,
            uint32_t groups = 0xffffffff) const;

        SceneImpl* impl() const { return m_Impl; }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend class PhysicsSDK;
        Scene() = default;
        ~Scene() = default;
        SceneImpl* m_Impl = nullptr;
    };
}
