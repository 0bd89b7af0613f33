/*
 * Allocates and frees skeletons, poses and masks, and converts poses between local and global
 * space, either whole or along a chain of parents. A record and its arrays are separate
 * allocations joined by offset pointers, so the destroy functions release the arrays before the
 * record. The whole-pose conversions rely on node 0 being the root and on parents having lower
 * indices than their children; the chain versions follow m_ParentId up to a stop node or the root.
 * Nodes of different skeletons are matched by ID with a linear search.
 */
#include "Runtime/Tarvel/skeleton/Skeleton.h"

#include <cstring>
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    // Returns either a complete skeleton or null with everything released. A count of 0 is valid
    // and leaves the matching offset pointers null.
    Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator)
    {
        Skeleton* skeleton = memory::ConstructObject<Skeleton>(allocator);
        if (skeleton == nullptr)
            return nullptr;
        skeleton->m_Count = nodeCount;
        skeleton->m_AxesCount = axesCount;
        if (nodeCount != 0)
        {
            Node* nodes = memory::ConstructArray<Node>(allocator, nodeCount);
            uint32_t* ids = memory::ConstructArray<uint32_t>(allocator, nodeCount);
            // Both pointers are stored before the check, so that if just one allocation failed,
            // DestroySkeleton finds and frees the other.
            skeleton->m_Node.Set(nodes);
            skeleton->m_ID.Set(ids);
            if (nodes == nullptr || ids == nullptr)
            {
                DestroySkeleton(skeleton, allocator);
                return nullptr;
            }
        }
        if (axesCount != 0)
        {
            Axes* axes = memory::ConstructArray<Axes>(allocator, axesCount, 16);
            if (axes == nullptr)
            {
                // m_AxesArray is still null here, so this frees the node and ID arrays and the
                // record.
                DestroySkeleton(skeleton, allocator);
                return nullptr;
            }
            skeleton->m_AxesArray.Set(axes);
        }
        return skeleton;
    }

    // Only for skeletons whose arrays are allocations of their own, as CreateSkeleton makes them.
    // In a CopyBlob result the arrays lie inside the record's block and can't be freed one by one.
    void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator)
    {
        if (skeleton == nullptr)
            return;
        // Get() on a null offset pointer returns the pointer's own address, not nullptr, so
        // IsNull() has to be asked first.
        if (!skeleton->m_Node.IsNull())
            allocator.Deallocate(skeleton->m_Node.Get());
        if (!skeleton->m_ID.IsNull())
            allocator.Deallocate(skeleton->m_ID.Get());
        if (!skeleton->m_AxesArray.IsNull())
            allocator.Deallocate(skeleton->m_AxesArray.Get());
        // The record goes last because the offsets are stored in it and are relative to its
        // address.
        allocator.Deallocate(skeleton);
    }

    SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
    {
        SkeletonPose* pose = memory::ConstructObject<SkeletonPose>(allocator, 16);
        if (pose == nullptr)
            return nullptr;
        pose->m_Count = skeleton.m_Count;
        if (skeleton.m_Count != 0)
        {
            xform* x = memory::ConstructArray<xform>(allocator, skeleton.m_Count, 16);
            if (x == nullptr)
            {
                // The record is the only allocation so far, so there is no array to release.
                allocator.Deallocate(pose);
                return nullptr;
            }
            pose->m_X.Set(x);
        }
        return pose;
    }

    void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
    {
        if (pose == nullptr)
            return;
        if (!pose->m_X.IsNull())
            allocator.Deallocate(pose->m_X.Get());
        allocator.Deallocate(pose);
    }

    // The elements are copied, so the caller keeps its array. It must hold count entries, but
    // isn't read when count is 0.
    SkeletonMask* CreateSkeletonMask(uint32_t count, const SkeletonMaskElement* elements, memory::Allocator& allocator)
    {
        SkeletonMask* mask = memory::ConstructObject<SkeletonMask>(allocator);
        if (mask == nullptr)
            return nullptr;
        mask->m_Count = count;
        if (count != 0)
        {
            SkeletonMaskElement* data = memory::ConstructArray<SkeletonMaskElement>(allocator, count);
            if (data == nullptr)
            {
                allocator.Deallocate(mask);
                return nullptr;
            }
            memcpy(data, elements, count * sizeof(SkeletonMaskElement));
            mask->m_Data.Set(data);
        }
        return mask;
    }

    void DestroySkeletonMask(SkeletonMask* mask, memory::Allocator& allocator)
    {
        if (mask == nullptr)
            return;
        if (!mask->m_Data.IsNull())
            allocator.Deallocate(mask->m_Data.Get());
        allocator.Deallocate(mask);
    }

    // With duplicate IDs the lowest index wins. Each call scans from the start, so matching whole
    // skeletons costs the product of their node counts.
    int32_t FindSkeletonNodeByID(const Skeleton& skeleton, uint32_t id)
    {
        if (skeleton.m_Count == 0)
            return -1;
        const uint32_t* ids = skeleton.m_ID.Get();
        for (uint32_t i = 0; i < skeleton.m_Count; ++i)
            if (ids[i] == id)
                return int32_t(i);
        return -1;
    }

    // The result maps a's indices to b's and needs room for a.m_Count entries. With IDs {7, 9} in
    // a and {9, 3} in b it is {-1, 0}.
    void BuildHumanSkeletonIndexArray(int32_t* indices, const Skeleton& a, const Skeleton& b)
    {
        for (uint32_t i = 0; i < a.m_Count; ++i)
            indices[i] = FindSkeletonNodeByID(b, a.m_ID[i]);
    }

    // Marks node, its ancestors and stopNode itself; if stopNode isn't on the way up, marking runs
    // to the root. With parents {-1, 0, 1, 2}, node 3 and stop 1 mark nodes 1, 2 and 3. Bits
    // already set are kept, and a negative node is ignored, so a failed ID lookup may be passed
    // in.
    void SkeletonMarkChain(const Skeleton& skeleton, NodeMaskWord* words, int32_t node, int32_t stopNode, uint32_t bits)
    {
        if (node < 0)
            return;
        int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (node != stopNode && parent != -1)
            SkeletonMarkChain(skeleton, words, parent, stopNode, bits);
        words[node] |= bits;
    }

    void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& target)
    {
        // Poses of different sizes are allowed: the smaller count decides, and further target
        // nodes keep their values.
        uint32_t count = source.m_Count < target.m_Count ? source.m_Count : target.m_Count;
        for (uint32_t i = 0; i < count; ++i)
            target.m_X[i] = source.m_X[i];
    }

    void SkeletonPoseCopyMasked(const SkeletonPose& source, SkeletonPose& target, const NodeMaskWord* words)
    {
        uint32_t count = source.m_Count < target.m_Count ? source.m_Count : target.m_Count;
        for (uint32_t i = 0; i < count; ++i)
            if ((words[i] & kNodeMaskCopy) != 0)
                target.m_X[i] = source.m_X[i];
    }

    // Spreads the first count source nodes over the target. Each index must be a valid target
    // node, so a map containing -1 doesn't qualify; if an index repeats, the last one wins.
    void SkeletonPoseCopyToIndices(const SkeletonPose& source, SkeletonPose& target, uint32_t count, const int32_t* indices)
    {
        for (uint32_t i = 0; i < count; ++i)
            target.m_X[indices[i]] = source.m_X[i];
    }

    void CopySkeletonPoseByID(const Skeleton& sourceSkeleton, const SkeletonPose& source, const Skeleton& targetSkeleton, SkeletonPose& target)
    {
        for (uint32_t i = 0; i < sourceSkeleton.m_Count; ++i)
        {
            int32_t j = FindSkeletonNodeByID(targetSkeleton, sourceSkeleton.m_ID[i]);
            // Target nodes without a counterpart in the source skeleton keep their transforms.
            if (j != -1)
                target.m_X[j] = source.m_X[i];
        }
    }

    void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
    {
        if (skeleton.m_Count == 0)
            return;
        const Node* nodes = skeleton.m_Node.Get();
        xform* g = global.m_X.Get();
        const xform* l = local.m_X.Get();
        g[0] = l[0];
        // One pass is enough because a parent's global transform is finished before its children
        // need it. Each node after the first must have a parent, since -1 isn't tested here.
        for (uint32_t i = 1; i < skeleton.m_Count; ++i)
            g[i] = xformMul(g[nodes[i].m_ParentId], l[i]);
    }

    void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local)
    {
        // Without this return the unsigned m_Count - 1 below would wrap around for an empty
        // skeleton.
        if (skeleton.m_Count == 0)
            return;
        const Node* nodes = skeleton.m_Node.Get();
        const xform* g = global.m_X.Get();
        xform* l = local.m_X.Get();
        // Running from the last node down lets global and local be the same pose: a parent is
        // still in global space when its children read it.
        for (uint32_t i = skeleton.m_Count - 1; i >= 1; --i)
            l[i] = xformInvMul(g[nodes[i].m_ParentId], g[i]);
        l[0] = g[0];
    }

    // Recursion brings ancestors up to date first. stopNode is recomputed too, from its parent's
    // global transform, which must already be current; the rest of the pose isn't touched.
    void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stopNode)
    {
        int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            global.m_X[node] = local.m_X[node];
            return;
        }
        if (node != stopNode)
            SkeletonPoseComputeGlobalChain(skeleton, local, global, parent, stopNode);
        global.m_X[node] = xformMul(global.m_X[parent], local.m_X[node]);
    }

    void SkeletonPoseComputeGlobalChainQ(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stopNode)
    {
        int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            global.m_X[node].q = local.m_X[node].q;
            return;
        }
        if (node != stopNode)
            SkeletonPoseComputeGlobalChainQ(skeleton, local, global, parent, stopNode);
        // Only rotations are updated, so t and s in global may be out of date afterwards.
        // Normalising at each joint keeps rounding errors from building up along the chain.
        global.m_X[node].q = Normalize4(QuatMul(global.m_X[parent].q, local.m_X[node].q));
    }

    // Works upwards, stopNode included, and handles a node before its parent, so this too can run
    // in place. The global transform of stopNode's parent must be valid.
    void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stopNode)
    {
        for (;;)
        {
            int32_t parent = skeleton.m_Node[node].m_ParentId;
            if (parent == -1)
            {
                local.m_X[node] = global.m_X[node];
                return;
            }
            local.m_X[node] = xformInvMul(global.m_X[parent], global.m_X[node]);
            if (node == stopNode)
                return;
            node = parent;
        }
    }

    void SkeletonPoseComputeLocalChainQ(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stopNode)
    {
        for (;;)
        {
            int32_t parent = skeleton.m_Node[node].m_ParentId;
            if (parent == -1)
            {
                local.m_X[node].q = global.m_X[node].q;
                return;
            }
            // The conjugate serves as the inverse, which holds only for unit quaternions.
            local.m_X[node].q = Normalize4(QuatMul(QuatConj(global.m_X[parent].q), global.m_X[node].q));
            if (node == stopNode)
                return;
            node = parent;
        }
    }

    // Gives the transform that leads from b to a, so b * out is a again. The size of out sets the
    // range; a and b need at least as many nodes.
    void SkeletonPoseDifference(SkeletonPose& out, const SkeletonPose& a, const SkeletonPose& b)
    {
        for (uint32_t i = 0; i < out.m_Count; ++i)
            out.m_X[i] = xformInvMul(b.m_X[i], a.m_X[i]);
    }

    void SkeletonPoseAveragePosition(float4& out, const Skeleton& skeleton, const SkeletonPose& pose, const NodeMaskWord* words, int32_t depthLimit)
    {
        float4 sum = F4(0.0f);
        float count = 0;
        for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        {
            if ((words[i] & kNodeMaskComponents) == 0)
                continue;
            // Depth is the number of ancestors, and only nodes below the limit count: 1 admits
            // just the root, 2 also its children, and -1 turns the test off. The walk stops at the
            // limit, so deep nodes cost no more.
            if (depthLimit != -1)
            {
                int32_t depth = 0;
                for (int32_t n = skeleton.m_Node[i].m_ParentId; n != -1 && depth < depthLimit; n = skeleton.m_Node[n].m_ParentId)
                    ++depth;
                if (depth >= depthLimit)
                    continue;
            }
            sum = sum + pose.m_X[i].t;
            count += 1;
        }
        // At least one node must pass both tests, because the sum is divided by their number.
        out = F4(sum.x / count, sum.y / count, sum.z / count, sum.w / count);
    }
}
