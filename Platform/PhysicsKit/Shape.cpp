/*
 * Builds a Bullet collision shape from the data a kit shape holds and serves the calls made on it:
 * poses, flags, material, sizes, bounds, ray and overlap tests. The kit's data in ShapeImpl leads
 * and the Bullet shape follows from it. A new size goes through Rebuild, which makes a fresh
 * Bullet shape, puts it into the actor's compound and frees the old one last; a new local pose
 * only moves the compound's child. Calls guarded by SHAPE_LIVE report an error and return a
 * neutral value once the shape is released.
 */
#include "Platform/PhysicsKit/KitInternal.h"

namespace PhysicsKit
{
    bool RayTestShape(const ShapeImpl& shape, const btVector3& from, const btVector3& to, float& fraction, btVector3& normal, int& triangle);
    void FillMeshFace(const ShapeImpl& shape, int triangle, RaycastHit& hit);
    btCollisionShape* BuildHeightFieldShape(ShapeImpl& s);

    // Overwrites bullet without freeing what it held, so the caller sets an earlier shape aside
    // first and enters with null: the null test at the end is what reports that no shape was made.
    bool ShapeImpl::Build()
    {
        // Bullet gets a tiny size where ours is zero; the kit keeps the given dimensions.
        const float minimum = 1e-5f;
        switch (owner->getType())
        {
            case kShapeBox:
                // Half extents, with a larger minimum than the round shapes: a flat box of (0, 2,
                // 3) reaches Bullet as (0.0001, 2, 3), while getDimensions still gives the zero.
                bullet = NewBullet<btBoxShape>(btVector3(btMax(dimensions.x, 1e-4f), btMax(dimensions.y, 1e-4f), btMax(dimensions.z, 1e-4f)));
                break;
            case kShapeSphere:
                bullet = NewBullet<btSphereShape>(btMax(dimensions.x, minimum));
                break;
            case kShapeCapsule:
                // Bullet's capsule height is the distance between the two cap centres: radius 0.5
                // with height 1 stands 2 high overall. Height 0 is allowed and leaves a ball.
                bullet = NewBullet<btCapsuleShape>(btMax(dimensions.x, minimum), btMax(dimensions.y, 0.0f));
                break;
            case kShapeHeightField:
                bullet = BuildHeightFieldShape(*this);
                break;
            case kShapeConvex:
            {
                // A hull of its own over the mesh's points: each shape carries its own user pointer.
                const CookedMeshImpl& mesh = *cookedMesh->impl();
                // Bullet copies the points, stepping by the size of Vec3. Taking the first
                // vertex's address requires a mesh with at least one vertex.
                btConvexHullShape* hull = KitNew<btConvexHullShape>(&mesh.vertices[0].x, mesh.vertices.size(), int(sizeof(Vec3)));
                hull->setMargin(0.01f);
                bullet = hull;
                break;
            }
            case kShapeMesh:
                // A thin wrapper at unit scale: shapes over the same mesh share its triangles and
                // tree, yet each has a Bullet object to hold its own user pointer.
                bullet = KitNew<btScaledBvhTriangleMeshShape>(cookedMesh->impl()->triangleShape, btVector3(1, 1, 1));
                break;
            case kShapeWheel:
                // The wheel meets the ground by its ray alone.
                bullet = KitNew<btEmptyShape>();
                break;
        }
        if (bullet == nullptr)
            return false;
        // Leads from a Bullet shape back to the kit's shape.
        bullet->setUserPointer(this);
        return true;
    }

    // Takes null as well. The address tells how the shape was stored: one inside bulletRoom is
    // destroyed in place and the room marked empty, any other is deleted.
    void ShapeImpl::FreeBullet(btCollisionShape* shape)
    {
        if (shape == nullptr)
            return;
        if (shape == bulletRoom)
        {
            KitDestroy(shape);
            bulletInRoom = false;
        }
        else
            KitDelete(shape);
    }

    // The pose as the user sees it, without bulletOffset, which belongs to the Bullet child alone.
    btTransform ShapeImpl::WorldTransform() const
    {
        return actor->ActorPose() * localPose;
    }

    void ShapeImpl::WorldAabb(btVector3& min, btVector3& max) const
    {
        bullet->getAabb(BulletTransform(), min, max);
    }

// Must stand before the first use of m_Impl. Void methods pass an empty argument, which leaves a
// plain return.
#define SHAPE_LIVE(result)                                 \
    if (m_Impl == nullptr)                                 \
    {                                                      \
        KIT_ERROR("%s: the shape was released", __func__); \
        return result;                                     \
    }

    namespace
    {
        // The position in the actor's list doubles as the child index in the compound, so both
        // must keep the same order.
        int ShapeIndex(const ShapeImpl& s)
        {
            return s.actor->shapes.findLinearSearch(s.owner);
        }

        void Rebuild(ShapeImpl& s)
        {
            btCollisionShape* old = s.bullet;
            s.bullet = nullptr;
            s.Build();
            // The compound still points at the old shape up to this call, so freeing it any
            // earlier would leave a dangling child.
            s.actor->RebuildCompound();
            s.FreeBullet(old);
        }
    }

    // Replaces the Bullet shape after a change of dimensions or of the height field's samples.
    void RebuildShape(ShapeImpl& shape)
    {
        Rebuild(shape);
    }

    Actor& Shape::getActor() const
    {
        return *m_Actor;
    }

    void Shape::setLocalPose(const Mat34& pose)
    {
        SHAPE_LIVE();
        if (!IsFinite(pose))
        {
            KIT_BAD_PARAM("setLocalPose: the pose is not finite");
            return;
        }
        ShapeImpl& s = *m_Impl;
        s.localPose = ToBt(pose);
        // Bullet places children relative to the centre of mass, not the actor's origin. With the
        // mass frame at (0, 1, 0) and no rotation, a shape at (0, 3, 0) becomes a child at (0, 2,
        // 0), before its bulletOffset. The last argument refreshes the compound's own bounds.
        s.actor->compound->updateChildTransform(ShapeIndex(s), s.actor->massLocalPose.inverse() * s.localPose * s.bulletOffset, true);
        // Only an object in the broadphase has a box there to refresh. With a stale box, queries
        // could miss the shape at its new place.
        if (s.actor->object->getBroadphaseHandle())
            s.actor->scene->world->updateSingleAabb(s.actor->object);
    }

    Mat34 Shape::getLocalPose() const
    {
        SHAPE_LIVE(Mat34());
        return FromBt(m_Impl->localPose);
    }

    void Shape::setGlobalPose(const Mat34& pose)
    {
        SHAPE_LIVE();
        if (!IsFinite(pose))
        {
            KIT_BAD_PARAM("setGlobalPose: the pose is not finite");
            return;
        }
        // Takes the actor's pose out: with an unrotated actor at x = 5, a world x of 7 becomes a
        // local x of 2. The actor itself stays where it is.
        setLocalPose(FromBt(m_Impl->actor->ActorPose().inverse() * ToBt(pose)));
    }

    Mat34 Shape::getGlobalPose() const
    {
        SHAPE_LIVE(Mat34());
        return FromBt(m_Impl->WorldTransform());
    }

    void Shape::setGroup(uint16_t group)
    {
        SHAPE_LIVE();
        if (group >= 32)
        {
            KIT_BAD_PARAM("setGroup: shape groups lie in 0..31");
            return;
        }
        m_Impl->group = group;
    }

    uint16_t Shape::getGroup() const
    {
        SHAPE_LIVE(0);
        return m_Impl->group;
    }

    void Shape::setFlag(ShapeFlag flag, bool value)
    {
        SHAPE_LIVE();
        ShapeImpl& s = *m_Impl;
        const bool wasTrigger = s.IsTrigger();
        // The cast widens the flag before it is inverted, so the other bits survive: clearing 4
        // from 5 leaves 1.
        s.flags = value ? (s.flags | flag) : (s.flags & ~uint32_t(flag));
        // The other flags are only stored. Setting the trigger state it already has costs no
        // rebuild and drops no contacts.
        if (wasTrigger != s.IsTrigger())
        {
            // Contacts made while it was solid, or overlaps while it was a trigger, end here.
            s.actor->scene->ForgetShape(s);
            s.actor->RebuildCompound();
        }
    }

    bool Shape::getFlag(ShapeFlag flag) const
    {
        SHAPE_LIVE(false);
        return (m_Impl->flags & flag) != 0;
    }

    uint32_t Shape::getFlags() const
    {
        SHAPE_LIVE(0);
        return m_Impl->flags;
    }

    void Shape::setMaterial(uint16_t materialIndex)
    {
        SHAPE_LIVE();
        m_Impl->material = materialIndex;
    }

    uint16_t Shape::getMaterial() const
    {
        SHAPE_LIVE(0);
        return m_Impl->material;
    }

    CCDSkeleton* Shape::getCCDSkeleton() const
    {
        SHAPE_LIVE(nullptr);
        return m_Impl->skeleton;
    }

    // The shape keeps the bare pointer, and later calls for any shape of this actor read its
    // radius again, so a skeleton must outlive its use here. Null removes it.
    void Shape::setCCDSkeleton(CCDSkeleton* skeleton)
    {
        SHAPE_LIVE();
        ShapeImpl& s = *m_Impl;
        s.skeleton = skeleton;
        ActorImpl& a = *s.actor;
        if (a.body == nullptr)
            return;
        // The actor sweeps a sphere of its largest skeleton.
        float radius = 0;
        // Goes over all shapes again instead of only raising the radius, so that removing the
        // largest skeleton lowers it: of 0.3 and 0.5, clearing the second leaves 0.3.
        for (int i = 0; i < a.shapes.size(); ++i)
            if (CCDSkeleton* k = a.shapes[i]->impl()->skeleton)
                radius = btMax(radius, k->getRadius());
        a.body->setCcdSweptSphereRadius(radius);
        a.ccdMotionThreshold = radius;
    }

    void Shape::getWorldBounds(Bounds3& bounds) const
    {
        SHAPE_LIVE();
        btVector3 min, max;
        m_Impl->WorldAabb(min, max);
        bounds.min = FromBt(min);
        bounds.max = FromBt(max);
    }

    bool Shape::raycast(const Ray& ray, float maxDist, uint32_t hintFlags, RaycastHit& hit, bool firstHit) const
    {
        SHAPE_LIVE(false);
        // Written as a negated comparison so that a NaN distance is refused along with a negative
        // one.
        if (!IsFinite(ray.orig) || !IsFinite(ray.dir) || !(maxDist >= 0))
        {
            KIT_BAD_PARAM("raycast: invalid ray");
            return false;
        }
        // An endless ray is cut here, which keeps its end point finite for Bullet.
        const float length = btMin(maxDist, 1e6f);
        const btVector3 from = ToBt(ray.orig);
        const btVector3 to = from + ToBt(ray.dir) * length;
        float fraction;
        btVector3 normal;
        int triangle;
        if (!RayTestShape(*m_Impl, from, to, fraction, normal, triangle))
            return false;
        // Starts from a clean record, so no face or coordinates of an earlier hit remain. On a
        // miss the caller's record is left untouched.
        hit = RaycastHit();
        hit.shape = const_cast<Shape*>(this);
        // Counted in lengths of ray.dir, so it is a true distance only for a unit direction: a
        // fraction of 0.25 on a length of 20 gives 5.
        hit.distance = fraction * length;
        hit.worldImpact = FromBt(from + ToBt(ray.dir) * hit.distance);
        hit.worldNormal = FromBt(normal);
        hit.materialIndex = m_Impl->material;
        FillMeshFace(*m_Impl, triangle, hit);
        return true;
    }

    bool Shape::checkOverlapSphere(const Sphere& sphere) const
    {
        SHAPE_LIVE(false);
        if (!IsFinite(sphere.center) || !(sphere.radius >= 0) || !IsFinite(sphere.radius))
        {
            KIT_BAD_PARAM("checkOverlapSphere: invalid sphere");
            return false;
        }
        // Radius 0 is accepted and tests practically a point.
        btSphereShape query(btMax(sphere.radius, 1e-5f));
        return ShapeOverlap(query, btTransform(btQuaternion::getIdentity(), ToBt(sphere.center)), *m_Impl);
    }

    // These casts read m_Type alone, so they still answer after the shape is released.
    BoxShape* Shape::isBox() { return m_Type == kShapeBox ? static_cast<BoxShape*>(this) : nullptr; }
    SphereShape* Shape::isSphere() { return m_Type == kShapeSphere ? static_cast<SphereShape*>(this) : nullptr; }
    HeightFieldShape* Shape::isHeightField() { return m_Type == kShapeHeightField ? static_cast<HeightFieldShape*>(this) : nullptr; }
    CapsuleShape* Shape::isCapsule() { return m_Type == kShapeCapsule ? static_cast<CapsuleShape*>(this) : nullptr; }
    ConvexShape* Shape::isConvexMesh() { return m_Type == kShapeConvex ? static_cast<ConvexShape*>(this) : nullptr; }
    TriangleMeshShape* Shape::isTriangleMesh() { return m_Type == kShapeMesh ? static_cast<TriangleMeshShape*>(this) : nullptr; }

    // Returns a reference, so there is no neutral value to fall back on: call it only on a shape
    // that is not released.
    ConvexMesh& ConvexShape::getConvexMesh() const
    {
        return *static_cast<ConvexMesh*>(m_Impl->cookedMesh);
    }

    uint32_t ConvexShape::getMeshFlags() const
    {
        SHAPE_LIVE(0);
        return m_Impl->meshFlags;
    }

    TriangleMesh& TriangleMeshShape::getTriangleMesh() const
    {
        return *static_cast<TriangleMesh*>(m_Impl->cookedMesh);
    }

    uint32_t TriangleMeshShape::getMeshFlags() const
    {
        SHAPE_LIVE(0);
        return m_Impl->meshFlags;
    }

    namespace
    {
        // Zero passes, because Build supplies Bullet's minimum. The callers hand in their own name
        // for the message.
        bool AcceptsSize(float v, const char* what)
        {
            if (IsFinite(v) && v >= 0)
                return true;
            KitReport(kErrorInvalidParameter, __FILE__, __LINE__, "%s: the size must be finite and not negative", what);
            return false;
        }
    }

    void BoxShape::setDimensions(const Vec3& halfExtents)
    {
        SHAPE_LIVE();
        // All three are checked before one is stored, so a bad component leaves the box as it was.
        if (!AcceptsSize(halfExtents.x, __func__) || !AcceptsSize(halfExtents.y, __func__) || !AcceptsSize(halfExtents.z, __func__))
            return;
        m_Impl->dimensions = halfExtents;
        Rebuild(*m_Impl);
    }

    Vec3 BoxShape::getDimensions() const
    {
        SHAPE_LIVE(Vec3());
        return m_Impl->dimensions;
    }

    void SphereShape::setRadius(float radius)
    {
        SHAPE_LIVE();
        if (!AcceptsSize(radius, __func__))
            return;
        m_Impl->dimensions.x = radius;
        Rebuild(*m_Impl);
    }

    float SphereShape::getRadius() const
    {
        SHAPE_LIVE(0);
        return m_Impl->dimensions.x;
    }

    void CapsuleShape::setRadius(float radius)
    {
        SHAPE_LIVE();
        if (!AcceptsSize(radius, __func__))
            return;
        // A capsule packs its data into one vector: x the radius, y the height, z the flags. Each
        // setter writes its own part and rebuilds from the whole.
        m_Impl->dimensions.x = radius;
        Rebuild(*m_Impl);
    }

    float CapsuleShape::getRadius() const
    {
        SHAPE_LIVE(0);
        return m_Impl->dimensions.x;
    }

    void CapsuleShape::setHeight(float height)
    {
        SHAPE_LIVE();
        if (!AcceptsSize(height, __func__))
            return;
        m_Impl->dimensions.y = height;
        Rebuild(*m_Impl);
    }

    float CapsuleShape::getHeight() const
    {
        SHAPE_LIVE(0);
        return m_Impl->dimensions.y;
    }

    uint32_t CapsuleShape::getFlags() const
    {
        SHAPE_LIVE(0);
        // The flags are held as a float, which keeps whole numbers exact up to 2^24.
        return uint32_t(m_Impl->dimensions.z);
    }
}
