#pragma once

// A clip's float curves as the runtime holds them: a stream of cubic keys or uniformly sampled
// frames, the per-instance memory that makes the streamed walk incremental, and the output.
#include <cstdint>
#include "Runtime/Tarvel/base/ValueArray.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/serialize/Transfer.h"

namespace tarvel
{
    struct StreamedClip
    {
        uint32_t dataSize = 0;
        OffsetPtr<uint32_t> data;
        uint32_t curveCount = 0;

        static const char* GetTypeString() { return "StreamedClip"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(dataSize, data, "data", "dataSize", transfer);
            transfer.Transfer(curveCount, "curveCount");
        }
    };

    struct DenseClip
    {
        int32_t m_FrameCount = 0;
        uint32_t m_CurveCount = 0;
        float m_SampleRate = 0;
        float m_BeginTime = 0;
        uint32_t m_SampleArraySize = 0;
        OffsetPtr<float> m_SampleArray;

        static const char* GetTypeString() { return "DenseClip"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_FrameCount, "m_FrameCount");
            transfer.Transfer(m_CurveCount, "m_CurveCount");
            transfer.Transfer(m_SampleRate, "m_SampleRate");
            transfer.Transfer(m_BeginTime, "m_BeginTime");
            TransferArray(m_SampleArraySize, m_SampleArray, "m_SampleArray", "m_SampleArraySize", transfer);
        }
    };

    struct Clip
    {
        StreamedClip m_StreamedClip;
        DenseClip m_DenseClip;
        OffsetPtr<ValueArrayConstant> m_Binding;

        bool IsStreamed() const { return m_StreamedClip.dataSize != 0; }

        static const char* GetTypeString() { return "Clip"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_StreamedClip, "m_StreamedClip");
            transfer.Transfer(m_DenseClip, "m_DenseClip");
            TransferOffsetPtr(m_Binding, "m_Binding", transfer);
        }
    };

    struct StreamedCurveKey
    {
        float time = 0, a = 0, b = 0, c = 0, d = 0;
    };

    struct StreamedClipMemory
    {
        StreamedCurveKey* keys = nullptr;
        int32_t curveCount = 0;
        float lastTime = 0;
        int32_t readOffset = 0;
    };

    struct ClipMemory
    {
        // Per curve a skeleton node index and a transform component, -1 until bound.
        int32_t* m_Bindings = nullptr;
        uint32_t m_BindingCount = 0;
        StreamedClipMemory m_StreamedClipMemory;
    };

    struct ClipOutput
    {
        ValueArray* m_Values = nullptr;
    };

    struct DenseClipFrames
    {
        const float* frame0;
        const float* frame1;
        float fraction;
    };

    ClipMemory* CreateClipMemory(const Clip& clip, memory::Allocator& allocator);
    void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
    ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator);
    void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);
    bool CreateStreamedClipMemory(const StreamedClip& clip, StreamedClipMemory& memory, memory::Allocator& allocator);
    void DestroyStreamedClipMemory(StreamedClipMemory& memory, memory::Allocator& allocator);

    void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
    float EvaluateClipAtIndex(const Clip& clip, float time, ClipMemory& memory, uint32_t curve);

    DenseClipFrames GetDenseClipFrames(const DenseClip& clip, float time);
    void SampleDenseClip(const DenseClip& clip, float time, float* values);
    float SampleDenseClipAtIndex(const DenseClip& clip, uint32_t curve, float time);

    void SeekStreamedClip(const StreamedClip& clip, StreamedClipMemory& memory, float time);
    void SampleStreamedClip(const StreamedClip& clip, StreamedClipMemory& memory, float time, float* values);
    float SampleStreamedClipAtIndex(const StreamedClip& clip, StreamedClipMemory& memory, uint32_t curve, float time);

    // The check the clip asset runs after a read: every frame lies inside the stream, the dense
    // samples are frames x curves, and the binding holds a float slot for every curve of either
    // set. Null when sound, else what is wrong.
    const char* ValidateClip(const Clip& clip);

    // A float that follows a target with a damping time.
    struct FloatDamper
    {
        float m_DampTime = 0;
        float m_Value = 0;

        void Evaluate(float target, float deltaTime);
    };
}
