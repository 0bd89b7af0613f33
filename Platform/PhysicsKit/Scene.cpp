/*
 * Builds scenes over a Bullet soft-rigid world, steps them, and manages their materials, actors
 * and collision filters. A step runs in two calls: simulate pushes settings and kinematic targets
 * into Bullet, advances the world and tidies up, and fetchResults then hands contacts, triggers
 * and broken joints to the user's callbacks. Collisions are filtered in stages, from the broad
 * phase through the near callback to the single child shapes. Releasing an object first removes
 * every record that names it, then frees its innards and keeps the outer shell, on which the
 * scene's methods refuse to act.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <algorithm>
#include <cmath>

namespace PhysicsKit
{
    SDKImpl* CurrentSDK();

    namespace
    {
        // Pairs that the broad phase keeps: neither actor has collisions off, and at least one
        // is a moving body.
        struct KitOverlapFilter : btOverlapFilterCallback
        {
            SceneImpl* scene = nullptr;
            bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
            {
                ActorImpl* a = ActorOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
                ActorImpl* b = ActorOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
                // A null actor marks an object that is not one of the kit's actors, such as a
                // cloth. Bullet's usual test of group against mask decides then, and both sides
                // have to agree.
                if (a == nullptr || b == nullptr)
                    return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                           (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
                // Two static actors, two kinematic ones, or one of each give no pair, since
                // neither side could respond to a contact.
                return (a->body && !a->IsKinematic()) || (b->body && !b->IsKinematic());
            }
        };

        // Collisions switched off on an actor hold also for pairs the broad phase made before.
        // ActorsMayTouch is answered from the bits the actors keep in their Bullet objects.
        void KitNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
        {
            const btCollisionObject* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const btCollisionObject* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            ActorImpl* a = ActorOf(o0);
            ActorImpl* b = ActorOf(o1);
            if (a && b)
            {
                // Joining the bits with OR lets one actor with collisions off stop the pair, while
                // one moving actor is enough to let it through. Reading them from the Bullet
                // objects avoids loading both actors for each pair.
                const int bits = o0->getUserIndex2() | o1->getUserIndex2();
                if (a == b || (bits & ActorImpl::kTouchOff) || (bits & ActorImpl::kTouchMoves) == 0)
                    return;
            }
            const ClothImpl* c = ClothOf(o0) ? ClothOf(o0) : ClothOf(o1);
            const ActorImpl* other = a ? a : b;
            // At this point at most one side is an actor, so a cloth against an actor is settled
            // by the scene's own cloth rule.
            if (c && other && !c->scene->ClothMayTouch(*c, *other))
                return;
            // Cloths meet cloths only through their own self collision.
            if (ClothOf(o0) && ClothOf(o1))
                return;
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        }

        // Shifts the later elements down, where Bullet's removeAtIndex would swap the last one
        // into the gap. Removing index 1 from A, B, C, D leaves A, C, D.
        template <class T>
        void RemoveOrdered(btAlignedObjectArray<T>& array, int index)
        {
            for (int i = index; i + 1 < array.size(); ++i)
                array[i] = array[i + 1];
            array.pop_back();
        }
    }

    bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b)
    {
        ShapeImpl* sa = ShapeOf(a);
        ShapeImpl* sb = ShapeOf(b);
        // A cloth (no shape of ours) touches no trigger.
        if (sa == nullptr || sb == nullptr)
            return !(sa && sa->IsTrigger()) && !(sb && sb->IsTrigger());
        // Either shape's scene would do, as Bullet only pairs objects of one world.
        return sa->actor->scene->ShapesCollide(*sa, *sb);
    }

    bool SceneImpl::ShapesCollide(const ShapeImpl& a, const ShapeImpl& b) const
    {
        // A trigger produces no contacts, whatever its group or pair flags say.
        if (a.IsTrigger() || b.IsTrigger())
            return false;
        // Row a.group holds one bit for each partner group. setGroupCollisionFlag writes both
        // rows, so looking at one direction is enough.
        if ((groupCollision[a.group] & (1u << b.group)) == 0)
            return false;
        const uint32_t* flags = shapePairFlags.find(PairKey(a.id, b.id));
        // A pair without an entry collides; an entry stops it only through kIgnorePair, so
        // notification flags alone leave the contact in place.
        return flags == nullptr || (*flags & kIgnorePair) == 0;
    }

    // Answers from the actors' own fields the question that KitNearCallback answers from the touch
    // bits, so a change to one rule has to be made in the other too.
    bool SceneImpl::ActorsMayTouch(const ActorImpl& a, const ActorImpl& b) const
    {
        if (&a == &b)
            return false;
        if ((a.actorFlags | b.actorFlags) & kActorDisableCollision)
            return false;
        const bool aMoves = a.body && !a.IsKinematic();
        const bool bMoves = b.body && !b.IsKinematic();
        return aMoves || bMoves;
    }

    // Scene creation and release belong to the SDK.
    namespace
    {
        // Before every sub-step: the wheels push and turn with the poses of that sub-step.
        void WheelTick(btDynamicsWorld* world, btScalar timeStep)
        {
            // createScene passes the SceneImpl as the world's user info. The time given is that of
            // the sub-step, not the whole elapsed time, and a zero-length simulate does not get
            // here because it skips stepSimulation.
            SceneImpl* scene = static_cast<SceneImpl*>(world->getWorldUserInfo());
            scene->StepWheels(timeStep);
            scene->StepCloths(timeStep);
        }
    }

    Scene* PhysicsSDK::createScene(const SceneDesc& desc)
    {
        if (!desc.isValid())
        {
            KIT_BAD_PARAM("createScene: invalid scene descriptor");
            return nullptr;
        }
        Scene* scene = KitNew<Scene>();
        SceneImpl* impl = KitNew<SceneImpl>();
        scene->m_Impl = impl;
        impl->owner = scene;
        impl->sdk = m_Impl;
        // Bullet keeps plain pointers between these parts: the dispatcher needs the configuration,
        // and the world needs all four. They are made in this order and ReleaseAll deletes them in
        // reverse.
        impl->configuration = KitNew<btSoftBodyRigidBodyCollisionConfiguration>();
        impl->dispatcher = KitNew<btCollisionDispatcher>(impl->configuration);
        impl->dispatcher->setNearCallback(KitNearCallback);
        impl->broadphase = KitNew<btDbvtBroadphase>();
        impl->solver = KitNew<btSequentialImpulseConstraintSolver>();
        impl->world = KitNew<btSoftRigidDynamicsWorld>(impl->dispatcher, impl->broadphase, impl->solver, impl->configuration);
        KitOverlapFilter* filter = KitNew<KitOverlapFilter>();
        filter->scene = impl;
        impl->filter = filter;
        impl->world->getPairCache()->setOverlapFilterCallback(filter);
        // The last argument asks for the call before each sub-step instead of after it.
        impl->world->setInternalTickCallback(&WheelTick, impl, true);
        // Cloth gravity is applied per cloth (its gravity flag), not by Bullet.
        impl->world->getWorldInfo().m_gravity.setValue(0, 0, 0);
        // Friction directions that the material callback sets are kept by the solver.
        impl->world->getSolverInfo().m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING | SOLVER_USE_2_FRICTION_DIRECTIONS;
        // All bits set: at first every group collides with every other and with itself.
        for (uint32_t& row : impl->groupCollision)
            row = 0xffffffffu;
        impl->contactReport = desc.userContactReport;
        impl->triggerReport = desc.userTriggerReport;
        impl->notify = desc.userNotify;
        // Runs once the world exists, because setGravity writes to the world as well as to the
        // scene.
        scene->setGravity(desc.gravity);
        scene->setTiming(desc.maxTimestep, desc.maxIter, desc.timeStepMethod);

        MaterialDesc defaults;
        defaults.staticFriction = 0.5f;
        defaults.dynamicFriction = 0.5f;
        // The first material made in a scene lands in slot 0 and becomes the default one, which
        // releaseMaterial refuses to release.
        scene->createMaterial(defaults);
        m_Impl->scenes.push_back(scene);
        return scene;
    }

    void PhysicsSDK::releaseScene(Scene& scene)
    {
        const int index = m_Impl->scenes.findLinearSearch(&scene);
        if (index == m_Impl->scenes.size() || scene.m_Impl == nullptr)
        {
            KIT_ERROR("releaseScene: not a live scene of this SDK");
            return;
        }
        // The scene must still have its impl here: ReleaseAll goes through the scene's public
        // release methods, and those refuse a scene without one.
        scene.m_Impl->ReleaseAll();
        KitDelete(scene.m_Impl);
        scene.m_Impl = nullptr;
        RemoveOrdered(m_Impl->scenes, index);
        // The shell waits in this list for the SDK's release, so a late call on it finds a null
        // impl and is reported.
        m_Impl->releasedScenes.push_back(&scene);
    }

    // Tears the scene down from the dependents to what they depend on: cloths and joints, then
    // actors, then materials, and the Bullet world last. Each loop releases the last live object
    // until none is left, and the shells that those releases leave behind are freed right after.
    void SceneImpl::ReleaseAll()
    {
        while (cloths.size() > 0)
            owner->releaseCloth(*cloths[cloths.size() - 1]);
        for (int i = 0; i < releasedCloths.size(); ++i)
            KitDelete(releasedCloths[i]);
        releasedCloths.clear();
        while (joints.size() > 0)
            owner->releaseJoint(*joints[joints.size() - 1]);
        for (int i = 0; i < releasedJoints.size(); ++i)
            KitDelete(releasedJoints[i]);
        releasedJoints.clear();
        brokenJoints.clear();
        // Freed after the joints, which may be attached to it, and before the world is deleted.
        KitDelete(fixedBody);
        fixedBody = nullptr;
        while (Actors().size() > 0)
            owner->releaseActor(*Actors()[Actors().size() - 1]);
        for (int i = 0; i < releasedActors.size(); ++i)
            KitDelete(releasedActors[i]);
        for (auto& kinds : actorBlocks)
            for (BlockPool*& pool : kinds)
            {
                KitDelete(pool);
                pool = nullptr;
            }
        for (int i = 0; i < materials.size(); ++i)
            KitDelete(materials[i]);
        for (int i = 0; i < releasedMaterials.size(); ++i)
            KitDelete(releasedMaterials[i]);
        touching.clear();
        // The count moves with every change of the touching list, here and in ForgetActor, so that
        // a change can be noticed without comparing lists.
        ++touchingEdits;
        overlapping.clear();
        shapePairFlags.clear();
        actorGroupPairFlags.clear();
        // The world goes first because its destructor still uses the broad phase and the
        // dispatcher to drop its remaining proxies.
        KitDelete(world);
        KitDelete(solver);
        KitDelete(broadphase);
        KitDelete(dispatcher);
        KitDelete(configuration);
        // Deleted through its real type, the one it was made with in createScene.
        KitDelete(static_cast<KitOverlapFilter*>(filter));
        actorSlots.clear();
        actorHoles = 0;
        releasedActors.clear();
        materials.clear();
        releasedMaterials.clear();
    }

// Guards a method against a scene whose impl is gone: it reports the method's own name and returns
// the given result. Void methods pass nothing, which leaves a plain return. It has to stand before
// the first use of m_Impl.
#define SCENE_LIVE(result)                                                        \
    if (m_Impl == nullptr)                                                        \
    {                                                                             \
        KIT_ERROR("%s: the scene was released", __func__);                        \
        return result;                                                            \
    }

    PhysicsSDK& Scene::getPhysicsSDK() const
    {
        // Goes through the current SDK and not through m_Impl, so it also works on the shell of a
        // released scene.
        return *CurrentSDK()->owner;
    }

    void Scene::setGravity(const Vec3& gravity)
    {
        SCENE_LIVE();
        if (!IsFinite(gravity))
        {
            KIT_BAD_PARAM("setGravity: gravity is not finite");
            return;
        }
        m_Impl->gravity = gravity;
        m_Impl->world->setGravity(ToBt(gravity));
        // Bodies with gravity off keep theirs at zero.
        for (int i = 0; i < m_Impl->Actors().size(); ++i)
            m_Impl->Actors()[i]->impl()->ApplyBodyFlags();
    }

    Vec3 Scene::getGravity() const
    {
        SCENE_LIVE(Vec3());
        return m_Impl->gravity;
    }

    void Scene::setTiming(float maxTimestep, uint32_t maxIter, int method)
    {
        SCENE_LIVE();
        // A maxIter of 0 would make Bullet take one variable step even under method 0, so it is
        // refused with the rest. The old timing stays in force after a refusal.
        if (!IsFinite(maxTimestep) || maxTimestep <= 0 || maxIter == 0 || (method != 0 && method != 1))
        {
            KIT_BAD_PARAM("setTiming: invalid timing");
            return;
        }
        m_Impl->maxTimestep = maxTimestep;
        m_Impl->maxIter = maxIter;
        m_Impl->timeStepMethod = method;
    }

    void Scene::getTiming(float& maxTimestep, uint32_t& maxIter, int& method) const
    {
        SCENE_LIVE();
        maxTimestep = m_Impl->maxTimestep;
        maxIter = m_Impl->maxIter;
        method = m_Impl->timeStepMethod;
    }

    // Carries out the whole step before it returns; only the user's reports are left for
    // fetchResults. Refused calls change nothing.
    bool Scene::simulate(float elapsedTime)
    {
        SCENE_LIVE(false);
        if (!IsFinite(elapsedTime) || elapsedTime < 0)
        {
            KIT_BAD_PARAM("simulate: invalid time %g", double(elapsedTime));
            return false;
        }
        SceneImpl& s = *m_Impl;
        // Stamped before and after: a pose read in between is not taken for the pose after.
        s.stepStamp = NextPoseStamp();
        // Targets, damping and solver settings have to be in the bodies before Bullet moves them.
        // They are applied once for the whole elapsed time, not for each sub-step.
        s.PrepareStep(elapsedTime);
        s.PrepareJoints(elapsedTime);
        if (elapsedTime > 0)
        {
            if (s.timeStepMethod == 1)
                s.world->stepSimulation(elapsedTime, 0);
            else
                s.world->stepSimulation(elapsedTime, int(s.maxIter), s.maxTimestep);
        }
        else
        {
            // Bullet's zero step does nothing; contacts and triggers are still wanted.
            s.world->performDiscreteCollisionDetection();
        }
        s.FinishStep(elapsedTime);
        s.FinishJoints(elapsedTime);
        for (int i = 0; i < s.cloths.size(); ++i)
            s.cloths[i]->impl()->Finish(elapsedTime);
        // Soft bodies cache distance samples of the shapes they meet; cells that have gone unused
        // for a while are freed here.
        s.world->getWorldInfo().m_sparsesdf.GarbageCollect();
        s.stepTime = elapsedTime;
        s.stepStamp = NextPoseStamp();
        ++s.steps;
        s.resultsPending = true;
        return true;
    }

    // Returns true once after one or more simulate calls and false until the next. The step is
    // already complete, so there is nothing to wait for and block makes no difference.
    bool Scene::fetchResults(bool block)
    {
        SCENE_LIVE(false);
        if (!m_Impl->resultsPending)
            return false;
        // Cleared before the callbacks run, so a fetchResults made from inside one returns false
        // instead of reporting everything again.
        m_Impl->resultsPending = false;
        for (int i = 0; i < m_Impl->cloths.size(); ++i)
            m_Impl->cloths[i]->impl()->WriteResults();
        m_Impl->ReportContacts();
        m_Impl->ReportTriggers();
        m_Impl->ReportJointBreaks();
        return true;
    }

    void SceneImpl::PrepareStep(float dt)
    {
        const SDKImpl& kit = *sdk;
        btContactSolverInfo& info = world->getSolverInfo();
        // The parameter is stored negative: -2 becomes a threshold of 2. A positive value is cut
        // to 0.
        info.m_restitutionVelocityThreshold = btMax(0.0f, -kit.bounceThreshold);
        int iterations = 1;
        for (int i = 0; i < Actors().size(); ++i)
        {
            ActorImpl& a = *Actors()[i]->impl();
            if (a.body == nullptr)
                continue;
            // Bullet has one iteration count for the whole world, so the most demanding body sets
            // it: with 4 and 16, all bodies are solved with 16.
            iterations = std::max(iterations, int(a.solverIterations));
            a.body->setSleepingThresholds(a.sleepLinearVelocity, a.sleepAngularVelocity);
            const bool ccd = kit.continuousCD != 0 && a.ccdMotionThreshold > 0;
            // A threshold of 0 turns Bullet's continuous motion test off for the body. It is on
            // only if the SDK switch and the actor both ask for it.
            a.body->setCcdMotionThreshold(ccd ? a.ccdMotionThreshold : 0);
            if (a.IsKinematic())
            {
                if (a.hasTarget)
                {
                    // The target is the actor's pose, while Bullet places a body by its centre of
                    // mass, hence the extra mass frame.
                    a.body->setWorldTransform(a.target * a.massLocalPose);
                    a.body->activate(true);
                }
                // Kinematic bodies follow their targets, so the velocity filters and damping below
                // are not for them.
                continue;
            }
            // Frozen axes hold also for velocities that were set directly.
            a.body->setLinearVelocity(a.body->getLinearVelocity() * a.body->getLinearFactor());
            a.body->setAngularVelocity(a.body->getAngularVelocity() * a.body->getAngularFactor());
            if (dt > 0 && a.body->isActive())
            {
                // Dividing, instead of multiplying by 1 - damping * dt, cannot reverse the motion
                // however large the product gets. Damping 0.5 over 0.02 s divides by 1.01.
                a.body->setLinearVelocity(a.body->getLinearVelocity() / (1.0f + a.linearDamping * dt));
                a.body->setAngularVelocity(a.body->getAngularVelocity() / (1.0f + a.angularDamping * dt));
            }
        }
        info.m_numIterations = iterations;
    }

    void SceneImpl::FinishStep(float dt)
    {
        for (int i = 0; i < Actors().size(); ++i)
        {
            ActorImpl& a = *Actors()[i]->impl();
            if (a.body == nullptr)
                continue;
            // Stored only when set: the actor's line stays clean for the others.
            if (dt > 0 && a.hasTarget)
                a.hasTarget = false;
            const btVector3 w = a.body->getAngularVelocity();
            const float limit = a.maxAngularVelocity;
            // Shortens the spin to the limit and keeps its axis: 14 against a limit of 7 is scaled
            // by 0.5. A negative limit means no limit, and comparing squares spares the square
            // root for bodies below it.
            if (limit >= 0 && w.length2() > limit * limit)
                a.body->setAngularVelocity(w * (limit / w.length()));
        }
    }

    namespace
    {
        // The map without the pairs naming the id, in the order the others had; rebuilt only when
        // some pair names it.
        template<class Key, class Value>
        void RemovePairsOf(btHashMap<Key, Value>& pairs, uint32_t id)
        {
            int first = 0;
            while (first < pairs.size() && pairs.getKeyAtIndex(first).a != id && pairs.getKeyAtIndex(first).b != id)
                ++first;
            if (first == pairs.size())
                return;
            btHashMap<Key, Value> kept;
            for (int i = 0; i < pairs.size(); ++i)
            {
                const Key key = pairs.getKeyAtIndex(i);
                if (key.a != id && key.b != id)
                    kept.insert(key, *pairs.getAtIndex(i));
            }
            CopyMap(pairs, kept);
        }
    }

    namespace
    {
        // Packs the survivors to the front in place, so a sorted list stays sorted and nothing is
        // allocated. The result tells the caller whether to move its edit count.
        bool RemoveTouchingPairsOf(btAlignedObjectArray<SceneImpl::TouchingPair>& pairs, uint32_t id)
        {
            int kept = 0;
            for (int i = 0; i < pairs.size(); ++i)
                if (pairs[i].key.a != id && pairs[i].key.b != id)
                    pairs[kept++] = pairs[i];
            const bool removed = kept != pairs.size();
            pairs.resize(kept);
            return removed;
        }
    }

    // Drops the scene's records of an actor that is about to go. It needs the actor's id and
    // shapes, so releaseActor calls it before those are freed.
    void SceneImpl::ForgetActor(const ActorImpl& actor)
    {
        // The touching pairs without the actor's, still in key order; from inside a report, also
        // the pairs the running pass found.
        if (StampedIn(actor.touchingStamp, contactPass))
        {
            if (RemoveTouchingPairsOf(touching, actor.id))
                ++touchingEdits;
            if (contactListsInUse && RemoveTouchingPairsOf(contactLists.now, actor.id))
                ++contactLists.nowEdits;
        }
        for (int i = 0; i < actor.shapes.size(); ++i)
            ForgetShape(*actor.shapes[i]->impl());
    }

    // Clears what wheels, trigger overlaps and running trigger deliveries remember of a shape.
    // Without this a wheel would keep reporting a contact with a shape that is gone.
    void SceneImpl::ForgetShape(const ShapeImpl& shape)
    {
        // Wheels standing on it touch nothing any more.
        for (int i = 0; i < wheels.size(); ++i)
        {
            WheelImpl* wheel = wheels[i]->wheel;
            if (wheel->touching && wheel->contactShapeId == shape.id)
            {
                wheel->touching = false;
                wheel->contact = WheelContactData();
            }
        }
        if (overlapping.size() > 0 && StampedIn(shape.overlapStamp, triggerPass))
            RemovePairsOf(overlapping, shape.id);
        // Deliveries can be nested, each linked to the one around it, so all of them are searched.
        // Setting both shapes to null marks the event as dead and leaves the array's length alone
        // for the loops that are walking it.
        for (DeliveringTriggers* d = deliveringTriggers; d != nullptr; d = d->outer)
            for (int i = 0; i < d->events->size(); ++i)
            {
                TriggerEvent& e = (*d->events)[i];
                if (e.trigger == shape.owner || e.other == shape.owner)
                    e.trigger = e.other = nullptr;
            }
    }

    Material* Scene::createMaterial(const MaterialDesc& desc)
    {
        SCENE_LIVE(nullptr);
        if (!desc.isValid())
        {
            KIT_BAD_PARAM("createMaterial: invalid material descriptor");
            return nullptr;
        }
        int index = -1;
        // Reuses the lowest slot freed by a release. The search starts at 1 because slot 0 is kept
        // for the default material.
        for (int i = 1; i < m_Impl->materials.size(); ++i)
            if (m_Impl->materials[i] == nullptr)
            {
                index = i;
                break;
            }
        if (index < 0)
        {
            // Indexes are 16 bits wide; this bound makes 0xfffe the highest one given out.
            if (m_Impl->materials.size() >= 0xffff)
            {
                KIT_ERROR("createMaterial: too many materials");
                return nullptr;
            }
            index = m_Impl->materials.size();
            m_Impl->materials.push_back(nullptr);
        }
        Material* material = KitNew<Material>();
        material->m_Scene = this;
        material->m_Desc = desc;
        material->m_Index = uint16_t(index);
        m_Impl->materials[index] = material;
        return material;
    }

    void Scene::releaseMaterial(Material& material)
    {
        SCENE_LIVE();
        const uint16_t index = material.m_Index;
        // A slot may have been given to a newer material since, so the pointer in it is compared
        // as well as the index.
        if (material.m_Released || material.m_Scene != this || index >= m_Impl->materials.size() ||
            m_Impl->materials[index] != &material)
        {
            KIT_ERROR("releaseMaterial: not a live material of this scene");
            return;
        }
        if (index == 0)
        {
            KIT_ERROR("releaseMaterial: the default material cannot be released");
            return;
        }
        material.m_Released = true;
        // The slot stays in the array as null, so the indexes of the other materials do not move.
        m_Impl->materials[index] = nullptr;
        m_Impl->releasedMaterials.push_back(&material);
    }

    Material* Scene::getMaterialFromIndex(uint16_t index) const
    {
        SCENE_LIVE(nullptr);
        return index < m_Impl->materials.size() ? m_Impl->materials[index] : nullptr;
    }

    uint32_t Scene::getNbMaterials() const
    {
        SCENE_LIVE(0);
        uint32_t count = 0;
        for (int i = 0; i < m_Impl->materials.size(); ++i)
            count += m_Impl->materials[i] != nullptr;
        return count;
    }

    uint32_t Scene::getNbActors() const
    {
        SCENE_LIVE(0);
        return uint32_t(m_Impl->Actors().size());
    }

    Actor** Scene::getActors() const
    {
        SCENE_LIVE(nullptr);
        // Points into the scene's own array, so creating or releasing an actor can make it stale.
        // An empty scene gives null.
        return m_Impl->Actors().size() ? &m_Impl->Actors()[0] : nullptr;
    }

    uint32_t Scene::getNbStaticShapes() const
    {
        SCENE_LIVE(0);
        uint32_t count = 0;
        for (int i = 0; i < m_Impl->Actors().size(); ++i)
            if (m_Impl->Actors()[i]->impl()->body == nullptr)
                count += uint32_t(m_Impl->Actors()[i]->impl()->shapes.size());
        return count;
    }

    uint32_t Scene::getNbDynamicShapes() const
    {
        SCENE_LIVE(0);
        uint32_t count = 0;
        for (int i = 0; i < m_Impl->Actors().size(); ++i)
            if (m_Impl->Actors()[i]->impl()->body != nullptr)
                count += uint32_t(m_Impl->Actors()[i]->impl()->shapes.size());
        return count;
    }

    void Scene::setShapePairFlags(Shape& a, Shape& b, uint32_t flags)
    {
        SCENE_LIVE();
        if (a.impl() == nullptr || b.impl() == nullptr || a.impl()->actor->scene != m_Impl || b.impl()->actor->scene != m_Impl)
        {
            KIT_ERROR("setShapePairFlags: shapes must be live shapes of this scene");
            return;
        }
        // Replaces all earlier flags of the pair; nothing is merged.
        m_Impl->shapePairFlags.insert(PairKey(a.impl()->id, b.impl()->id), flags);
        // Cached contacts of the pair go at once.
        m_Impl->broadphase->getOverlappingPairCache()->cleanProxyFromPairs(
            a.impl()->actor->object->getBroadphaseHandle(), m_Impl->dispatcher);
    }

    uint32_t Scene::getShapePairFlags(Shape& a, Shape& b) const
    {
        SCENE_LIVE(0);
        if (a.impl() == nullptr || b.impl() == nullptr)
        {
            KIT_ERROR("getShapePairFlags: shapes must be live");
            return 0;
        }
        const uint32_t* flags = m_Impl->shapePairFlags.find(PairKey(a.impl()->id, b.impl()->id));
        return flags ? *flags : 0;
    }

    void Scene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
    {
        SCENE_LIVE();
        m_Impl->actorGroupPairFlags.insert(PairKey(group1, group2), flags);
    }

    uint32_t Scene::getActorGroupPairFlags(uint16_t group1, uint16_t group2) const
    {
        SCENE_LIVE(0);
        const uint32_t* flags = m_Impl->actorGroupPairFlags.find(PairKey(group1, group2));
        return flags ? *flags : 0;
    }

    void Scene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable)
    {
        SCENE_LIVE();
        // Each row is a 32-bit mask, and a shift by 32 or more is undefined in C++.
        if (group1 >= 32 || group2 >= 32)
        {
            KIT_BAD_PARAM("setGroupCollisionFlag: groups must be below 32");
            return;
        }
        if (enable)
        {
            // Both rows are written so that they stay mirrored: for groups 2 and 5, bit 5 of row 2
            // and bit 2 of row 5.
            m_Impl->groupCollision[group1] |= 1u << group2;
            m_Impl->groupCollision[group2] |= 1u << group1;
        }
        else
        {
            m_Impl->groupCollision[group1] &= ~(1u << group2);
            m_Impl->groupCollision[group2] &= ~(1u << group1);
        }
    }

    bool Scene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const
    {
        SCENE_LIVE(false);
        if (group1 >= 32 || group2 >= 32)
        {
            KIT_BAD_PARAM("getGroupCollisionFlag: groups must be below 32");
            return false;
        }
        return (m_Impl->groupCollision[group1] & (1u << group2)) != 0;
    }

    void Scene::setUserTriggerReport(UserTriggerReport* report)
    {
        SCENE_LIVE();
        m_Impl->triggerReport = report;
    }
    UserTriggerReport* Scene::getUserTriggerReport() const
    {
        SCENE_LIVE(nullptr);
        return m_Impl->triggerReport;
    }
    void Scene::setUserContactReport(UserContactReport* report)
    {
        SCENE_LIVE();
        m_Impl->contactReport = report;
    }
    UserContactReport* Scene::getUserContactReport() const
    {
        SCENE_LIVE(nullptr);
        return m_Impl->contactReport;
    }
    void Scene::setUserNotify(UserNotify* notify)
    {
        SCENE_LIVE();
        m_Impl->notify = notify;
    }
    UserNotify* Scene::getUserNotify() const
    {
        SCENE_LIVE(nullptr);
        return m_Impl->notify;
    }

    // Builds the actor completely before it joins the scene's list, so a failure on the way only
    // has to undo the actor itself. Bullet's object gets its shapes first, then its mass, then its
    // place in the world, and last its velocities and sleep state.
    Actor* Scene::createActor(const ActorDesc& desc)
    {
        SCENE_LIVE(nullptr);
        if (!desc.isValid())
        {
            KIT_BAD_PARAM("createActor: invalid actor descriptor");
            return nullptr;
        }
        SceneImpl& s = *m_Impl;
        ActorRooms rooms;
        // Also hands out memory for the compound, the Bullet object and the first shape, which are
        // constructed in place further down; later shapes get no such room.
        ActorImpl* a = ActorImpl::Make(s, desc.body != nullptr, desc.shapeCount > 0, rooms);
        if (a == nullptr)
            return nullptr;
        Actor* actor = KitNew<Actor>();
        if (actor == nullptr)
        {
            ActorImpl::Delete(a);
            return nullptr;
        }
        actor->m_Impl = a;
        actor->m_Scene = this;
        actor->userData = desc.userData;
        a->owner = actor;
        a->scene = &s;
        a->id = s.nextId++;
        a->group = desc.group;
        a->actorFlags = desc.flags;
        a->compound = KitNewIn<KitCompoundShape>(rooms.compound);
        const btTransform pose = ToBt(desc.globalPose);
        if (desc.body)
        {
            const BodyDesc& body = *desc.body;
            a->bodyFlags = body.flags;
            a->SetMassLocalPose(ToBt(body.massLocalPose));
            a->mass = body.mass;
            a->inertia = ToBt(body.massSpaceInertia);
            a->linearDamping = body.linearDamping;
            a->angularDamping = body.angularDamping;
            // A negative value asks for the SDK's default, which is read now: changing the
            // parameter later does not reach this actor. The sleep defaults are stored as squares,
            // so 0.0225 becomes a speed of 0.15.
            a->maxAngularVelocity = body.maxAngularVelocity >= 0 ? body.maxAngularVelocity : s.sdk->maxAngularVelocity;
            a->sleepLinearVelocity = body.sleepLinearVelocity >= 0 ? body.sleepLinearVelocity : std::sqrt(s.sdk->sleepLinVelSquared);
            a->sleepAngularVelocity = body.sleepAngularVelocity >= 0 ? body.sleepAngularVelocity : std::sqrt(s.sdk->sleepAngVelSquared);
            a->ccdMotionThreshold = body.CCDMotionThreshold;
            a->solverIterations = body.solverIterationCount;
            // Bullet takes a mass of 0 to mean a static object, so a body whose mass is still
            // unknown starts with 1.
            btRigidBody::btRigidBodyConstructionInfo info(a->mass > 0 ? a->mass : 1, nullptr, a->compound, a->inertia);
            a->body = KitNewIn<btRigidBody>(rooms.object, info);
            a->object = a->body;
        }
        else
        {
            a->object = KitNewIn<btCollisionObject>(rooms.object);
            a->object->setCollisionShape(a->compound);
            a->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        a->object->setUserPointer(a);
        // Needs the actor's flags and body in place; KitNearCallback reads the resulting bits from
        // the Bullet object.
        a->KeepTouchBits();
        a->object->setCollisionFlags(a->object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        // Bullet's transform is that of the mass centre. The interpolation transform gets the same
        // value so that the first step does not start from a different pose.
        a->object->setWorldTransform(pose * a->massLocalPose);
        a->object->setInterpolationWorldTransform(pose * a->massLocalPose);
        for (int i = 0; i < desc.shapeCount; ++i)
        {
            Shape* shape = a->CreateShape(*desc.shapes[i], i == 0 ? &rooms : nullptr);
            if (shape == nullptr)
            {
                // The actor is neither in the world nor in the scene's list yet, so no pairs,
                // joints or contacts need to be forgotten.
                a->ReleaseAll();
                ActorImpl::Delete(a);
                KitDelete(actor);
                return nullptr;
            }
        }
        a->RebuildCompound();
        if (a->body)
        {
            // Without a mass, or without an inertia, the shapes and density give them.
            const BodyDesc& body = *desc.body;
            // Three cases: mass 2 without inertia keeps the 2 and takes the inertia from the
            // shapes; no mass with density 3 takes the mass from the shapes; neither mass nor
            // density ends with a mass of 1 and an inertia of 1 about each axis.
            if (body.mass <= 0 || body.massSpaceInertia == Vec3())
            {
                const btTransform keepFrame = a->massLocalPose;
                const float keepMass = a->mass;
                const btVector3 keepInertia = a->inertia;
                const bool derivable = body.mass > 0 || desc.density > 0;
                if (!derivable || !actor->updateMassFromShapes(body.mass > 0 ? 0 : desc.density, body.mass))
                {
                    a->mass = keepMass > 0 ? keepMass : 1;
                    a->inertia = btVector3(1, 1, 1);
                }
                else if (body.massSpaceInertia != Vec3())
                {
                    // The given frame goes back as any frame change does: the actor stays where
                    // it was made.
                    a->SetMassFrame(keepFrame);
                    a->inertia = keepInertia;
                }
            }
            s.world->addRigidBody(a->body);
            // Follows addRigidBody, which gives the body the world's gravity; ApplyBodyFlags then
            // has the last word on it.
            a->ApplyMassProperties();
            a->ApplyBodyFlags();
            a->body->setLinearVelocity(ToBt(body.linearVelocity));
            a->body->setAngularVelocity(ToBt(body.angularVelocity));
            // Bullet lets a body sleep once its rest time exceeds gDeactivationTime. With 0.4
            // there, a counter of 1.0 starts the clock at -0.6, so the body has to rest for 1.0 s.
            a->body->setDeactivationTime(gDeactivationTime - body.wakeUpCounter);
            // A counter of zero or less starts the body asleep. Kinematic bodies are left out, as
            // they have to follow their targets.
            if (body.wakeUpCounter <= 0 && !a->IsKinematic())
                a->body->setActivationState(ISLAND_SLEEPING);
        }
        else
        {
            s.world->addCollisionObject(a->object, btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        // Last, so that the scene's list holds only finished actors.
        s.AddActor(actor);
        return actor;
    }

    void SceneImpl::AddActor(Actor* actor)
    {
        actor->impl()->listIndex = actorSlots.size();
        actorSlots.push_back(actor);
        // Room for the shell of every live actor, so that a release never grows the list: a
        // large allocation among many frees makes the allocator merge every freed block first.
        const int shells = releasedActors.size() + actorSlots.size();
        // With 3 shells and 5 live actors the list needs room for 8; if it has less it grows to
        // 16, so growth stays rare.
        if (releasedActors.capacity() < shells)
            releasedActors.reserve(shells * 2);
    }

    // Compares the stored slot index with the array in constant time instead of searching. The
    // actor must still have its impl.
    bool SceneImpl::HoldsActor(const Actor& actor) const
    {
        const int index = actor.impl()->listIndex;
        return index >= 0 && index < actorSlots.size() && actorSlots[index] == &actor;
    }

    // Leaves a null hole instead of shifting the array, so a release costs the same however many
    // actors there are and the indexes of the others stay valid.
    void SceneImpl::RemoveActor(Actor& actor)
    {
        const int index = actor.impl() != nullptr ? actor.impl()->listIndex : -1;
        if (index < 0 || index >= actorSlots.size() || actorSlots[index] != &actor)
            return;
        actorSlots[index] = nullptr;
        ++actorHoles;
        // Holes at the end go at once, so releasing from the back never compacts.
        while (actorSlots.size() > 0 && actorSlots[actorSlots.size() - 1] == nullptr)
        {
            actorSlots.pop_back();
            --actorHoles;
        }
    }

    // Moves the live actors together in their old order and gives each its new index, on which
    // HoldsActor and RemoveActor rely. Pointers into the array no longer match afterwards.
    void SceneImpl::CloseActorHoles()
    {
        int kept = 0;
        for (int i = 0; i < actorSlots.size(); ++i)
        {
            Actor* actor = actorSlots[i];
            if (actor == nullptr)
                continue;
            actor->impl()->listIndex = kept;
            actorSlots[kept++] = actor;
        }
        actorSlots.resize(kept);
        actorHoles = 0;
    }

    void Scene::releaseActor(Actor& actor)
    {
        SCENE_LIVE();
        if (actor.m_Impl == nullptr || !m_Impl->HoldsActor(actor))
        {
            KIT_ERROR("releaseActor: not a live actor of this scene");
            return;
        }
        ActorImpl* a = actor.m_Impl;
        m_Impl->ForgetActor(*a);
        // Joints must go before the body leaves the world, or their constraints would name a body
        // that is no longer there.
        m_Impl->BreakJointsOf(*a);
        if (a->body)
            m_Impl->world->removeRigidBody(a->body);
        else
            m_Impl->world->removeCollisionObject(a->object);
        // The shapes are freed only once the Bullet object is out of the world, which would
        // otherwise still refer to them.
        a->ReleaseAll();
        // Reads the slot index from the impl, so it has to run before the impl is deleted.
        m_Impl->RemoveActor(actor);
        ActorImpl::Delete(a);
        actor.m_Impl = nullptr;
        // The shell lives on with a null impl until the scene is released, so a second release of
        // the same actor is reported and not carried out.
        m_Impl->releasedActors.push_back(&actor);
    }
}
