#pragma once

// Blend tree evaluation: the weighted clips of a tree for its blend parameters.
#include <cstdint>
#include "Runtime/Tarvel/base/ValueArray.h"
#include "Runtime/Tarvel/blendtree/BlendTreeConstant.h"
#include "Runtime/Tarvel/memory/Allocator.h"

namespace tarvel
{
    struct BlendTreeLeaf
    {
        float m_Weight = 0;
        uint32_t m_ClipID = kNoClip;
        bool m_Reverse = false;
        bool m_Mirror = false;
        float m_CycleOffset = 0;
    };

    struct BlendTreeMemory
    {
        ValueArray* m_BlendValues = nullptr;
    };

    struct BlendTreeOutput
    {
        BlendTreeLeaf* m_Leaves = nullptr;
        uint32_t m_Capacity = 0;
        float m_Duration = 0;
    };

    struct BlendTreeWorkspace
    {
        float* m_NodeWeights = nullptr;
        float* m_ChildWeights = nullptr;
        // A pair per child: (angle, magnitude difference) or the cartesian offset.
        Vector2* m_ChildInputs = nullptr;
        uint32_t m_NodeCount = 0;
        uint32_t m_ChildCapacity = 0;
    };

    BlendTreeMemory* CreateBlendTreeMemory(const BlendTreeConstant& tree, memory::Allocator& allocator);
    void DestroyBlendTreeMemory(BlendTreeMemory* memory, memory::Allocator& allocator);
    BlendTreeOutput* CreateBlendTreeOutput(const BlendTreeConstant& tree, uint32_t leafCapacity, memory::Allocator& allocator);
    void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
    BlendTreeWorkspace* CreateBlendTreeWorkspace(const BlendTreeConstant& tree, memory::Allocator& allocator);
    void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

    // Fills the output (leaves ended by a clip id of kNoClip, at most its capacity) and returns
    // the number of leaves; the blend values must be in the memory first.
    uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeMemory& memory, BlendTreeOutput& output,
        BlendTreeWorkspace& workspace);

    // The check after a load: children inside the tree, after and under one parent, and the
    // 1D and 2D arrays of every node sized for its children. Null when sound.
    const char* ValidateBlendTreeConstant(const BlendTreeConstant& tree, const ValueArrayConstant* parameters);

    uint32_t GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree);
    uint32_t GetNodeMaxLeafCount(const BlendTreeConstant& tree, uint32_t node);

    // One weight per child of a node for the parameters (x, y); weights must hold the child count.
    void GetWeights1d(const Blend1dDataConstant& data, float* weights, float x);
    void GetWeightsSimpleDirectional(const Blend2dDataConstant& data, float* weights, float x, float y);
    void GetWeightsFreeformDirectional(const Blend2dDataConstant& data, float* weights, Vector2* workspace, float x, float y);
    void GetWeightsFreeformCartesian(const Blend2dDataConstant& data, float* weights, Vector2* workspace, float x, float y);
    void GetChildWeights(const BlendTreeNodeConstant& node, float* weights, Vector2* workspace, float x, float y);
}
