/*
 * Turns joint descriptors into forces on Bullet bodies. A revolute joint becomes a hinge and a D6
 * joint a six-axis spring constraint, while a distance joint has no constraint and gets impulses
 * worked out in Prepare. PrepareJoints must run before the solver's step and FinishJoints after
 * it, because breaking is judged from that step's load; ReportJointBreaks then tells the user from
 * a separate list, so callbacks may release joints. Bullet's body A is actor 1 and body B is actor
 * 0 throughout. A released joint loses its implementation but its object stays as an empty handle.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <cmath>

namespace PhysicsKit
{
    namespace
    {
        const float kPi = 3.1415927f;
        // Bullet's motor and drive limits stay finite.
        const float kLargestDriveForce = 1e30f;

        bool FiniteNonZero(const Vec3& v)
        {
            return IsFinite(v) && (v.x != 0 || v.y != 0 || v.z != 0);
        }

        // Null stands for the world here: a side without an actor and an actor whose
        // implementation is gone both come out as null.
        ActorImpl* LiveActor(Actor* actor)
        {
            return actor != nullptr ? actor->impl() : nullptr;
        }

        // The frame of one side in its actor: origin at the anchor, the axis and the normal as
        // the columns that the constraint kind reads.
        btTransform ActorFrame(const JointDesc& desc, int side, bool axisAlongZ)
        {
            btVector3 axis = ToBt(desc.localAxis[side]).normalized();
            btVector3 normal = ToBt(desc.localNormal[side]);
            // The normal need not be perpendicular to the axis; only its perpendicular part is
            // kept. Axis (0, 0, 1) with normal (1, 0, 1) leaves (1, 0, 0).
            normal -= axis * axis.dot(normal);
            // A normal parallel to the axis leaves nothing to normalise, so Bullet picks a
            // perpendicular direction.
            if (normal.length2() < 1e-10f)
            {
                btVector3 unused;
                btPlaneSpace1(axis, normal, unused);
            }
            normal.normalize();
            btMatrix3x3 basis;
            // The hinge turns about its frame's z axis, while the D6 joint twists about x. The
            // column order keeps both bases right-handed; setValue takes rows, so each vector is
            // spread down its column.
            if (axisAlongZ)
            {
                const btVector3 third = axis.cross(normal);
                basis.setValue(normal.x(), third.x(), axis.x(), normal.y(), third.y(), axis.y(), normal.z(), third.z(), axis.z());
            }
            else
            {
                const btVector3 third = axis.cross(normal);
                basis.setValue(axis.x(), normal.x(), third.x(), axis.y(), normal.y(), third.y(), axis.z(), normal.z(), third.z());
            }
            return btTransform(basis, ToBt(desc.localAnchor[side]));
        }

        // A side without a Bullet body, be it the world or a static actor, is tied to one
        // immovable body per scene, made at first use. It sits at the origin, which is why
        // BodyFrame gives its frames in world space.
        btRigidBody& BulletBody(SceneImpl& scene, Actor* actor)
        {
            ActorImpl* a = LiveActor(actor);
            if (a != nullptr && a->body != nullptr)
                return *a->body;
            if (scene.fixedBody == nullptr)
            {
                scene.fixedBody = KitNew<btRigidBody>(0, nullptr, nullptr);
                scene.fixedBody->setMassProps(0, btVector3(0, 0, 0));
            }
            return *scene.fixedBody;
        }

        // The actor frame in the Bullet body's own frame (the world for the fixed body).
        btTransform BodyFrame(const JointDesc& desc, int side, bool axisAlongZ)
        {
            const btTransform frame = ActorFrame(desc, side, axisAlongZ);
            ActorImpl* a = LiveActor(desc.actor[side]);
            if (a == nullptr)
                return frame;
            if (a->body == nullptr)
                return a->ActorPose() * frame;
            // The Bullet body's origin is the centre of mass. With that at (0, 1, 0) in the actor
            // and no rotation, an anchor at (0, 3, 0) becomes (0, 2, 0).
            return a->massLocalPose.inverse() * frame;
        }

        // The limits hold where they are. The solver eases a motor off over the stretch before a
        // stop that the stop's error reduction would correct in one step: at its default that is
        // about 9 degrees for 90 a second, and the hinge crept towards its stop without reaching
        // it; at full strength the stretch is one step, so the motor runs at its speed up to the
        // stop. The bounce is the restitution of the limit the hinge is nearer (the constraint
        // has one for both). Hardness is not used: every limit of this kit is hard.
        void ApplyHinge(btHingeConstraint& hinge, const RevoluteJointDesc& desc, float dt)
        {
            if (desc.flags & kRevoluteLimitEnabled)
            {
                // Bullet measures the hinge angle within half a turn either way, so wider limits
                // are cut there and a full range becomes no limit at all. A low limit above the
                // high one is Bullet's way to say free.
                const float low = btMax(desc.limit.low.value, -kPi), high = btMin(desc.limit.high.value, kPi);
                if (low <= -kPi && high >= kPi)
                    hinge.setLimit(1, -1);
                else
                {
                    const float angle = -hinge.getHingeAngle();
                    const JointLimitDesc& nearer = angle > 0.5f * (low + high) ? desc.limit.high : desc.limit.low;
                    const float bounce = IsFinite(nearer.restitution) ? btMin(btMax(nearer.restitution, 0.0f), 1.0f) : 0.0f;
                    // Bullet's angle runs opposite to the kit's, so the limits swap places as well
                    // as signs: -0.5 to 1 is passed as -1 to 0.5.
                    hinge.setLimit(-high, -low, 1.0f, 0.3f, bounce);
                    hinge.setParam(BT_CONSTRAINT_STOP_ERP, 1.0f);
                }
            }
            else
                hinge.setLimit(1, -1);
            const bool motor = (desc.flags & kRevoluteMotorEnabled) != 0;
            // The hinge motor is capped by an impulse, not a force, hence the product with dt: 600
            // over a step of 1/60 allows 10. The call has to be repeated when dt changes.
            hinge.enableAngularMotor(motor, -desc.motor.velTarget, btMin(desc.motor.maxForce, kLargestDriveForce) * dt);
        }

        // A position drive maps to the axis's spring and a velocity drive to its motor; a drive
        // may use both. The enable calls run even when the bit is clear, so reapplying changed
        // settings also turns a drive off. Unlike the hinge, this constraint takes its motor limit
        // as a force, so no dt appears.
        void ApplyDrive(btGeneric6DofSpring2Constraint& c, int index, const JointDriveDesc& drive, float target, float velocity)
        {
            const bool position = (drive.driveType & kD6DrivePosition) != 0;
            const bool speed = (drive.driveType & kD6DriveVelocity) != 0;
            c.enableSpring(index, position);
            if (position)
            {
                c.setStiffness(index, drive.spring);
                c.setDamping(index, drive.damping);
                c.setEquilibriumPoint(index, target);
            }
            c.enableMotor(index, speed);
            if (speed)
            {
                c.setTargetVelocity(index, velocity);
                c.setMaxMotorForce(index, btMin(drive.forceLimit, kLargestDriveForce));
            }
        }

        // Equal limits of 0 lock the axis, and low above high frees it. Limits are set in all
        // three cases so that earlier ones do not linger.
        void ApplyMotion(btGeneric6DofSpring2Constraint& c, int index, int motion, float low, float high, float bounce)
        {
            if (motion == kD6Locked)
                c.setLimit(index, 0, 0);
            else if (motion == kD6Limited)
            {
                c.setLimit(index, low, high);
                c.setBounce(index, bounce);
            }
            else
                c.setLimit(index, 1, -1);
        }

        // Writes all the settings each time, so it serves a new constraint as well as one whose
        // targets changed. Axes 0 to 2 are linear; 3 is the twist about the joint axis, 4 the
        // swing about the normal and 5 the swing about the third direction.
        void ApplyD6(btGeneric6DofSpring2Constraint& c, const D6JointDesc& d)
        {
            const float linear = d.linearLimit.value;
            const int linearMotions[3] = { d.xMotion, d.yMotion, d.zMotion };
            for (int i = 0; i < 3; ++i)
                ApplyMotion(c, i, linearMotions[i], -linear, linear, d.linearLimit.restitution);
            // The twist range may be lopsided, unlike the swings. The axis has room for one
            // bounce, and the low limit's is used.
            ApplyMotion(c, 3, d.twistMotion, d.twistLimit.low.value, d.twistLimit.high.value, d.twistLimit.low.restitution);
            ApplyMotion(c, 4, d.swing1Motion, -d.swing1Limit.value, d.swing1Limit.value, d.swing1Limit.restitution);
            ApplyMotion(c, 5, d.swing2Motion, -d.swing2Limit.value, d.swing2Limit.value, d.swing2Limit.restitution);
            const float position[3] = { d.drivePosition.x, d.drivePosition.y, d.drivePosition.z };
            const float velocity[3] = { d.driveLinearVelocity.x, d.driveLinearVelocity.y, d.driveLinearVelocity.z };
            const JointDriveDesc* linearDrives[3] = { &d.xDrive, &d.yDrive, &d.zDrive };
            for (int i = 0; i < 3; ++i)
                ApplyDrive(c, i, *linearDrives[i], position[i], velocity[i]);
            btVector3 angles(0, 0, 0);
            // The target orientation is split into X, Y, Z angles, the order matching the RO_XYZ
            // given in Build, and each angle becomes the rest point of one axis.
            btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(d.driveOrientation)), angles);
            const float angular[3] = { d.driveAngularVelocity.x, d.driveAngularVelocity.y, d.driveAngularVelocity.z };
            const bool slerp = (d.flags & kD6SlerpDrive) != 0;
            const JointDriveDesc* angularDrives[3] = { slerp ? &d.slerpDrive : &d.twistDrive, slerp ? &d.slerpDrive : &d.swingDrive,
                slerp ? &d.slerpDrive : &d.swingDrive };
            for (int i = 0; i < 3; ++i)
                ApplyDrive(c, 3 + i, *angularDrives[i], angles[i], angular[i]);
        }

        // Checks actors, not shapes: each must be live and belong to the scene, and a missing one
        // passes as the world.
        bool ShapesOfOneScene(const JointDesc& desc, const SceneImpl& scene)
        {
            for (Actor* actor : desc.actor)
                if (actor != nullptr && (actor->impl() == nullptr || actor->impl()->scene != &scene))
                    return false;
            return true;
        }
    }

    // The type is left alone, so assignment does not turn one kind of descriptor into another;
    // Load and Save compare the types before they cast and assign.
    JointDesc& JointDesc::operator=(const JointDesc& other)
    {
        for (int i = 0; i < 2; ++i)
        {
            actor[i] = other.actor[i];
            localNormal[i] = other.localNormal[i];
            localAxis[i] = other.localAxis[i];
            localAnchor[i] = other.localAnchor[i];
        }
        maxForce = other.maxForce;
        maxTorque = other.maxTorque;
        jointFlags = other.jointFlags;
        userData = other.userData;
        return *this;
    }

    bool JointDesc::isValid() const
    {
        // This also refuses two nulls, which would tie the world to itself.
        if (actor[0] == actor[1])
            return false;
        const bool moving0 = actor[0] != nullptr && actor[0]->isDynamic();
        const bool moving1 = actor[1] != nullptr && actor[1]->isDynamic();
        if (!moving0 && !moving1)
            return false;
        for (int i = 0; i < 2; ++i)
            if (!FiniteNonZero(localAxis[i]) || !FiniteNonZero(localNormal[i]) || !IsFinite(localAnchor[i]))
                return false;
        return maxForce > 0 && maxTorque > 0 && !std::isnan(maxForce) && !std::isnan(maxTorque);
    }

    bool RevoluteJointDesc::isValid() const
    {
        const float values[] = { limit.low.value, limit.high.value, motor.velTarget, motor.maxForce, spring.spring, spring.damper,
            spring.targetValue };
        for (float v : values)
            if (!IsFinite(v))
                return false;
        // Reversed limits are tolerated while the limit is off, as ApplyHinge reads them only with
        // the flag set.
        if ((flags & kRevoluteLimitEnabled) && limit.low.value > limit.high.value)
            return false;
        return motor.maxForce >= 0 && spring.spring >= 0 && spring.damper >= 0 && JointDesc::isValid();
    }

    bool DistanceJointDesc::isValid() const
    {
        if (!IsFinite(maxDistance) || !IsFinite(minDistance) || maxDistance < 0 || minDistance < 0)
            return false;
        // The two bounds can contradict each other only when both are in force.
        if ((flags & kDistanceMaxEnabled) && (flags & kDistanceMinEnabled) && maxDistance < minDistance)
            return false;
        return IsFinite(spring.spring) && IsFinite(spring.damper) && spring.spring >= 0 && spring.damper >= 0 && JointDesc::isValid();
    }

    bool D6JointDesc::isValid() const
    {
        const int motions[] = { xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion };
        for (int m : motions)
            if (m < kD6Locked || m > kD6Free)
                return false;
        if (!IsFinite(drivePosition) || !IsFinite(driveOrientation) || !IsFinite(driveLinearVelocity) || !IsFinite(driveAngularVelocity))
            return false;
        if (twistMotion == kD6Limited && twistLimit.low.value > twistLimit.high.value)
            return false;
        // Phrased so that a NaN limit fails; the test applies even to axes that are locked or
        // free.
        return linearLimit.value >= 0 && swing1Limit.value >= 0 && swing2Limit.value >= 0 && JointDesc::isValid();
    }

    // The implementation holds a descriptor of each kind, and only the one matching the owner's
    // type is used. owner must therefore be set before anything calls this.
    JointDesc& JointImpl::Desc()
    {
        switch (owner->getType())
        {
            case kJointRevolute: return revolute;
            case kJointDistance: return distance;
            default: return d6;
        }
    }

    // Null for the world, for static actors and for kinematic ones, so that forces and wake-ups
    // reach only bodies that can respond. BulletBody differs: it returns a kinematic body too,
    // since a constraint may be anchored to one.
    btRigidBody* JointImpl::MovingBody(int side) const
    {
        ActorImpl* a = LiveActor(Desc().actor[side]);
        return a != nullptr && a->body != nullptr && !a->IsKinematic() ? a->body : nullptr;
    }

    btVector3 JointImpl::WorldAnchor(int side) const
    {
        const JointDesc& desc = Desc();
        ActorImpl* a = LiveActor(desc.actor[side]);
        const btVector3 local = ToBt(desc.localAnchor[side]);
        return a != nullptr ? a->ActorPose() * local : local;
    }

    // May be called again for a joint that has a constraint, as the old one goes first. A distance
    // joint comes out with only its state set, which is enough for PrepareJoints to pick it up.
    void JointImpl::Build()
    {
        Destroy();
        const JointDesc& desc = Desc();
        btRigidBody& a = BulletBody(*scene, desc.actor[1]);
        btRigidBody& b = BulletBody(*scene, desc.actor[0]);
        if (owner->getType() == kJointRevolute)
            constraint = KitNew<btHingeConstraint>(a, b, BodyFrame(desc, 1, true), BodyFrame(desc, 0, true), false);
        else if (owner->getType() == kJointD6)
        {
            auto* c = KitNew<btGeneric6DofSpring2Constraint>(a, b, BodyFrame(desc, 1, false), BodyFrame(desc, 0, false), RO_XYZ);
            // Prepare refreshes only the frames of a D6 joint, so its settings must be applied
            // here; the hinge gets its settings in Prepare.
            ApplyD6(*c, d6);
            constraint = c;
        }
        state = kJointSimulating;
        if (constraint == nullptr)
            return;
        constraint->setUserConstraintPtr(this);
        // Broke reads this feedback after the step; without it a hinge or D6 joint would show no
        // load and could not break.
        constraint->enableFeedback(true);
        constraint->setJointFeedback(&feedback);
        scene->world->addConstraint(constraint, (desc.jointFlags & kJointCollisionEnabled) == 0);
        for (int side = 0; side < 2; ++side)
            if (btRigidBody* body = MovingBody(side))
                body->activate(true);
    }

    // Leaves the state and the descriptor alone, so the caller decides whether the joint is
    // broken, rebuilt or gone. The world must drop the constraint before its memory is freed.
    void JointImpl::Destroy()
    {
        if (constraint == nullptr)
            return;
        scene->world->removeConstraint(constraint);
        KitDelete(constraint);
        constraint = nullptr;
    }

    // Refreshes the frames of both constraint kinds, since a static actor's pose or a body's mass
    // pose is baked into them and may have changed. For a distance joint it computes and applies
    // the joint's whole effect for this step.
    void JointImpl::Prepare(float dt)
    {
        const JointDesc& desc = Desc();
        if (auto* hinge = owner->getType() == kJointRevolute ? static_cast<btHingeConstraint*>(constraint) : nullptr)
        {
            hinge->setFrames(BodyFrame(desc, 1, true), BodyFrame(desc, 0, true));
            ApplyHinge(*hinge, revolute, dt);
            // The motor takes precedence over the spring. The spring is a plain torque, equal and
            // opposite on the two bodies: spring 10, damper 1, angle 0.5, target 0.2 and velocity
            // 1 give -(10 x 0.3 + 1) = -4.
            if ((revolute.flags & kRevoluteSpringEnabled) && !(revolute.flags & kRevoluteMotorEnabled))
            {
                const RevoluteJoint& joint = static_cast<const RevoluteJoint&>(*owner);
                const float torque = -(revolute.spring.spring * (joint.getAngle() - revolute.spring.targetValue) +
                    revolute.spring.damper * joint.getVelocity());
                const btVector3 axis = hinge->getRigidBodyB().getWorldTransform().getBasis() * hinge->getBFrame().getBasis().getColumn(2);
                if (btRigidBody* b = MovingBody(0))
                    b->applyTorque(axis * torque);
                if (btRigidBody* a = MovingBody(1))
                    a->applyTorque(axis * -torque);
            }
        }
        else if (auto* d6c = owner->getType() == kJointD6 ? static_cast<btGeneric6DofSpring2Constraint*>(constraint) : nullptr)
            d6c->setFrames(BodyFrame(desc, 1, false), BodyFrame(desc, 0, false));
        // The solver clamps each row at its breaking threshold, which would report the limit
        // instead of the impulse: the constraint gets all it needs and Broke measures it.
        if (constraint != nullptr)
            constraint->setBreakingImpulseThreshold(SIMD_INFINITY);
        // Cleared before the early returns, so a slack distance joint counts as unloaded in Broke
        // instead of keeping the last step's impulse.
        breakImpulse = 0;
        if (owner->getType() != kJointDistance || dt <= 0)
            return;
        // The distance range: a spring outside it, or a hard stop.
        const btVector3 p0 = WorldAnchor(0), p1 = WorldAnchor(1);
        btVector3 d = p0 - p1;
        const float length = d.length();
        if (length < 1e-6f)
            return;
        const btVector3 n = d / length;
        // Positive when too long, negative when too short: a maximum of 5 at length 5.5 gives 0.5,
        // a minimum of 2 at length 1.5 gives -0.5. Zero means within range, and nothing is
        // applied.
        float excess = 0;
        if ((distance.flags & kDistanceMaxEnabled) && length > distance.maxDistance)
            excess = length - distance.maxDistance;
        else if ((distance.flags & kDistanceMinEnabled) && length < distance.minDistance)
            excess = length - distance.minDistance;
        if (excess == 0)
            return;
        btRigidBody* b0 = MovingBody(0);
        btRigidBody* b1 = MovingBody(1);
        const btVector3 v0 = b0 ? b0->getVelocityInLocalPoint(p0 - b0->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        const btVector3 v1 = b1 ? b1->getVelocityInLocalPoint(p1 - b1->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        // Positive while the anchors move apart. A side without a moving body counts as still.
        const float speed = (v0 - v1).dot(n);
        btVector3 impulse;
        // The spring's force becomes an impulse through dt, without regard to the bodies' masses:
        // spring 100, excess 0.5, no damping and dt 0.02 give an impulse of 1 back towards the
        // range.
        if (distance.flags & kDistanceSpringEnabled)
            impulse = n * (-(distance.spring.spring * excess + distance.spring.damper * speed) * dt);
        else
        {
            // The speed gained along n per unit of impulse, summed over both bodies.
            const float denominator = (b0 ? b0->computeImpulseDenominator(p0, n) : 0) + (b1 ? b1->computeImpulseDenominator(p1, n) : 0);
            if (denominator <= 0)
                return;
            // A fifth of the excess is taken out per step: 0.5 too long at dt 0.02 asks for a
            // speed of -5. With a present speed of 1 the change is -6.
            const float wanted = -excess * 0.2f / dt;
            const float change = wanted - speed;
            // The stop acts one way only. If the anchors already return faster than wanted, say at
            // -7 instead of -5, it does not slow them down.
            if ((excess > 0 && change > 0) || (excess < 0 && change < 0))
                return;
            impulse = n * (change / denominator);
        }
        breakImpulse = impulse.length();
        if (b0)
        {
            b0->activate(true);
            b0->applyImpulse(impulse, p0 - b0->getCenterOfMassPosition());
        }
        if (b1)
        {
            b1->activate(true);
            b1->applyImpulse(-impulse, p1 - b1->getCenterOfMassPosition());
        }
    }

    // Tells whether this step's load passed a limit, and if so gives it as an impulse. A limit of
    // kUnbreakable or more switches its test off.
    bool JointImpl::Broke(float dt, float& impulse)
    {
        if (dt <= 0 || state != kJointSimulating)
            return false;
        const JointDesc& desc = Desc();
        if (constraint == nullptr)
        {
            impulse = breakImpulse;
            // The stored value is an impulse, so the force limit is scaled by dt: 600 at 1/60
            // breaks above 10. The torque limit plays no part for a distance joint.
            return desc.maxForce < kUnbreakable && breakImpulse > desc.maxForce * dt;
        }
        // The feedback sums the rows' impulses (over the step, as forces).
        const float force = btMax(feedback.m_appliedForceBodyA.length(), feedback.m_appliedForceBodyB.length());
        // Feedback is a force, so it is compared directly and dt enters only the reported value.
        // Force is tested before torque, so when both limits are passed the force is reported.
        if (desc.maxForce < kUnbreakable && force > desc.maxForce)
        {
            impulse = force * dt;
            return true;
        }
        const float torque = feedback.m_appliedTorqueBodyB.length();
        if (desc.maxTorque < kUnbreakable && torque > desc.maxTorque)
        {
            impulse = torque * dt;
            return true;
        }
        return false;
    }

    void SceneImpl::PrepareJoints(float dt)
    {
        for (int i = 0; i < joints.size(); ++i)
            if (joints[i]->impl()->state == kJointSimulating)
                joints[i]->impl()->Prepare(dt);
    }

    // Records breaks without calling the user. The constraint goes at once, while the joint stays
    // in the scene's list, broken, until it is released.
    void SceneImpl::FinishJoints(float dt)
    {
        for (int i = 0; i < joints.size(); ++i)
        {
            JointImpl& j = *joints[i]->impl();
            float impulse = 0;
            if (!j.Broke(dt, impulse))
                continue;
            j.Destroy();
            j.state = kJointBroken;
            j.breakImpulse = impulse;
            brokenJoints.push_back(j.owner);
        }
    }

    void SceneImpl::ReportJointBreaks()
    {
        // Working on a copy, with the member list already emptied, lets a callback release joints
        // without disturbing this loop.
        btAlignedObjectArray<Joint*> broken;
        broken.copyFromArray(brokenJoints);
        brokenJoints.clear();
        for (int i = 0; i < broken.size(); ++i)
        {
            Joint* joint = broken[i];
            // An earlier callback may have released this joint; its object can still be asked, as
            // releaseJoint deletes only the implementation.
            if (joint->impl() == nullptr)
                continue;
            // A true answer asks for the joint to be released; the second look at the
            // implementation covers a callback that has already done so.
            if (notify != nullptr && notify->onJointBreak(joint->impl()->breakImpulse, *joint) && joint->impl() != nullptr)
                owner->releaseJoint(*joint);
        }
    }

    // Must run while the actor's Bullet body still exists, because removing a constraint from the
    // world touches its bodies. These joints do not enter brokenJoints, so the user gets no
    // callback, and clearing the side leaves no pointer to the actor behind.
    void SceneImpl::BreakJointsOf(const ActorImpl& actor)
    {
        for (int i = 0; i < joints.size(); ++i)
        {
            JointImpl& j = *joints[i]->impl();
            JointDesc& desc = j.Desc();
            for (int side = 0; side < 2; ++side)
                if (desc.actor[side] == actor.owner)
                {
                    j.Destroy();
                    j.state = kJointBroken;
                    desc.actor[side] = nullptr;
                }
        }
    }

#define JOINT_LIVE(result)                                            \
    if (m_Impl == nullptr)                                            \
    {                                                                 \
        KIT_ERROR("%s: the joint was released", __func__);            \
        return result;                                                \
    }

    Joint* Scene::createJoint(const JointDesc& desc)
    {
        if (m_Impl == nullptr || !desc.isValid() || !ShapesOfOneScene(desc, *m_Impl))
            return nullptr;
        Joint* joint = nullptr;
        if (desc.type == kJointRevolute)
            joint = KitNew<RevoluteJoint>();
        else if (desc.type == kJointDistance)
            joint = KitNew<DistanceJoint>();
        else
            joint = KitNew<D6Joint>();
        JointImpl* impl = KitNew<JointImpl>();
        joint->m_Impl = impl;
        joint->m_Scene = this;
        // owner and scene must be in place before Build, which chooses the descriptor through the
        // owner and adds the constraint to the scene's world.
        impl->owner = joint;
        impl->scene = m_Impl;
        if (desc.type == kJointRevolute)
            impl->revolute = static_cast<const RevoluteJointDesc&>(desc);
        else if (desc.type == kJointDistance)
            impl->distance = static_cast<const DistanceJointDesc&>(desc);
        else
            impl->d6 = static_cast<const D6JointDesc&>(desc);
        joint->userData = desc.userData;
        impl->Build();
        m_Impl->joints.push_back(joint);
        return joint;
    }

    // The implementation is deleted but the Joint object moves to releasedJoints, so a later call
    // on the handle finds a null implementation and logs it instead of touching freed memory.
    void Scene::releaseJoint(Joint& joint)
    {
        if (m_Impl == nullptr)
            return;
        const int index = m_Impl->joints.findLinearSearch(&joint);
        if (index == m_Impl->joints.size() || joint.m_Impl == nullptr)
        {
            KIT_ERROR("releaseJoint: not a live joint of this scene");
            return;
        }
        joint.m_Impl->Destroy();
        KitDelete(joint.m_Impl);
        joint.m_Impl = nullptr;
        m_Impl->joints.remove(&joint);
        m_Impl->releasedJoints.push_back(&joint);
    }

    uint32_t Scene::getNbJoints() const
    {
        return m_Impl != nullptr ? uint32_t(m_Impl->joints.size()) : 0;
    }

    Scene& Joint::getScene() const
    {
        return *m_Scene;
    }

    JointState Joint::getState() const
    {
        JOINT_LIVE(kJointBroken);
        return m_Impl->state;
    }

    void Joint::setBreakable(float maxForce, float maxTorque)
    {
        JOINT_LIVE();
        if (!(maxForce > 0) || !(maxTorque > 0))
            return;
        // Broke reads the limits from the descriptor, so the constraint needs no rebuild.
        m_Impl->Desc().maxForce = maxForce;
        m_Impl->Desc().maxTorque = maxTorque;
        for (int side = 0; side < 2; ++side)
            if (btRigidBody* body = m_Impl->MovingBody(side))
                body->activate(true);
    }

    void Joint::getBreakable(float& maxForce, float& maxTorque) const
    {
        JOINT_LIVE();
        maxForce = m_Impl->Desc().maxForce;
        maxTorque = m_Impl->Desc().maxTorque;
    }

    // Either argument may be null when that side is not wanted. A null actor means the world, or a
    // side cleared by BreakJointsOf.
    void Joint::getActors(Actor** actor0, Actor** actor1) const
    {
        JOINT_LIVE();
        if (actor0 != nullptr)
            *actor0 = m_Impl->Desc().actor[0];
        if (actor1 != nullptr)
            *actor1 = m_Impl->Desc().actor[1];
    }

    RevoluteJoint* Joint::isRevoluteJoint() { return m_Type == kJointRevolute ? static_cast<RevoluteJoint*>(this) : nullptr; }
    DistanceJoint* Joint::isDistanceJoint() { return m_Type == kJointDistance ? static_cast<DistanceJoint*>(this) : nullptr; }
    D6Joint* Joint::isD6Joint() { return m_Type == kJointD6 ? static_cast<D6Joint*>(this) : nullptr; }

    // Replaces all the settings, actors included, and rebuilds the constraint. A refused
    // descriptor changes nothing, and a joint cannot change its kind this way.
    bool Joint::Load(const JointDesc& desc)
    {
        JOINT_LIVE(false);
        if (desc.type != m_Type || !desc.isValid() || !ShapesOfOneScene(desc, *m_Impl->scene))
            return false;
        JointImpl& j = *m_Impl;
        if (m_Type == kJointRevolute)
            j.revolute = static_cast<const RevoluteJointDesc&>(desc);
        else if (m_Type == kJointDistance)
            j.distance = static_cast<const DistanceJointDesc&>(desc);
        else
            j.d6 = static_cast<const D6JointDesc&>(desc);
        userData = desc.userData;
        // A broken joint takes the settings but stays broken.
        if (j.state != kJointBroken)
            j.Build();
        return true;
    }

    // Leaves desc untouched if it is of another kind, since the cast needs the matching class.
    // userData comes from the joint itself, where it may have been changed since creation.
    void Joint::Save(JointDesc& desc) const
    {
        JOINT_LIVE();
        if (desc.type != m_Type)
            return;
        if (m_Type == kJointRevolute)
            static_cast<RevoluteJointDesc&>(desc) = m_Impl->revolute;
        else if (m_Type == kJointDistance)
            static_cast<DistanceJointDesc&>(desc) = m_Impl->distance;
        else
            static_cast<D6JointDesc&>(desc) = m_Impl->d6;
        desc.userData = userData;
    }

    // Only stores the limits: Prepare hands them to the hinge at the next step, as it does with
    // the motor and spring, so no rebuild is needed.
    void RevoluteJoint::setLimits(const JointLimitPairDesc& limits)
    {
        JOINT_LIVE();
        if (!IsFinite(limits.low.value) || !IsFinite(limits.high.value))
            return;
        m_Impl->revolute.limit = limits;
    }

    void RevoluteJoint::getLimits(JointLimitPairDesc& limits) const
    {
        JOINT_LIVE();
        limits = m_Impl->revolute.limit;
    }

    void RevoluteJoint::setMotor(const MotorDesc& motor)
    {
        JOINT_LIVE();
        if (IsFinite(motor.velTarget) && IsFinite(motor.maxForce) && motor.maxForce >= 0)
            m_Impl->revolute.motor = motor;
    }

    bool RevoluteJoint::getMotor(MotorDesc& motor) const
    {
        JOINT_LIVE(false);
        motor = m_Impl->revolute.motor;
        return true;
    }

    void RevoluteJoint::setSpring(const SpringDesc& spring)
    {
        JOINT_LIVE();
        if (IsFinite(spring.spring) && IsFinite(spring.damper) && IsFinite(spring.targetValue) && spring.spring >= 0 && spring.damper >= 0)
            m_Impl->revolute.spring = spring;
    }

    bool RevoluteJoint::getSpring(SpringDesc& spring) const
    {
        JOINT_LIVE(false);
        spring = m_Impl->revolute.spring;
        return true;
    }

    // Wakes the bodies, since a newly enabled motor or spring would not move a sleeping one.
    void RevoluteJoint::setFlags(uint32_t flags)
    {
        JOINT_LIVE();
        m_Impl->revolute.flags = flags;
        for (int side = 0; side < 2; ++side)
            if (btRigidBody* body = m_Impl->MovingBody(side))
                body->activate(true);
    }

    uint32_t RevoluteJoint::getFlags() const
    {
        JOINT_LIVE(0);
        return m_Impl->revolute.flags;
    }

    // In radians, actor 0 turning against actor 1; reads 0 once the joint is broken and has no
    // constraint.
    float RevoluteJoint::getAngle() const
    {
        JOINT_LIVE(0);
        auto* hinge = static_cast<btHingeConstraint*>(m_Impl->constraint);
        // Bullet measures the second body against the first.
        return hinge != nullptr ? -hinge->getHingeAngle() : 0.0f;
    }

    // The axis comes from actor 1's side, and the sign agrees with getAngle: both are positive for
    // actor 0 turning positively about it.
    float RevoluteJoint::getVelocity() const
    {
        JOINT_LIVE(0);
        auto* hinge = static_cast<btHingeConstraint*>(m_Impl->constraint);
        if (hinge == nullptr)
            return 0;
        const btVector3 axis = hinge->getRigidBodyA().getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
        return (hinge->getRigidBodyB().getAngularVelocity() - hinge->getRigidBodyA().getAngularVelocity()).dot(axis);
    }

    // The target is stored and then pushed to a live constraint, as Prepare does not reapply D6
    // settings. On a broken joint only the stored value changes.
    void D6Joint::setDrivePosition(const Vec3& position)
    {
        JOINT_LIVE();
        if (!IsFinite(position))
            return;
        m_Impl->d6.drivePosition = position;
        if (m_Impl->constraint)
            ApplyD6(*static_cast<btGeneric6DofSpring2Constraint*>(m_Impl->constraint), m_Impl->d6);
    }

    // Matters for angular axes whose drive has the position bit, where it sets the spring's rest
    // angle.
    void D6Joint::setDriveOrientation(const Quat& orientation)
    {
        JOINT_LIVE();
        if (!IsFinite(orientation))
            return;
        m_Impl->d6.driveOrientation = orientation;
        if (m_Impl->constraint)
            ApplyD6(*static_cast<btGeneric6DofSpring2Constraint*>(m_Impl->constraint), m_Impl->d6);
    }

    void D6Joint::setDriveLinearVelocity(const Vec3& velocity)
    {
        JOINT_LIVE();
        if (!IsFinite(velocity))
            return;
        m_Impl->d6.driveLinearVelocity = velocity;
        if (m_Impl->constraint)
            ApplyD6(*static_cast<btGeneric6DofSpring2Constraint*>(m_Impl->constraint), m_Impl->d6);
    }

    // Drives axes 3 to 5 where the velocity bit is set: x is the twist rate, y and z the two swing
    // rates.
    void D6Joint::setDriveAngularVelocity(const Vec3& velocity)
    {
        JOINT_LIVE();
        if (!IsFinite(velocity))
            return;
        m_Impl->d6.driveAngularVelocity = velocity;
        if (m_Impl->constraint)
            ApplyD6(*static_cast<btGeneric6DofSpring2Constraint*>(m_Impl->constraint), m_Impl->d6);
    }
}
