#pragma once

// A hierarchy as the runtime holds it: a flat array of nodes in topological order (every
// parent before its children, node 0 the root), one name id per node and optional joint axes;
// poses of one transform per node, local (relative to the parent) or global (relative to the
// root), and the conversions between them.
#include <cstddef>
#include <cstdint>
#include "Runtime/Tarvel/math/xform.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/serialize/Transfer.h"

namespace tarvel
{
    struct Node
    {
        int32_t m_ParentId = -1;
        int32_t m_AxesId = -1;

        static const char* GetTypeString() { return "Node"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_ParentId, "m_ParentId");
            transfer.Transfer(m_AxesId, "m_AxesId");
        }
    };
    static_assert(sizeof(Node) == 8 && alignof(Node) == 4, "node layout");

    // Radians per axis; a new limit has its minimum above its maximum.
    struct Limit
    {
        float4 m_Min = F4(1, 1, 1, 1);
        float4 m_Max = F4(-1, -1, -1, -1);

        static const char* GetTypeString() { return "Limit"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_Min, "m_Min");
            transfer.Transfer(m_Max, "m_Max");
        }
    };

    // A joint frame, its limits and its decomposition rule (see MuscleSpace.h).
    struct Axes
    {
        float4 m_PreQ = F4(0, 0, 0, 1);
        float4 m_PostQ = F4(0, 0, 0, 1);
        float4 m_Sgn = F4(1, 1, 1, 1);
        Limit m_Limit;
        float m_Length = 1.0f;
        uint32_t m_Type = 3;

        static const char* GetTypeString() { return "Axes"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_PreQ, "m_PreQ");
            transfer.Transfer(m_PostQ, "m_PostQ");
            transfer.Transfer(m_Sgn, "m_Sgn");
            transfer.Transfer(m_Limit, "m_Limit");
            transfer.Transfer(m_Length, "m_Length");
            transfer.Transfer(m_Type, "m_Type");
        }
    };
    static_assert(offsetof(Axes, m_Type) + 4 == 88 && sizeof(Axes) == 96 && alignof(Axes) == 16, "axes layout");

    struct Skeleton
    {
        uint32_t m_Count = 0;
        OffsetPtr<Node> m_Node;
        OffsetPtr<uint32_t> m_ID;
        uint32_t m_AxesCount = 0;
        OffsetPtr<Axes> m_AxesArray;

        static const char* GetTypeString() { return "Skeleton"; }
        // The nodes and the ids share one count in memory; a stream stores a count before each,
        // and a read whose two counts differ fails.
        template<class V>
        void Transfer(V& transfer)
        {
            if constexpr (kIsBlobTransfer<V>)
            {
                transfer.Transfer(m_Count, "m_Count");
                TransferArrayData(m_Count, m_Node, "m_Node", transfer);
                TransferArrayData(m_Count, m_ID, "m_ID", transfer);
            }
            else
            {
                uint32_t nodeCount = m_Count;
                TransferArray(nodeCount, m_Node, "m_Node", "m_Count", transfer);
                uint32_t idCount = m_Count;
                TransferArray(idCount, m_ID, "m_ID", "m_Count", transfer);
                if constexpr (kIsReadTransfer<V>)
                {
                    // Counts that differ leave an empty skeleton (the arrays stay unused).
                    m_Count = idCount == nodeCount ? nodeCount : 0;
                    if (idCount != nodeCount && !transfer.GetCachedReader().IsOutOfBounds())
                        FailRead(transfer);
                }
            }
            TransferArray(m_AxesCount, m_AxesArray, "m_AxesArray", "m_AxesCount", transfer);
        }
    };
    static_assert(sizeof(Skeleton) == 32 && alignof(Skeleton) == 4, "skeleton layout");

    struct alignas(16) SkeletonPose
    {
        uint32_t m_Count = 0;
        OffsetPtr<xform> m_X;

        static const char* GetTypeString() { return "SkeletonPose"; }
        template<class V>
        void Transfer(V& transfer)
        {
            if constexpr (std::is_same_v<V, BlobSize>)
                transfer.RequireAlignment(16);
            TransferArray(m_Count, m_X, "m_X", "m_Count", transfer);
        }
    };
    static_assert(sizeof(SkeletonPose) == 16 && alignof(SkeletonPose) == 16, "skeleton pose layout");

    struct SkeletonMaskElement
    {
        uint32_t m_Index = 0;
        float m_Weight = 0;

        static const char* GetTypeString() { return "SkeletonMaskElement"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_Index, "m_Index");
            transfer.Transfer(m_Weight, "m_Weight");
        }
    };

    struct SkeletonMask
    {
        uint32_t m_Count = 0;
        OffsetPtr<SkeletonMaskElement> m_Data;

        static const char* GetTypeString() { return "SkeletonMask"; }
        template<class V>
        void Transfer(V& transfer) { TransferArray(m_Count, m_Data, "m_Data", "m_Count", transfer); }
    };
    static_assert(sizeof(SkeletonMask) == 12, "skeleton mask layout");

    // One word per node, built by the evaluation.
    typedef uint32_t NodeMaskWord;
    enum
    {
        kNodeMaskCopy = 1u << 24,
        kNodeMaskBlend = (1u << 24) | (1u << 25),
        // The translation, rotation and scale component flags.
        kNodeMaskComponents = (1u << 12) | (1u << 13) | (1u << 14) | (0x7fu << 16)
    };

    Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator);
    void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator);
    SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
    void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
    SkeletonMask* CreateSkeletonMask(uint32_t count, const SkeletonMaskElement* elements, memory::Allocator& allocator);
    void DestroySkeletonMask(SkeletonMask* mask, memory::Allocator& allocator);

    int32_t FindSkeletonNodeByID(const Skeleton& skeleton, uint32_t id);
    void BuildHumanSkeletonIndexArray(int32_t* indices, const Skeleton& a, const Skeleton& b);
    void SkeletonMarkChain(const Skeleton& skeleton, NodeMaskWord* words, int32_t node, int32_t stopNode, uint32_t bits);

    void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& target);
    void SkeletonPoseCopyMasked(const SkeletonPose& source, SkeletonPose& target, const NodeMaskWord* words);
    void SkeletonPoseCopyToIndices(const SkeletonPose& source, SkeletonPose& target, uint32_t count, const int32_t* indices);
    void CopySkeletonPoseByID(const Skeleton& sourceSkeleton, const SkeletonPose& source, const Skeleton& targetSkeleton, SkeletonPose& target);

    void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
    void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local);
    void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stopNode);
    void SkeletonPoseComputeGlobalChainQ(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stopNode);
    void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stopNode);
    void SkeletonPoseComputeLocalChainQ(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stopNode);
    void SkeletonPoseDifference(SkeletonPose& out, const SkeletonPose& a, const SkeletonPose& b);
    // The mean translation of the nodes whose word has a component flag, within the depth
    // limit (-1: any depth); NaN in every lane when no node is selected.
    void SkeletonPoseAveragePosition(float4& out, const Skeleton& skeleton, const SkeletonPose& pose, const NodeMaskWord* words, int32_t depthLimit);
}
