/*
 * Steps the wheels of a scene by impulses on Bullet bodies and serves the settings of each wheel.
 * In a sub-step StepWheels first takes every eligible wheel through PrepareWheel, which casts its
 * ray, applies motor, brake and suspension, records the contact and leaves a TireRow if the tire
 * carries load. SolveTire then goes over these rows several times, trading impulses between body,
 * ground and axle within the limits fixed at the start. The setters only write values that the
 * next sub-step reads; axleSpeed is the state carried from one sub-step to the next.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <cmath>

namespace PhysicsKit
{
// Also refuses a shape that has no wheel data, so the lines after it may use m_Impl->wheel freely.
#define WHEEL_LIVE(result)                                  \
    if (m_Impl == nullptr || m_Impl->wheel == nullptr)      \
    {                                                       \
        KIT_ERROR("%s: the shape was released", __func__); \
        return result;                                      \
    }

    namespace
    {
        bool Finite(float v) { return IsFinite(v); }

        float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

        // The body behind a shape, when it moves under the solver.
        btRigidBody* MovingBody(const ShapeImpl& shape)
        {
            const ActorImpl& a = *shape.actor;
            // Null stands for a static or kinematic actor. The helpers below treat it as something
            // at rest with infinite mass, so ground of either kind needs no special case.
            return a.body != nullptr && !a.IsKinematic() ? a.body : nullptr;
        }

        // Velocity of the body's material at a world point (zero for static and missing bodies).
        btVector3 PointVelocity(const btRigidBody* body, const btVector3& point)
        {
            // Bullet wants the offset from the centre of mass in world axes and adds the turn to
            // the linear velocity. Moving at (0, 0, 10) and turning at (0, 1, 0), a point 1 along
            // x moves at (0, 0, 9).
            return body != nullptr ? body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        }

        // 1 / the mass an impulse along the direction at the point meets on the body.
        float InverseMassAlong(const btRigidBody* body, const btVector3& point, const btVector3& direction)
        {
            if (body == nullptr)
                return 0;
            // Includes the body's turning: a mass of 1000 gives 0.001 through the centre of mass,
            // and more where the impulse also turns the body. The direction must have unit length.
            return const_cast<btRigidBody*>(body)->computeImpulseDenominator(point, direction);
        }

        void ApplyImpulse(btRigidBody* body, const btVector3& impulse, const btVector3& point)
        {
            // Leaves before activate, so a zero impulse wakes no sleeping body.
            if (body == nullptr || impulse.isZero())
                return;
            body->activate(true);
            body->applyImpulse(impulse, point - body->getCenterOfMassPosition());
        }

        // A solid disc, half the mass times the radius squared: radius 0.5 and inverse mass 0.05
        // (mass 20) give 2.5. Zero means the wheel has no inertia, and then neither motor, brake
        // nor tire changes its axle speed.
        float WheelInertia(const WheelShapeDesc& d)
        {
            return d.inverseWheelMass > 0 && d.radius > 0 ? 0.5f * d.radius * d.radius / d.inverseWheelMass : 0.0f;
        }

        // Motor and brake first, so the tire meets the slip they make within the same sub-step.
        void DriveWheel(WheelImpl& w, float dt)
        {
            const WheelShapeDesc& d = w.desc;
            const float inertia = WheelInertia(d);
            if (inertia <= 0)
                return;
            w.axleSpeed += d.motorTorque / inertia * dt;
            // The brake slows the wheel down to a standstill, never past it.
            const float brake = btFabs(d.brakeTorque) / inertia * dt;
            // With inertia 2.5, a brake torque of 500 over 0.01 s takes off 2 rad/s: 1.5 becomes 0
            // and -5 becomes -3. The stop gives exactly 0, which SolveTire needs to recognize a
            // locked wheel. The torque's sign does not matter.
            w.axleSpeed = btFabs(w.axleSpeed) <= brake ? 0.0f : w.axleSpeed - Sign(w.axleSpeed) * brake;
        }

        // One touching wheel's tire between the passes of a sub-step.
        struct TireRow
        {
            // Lives for one sub-step only, while the shapes and bodies it points at stay in place.
            ShapeImpl* shape;
            btRigidBody* body;
            btRigidBody* other;
            // point is the real contact, where the ground is pushed; level is the same place
            // raised to the body's centre of mass, where the body is pushed.
            btVector3 point, level, forward, lateral;
            float forwardLimit, lateralLimit; // the largest impulses the tire functions allow
            // Sums over all passes so far, not the last pass's share; the limits apply to these
            // sums.
            float forwardImpulse, lateralImpulse;
        };

        // Wheels on one body change each other's slip, so a single pass would favour the wheels
        // solved last.
        const int kTirePasses = 8;

        // The suspension, and the tire's directions and limits from the slips at the start.
        bool PrepareWheel(SceneImpl& scene, ShapeImpl& shape, float dt, TireRow& row)
        {
            WheelImpl& w = *shape.wheel;
            const WheelShapeDesc& d = w.desc;
            btRigidBody* body = shape.actor->body;
            const btTransform pose = shape.WorldTransform();
            const btVector3 up = pose.getBasis().getColumn(1);
            const btVector3 from = pose.getOrigin();
            // The ray runs from the shape's origin down its y axis to the lowest point of the
            // hanging wheel. A wheel with neither travel nor radius casts no ray and counts as in
            // the air.
            const float reach = d.suspensionTravel + d.radius;
            const btVector3 to = from - up * reach;
            float fraction = 0;
            btVector3 normal;
            const ShapeImpl* ground = reach > 0 ? scene.WheelRay(shape, from, to, fraction, normal) : nullptr;
            w.touching = ground != nullptr;
            // Comes before the touching test so that motor and brake also work on a wheel in the
            // air.
            DriveWheel(w, dt);
            if (!w.touching)
            {
                // Clears the old ground from the data, so no stale shape stays behind; the wheel
                // hangs at full travel.
                w.contact = WheelContactData();
                w.contact.contactPosition = d.suspensionTravel;
                w.contactShapeId = 0;
                return false;
            }
            const btVector3 point = from + (to - from) * fraction;
            const float distance = fraction * reach;
            // With travel 0.3 and radius 0.4 the reach is 0.7. A hit at fraction 0.8 lies 0.56
            // away, so the wheel's centre is 0.16 down and the spring is compressed by 0.14. A hit
            // closer than the radius gives position 0, the whole travel compressed.
            const float position = btMax(0.0f, btMin(distance - d.radius, d.suspensionTravel));
            const float compression = d.suspensionTravel - position;
            btRigidBody* other = MovingBody(*ground);
            const btVector3 relative = PointVelocity(body, point) - PointVelocity(other, point);
            // The ground answers along its normal: a tilted body is not pushed sideways by its own
            // springs. With the contact-normal flag the spring also measures along the normal.
            const btVector3 push = normal;
            const btVector3 axis = (d.wheelFlags & kWheelAxisContactNormal) != 0 ? normal : up;

            // Suspension: the spring toward its target and the damper against the compression rate.
            const float rate = -relative.dot(axis);
            // targetValue is a share of the travel. Spring 20000, damper 1500, travel 0.3,
            // compression 0.14 and rate 0.2 give 2800 + 300 = 3100 for target 0, but -200 + 300 =
            // 100 for target 0.5.
            float force = d.suspension.spring * (compression - d.suspension.targetValue * d.suspensionTravel) + d.suspension.damper * rate;
            // The ground can push but not pull: a quick rebound would otherwise drag the body
            // down.
            force = btMax(0.0f, force);
            btVector3 impulse = push * (force * dt);
            // Bottomed out: the rim stops the approach at once.
            const float denominator = InverseMassAlong(body, point, push) + InverseMassAlong(other, point, push);
            // Added on top of the spring, and only while still approaching, so a body already on
            // its way up gets no extra kick. A rate of 0.5 against a denominator of 0.002 adds
            // 250.
            if (distance < d.radius && rate > 0 && denominator > 0)
                impulse += push * (rate / denominator);
            // Pushed at the height of the body's centre of mass: a tilted body gets no turn from the
            // push's sideways part (which would tilt it further).
            const btVector3 level = point + up * up.dot(body->getCenterOfMassPosition() - point);
            ApplyImpulse(body, impulse, level);
            // The opposite push goes to the true contact point, so loose ground feels the load
            // where the wheel stands.
            ApplyImpulse(other, -impulse, point);

            // Tire directions: the shape's z turned by the steering angle about its y, laid into the ground.
            const btVector3 heading = pose.getBasis().getColumn(2);
            // Turns z about y; a positive angle swings it toward the shape's x axis.
            btVector3 forward = heading * std::cos(d.steerAngle) + up.cross(heading) * std::sin(d.steerAngle);
            forward -= normal * normal.dot(forward);
            if (forward.length2() < 1e-12f)
                forward = heading;
            forward.normalize();
            const btVector3 lateral = normal.cross(forward).normalized();
            const float forwardSpeed = relative.dot(forward);
            const float lateralSpeed = relative.dot(lateral);
            // Rim speed minus ground speed, positive when the wheel drives and negative when it
            // brakes: 20 rad/s at radius 0.4 over ground passing at 7 gives 1.
            const float spinSlip = w.axleSpeed * d.radius - forwardSpeed;
            // As a ratio, that 1 at speed 7 is about 0.14. The lower bound of 0.1 keeps the
            // division finite at a standstill, where the same 1 gives 10. With its flag set, the
            // slip stays a velocity.
            const float longitudinalSlip = (d.wheelFlags & kWheelInputLongitudinalSlipVelocity) != 0
                ? spinSlip : spinSlip / btMax(btFabs(forwardSpeed), 0.1f);
            const float lateralSlip = (d.wheelFlags & kWheelInputLateralSlipVelocity) != 0
                ? lateralSpeed : lateralSpeed / btMax(btFabs(forwardSpeed), 0.1f);

            w.contact.contactPoint = FromBt(point);
            w.contact.contactNormal = FromBt(normal);
            w.contact.longitudalDirection = FromBt(forward);
            w.contact.lateralDirection = FromBt(lateral);
            // The force of spring and damper alone; the impulse for bottoming out is not counted.
            w.contact.contactForce = force;
            w.contact.longitudalSlip = longitudinalSlip;
            w.contact.lateralSlip = lateralSlip;
            w.contact.contactPosition = position;
            w.contact.otherShapeMaterialIndex = ground->material;
            w.contact.otherShape = ground->owner;
            w.contactShapeId = ground->id;
            // A tire without load has no grip. The contact is already stored, so getContact still
            // reports the ground.
            if (force <= 0)
                return false;
            row.shape = &shape;
            row.body = body;
            row.other = other;
            row.point = point;
            // The tire pushes at the height of the body's centre of mass, so it steers and drives
            // the body without rolling it over its suspension.
            row.level = level;
            row.forward = forward;
            row.lateral = lateral;
            // The curve at the slip the step starts with, but never less than its value at a tenth of
            // the extremum slip, so that a tire at rest holds.
            const TireFunctionDesc& along = d.longitudalTireForceFunction;
            const TireFunctionDesc& across = d.lateralTireForceFunction;
            // Times dt, since the rows work with impulses. The suspension force does not scale
            // these limits; it only decided above whether there is a row at all.
            row.forwardLimit = btMax(along.hermiteEval(longitudinalSlip), along.hermiteEval(along.extremumSlip * 0.1f)) * dt;
            row.lateralLimit = btMax(across.hermiteEval(lateralSlip), across.hermiteEval(across.extremumSlip * 0.1f)) * dt;
            row.forwardImpulse = 0;
            row.lateralImpulse = 0;
            return true;
        }

        // One pass: each tire takes out what is left of its slips within its limits.
        void SolveTire(TireRow& row)
        {
            WheelImpl& w = *row.shape->wheel;
            const WheelShapeDesc& d = w.desc;
            const float inertia = WheelInertia(d);
            // DriveWheel brought the wheel to a stop and the brake holds it: the tire then works
            // against a fixed rim, and the ground cannot turn the axle in these passes.
            const bool locked = w.axleSpeed == 0 && d.brakeTorque != 0;
            // The wheel's own inverse mass at the rim: radius 0.5 and inertia 2.5 give 0.1. A
            // light wheel thus takes up most of the slip by spinning instead of moving the body.
            const float spinShare = inertia > 0 && !locked ? d.radius * d.radius / inertia : 0.0f;
            // Measured where the impulses act. It is read once for both directions, so what the
            // forward push does to the lateral slip is met in the next pass.
            const btVector3 relative = PointVelocity(row.body, row.level) - PointVelocity(row.other, row.point);

            const float forwardMass = InverseMassAlong(row.body, row.level, row.forward) +
                InverseMassAlong(row.other, row.point, row.forward) + spinShare;
            if (forwardMass > 0)
            {
                const float slip = w.axleSpeed * d.radius - relative.dot(row.forward);
                // Clamps the sum, not the step, so a later pass can take back too much. With limit
                // 100 and 80 already given, a wish for 50 gives only 20; a wish for -30 after that
                // brings the sum to 70.
                const float total = btMax(-row.forwardLimit, btMin(row.forwardLimit, row.forwardImpulse + slip / forwardMass));
                const float delta = total - row.forwardImpulse;
                row.forwardImpulse = total;
                ApplyImpulse(row.body, row.forward * delta, row.level);
                ApplyImpulse(row.other, -row.forward * delta, row.point);
                // The reaction on the axle: a push forward slows the wheel. A delta of 20 at
                // radius 0.5 and inertia 2.5 takes off 4 rad/s.
                if (inertia > 0 && !locked)
                    w.axleSpeed -= delta * d.radius / inertia;
            }
            const float lateralMass = InverseMassAlong(row.body, row.level, row.lateral) + InverseMassAlong(row.other, row.point, row.lateral);
            if (lateralMass > 0)
            {
                // The goal is no sideways motion at all; the axle has no part in it.
                const float slip = -relative.dot(row.lateral);
                const float total = btMax(-row.lateralLimit, btMin(row.lateralLimit, row.lateralImpulse + slip / lateralMass));
                const float delta = total - row.lateralImpulse;
                row.lateralImpulse = total;
                ApplyImpulse(row.body, row.lateral * delta, row.level);
                ApplyImpulse(row.other, -row.lateral * delta, row.point);
            }
        }
    }

    void SceneImpl::StepWheels(float dt)
    {
        // The negated test also turns away a NaN step.
        if (!(dt > 0) || wheels.size() == 0)
            return;
        btAlignedObjectArray<TireRow> rows;
        for (int i = 0; i < Actors().size(); ++i)
        {
            ActorImpl& a = *Actors()[i]->impl();
            // A wheel needs a body that impulses can move.
            if (a.body == nullptr || a.IsKinematic())
                continue;
            for (int k = 0; k < a.shapes.size(); ++k)
            {
                ShapeImpl& s = *a.shapes[k]->impl();
                TireRow row;
                if (s.wheel != nullptr && !s.IsTrigger() && PrepareWheel(*this, s, dt, row))
                    rows.push_back(row);
            }
        }
        // Passes outside, wheels inside: each tire meets what the others have just done, and the
        // remaining slip is spread over all of them.
        for (int pass = 0; pass < kTirePasses; ++pass)
            for (int i = 0; i < rows.size(); ++i)
                SolveTire(rows[i]);
    }

    void WheelShape::setRadius(float radius)
    {
        WHEEL_LIVE();
        if (!Finite(radius) || radius < 0)
        {
            KIT_BAD_PARAM("setRadius: the radius must be finite and not negative");
            return;
        }
        // No rebuild as with the other shapes: Bullet holds only an empty shape for a wheel.
        m_Impl->wheel->desc.radius = radius;
    }

    float WheelShape::getRadius() const
    {
        WHEEL_LIVE(0);
        return m_Impl->wheel->desc.radius;
    }

    void WheelShape::setSuspensionTravel(float travel)
    {
        WHEEL_LIVE();
        if (!Finite(travel) || travel < 0)
        {
            KIT_BAD_PARAM("setSuspensionTravel: the travel must be finite and not negative");
            return;
        }
        m_Impl->wheel->desc.suspensionTravel = travel;
    }

    float WheelShape::getSuspensionTravel() const
    {
        WHEEL_LIVE(0);
        return m_Impl->wheel->desc.suspensionTravel;
    }

    void WheelShape::setSuspension(const SpringDesc& spring)
    {
        WHEEL_LIVE();
        // Only finiteness is asked for; negative values pass.
        if (!Finite(spring.spring) || !Finite(spring.damper) || !Finite(spring.targetValue))
        {
            KIT_BAD_PARAM("setSuspension: the spring must be finite");
            return;
        }
        m_Impl->wheel->desc.suspension = spring;
    }

    SpringDesc WheelShape::getSuspension() const
    {
        WHEEL_LIVE(SpringDesc());
        return m_Impl->wheel->desc.suspension;
    }

    void WheelShape::setLongitudalTireForceFunction(const TireFunctionDesc& function)
    {
        WHEEL_LIVE();
        if (!function.isValid())
        {
            KIT_BAD_PARAM("setLongitudalTireForceFunction: invalid tire function");
            return;
        }
        m_Impl->wheel->desc.longitudalTireForceFunction = function;
    }

    TireFunctionDesc WheelShape::getLongitudalTireForceFunction() const
    {
        WHEEL_LIVE(TireFunctionDesc());
        return m_Impl->wheel->desc.longitudalTireForceFunction;
    }

    void WheelShape::setLateralTireForceFunction(const TireFunctionDesc& function)
    {
        WHEEL_LIVE();
        if (!function.isValid())
        {
            KIT_BAD_PARAM("setLateralTireForceFunction: invalid tire function");
            return;
        }
        m_Impl->wheel->desc.lateralTireForceFunction = function;
    }

    TireFunctionDesc WheelShape::getLateralTireForceFunction() const
    {
        WHEEL_LIVE(TireFunctionDesc());
        return m_Impl->wheel->desc.lateralTireForceFunction;
    }

    void WheelShape::setInverseWheelMass(float inverseMass)
    {
        WHEEL_LIVE();
        // Zero is valid and gives a wheel without inertia, whose axle speed changes only through
        // setAxleSpeed.
        if (!Finite(inverseMass) || inverseMass < 0)
        {
            KIT_BAD_PARAM("setInverseWheelMass: the inverse mass must be finite and not negative");
            return;
        }
        m_Impl->wheel->desc.inverseWheelMass = inverseMass;
    }

    float WheelShape::getInverseWheelMass() const
    {
        WHEEL_LIVE(0);
        return m_Impl->wheel->desc.inverseWheelMass;
    }

    void WheelShape::setWheelFlags(uint32_t flags)
    {
        WHEEL_LIVE();
        m_Impl->wheel->desc.wheelFlags = flags;
    }

    uint32_t WheelShape::getWheelFlags() const
    {
        WHEEL_LIVE(0);
        return m_Impl->wheel->desc.wheelFlags;
    }

// Makes a setter and getter pair. The field is a path from WheelImpl, so it reaches settings in
// desc as well as running state. Negative values are accepted.
#define WHEEL_FINITE_SETTER(Name, field)                                 \
    void WheelShape::set##Name(float value)                              \
    {                                                                    \
        WHEEL_LIVE();                                                    \
        if (!Finite(value))                                              \
        {                                                                \
            KIT_BAD_PARAM("set" #Name ": the value must be finite");     \
            return;                                                      \
        }                                                                \
        m_Impl->wheel->field = value;                                    \
    }                                                                    \
    float WheelShape::get##Name() const                                  \
    {                                                                    \
        WHEEL_LIVE(0);                                                   \
        return m_Impl->wheel->field;                                     \
    }

    // The motor's sign gives the direction of drive. AxleSpeed writes the live state, which the
    // next sub-step continues from.
    WHEEL_FINITE_SETTER(MotorTorque, desc.motorTorque)
    WHEEL_FINITE_SETTER(BrakeTorque, desc.brakeTorque)
    WHEEL_FINITE_SETTER(SteerAngle, desc.steerAngle)
    WHEEL_FINITE_SETTER(AxleSpeed, axleSpeed)

    Shape* WheelShape::getContact(WheelContactData& data) const
    {
        WHEEL_LIVE(nullptr);
        const WheelImpl& w = *m_Impl->wheel;
        // Filled for a wheel in the air too, with the cleared contact and the full travel as
        // contactPosition. The data is that of the last sub-step, not measured anew.
        data = w.contact;
        return w.touching ? w.contact.otherShape : nullptr;
    }

    WheelShape* Shape::isWheel() { return m_Type == kShapeWheel ? static_cast<WheelShape*>(this) : nullptr; }
}
