/*
 * Describes joints and gives callers the handles that work them. A caller fills the description
 * for one kind of joint, whose constructor fixes the type, and the matching handle passes it as a
 * plain JointDesc to the shared Load; Save goes the other way. The handle holds little itself: the
 * stored description, the state and the Bullet constraint live in the JointImpl it points to. A
 * handle without a JointImpl counts as released.
 */
#pragma once

#include "Platform/PhysicsKit/PhysicsKitTypes.h"

// Joints between two actors (or an actor and the world). Frames are per actor: index 0 is the
// first actor, index 1 the second or, without one, the world.
namespace PhysicsKit
{
    class Actor;
    class Scene;
    class RevoluteJoint;
    class DistanceJoint;
    class D6Joint;
    struct JointImpl;

    enum JointType
    {
        kJointRevolute = 1,
        kJointDistance = 2,
        kJointD6 = 3,
    };

    enum JointState
    {
        kJointUnbound = 0,
        kJointSimulating = 1,
        kJointBroken = 2,
    };

    enum JointFlag
    {
        kJointCollisionEnabled = 1,
    };

    // The largest finite float rather than infinity, so a description left at its defaults holds
    // only finite thresholds.
    static const float kUnbreakable = 3.4028235e38f;

    struct JointDesc
    {
        // Set once by the derived constructors, so code that holds only a JointDesc& can tell
        // which struct is behind it. Being const, it also rules out the compiler's own assignment
        // operator.
        const JointType type;
        Actor* actor[2] = {nullptr, nullptr};
        // The default normal and axis are perpendicular, as a frame needs: the third axis is (0,
        // 0, 1) x (1, 0, 0) = (0, 1, 0). Change one and the other may have to change with it.
        Vec3 localNormal[2] = {Vec3(1, 0, 0), Vec3(1, 0, 0)};
        Vec3 localAxis[2] = {Vec3(0, 0, 1), Vec3(0, 0, 1)};
        Vec3 localAnchor[2];
        float maxForce = kUnbreakable;
        float maxTorque = kUnbreakable;
        uint32_t jointFlags = 0;
        void* userData = nullptr;

        explicit JointDesc(JointType t) : type(t) {}
        JointDesc(const JointDesc&) = default;
        // Declared by hand because of the const type, which an assignment cannot change. The
        // derived structs' implicit assignments call it, so they stay assignable.
        JointDesc& operator=(const JointDesc& other);
        virtual ~JointDesc() = default;
        // Virtual, so a check made through a JointDesc& reaches the derived struct's rules too.
        virtual bool isValid() const;
    };

    struct JointLimitDesc
    {
        float value = 0;
        float restitution = 0;
        float hardness = 1;
    };

    struct JointLimitPairDesc
    {
        // Both ends start at value 0, which is a range of no width, not an unlimited one.
        JointLimitDesc low, high;
    };

    struct MotorDesc
    {
        float velTarget = 0;
        float maxForce = 0;
        bool freeSpin = false;
    };

    enum RevoluteFlag
    {
        // Bits to combine in RevoluteJointDesc::flags: limit and spring together are 1 | 4 = 5.
        // The default of 0 leaves all three off, whatever the limit, motor and spring members
        // hold.
        kRevoluteLimitEnabled = 1,
        kRevoluteMotorEnabled = 2,
        kRevoluteSpringEnabled = 4,
    };

    struct RevoluteJointDesc : JointDesc
    {
        JointLimitPairDesc limit;
        MotorDesc motor;
        SpringDesc spring;
        uint32_t flags = 0;
        int projectionMode = 0;
        float projectionDistance = 1;
        float projectionAngle = 0.0872f;

        RevoluteJointDesc() : JointDesc(kJointRevolute) {}
        bool isValid() const override;
    };

    enum DistanceFlag
    {
        kDistanceMaxEnabled = 1,
        kDistanceMinEnabled = 2,
        kDistanceSpringEnabled = 4,
    };

    struct DistanceJointDesc : JointDesc
    {
        float maxDistance = 0;
        float minDistance = 0;
        SpringDesc spring;
        uint32_t flags = 0;

        DistanceJointDesc() : JointDesc(kJointDistance) {}
        bool isValid() const override;
    };

    enum D6Motion
    {
        // Locked is 0, so a zeroed motion is a fixed one; D6JointDesc therefore sets each of its
        // motions to free explicitly.
        kD6Locked = 0,
        kD6Limited = 1,
        kD6Free = 2,
    };

    enum D6DriveType
    {
        // Bits, not alternatives: a drive towards both a position and a velocity has driveType 1 |
        // 2 = 3.
        kD6DrivePosition = 1,
        kD6DriveVelocity = 2,
    };

    enum D6Flag
    {
        kD6SlerpDrive = 1,
    };

    struct JointLimitSoftDesc
    {
        float value = 0;
        float restitution = 0;
        float spring = 0;
        float damping = 0;
    };

    struct JointLimitSoftPairDesc
    {
        JointLimitSoftDesc low, high;
    };

    struct JointDriveDesc
    {
        uint32_t driveType = 0;
        float spring = 0;
        float damping = 0;
        float forceLimit = 3.4028235e38f;
    };

    // Linear motions along (axis, normal, axis x normal); twist about the axis, swing 1 about
    // the normal, swing 2 about the third axis.
    struct D6JointDesc : JointDesc
    {
        // With the default frame, x runs along (0, 0, 1), y along (1, 0, 0) and z along (0, 1, 0):
        // the letters name joint axes, not the actor's own.
        int xMotion = kD6Free, yMotion = kD6Free, zMotion = kD6Free;
        int swing1Motion = kD6Free, swing2Motion = kD6Free, twistMotion = kD6Free;
        JointLimitSoftDesc linearLimit;
        JointLimitSoftDesc swing1Limit;
        JointLimitSoftDesc swing2Limit;
        JointLimitSoftPairDesc twistLimit;
        JointDriveDesc xDrive, yDrive, zDrive;
        JointDriveDesc swingDrive, twistDrive, slerpDrive;
        Vec3 drivePosition;
        Quat driveOrientation;
        Vec3 driveLinearVelocity;
        Vec3 driveAngularVelocity;
        int projectionMode = 0;
        float projectionDistance = 0.1f;
        float projectionAngle = 0.0872f;
        uint32_t flags = 0;

        D6JointDesc() : JointDesc(kJointD6) {}
        bool isValid() const override;
    };

    class Joint
    {
    public:
        Scene& getScene() const;
        JointType getType() const { return m_Type; }
        JointState getState() const;
        // Also true of a newly constructed joint until its JointImpl is attached, since the
        // pointer starts null.
        bool isReleased() const { return m_Impl == nullptr; }

        // Limits above which the joint breaks; kUnbreakable never breaks.
        void setBreakable(float maxForce, float maxTorque);
        void getBreakable(float& maxForce, float& maxTorque) const;
        void getActors(Actor** actor0, Actor** actor1) const;

        RevoluteJoint* isRevoluteJoint();
        DistanceJoint* isDistanceJoint();
        D6Joint* isD6Joint();

        void* userData = nullptr;

        JointImpl* impl() const { return m_Impl; }

    protected:
        PHYSICSKIT_MADE_BY_KIT;
        friend class Scene;
        friend struct SceneImpl;
        explicit Joint(JointType type) : m_Type(type) {}
        // Neither public nor virtual: outside code cannot delete through a Joint*, and the kit has
        // to end a joint as its concrete class.
        ~Joint() = default;
        // The stored description, refused (with a report) when invalid.
        bool Load(const JointDesc& desc);
        void Save(JointDesc& desc) const;
        JointType m_Type;
        JointImpl* m_Impl = nullptr;
        Scene* m_Scene = nullptr;
    };

    class RevoluteJoint : public Joint
    {
    public:
        // Accepts only this joint's own kind of description, which Load's JointDesc parameter
        // would not enforce. Load's result is dropped, so a caller learns of a refusal only from
        // the report.
        void loadFromDesc(const RevoluteJointDesc& desc) { Load(desc); }
        void saveToDesc(RevoluteJointDesc& desc) const { Save(desc); }
        void setLimits(const JointLimitPairDesc& limits);
        void getLimits(JointLimitPairDesc& limits) const;
        void setMotor(const MotorDesc& motor);
        bool getMotor(MotorDesc& motor) const;
        void setSpring(const SpringDesc& spring);
        bool getSpring(SpringDesc& spring) const;
        void setFlags(uint32_t flags);
        uint32_t getFlags() const;
        // Rotation of the first actor against the second about the axis, and its speed.
        float getAngle() const;
        float getVelocity() const;

    private:
        PHYSICSKIT_MADE_BY_KIT;
        RevoluteJoint() : Joint(kJointRevolute) {}
    };

    // Has no setters for its distances or spring: to change one, save the description, edit it and
    // load it again.
    class DistanceJoint : public Joint
    {
    public:
        void loadFromDesc(const DistanceJointDesc& desc) { Load(desc); }
        void saveToDesc(DistanceJointDesc& desc) const { Save(desc); }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        DistanceJoint() : Joint(kJointDistance) {}
    };

    // Only the drive targets have setters here; motions, limits and drive strengths change by
    // loading a whole description.
    class D6Joint : public Joint
    {
    public:
        void loadFromDesc(const D6JointDesc& desc) { Load(desc); }
        void saveToDesc(D6JointDesc& desc) const { Save(desc); }
        void setDrivePosition(const Vec3& position);
        void setDriveOrientation(const Quat& orientation);
        void setDriveLinearVelocity(const Vec3& velocity);
        void setDriveAngularVelocity(const Vec3& velocity);

    private:
        PHYSICSKIT_MADE_BY_KIT;
        D6Joint() : Joint(kJointD6) {}
    };
}
