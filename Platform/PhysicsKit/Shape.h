#pragma once

#include "Platform/PhysicsKit/Descriptors.h"
#include "Platform/PhysicsKit/UserCallbacks.h"

namespace PhysicsKit
{
    class Actor;
    class BoxShape;
    class SphereShape;
    class CapsuleShape;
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
}
