#include "Runtime/Tarvel/blendtree/BlendTree.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Tarvel/memory/Construct.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace tarvel
{
    namespace
    {
        const float kInvPi = 0.31830987f;

        uint32_t MaxChildCount(const BlendTreeConstant& tree)
        {
            uint32_t most = 0;
            for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
                most = std::max(most, tree.GetNode(i).m_ChildCount);
            return most;
        }

        bool IsZero(const Vector2& p) { return p.x == 0.0f && p.y == 0.0f; }

        float BlendValue(const BlendTreeConstant& tree, const BlendTreeMemory& memory, uint32_t id)
        {
            const ValueArrayConstant* constant = tree.m_BlendEventArrayConstant.IsNull() ? nullptr : tree.m_BlendEventArrayConstant.Get();
            int32_t found = FindValueIndex(constant, id);
            if (found < 0 || memory.m_BlendValues == nullptr)
                return 0.0f;
            return memory.m_BlendValues->GetFloat(constant->m_ValueArray.Get()[found].m_Index);
        }

        void Normalize(float* weights, uint32_t n)
        {
            float sum = 0.0f;
            for (uint32_t i = 0; i < n; ++i)
                sum += weights[i];
            for (uint32_t i = 0; i < n; ++i)
                weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / float(n);
        }

        uint32_t SaturatingAdd(uint32_t a, uint32_t b) { return a > UINT32_MAX - b ? UINT32_MAX : a + b; }
    }

    BlendTreeMemory* CreateBlendTreeMemory(const BlendTreeConstant& tree, memory::Allocator& allocator)
    {
        BlendTreeMemory* memory = memory::ConstructObject<BlendTreeMemory>(allocator);
        if (memory == nullptr || tree.m_BlendEventArrayConstant.IsNull())
            return memory;
        memory->m_BlendValues = CreateValueArray(tree.m_BlendEventArrayConstant.Get(), allocator);
        if (memory->m_BlendValues == nullptr)
        {
            DestroyBlendTreeMemory(memory, allocator);
            return nullptr;
        }
        return memory;
    }

    void DestroyBlendTreeMemory(BlendTreeMemory* memory, memory::Allocator& allocator)
    {
        if (memory == nullptr)
            return;
        DestroyValueArray(memory->m_BlendValues, allocator);
        allocator.Deallocate(memory);
    }

    BlendTreeOutput* CreateBlendTreeOutput(const BlendTreeConstant&, uint32_t leafCapacity, memory::Allocator& allocator)
    {
        BlendTreeOutput* output = memory::ConstructObject<BlendTreeOutput>(allocator);
        if (output == nullptr)
            return nullptr;
        output->m_Leaves = memory::ConstructArray<BlendTreeLeaf>(allocator, leafCapacity);
        if (leafCapacity != 0 && output->m_Leaves == nullptr)
        {
            DestroyBlendTreeOutput(output, allocator);
            return nullptr;
        }
        output->m_Capacity = leafCapacity;
        for (uint32_t i = 0; i < leafCapacity; ++i)
            output->m_Leaves[i] = BlendTreeLeaf();
        return output;
    }

    void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
    {
        if (output == nullptr)
            return;
        if (output->m_Leaves != nullptr)
            allocator.Deallocate(output->m_Leaves);
        allocator.Deallocate(output);
    }

    BlendTreeWorkspace* CreateBlendTreeWorkspace(const BlendTreeConstant& tree, memory::Allocator& allocator)
    {
        BlendTreeWorkspace* workspace = memory::ConstructObject<BlendTreeWorkspace>(allocator);
        if (workspace == nullptr)
            return nullptr;
        const uint32_t children = MaxChildCount(tree);
        workspace->m_NodeWeights = memory::ConstructArray<float>(allocator, tree.m_NodeCount);
        workspace->m_ChildWeights = memory::ConstructArray<float>(allocator, children);
        workspace->m_ChildInputs = memory::ConstructArray<Vector2>(allocator, children);
        if ((tree.m_NodeCount != 0 && workspace->m_NodeWeights == nullptr) ||
            (children != 0 && (workspace->m_ChildWeights == nullptr || workspace->m_ChildInputs == nullptr)))
        {
            DestroyBlendTreeWorkspace(workspace, allocator);
            return nullptr;
        }
        workspace->m_NodeCount = tree.m_NodeCount;
        workspace->m_ChildCapacity = children;
        return workspace;
    }

    void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
    {
        if (workspace == nullptr)
            return;
        if (workspace->m_ChildInputs != nullptr)
            allocator.Deallocate(workspace->m_ChildInputs);
        if (workspace->m_ChildWeights != nullptr)
            allocator.Deallocate(workspace->m_ChildWeights);
        if (workspace->m_NodeWeights != nullptr)
            allocator.Deallocate(workspace->m_NodeWeights);
        allocator.Deallocate(workspace);
    }

    void GetWeights1d(const Blend1dDataConstant& data, float* weights, float x)
    {
        const uint32_t n = data.m_ChildCount;
        if (n == 0)
            return;
        const float* t = data.m_ChildThresholdArray.Get();
        x = std::min(std::max(x, t[0]), t[n - 1]);
        for (uint32_t i = 0; i < n; ++i)
        {
            float w;
            if (t[i] <= x)
            {
                if (i == n - 1)
                    w = 1.0f;
                else if (x > t[i + 1])
                    w = 0.0f;
                else if (t[i] == t[i + 1])
                    w = 0.0f; // the highest of equal thresholds takes the whole weight
                else
                    w = (x - t[i + 1]) / (t[i] - t[i + 1]);
            }
            else
            {
                if (i == 0)
                    w = 1.0f;
                else if (x < t[i - 1])
                    w = 0.0f;
                else
                    w = (x - t[i - 1]) / (t[i] - t[i - 1]);
            }
            weights[i] = w;
        }
    }

    void GetWeightsSimpleDirectional(const Blend2dDataConstant& data, float* weights, float x, float y)
    {
        const uint32_t n = data.m_ChildPositionCount;
        if (n == 0)
            return;
        const Vector2* p = data.m_ChildPositionArray.Get();
        std::fill_n(weights, n, 0.0f);
        if (n == 1)
        {
            weights[0] = 1.0f;
            return;
        }
        if (x == 0.0f && y == 0.0f)
        {
            for (uint32_t i = 0; i < n; ++i)
                if (IsZero(p[i]))
                {
                    weights[i] = 1.0f;
                    return;
                }
            std::fill_n(weights, n, 1.0f / float(n));
            return;
        }
        int32_t centre = -1, a = -1, b = -1;
        float bestA = -100000.0f, bestB = -100000.0f;
        for (uint32_t i = 0; i < n; ++i)
        {
            if (IsZero(p[i]))
            {
                if (centre >= 0)
                    return; // two centre children: no weights
                centre = int32_t(i);
                continue;
            }
            const float length = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
            const float ux = p[i].x / length, uy = p[i].y / length;
            const float cross = ux * y - uy * x;
            const float dot = ux * x + uy * y;
            if (cross > 0.0f)
            {
                if (dot > bestB)
                {
                    bestB = dot;
                    b = int32_t(i);
                }
            }
            else if (dot > bestA)
            {
                bestA = dot;
                a = int32_t(i);
            }
        }
        float c = 1.0f;
        if (a >= 0 && b >= 0)
        {
            const Vector2& pa = p[a];
            const Vector2& pb = p[b];
            const float det = pa.y * pb.x - pa.x * pb.y;
            float wa, wb;
            if (det == 0.0f)
            {
                // Both on one line through the centre: the closer direction takes it all.
                wa = bestA >= bestB ? 1.0f : 0.0f;
                wb = 1.0f - wa;
            }
            else
            {
                wa = (pb.x * y - pb.y * x) / det;
                wb = (pa.y * x - pa.x * y) / det;
            }
            c = 1.0f - wa - wb;
            if (c < 0.0f)
            {
                const float sum = wa + wb;
                wa /= sum;
                wb /= sum;
                c = 0.0f;
            }
            else if (c > 1.0f)
            {
                wa = wb = 0.0f;
                c = 1.0f;
            }
            weights[a] = wa;
            weights[b] = wb;
        }
        if (centre >= 0)
            weights[centre] = c;
        else
            for (uint32_t i = 0; i < n; ++i)
                weights[i] += c / float(n);
    }

    void GetWeightsFreeformDirectional(const Blend2dDataConstant& data, float* weights, Vector2* inputs, float x, float y)
    {
        const uint32_t n = data.m_ChildPositionCount;
        if (n == 0)
            return;
        const Vector2* p = data.m_ChildPositionArray.Get();
        const float* magnitudes = data.m_ChildMagnitudeArray.Get();
        const Vector2* pairs = data.m_ChildPairVectorArray.Get();
        const float* pairMagnitudes = data.m_ChildPairAvgMagInvArray.Get();
        const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
        const float length = std::sqrt(x * x + y * y);
        const bool vZero = x == 0.0f && y == 0.0f;
        for (uint32_t i = 0; i < n; ++i)
        {
            float angle = 0.0f;
            if (!vZero && !IsZero(p[i]))
            {
                const float cosine = (p[i].x * x + p[i].y * y) / (magnitudes[i] * length);
                angle = std::acos(std::min(std::max(cosine, -1.0f), 1.0f));
                if (p[i].x * y - p[i].y * x < 0.0f)
                    angle = -angle;
            }
            inputs[i].x = angle;
            inputs[i].y = length - magnitudes[i];
        }
        for (uint32_t i = 0; i < n; ++i)
        {
            float h = 1.0f - std::fabs(inputs[i].x) * kInvPi;
            const MotionNeighborList& list = neighbours[i];
            const uint32_t* ids = list.m_NeighborArray.Get();
            for (uint32_t k = 0; k < list.m_Count; ++k)
            {
                const uint32_t j = ids[k];
                const Vector2& pair = pairs[i + j * n];
                const float m = pairMagnitudes[i + j * n];
                float a = inputs[i].x;
                float q = pair.x;
                if (IsZero(p[i]))
                    q = inputs[j].x;
                else if (IsZero(p[j]))
                    q = inputs[i].x;
                else if (pair.x == 0.0f)
                    a = 0.0f;
                else if (vZero)
                    a = pair.x;
                const float g = 1.0f - (q * a + pair.y * inputs[i].y * m) / (q * q + pair.y * pair.y);
                if (g <= 0.0f)
                {
                    h = 0.0f;
                    break;
                }
                h = std::min(h, g);
            }
            weights[i] = h;
        }
        Normalize(weights, n);
    }

    void GetWeightsFreeformCartesian(const Blend2dDataConstant& data, float* weights, Vector2* inputs, float x, float y)
    {
        const uint32_t n = data.m_ChildPositionCount;
        if (n == 0)
            return;
        const Vector2* p = data.m_ChildPositionArray.Get();
        const Vector2* pairs = data.m_ChildPairVectorArray.Get();
        const float* pairMagnitudes = data.m_ChildPairAvgMagInvArray.Get();
        const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
        for (uint32_t i = 0; i < n; ++i)
        {
            inputs[i].x = x - p[i].x;
            inputs[i].y = y - p[i].y;
        }
        for (uint32_t i = 0; i < n; ++i)
        {
            float h = 1.0f;
            const MotionNeighborList& list = neighbours[i];
            const uint32_t* ids = list.m_NeighborArray.Get();
            for (uint32_t k = 0; k < list.m_Count; ++k)
            {
                const uint32_t j = ids[k];
                if (j == i)
                    continue;
                const Vector2& pair = pairs[i + j * n];
                const float g = 1.0f - pairMagnitudes[i + j * n] * (inputs[i].x * pair.x + inputs[i].y * pair.y);
                if (g < 0.0f)
                {
                    h = 0.0f;
                    break;
                }
                h = std::min(h, g);
            }
            weights[i] = h;
        }
        Normalize(weights, n);
    }

    void GetChildWeights(const BlendTreeNodeConstant& node, float* weights, Vector2* inputs, float x, float y)
    {
        std::fill_n(weights, node.m_ChildCount, 0.0f);
        switch (node.m_BlendType)
        {
        case kBlend1d:
            GetWeights1d(*node.m_Blend1dData.Get(), weights, x);
            break;
        case kSimpleDirectional2d:
            GetWeightsSimpleDirectional(*node.m_Blend2dData.Get(), weights, x, y);
            break;
        case kFreeformDirectional2d:
            GetWeightsFreeformDirectional(*node.m_Blend2dData.Get(), weights, inputs, x, y);
            break;
        case kFreeformCartesian2d:
            GetWeightsFreeformCartesian(*node.m_Blend2dData.Get(), weights, inputs, x, y);
            break;
        default:
            break; // unknown blend types give every child 0
        }
    }

    uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeMemory& memory, BlendTreeOutput& output,
        BlendTreeWorkspace& workspace)
    {
        for (uint32_t i = 0; i < output.m_Capacity; ++i)
            output.m_Leaves[i].m_ClipID = kNoClip;
        output.m_Duration = 0.0f;
        uint32_t emitted = 0;
        if (tree.m_NodeCount != 0)
        {
            float* nodeWeights = workspace.m_NodeWeights;
            std::fill_n(nodeWeights, tree.m_NodeCount, 0.0f);
            nodeWeights[0] = 1.0f;
            for (uint32_t j = 0; j < tree.m_NodeCount; ++j)
            {
                const BlendTreeNodeConstant& node = tree.GetNode(j);
                const float weight = nodeWeights[j];
                if (node.IsLeaf() && weight > 0.0f && emitted < output.m_Capacity)
                {
                    BlendTreeLeaf& leaf = output.m_Leaves[emitted++];
                    leaf.m_Weight = weight;
                    leaf.m_ClipID = node.m_ClipID;
                    leaf.m_Reverse = node.m_Duration < 0.0f;
                    leaf.m_CycleOffset = node.m_CycleOffset;
                    leaf.m_Mirror = node.m_Mirror;
                    output.m_Duration += std::fabs(node.m_Duration) * weight;
                }
                if (node.m_ChildCount == 0)
                    continue;
                const float x = BlendValue(tree, memory, node.m_BlendEventID);
                const float y = node.m_BlendType == kBlend1d ? 0.0f : BlendValue(tree, memory, node.m_BlendEventYID);
                GetChildWeights(node, workspace.m_ChildWeights, workspace.m_ChildInputs, x, y);
                const uint32_t* children = node.m_ChildIndices.Get();
                for (uint32_t k = 0; k < node.m_ChildCount; ++k)
                    nodeWeights[children[k]] = weight * workspace.m_ChildWeights[k];
            }
        }
        if (emitted == 0)
            output.m_Duration = 1.0f;
        return emitted;
    }

    namespace
    {
        // Leaf counts of every node, children before parents (every child lies after its parent).
        void NodeLeafCounts(const BlendTreeConstant& tree, dynamic_array<uint32_t>& counts)
        {
            counts.resize_initialized(tree.m_NodeCount, 0);
            for (uint32_t j = tree.m_NodeCount; j-- > 0;)
            {
                const BlendTreeNodeConstant& node = tree.GetNode(j);
                uint32_t own = node.IsLeaf() ? 1 : 0;
                const uint32_t* children = node.m_ChildIndices.IsNull() ? nullptr : node.m_ChildIndices.Get();
                uint32_t extra = 0;
                if (node.m_BlendType == kBlend1d)
                {
                    for (uint32_t k = 0; k < node.m_ChildCount; ++k)
                    {
                        uint32_t pair = counts[children[k]];
                        if (k > 0)
                            pair = SaturatingAdd(pair, counts[children[k - 1]]);
                        extra = std::max(extra, pair);
                    }
                    counts[j] = std::max(own, extra);
                }
                else if (node.m_BlendType <= kFreeformCartesian2d)
                {
                    for (uint32_t k = 0; k < node.m_ChildCount; ++k)
                        extra = SaturatingAdd(extra, counts[children[k]]);
                    counts[j] = SaturatingAdd(own, extra);
                }
                else
                    counts[j] = own;
            }
        }
    }

    uint32_t GetNodeMaxLeafCount(const BlendTreeConstant& tree, uint32_t node)
    {
        if (node >= tree.m_NodeCount)
            return 0;
        dynamic_array<uint32_t> counts(kMemTempAlloc);
        NodeLeafCounts(tree, counts);
        return counts[node];
    }

    uint32_t GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree)
    {
        return tree.m_NodeCount == 0 ? 0 : GetNodeMaxLeafCount(tree, 0);
    }
}
