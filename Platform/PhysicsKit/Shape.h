#pragma once

#include "Platform/PhysicsKit/Descriptors.h"
#include "Platform/PhysicsKit/UserCallbacks.h"

namespace PhysicsKit
{
    class Actor;
    class BoxShape;
    class SphereShape;
    class CapsuleShape;
    class HeightFieldShape;
    class HeightField;
    class ConvexShape;
    class TriangleMeshShape;
    class WheelShape;
    struct ShapeImpl;

    class Shape
    {
    public:
        Actor& getActor() const;
        ShapeType getType() const { return m_Type; }
        bool isReleased() const { return m_Impl == nullptr; }

        void setLocalPose(const Mat34& pose);
        Mat34 getLocalPose() const;
        // Moves the shape within its actor so that it reaches this world pose.
        void setGlobalPose(const Mat34& pose);
        Mat34 getGlobalPose() const;

        void setGroup(uint16_t group);
        uint16_t getGroup() const;
        void setFlag(ShapeFlag flag, bool value);
        bool getFlag(ShapeFlag flag) const;
        uint32_t getFlags() const;
        void setMaterial(uint16_t materialIndex);
        uint16_t getMaterial() const;
        CCDSkeleton* getCCDSkeleton() const;
        void setCCDSkeleton(CCDSkeleton* skeleton);

        void getWorldBounds(Bounds3& bounds) const;
        // This shape alone, ignoring groups, flags and filters.
        bool raycast(const Ray& ray, float maxDist, uint32_t hintFlags, RaycastHit& hit, bool firstHit) const;
        bool checkOverlapSphere(const Sphere& sphere) const;

        BoxShape* isBox();
        SphereShape* isSphere();
        CapsuleShape* isCapsule();
        HeightFieldShape* isHeightField();
        ConvexShape* isConvexMesh();
        TriangleMeshShape* isTriangleMesh();
        WheelShape* isWheel();

        void* userData = nullptr;

        ShapeImpl* impl() const { return m_Impl; }

    protected:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct ActorImpl;
        friend class Actor;
        explicit Shape(ShapeType type) : m_Type(type) {}
        ~Shape() = default;
        ShapeType m_Type;
        ShapeImpl* m_Impl = nullptr;
        Actor* m_Actor = nullptr;
    };

    class BoxShape : public Shape
    {
    public:
        void setDimensions(const Vec3& halfExtents);
        Vec3 getDimensions() const;

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct ActorImpl;
        BoxShape() : Shape(kShapeBox) {}
    };

    class SphereShape : public Shape
    {
    public:
        void setRadius(float radius);
        float getRadius() const;

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct ActorImpl;
        SphereShape() : Shape(kShapeSphere) {}
    };

    class CapsuleShape : public Shape
    {
    public:
        void setRadius(float radius);
        float getRadius() const;
        void setHeight(float height);
        float getHeight() const;
        uint32_t getFlags() const;

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct ActorImpl;
        CapsuleShape() : Shape(kShapeCapsule) {}
    };

    class HeightFieldShape : public Shape
    {
    public:
        HeightField& getHeightField() const;
        float getHeightScale() const;
        float getRowScale() const;
        float getColumnScale() const;
        uint16_t getMaterialIndexHighBits() const;
        uint16_t getHoleMaterial() const;
        uint32_t getMeshFlags() const;
        // The world height of the surface at a local (x, z) inside the grid; false outside.
        bool getHeightAtShapePoint(float x, float z, float& height) const;

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct ActorImpl;
        HeightFieldShape() : Shape(kShapeHeightField) {}
    };

    // Over a convex mesh of the SDK, which stays in use while the shape lives.
    class ConvexShape : public Shape
    {
    public:
        ConvexMesh& getConvexMesh() const;
        uint32_t getMeshFlags() const;

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct ActorImpl;
        ConvexShape() : Shape(kShapeConvex) {}
    };

    // Over a triangle mesh of the SDK, which stays in use while the shape lives. Ray hits give
    // the triangle's index in faceID.
    class TriangleMeshShape : public Shape
    {
    public:
        TriangleMesh& getTriangleMesh() const;
        uint32_t getMeshFlags() const;

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct ActorImpl;
        TriangleMeshShape() : Shape(kShapeMesh) {}
    };

    // Where a wheel touches the ground after the last step.
    struct WheelContactData
    {
        Vec3 contactPoint;
        Vec3 contactNormal;
        Vec3 longitudalDirection;
        Vec3 lateralDirection;
        float contactForce = 0;
        float longitudalSlip = 0;
        float lateralSlip = 0;
        float contactPosition = 0; // distance from the shape's origin to the wheel's centre
        uint32_t otherShapeMaterialIndex = 0;
        Shape* otherShape = nullptr;
    };

    // The kit's wheel model, stepped with every sub-step of its scene: the suspension spring and
    // damper push the body up along the wheel's axis while the ray touches ground; the tire
    // functions give forces from the longitudinal and lateral slips, limited to what stops the
    // slip in one sub-step; motor and brake torques turn the wheel about its axle.
    class WheelShape : public Shape
    {
    public:
        void setRadius(float radius);
        float getRadius() const;
        void setSuspensionTravel(float travel);
        float getSuspensionTravel() const;
        void setSuspension(const SpringDesc& spring);
        SpringDesc getSuspension() const;
        void setLongitudalTireForceFunction(const TireFunctionDesc& function);
        TireFunctionDesc getLongitudalTireForceFunction() const;
        void setLateralTireForceFunction(const TireFunctionDesc& function);
        TireFunctionDesc getLateralTireForceFunction() const;
        void setInverseWheelMass(float inverseMass);
        float getInverseWheelMass() const;
        void setWheelFlags(uint32_t flags);
        uint32_t getWheelFlags() const;
        void setMotorTorque(float torque);
        float getMotorTorque() const;
        void setBrakeTorque(float torque);
        float getBrakeTorque() const;
        void setSteerAngle(float radians);
        float getSteerAngle() const;
        // Radians per second about the axle.
        void setAxleSpeed(float speed);
        float getAxleSpeed() const;
        // The touched shape (null in the air) with the contact's data.
        Shape* getContact(WheelContactData& data) const;

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct ActorImpl;
        WheelShape() : Shape(kShapeWheel) {}
    };
}
