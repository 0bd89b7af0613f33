#pragma once

// Muscle clips for tests, benchmarks and the sample data: dense curves sampled at a rate, each
// curve feeding one clip value slot.
#include <vector>
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/clip/ClipMuscle.h"
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    // samples: frames x slots.size() values, frame by frame; the clip runs from 0 to (frames - 1) / rate.
    inline ClipMuscleConstant* MakeDenseMuscleClip(memory::Allocator& allocator, const std::vector<int32_t>& slots, int32_t frames,
                                                   float rate, const std::vector<float>& samples)
    {
        ClipMuscleConstant* constant = memory::ConstructObject<ClipMuscleConstant>(allocator, 16);
        Clip* clip = memory::ConstructObject<Clip>(allocator);
        if (constant == nullptr || clip == nullptr)
            return nullptr;
        const uint32_t curves = uint32_t(slots.size());
        if (!samples.empty())
        {
            float* data = memory::ConstructArray<float>(allocator, samples.size());
            std::copy(samples.begin(), samples.end(), data);
            clip->m_DenseClip.m_SampleArray.Set(data);
        }
        clip->m_DenseClip.m_FrameCount = frames;
        clip->m_DenseClip.m_CurveCount = curves;
        clip->m_DenseClip.m_SampleRate = rate;
        clip->m_DenseClip.m_SampleArraySize = uint32_t(samples.size());
        ValueArrayConstant* binding = memory::ConstructObject<ValueArrayConstant>(allocator);
        if (binding == nullptr)
            return nullptr;
        if (curves != 0)
        {
            ValueConstant* entries = memory::ConstructArray<ValueConstant>(allocator, curves);
            if (entries == nullptr)
                return nullptr;
            for (uint32_t c = 0; c < curves; ++c)
            {
                entries[c].m_ID = c;
                entries[c].m_Type = kFloatType;
                entries[c].m_Index = c;
            }
            binding->m_Count = curves;
            binding->m_ValueArray.Set(entries);
        }
        clip->m_Binding.Set(binding);
        constant->m_Clip.Set(clip);
        for (uint32_t c = 0; c < curves; ++c)
            constant->m_IndexArray[slots[c]] = int32_t(c);
        constant->m_StartTime = 0;
        constant->m_StopTime = frames > 1 ? float(frames - 1) / rate : 0.0f;
        return constant;
    }

    // A curve of a generic clip bound to one float of a skeleton node's transform: the node's id
    // and the name-id table index of the attribute (92 "PositionX" to 101 "ScaleZ").
    struct TransformCurveBinding
    {
        uint32_t nodeID;
        int attribute;
    };

    // A generic clip of dense transform curves (no muscle slots), samples as MakeDenseMuscleClip's.
    inline ClipMuscleConstant* MakeDenseTransformClip(memory::Allocator& allocator, const std::vector<TransformCurveBinding>& curves,
                                                      int32_t frames, float rate, const std::vector<float>& samples)
    {
        std::vector<int32_t> slots;
        for (size_t c = 0; c < curves.size(); ++c)
            slots.push_back(int32_t(c));
        ClipMuscleConstant* constant = MakeDenseMuscleClip(allocator, slots, frames, rate, samples);
        if (constant == nullptr)
            return nullptr;
        for (int32_t& index : constant->m_IndexArray)
            index = -1;
        ValueConstant* entries = curves.empty() ? nullptr : constant->m_Clip->m_Binding->m_ValueArray.Get();
        for (size_t c = 0; c < curves.size(); ++c)
        {
            entries[c].m_ID = curves[c].nodeID;
            entries[c].m_TypeID = GetNameId(curves[c].attribute);
        }
        return constant;
    }
}
