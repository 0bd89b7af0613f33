#pragma once

#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Transform;

// Transforms of one pass, looked up by pointer; emptied in constant time. Kept by the physics
// manager from pass to pass, so that a pass allocates nothing once the table has grown.
class PhysicsTransformSet
{
public:
    PhysicsTransformSet();
    bool Empty() const { return m_Count == 0; }
    bool Contains(const Transform* transform) const;
    void Insert(Transform* transform);
    void Clear();

private:
    struct Slot
    {
        Transform* transform;
        uint32_t generation;
    };
    size_t SlotOf(const Transform* transform) const;
    void Grow();

    dynamic_array<Slot> m_Slots;
    size_t m_Count;
    uint32_t m_Generation;
};

// Sets the world poses of the physics manager's write-back and interpolation, with the
// transform-changed message as Transform::SetPositionAndRotation sends it. When the message would
// reach no component that acts on it (the colliders are switched off, awake dynamic bodies ignore
// it), the local values are set and the hierarchy marked, which is all its walk would do. While
// no code ran, a hierarchy found so and marked stays so: a transform below it needs only its
// local values.
class PhysicsPoseWriter
{
public:
    explicit PhysicsPoseWriter(PhysicsTransformSet& quiet);
    void Set(Transform& transform, const Vector3f& position, const Quaternionf& rotation);
    // Code ran (a message went out): the hierarchies found quiet are looked at again.
    void Forget() { m_Quiet.Clear(); }

private:
    // root: the top of transform's parent chain, or null.
    bool BelowQuiet(Transform& transform, Transform* root) const;

    PhysicsTransformSet& m_Quiet;
};
