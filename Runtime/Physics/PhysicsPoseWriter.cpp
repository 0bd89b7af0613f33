/*
 * Writes poses to transforms and skips the change message when nothing below the transform would
 * react to it. Set first stores the pose, then looks for an ancestor already known to be quiet,
 * and otherwise walks the subtree with QuietWalk. Subtrees found quiet go into a
 * PhysicsTransformSet, so later writes below them avoid the walk. The set is an open-addressing
 * hash table whose generation number lets it be emptied without touching its slots.
 */
#include "Runtime/Physics/PhysicsPoseWriter.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

// Generation 0 marks a slot that was never filled, so counting starts at 1.
PhysicsTransformSet::PhysicsTransformSet() : m_Slots(kMemPhysics), m_Count(0), m_Generation(1) {}

size_t PhysicsTransformSet::SlotOf(const Transform* transform) const
{
    // Aligned pointers share zero low bits, so the key is multiplied and the slot taken from bit
    // 32 upwards. The mask works only for a power-of-two table size, which Grow keeps by starting
    // at 64 and doubling.
    const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(transform)) * 0x9e3779b97f4a7c15ull;
    return size_t(key >> 32) & (m_Slots.size() - 1);
}

bool PhysicsTransformSet::Contains(const Transform* transform) const
{
    // Also covers the table before its first allocation, where the mask would be computed from a
    // size of zero.
    if (m_Count == 0)
        return false;
    for (size_t i = SlotOf(transform);; i = (i + 1) & (m_Slots.size() - 1))
    {
        const Slot& slot = m_Slots[i];
        // A free slot ends the search. Entries are not removed singly, so a probe chain has no
        // gaps, and the half-empty table guarantees that a free slot exists.
        if (slot.generation != m_Generation)
            return false;
        if (slot.transform == transform)
            return true;
    }
}

void PhysicsTransformSet::Insert(Transform* transform)
{
    // Keeps the table at most half full: 64 slots take 32 entries, and the 33rd insert (66 > 64)
    // doubles it to 128. An empty table grows here too, before SlotOf needs its size.
    if ((m_Count + 1) * 2 > m_Slots.size())
        Grow();
    for (size_t i = SlotOf(transform);; i = (i + 1) & (m_Slots.size() - 1))
    {
        Slot& slot = m_Slots[i];
        if (slot.generation != m_Generation)
        {
            slot.transform = transform;
            slot.generation = m_Generation;
            ++m_Count;
            return;
        }
        if (slot.transform == transform)
            return;
    }
}

void PhysicsTransformSet::Clear()
{
    if (m_Count == 0)
        return;
    m_Count = 0;
    // Slots of older generations read as free; on the wrap every slot is made free again.
    if (++m_Generation == 0)
    {
        for (Slot& slot : m_Slots)
            slot.generation = 0;
        m_Generation = 1;
    }
}

void PhysicsTransformSet::Grow()
{
    dynamic_array<Slot> old(kMemPhysics);
    old.swap(m_Slots);
    m_Slots.resize_initialized(old.empty() ? 64 : old.size() * 2, Slot{ nullptr, 0 });
    const uint32_t generation = m_Generation;
    // Reset because Insert counts the entries again. At most half of the old size goes into a
    // table twice as large, so these inserts do not call Grow again.
    m_Count = 0;
    for (const Slot& slot : old)
        if (slot.generation == generation)
            Insert(slot.transform);
}

PhysicsPoseWriter::PhysicsPoseWriter(PhysicsTransformSet& quiet) : m_Quiet(quiet)
{
    // Quiet results hold only while hierarchy and components stay the same, so a new writer
    // discards those of the previous one. The slot storage is kept for reuse.
    m_Quiet.Clear();
}

namespace
{
    // What SendTransformChanged would walk, without resolving anything: a link or component not
    // resolved yet counts as a listener.
    struct QuietWalk
    {
        MessageHandler::MessageRow row;
        int rigidbodyClass;
        bool colliderMessagesOff;

        bool Quiet(Transform& transform) const
        {
            // Having no listeners clears only this transform; its children are still walked.
            if (transform.HasListeners() && !QuietComponents(transform))
                return false;
            for (LazyTransformPPtr& link : transform.GetChildrenInternal())
            {
                if (!link.IsResolved())
                    return false;
                if (Transform* child = link.Resolve())
                    if (!Quiet(*child))
                        return false;
            }
            return true;
        }

        bool QuietComponents(Transform& transform) const
        {
            const Kesto::GameObject* go = transform.GetResolvedGameObjectPtr();
            if (go == nullptr)
                return false;
            for (const Kesto::GameObject::ComponentPair& pair : go->GetComponentContainer())
            {
                if (!row.Has(pair.classID))
                    continue;
                // A class that handles the message breaks the quiet, except a resolved Rigidbody
                // that reports it ignores the change.
                if (pair.classID != rigidbodyClass || !pair.component.IsResolved())
                    return false;
                const Rigidbody* body = static_cast<const Rigidbody*>(pair.component.GetResolved());
                if (body != nullptr && !body->IgnoresTransformChanged(colliderMessagesOff))
                    return false;
            }
            return true;
        }
    };
}

void PhysicsPoseWriter::Set(Transform& transform, const Vector3f& position, const Quaternionf& rotation)
{
    Transform* root = transform.SetPositionAndRotationWithoutNotification(position, rotation);
    // The walk that marked the ancestor quiet covered its whole subtree, this transform included,
    // so no message is needed.
    if (BelowQuiet(transform, root))
        return;
    MessageHandler* handler = GetMessageHandlerPtr();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const QuietWalk walk = { handler != nullptr ? handler->GetMessageRow(kOnTransformChanged.messageID) : MessageHandler::MessageRow(),
        Rigidbody::GetClassIDStatic(), manager != nullptr && !manager->GetColliderTransformMessagesEnabled() };
    // Without a handler the row is empty and would make every component look quiet, so that case
    // goes to the normal send.
    if (handler != nullptr && walk.Quiet(transform))
    {
        // No message goes out on this path, so the hierarchy change is marked explicitly.
        transform.MarkHierarchyChanged();
        m_Quiet.Insert(&transform);
        return;
    }
    Forget();
    transform.SendTransformChanged(kPositionAndRotationChanged);
}

// The root is asked first: it is the usual quiet one.
bool PhysicsPoseWriter::BelowQuiet(Transform& transform, Transform* root) const
{
    if (m_Quiet.Empty())
        return false;
    if (root != nullptr && m_Quiet.Contains(root))
        return true;
    // Climbs from the transform towards the root, which was already tested above. An unresolved
    // parent link ends the climb with false, which costs a full walk but does not suppress a
    // message.
    for (Transform* t = &transform; t != root;)
    {
        if (m_Quiet.Contains(t))
            return true;
        LazyTransformPPtr& parent = t->GetParentPtrInternal();
        if (!parent.IsResolved() || parent.IsNull())
            return false;
        t = parent.Resolve();
    }
    return false;
}
