/*
 * Builds, changes and tears down the Bullet side of an actor. Make lays the actor, its collision
 * object, its compound and its first shape out in one pooled block; CreateShape and ReleaseShape
 * then keep the shape list and the compound's children in step. Bullet places a body by its centre
 * of mass, so the object's world transform is the actor's pose times massLocalPose, and the
 * children carry the inverse of that frame. A change of mass frame therefore has to rebuild the
 * compound. ReleaseAll destroys the parts, and Delete gives the block back.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <atomic>

namespace PhysicsKit
{
    namespace
    {
        // Undoes what CreateShape registered outside the shape: the height field's user entry, the
        // mesh's user count and the scene's wheel entry. It reaches the scene through shape.actor,
        // so the actor must still be alive, and it must run before the ShapeImpl is destroyed, as
        // those lists hold its plain pointer.
        void ForgetSharedData(ShapeImpl& shape)
        {
            // A released height field has a null impl and so no user list left to leave.
            if (shape.heightField != nullptr && shape.heightField->impl() != nullptr)
                shape.heightField->impl()->users.remove(&shape);
            shape.heightField = nullptr;
            if (shape.cookedMesh != nullptr)
                --shape.cookedMesh->impl()->users;
            shape.cookedMesh = nullptr;
            if (shape.wheel != nullptr)
                shape.actor->scene->wheels.remove(&shape);
            KitDelete(shape.wheel);
            shape.wheel = nullptr;
        }
    }

    // Only the ActorImpl and, for a body, the RotationRead are constructed here; the rooms are raw
    // addresses for the caller to build in. Without a shape, the three shape rooms are left as
    // they came in. Returns null when the pool or the block cannot be had.
    ActorImpl* ActorImpl::Make(SceneImpl& scene, bool withBody, bool withShape, ActorRooms& rooms)
    {
        // Each part on a cache line's start, the first shape's shell, Bullet shape and record
        // together: what a release reads of them fits three lines.
        const size_t line = kKitCacheLine;
        const size_t objectAt = KitRoundUp(sizeof(ActorImpl), line);
        const size_t compoundAt = objectAt + KitRoundUp(withBody ? sizeof(btRigidBody) : sizeof(btCollisionObject), line);
        const size_t shellAt = compoundAt + KitRoundUp(sizeof(KitCompoundShape), line);
        // Without a shape these rooms take no bytes, so shellAt, bulletAt, shapeAt and rotationAt
        // are all the same offset.
        const size_t bulletAt = shellAt + (withShape ? kShapeShellRoom : 0);
        const size_t shapeAt = bulletAt + (withShape ? kPrimitiveRoom : 0);
        const size_t rotationAt = shapeAt + (withShape ? KitRoundUp(sizeof(ShapeImpl)) : 0);
        // A body's last rotation read goes last, so that a static collider's block stays small.
        static_assert(alignof(RotationRead) <= 16, "the rotation read fits its room");
        const size_t size = rotationAt + (withBody ? KitRoundUp(sizeof(RotationRead)) : 0);
        // One pool for each mix of body and shape, made on first use. The size depends on those
        // two flags alone, so the size from the first call fits every later block of that pool.
        BlockPool*& pool = scene.actorBlocks[withBody][withShape];
        if (pool == nullptr)
            pool = KitNew<BlockPool>(size);
        void* chunk = nullptr;
        char* block = pool ? static_cast<char*>(pool->Alloc(chunk)) : nullptr;
        if (block == nullptr)
            return nullptr;
        // The actor sits at the block's very start, which is why Delete can hand its own pointer
        // to the pool as the block.
        ActorImpl* actor = KitNewIn<ActorImpl>(block);
        actor->pool = pool;
        actor->poolChunk = chunk;
        if (withBody)
            actor->rotationRead = KitNewIn<RotationRead>(block + rotationAt);
        rooms.object = block + objectAt;
        rooms.compound = block + compoundAt;
        if (withShape)
        {
            rooms.shell = block + shellAt;
            rooms.bullet = block + bulletAt;
            rooms.shape = block + shapeAt;
        }
        return actor;
    }

    void ActorImpl::Delete(ActorImpl* actor)
    {
        if (actor == nullptr)
            return;
        // Read before the destructor runs, because both live inside the object that it ends.
        BlockPool* pool = actor->pool;
        void* chunk = actor->poolChunk;
        KitDestroy(actor);
        pool->Free(actor, chunk);
    }

    // The count starts at 0 and the result is one more than the old value, so the first stamp is 1
    // and 0 stays free to mean a released actor. Relaxed order is enough: stamps have to be unique
    // across threads, but they order no other data.
    uint64_t NextPoseStamp()
    {
        static std::atomic<uint64_t> s_Stamp { 0 };
        return s_Stamp.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    void ActorImpl::SetActorPose(const btTransform& pose)
    {
        poseStamp = NextPoseStamp();
        // With the mass frame at (0, 1, 0) and an unrotated pose at (5, 0, 0), the body goes to
        // (5, 1, 0).
        const btTransform bodyPose = pose * massLocalPose;
        object->setWorldTransform(bodyPose);
        // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
        // an old one here would turn the teleport into a burst of speed.
        object->setInterpolationWorldTransform(bodyPose);
        hasTarget = false;
        // Without a broad phase handle the object is not in the world and has no box to update.
        if (object->getBroadphaseHandle())
            scene->world->updateSingleAabb(object);
    }

    // Moves the centre of mass inside the actor while the actor stays where it is. If the frame
    // goes from identity to (0, 1, 0) with the actor at (5, 0, 0), the body moves to (5, 1, 0) and
    // a shape at the actor's origin becomes a child at (0, -1, 0), so it is still at (5, 0, 0) in
    // the world.
    void ActorImpl::SetMassFrame(const btTransform& frame)
    {
        // Both poses must be worked out with the old frame, before SetMassLocalPose replaces it.
        const btTransform pose = ActorPose();
        const btTransform interpolation = object->getInterpolationWorldTransform() * massLocalPose.inverse();
        SetMassLocalPose(frame);
        object->setWorldTransform(pose * frame);
        object->setInterpolationWorldTransform(interpolation * frame);
        RebuildCompound();
        ApplyMassProperties();
    }

    void ActorImpl::RebuildCompound()
    {
        // Bullet fills a removed child's place with the last one, so taking them from the end
        // moves nothing.
        while (compound->getNumChildShapes() > 0)
            compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
        const btTransform toBody = massLocalPose.inverse();
        for (int i = 0; i < shapes.size(); ++i)
        {
            ShapeImpl& s = *shapes[i]->impl();
            // The body's transform multiplies this one, so massLocalPose cancels out and leaves
            // pose * localPose * bulletOffset. Children are added in list order, so child i
            // belongs to shapes[i].
            compound->addChildShape(toBody * s.localPose * s.bulletOffset, s.bullet);
        }
        // Adding a child only widens the compound's box; this lets it shrink after a shape has
        // gone.
        compound->recalculateLocalAabb();
        KIT_ASSERT(compound->getNumChildShapes() == shapes.size());
        if (object && object->getBroadphaseHandle())
        {
            // Cached pairs hold collision data made for the old children, so they are dropped and
            // found again.
            scene->broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), scene->dispatcher);
            scene->world->updateSingleAabb(object);
        }
    }

    void ActorImpl::ApplyMassProperties()
    {
        if (body == nullptr)
            return;
        // Bullet wants zero mass for a kinematic body. The mass and inertia fields keep their
        // values, so they return when the body becomes dynamic again.
        if (IsKinematic())
            body->setMassProps(0, btVector3(0, 0, 0));
        else
            body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
    }

    void ActorImpl::ApplyBodyFlags()
    {
        if (body == nullptr)
            return;
        const bool noGravity = (bodyFlags & kBodyDisableGravity) != 0;
        int rbFlags = body->getFlags();
        // This flag keeps the world from putting its own gravity back on the body.
        rbFlags = noGravity ? (rbFlags | BT_DISABLE_WORLD_GRAVITY) : (rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
        body->setFlags(rbFlags);
        body->setGravity(noGravity ? btVector3(0, 0, 0) : ToBt(scene->gravity));
        // A factor of 0 stops motion along that axis: with X and Z frozen it is (0, 1, 0).
        body->setLinearFactor(btVector3((bodyFlags & kBodyFrozenPosX) ? 0 : 1, (bodyFlags & kBodyFrozenPosY) ? 0 : 1,
            (bodyFlags & kBodyFrozenPosZ) ? 0 : 1));
        body->setAngularFactor(btVector3((bodyFlags & kBodyFrozenRotX) ? 0 : 1, (bodyFlags & kBodyFrozenRotY) ? 0 : 1,
            (bodyFlags & kBodyFrozenRotZ) ? 0 : 1));
        const bool wasKinematic = body->isKinematicObject();
        // Bullet's flag still tells the old kind and IsKinematic the new one; the steps below are
        // for a change of kind only.
        if (wasKinematic == IsKinematic())
            return;
        int collisionFlags = body->getCollisionFlags();
        if (IsKinematic())
        {
            body->setCollisionFlags(collisionFlags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->forceActivationState(DISABLE_DEACTIVATION);
        }
        else
        {
            body->setCollisionFlags(collisionFlags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Forced, because a plain setActivationState does not leave DISABLE_DEACTIVATION.
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
            hasTarget = false;
        }
        // Must come before the body is added again: the mass sets Bullet's static flag, which
        // addRigidBody reads when it picks the collision group.
        ApplyMassProperties();
        // The broad phase chose this body's pairs by its old kind: add it afresh.
        if (body->getBroadphaseHandle())
        {
            scene->world->removeRigidBody(body);
            scene->world->addRigidBody(body);
            // addRigidBody may have given the body the world's gravity, so the scene's value is
            // set again.
            body->setGravity(noGravity ? btVector3(0, 0, 0) : ToBt(scene->gravity));
        }
    }

    namespace
    {
        template <class T>
        T* NewShell(const ActorRooms* rooms)
        {
            static_assert(sizeof(T) <= kShapeShellRoom, "every shell fits the room");
            return rooms != nullptr ? KitNewIn<T>(rooms->shell) : KitNew<T>();
        }
    }

    // Pass rooms for one shape only, since a second would be built over the first; with null the
    // parts are allocated one by one. Each refusal comes before anything is allocated or
    // registered, so returning null leaves nothing to undo.
    Shape* ActorImpl::CreateShape(const ShapeDesc& desc, const ActorRooms* rooms)
    {
        if (!desc.isValid())
        {
            KIT_BAD_PARAM("createShape: invalid shape descriptor");
            return nullptr;
        }
        Shape* shape = nullptr;
        // The meaning depends on the type: a sphere uses x alone, and a capsule of radius 0.5,
        // height 2 and flags 1 gives (0.5, 2, 1).
        Vec3 dimensions;
        switch (desc.type)
        {
            case kShapeBox:
                shape = NewShell<BoxShape>(rooms);
                dimensions = static_cast<const BoxShapeDesc&>(desc).dimensions;
                break;
            case kShapeSphere:
                shape = NewShell<SphereShape>(rooms);
                dimensions.x = static_cast<const SphereShapeDesc&>(desc).radius;
                break;
            case kShapeCapsule:
            {
                const CapsuleShapeDesc& capsule = static_cast<const CapsuleShapeDesc&>(desc);
                shape = NewShell<CapsuleShape>(rooms);
                dimensions = Vec3(capsule.radius, capsule.height, float(capsule.flags));
                break;
            }
            case kShapeHeightField:
            {
                const HeightFieldShapeDesc& field = static_cast<const HeightFieldShapeDesc&>(desc);
                // Static actors, which have no body, and kinematic ones pass.
                if (body != nullptr && !IsKinematic())
                {
                    KIT_BAD_PARAM("createShape: a height field cannot move with a dynamic body");
                    return nullptr;
                }
                if (field.heightField->impl() == nullptr)
                {
                    KIT_BAD_PARAM("createShape: the height field was released");
                    return nullptr;
                }
                shape = NewShell<HeightFieldShape>(rooms);
                dimensions = Vec3(field.rowScale, field.heightScale, field.columnScale);
                break;
            }
            case kShapeConvex:
                shape = NewShell<ConvexShape>(rooms);
                break;
            case kShapeWheel:
                shape = NewShell<WheelShape>(rooms);
                break;
            case kShapeMesh:
                if (body != nullptr && !IsKinematic())
                {
                    KIT_BAD_PARAM("createShape: a triangle mesh cannot move with a dynamic body");
                    return nullptr;
                }
                shape = NewShell<TriangleMeshShape>(rooms);
                break;
            default:
                KIT_BAD_PARAM("createShape: unknown shape type %d", int(desc.type));
                return nullptr;
        }
        ShapeImpl* s = rooms != nullptr ? KitNewIn<ShapeImpl>(rooms->shape) : KitNew<ShapeImpl>();
        if (rooms != nullptr)
            s->bulletRoom = rooms->bullet;
        shape->m_Impl = s;
        shape->m_Actor = owner;
        shape->userData = desc.userData;
        s->owner = shape;
        s->actor = this;
        s->id = scene->nextId++;
        s->flags = desc.shapeFlags;
        s->group = desc.group;
        s->material = desc.materialIndex;
        s->localPose = ToBt(desc.localPose);
        s->dimensions = dimensions;
        if (const HeightFieldShape* field = shape->isHeightField())
        {
            (void)field;
            const HeightFieldShapeDesc& fieldDesc = static_cast<const HeightFieldShapeDesc&>(desc);
            s->heightField = fieldDesc.heightField;
            s->materialIndexHighBits = fieldDesc.materialIndexHighBits;
            s->holeMaterial = fieldDesc.holeMaterial;
            s->meshFlags = fieldDesc.meshFlags;
            s->heightField->impl()->users.push_back(s);
        }
        if (desc.type == kShapeConvex)
        {
            const ConvexShapeDesc& convex = static_cast<const ConvexShapeDesc&>(desc);
            s->cookedMesh = convex.meshData;
            s->meshFlags = convex.meshFlags;
        }
        else if (desc.type == kShapeMesh)
        {
            const TriangleMeshShapeDesc& mesh = static_cast<const TriangleMeshShapeDesc&>(desc);
            s->cookedMesh = mesh.meshData;
            s->meshFlags = mesh.meshFlags;
        }
        // Counts shapes, not actors: two shapes on one mesh add 2, and ForgetSharedData takes each
        // off again.
        if (s->cookedMesh != nullptr)
            ++s->cookedMesh->impl()->users;
        if (desc.type == kShapeWheel)
        {
            s->wheel = KitNew<WheelImpl>(static_cast<const WheelShapeDesc&>(desc));
            scene->wheels.push_back(s);
        }
        // Build takes no arguments, so everything it needs from the descriptor must be in s by
        // now.
        s->Build();
        shapes.push_back(shape);
        shape->setCCDSkeleton(desc.ccdSkeleton);
        return shape;
    }

    // The shape must belong to this actor. Its impl and Bullet shape go at once, but the shell
    // stays in releasedShapes until ReleaseAll, so a pointer the caller still holds finds a null
    // m_Impl instead of freed memory.
    void ActorImpl::ReleaseShape(Shape& shape)
    {
        const int index = shapes.findLinearSearch(&shape);
        ShapeImpl* s = shape.m_Impl;
        scene->ForgetShape(*s);
        ForgetSharedData(*s);
        // Closes the gap without changing the order: releasing A from A, B, C leaves B, C.
        for (int i = index; i + 1 < shapes.size(); ++i)
            shapes[i] = shapes[i + 1];
        shapes.pop_back();
        // The compound must let go of the Bullet shape before it is freed below.
        RebuildCompound();
        s->FreeBullet(s->bullet);
        Destroy(s);
        shape.m_Impl = nullptr;
        releasedShapes.push_back(&shape);
    }

    // Whatever points goes before what it points at: the object before its compound, the compound
    // before the child shapes.
    void ActorImpl::ReleaseAll()
    {
        // With a body, object and body are the same thing, so it is destroyed once, as its full
        // type.
        if (body)
            Destroy(body);
        else
            Destroy(object);
        object = nullptr;
        body = nullptr;
        Destroy(compound);
        compound = nullptr;
        for (int i = 0; i < shapes.size(); ++i)
        {
            ShapeImpl* s = shapes[i]->m_Impl;
            ForgetSharedData(*s);
            s->FreeBullet(s->bullet);
            Destroy(s);
            Destroy(shapes[i]);
        }
        // These lost their impl in ReleaseShape; the shell is all that is left.
        for (int i = 0; i < releasedShapes.size(); ++i)
            Destroy(releasedShapes[i]);
        shapes.clear();
        releasedShapes.clear();
    }
}
