/*
 * Moves an upright capsule through a scene by sweeping it in steps instead of letting the
 * simulation push it. A move lifts the capsule, slides it sideways and drops it again, and each
 * stage asks for the nearest blocking surface, reports it and advances by the free distance. The
 * controller's own position is the one moves start from; the kinematic actor is placed there
 * afterwards. The capsule's size lives in the description, used by the sweeps and copied to the
 * actor's shape. A manager owns the controllers and gets their memory from the caller's allocator.
 */
#include "Platform/PhysicsKit/Controller.h"

#include "Platform/PhysicsKit/KitInternal.h"

#include <cmath>
#include <cstring>
#include <new>

namespace PhysicsKit
{
    namespace
    {
        const int kMaxSlides = 4;
        // Lengths below this count as zero, which also keeps the divisions by a length away from
        // zero.
        const float kTiny = 1e-6f;

        Vec3 Add(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
        Vec3 Scale(const Vec3& a, float s) { return Vec3(a.x * s, a.y * s, a.z * s); }
        float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
        Vec3 ToFloat(const ExtendedVec3& v) { return Vec3(float(v.x), float(v.y), float(v.z)); }
        ExtendedVec3 ToDouble(const Vec3& v) { return ExtendedVec3(v.x, v.y, v.z); }
        bool Finite(const ExtendedVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    }

    // Filled in only when a sweep returns true; after a miss the old contents remain.
    struct Controller::SweepHit
    {
        Shape* shape = nullptr;
        float distance = 0; // how far the capsule may go, skin kept
        Vec3 point;
        Vec3 normal;
    };

    // The loop is needed because an infinite radius or height would pass the comparisons below.
    // Radius and height must be above zero, while the other three values may be zero.
    bool CapsuleControllerDesc::isValid() const
    {
        const float values[] = { slopeLimit, skinWidth, stepOffset, radius, height };
        for (float v : values)
            if (!IsFinite(v))
                return false;
        return Finite(position) && slopeLimit >= 0 && skinWidth >= 0 && stepOffset >= 0 && radius > 0 && height > 0;
    }

    // Finds the nearest surface that opposes the motion. It returns false when nothing blocks, and
    // also for a motion too short to sweep or an actor without an implementation.
    bool Controller::Sweep(const Vec3& from, const Vec3& motion, uint32_t groups, SweepHit& hit) const
    {
        const float length = Length(motion);
        ActorImpl* own = m_Actor != nullptr ? m_Actor->impl() : nullptr;
        if (length < kTiny || own == nullptr)
            return false;
        btCapsuleShape capsule(m_Desc.radius, m_Desc.height);
        btAlignedObjectArray<SweepQueryHit> found;
        // Swept a skin further, so the capsule stops a skin short of what it meets.
        const float reach = length + m_Desc.skinWidth;
        const Vec3 cast = Scale(motion, reach / length);
        SweepConvexShape(*own->scene, capsule, btTransform(btQuaternion::getIdentity(), ToBt(from)), ToBt(cast),
            kStaticShapes | kDynamicShapes, groups, own, found);
        int best = -1;
        for (int i = 0; i < found.size(); ++i)
        {
            const SweepQueryHit& h = found[i];
            if (h.hitShape == nullptr || h.hitShape->impl() == nullptr || h.hitShape->impl()->IsTrigger())
                continue;
            // Surfaces the capsule moves away from do not stop it.
            if (Dot(h.normal, motion) >= 0)
                continue;
            if (best < 0 || h.t < found[best].t)
                best = i;
        }
        if (best < 0)
            return false;
        hit.shape = found[best].hitShape;
        hit.point = found[best].point;
        hit.normal = found[best].normal;
        // The hit fraction refers to the lengthened sweep, so it is scaled by that before the skin
        // comes off. With length 1, skin 0.1 and fraction 0.5 the capsule may go 0.55 - 0.1 =
        // 0.45. A surface already within the skin gives 0, never a step backwards.
        hit.distance = btMin(length, btMax(0.0f, found[best].t * reach - m_Desc.skinWidth));
        return true;
    }

    // The capsule rounds off edges: the surface just past the contact, seen from above, tells
    // a step's top from a slope.
    bool Controller::WalkableBelow(const SweepHit& hit, const Vec3& side) const
    {
        const float length = Length(side);
        if (hit.shape == nullptr || length < kTiny)
            return false;
        Ray probe;
        // The ray starts 0.02 past the contact in the walking direction and 0.1 above it. At 0.2
        // long it finds tops from 0.1 above to 0.1 below the contact height, on the hit shape
        // alone.
        probe.orig = Add(Add(hit.point, Scale(side, 0.02f / length)), Vec3(0, 0.1f, 0));
        probe.dir = Vec3(0, -1, 0);
        RaycastHit below;
        // The slope limit is compared with the normal's y, so it is the cosine of the steepest
        // walkable angle: 0.707 allows about 45 degrees.
        return hit.shape->raycast(probe, 0.2f, 0, below, true) && below.worldNormal.y >= m_Desc.slopeLimit;
    }

    // Calls back once per shape and move while the list has room, also across the second attempt
    // of a constrained climb. The callback runs in the middle of the move, when the stored
    // position is still the starting one.
    void Controller::Report(const SweepHit& hit, const Vec3& motion)
    {
        for (int i = 0; i < m_ReportedCount; ++i)
            if (m_Reported[i] == hit.shape)
                return;
        if (m_ReportedCount < int(sizeof(m_Reported) / sizeof(m_Reported[0])))
            m_Reported[m_ReportedCount++] = hit.shape;
        if (m_Desc.callback == nullptr)
            return;
        const float length = Length(motion);
        ControllerShapeHit report;
        report.controller = this;
        report.shape = hit.shape;
        report.worldPos = ToDouble(hit.point);
        report.worldNormal = hit.normal;
        report.dir = length > kTiny ? Scale(motion, 1.0f / length) : Vec3();
        report.length = length;
        m_Desc.callback->onShapeHit(report);
    }

    // Advances up to the obstacle, turns what is left of the motion along the surface and sweeps
    // again. Motion still left after the last slide is dropped. The result is true once anything
    // blocked the way, even if a later slide ran free.
    bool Controller::SlideSides(Vec3& position, Vec3 motion, uint32_t groups, float minDist)
    {
        bool blocked = false;
        for (int i = 0; i < kMaxSlides; ++i)
        {
            const float length = Length(motion);
            if (length <= btMax(minDist, kTiny))
                break;
            SweepHit hit;
            if (!Sweep(position, motion, groups, hit))
            {
                position = Add(position, motion);
                break;
            }
            blocked = true;
            Report(hit, motion);
            position = Add(position, Scale(motion, hit.distance / length));
            Vec3 rest = Scale(motion, 1.0f - hit.distance / length);
            Vec3 n = hit.normal;
            if (n.y < m_Desc.slopeLimit)
            {
                // Too steep to walk: a wall, slid along sideways only.
                n.y = 0;
                const float nl = Length(n);
                // The normal was vertical, so there is no sideways direction to slide along.
                if (nl < kTiny)
                    break;
                n = Scale(n, 1.0f / nl);
                rest.y = 0;
            }
            // Takes out the part going into the surface. On a walkable slope with normal (-0.6,
            // 0.8, 0), a rest of (1, 0, 0) becomes (0.64, 0.48, 0), which climbs it; a wall keeps
            // y at zero.
            motion = Add(rest, Scale(n, -Dot(rest, n)));
        }
        return blocked;
    }

    // The collision flags are cleared before the checks, so a rejected call reports no contact and
    // leaves the position alone. The minimum distance applies to the sideways part only.
    void Controller::move(const Vec3& disp, uint32_t activeGroups, float minDist, uint32_t& collisionFlags, float, const void*)
    {
        collisionFlags = 0;
        m_ReportedCount = 0;
        if (m_Actor == nullptr || m_Actor->impl() == nullptr || !IsFinite(disp))
            return;
        const Vec3 start = ToFloat(m_Position);
        const Vec3 side(disp.x, 0, disp.z);
        const float up = btMax(disp.y, 0.0f), down = btMax(-disp.y, 0.0f);
        const bool walks = Length(side) > kTiny;
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            // Constrained climbing tries a step first and, when it lands on a slope too steep,
            // walks again without it.
            const float step = walks && attempt == 0 ? m_Desc.stepOffset : 0.0f;
            uint32_t flags = 0;
            Vec3 position = start;
            SweepHit hit;
            const Vec3 lift(0, up + step, 0);
            float lifted = lift.y;
            if (lift.y > kTiny && Sweep(position, lift, activeGroups, hit))
            {
                Report(hit, lift);
                lifted = hit.distance;
                // A ceiling met only by the step's lift is not an upward collision for the caller,
                // though its shape is still reported.
                if (up > 0)
                    flags |= kCollisionUp;
            }
            position.y += lifted;
            if (walks && SlideSides(position, side, activeGroups, minDist))
                flags |= kCollisionSides;
            // Takes back only as much of the step as the lift achieved. With a step of 0.5 and
            // 0.05 of downward motion the drop is 0.55; if a ceiling stopped the lift at 0.2, it
            // is 0.25.
            const Vec3 drop(0, -(btMin(lifted, step) + down), 0);
            bool steep = false;
            if (-drop.y > kTiny)
            {
                if (Sweep(position, drop, activeGroups, hit))
                {
                    Report(hit, drop);
                    position.y -= hit.distance;
                    flags |= kCollisionDown;
                    steep = hit.normal.y < m_Desc.slopeLimit && !WalkableBelow(hit, side);
                }
                else
                    position.y += drop.y;
            }
            // Nothing has been stored yet, so this attempt is simply forgotten. The second attempt
            // has no step and therefore always reaches the store below.
            if (steep && step > 0 && m_Desc.climbingMode == kClimbingConstrained && position.y > start.y + kTiny)
                continue;
            collisionFlags = flags;
            m_Position = ToDouble(position);
            break;
        }
        m_Actor->setGlobalPosition(ToFloat(m_Position));
        m_Actor->moveGlobalPosition(ToFloat(m_Position));
    }

    // Teleports without a sweep, so nothing checks whether the capsule overlaps something there. A
    // position that is not finite is refused and the old one stays.
    bool Controller::setPosition(const ExtendedVec3& position)
    {
        if (!Finite(position) || m_Actor == nullptr)
            return false;
        m_Position = position;
        m_Actor->setGlobalPosition(ToFloat(position));
        m_Actor->moveGlobalPosition(ToFloat(position));
        return true;
    }

    void Controller::setStepOffset(float offset)
    {
        if (IsFinite(offset) && offset >= 0)
            m_Desc.stepOffset = offset;
    }

    void Controller::setCollision(bool enabled)
    {
        if (m_Actor == nullptr)
            return;
        if (enabled)
            m_Actor->clearActorFlag(kActorDisableCollision);
        else
            m_Actor->raiseActorFlag(kActorDisableCollision);
    }

    // Keeps the actor's first shape in line with the description, from which each sweep builds its
    // own capsule. Changing one without the other would make the controller move with a different
    // size than the scene sees.
    void Controller::ApplyShape()
    {
        if (m_Actor == nullptr || m_Actor->getNbShapes() == 0)
            return;
        if (CapsuleShape* capsule = m_Actor->getShapes()[0]->isCapsule())
        {
            capsule->setRadius(m_Desc.radius);
            capsule->setHeight(m_Desc.height);
        }
    }

    bool Controller::setRadius(float radius)
    {
        if (!IsFinite(radius) || radius <= 0)
            return false;
        m_Desc.radius = radius;
        ApplyShape();
        return true;
    }

    // The position is the capsule's centre and stays put, so growing by 0.4 moves each end out by
    // 0.2. A caller who wants the feet to stay must move the controller as well.
    bool Controller::setHeight(float height)
    {
        if (!IsFinite(height) || height <= 0)
            return false;
        m_Desc.height = height;
        ApplyShape();
        return true;
    }

    Controller* ControllerManager::createController(Scene* scene, const CapsuleControllerDesc& desc)
    {
        if (scene == nullptr || scene->impl() == nullptr || !desc.isValid())
            return nullptr;
        // Room in the list is made first, so that nothing has to be undone if it fails; a later
        // failure leaves just spare capacity.
        if (m_Count == m_Capacity)
        {
            const uint32_t capacity = m_Capacity == 0 ? 8 : m_Capacity * 2;
            void* grown = m_Allocator->realloc(m_Controllers, capacity * sizeof(Controller*));
            if (grown == nullptr)
                return nullptr;
            m_Controllers = static_cast<Controller**>(grown);
            m_Capacity = capacity;
        }
        CapsuleShapeDesc capsule;
        capsule.radius = desc.radius;
        capsule.height = desc.height;
        BodyDesc body;
        body.flags = kBodyKinematic;
        body.mass = 1;
        body.massSpaceInertia = Vec3(1, 1, 1);
        ActorDesc actorDesc;
        actorDesc.body = &body;
        actorDesc.globalPose.t = ToFloat(desc.position);
        actorDesc.addShape(capsule);
        Actor* actor = scene->createActor(actorDesc);
        if (actor == nullptr)
            return nullptr;
        void* memory = m_Allocator->malloc(sizeof(Controller));
        if (memory == nullptr)
        {
            // The actor already exists in the scene and no controller will own it, so it goes back
            // here.
            scene->releaseActor(*actor);
            return nullptr;
        }
        Controller* controller = new (memory) Controller();
        controller->m_Manager = this;
        controller->m_Scene = scene;
        controller->m_Actor = actor;
        controller->m_Desc = desc;
        controller->m_Position = desc.position;
        controller->userData = desc.userData;
        m_Controllers[m_Count++] = controller;
        return controller;
    }

    // A controller that is not in this manager's list is left untouched. The others keep their
    // creation order.
    void ControllerManager::releaseController(Controller& controller)
    {
        uint32_t index = 0;
        while (index < m_Count && m_Controllers[index] != &controller)
            ++index;
        if (index == m_Count)
            return;
        for (uint32_t i = index; i + 1 < m_Count; ++i)
            m_Controllers[i] = m_Controllers[i + 1];
        --m_Count;
        // The actor is handed back only while it and its scene still have their implementations.
        if (controller.m_Actor != nullptr && controller.m_Actor->impl() != nullptr && controller.m_Scene->impl() != nullptr)
            controller.m_Scene->releaseActor(*controller.m_Actor);
        controller.~Controller();
        m_Allocator->free(&controller);
    }

    // Each release shortens the list, which ends the loop; going from the end means no entries
    // need shifting.
    void ControllerManager::purgeControllers()
    {
        while (m_Count > 0)
            releaseController(*m_Controllers[m_Count - 1]);
    }

    // The manager keeps the allocator's pointer and uses it until its own release, so the
    // allocator must outlive it.
    ControllerManager* CreateControllerManager(UserAllocator* allocator)
    {
        if (allocator == nullptr)
            return nullptr;
        void* memory = allocator->malloc(sizeof(ControllerManager));
        if (memory == nullptr)
            return nullptr;
        ControllerManager* manager = new (memory) ControllerManager();
        manager->m_Allocator = allocator;
        return manager;
    }

    void ReleaseControllerManager(ControllerManager& manager)
    {
        // Controllers go first, since releasing them needs both the list and the allocator.
        manager.purgeControllers();
        // Copied out because the manager's members may not be read after its destructor, yet its
        // memory still has to be freed.
        UserAllocator* allocator = manager.m_Allocator;
        allocator->free(manager.m_Controllers);
        manager.~ControllerManager();
        allocator->free(&manager);
    }
}
