/*
 * Answers ray casts, overlap checks and sweeps by narrowing the scene in two stages: the Bullet
 * broad phase yields candidate objects, then the shapes of each object's actor are filtered and
 * tested one at a time. Rays go through CastRay, while boxes, spheres, capsules and sweeps go
 * through CollectShapes, and the public methods differ mainly in the callback they hand to these
 * two walkers. Filtering by static or dynamic kind and by group happens per shape, because one
 * Bullet object can carry several shapes. Hits arrive in broad-phase order, not by distance, so a
 * method that wants the nearest one has to look at them all.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>

namespace PhysicsKit
{
    // An actor without a Bullet body counts as static and one with a body as dynamic; the matching
    // bit must be set in shapesType.
    bool QueryAccepts(const ShapeImpl& shape, ShapesType shapesType, uint32_t groups)
    {
        const bool isStatic = shape.actor->body == nullptr;
        if (isStatic ? (shapesType & kStaticShapes) == 0 : (shapesType & kDynamicShapes) == 0)
            return false;
        // Group 3 tests bit value 8, so a mask of 8 accepts group 3 alone. The shift needs a group
        // below 32.
        return (groups & (1u << shape.group)) != 0;
    }

    // GJK measures the gap between the two shapes, and the penetration solver supplies a negative
    // distance once they interpenetrate. Shapes that just touch, at distance 0, count as
    // overlapping.
    bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb)
    {
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver penetration;
        btGjkPairDetector detector(&a, &b, &simplex, &penetration);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA = ta;
        input.m_transformB = tb;
        btPointCollector output;
        detector.getClosestPoints(input, output, nullptr);
        return output.m_hasResult && output.m_distance <= 0;
    }

    // Exact test of a convex query against one shape. A convex target is tested directly and a
    // concave one triangle by triangle; a target that is neither, or has no Bullet shape, gives
    // false.
    bool ShapeOverlap(const btConvexShape& query, const btTransform& pose, const ShapeImpl& shape)
    {
        const btTransform world = shape.BulletTransform();
        if (const btConvexShape* convex = shape.Convex())
            return ConvexOverlap(query, pose, *convex, world);
        if (shape.bullet == nullptr || !shape.bullet->isConcave())
            return false;
        // The triangles of the field under the query's box, each tested as a convex shape.
        struct Triangles : btTriangleCallback
        {
            const btConvexShape* query;
            btTransform pose, world;
            bool hit = false;
            void processTriangle(btVector3* triangle, int, int) override
            {
                // Bullet's triangle callback returns nothing and so cannot end the walk; this
                // check makes the triangles after the first hit cheap.
                if (hit)
                    return;
                btTriangleShape piece(triangle[0], triangle[1], triangle[2]);
                hit = ConvexOverlap(*query, pose, piece, world);
            }
        } triangles;
        triangles.query = &query;
        triangles.pose = pose;
        triangles.world = world;
        btVector3 min, max;
        // processAllTriangles expects the box in the concave shape's own space, so the query's
        // pose is brought there first. The triangles also arrive in that space, which is why
        // processTriangle pairs them with world.
        query.getAabb(world.inverse() * pose, min, max);
        static_cast<const btConcaveShape*>(shape.bullet)->processAllTriangles(&triangles, min, max);
        return triangles.hit;
    }

    // Tests the segment against this one shape and gives its nearest hit. fraction runs from 0 at
    // from to 1 at to, and normal is in world space. On a miss the three outputs are left as they
    // were.
    bool RayTestShape(const ShapeImpl& shape, const btVector3& from, const btVector3& to, float& fraction, btVector3& normal, int& triangle)
    {
        struct Result : btCollisionWorld::RayResultCallback
        {
            btVector3 normal{0, 0, 0};
            btMatrix3x3 basis;
            int triangle = -1;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
            {
                // Storing and returning the fraction shortens the ray for the triangles that
                // follow, so the last result accepted is the nearest.
                m_closestHitFraction = r.m_hitFraction;
                triangle = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
                // hasHit() looks at m_collisionObject, so without this assignment a hit would be
                // read as a miss.
                m_collisionObject = r.m_collisionObject;
                normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
                return r.m_hitFraction;
            }
        } result;
        const btTransform world = shape.BulletTransform();
        result.basis = world.getBasis();
        // Bullet's fast walk over a height field would pass its holes by: walk its triangles.
        if (shape.fieldHasHoles)
            result.m_flags |= btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator;
        // The shape and its transform are passed apart from the object, so only this shape is
        // tested even when its actor has several.
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
            shape.actor->object, shape.bullet, world, result);
        if (!result.hasHit())
            return false;
        fraction = result.m_closestHitFraction;
        // A zero normal is passed on unchanged, since normalizing it would divide by zero.
        normal = result.normal.length2() > 0 ? result.normal.normalized() : result.normal;
        // The index is handed on for kShapeMesh alone; for other shapes -1 tells FillMeshFace that
        // there is no cooked triangle to look up.
        triangle = shape.owner->getType() == kShapeMesh ? result.triangle : -1;
        return true;
    }

    // Adds the face details to a hit whose worldImpact is already set. Height fields get a face
    // and a material, cooked meshes a face and barycentric u and v; for other shapes the hit stays
    // as it is.
    void FillMeshFace(const ShapeImpl& shape, int triangle, RaycastHit& hit)
    {
        if (shape.heightField != nullptr)
        {
            // The field's material bits are the layer's: the triangle under the hit gives them.
            const HeightFieldImpl& h = *shape.heightField->impl();
            // Here the impact is measured from the field's row 0, column 0 corner; dividing by the
            // spacings turns x into a row position and z into a column position.
            const btVector3 local = shape.WorldTransform().invXform(ToBt(hit.worldImpact));
            const float fr = local.x() / shape.dimensions.x, fc = local.z() / shape.dimensions.z;
            // Writing the comparison as a negated >= also turns NaN away. Fewer than 2 rows or
            // columns make no cell, and the unsigned subtractions below would wrap.
            if (!(fr >= 0 && fc >= 0) || h.rows < 2 || h.columns < 2)
                return;
            // A hit on the far edge belongs to the last cell: with 5 rows, fr = 4.0 would truncate
            // to row 4, but is held to row 3.
            const uint32_t r = btMin(uint32_t(fr), h.rows - 2), c = btMin(uint32_t(fc), h.columns - 2);
            // The cell is split along the diagonal where both fractions are equal, and a point on
            // it goes to half 1. With 5 columns, fr = 1.75 and fc = 2.25 give r = 1, c = 2 and
            // half 0, since 0.75 > 0.25; the face is 2 * (1 * 4 + 2) + 0 = 12.
            const int half = fr - float(r) > fc - float(c) ? 0 : 1;
            hit.faceID = 2 * (r * (h.columns - 1) + c) + uint32_t(half);
            hit.materialIndex = TriangleMaterial(shape, r, c, half);
            return;
        }
        if (shape.cookedMesh == nullptr || triangle < 0 || uint32_t(triangle) >= shape.cookedMesh->getNbTriangles())
            return;
        const CookedMeshImpl& mesh = *shape.cookedMesh->impl();
        const btVector3 a = ToBt(mesh.vertices[mesh.triangles[3 * triangle]]);
        const btVector3 b = ToBt(mesh.vertices[mesh.triangles[3 * triangle + 1]]);
        const btVector3 c = ToBt(mesh.vertices[mesh.triangles[3 * triangle + 2]]);
        // The vertices are in the mesh's own space, so the impact is moved there before it is
        // compared with the corners.
        const btVector3 p = shape.BulletTransform().invXform(ToBt(hit.worldImpact));
        // Barycentric weights of the second and third corners.
        const btVector3 e0 = b - a, e1 = c - a, d = p - a;
        const float d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1), d20 = d.dot(e0), d21 = d.dot(e1);
        // For corners (0,0,0), (2,0,0), (0,0,4) and p = (1,0,1), the products are d00 = 4, d01 =
        // 0, d11 = 16, d20 = 2, d21 = 4. The denominator is 64, u = 32 / 64 = 0.5 and v = 16 / 64
        // = 0.25, leaving 0.25 for the first corner.
        const float denominator = d00 * d11 - d01 * d01;
        hit.faceID = uint32_t(triangle);
        // A triangle without area has no barycentric weights: the hit keeps its face number, but u
        // and v are not written.
        if (denominator == 0)
            return;
        hit.u = (d11 * d20 - d01 * d21) / denominator;
        hit.v = (d00 * d21 - d01 * d20) / denominator;
    }

    namespace
    {
        // Calls every object whose broad-phase bounds the segment crosses.
        template <class F>
        void ForEachObjectOnRay(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, F&& visit)
        {
            struct Callback : btBroadphaseRayCallback
            {
                F* visit;
                bool process(const btBroadphaseProxy* proxy) override
                {
                    (*visit)(static_cast<btCollisionObject*>(proxy->m_clientObject));
                    // The walk goes on whatever visit does, so a caller that wants to stop early
                    // has to keep its own flag, as CastRay does.
                    return true;
                }
            } callback;
            callback.visit = &visit;
            btVector3 dir = to - from;
            const float length = dir.length();
            // With from equal to to, the direction stays zero instead of being divided by zero.
            if (length > 0)
                dir /= length;
            for (int i = 0; i < 3; ++i)
            {
                // A zero component has no finite inverse, so a very large value takes its place. A
                // ray straight down, (0,-1,0), gets -1 for y with sign 1, and the large value with
                // sign 0 for x and z.
                callback.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
                callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0;
            }
            // The direction is now of unit length, so this product is the segment's length, the
            // limit up to which the tree is searched.
            callback.m_lambda_max = dir.dot(to - from);
            broadphase.rayTest(from, to, callback);
        }

        // A ray long enough to leave everything in the scene, however far it may reach.
        float ClampRayLength(const SceneImpl& scene, const Ray& ray, float maxDist)
        {
            btVector3 min, max;
            scene.broadphase->getBroadphaseAabb(min, max);
            const btVector3 o = ToBt(ray.orig);
            btVector3 far;
            // Per axis, take the distance to the farther side of the broad phase's bounds. With
            // bounds of 0 to 10 on each axis and an origin at 4, each is 6, so the ray is cut to
            // about 10.39 + 1 = 11.39.
            for (int i = 0; i < 3; ++i)
                far[i] = btMax(btFabs(o[i] - min[i]), btFabs(o[i] - max[i]));
            // The default maxDist is close to the largest float, and squaring such a length
            // further on would overflow. The extra 1 carries the end past the farthest corner for
            // a unit direction.
            return btMin(maxDist, far.length() + 1.0f);
        }

        // An infinite maxDist passes, because ClampRayLength bounds it. The direction is used at
        // its own length, so distances are in units of ray.dir and equal world distances when it
        // is a unit vector.
        bool ValidRay(const Ray& ray, float maxDist, const char* what)
        {
            if (IsFinite(ray.orig) && IsFinite(ray.dir) && maxDist >= 0 && !std::isnan(maxDist))
                return true;
            KitReport(kErrorInvalidParameter, __FILE__, __LINE__, "%s: invalid ray", what);
            return false;
        }

        // Walks the ray's hits; visit returns false to stop.
        template <class F>
        void CastRay(const SceneImpl& scene, const Ray& ray, ShapesType shapesType, uint32_t groups, float maxDist, F&& visit)
        {
            const float length = ClampRayLength(scene, ray, maxDist);
            const btVector3 from = ToBt(ray.orig);
            const btVector3 to = from + ToBt(ray.dir) * length;
            bool stopped = false;
            ForEachObjectOnRay(*scene.broadphase, from, to, [&](btCollisionObject* object) {
                ActorImpl* actor = ActorOf(object);
                // Objects can still arrive after visit has asked to stop; they are passed over
                // here.
                if (stopped || actor == nullptr)
                    return;
                for (int i = 0; i < actor->shapes.size() && !stopped; ++i)
                {
                    const ShapeImpl& s = *actor->shapes[i]->impl();
                    // kShapeDisableRaycasting is honoured for rays only; the overlap and sweep
                    // paths filter with QueryAccepts alone.
                    if ((s.flags & kShapeDisableRaycasting) || !QueryAccepts(s, shapesType, groups))
                        continue;
                    float fraction;
                    btVector3 normal;
                    int triangle;
                    // A shape yields at most one hit, its nearest, even where the ray crosses a
                    // mesh several times.
                    if (!RayTestShape(s, from, to, fraction, normal, triangle))
                        continue;
                    RaycastHit hit;
                    hit.shape = s.owner;
                    hit.distance = fraction * length;
                    hit.worldImpact = FromBt(from + ToBt(ray.dir) * hit.distance);
                    hit.worldNormal = FromBt(normal);
                    // The shape's own material is set first, because FillMeshFace may replace it
                    // with that of the height field triangle. That call also reads worldImpact, so
                    // it has to come last.
                    hit.materialIndex = s.material;
                    FillMeshFace(s, triangle, hit);
                    stopped = !visit(hit);
                }
            });
        }
    }

    // Finds the nearest shape under a wheel, by the collision rules instead of a query mask: the
    // wheel's own actor, actors with collision disabled, other wheels and pairs refused by
    // ShapesCollide are passed over. With no hit it returns null, fraction is 1 and normal is not
    // written.
    const ShapeImpl* SceneImpl::WheelRay(const ShapeImpl& wheel, const btVector3& from, const btVector3& to, float& fraction,
        btVector3& normal) const
    {
        const ShapeImpl* nearest = nullptr;
        fraction = 1;
        ForEachObjectOnRay(*broadphase, from, to, [&](btCollisionObject* object) {
            ActorImpl* actor = ActorOf(object);
            if (actor == nullptr || actor == wheel.actor || (actor->actorFlags & kActorDisableCollision) ||
                (wheel.actor->actorFlags & kActorDisableCollision))
                return;
            for (int i = 0; i < actor->shapes.size(); ++i)
            {
                const ShapeImpl& s = *actor->shapes[i]->impl();
                if (s.wheel != nullptr || !ShapesCollide(wheel, s))
                    continue;
                float f;
                btVector3 n;
                int triangle;
                // fraction starts at 1 and only shrinks, so a farther shape never replaces a
                // nearer one, and a hit at the very end of the segment does not count.
                if (RayTestShape(s, from, to, f, n, triangle) && f < fraction)
                {
                    fraction = f;
                    normal = n;
                    nearest = &s;
                }
            }
        });
        return nearest;
    }

// Returns from the calling method when the scene has been released, so it must come before any use
// of m_Impl and works only inside a member that has one.
#define SCENE_QUERY(result)                                   \
    if (m_Impl == nullptr)                                    \
    {                                                         \
        KIT_ERROR("%s: the scene was released", __func__);    \
        return result;                                        \
    }

    // Writes hit only when something was struck; otherwise the caller's value stays untouched and
    // null is returned.
    Shape* Scene::raycastClosestShape(const Ray& ray, ShapesType shapesType, RaycastHit& hit, uint32_t groups, float maxDist) const
    {
        SCENE_QUERY(nullptr);
        if (!ValidRay(ray, maxDist, __func__))
            return nullptr;
        RaycastHit best;
        CastRay(*m_Impl, ray, shapesType, groups, maxDist, [&](const RaycastHit& h) {
            // The strict comparison keeps the first of two equally distant hits. The visitor goes
            // on returning true, as a later object may be nearer.
            if (best.shape == nullptr || h.distance < best.distance)
                best = h;
            return true;
        });
        if (best.shape)
            hit = best;
        return best.shape;
    }

    bool Scene::raycastAnyShape(const Ray& ray, ShapesType shapesType, uint32_t groups, float maxDist) const
    {
        SCENE_QUERY(false);
        if (!ValidRay(ray, maxDist, __func__))
            return false;
        bool any = false;
        CastRay(*m_Impl, ray, shapesType, groups, maxDist, [&](const RaycastHit&) {
            // The first hit settles the answer, so false ends the walk; that hit need not be the
            // nearest.
            any = true;
            return false;
        });
        return any;
    }

    uint32_t Scene::raycastAllShapes(const Ray& ray, UserRaycastReport& report, ShapesType shapesType, uint32_t groups, float maxDist) const
    {
        SCENE_QUERY(0);
        if (!ValidRay(ray, maxDist, __func__))
            return 0;
        uint32_t count = 0;
        CastRay(*m_Impl, ray, shapesType, groups, maxDist, [&](const RaycastHit& h) {
            // Counting comes before the report, so the hit at which onHit returns false is
            // included. onHit runs while the broad phase is still being walked.
            ++count;
            return report.onHit(h);
        });
        return count;
    }

    namespace
    {
        // Shapes accepted by the query whose world bounds pass the test, in broad-phase order.
        template <class Test>
        uint32_t CollectShapes(const SceneImpl& scene, const btVector3& min, const btVector3& max, ShapesType shapesType,
            uint32_t groups, uint32_t maxShapes, Shape** shapes, UserEntityReport<Shape*>* report, Test&& test)
        {
            // Shapes are gathered first, so the report is called once, after the broad-phase walk
            // has ended.
            btAlignedObjectArray<Shape*> found;
            ForEachObjectInBox(*scene.broadphase, min, max, [&](btCollisionObject* object) {
                ActorImpl* actor = ActorOf(object);
                if (actor == nullptr)
                    return;
                for (int i = 0; i < actor->shapes.size(); ++i)
                {
                    const ShapeImpl& s = *actor->shapes[i]->impl();
                    if (!QueryAccepts(s, shapesType, groups))
                        continue;
                    // An object's broad-phase box may be larger than that of a single shape, so
                    // each shape's own bounds are checked before the caller's test runs.
                    btVector3 smin, smax;
                    s.WorldAabb(smin, smax);
                    if (TestAabbAgainstAabb2(min, max, smin, smax) && test(s, smin, smax))
                        found.push_back(s.owner);
                }
            });
            // maxShapes limits only the copy into shapes. With 5 found and maxShapes 3, three are
            // written, but the report receives all 5 and 5 is returned.
            const uint32_t count = uint32_t(found.size());
            for (uint32_t i = 0; shapes && i < count && i < maxShapes; ++i)
                shapes[i] = found[int(i)];
            // The count check also keeps &found[0] from being taken on an empty array.
            if (report && count > 0)
                report->onEvent(count, &found[0]);
            return count;
        }

        // Bullet's capsule lies along y, centred on its origin, so the segment becomes a half
        // length, a midpoint and a turn from y. From (0,0,0) to (4,0,0) this gives halfHeight 2,
        // centre (2,0,0) and y turned onto x.
        void CapsuleFromSegment(const Capsule& capsule, float& halfHeight, btTransform& pose)
        {
            const btVector3 p0 = ToBt(capsule.segment.p0), p1 = ToBt(capsule.segment.p1);
            const btVector3 d = p1 - p0;
            const float length = d.length();
            halfHeight = length * 0.5f;
            btQuaternion rotation = btQuaternion::getIdentity();
            // Coinciding end points give no direction to divide out; the capsule is then a sphere
            // and needs no turn.
            if (length > 1e-6f)
                rotation = shortestArcQuat(btVector3(0, 1, 0), d / length);
            pose = btTransform(rotation, (p0 + p1) * 0.5f);
        }

        bool ValidCapsule(const Capsule& capsule)
        {
            return IsFinite(capsule.segment.p0) && IsFinite(capsule.segment.p1) && IsFinite(capsule.radius) && capsule.radius >= 0;
        }
    }

    uint32_t Scene::overlapAABBShapes(const Bounds3& bounds, ShapesType shapesType, uint32_t maxShapes, Shape** shapes,
        UserEntityReport<Shape*>* report, uint32_t groups) const
    {
        SCENE_QUERY(0);
        if (!IsFinite(bounds.min) || !IsFinite(bounds.max))
        {
            KIT_BAD_PARAM("overlapAABBShapes: the bounds are not finite");
            return 0;
        }
        // The bounds check in CollectShapes is the whole test here, so a shape whose box reaches
        // into the bounds is found even if its surface does not.
        return CollectShapes(*m_Impl, ToBt(bounds.min), ToBt(bounds.max), shapesType, groups, maxShapes, shapes, report,
            [](const ShapeImpl&, const btVector3&, const btVector3&) { return true; });
    }

    uint32_t Scene::overlapSphereShapes(const Sphere& sphere, ShapesType shapesType, uint32_t maxShapes, Shape** shapes,
        UserEntityReport<Shape*>* report, uint32_t groups) const
    {
        SCENE_QUERY(0);
        if (!IsFinite(sphere.center) || !IsFinite(sphere.radius) || sphere.radius < 0)
        {
            KIT_BAD_PARAM("overlapSphereShapes: invalid sphere");
            return 0;
        }
        const btVector3 c = ToBt(sphere.center);
        const btVector3 r(sphere.radius, sphere.radius, sphere.radius);
        const float r2 = sphere.radius * sphere.radius;
        return CollectShapes(*m_Impl, c - r, c + r, shapesType, groups, maxShapes, shapes, report,
            [&](const ShapeImpl&, const btVector3& min, const btVector3& max) {
                // Clamping the centre to the shape's box gives the box's nearest point. For a
                // centre at 0, radius 1 and a box from (0.8,0.8,0) to (2,2,1), that point is
                // (0.8,0.8,0); its squared distance 1.28 exceeds 1, so the shape is refused
                // although the boxes overlap.
                btVector3 closest = c;
                closest.setMax(min);
                closest.setMin(max);
                return (closest - c).length2() <= r2;
            });
    }

    namespace
    {
        // Uses CollectShapes purely as a walker: the test returns false each time, so no shape is
        // gathered, and the answer is left in any. Once it is true the costly exact test is
        // skipped.
        bool AnyOverlap(const SceneImpl& scene, const btConvexShape& query, const btTransform& pose, ShapesType shapesType, uint32_t groups)
        {
            btVector3 min, max;
            query.getAabb(pose, min, max);
            bool any = false;
            CollectShapes(scene, min, max, shapesType, groups, 0, nullptr, nullptr,
                [&](const ShapeImpl& s, const btVector3&, const btVector3&) {
                    if (!any && ShapeOverlap(query, pose, s))
                        any = true;
                    return false;
                });
            return any;
        }
    }

    // Unlike overlapSphereShapes, which stops at world bounds, this tests the actual shapes.
    bool Scene::checkOverlapSphere(const Sphere& sphere, ShapesType shapesType, uint32_t groups) const
    {
        SCENE_QUERY(false);
        if (!IsFinite(sphere.center) || !IsFinite(sphere.radius) || sphere.radius < 0)
        {
            KIT_BAD_PARAM("checkOverlapSphere: invalid sphere");
            return false;
        }
        // A radius of 0 is accepted as input; the small minimum gives Bullet a sphere with some
        // extent to work on.
        btSphereShape query(btMax(sphere.radius, 1e-5f));
        return AnyOverlap(*m_Impl, query, btTransform(btQuaternion::getIdentity(), ToBt(sphere.center)), shapesType, groups);
    }

    bool Scene::checkOverlapCapsule(const Capsule& capsule, ShapesType shapesType, uint32_t groups) const
    {
        SCENE_QUERY(false);
        if (!ValidCapsule(capsule))
        {
            KIT_BAD_PARAM("checkOverlapCapsule: invalid capsule");
            return false;
        }
        float halfHeight;
        btTransform pose;
        CapsuleFromSegment(capsule, halfHeight, pose);
        // Bullet takes the distance between the two cap centres as the height, without the radii,
        // which is the full segment length.
        btCapsuleShape query(btMax(capsule.radius, 1e-5f), 2 * halfHeight);
        return AnyOverlap(*m_Impl, query, pose, shapesType, groups);
    }

    namespace
    {
        // Keeps the nearest contact of one sweep against one shape, which for a concave target may
        // report several triangles.
        struct SweepResult : btCollisionWorld::ConvexResultCallback
        {
            float fraction = 1;
            btVector3 point{0, 0, 0}, normal{0, 0, 0};
            bool hit = false;
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override
            {
                if (!hit || r.m_hitFraction < fraction)
                {
                    hit = true;
                    fraction = r.m_hitFraction;
                    point = r.m_hitPointLocal;
                    normal = r.m_hitNormalLocal;
                    // Bullet compares later candidates with this value, so lowering it lets
                    // farther ones be dropped early.
                    m_closestHitFraction = fraction;
                }
                return r.m_hitFraction;
            }
        };

        // Sweeps one convex shape; hits are appended in broad-phase order.
        void SweepConvex(const SceneImpl& scene, const btConvexShape& cast, const btTransform& from, const btVector3& motion,
            uint32_t flags, uint32_t groups, const ActorImpl* exclude, Shape* sweepShape, void* userData,
            btAlignedObjectArray<SweepQueryHit>& hits)
        {
            // The cast keeps its rotation and moves in a straight line, so the box around its
            // start and end boxes covers the whole path. A cast reaching 0.5 each way and moving
            // from x = 0 to 10 searches from -0.5 to 10.5.
            const btTransform to(from.getBasis(), from.getOrigin() + motion);
            btVector3 min0, max0, min1, max1;
            cast.getAabb(from, min0, max0);
            cast.getAabb(to, min1, max1);
            min0.setMin(min1);
            max0.setMax(max1);
            // The static and dynamic bits sit in the same flags word as the sweep options, so they
            // are masked out for the filter.
            const ShapesType shapesType = ShapesType(flags & kAllShapes);
            CollectShapes(scene, min0, max0, shapesType, groups, 0, nullptr, nullptr,
                [&](const ShapeImpl& s, const btVector3&, const btVector3&) {
                    // An actor sweeping its own shapes would otherwise hit itself at the start. A
                    // null exclude leaves nothing out.
                    if (s.actor == exclude)
                        return false;
                    SweepResult result;
                    btCollisionWorld::objectQuerySingle(&cast, from, to, s.actor->object, s.bullet, s.BulletTransform(), result, 0);
                    if (result.hit)
                    {
                        SweepQueryHit hit;
                        // t is a share of the motion, not a distance: 0.25 of a motion 8 long
                        // means contact after 2 units.
                        hit.t = result.fraction;
                        hit.hitShape = s.owner;
                        hit.sweepShape = sweepShape;
                        hit.userData = userData;
                        hit.point = FromBt(result.point);
                        hit.normal = FromBt(result.normal.length2() > 0 ? result.normal.normalized() : result.normal);
                        hits.push_back(hit);
                    }
                    return false;
                });
        }

        // Reduces found to what was asked for, changing the array in place, then copies and
        // reports it.
        uint32_t DeliverSweep(btAlignedObjectArray<SweepQueryHit>& found, uint32_t flags, uint32_t maxHits, SweepQueryHit* hits,
            UserEntityReport<SweepQueryHit>* report)
        {
            if (found.size() == 0)
                return 0;
            if ((flags & kSweepAllHits) == 0)
            {
                // Without kSweepAllHits only the smallest t survives, the earlier entry winning a
                // tie. It is copied to slot 0 before the array shrinks, since resizing drops the
                // others.
                int best = 0;
                for (int i = 1; i < found.size(); ++i)
                    if (found[i].t < found[best].t)
                        best = i;
                found[0] = found[best];
                found.resize(1);
            }
            // Here maxHits limits the copy, the report and the return value alike, unlike
            // maxShapes in CollectShapes. The hits are not sorted, so with 5 found and a limit of
            // 3 the first three in broad-phase order are delivered. A limit of 0 delivers nothing.
            const uint32_t count = btMin(uint32_t(found.size()), maxHits);
            for (uint32_t i = 0; hits && i < count; ++i)
                hits[i] = found[int(i)];
            if (report && count > 0)
                report->onEvent(count, &found[0]);
            return count;
        }
    }

    // Appends the raw hits to the caller's array with null sweepShape and userData. DeliverSweep
    // is not involved, so kSweepAllHits has no effect and choosing the nearest is left to the
    // caller.
    void SweepConvexShape(const SceneImpl& scene, const btConvexShape& cast, const btTransform& from, const btVector3& motion,
        uint32_t flags, uint32_t groups, const ActorImpl* exclude, btAlignedObjectArray<SweepQueryHit>& hits)
    {
        SweepConvex(scene, cast, from, motion, flags, groups, exclude, nullptr, nullptr, hits);
    }

    uint32_t Scene::linearCapsuleSweep(const Capsule& capsule, const Vec3& motion, uint32_t flags, void* userData, uint32_t maxHits,
        SweepQueryHit* hits, UserEntityReport<SweepQueryHit>* report, uint32_t groups) const
    {
        SCENE_QUERY(0);
        if (!ValidCapsule(capsule) || !IsFinite(motion))
        {
            KIT_BAD_PARAM("linearCapsuleSweep: invalid capsule or motion");
            return 0;
        }
        float halfHeight;
        btTransform pose;
        CapsuleFromSegment(capsule, halfHeight, pose);
        btCapsuleShape cast(btMax(capsule.radius, 1e-5f), 2 * halfHeight);
        btAlignedObjectArray<SweepQueryHit> found;
        // The capsule belongs to no actor, so nothing is excluded and the hits carry a null
        // sweepShape.
        SweepConvex(*m_Impl, cast, pose, ToBt(motion), flags, groups, nullptr, nullptr, userData, found);
        return DeliverSweep(found, flags, maxHits, hits, report);
    }

    // Each shape of the actor is swept on its own and the hits are pooled, so the nearest is
    // chosen across all of them. With kSweepAllHits one target can appear once for each swept
    // shape that strikes it, told apart by sweepShape.
    uint32_t Actor::linearSweep(const Vec3& motion, uint32_t flags, void* userData, uint32_t maxHits, SweepQueryHit* hits,
        UserEntityReport<SweepQueryHit>* report) const
    {
        if (m_Impl == nullptr)
        {
            KIT_ERROR("linearSweep: the actor was released");
            return 0;
        }
        if (!IsFinite(motion))
        {
            KIT_BAD_PARAM("linearSweep: the motion is not finite");
            return 0;
        }
        btAlignedObjectArray<SweepQueryHit> found;
        for (int i = 0; i < m_Impl->shapes.size(); ++i)
        {
            const ShapeImpl& s = *m_Impl->shapes[i]->impl();
            // Only convex shapes can be cast by Bullet, so meshes and height fields of the actor
            // take no part, and neither do triggers.
            if (s.IsTrigger() || s.Convex() == nullptr)
                continue;
            SweepConvex(*m_Impl->scene, *s.Convex(), s.WorldTransform(), ToBt(motion), flags, 0xffffffffu, m_Impl, s.owner, userData, found);
        }
        return DeliverSweep(found, flags, maxHits, hits, report);
    }
}
