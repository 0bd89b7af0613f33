#pragma once

#include "Platform/PhysicsKit/Descriptors.h"
#include "Platform/PhysicsKit/UserCallbacks.h"

namespace PhysicsKit
{
    class Scene;
    class Shape;
    struct ActorImpl;

    class Actor
    {
    public:
        Scene& getScene() const;
        bool isDynamic() const;
        bool isReleased() const { return m_Impl == nullptr; }

        // Teleport: velocities stay, a kinematic target set before is dropped.
        void setGlobalPose(const Mat34& pose);
        void setGlobalPosition(const Vec3& position);
        void setGlobalOrientation(const Mat33& orientation);
        void setGlobalOrientationQuat(const Quat& orientation);
        Mat34 getGlobalPose() const;
        Vec3 getGlobalPosition() const;
        Mat33 getGlobalOrientation() const;
        Quat getGlobalOrientationQuat() const;
        // Changes whenever the global pose may have changed (a teleport, a new mass frame, a step
        // of the actor's scene) to a value no earlier pose of any actor had; 0 once released. A
        // pose read under one stamp holds while the stamp stays.
        uint64_t getPoseStamp() const;

        // Kinematic target reached by the next step.
        void moveGlobalPose(const Mat34& pose);
        void moveGlobalPosition(const Vec3& position);
        void moveGlobalOrientation(const Mat33& orientation);
        void moveGlobalOrientationQuat(const Quat& orientation);

        Shape* createShape(const ShapeDesc& desc);
        void releaseShape(Shape& shape);
        uint32_t getNbShapes() const;
        Shape* const* getShapes() const;

        void setGroup(uint16_t actorGroup);
        uint16_t getGroup() const;
        void raiseActorFlag(ActorFlag flag);
        void clearActorFlag(ActorFlag flag);
        bool readActorFlag(ActorFlag flag) const;

        void raiseBodyFlag(BodyFlag flag);
        void clearBodyFlag(BodyFlag flag);
        bool readBodyFlag(BodyFlag flag) const;

        void setMass(float mass);
        float getMass() const;
        void setMassSpaceInertiaTensor(const Vec3& inertia);
        Vec3 getMassSpaceInertiaTensor() const;
        void setCMassOffsetLocalPosition(const Vec3& position);
        void setCMassOffsetLocalOrientation(const Mat33& orientation);
        Vec3 getCMassLocalPosition() const;
        Mat33 getCMassLocalOrientation() const;
        Vec3 getCMassGlobalPosition() const;
        // Mass, centre and inertia from the shapes (triggers left out): density > 0 gives the
        // mass from the volumes unless totalMass > 0, which then wins.
        bool updateMassFromShapes(float density, float totalMass);

        void setLinearDamping(float damping);
        float getLinearDamping() const;
        void setAngularDamping(float damping);
        float getAngularDamping() const;

        void setLinearVelocity(const Vec3& velocity);
        Vec3 getLinearVelocity() const;
        void setAngularVelocity(const Vec3& velocity);
        Vec3 getAngularVelocity() const;
        Vec3 getPointVelocity(const Vec3& worldPoint) const;
        Vec3 getLocalPointVelocity(const Vec3& localPoint) const;
        void setMaxAngularVelocity(float maxAngularVelocity);
        float getMaxAngularVelocity() const;

        void addForce(const Vec3& force, ForceMode mode = kForce, bool wakeUp = true);
        void addLocalForce(const Vec3& force, ForceMode mode = kForce, bool wakeUp = true);
        void addTorque(const Vec3& torque, ForceMode mode = kForce, bool wakeUp = true);
        void addLocalTorque(const Vec3& torque, ForceMode mode = kForce, bool wakeUp = true);
        void addForceAtPos(const Vec3& force, const Vec3& position, ForceMode mode = kForce, bool wakeUp = true);
        void addForceAtLocalPos(const Vec3& force, const Vec3& localPosition, ForceMode mode = kForce, bool wakeUp = true);

        bool isSleeping() const;
        void putToSleep();
        // The body sleeps after wakeCounter seconds at rest.
        void wakeUp(float wakeCounter = 0.4f);
        void setSleepLinearVelocity(float threshold);
        float getSleepLinearVelocity() const;
        void setSleepAngularVelocity(float threshold);
        float getSleepAngularVelocity() const;

        void setSolverIterationCount(uint32_t count);
        uint32_t getSolverIterationCount() const;

        // Sweeps every shape of the actor by motion (SweepFlag bits); returns the hits written.
        uint32_t linearSweep(const Vec3& motion, uint32_t flags, void* userData, uint32_t maxHits,
            SweepQueryHit* hits, UserEntityReport<SweepQueryHit>* report) const;

        // The body's complete state, for moving it to another scene.
        bool saveBodyToDesc(BodyDesc& desc) const;

        void* userData = nullptr;

        ActorImpl* impl() const { return m_Impl; }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct SceneImpl;
        friend class Scene;
        Actor() = default;
        ~Actor() = default;
        ActorImpl* m_Impl = nullptr;
        Scene* m_Scene = nullptr;
    };
}
