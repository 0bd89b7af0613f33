/*
 * Checks descriptions before objects are made from them and evaluates the tire force curve. Each
 * isValid returns false at a value out of range and changes nothing, and the shape descriptions
 * add their own fields to the checks of ShapeDesc. An actor description in turn checks its shapes
 * and its body, so one call covers the whole tree. Nearly every float must be finite, and many
 * must also not be negative.
 */
#include "Platform/PhysicsKit/KitInternal.h"

namespace PhysicsKit
{
    namespace
    {
        // Zero passes; NaN and infinity do not.
        bool NonNegative(float v) { return IsFinite(v) && v >= 0; }
        bool NonNegative(const Vec3& v) { return NonNegative(v.x) && NonNegative(v.y) && NonNegative(v.z); }
    }

    bool MaterialDesc::isValid() const
    {
        if (!NonNegative(dynamicFriction) || !NonNegative(staticFriction) || !NonNegative(dynamicFrictionV) ||
            !NonNegative(staticFrictionV))
            return false;
        // Restitution runs from 0 to 1, both included.
        if (!NonNegative(restitution) || restitution > 1)
            return false;
        if (!IsFinite(dirOfAnisotropy))
            return false;
        if (frictionCombineMode < kCombineAverage || frictionCombineMode > kCombineMax)
            return false;
        return restitutionCombineMode >= kCombineAverage && restitutionCombineMode <= kCombineMax;
    }

    bool ShapeDesc::isValid() const
    {
        // Groups run up to 31.
        return IsFinite(localPose) && group < 32;
    }

    bool BoxShapeDesc::isValid() const
    {
        return ShapeDesc::isValid() && NonNegative(dimensions);
    }

    bool SphereShapeDesc::isValid() const
    {
        return ShapeDesc::isValid() && NonNegative(radius);
    }

    bool CapsuleShapeDesc::isValid() const
    {
        return ShapeDesc::isValid() && NonNegative(radius) && NonNegative(height);
    }

    bool TireFunctionDesc::isValid() const
    {
        // The two slips may be equal. The falling part of the curve is then empty, and hermiteEval
        // goes straight from the rise to the asymptote.
        return NonNegative(extremumSlip) && IsFinite(extremumValue) && NonNegative(asymptoteSlip) && IsFinite(asymptoteValue) &&
            NonNegative(stiffnessFactor) && asymptoteSlip >= extremumSlip;
    }

    // Symmetric in slip: -0.5 gives the same as 0.5. With an extremum of 10 at slip 1, an
    // asymptote of 6 at slip 2 and stiffness 1, slip 0.5 gives 10 * 0.5 * 1.5 = 7.5, slip 1.5
    // gives 8 and slip 3 gives 6.
    float TireFunctionDesc::hermiteEval(float slip) const
    {
        const float x = slip < 0 ? -slip : slip;
        float value;
        // With an extremum slip of 0 the rising part is never entered, so its division by that
        // slip doesn't happen.
        if (x <= 0)
            value = 0;
        else if (x < extremumSlip)
        {
            // Rises with slope 2 * value / slip at 0 and flattens at the extremum.
            const float t = x / extremumSlip;
            value = extremumValue * t * (2 - t);
        }
        else if (x < asymptoteSlip)
        {
            const float t = (x - extremumSlip) / (asymptoteSlip - extremumSlip);
            // Smoothstep: the slope is zero at both ends, so the curve joins its neighbours
            // without a kink.
            const float smooth = t * t * (3 - 2 * t);
            value = extremumValue + (asymptoteValue - extremumValue) * smooth;
        }
        else
            value = asymptoteValue;
        return value * stiffnessFactor;
    }

    bool WheelShapeDesc::isValid() const
    {
        // Torques, steer angle and the suspension values may be negative, so they need only be
        // finite.
        return ShapeDesc::isValid() && NonNegative(radius) && NonNegative(suspensionTravel) && IsFinite(suspension.spring) &&
            IsFinite(suspension.damper) && IsFinite(suspension.targetValue) && longitudalTireForceFunction.isValid() &&
            lateralTireForceFunction.isValid() && NonNegative(inverseWheelMass) && IsFinite(motorTorque) &&
            IsFinite(brakeTorque) && IsFinite(steerAngle);
    }

    bool ConvexShapeDesc::isValid() const
    {
        return ShapeDesc::isValid() && meshData != nullptr;
    }

    bool TriangleMeshShapeDesc::isValid() const
    {
        return ShapeDesc::isValid() && meshData != nullptr;
    }

    bool HeightFieldShapeDesc::isValid() const
    {
        // A height scale of 0 is accepted and gives a flat field, but rows and columns need a real
        // spacing.
        const bool scales = IsFinite(heightScale) && IsFinite(rowScale) && IsFinite(columnScale) && rowScale > 0 &&
            columnScale > 0 && heightScale >= 0;
        return ShapeDesc::isValid() && heightField != nullptr && scales;
    }

    bool HeightFieldDesc::isValid() const
    {
        // At least one cell; the kit keeps a 32-bit sample count.
        if (nbRows < 2 || nbColumns < 2 || uint64_t(nbRows) * nbColumns > (1u << 26))
            return false;
        if (format != kHeightFieldS16TM || sampleStride < 4 || samples == nullptr)
            return false;
        return IsFinite(verticalExtent) && IsFinite(thickness) && IsFinite(convexEdgeThreshold);
    }

    // A mass of 0 passes here; whether it is acceptable depends on the shapes and density, which
    // ActorDesc::isValid looks at.
    bool BodyDesc::isValid() const
    {
        if (!IsFinite(massLocalPose) || !NonNegative(massSpaceInertia) || !NonNegative(mass))
            return false;
        if (!IsFinite(linearVelocity) || !IsFinite(angularVelocity))
            return false;
        if (!NonNegative(wakeUpCounter) || !NonNegative(linearDamping) || !NonNegative(angularDamping))
            return false;
        if (!IsFinite(maxAngularVelocity) || !IsFinite(sleepLinearVelocity) || !IsFinite(sleepAngularVelocity))
            return false;
        if (!NonNegative(CCDMotionThreshold))
            return false;
        return solverIterationCount >= 1 && solverIterationCount <= 255;
    }

    // Keeps the address of the shape, so the shape description must outlive this one. A full list
    // refuses the shape and stays as it was.
    bool ActorDesc::addShape(const ShapeDesc& shape)
    {
        if (shapeCount >= kMaxActorDescShapes)
            return false;
        shapes[shapeCount++] = &shape;
        return true;
    }

    bool ActorDesc::isValid() const
    {
        if (!IsFinite(globalPose) || !NonNegative(density) || group >= 0x8000)
            return false;
        // Tested before the loop, which relies on the count to stay inside the array.
        if (shapeCount < 0 || shapeCount > kMaxActorDescShapes)
            return false;
        for (int i = 0; i < shapeCount; ++i)
            if (shapes[i] == nullptr || !shapes[i]->isValid())
                return false;
        // Without a body there is no mass to check.
        if (body)
        {
            if (!body->isValid())
                return false;
            // A dynamic body needs a mass, given or derived from the shapes' volumes.
            const bool kinematic = (body->flags & kBodyKinematic) != 0;
            // Mass 0 with density 10 and one shape passes, as does mass 5 without shapes. Mass 0
            // with density 0 is refused unless the body is kinematic.
            if (!kinematic && body->mass <= 0 && (density <= 0 || shapeCount == 0))
                return false;
        }
        return true;
    }

    bool SceneDesc::isValid() const
    {
        // The time step must be above zero, and at least one iteration is required.
        return IsFinite(gravity) && IsFinite(maxTimestep) && maxTimestep > 0 && maxIter >= 1 &&
               (timeStepMethod == 0 || timeStepMethod == 1);
    }

    // Reads every index and point, so the cost grows with the mesh. Triangles are taken as three
    // 32-bit indices here, and a mesh of points alone is accepted.
    bool SimpleTriangleMesh::isValid() const
    {
        if (numVertices == 0 || points == nullptr || pointStrideBytes < 12)
            return false;
        if (numTriangles > 0 && (triangles == nullptr || triangleStrideBytes < 12))
            return false;
        // May be null when there are no triangles; the loop then never reads it.
        const uint8_t* tri = static_cast<const uint8_t*>(triangles);
        for (uint32_t i = 0; i < numTriangles; ++i, tri += triangleStrideBytes)
        {
            const uint32_t* index = reinterpret_cast<const uint32_t*>(tri);
            if (index[0] >= numVertices || index[1] >= numVertices || index[2] >= numVertices)
                return false;
        }
        const uint8_t* p = static_cast<const uint8_t*>(points);
        for (uint32_t i = 0; i < numVertices; ++i, p += pointStrideBytes)
            if (!IsFinite(*reinterpret_cast<const Vec3*>(p)))
                return false;
        return true;
    }
}
