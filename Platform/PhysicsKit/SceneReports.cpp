/*
 * Turns the results of a physics step into contact and trigger callbacks by comparing what touches
 * now with what touched at the previous comparison. Contacts are read from Bullet's manifolds,
 * sorted by actor pair and gathered into reports before the first callback runs; triggers are
 * found by box queries and overlap tests, and their events are queued in the same way. The
 * previous state lives in `touching` for contacts and `overlapping` for triggers, and each pass
 * replaces it with its own findings. Callbacks may release actors or step the scene again, so much
 * of the order here exists to stay correct when a pass is re-entered.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <algorithm>

namespace PhysicsKit
{
    namespace
    {
        // Bullet keeps manifolds whose points are still apart, so the existence of a manifold does
        // not prove contact. One point at or under the skin width is enough: with a skin of 0.01,
        // a distance of 0.005 or a negative one counts and 0.02 does not.
        bool IsTouching(const btPersistentManifold& m, float skinWidth)
        {
            for (int i = 0; i < m.getNumContacts(); ++i)
                if (m.getContactPoint(i).getDistance() <= skinWidth)
                    return true;
            return false;
        }

        // An index outside the actor's shape list gives null, which the contact pass reports as a
        // deleted shape.
        Shape* ShapeAt(const ActorImpl& actor, int index)
        {
            return index >= 0 && index < actor.shapes.size() ? actor.shapes[index] : nullptr;
        }

        // Orders by `a` first and by `b` only on a tie, so (2, 9) comes before (3, 1). The contact
        // entries are sorted by this same order, which the cursor relies on.
        bool KeyBefore(const PairKey& x, const PairKey& y)
        {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        }

        // Finds keys in a list sorted by key. Keys asked for in rising order walk forward from
        // the last answer; a lower key, or a list that changed since (a report released an actor
        // or stepped the scene), is searched afresh.
        struct TouchingCursor
        {
            const btAlignedObjectArray<SceneImpl::TouchingPair>& pairs;
            // Held by reference so that a change made during a callback is seen at the next
            // lookup; the size alone would miss an edit that leaves the count the same.
            const uint32_t& edits;
            uint32_t seenEdits = 0;
            int at = 0;
            // No list has this size, so the first lookup runs the binary search and the initial
            // `last` does not matter.
            int size = -1;
            PairKey last;

            TouchingCursor(const btAlignedObjectArray<SceneImpl::TouchingPair>& list, const uint32_t& listEdits)
                : pairs(list), edits(listEdits)
            {
            }

            // Leaves `at` on the first key not below the one asked for. With (1,2), (1,5), (3,4),
            // a first call for (1,5) searches and stops at 1; a call for (3,4) then walks one
            // place to 2. Asking for the same key twice searches again, which gives the same
            // answer.
            bool Holds(const PairKey& key)
            {
                if (size != pairs.size() || seenEdits != edits || !KeyBefore(last, key))
                {
                    size = pairs.size();
                    seenEdits = edits;
                    int low = 0, high = size;
                    while (low < high)
                    {
                        const int middle = low + (high - low) / 2;
                        if (KeyBefore(pairs[middle].key, key))
                            low = middle + 1;
                        else
                            high = middle;
                    }
                    at = low;
                }
                else
                {
                    while (at < size && KeyBefore(pairs[at].key, key))
                        ++at;
                }
                last = key;
                return at < size && pairs[at].key.equals(key);
            }
        };
    }

    // Touching actor pairs of this step from Bullet's manifolds, compared with the previous step.
    void SceneImpl::ReportContacts()
    {
        // Without a receiver the previous pairs are forgotten, so bodies already touching when one
        // is set later count as newly touching.
        if (contactReport == nullptr)
        {
            touching.clear();
            ++touchingEdits;
            return;
        }
        // A callback that steps the scene gets here while the outer pass is still reading the
        // shared lists. The nested pass works on lists of its own, so the outer reports keep their
        // storage.
        if (contactListsInUse)
        {
            ContactPassLists own;
            ReportContacts(own);
            return;
        }
        contactListsInUse = true;
        ReportContacts(contactLists);
        contactListsInUse = false;
    }

    void SceneImpl::ReportContacts(ContactPassLists& lists)
    {
        const float skin = sdk->skinWidth;
        // Bullet stores impulses, and dividing by the step time gives forces: an impulse of 0.5
        // over 0.02 s is 25. A zero step time yields zero forces instead of a division by zero.
        const float toForce = stepTime > 0 ? 1.0f / stepTime : 0.0f;
        btAlignedObjectArray<ManifoldEntry>& entries = lists.entries;
        entries.resize(0);
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
        {
            const btPersistentManifold& m = *dispatcher->getManifoldByIndexInternal(i);
            const ActorImpl* a0 = ActorOf(m.getBody0());
            const ActorImpl* a1 = ActorOf(m.getBody1());
            // Only manifolds with a point inside the skin are kept, so the loop below finds at
            // least one point in each entry.
            if (a0 && a1 && IsTouching(m, skin))
                entries.push_back({PairKey(a0->id, a1->id), i});
        }
        // A strict order over unique manifold indices: any sort gives this one order.
        if (entries.size() > 1)
            std::sort(&entries[0], &entries[0] + entries.size(), [](const ManifoldEntry& x, const ManifoldEntry& y) {
                if (x.key.a != y.key.a)
                    return x.key.a < y.key.a;
                if (x.key.b != y.key.b)
                    return x.key.b < y.key.b;
                return x.manifold < y.manifold;
            });

        // This step's pairs, in key order as the entries are.
        btAlignedObjectArray<TouchingPair>& now = lists.now;
        now.resize(0);
        // Provisional until the end of the pass, where it is stored in `contactPass`.
        const uint32_t pass = contactPass + 1;
        // A report that steps the scene has compared the newer step in a pass of its own, which
        // stands: this pass ends there.
        const uint32_t stepsAtStart = steps;
        TouchingCursor before(touching, touchingEdits);
        btAlignedObjectArray<ContactPoint>& points = lists.points;
        btAlignedObjectArray<ContactPatch>& patches = lists.patches;
        btAlignedObjectArray<ContactShapePair>& shapePairs = lists.shapePairs;
        btAlignedObjectArray<PendingContact>& pending = lists.pending;
        points.resize(0);
        patches.resize(0);
        shapePairs.resize(0);
        pending.resize(0);
        for (int begin = 0; begin < entries.size();)
        {
            // Two actors can share several manifolds, and sorting has put them side by side. Keys
            // (1,2), (1,2), (1,4) give a first run from 0 to 2, which becomes one report.
            int end = begin;
            while (end < entries.size() && entries[end].key.equals(entries[begin].key))
                ++end;
            const PairKey key = entries[begin].key;
            const btPersistentManifold& first = *dispatcher->getManifoldByIndexInternal(entries[begin].manifold);
            ActorImpl* actor0 = ActorOf(first.getBody0());
            ActorImpl* actor1 = ActorOf(first.getBody1());
            // A manifold may hold the two bodies in either order; actor 0 is made the one whose id
            // is `key.a`, so reports and sums use one side consistently.
            if (actor0->id != key.a)
                btSwap(actor0, actor1);
            const uint32_t flags = GroupPairFlags(actor0->group, actor1->group);
            // A continuing contact raises only the touch event, while a pair missing from the
            // previous list can raise start as well, each if the groups' flags ask for it.
            uint32_t events = flags & kNotifyOnTouch;
            if (!before.Holds(key))
                events |= flags & kNotifyOnStartTouch;
            // Recorded even when no event is wanted, so that the next pass knows the pair was
            // already touching.
            now.push_back(TouchingPair{key, {actor0->owner, actor1->owner}});
            actor0->touchingStamp = actor1->touchingStamp = pass;
            if (events == 0)
            {
                begin = end;
                continue;
            }

            const int firstShapePair = shapePairs.size();
            btVector3 normalSum(0, 0, 0), frictionSum(0, 0, 0);
            for (int e = begin; e < end; ++e)
            {
                const btPersistentManifold& m = *dispatcher->getManifoldByIndexInternal(entries[e].manifold);
                // Each manifold of the run can have its own body order. In a swapped one the sign
                // turns normals and impulses round to actor 0's view: an impulse of 3 along (0, 1,
                // 0) adds (0, -3, 0).
                const bool swapped = ActorOf(m.getBody0()) != actor0;
                const float sign = swapped ? -1.0f : 1.0f;
                int firstPoint = -1;
                ContactPatch patch;
                const int pointStart = points.size();
                for (int p = 0; p < m.getNumContacts(); ++p)
                {
                    const btManifoldPoint& cp = m.getContactPoint(p);
                    if (cp.getDistance() > skin)
                        continue;
                    if (firstPoint < 0)
                        firstPoint = p;
                    ContactPoint point;
                    point.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
                    point.separation = cp.getDistance();
                    points.push_back(point);
                    normalSum += cp.m_normalWorldOnB * (cp.m_appliedImpulse * sign);
                    frictionSum += (cp.m_lateralFrictionDir1 * cp.m_appliedImpulseLateral1 +
                                       cp.m_lateralFrictionDir2 * cp.m_appliedImpulseLateral2) * sign;
                }
                // The first point inside the skin supplies the normal and the shape indices for
                // the whole patch.
                const btManifoldPoint& cp = m.getContactPoint(firstPoint);
                patch.normal = FromBt(cp.m_normalWorldOnB * sign);
                patch.pointCount = uint32_t(points.size() - pointStart);
                // Storage is fixed up once every report is built.
                patch.points = reinterpret_cast<const ContactPoint*>(uintptr_t(pointStart));
                ContactShapePair pair;
                const int index0 = swapped ? cp.m_index1 : cp.m_index0;
                const int index1 = swapped ? cp.m_index0 : cp.m_index1;
                pair.shapes[0] = ShapeAt(*actor0, index0);
                pair.shapes[1] = ShapeAt(*actor1, index1);
                pair.isDeletedShape[0] = pair.shapes[0] == nullptr;
                pair.isDeletedShape[1] = pair.shapes[1] == nullptr;
                pair.patchCount = 1;
                // The arrays can still grow and move their storage, so an index travels in the
                // pointer field until building is over. A stored 4 later becomes the address of
                // element 4.
                pair.patches = reinterpret_cast<const ContactPatch*>(uintptr_t(patches.size()));
                patches.push_back(patch);
                shapePairs.push_back(pair);
            }

            PendingContact report;
            report.pair.actors[0] = actor0->owner;
            report.pair.actors[1] = actor1->owner;
            report.pair.sumNormalForce = FromBt(normalSum * toForce);
            report.pair.sumFrictionForce = FromBt(frictionSum * toForce);
            report.pair.shapePairCount = uint32_t(shapePairs.size() - firstShapePair);
            report.events = events;
            report.firstShapePair = firstShapePair;
            pending.push_back(report);
            begin = end;
        }
        // No element is added to these arrays after this, so the addresses taken here hold
        // throughout delivery.
        for (int i = 0; i < patches.size(); ++i)
            patches[i].points = &points[int(reinterpret_cast<uintptr_t>(patches[i].points))];
        for (int i = 0; i < shapePairs.size(); ++i)
            shapePairs[i].patches = &patches[int(reinterpret_cast<uintptr_t>(shapePairs[i].patches))];

        // A report may also take the report away: what is left of the pass is not delivered.
        for (int i = 0; i < pending.size() && contactReport != nullptr; ++i)
        {
            ContactPair pair = pending[i].pair;
            // An actor released by an earlier report is reported no more; a shape released by
            // one is marked deleted.
            if (pair.actors[0]->impl() == nullptr || pair.actors[1]->impl() == nullptr)
                continue;
            pair.shapePairs = pair.shapePairCount ? &shapePairs[pending[i].firstShapePair] : nullptr;
            for (uint32_t k = 0; k < pair.shapePairCount; ++k)
            {
                ContactShapePair& shapes = shapePairs[pending[i].firstShapePair + int(k)];
                for (int side = 0; side < 2; ++side)
                    if (shapes.shapes[side] != nullptr && shapes.shapes[side]->impl() == nullptr)
                        shapes.isDeletedShape[side] = true;
            }
            contactReport->onContactNotify(pair, pending[i].events);
            // Leaving before the copy below keeps the newer pass's list from being overwritten
            // with older pairs.
            if (steps != stepsAtStart)
                return;
        }

        // The previous pairs come in rising key order: one forward walk over this step's.
        TouchingCursor after(now, lists.nowEdits);
        for (int i = 0; i < touching.size() && contactReport != nullptr; ++i)
        {
            const TouchingPair& old = touching[i];
            if (after.Holds(old.key))
                continue;
            // The flags come from the groups the actors have now, not those they had when the
            // contact began.
            const uint32_t flags = GroupPairFlags(old.actors[0]->getGroup(), old.actors[1]->getGroup());
            if ((flags & kNotifyOnEndTouch) == 0)
                continue;
            // Only the actors are filled in, since a pair that has parted has no points or forces
            // to give.
            ContactPair pair;
            pair.actors[0] = old.actors[0];
            pair.actors[1] = old.actors[1];
            contactReport->onContactNotify(pair, kNotifyOnEndTouch);
            if (steps != stepsAtStart)
                return;
        }
        // Replaced only after the end events, which are found by walking the old list. The raised
        // edit count makes any cursor on this list search afresh.
        touching.copyFromArray(now);
        ++touchingEdits;
        contactPass = pass;
    }

    // Trigger shapes against the solid shapes they overlap, compared with the previous step.
    void SceneImpl::ReportTriggers()
    {
        // As with contacts, dropping the old overlaps means that shapes already inside count as
        // entering once a receiver is set.
        if (triggerReport == nullptr)
        {
            overlapping.clear();
            return;
        }
        // Events are queued during the search, so no callback runs while the actor and shape lists
        // are being walked.
        btAlignedObjectArray<TriggerEvent> events;
        btHashMap<OrderedKey, TriggerPair> now;
        for (int a = 0; a < Actors().size(); ++a)
        {
            ActorImpl& actor = *Actors()[a]->impl();
            for (int i = 0; i < actor.shapes.size(); ++i)
            {
                ShapeImpl& trigger = *actor.shapes[i]->impl();
                if (!trigger.IsTrigger())
                    continue;
                btVector3 min, max;
                trigger.WorldAabb(min, max);
                const btTransform pose = trigger.WorldTransform();
                ForEachObjectInBox(*broadphase, min, max, [&](btCollisionObject* object) {
                    ActorImpl* other = ActorOf(object);
                    // An actor does not trigger itself, and two actors that both lack a body are
                    // not tested against each other.
                    if (other == nullptr || other == &actor || (actor.body == nullptr && other->body == nullptr))
                        return;
                    if ((actor.actorFlags | other->actorFlags) & kActorDisableCollision)
                        return;
                    for (int j = 0; j < other->shapes.size(); ++j)
                    {
                        ShapeImpl& solid = *other->shapes[j]->impl();
                        // The trigger's group selects a mask with one bit per group: a mask of
                        // binary 1010 admits solids of groups 1 and 3. Other triggers are passed
                        // over.
                        if (solid.IsTrigger() || (groupCollision[trigger.group] & (1u << solid.group)) == 0)
                            continue;
                        const uint32_t* pairFlags = shapePairFlags.find(PairKey(trigger.id, solid.id));
                        if (pairFlags && (*pairFlags & kIgnorePair))
                            continue;
                        btVector3 smin, smax;
                        solid.WorldAabb(smin, smax);
                        // The cheap box test runs first, because the query matched the whole
                        // object and not this particular shape. A trigger without a convex form
                        // reports nothing.
                        if (!TestAabbAgainstAabb2(min, max, smin, smax) ||
                            trigger.Convex() == nullptr || !ShapeOverlap(*trigger.Convex(), pose, solid))
                            continue;
                        const OrderedKey key(trigger.id, solid.id);
                        // A pair met a second time in this pass is dropped, so it cannot queue its
                        // event twice.
                        if (now.find(key))
                            continue;
                        // Stored whatever the trigger's flags are, as the next pass needs it to
                        // tell staying from entering. The stamp equals `triggerPass` once that is
                        // raised below.
                        now.insert(key, TriggerPair{trigger.owner, solid.owner});
                        trigger.overlapStamp = solid.overlapStamp = triggerPass + 1;
                        if (overlapping.find(key))
                        {
                            if (trigger.flags & kShapeTriggerOnStay)
                                events.push_back({trigger.owner, solid.owner, kTriggerOnStay});
                        }
                        else if (trigger.flags & kShapeTriggerOnEnter)
                            events.push_back({trigger.owner, solid.owner, kTriggerOnEnter});
                    }
                });
            }
        }
        for (int i = 0; i < overlapping.size(); ++i)
        {
            const OrderedKey key = overlapping.getKeyAtIndex(i);
            if (now.find(key) != nullptr)
                continue;
            const TriggerPair& old = *overlapping.getAtIndex(i);
            if (old.trigger->getFlags() & kShapeTriggerOnLeave)
                events.push_back({old.trigger, old.other, kTriggerOnLeave});
        }
        // Stored before delivery, unlike the contact list, so a callback that steps the scene
        // compares against this step's overlaps.
        CopyMap(overlapping, now);
        ++triggerPass;
        // Makes the queue reachable through the scene while callbacks run, with a link to any
        // outer delivery. An event whose trigger has become null by its turn is skipped.
        DeliveringTriggers delivering{&events, deliveringTriggers};
        deliveringTriggers = &delivering;
        for (int i = 0; i < events.size(); ++i)
            if (events[i].trigger != nullptr && triggerReport != nullptr)
                triggerReport->onTrigger(*events[i].trigger, *events[i].other, events[i].status);
        // The queue and its record live on this stack frame, so the scene must go back to the
        // outer one before returning.
        deliveringTriggers = delivering.outer;
    }
}
