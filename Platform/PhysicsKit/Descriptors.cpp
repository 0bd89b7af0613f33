#include "Platform/PhysicsKit/KitInternal.h"

namespace PhysicsKit
{
    namespace
    {
        bool NonNegative(float v) { return IsFinite(v) && v >= 0; }
        bool NonNegative(const Vec3& v) { return NonNegative(v.x) && NonNegative(v.y) && NonNegative(v.z); }
    }

    bool MaterialDesc::isValid() const
    {
        if (!NonNegative(dynamicFriction) || !NonNegative(staticFriction) || !NonNegative(dynamicFrictionV) ||
            !NonNegative(staticFrictionV))
            return false;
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
        if (shapeCount < 0 || shapeCount > kMaxActorDescShapes)
            return false;
        for (int i = 0; i < shapeCount; ++i)
            if (shapes[i] == nullptr || !shapes[i]->isValid())
                return false;
        if (body)
        {
            if (!body->isValid())
                return false;
            // A dynamic body needs a mass, given or derived from the shapes' volumes.
            const bool kinematic = (body->flags & kBodyKinematic) != 0;
            if (!kinematic && body->mass <= 0 && (density <= 0 || shapeCount == 0))
                return false;
        }
        return true;
    }

    bool SceneDesc::isValid() const
    {
        return IsFinite(gravity) && IsFinite(maxTimestep) && maxTimestep > 0 && maxIter >= 1 &&
               (timeStepMethod == 0 || timeStepMethod == 1);
    }

    bool SimpleTriangleMesh::isValid() const
    {
        if (numVertices == 0 || points == nullptr || pointStrideBytes < 12)
            return false;
        if (numTriangles > 0 && (triangles == nullptr || triangleStrideBytes < 12))
            return false;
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
