#pragma once

#include "Platform/PhysicsKit/PhysicsKitTypes.h"
#include "Platform/PhysicsKit/UserCallbacks.h"

// Capsule character controllers: a capsule moved by sweeps through a scene, sliding along what
// it meets, climbing steps and refusing steep slopes. Each has a kinematic actor whose first
// shape is the capsule. The controller library allocates only through its manager's allocator.
namespace PhysicsKit
{
    class Actor;
    class Scene;
    class Shape;
    class Controller;
    class ControllerManager;

    struct ExtendedVec3
    {
        double x = 0, y = 0, z = 0;
        ExtendedVec3() = default;
        ExtendedVec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    };

    enum ControllerCollisionFlag
    {
        kCollisionSides = 1,
        kCollisionUp = 2,
        kCollisionDown = 4,
    };

    enum ControllerAction
    {
        kActionNone = 0,
        kActionPush = 1,
    };

    enum ControllerInteraction
    {
        kInteractionInclude = 0,
        kInteractionExclude = 1,
        kInteractionUseFilter = 2,
    };

    enum ClimbingMode
    {
        kClimbingEasy = 0,
        kClimbingConstrained = 1,
    };

    struct ControllerShapeHit
    {
        Controller* controller = nullptr;
        Shape* shape = nullptr;
        ExtendedVec3 worldPos;
        Vec3 worldNormal;
        Vec3 dir;
        float length = 0;
    };

    struct ControllersHit
    {
        Controller* controller = nullptr;
        Controller* other = nullptr;
    };

    class UserControllerHitReport
    {
    public:
        virtual ~UserControllerHitReport() = default;
        virtual ControllerAction onShapeHit(const ControllerShapeHit& hit) = 0;
        virtual ControllerAction onControllerHit(const ControllersHit& hit) = 0;
    };

    // Up is the y axis; height is the length between the cap centres.
    struct CapsuleControllerDesc
    {
        ExtendedVec3 position;
        float slopeLimit = 0.707f; // cosine of the steepest walkable slope
        float skinWidth = 0.1f;
        float stepOffset = 0.5f;
        UserControllerHitReport* callback = nullptr;
        int interactionFlag = kInteractionInclude;
        void* userData = nullptr;
        float radius = 0;
        float height = 0;
        int climbingMode = kClimbingEasy;

        bool isValid() const;
    };

    class Controller
    {
    public:
        // Moves by disp against shapes of activeGroups; flags get ControllerCollisionFlag bits.
        void move(const Vec3& disp, uint32_t activeGroups, float minDist, uint32_t& collisionFlags, float sharpness = 1.0f,
            const void* groupsMask = nullptr);
        bool setPosition(const ExtendedVec3& position);
        const ExtendedVec3& getPosition() const { return m_Position; }
        const ExtendedVec3& getFilteredPosition() const { return m_Position; }
        const ExtendedVec3& getDebugPosition() const { return m_Position; }
        Actor* getActor() const { return m_Actor; }
        void setStepOffset(float offset);
        float getStepOffset() const { return m_Desc.stepOffset; }
        void setCollision(bool enabled);
        // Nothing of the scene is cached between moves.
        void reportSceneChanged() {}
        bool setRadius(float radius);
        float getRadius() const { return m_Desc.radius; }
        bool setHeight(float height);
        float getHeight() const { return m_Desc.height; }
        float getSkinWidth() const { return m_Desc.skinWidth; }
        float getSlopeLimit() const { return m_Desc.slopeLimit; }

        void* userData = nullptr;

    private:
        friend class ControllerManager;
        struct SweepHit;
        Controller() = default;
        bool Sweep(const Vec3& from, const Vec3& motion, uint32_t groups, SweepHit& hit) const;
        void Report(const SweepHit& hit, const Vec3& motion);
        bool WalkableBelow(const SweepHit& hit, const Vec3& side) const;
        // Slides along what the side motion meets; true when something was hit.
        bool SlideSides(Vec3& position, Vec3 motion, uint32_t groups, float minDist);
        void ApplyShape();

        ControllerManager* m_Manager = nullptr;
        Scene* m_Scene = nullptr;
        Actor* m_Actor = nullptr;
        CapsuleControllerDesc m_Desc;
        ExtendedVec3 m_Position;
        // The shapes already reported during the current move.
        Shape* m_Reported[16] = {};
        int m_ReportedCount = 0;
    };

    class ControllerManager
    {
    public:
        // Null for a refused description (nothing is reported).
        Controller* createController(Scene* scene, const CapsuleControllerDesc& desc);
        void releaseController(Controller& controller);
        uint32_t getNbControllers() const { return m_Count; }
        Controller* getController(uint32_t index) const { return index < m_Count ? m_Controllers[index] : nullptr; }
        void purgeControllers();
        UserAllocator& getAllocator() const { return *m_Allocator; }

    private:
        friend ControllerManager* CreateControllerManager(UserAllocator* allocator);
        friend void ReleaseControllerManager(ControllerManager& manager);
        ControllerManager() = default;
        UserAllocator* m_Allocator = nullptr;
        Controller** m_Controllers = nullptr;
        uint32_t m_Count = 0;
        uint32_t m_Capacity = 0;
    };

    ControllerManager* CreateControllerManager(UserAllocator* allocator);
    // Releases the remaining controllers too.
    void ReleaseControllerManager(ControllerManager& manager);
}
