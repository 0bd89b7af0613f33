/*
 * Implements the public actor interface on top of Bullet. Calls go through m_Impl, which is null
 * once the actor is released and whose body is null for a static actor, so the methods begin with
 * a guard for the state they need, apart from getScene and getPoseStamp. Setters then check their
 * values, store them in the implementation and, where needed, call a helper that passes them on to
 * Bullet. The actor's pose and its centre of mass are separate frames, linked by massLocalPose,
 * and forces act on the latter.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <cmath>

namespace PhysicsKit
{
// Expands to a return from the calling method, with result as its value; void methods leave the
// argument empty. Code after it may use m_Impl without a test.
#define ACTOR_LIVE(result)                                     \
    if (m_Impl == nullptr)                                     \
    {                                                          \
        KIT_ERROR("%s: the actor was released", __func__);     \
        return result;                                         \
    }
// The released check has to run first, because the body test reads through m_Impl.
#define BODY_LIVE(result)                                      \
    ACTOR_LIVE(result)                                         \
    if (m_Impl->body == nullptr)                               \
    {                                                          \
        KIT_ERROR("%s: the actor is static", __func__);        \
        return result;                                         \
    }
// Has a bare return, so it fits void methods only; methods that return a value write the check
// out.
#define FINITE_OR_RETURN(value, what)                          \
    if (!IsFinite(value))                                      \
    {                                                          \
        KIT_BAD_PARAM("%s: %s is not finite", __func__, what); \
        return;                                                \
    }

    // Has no guard because it reads m_Scene rather than m_Impl.
    Scene& Actor::getScene() const
    {
        return *m_Scene;
    }

    // Kinematic actors count as dynamic too, since they also have a body.
    bool Actor::isDynamic() const
    {
        ACTOR_LIVE(false);
        return m_Impl->body != nullptr;
    }

    void Actor::setGlobalPose(const Mat34& pose)
    {
        ACTOR_LIVE();
        FINITE_OR_RETURN(pose, "pose");
        m_Impl->SetActorPose(ToBt(pose));
    }

    // Reads the whole pose, replaces the origin and writes it back, so the orientation is kept.
    // The two orientation setters do the same with the position.
    void Actor::setGlobalPosition(const Vec3& position)
    {
        ACTOR_LIVE();
        FINITE_OR_RETURN(position, "position");
        btTransform pose = m_Impl->ActorPose();
        pose.setOrigin(ToBt(position));
        m_Impl->SetActorPose(pose);
    }

    void Actor::setGlobalOrientation(const Mat33& orientation)
    {
        ACTOR_LIVE();
        // Wrapped in a pose with a default position so that the pose check covers the matrix.
        FINITE_OR_RETURN(Mat34(orientation, Vec3()), "orientation");
        btTransform pose = m_Impl->ActorPose();
        pose.setBasis(ToBt(orientation));
        m_Impl->SetActorPose(pose);
    }

    void Actor::setGlobalOrientationQuat(const Quat& orientation)
    {
        ACTOR_LIVE();
        FINITE_OR_RETURN(orientation, "orientation");
        btTransform pose = m_Impl->ActorPose();
        pose.setRotation(ToBt(orientation));
        m_Impl->SetActorPose(pose);
    }

    Mat34 Actor::getGlobalPose() const
    {
        ACTOR_LIVE(Mat34());
        return FromBt(m_Impl->ActorPose());
    }

    Vec3 Actor::getGlobalPosition() const
    {
        ACTOR_LIVE(Vec3());
        return FromBt(m_Impl->ActorPosition());
    }

    Mat33 Actor::getGlobalOrientation() const
    {
        ACTOR_LIVE(Mat33());
        return FromBt(m_Impl->ActorPose().getBasis());
    }

    Quat Actor::getGlobalOrientationQuat() const
    {
        ACTOR_LIVE(Quat());
        return FromBt(m_Impl->ActorRotation());
    }

    // Returns the later of the actor's own pose stamp and the scene's step stamp, so a caller
    // holding an older value knows the pose may have changed. With a pose stamp of 7 and a step
    // stamp of 9 the result is 9. A released actor gives 0 without an error.
    uint64_t Actor::getPoseStamp() const
    {
        if (m_Impl == nullptr)
            return 0;
        const uint64_t step = m_Impl->scene != nullptr ? m_Impl->scene->stepStamp : 0;
        return m_Impl->poseStamp > step ? m_Impl->poseStamp : step;
    }

    // Only records the target; the actor does not move during this call. A later call replaces a
    // target that is still pending. Kinematic actors alone accept one, while setGlobalPose has no
    // such limit.
    void Actor::moveGlobalPose(const Mat34& pose)
    {
        BODY_LIVE();
        FINITE_OR_RETURN(pose, "pose");
        if (!m_Impl->IsKinematic())
        {
            KIT_ERROR("moveGlobalPose: the actor is not kinematic");
            return;
        }
        m_Impl->target = ToBt(pose);
        m_Impl->hasTarget = true;
    }

    // Starts from the pending target if there is one, so that a position move followed by an
    // orientation move adds up to one combined target. Starting from the current pose would lose
    // the first move. The finite and kinematic checks are left to moveGlobalPose.
    void Actor::moveGlobalPosition(const Vec3& position)
    {
        BODY_LIVE();
        btTransform pose = m_Impl->hasTarget ? m_Impl->target : m_Impl->ActorPose();
        pose.setOrigin(ToBt(position));
        moveGlobalPose(FromBt(pose));
    }

    void Actor::moveGlobalOrientation(const Mat33& orientation)
    {
        BODY_LIVE();
        btTransform pose = m_Impl->hasTarget ? m_Impl->target : m_Impl->ActorPose();
        pose.setBasis(ToBt(orientation));
        moveGlobalPose(FromBt(pose));
    }

    // The quaternion is checked before it is turned into a matrix, so the error names the value
    // the caller passed.
    void Actor::moveGlobalOrientationQuat(const Quat& orientation)
    {
        BODY_LIVE();
        FINITE_OR_RETURN(orientation, "orientation");
        moveGlobalOrientation(Mat33::FromQuat(orientation));
    }

    // Returns null when the shape could not be made, and the compound is then left as it was.
    Shape* Actor::createShape(const ShapeDesc& desc)
    {
        ACTOR_LIVE(nullptr);
        Shape* shape = m_Impl->CreateShape(desc);
        if (shape)
            m_Impl->RebuildCompound();
        return shape;
    }

    // Takes only a live shape that belongs to this very actor; a shape of another actor is
    // reported and left alone.
    void Actor::releaseShape(Shape& shape)
    {
        ACTOR_LIVE();
        if (shape.m_Impl == nullptr || shape.m_Actor != this)
        {
            KIT_ERROR("releaseShape: not a live shape of this actor");
            return;
        }
        m_Impl->ReleaseShape(shape);
    }

    uint32_t Actor::getNbShapes() const
    {
        ACTOR_LIVE(0);
        return uint32_t(m_Impl->shapes.size());
    }

    // Points into the actor's own list, so fetch it again after creating or releasing a shape. An
    // actor with no shapes gives null, because element 0 would not exist.
    Shape* const* Actor::getShapes() const
    {
        ACTOR_LIVE(nullptr);
        return m_Impl->shapes.size() ? &m_Impl->shapes[0] : nullptr;
    }

    void Actor::setGroup(uint16_t actorGroup)
    {
        ACTOR_LIVE();
        m_Impl->group = actorGroup;
    }

    uint16_t Actor::getGroup() const
    {
        ACTOR_LIVE(0);
        return m_Impl->group;
    }

    void Actor::raiseActorFlag(ActorFlag flag)
    {
        ACTOR_LIVE();
        m_Impl->actorFlags |= flag;
        m_Impl->KeepTouchBits();
        if (flag == kActorDisableCollision)
            m_Impl->RebuildCompound();
    }

    void Actor::clearActorFlag(ActorFlag flag)
    {
        ACTOR_LIVE();
        m_Impl->actorFlags &= ~uint32_t(flag);
        m_Impl->KeepTouchBits();
    }

    bool Actor::readActorFlag(ActorFlag flag) const
    {
        ACTOR_LIVE(false);
        return (m_Impl->actorFlags & flag) != 0;
    }

    // ApplyBodyFlags takes no argument, so the new mask has to be stored before it is called.
    // clearBodyFlag keeps the same order.
    void Actor::raiseBodyFlag(BodyFlag flag)
    {
        BODY_LIVE();
        m_Impl->bodyFlags |= flag;
        m_Impl->KeepTouchBits();
        m_Impl->ApplyBodyFlags();
    }

    void Actor::clearBodyFlag(BodyFlag flag)
    {
        BODY_LIVE();
        m_Impl->bodyFlags &= ~uint32_t(flag);
        m_Impl->KeepTouchBits();
        m_Impl->ApplyBodyFlags();
    }

    // A flag made of several bits reads as set only when every one of its bits is set: with bits 2
    // stored, asking for 6 gives false.
    bool Actor::readBodyFlag(BodyFlag flag) const
    {
        BODY_LIVE(false);
        return (m_Impl->bodyFlags & flag) == uint32_t(flag);
    }

    // The stored inertia is not rescaled here. To get a mass and an inertia that match the shapes,
    // use updateMassFromShapes.
    void Actor::setMass(float mass)
    {
        BODY_LIVE();
        if (!IsFinite(mass) || mass <= 0)
        {
            KIT_BAD_PARAM("setMass: the mass must be positive and finite");
            return;
        }
        m_Impl->mass = mass;
        m_Impl->ApplyMassProperties();
    }

    float Actor::getMass() const
    {
        BODY_LIVE(0);
        return m_Impl->mass;
    }

    // The three values are the moments about the axes of the mass frame, not of the actor, so
    // turning that frame changes what they mean. Zero is accepted.
    void Actor::setMassSpaceInertiaTensor(const Vec3& inertia)
    {
        BODY_LIVE();
        if (!IsFinite(inertia) || inertia.x < 0 || inertia.y < 0 || inertia.z < 0)
        {
            KIT_BAD_PARAM("setMassSpaceInertiaTensor: the inertia must be finite and not negative");
            return;
        }
        m_Impl->inertia = ToBt(inertia);
        m_Impl->ApplyMassProperties();
    }

    Vec3 Actor::getMassSpaceInertiaTensor() const
    {
        BODY_LIVE(Vec3());
        return FromBt(m_Impl->inertia);
    }

    // Replaces the origin of the mass frame and keeps its axes. The change goes through
    // SetMassFrame, not straight into massLocalPose, so that the implementation can follow it.
    void Actor::setCMassOffsetLocalPosition(const Vec3& position)
    {
        BODY_LIVE();
        FINITE_OR_RETURN(position, "position");
        btTransform frame = m_Impl->massLocalPose;
        frame.setOrigin(ToBt(position));
        m_Impl->SetMassFrame(frame);
    }

    void Actor::setCMassOffsetLocalOrientation(const Mat33& orientation)
    {
        BODY_LIVE();
        FINITE_OR_RETURN(Mat34(orientation, Vec3()), "orientation");
        btTransform frame = m_Impl->massLocalPose;
        frame.setBasis(ToBt(orientation));
        m_Impl->SetMassFrame(frame);
    }

    Vec3 Actor::getCMassLocalPosition() const
    {
        BODY_LIVE(Vec3());
        return FromBt(m_Impl->massLocalPose.getOrigin());
    }

    Mat33 Actor::getCMassLocalOrientation() const
    {
        BODY_LIVE(Mat33());
        return FromBt(m_Impl->massLocalPose.getBasis());
    }

    // Bullet places a rigid body's world transform at its centre of mass, so this is not the
    // actor's position unless the mass offset is zero. It needs no body and therefore also answers
    // for static actors.
    Vec3 Actor::getCMassGlobalPosition() const
    {
        ACTOR_LIVE(Vec3());
        return FromBt(m_Impl->object->getWorldTransform().getOrigin());
    }

    namespace
    {
        const float kPi = 3.14159265f;

        // Volume and the inertia per unit mass about the shape's own axes.
        float ShapeVolume(const ShapeImpl& s, btVector3& unitInertia)
        {
            const Vec3& d = s.dimensions;
            switch (s.owner->getType())
            {
                case kShapeBox:
                {
                    // The dimensions are half extents. For (1, 1, 1) the sides are 2, the volume
                    // is 8 and each moment is (4 + 4) / 12 = 0.667.
                    const float x = 2 * d.x, y = 2 * d.y, z = 2 * d.z;
                    unitInertia = btVector3(y * y + z * z, x * x + z * z, x * x + y * y) / 12.0f;
                    return x * y * z;
                }
                case kShapeSphere:
                    unitInertia = btVector3(1, 1, 1) * (0.4f * d.x * d.x);
                    return 4.0f / 3.0f * kPi * d.x * d.x * d.x;
                case kShapeCapsule:
                {
                    // The axis is y, and h is the length of the cylinder between the caps, without
                    // the caps themselves.
                    const float r = d.x, h = d.y;
                    const float cylinder = kPi * r * r * h;
                    const float caps = 4.0f / 3.0f * kPi * r * r * r;
                    const float volume = cylinder + caps;
                    // A capsule of zero size would otherwise divide zero by zero below.
                    if (volume <= 0)
                    {
                        unitInertia = btVector3(0, 0, 0);
                        return 0;
                    }
                    // Cylinder and caps are weighted by volume, and dividing by the total then
                    // gives the value per unit mass. In the across term, h * h / 4 + 3 * h * r / 8
                    // accounts for the caps sitting away from the middle. With h = 0 both results
                    // fall back to the sphere's 0.4 * r * r.
                    const float axial = cylinder * r * r * 0.5f + caps * 0.4f * r * r;
                    const float across = cylinder * (r * r / 4 + h * h / 12) + caps * (0.4f * r * r + h * h / 4 + 3 * h * r / 8);
                    unitInertia = btVector3(across, axial, across) / volume;
                    return volume;
                }
                case kShapeConvex:
                    unitInertia = s.cookedMesh->impl()->unitInertia;
                    return s.cookedMesh->impl()->volume;
                // Wheels, triangle meshes and height fields add no mass.
                case kShapeWheel:
                case kShapeMesh:
                case kShapeHeightField:
                    break;
            }
            unitInertia = btVector3(0, 0, 0);
            return 0;
        }
    }

    // Derives mass, centre of mass and principal inertia from the shapes, leaving out triggers. If
    // both arguments are given, totalMass decides the result and density cancels out. One box of
    // volume 8 at density 2 has mass 16; with a totalMass of 4 the scale is 0.25 and the mass ends
    // up as 4. A false return leaves the actor's mass data unchanged.
    bool Actor::updateMassFromShapes(float density, float totalMass)
    {
        BODY_LIVE(false);
        if (!IsFinite(density) || !IsFinite(totalMass) || density < 0 || totalMass < 0 || (density == 0 && totalMass == 0))
        {
            KIT_BAD_PARAM("updateMassFromShapes: needs a positive density or total mass");
            return false;
        }
        ActorImpl& a = *m_Impl;
        float mass = 0;
        btVector3 centre(0, 0, 0);
        for (int i = 0; i < a.shapes.size(); ++i)
        {
            const ShapeImpl& s = *a.shapes[i]->impl();
            if (s.IsTrigger())
                continue;
            btVector3 unit;
            // A density of 0 means only a total mass was given. Density 1 then stands in, so that
            // volumes set the proportions and the scale below sets the amount.
            const float m = ShapeVolume(s, unit) * (density > 0 ? density : 1.0f);
            mass += m;
            centre += s.localPose.getOrigin() * m;
        }
        // Without any volume a given total mass is still honoured, with unit inertia and the
        // centre of mass at the actor's origin. This also keeps the divisions below away from
        // zero.
        if (mass <= 0)
        {
            if (totalMass <= 0)
            {
                KIT_ERROR("updateMassFromShapes: the shapes have no volume");
                return false;
            }
            a.mass = totalMass;
            a.inertia = btVector3(1, 1, 1);
            a.SetMassFrame(btTransform::getIdentity());
            return true;
        }
        centre /= mass;
        const float scale = totalMass > 0 ? totalMass / mass : 1.0f;
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        // A second pass is needed because the offsets are measured from the combined centre, which
        // is known only after the first.
        for (int i = 0; i < a.shapes.size(); ++i)
        {
            const ShapeImpl& s = *a.shapes[i]->impl();
            if (s.IsTrigger())
                continue;
            btVector3 unit;
            const float m = ShapeVolume(s, unit) * (density > 0 ? density : 1.0f) * scale;
            const btMatrix3x3& R = s.localPose.getBasis();
            // Turns the shape's diagonal inertia into the actor's axes as R * D * R^T; scaled()
            // multiplies the columns of R by the diagonal.
            btMatrix3x3 own = R.scaled(unit * m) * R.transpose();
            const btVector3 d = s.localPose.getOrigin() - centre;
            const float d2 = d.length2();
            // The parallel axis term, d2 times identity minus the outer product of d. An offset of
            // (2, 0, 0) gives the diagonal (0, 4, 4): moving mass along x adds nothing about x.
            btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
            for (int r = 0; r < 3; ++r)
                tensor[r] += own[r] + shift[r] * m;
        }
        btMatrix3x3 axes;
        // Rotates the tensor in place until it is nearly diagonal and leaves the rotation in axes.
        // The diagonal then holds the principal moments, and axes becomes the orientation of the
        // mass frame to which they refer.
        tensor.diagonalize(axes, 1e-6f, 32);
        a.mass = mass * scale;
        a.inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
        // Comes last so that the new mass and inertia are already stored when the frame changes.
        a.SetMassFrame(btTransform(axes, centre));
        return true;
    }

    // The value is kept in the implementation and is not passed to Bullet's own damping here. The
    // same holds for the angular one.
    void Actor::setLinearDamping(float damping)
    {
        BODY_LIVE();
        if (!IsFinite(damping) || damping < 0)
        {
            KIT_BAD_PARAM("setLinearDamping: the damping must be finite and not negative");
            return;
        }
        m_Impl->linearDamping = damping;
    }

    float Actor::getLinearDamping() const
    {
        BODY_LIVE(0);
        return m_Impl->linearDamping;
    }

    void Actor::setAngularDamping(float damping)
    {
        BODY_LIVE();
        if (!IsFinite(damping) || damping < 0)
        {
            KIT_BAD_PARAM("setAngularDamping: the damping must be finite and not negative");
            return;
        }
        m_Impl->angularDamping = damping;
    }

    float Actor::getAngularDamping() const
    {
        BODY_LIVE(0);
        return m_Impl->angularDamping;
    }

    // A kinematic actor ignores the call without an error, since its motion comes from move
    // targets.
    void Actor::setLinearVelocity(const Vec3& velocity)
    {
        BODY_LIVE();
        FINITE_OR_RETURN(velocity, "velocity");
        if (m_Impl->IsKinematic())
            return;
        m_Impl->body->setLinearVelocity(ToBt(velocity));
        // A zero velocity does not wake a sleeping body, so stopping an actor over and over lets
        // it rest.
        if (!(velocity == Vec3()))
            m_Impl->body->activate(true);
    }

    Vec3 Actor::getLinearVelocity() const
    {
        BODY_LIVE(Vec3());
        return FromBt(m_Impl->body->getLinearVelocity());
    }

    void Actor::setAngularVelocity(const Vec3& velocity)
    {
        BODY_LIVE();
        FINITE_OR_RETURN(velocity, "velocity");
        if (m_Impl->IsKinematic())
            return;
        m_Impl->body->setAngularVelocity(ToBt(velocity));
        if (!(velocity == Vec3()))
            m_Impl->body->activate(true);
    }

    Vec3 Actor::getAngularVelocity() const
    {
        BODY_LIVE(Vec3());
        return FromBt(m_Impl->body->getAngularVelocity());
    }

    // Bullet expects the offset from the centre of mass in world axes and adds the cross product
    // of spin and offset. A spin of (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0) to the linear
    // velocity.
    Vec3 Actor::getPointVelocity(const Vec3& worldPoint) const
    {
        BODY_LIVE(Vec3());
        if (!IsFinite(worldPoint))
        {
            KIT_BAD_PARAM("getPointVelocity: the point is not finite");
            return Vec3();
        }
        const btRigidBody& b = *m_Impl->body;
        return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
    }

    // The point is given in the actor's frame, not in the mass frame, hence the actor pose here.
    Vec3 Actor::getLocalPointVelocity(const Vec3& localPoint) const
    {
        BODY_LIVE(Vec3());
        return getPointVelocity(FromBt(m_Impl->ActorPose() * ToBt(localPoint)));
    }

    void Actor::setMaxAngularVelocity(float maxAngularVelocity)
    {
        BODY_LIVE();
        if (!IsFinite(maxAngularVelocity))
        {
            KIT_BAD_PARAM("setMaxAngularVelocity: the value is not finite");
            return;
        }
        m_Impl->maxAngularVelocity = maxAngularVelocity;
    }

    float Actor::getMaxAngularVelocity() const
    {
        BODY_LIVE(0);
        return m_Impl->maxAngularVelocity;
    }

    namespace
    {
        // Reports a value that is not finite but turns down a kinematic actor silently. The caller
        // passes its own name in what, because __func__ in here would name this helper. It also
        // serves to check positions.
        bool AcceptsForce(ActorImpl* a, const Vec3& force, const char* what)
        {
            if (!IsFinite(force))
            {
                KitReport(kErrorInvalidParameter, __FILE__, __LINE__, "%s: the value is not finite", what);
                return false;
            }
            return !a->IsKinematic();
        }

        // The at argument is a world point, or null to push through the centre of mass and cause
        // no spin. The mass factor makes the last two modes independent of mass: a velocity change
        // of 2 on mass 5 is an impulse of 10, which again changes the speed by 2. An unknown mode
        // returns before the body is woken.
        void ApplyLinear(ActorImpl& a, const btVector3& f, ForceMode mode, const btVector3* at, bool wakeUp)
        {
            btRigidBody& b = *a.body;
            const btVector3 rel = at ? *at - b.getCenterOfMassPosition() : btVector3(0, 0, 0);
            switch (mode)
            {
                case kForce: b.applyForce(f, rel); break;
                case kImpulse: b.applyImpulse(f, rel); break;
                case kVelocityChange: b.applyImpulse(f * a.mass, rel); break;
                case kAcceleration: b.applyForce(f * a.mass, rel); break;
                default: KIT_BAD_PARAM("unknown force mode %d", int(mode)); return;
            }
            if (wakeUp)
                b.activate(true);
        }

        // Velocity change and acceleration need the world inertia, which is recovered by inverting
        // the inverse that Bullet stores. With an inverse of 0.5 about an axis the inertia is 2,
        // so a change of 3 becomes an impulse of 6 and yields 3 again. A singular inverse has no
        // inertia to recover, so identity is used.
        void ApplyAngular(ActorImpl& a, const btVector3& t, ForceMode mode, bool wakeUp)
        {
            btRigidBody& b = *a.body;
            const btMatrix3x3& invInertia = b.getInvInertiaTensorWorld();
            const btMatrix3x3 inertia = invInertia.determinant() != 0 ? invInertia.inverse() : btMatrix3x3::getIdentity();
            switch (mode)
            {
                case kForce: b.applyTorque(t); break;
                case kImpulse: b.applyTorqueImpulse(t); break;
                case kVelocityChange: b.applyTorqueImpulse(inertia * t); break;
                case kAcceleration: b.applyTorque(inertia * t); break;
                default: KIT_BAD_PARAM("unknown force mode %d", int(mode)); return;
            }
            if (wakeUp)
                b.activate(true);
        }
    }

    void Actor::addForce(const Vec3& force, ForceMode mode, bool wakeUp)
    {
        BODY_LIVE();
        if (AcceptsForce(m_Impl, force, __func__))
            ApplyLinear(*m_Impl, ToBt(force), mode, nullptr, wakeUp);
    }

    // The vector is turned by the actor's axes, while the push still goes through the centre of
    // mass.
    void Actor::addLocalForce(const Vec3& force, ForceMode mode, bool wakeUp)
    {
        BODY_LIVE();
        if (AcceptsForce(m_Impl, force, __func__))
            ApplyLinear(*m_Impl, m_Impl->ActorPose().getBasis() * ToBt(force), mode, nullptr, wakeUp);
    }

    void Actor::addTorque(const Vec3& torque, ForceMode mode, bool wakeUp)
    {
        BODY_LIVE();
        if (AcceptsForce(m_Impl, torque, __func__))
            ApplyAngular(*m_Impl, ToBt(torque), mode, wakeUp);
    }

    void Actor::addLocalTorque(const Vec3& torque, ForceMode mode, bool wakeUp)
    {
        BODY_LIVE();
        if (AcceptsForce(m_Impl, torque, __func__))
            ApplyAngular(*m_Impl, m_Impl->ActorPose().getBasis() * ToBt(torque), mode, wakeUp);
    }

    void Actor::addForceAtPos(const Vec3& force, const Vec3& position, ForceMode mode, bool wakeUp)
    {
        BODY_LIVE();
        if (AcceptsForce(m_Impl, force, __func__) && AcceptsForce(m_Impl, position, __func__))
        {
            const btVector3 at = ToBt(position);
            ApplyLinear(*m_Impl, ToBt(force), mode, &at, wakeUp);
        }
    }

    // Only the position is local; the force keeps its world direction.
    void Actor::addForceAtLocalPos(const Vec3& force, const Vec3& localPosition, ForceMode mode, bool wakeUp)
    {
        BODY_LIVE();
        if (AcceptsForce(m_Impl, force, __func__) && AcceptsForce(m_Impl, localPosition, __func__))
        {
            const btVector3 at = m_Impl->ActorPose() * ToBt(localPosition);
            ApplyLinear(*m_Impl, ToBt(force), mode, &at, wakeUp);
        }
    }

    // A body that merely wants to deactivate still counts as awake.
    bool Actor::isSleeping() const
    {
        BODY_LIVE(false);
        return m_Impl->body->getActivationState() == ISLAND_SLEEPING;
    }

    // Velocities and forces are cleared first, or they would take effect again when the body
    // wakes. The state is forced because Bullet's plain setter does not override a body whose
    // deactivation is disabled.
    void Actor::putToSleep()
    {
        BODY_LIVE();
        if (m_Impl->IsKinematic())
            return;
        btRigidBody& b = *m_Impl->body;
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.clearForces();
        b.forceActivationState(ISLAND_SLEEPING);
    }

    // Bullet's deactivation time counts up towards gDeactivationTime, so the counter is stored as
    // what remains. With a limit of 2 and a counter of 0.4 the clock starts at 1.6. A counter
    // above the limit gives a negative start, which simply takes longer.
    void Actor::wakeUp(float wakeCounter)
    {
        BODY_LIVE();
        if (!IsFinite(wakeCounter) || wakeCounter < 0)
        {
            KIT_BAD_PARAM("wakeUp: the wake counter must be finite and not negative");
            return;
        }
        if (m_Impl->IsKinematic())
            return;
        m_Impl->body->forceActivationState(ACTIVE_TAG);
        m_Impl->body->setDeactivationTime(gDeactivationTime - wakeCounter);
    }

    // A negative threshold restores the SDK's default. That default is stored squared, hence the
    // root: 0.0225 becomes 0.15. The angular version works alike.
    void Actor::setSleepLinearVelocity(float threshold)
    {
        BODY_LIVE();
        if (!IsFinite(threshold))
        {
            KIT_BAD_PARAM("setSleepLinearVelocity: the value is not finite");
            return;
        }
        m_Impl->sleepLinearVelocity = threshold >= 0 ? threshold : std::sqrt(m_Impl->scene->sdk->sleepLinVelSquared);
    }

    float Actor::getSleepLinearVelocity() const
    {
        BODY_LIVE(0);
        return m_Impl->sleepLinearVelocity;
    }

    void Actor::setSleepAngularVelocity(float threshold)
    {
        BODY_LIVE();
        if (!IsFinite(threshold))
        {
            KIT_BAD_PARAM("setSleepAngularVelocity: the value is not finite");
            return;
        }
        m_Impl->sleepAngularVelocity = threshold >= 0 ? threshold : std::sqrt(m_Impl->scene->sdk->sleepAngVelSquared);
    }

    float Actor::getSleepAngularVelocity() const
    {
        BODY_LIVE(0);
        return m_Impl->sleepAngularVelocity;
    }

    // A count out of range is refused and the old one kept; it is not clamped.
    void Actor::setSolverIterationCount(uint32_t count)
    {
        BODY_LIVE();
        if (count < 1 || count > 255)
        {
            KIT_BAD_PARAM("setSolverIterationCount: the count must lie in 1..255");
            return;
        }
        m_Impl->solverIterations = count;
    }

    uint32_t Actor::getSolverIterationCount() const
    {
        BODY_LIVE(0);
        return m_Impl->solverIterations;
    }

    // Copies the body's current state, including its live velocities, into desc. A static or
    // released actor returns false and leaves desc untouched.
    bool Actor::saveBodyToDesc(BodyDesc& desc) const
    {
        BODY_LIVE(false);
        const ActorImpl& a = *m_Impl;
        desc.massLocalPose = FromBt(a.massLocalPose);
        desc.massSpaceInertia = FromBt(a.inertia);
        desc.mass = a.mass;
        desc.linearVelocity = FromBt(a.body->getLinearVelocity());
        desc.angularVelocity = FromBt(a.body->getAngularVelocity());
        // The reverse of wakeUp: a clock at 1.6 with a limit of 2 is saved as 0.4. A clock past
        // the limit is held at 0, so the saved counter is never negative.
        desc.wakeUpCounter = isSleeping() ? 0 : btMax(0.0f, gDeactivationTime - a.body->getDeactivationTime());
        desc.linearDamping = a.linearDamping;
        desc.angularDamping = a.angularDamping;
        desc.maxAngularVelocity = a.maxAngularVelocity;
        desc.CCDMotionThreshold = a.ccdMotionThreshold;
        desc.flags = a.bodyFlags;
        desc.sleepLinearVelocity = a.sleepLinearVelocity;
        desc.sleepAngularVelocity = a.sleepAngularVelocity;
        desc.solverIterationCount = a.solverIterations;
        return true;
    }
}
