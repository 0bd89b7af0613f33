/*
 * Holds a blend tree as constant data linked by OffsetPtr, and lets each record pass its fields to
 * a transfer visitor under fixed names. The tree has a list of node pointers; a node is a leaf
 * when it carries a clip id, and otherwise names its children by index and weighs them from its 1D
 * or 2D data, as its blend type says. Nodes refer to their parameters by id, looked up in the
 * tree's value list. Each array goes with its own count, and the two must be changed together.
 */
#pragma once

// The stored records of a blend tree: nodes (node 0 the root, every child after its parent)
// and the blend parameters they read.
#include <cstdint>
#include "Runtime/Tarvel/base/ValueArray.h"
#include "Runtime/Tarvel/serialize/Transfer.h"

namespace tarvel
{
    // Stored in a node as a plain integer, so the numbers must keep their meaning. A number
    // outside this list gives the node's children no weight.
    enum BlendTreeType
    {
        kBlend1d = 0,
        kSimpleDirectional2d = 1,
        kFreeformDirectional2d = 2,
        kFreeformCartesian2d = 3,
    };

    // Also ends the list of evaluated leaves, so a real clip cannot have this id.
    enum { kNoClip = 0xFFFFFFFFu };

    struct Vector2
    {
        float x = 0, y = 0;

        // Marked in type trees as the engine's other two-float vectors are.
        static constexpr int kTypeTreeMetaFlags = 0x200000;
        static const char* GetTypeString() { return "Vector2f"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(x, "x");
            transfer.Transfer(y, "y");
        }
    };

    struct Blend1dDataConstant
    {
        uint32_t m_ChildCount = 0;
        OffsetPtr<float> m_ChildThresholdArray;

        // Stored under the 2D record's type name, as files have always named it.
        static const char* GetTypeString() { return "Blend2dDataConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_ChildCount, m_ChildThresholdArray, "m_ChildThresholdArray", "m_ChildCount", transfer);
        }
    };

    struct MotionNeighborList
    {
        uint32_t m_Count = 0;
        OffsetPtr<uint32_t> m_NeighborArray;

        static const char* GetTypeString() { return "MotionNeighborList"; }
        template<class V>
        void Transfer(V& transfer) { TransferArray(m_Count, m_NeighborArray, "m_NeighborArray", "m_Count", transfer); }
    };

    // Simple directional weights can be computed with only the positions filled in, the other
    // counts staying 0.
    struct Blend2dDataConstant
    {
        uint32_t m_ChildPositionCount = 0;
        OffsetPtr<Vector2> m_ChildPositionArray;
        uint32_t m_ChildMagnitudeCount = 0;
        OffsetPtr<float> m_ChildMagnitudeArray;
        uint32_t m_ChildPairVectorCount = 0;
        OffsetPtr<Vector2> m_ChildPairVectorArray;
        uint32_t m_ChildPairAvgMagInvCount = 0;
        OffsetPtr<float> m_ChildPairAvgMagInvArray;
        uint32_t m_ChildNeighborListCount = 0;
        OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;

        static const char* GetTypeString() { return "Blend2dDataConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_ChildPositionCount, m_ChildPositionArray, "m_ChildPositionArray", "m_ChildPositionCount", transfer);
            TransferArray(m_ChildMagnitudeCount, m_ChildMagnitudeArray, "m_ChildMagnitudeArray", "m_ChildMagnitudeCount", transfer);
            TransferArray(m_ChildPairVectorCount, m_ChildPairVectorArray, "m_ChildPairVectorArray", "m_ChildPairVectorCount", transfer);
            TransferArray(m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray",
                "m_ChildPairAvgMagInvCount", transfer);
            TransferArray(m_ChildNeighborListCount, m_ChildNeighborListArray, "m_ChildNeighborListArray",
                "m_ChildNeighborListCount", transfer);
        }
    };

    struct BlendTreeNodeConstant
    {
        uint32_t m_BlendType = kBlend1d;
        // Matched by id against the tree's parameter list; a parameter that is not listed reads as
        // 0.
        uint32_t m_BlendEventID = 0xFFFFFFFFu;
        uint32_t m_BlendEventYID = 0xFFFFFFFFu;
        uint32_t m_ChildCount = 0;
        // Positions in the tree's m_NodeArray, not in the node's own data, so moving nodes within
        // that array means rewriting these.
        OffsetPtr<uint32_t> m_ChildIndices;
        OffsetPtr<Blend1dDataConstant> m_Blend1dData;
        OffsetPtr<Blend2dDataConstant> m_Blend2dData;
        uint32_t m_ClipID = kNoClip;
        // The sign is the play direction: -4 gives a reversed leaf that counts as 4 in the blended
        // duration.
        float m_Duration = 0;
        float m_CycleOffset = 0;
        bool m_Mirror = false;

        // The clip id alone decides; the child count is not consulted.
        bool IsLeaf() const { return m_ClipID != kNoClip; }

        static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferVersion(transfer, 2);
            transfer.Transfer(m_BlendType, "m_BlendType");
            transfer.Transfer(m_BlendEventID, "m_BlendEventID");
            transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
            TransferArray(m_ChildCount, m_ChildIndices, "m_ChildIndices", "m_ChildCount", transfer);
            TransferOffsetPtr(m_Blend1dData, "m_Blend1dData", transfer);
            TransferOffsetPtr(m_Blend2dData, "m_Blend2dData", transfer);
            transfer.Transfer(m_ClipID, "m_ClipID");
            transfer.Transfer(m_Duration, "m_Duration");
            transfer.Transfer(m_CycleOffset, "m_CycleOffset");
            transfer.Transfer(m_Mirror, "m_Mirror");
            // m_Mirror takes a single byte, so the stream is realigned before whatever follows the
            // node.
            TransferAlign(transfer);
        }
    };

    struct BlendTreeConstant
    {
        uint32_t m_NodeCount = 0;
        OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
        OffsetPtr<ValueArrayConstant> m_BlendEventArrayConstant;

        // Unchecked: i must be below m_NodeCount and the slot must be set. An empty tree has no
        // root to ask for.
        const BlendTreeNodeConstant& GetNode(uint32_t i) const { return *m_NodeArray.Get()[i].Get(); }

        static const char* GetTypeString() { return "BlendTreeConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_NodeCount, m_NodeArray, "m_NodeArray", "m_NodeCount", transfer);
            TransferOffsetPtr(m_BlendEventArrayConstant, "m_BlendEventArrayConstant", transfer);
        }
    };
}
