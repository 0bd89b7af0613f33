/*
 * Builds and runs cloth on top of Bullet soft bodies. A cooked triangle mesh becomes a body with
 * stretch links along its edges and bend links across its inner edges, and a counter on the mesh
 * records how many cloths use it. The public Cloth methods store values in a ClothImpl, and
 * ApplySettings or ApplyLinkStiffness carries them over to Bullet. During simulation Prepare feeds
 * velocities in before a sub-step, Finish then enforces the constraints and tears what is
 * overstretched, and WriteResults copies particles and triangles into the caller's buffers.
 * Tearing appends particles, so per-particle arrays filled earlier can be shorter than the body.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PhysicsKit
{
    SDKImpl* CurrentSDK();

// Guards a method against use after releaseCloth, which clears m_Impl but keeps the Cloth object.
// The argument is the value to return, and void methods leave it empty.
#define CLOTH_LIVE(result)                                  \
    if (m_Impl == nullptr)                                  \
    {                                                       \
        KIT_ERROR("%s: the cloth was released", __func__); \
        return result;                                      \
    }

    namespace
    {
        // Bullet divides by a material's stiffness when it computes link constants, so the value
        // handed over must stay above zero.
        const float kMinStiffness = 1e-4f;
        // Bullet reads a mass of zero as an immovable particle, so one that should move needs at
        // least this much.
        const float kMinParticleMass = 1e-5f;

        bool Finite(const Vec3& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }
        bool Unit(float v) { return IsFinite(v) && v >= 0 && v <= 1; }
        bool NonNegative(float v) { return IsFinite(v) && v >= 0; }

        // Works because the nodes lie in one contiguous array. Appending nodes can move that
        // array, so keep the index across a cut and not the pointer.
        int NodeIndex(const btSoftBody& body, const btSoftBody::Node* node) { return int(node - &body.m_nodes[0]); }

        // Copies bytes and does not write through a typed pointer, because the caller's stride may
        // leave an element unaligned. The index is widened to size_t before it is multiplied by
        // the stride.
        template <class T>
        void Store(void* base, uint32_t stride, uint32_t index, const T& value)
        {
            memcpy(static_cast<uint8_t*>(base) + size_t(index) * stride, &value, sizeof(T));
        }

        template <class T>
        T Load(const void* base, uint32_t stride, uint32_t index)
        {
            T value;
            memcpy(&value, static_cast<const uint8_t*>(base) + size_t(index) * stride, sizeof(T));
            return value;
        }

        // Takes off the part of the particle's velocity along the direction, if it has one.
        void RemoveVelocityAlong(btSoftBody::Node& n, const btVector3& direction)
        {
            const btScalar along = n.m_v.dot(direction);
            if (along > 0)
                n.m_v -= direction * along;
        }

        // Edge key for link building.
        uint64_t EdgeKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }
    }

    // ---- cloth meshes ----

    uint32_t ClothMesh::getNbVertices() const { return uint32_t(m_Impl->vertices.size()); }
    uint32_t ClothMesh::getNbTriangles() const { return uint32_t(m_Impl->triangles.size() / 3); }
    uint32_t ClothMesh::getFlags() const { return m_Impl->flags; }

    ClothMesh* PhysicsSDK::createClothMesh(const Stream& stream)
    {
        ClothMeshImpl* impl = KitNew<ClothMeshImpl>();
        // The stream is read before anything is registered, so a failure only has to delete the
        // impl and the SDK's list stays untouched.
        if (!ReadClothStream(stream, impl->vertices, impl->triangles, impl->flags))
        {
            KitDelete(impl);
            KIT_BAD_PARAM("createClothMesh: the stream is not a cooked cloth mesh");
            return nullptr;
        }
        ClothMesh* mesh = KitNew<ClothMesh>();
        mesh->m_Impl = impl;
        m_Impl->clothMeshes.push_back(mesh);
        return mesh;
    }

    void PhysicsSDK::releaseClothMesh(ClothMesh& mesh)
    {
        const int index = m_Impl->clothMeshes.findLinearSearch(&mesh);
        // Bullet's findLinearSearch returns size() for an entry that is not in the array.
        if (index == m_Impl->clothMeshes.size())
        {
            KIT_ERROR("releaseClothMesh: not a cloth mesh of this SDK");
            return;
        }
        // createCloth raises this count and ClothImpl::Release lowers it. Every live cloth holds a
        // pointer to its mesh, so the mesh has to outlive them.
        if (mesh.m_Impl->users > 0)
        {
            KIT_ERROR("releaseClothMesh: cloths still use the mesh");
            return;
        }
        m_Impl->clothMeshes.removeAtIndex(index);
        KitDelete(mesh.m_Impl);
        KitDelete(&mesh);
    }

    uint32_t PhysicsSDK::getNbClothMeshes() const { return uint32_t(m_Impl->clothMeshes.size()); }

    // ---- descriptions ----

    bool ClothDesc::isValid() const
    {
        // Also rejects a mesh object that has no data behind it, since the buffer checks further
        // down read its vertices and triangles.
        if (clothMesh == nullptr || clothMesh->impl() == nullptr)
            return false;
        if (!(IsFinite(thickness) && thickness > 0) || !(IsFinite(density) && density > 0))
            return false;
        // Stretching stiffness must be above zero, while bending stiffness may be zero and is
        // raised to the minimum in ApplyLinkStiffness.
        if (!Unit(bendingStiffness) || !(IsFinite(stretchingStiffness) && stretchingStiffness > 0 && stretchingStiffness <= 1) ||
            !Unit(dampingCoefficient) || !Unit(friction) || !Unit(attachmentResponseCoefficient))
            return false;
        if (!NonNegative(pressure) || !(IsFinite(tearFactor) && tearFactor >= 1) || !NonNegative(collisionResponseCoefficient) ||
            !(IsFinite(attachmentTearFactor) && attachmentTearFactor >= 1) || !NonNegative(selfCollisionThickness))
            return false;
        if (!Finite(externalAcceleration) || solverIterations == 0 || collisionGroup >= 32)
            return false;
        // The result buffers must hold the mesh as it is.
        const ClothMeshImpl& mesh = *clothMesh->impl();
        const MeshData& d = meshData;
        // A position takes three floats, so a stride under 12 bytes would make neighbouring
        // elements overlap. Buffers left null are not checked, because WriteResults skips them.
        if (d.verticesPosBegin != nullptr && (d.maxVertices < uint32_t(mesh.vertices.size()) || d.verticesPosByteStride < 12))
            return false;
        if (d.verticesNormalBegin != nullptr && d.verticesNormalByteStride < 12)
            return false;
        // Triangle indices and parent indices share this one flag, so both buffers are 16 bit or
        // both are 32 bit.
        const uint32_t indexSize = (d.flags & kMeshData16BitIndices) ? 2 : 4;
        if (d.indicesBegin != nullptr && (d.maxIndices < uint32_t(mesh.triangles.size()) || d.indicesByteStride < indexSize))
            return false;
        if (d.parentIndicesBegin != nullptr && d.parentIndicesByteStride < indexSize)
            return false;
        return true;
    }

    // ---- scene side ----

    Cloth* Scene::createCloth(const ClothDesc& desc)
    {
        if (m_Impl == nullptr)
        {
            KIT_ERROR("createCloth: the scene was released");
            return nullptr;
        }
        if (!desc.isValid())
        {
            KIT_BAD_PARAM("createCloth: invalid cloth descriptor");
            return nullptr;
        }
        SceneImpl& s = *m_Impl;
        const ClothMeshImpl& mesh = *desc.clothMesh->impl();
        const int nodeCount = mesh.vertices.size();
        // The pose is baked into the particle positions. From here on the particles are in world
        // space, and so are the rest lengths measured from them.
        const btTransform pose = ToBt(desc.globalPose);
        btAlignedObjectArray<btVector3> x;
        btAlignedObjectArray<btScalar> m;
        x.resize(nodeCount);
        // Starts at zero because the triangles add their shares to it.
        m.resize(nodeCount, 0);
        for (int i = 0; i < nodeCount; ++i)
            x[i] = pose * ToBt(mesh.vertices[i]);
        // Each particle carries a third of the area of its triangles.
        const int triangleCount = mesh.triangles.size() / 3;
        for (int t = 0; t < triangleCount; ++t)
        {
            const uint32_t* c = &mesh.triangles[3 * t];
            // Half the length of the cross product of two sides is the area. A right triangle with
            // sides 1 and 2 has area 1, so a density of 0.3 gives each corner 0.1.
            const btScalar area = 0.5f * (x[int(c[1])] - x[int(c[0])]).cross(x[int(c[2])] - x[int(c[0])]).length();
            for (int k = 0; k < 3; ++k)
                m[int(c[k])] += desc.density * area / 3;
        }
        // A vertex that belongs to no triangle, or only to triangles without area, has collected
        // no mass and would be fixed in space without this floor.
        for (int i = 0; i < nodeCount; ++i)
            m[i] = btMax(m[i], kMinParticleMass);

        ClothImpl* impl = KitNew<ClothImpl>();
        btSoftBody* body = KitNew<btSoftBody>(&s.world->getWorldInfo(), nodeCount, &x[0], &m[0]);
        impl->body = body;
        impl->scene = &s;
        impl->mesh = desc.clothMesh;
        // Bullet gives a new soft body one default material, which serves the stretch links. Bend
        // links get a second one, so each stiffness can change on its own, and Tear tells the two
        // kinds apart by this pointer.
        impl->stretch = body->m_materials[0];
        impl->bend = body->appendMaterial();
        // Links along the edges, once per edge, then a bending link across every inner edge.
        btAlignedObjectArray<uint64_t> keys;
        btAlignedObjectArray<int> opposite;
        for (int t = 0; t < triangleCount; ++t)
        {
            const uint32_t* c = &mesh.triangles[3 * t];
            body->appendFace(int(c[0]), int(c[1]), int(c[2]), impl->stretch);
            for (int k = 0; k < 3; ++k)
            {
                // Each triangle adds three entries, and the entry at the same place in opposite
                // names the corner that is not on that edge. Triangle (0, 1, 2) gives edge 0-1
                // with 2, edge 1-2 with 0 and edge 2-0 with 1.
                keys.push_back(EdgeKey(c[k], c[(k + 1) % 3]));
                opposite.push_back(int(c[(k + 2) % 3]));
            }
        }
        // Sort the edge entries by key (index order keeps the build deterministic).
        btAlignedObjectArray<int> order;
        order.resize(keys.size());
        for (int i = 0; i < keys.size(); ++i)
            order[i] = i;
        // Sorting indices leaves keys and opposite in step with each other. Equal keys end up next
        // to each other, which the grouping loop depends on.
        std::sort(&order[0], &order[0] + order.size(), [&](int a, int b) { return keys[a] != keys[b] ? keys[a] < keys[b] : a < b; });
        for (int i = 0; i < order.size();)
        {
            int j = i;
            // Finds the end of the run of entries with the same key, so j - i is the number of
            // triangles at this edge.
            while (j < order.size() && keys[order[j]] == keys[order[i]])
                ++j;
            const uint64_t key = keys[order[i]];
            // The key unpacks into the two particle indices, smaller one first.
            body->appendLink(int(key >> 32), int(key & 0xffffffffu), impl->stretch);
            // Only an edge with exactly two triangles gets a bend link, and it joins their far
            // corners. Triangles (0, 1, 2) and (2, 1, 3) share edge 1-2, so the link runs from 0
            // to 3. Border edges have one triangle and get none. Equal far corners are skipped, as
            // the link would join a particle to itself.
            if (j - i == 2 && opposite[order[i]] != opposite[order[i + 1]])
                body->appendLink(opposite[order[i]], opposite[order[i + 1]], impl->bend);
            i = j;
        }
        body->m_cfg.piterations = int(desc.solverIterations);
        body->m_cfg.kDF = desc.friction;
        body->m_cfg.kCHR = 1.0f;
        body->setUserPointer(impl);
        body->getCollisionShape()->setMargin(desc.thickness);

        Cloth* cloth = KitNew<Cloth>();
        cloth->m_Impl = impl;
        cloth->userData = desc.userData;
        impl->owner = cloth;
        impl->flags = desc.flags;
        impl->group = desc.collisionGroup;
        impl->bendingStiffness = desc.bendingStiffness;
        impl->stretchingStiffness = desc.stretchingStiffness;
        impl->damping = desc.dampingCoefficient;
        impl->thickness = desc.thickness;
        impl->selfThickness = desc.selfCollisionThickness;
        impl->friction = desc.friction;
        impl->pressure = desc.pressure;
        impl->tearFactor = desc.tearFactor;
        impl->collisionResponse = desc.collisionResponseCoefficient;
        impl->attachmentResponse = desc.attachmentResponseCoefficient;
        impl->attachmentTearFactor = desc.attachmentTearFactor;
        impl->density = desc.density;
        impl->externalAcceleration = desc.externalAcceleration;
        impl->meshData = desc.meshData;
        impl->parents.resize(nodeCount);
        // Each particle starts as its own parent. Tear appends one entry for each new particle, so
        // the index here must stay equal to the node index.
        for (int i = 0; i < nodeCount; ++i)
            impl->parents[i] = uint32_t(i);
        // Only whether the counter is above zero matters. Its size is not kept, so the cloth does
        // not fall asleep by itself after that time.
        impl->sleeping = !(desc.wakeUpCounter > 0);
        impl->pressureSign = body->getVolume() >= 0 ? -1.0f : 1.0f;
        ++desc.clothMesh->impl()->users;
        // Rest lengths from the first pose, then the stiffness constants.
        body->updateConstants();
        // Appending links and faces raised this flag, which makes Bullet measure the rest lengths
        // again at its next prediction. They have just been measured, so the flag is lowered.
        body->m_bUpdateRtCst = false;
        impl->ApplySettings();
        // Layers are filtered in the near phase (SceneImpl::ClothMayTouch).
        s.world->addSoftBody(body, short(btBroadphaseProxy::DefaultFilter), short(btBroadphaseProxy::AllFilter));
        s.cloths.push_back(cloth);
        // Fills the caller's buffers with the starting pose, so they can be read before the first
        // step.
        impl->WriteResults();
        return cloth;
    }

    void Scene::releaseCloth(Cloth& cloth)
    {
        if (m_Impl == nullptr)
        {
            KIT_ERROR("releaseCloth: the scene was released");
            return;
        }
        const int index = m_Impl->cloths.findLinearSearch(&cloth);
        if (index == m_Impl->cloths.size() || cloth.m_Impl == nullptr)
        {
            KIT_ERROR("releaseCloth: not a live cloth of this scene");
            return;
        }
        // The body leaves the world and is deleted first, then the impl. The Cloth object itself
        // moves to releasedCloths with a null m_Impl, so a late call through an old pointer
        // reports an error and does not touch freed memory.
        cloth.m_Impl->Release();
        KitDelete(cloth.m_Impl);
        cloth.m_Impl = nullptr;
        // Bullet's removeAtIndex moves the last entry into the gap, so the order of the remaining
        // cloths can change.
        m_Impl->cloths.removeAtIndex(index);
        m_Impl->releasedCloths.push_back(&cloth);
    }

    uint32_t Scene::getNbCloths() const { return m_Impl ? uint32_t(m_Impl->cloths.size()) : 0; }
    // Points straight into the scene's array. Creating or releasing a cloth can move or reorder
    // that array, so the pointer should not be kept across such calls.
    Cloth** Scene::getCloths() const { return m_Impl && m_Impl->cloths.size() ? &m_Impl->cloths[0] : nullptr; }

    void ClothImpl::Release()
    {
        // The world still refers to the body, so it has to be taken out before the delete.
        scene->world->removeSoftBody(body);
        KitDelete(body);
        body = nullptr;
        if (mesh != nullptr && mesh->impl() != nullptr)
            --mesh->impl()->users;
    }

    // Decides for the actor as a whole: one shape that is not a trigger and whose group matches is
    // enough. The cloth's group picks a row of bits and the shape's group picks the bit, so a row
    // of binary 101 lets the cloth touch groups 0 and 2.
    bool SceneImpl::ClothMayTouch(const ClothImpl& cloth, const ActorImpl& actor) const
    {
        if ((cloth.flags & (kClothDisableCollision | kClothStatic)) || (actor.actorFlags & kActorDisableCollision))
            return false;
        for (int i = 0; i < actor.shapes.size(); ++i)
        {
            const ShapeImpl& shape = *actor.shapes[i]->impl();
            if (!shape.IsTrigger() && (groupCollision[cloth.group] & (1u << shape.group)) != 0)
                return true;
        }
        return false;
    }

    void SceneImpl::StepCloths(float dt)
    {
        for (int i = 0; i < cloths.size(); ++i)
            cloths[i]->impl()->Prepare(dt);
    }

    // ---- the cloth's state in Bullet ----

    void ClothImpl::ApplyLinkStiffness()
    {
        stretch->m_kLST = btMax(stretchingStiffness, kMinStiffness);
        // The bend links stay in the body when bending is switched off. They are only made as weak
        // as allowed, so the flag can change at any time without rebuilding links.
        bend->m_kLST = (flags & kClothBending) ? btMax(bendingStiffness, kMinStiffness) : kMinStiffness;
        body->updateLinkConstants();
    }

    // Derives the Bullet settings from the stored fields and flags alone, so it can be called
    // again after any change, in any order of setters.
    void ClothImpl::ApplySettings()
    {
        ApplyLinkStiffness();
        body->m_cfg.kDP = (flags & kClothDamping) ? damping : 0;
        body->m_cfg.kDF = friction;
        // Pressure pushes a closed mesh outwards whichever way its triangles wind (Bullet's
        // coefficient follows the winding's signed volume).
        body->m_cfg.kPR = (flags & kClothPressure) ? pressure * 10.0f * pressureSign : 0;
        body->m_cfg.collisions = (flags & (kClothDisableCollision | kClothStatic)) ? 0 : int(btSoftBody::fCollision::SDF_RS);
        // Rigid contacts push bodies back only for two-way collision.
        body->m_cfg.kCHR = 1.0f;
        // Self collision is the layer's own (ClothImpl::CollideSelf); Bullet's needs clusters.
        body->setSelfCollision(false);
        body->getCollisionShape()->setMargin(thickness);
        const bool still = sleeping || (flags & kClothStatic) != 0;
        // Bullet's ordinary setActivationState does not leave DISABLE_SIMULATION, so the state has
        // to be forced or a sleeping cloth could not wake.
        body->forceActivationState(still ? DISABLE_SIMULATION : ACTIVE_TAG);
        body->setDeactivationTime(0);
    }

    void ClothImpl::Prepare(float dt)
    {
        // Written as a negated comparison so that a NaN time step is turned away too.
        if (!(dt > 0) || sleeping || (flags & kClothStatic))
            return;
        // The state the last sub-step left (the first of a step starts from the last pass).
        if (selfDue)
            CollideSelf();
        selfDue = true;
        btVector3 acceleration = ToBt(externalAcceleration);
        if (flags & kClothGravity)
            acceleration += ToBt(scene->gravity);
        for (int i = 0; i < body->m_nodes.size(); ++i)
        {
            btSoftBody::Node& n = body->m_nodes[i];
            // Particles with zero inverse mass are fixed or pinned and take no acceleration. A
            // pinned one gets its velocity from its shape in the next loop.
            if (n.m_im > 0)
                n.m_v += acceleration * dt;
        }
        // Pinned particles follow their shapes exactly.
        for (int i = 0; i < attachments.size(); ++i)
        {
            const Attachment& a = attachments[i];
            // Anchored particles are left to Bullet's own anchor constraint, which also pushes the
            // rigid body.
            if (a.anchored || a.shape->isReleased())
                continue;
            btSoftBody::Node& n = body->m_nodes[a.node];
            const btVector3 target = a.shape->impl()->WorldTransform() * a.local;
            // This velocity covers the gap in exactly one sub-step. A target 0.02 away with dt
            // 0.01 gives a speed of 2, and 2 * 0.01 brings the particle onto the target.
            n.m_v = (target - n.m_x) / dt;
        }
    }

    void ClothImpl::Finish(float dt)
    {
        if (!(dt > 0) || sleeping || (flags & kClothStatic))
            return;
        if (selfDue)
            CollideSelf();
        selfDue = false;
        // Skinned constraints: within the maximum distance of the constraint position, outside
        // the collision sphere behind it.
        const int constrained = std::min(std::min(constrainPositions.size(), coefficients.size()), body->m_nodes.size());
        for (int i = 0; i < constrained; ++i)
        {
            btSoftBody::Node& n = body->m_nodes[i];
            const ClothConstrainCoefficients& c = coefficients[i];
            const btVector3 anchor = constrainPositions[i];
            // A negative maximum distance counts as zero, which holds the particle at its
            // constraint position.
            const btScalar limit = btMax(0.0f, c.maxDistance);
            btVector3 offset = n.m_x - anchor;
            const btScalar distance = offset.length();
            // A particle held back also loses the velocity that carried it there; kept, it would
            // grow with every step while the position stays clamped.
            if (distance > limit)
            {
                // Scales the offset back to the limit: at distance 2 with limit 0.5 the factor is
                // 0.25, and the particle ends 0.5 from the anchor in the same direction.
                n.m_x = distance > 0 ? anchor + offset * (limit / distance) : anchor;
                if (distance > 0)
                    RemoveVelocityAlong(n, offset / distance);
            }
            if (c.collisionSphereRadius > 0 && i < constrainNormals.size())
            {
                // The sphere's nearest point lies collisionSphereDistance behind the anchor. With
                // the anchor at the origin, the normal along +y, radius 1 and distance 0.2, the
                // centre is at y = -1.2 and the top at y = -0.2, so a particle at y = -0.5 is
                // lifted to -0.2. This runs after the distance limit, so the sphere has the last
                // word.
                const btVector3 centre = anchor - constrainNormals[i] * (c.collisionSphereDistance + c.collisionSphereRadius);
                const btVector3 away = n.m_x - centre;
                const btScalar length = away.length();
                if (length < c.collisionSphereRadius)
                {
                    n.m_x = length > 0 ? centre + away * (c.collisionSphereRadius / length) : anchor;
                    // The direction points into the sphere, so only inward speed is removed and a
                    // particle already leaving keeps its velocity. At the exact centre there is no
                    // direction, so the velocity is left alone.
                    if (length > 0)
                        RemoveVelocityAlong(n, -away / length);
                }
            }
        }
        // Attachments that tear let go when a link at their particle stretches past the factor.
        for (int i = attachments.size() - 1; i >= 0; --i)
        {
            const Attachment& a = attachments[i];
            if ((a.flags & kClothAttachmentTearable) == 0)
                continue;
            bool torn = a.shape->isReleased();
            for (int l = 0; !torn && l < body->m_links.size(); ++l)
            {
                const btSoftBody::Link& link = body->m_links[l];
                if (link.m_bbending || (NodeIndex(*body, link.m_n[0]) != a.node && NodeIndex(*body, link.m_n[1]) != a.node))
                    continue;
                // With a factor of 1.5 and a rest length of 0.2, the attachment lets go once the
                // link is longer than 0.3.
                torn = (link.m_n[0]->m_x - link.m_n[1]->m_x).length() > attachmentTearFactor * link.m_rl;
            }
            if (torn)
            {
                if (a.anchored)
                    body->removeAnchor(a.node);
                // Pinning set the mass to zero, so without the saved mass the particle would stay
                // fixed in space after letting go.
                body->setMass(a.node, a.mass);
                attachments.removeAtIndex(i);
            }
        }
        if (flags & kClothTearable)
            Tear();
    }

    // Cuts overstretched edges in the middle, which leaves two new particles at the same place,
    // one for each side of the tear.
    void ClothImpl::Tear()
    {
        const MeshData& d = meshData;
        // Counted once before the loop. Cutting appends links, and those are first considered at
        // the next call.
        const int links = body->m_links.size();
        for (int l = 0; l < links; ++l)
        {
            btSoftBody::Link& link = body->m_links[l];
            // Only edges of the cloth tear. A link without a rest length has no ratio to compare
            // with the tear factor.
            if (link.m_material != stretch || !(link.m_rl > 0))
                continue;
            const btScalar length = (link.m_n[0]->m_x - link.m_n[1]->m_x).length();
            if (length <= tearFactor * link.m_rl)
                continue;
            // Room for two particles and the two halves of each triangle at the edge.
            const uint32_t nodes = uint32_t(body->m_nodes.size());
            const uint32_t indices = uint32_t(body->m_faces.size()) * 3;
            if ((d.verticesPosBegin && nodes + 2 > d.maxVertices) || (d.indicesBegin && indices + 6 > d.maxIndices) ||
                (d.parentIndicesBegin && nodes + 2 > d.maxParentIndices) || nodes + 2 > kMaxClothVertices)
                return;
            // Indices and masses are taken before the cut, because cutLink appends nodes and links
            // and may move both arrays, after which the link reference must not be used.
            const int a = NodeIndex(*body, link.m_n[0]);
            const int b = NodeIndex(*body, link.m_n[1]);
            const btScalar massA = body->m_nodes[a].m_im > 0 ? body->getMass(a) : 0;
            const btScalar massB = body->m_nodes[b].m_im > 0 ? body->getMass(b) : 0;
            if (!body->cutLink(a, b, 0.5f))
                continue;
            // The half at a keeps the first new particle, the half at b the second.
            const int first = body->m_nodes.size() - 2;
            // The parent is the particle at that end of the edge, which may itself come from an
            // earlier tear. With four particles, cutting edge 1-3 adds particles 4 and 5 with
            // parents 1 and 3.
            parents.push_back(uint32_t(a));
            parents.push_back(uint32_t(b));
            // Each new particle gets half the mass of its own end. A fixed end counts as 0, and
            // then half of the other end's mass is used so that the new particle can move: masses
            // 0 and 0.02 give 0.01 to both. If both ends are fixed, the minimum mass applies.
            body->setMass(first, massA > 0 ? massA * 0.5f : btMax(massB * 0.5f, kMinParticleMass));
            body->setMass(first + 1, massB > 0 ? massB * 0.5f : btMax(massA * 0.5f, kMinParticleMass));
        }
        if (body->m_bUpdateRtCst)
        {
            // Keep every rest length: Bullet would take the stretched lengths as new rest lengths.
            body->m_bUpdateRtCst = false;
            body->updateLinkConstants();
            body->updateArea();
        }
    }

    void ClothImpl::WriteResults()
    {
        const MeshData& d = meshData;
        const uint32_t nodes = uint32_t(body->m_nodes.size());
        const uint32_t faces = uint32_t(body->m_faces.size());
        // Normals from the triangles around each particle.
        btAlignedObjectArray<btVector3> normals;
        if (d.verticesNormalBegin != nullptr)
        {
            // The cross products are added without normalizing, so a larger triangle has more
            // influence on its corners' normals.
            normals.resize(int(nodes), btVector3(0, 0, 0));
            for (uint32_t f = 0; f < faces; ++f)
            {
                const btSoftBody::Face& face = body->m_faces[int(f)];
                const btVector3 n = (face.m_n[1]->m_x - face.m_n[0]->m_x).cross(face.m_n[2]->m_x - face.m_n[0]->m_x);
                for (int k = 0; k < 3; ++k)
                    normals[NodeIndex(*body, face.m_n[k])] += n;
            }
        }
        uint32_t vertexCount = nodes;
        if (d.verticesPosBegin != nullptr)
        {
            // Without a position buffer the reported count is the full number of particles.
            // Otherwise it is what was really written.
            vertexCount = std::min(nodes, d.maxVertices);
            for (uint32_t i = 0; i < vertexCount; ++i)
                Store(d.verticesPosBegin, d.verticesPosByteStride, i, FromBt(body->m_nodes[int(i)].m_x));
            if (d.verticesNormalBegin != nullptr)
                for (uint32_t i = 0; i < vertexCount; ++i)
                {
                    const btVector3& n = normals[int(i)];
                    const btScalar length = n.length();
                    // A particle without triangles, or whose triangle normals cancel out, has no
                    // usable direction and gets a default Vec3, which avoids dividing by almost
                    // zero.
                    Store(d.verticesNormalBegin, d.verticesNormalByteStride, i, length > 1e-12f ? FromBt(n / length) : Vec3());
                }
        }
        if (d.numVerticesPtr != nullptr)
            *d.numVerticesPtr = vertexCount;
        const bool sixteenBit = (d.flags & kMeshData16BitIndices) != 0;
        uint32_t indexCount = faces * 3;
        if (d.indicesBegin != nullptr)
        {
            // Rounds the capacity down to whole triangles: room for 10 indices means 3 triangles
            // and 9 indices, so no triangle is cut short.
            indexCount = std::min(faces, d.maxIndices / 3) * 3;
            for (uint32_t i = 0; i < indexCount; ++i)
            {
                // Counts through the faces corner by corner, so index 7 is corner 1 of face 2.
                const uint32_t index = uint32_t(NodeIndex(*body, body->m_faces[int(i / 3)].m_n[i % 3]));
                if (sixteenBit)
                    Store(d.indicesBegin, d.indicesByteStride, i, uint16_t(index));
                else
                    Store(d.indicesBegin, d.indicesByteStride, i, index);
            }
        }
        if (d.numIndicesPtr != nullptr)
            *d.numIndicesPtr = indexCount;
        if (d.parentIndicesBegin != nullptr)
        {
            const uint32_t count = std::min(uint32_t(parents.size()), d.maxParentIndices);
            for (uint32_t i = 0; i < count; ++i)
            {
                if (sixteenBit)
                    Store(d.parentIndicesBegin, d.parentIndicesByteStride, i, uint16_t(parents[int(i)]));
                else
                    Store(d.parentIndicesBegin, d.parentIndicesByteStride, i, parents[int(i)]);
            }
            if (d.numParentIndicesPtr != nullptr)
                *d.numParentIndicesPtr = count;
        }
    }

    // ---- the kit cloth ----

    Scene& Cloth::getScene() const { return *m_Impl->scene->owner; }
    // Returns null for a released cloth without reporting an error.
    ClothMesh* Cloth::getClothMesh() const { return m_Impl ? m_Impl->mesh : nullptr; }

    uint32_t Cloth::getFlags() const
    {
        CLOTH_LIVE(0);
        return m_Impl->flags;
    }

    void Cloth::setFlags(uint32_t flags)
    {
        CLOTH_LIVE();
        m_Impl->flags = flags;
        // Flags switch bending, damping, pressure, collision and the static state, so the settings
        // derived from them are worked out again.
        m_Impl->ApplySettings();
    }

// Makes a setter and getter pair for one float field. The third argument is an expression over the
// setter's parameter, which must be called value. A rejected value leaves both the field and the
// body unchanged.
#define CLOTH_SETTER(Name, field, valid)                                      \
    void Cloth::set##Name(float value)                                        \
    {                                                                         \
        CLOTH_LIVE();                                                         \
        if (!(valid))                                                         \
        {                                                                     \
            KIT_BAD_PARAM("set" #Name ": invalid value %g", double(value));   \
            return;                                                           \
        }                                                                     \
        m_Impl->field = value;                                                \
        m_Impl->ApplySettings();                                              \
    }                                                                         \
    float Cloth::get##Name() const                                            \
    {                                                                         \
        CLOTH_LIVE(0);                                                        \
        return m_Impl->field;                                                 \
    }

    // These ranges match the ones in ClothDesc::isValid. A change to one has to be made in the
    // other as well, or a cloth could be created with a value that its setter refuses.
    CLOTH_SETTER(BendingStiffness, bendingStiffness, Unit(value))
    CLOTH_SETTER(StretchingStiffness, stretchingStiffness, IsFinite(value) && value > 0 && value <= 1)
    CLOTH_SETTER(DampingCoefficient, damping, Unit(value))
    CLOTH_SETTER(Thickness, thickness, IsFinite(value) && value > 0)
    CLOTH_SETTER(SelfCollisionThickness, selfThickness, NonNegative(value))
    CLOTH_SETTER(Friction, friction, Unit(value))
    CLOTH_SETTER(Pressure, pressure, NonNegative(value))
    CLOTH_SETTER(TearFactor, tearFactor, IsFinite(value) && value >= 1)
    CLOTH_SETTER(CollisionResponseCoefficient, collisionResponse, NonNegative(value))
    CLOTH_SETTER(AttachmentResponseCoefficient, attachmentResponse, Unit(value))
    CLOTH_SETTER(AttachmentTearFactor, attachmentTearFactor, IsFinite(value) && value >= 1)
#undef CLOTH_SETTER

    float Cloth::getDensity() const
    {
        CLOTH_LIVE(0);
        return m_Impl->density;
    }

    void Cloth::setExternalAcceleration(const Vec3& acceleration)
    {
        CLOTH_LIVE();
        if (!Finite(acceleration))
        {
            KIT_BAD_PARAM("setExternalAcceleration: acceleration is not finite");
            return;
        }
        // Prepare reads this field at each sub-step, so nothing has to be passed on to Bullet
        // here.
        m_Impl->externalAcceleration = acceleration;
    }

    Vec3 Cloth::getExternalAcceleration() const
    {
        CLOTH_LIVE(Vec3());
        return m_Impl->externalAcceleration;
    }

    void Cloth::setGroup(uint16_t group)
    {
        CLOTH_LIVE();
        // The group selects an entry of the scene's group table in ClothMayTouch, and the limit is
        // the same one the descriptor check uses.
        if (group >= 32)
        {
            KIT_BAD_PARAM("setGroup: group %u is not below 32", unsigned(group));
            return;
        }
        m_Impl->group = group;
        m_Impl->ApplySettings();
    }

    uint16_t Cloth::getGroup() const
    {
        CLOTH_LIVE(0);
        return m_Impl->group;
    }

    void Cloth::wakeUp(float wakeCounter)
    {
        CLOTH_LIVE();
        // Zero, a negative number or NaN puts the cloth to sleep. Unlike putToSleep, that leaves
        // the particles' velocities as they were.
        m_Impl->sleeping = !(wakeCounter > 0);
        m_Impl->ApplySettings();
    }

    void Cloth::putToSleep()
    {
        CLOTH_LIVE();
        m_Impl->sleeping = true;
        // Velocities are cleared so that the cloth does not carry on with its old motion when it
        // is woken.
        for (int i = 0; i < m_Impl->body->m_nodes.size(); ++i)
            m_Impl->body->m_nodes[i].m_v.setZero();
        m_Impl->ApplySettings();
    }

    bool Cloth::isSleeping() const
    {
        CLOTH_LIVE(true);
        return m_Impl->sleeping;
    }

    // Attaches the particles that overlap the shape at this moment. On a dynamic body with the
    // two-way flag they become Bullet anchors, and otherwise they are pinned with zero mass and
    // moved by Prepare. Particles that enter the shape later are not picked up.
    void Cloth::attachToShape(const Shape* shape, uint32_t flags)
    {
        CLOTH_LIVE();
        if (shape == nullptr || shape->isReleased() || shape->impl()->actor->scene != m_Impl->scene)
        {
            KIT_BAD_PARAM("attachToShape: not a live shape of the cloth's scene");
            return;
        }
        const ShapeImpl& s = *shape->impl();
        // A particle is attached when it lies within the shape.
        btConvexShape* probe = KitNew<btSphereShape>(1e-4f);
        const btTransform world = s.WorldTransform();
        const btTransform inverse = world.inverse();
        // Stays null for an actor without a body and for a kinematic one, as neither can be pushed
        // back by the cloth. The two-way flag then has no effect and the particle is pinned.
        btRigidBody* moving = s.actor->body != nullptr && !s.actor->IsKinematic() ? s.actor->body : nullptr;
        btSoftBody& body = *m_Impl->body;
        for (int i = 0; i < body.m_nodes.size(); ++i)
        {
            bool taken = false;
            // A particle has at most one attachment and the first one wins, even against another
            // shape. This also makes a repeated call for the same shape harmless.
            for (int k = 0; k < m_Impl->attachments.size() && !taken; ++k)
                taken = m_Impl->attachments[k].node == i;
            if (taken)
                continue;
            const btTransform pose(btQuaternion::getIdentity(), body.m_nodes[i].m_x);
            if (!ShapeOverlap(*probe, pose, s))
                continue;
            ClothImpl::Attachment a;
            a.shape = shape;
            a.node = i;
            a.flags = flags;
            // Stored in the shape's space so it follows the shape. With an unrotated shape at x =
            // 5 and a particle at 5.5 the local x is 0.5, and when the shape reaches 7 the target
            // is 7.5.
            a.local = inverse * body.m_nodes[i].m_x;
            // Must be read before the mass is set to zero below. A particle that was already fixed
            // saves the minimum mass, so it can move once it is detached.
            a.mass = body.m_nodes[i].m_im > 0 ? body.getMass(i) : kMinParticleMass;
            a.anchored = moving != nullptr && (flags & kClothAttachmentTwoWay) != 0;
            if (a.anchored)
            {
                body.m_cfg.kAHR = m_Impl->attachmentResponse;
                body.appendAnchor(i, moving, true, 1);
            }
            else
                body.setMass(i, 0);
            m_Impl->attachments.push_back(a);
        }
        KitDelete(probe);
        m_Impl->ApplyLinkStiffness();
    }

    void Cloth::detachFromShape(const Shape* shape)
    {
        CLOTH_LIVE();
        btSoftBody& body = *m_Impl->body;
        // Goes backwards for the same reason as in Finish: removal fills the gap with the last
        // entry.
        for (int i = m_Impl->attachments.size() - 1; i >= 0; --i)
        {
            const ClothImpl::Attachment& a = m_Impl->attachments[i];
            if (a.shape != shape)
                continue;
            if (a.anchored)
                body.removeAnchor(a.node);
            body.setMass(a.node, a.mass);
            m_Impl->attachments.removeAtIndex(i);
        }
        m_Impl->ApplyLinkStiffness();
    }

    uint32_t Cloth::getNbAttachedParticles() const
    {
        CLOTH_LIVE(0);
        return uint32_t(m_Impl->attachments.size());
    }

    // Applies the force to the particles within the radius, fading in a straight line from full
    // strength at the position to nothing at the edge.
    void Cloth::addDirectedForceAtPos(const Vec3& position, const Vec3& force, float radius, ForceMode mode)
    {
        CLOTH_LIVE();
        if (!Finite(position) || !Finite(force) || !(IsFinite(radius) && radius >= 0))
        {
            KIT_BAD_PARAM("addDirectedForceAtPos: invalid arguments");
            return;
        }
        btSoftBody& body = *m_Impl->body;
        const btVector3 at = ToBt(position);
        const btVector3 f = ToBt(force);
        for (int i = 0; i < body.m_nodes.size(); ++i)
        {
            btSoftBody::Node& n = body.m_nodes[i];
            // Fixed particles cannot respond, and the acceleration case would divide by their zero
            // inverse mass.
            if (!(n.m_im > 0))
                continue;
            const btScalar distance = (n.m_x - at).length();
            if (distance > radius)
                continue;
            // At distance 0.5 with radius 2 the weight is 0.75. With radius 0 only a particle
            // exactly at the position is reached, at full weight, and the division is avoided.
            const btScalar weight = radius > 0 ? 1 - distance / radius : 1;
            switch (mode)
            {
                // An impulse and a velocity change act on the velocity at once, the first scaled
                // by the inverse mass. The other modes add to the force that Bullet integrates in
                // its next step. An acceleration is multiplied by the mass first: 10 on a particle
                // with inverse mass 4 adds a force of 2.5.
                case kImpulse: n.m_v += f * (n.m_im * weight); break;
                case kVelocityChange: n.m_v += f * weight; break;
                case kAcceleration: n.m_f += f * (weight / n.m_im); break;
                default: n.m_f += f * weight; break;
            }
        }
    }

    // The buffer must hold one position for each current particle, and tearing raises that number
    // above the mesh's vertex count.
    void Cloth::setPositions(const void* buffer, uint32_t byteStride)
    {
        CLOTH_LIVE();
        if (buffer == nullptr || byteStride < 12)
        {
            KIT_BAD_PARAM("setPositions: invalid buffer");
            return;
        }
        btSoftBody& body = *m_Impl->body;
        for (int i = 0; i < body.m_nodes.size(); ++i)
        {
            // A position that is not finite leaves that particle where it is, with its velocity,
            // and the others are still moved.
            const Vec3 p = Load<Vec3>(buffer, byteStride, uint32_t(i));
            if (!Finite(p))
                continue;
            // m_q is Bullet's previous position. Setting it as well keeps the jump from being
            // taken for movement.
            body.m_nodes[i].m_x = body.m_nodes[i].m_q = ToBt(p);
            body.m_nodes[i].m_v.setZero();
        }
        // The broadphase works with the body's bounds, which would otherwise still surround the
        // old place.
        body.updateBounds();
        // Moved, not travelled: self collision starts over from here.
        m_Impl->selfPrevious.clear();
    }

    void Cloth::getPositions(void* buffer, uint32_t byteStride) const
    {
        CLOTH_LIVE();
        if (buffer == nullptr || byteStride < 12)
            return;
        const btSoftBody& body = *m_Impl->body;
        for (int i = 0; i < body.m_nodes.size(); ++i)
            Store(buffer, byteStride, uint32_t(i), FromBt(body.m_nodes[i].m_x));
    }

    void Cloth::setConstrainPositions(const void* buffer, uint32_t byteStride)
    {
        CLOTH_LIVE();
        btAlignedObjectArray<btVector3>& out = m_Impl->constrainPositions;
        // Cleared before the check, so a null buffer or a short stride switches the skinned
        // constraints off. Otherwise one position is read for each particle the body has now.
        out.clear();
        if (buffer == nullptr || byteStride < 12)
            return;
        out.resize(m_Impl->body->m_nodes.size());
        for (int i = 0; i < out.size(); ++i)
            out[i] = ToBt(Load<Vec3>(buffer, byteStride, uint32_t(i)));
    }

    void Cloth::setConstrainNormals(const void* buffer, uint32_t byteStride)
    {
        CLOTH_LIVE();
        btAlignedObjectArray<btVector3>& out = m_Impl->constrainNormals;
        // Without normals Finish skips the collision sphere, while the maximum distance still
        // applies.
        out.clear();
        if (buffer == nullptr || byteStride < 12)
            return;
        out.resize(m_Impl->body->m_nodes.size());
        for (int i = 0; i < out.size(); ++i)
            out[i] = ToBt(Load<Vec3>(buffer, byteStride, uint32_t(i)));
    }

    void Cloth::setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride)
    {
        CLOTH_LIVE();
        btAlignedObjectArray<ClothConstrainCoefficients>& out = m_Impl->coefficients;
        // An empty array here stops all skinned constraints, because Finish goes by the shortest
        // of the arrays.
        out.clear();
        if (coefficients == nullptr || byteStride < sizeof(ClothConstrainCoefficients))
            return;
        out.resize(m_Impl->body->m_nodes.size());
        for (int i = 0; i < out.size(); ++i)
            out[i] = Load<ClothConstrainCoefficients>(coefficients, byteStride, uint32_t(i));
    }

    uint32_t Cloth::getNbParticles() const
    {
        CLOTH_LIVE(0);
        return uint32_t(m_Impl->body->m_nodes.size());
    }

    uint32_t Cloth::getLoad() const
    {
        CLOTH_LIVE(0);
        // Counts particles plus links, both stretch and bend, so the figure rises when the cloth
        // tears.
        return uint32_t(m_Impl->body->m_nodes.size() + m_Impl->body->m_links.size());
    }
}
