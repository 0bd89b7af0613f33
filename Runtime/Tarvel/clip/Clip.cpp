/*
 * Evaluates a clip's float curves at a given time, either from a stream of cubic keys or from
 * evenly spaced sample frames. EvaluateClip picks the streamed set whenever it has data, otherwise
 * the dense one, and fills an output array indexed by curve. Streamed playback keeps the latest
 * key of each curve and a read position in StreamedClipMemory, so moving forward in time resumes
 * the walk and moving back restarts it. That memory must be created from the same clip before
 * sampling, and every streamed sample changes it. ValidateClip checks the sizes and indexes that
 * the samplers rely on.
 */
#include "Runtime/Tarvel/clip/Clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    namespace
    {
        // Sizes in bytes: a frame starts with its time and key count, one word each, and a key is
        // a curve index followed by four coefficients.
        const uint32_t kFrameHeader = 8;
        const uint32_t kKeySize = 20;

        // Sum over both sets, although one evaluation plays a single set; it sizes the bindings.
        uint32_t CurveTotal(const Clip& clip) { return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount; }

        // The index counts 4-byte words, not bytes. Copying the bits avoids reading an integer
        // object through a float pointer.
        float ReadFloat(const uint32_t* words, size_t index)
        {
            float value;
            memcpy(&value, words + index, sizeof(float));
            return value;
        }

        // Minus infinity makes any finite time count as later, so the next seek neither returns
        // early nor restarts again.
        void Restart(StreamedClipMemory& memory)
        {
            memory.lastTime = -std::numeric_limits<float>::infinity();
            memory.readOffset = 0;
            // Curves are read as 0 until a frame keys them.
            for (int32_t i = 0; i < memory.curveCount; ++i)
                memory.keys[i] = StreamedCurveKey();
        }

        // The cubic runs on the time since the key, not on clip time. With key time 1, a = b = 0,
        // c = 2 and d = 1, time 1.5 gives x = 0.5 and a value of 2.
        float EvaluateKey(const StreamedCurveKey& key, float time)
        {
            const float x = time - key.time;
            return ((key.a * x + key.b) * x + key.c) * x + key.d;
        }
    }

    // A null key array is a failure only when the clip has curves. On failure the count is set to
    // 0, so that no loop over the curves touches the null array.
    bool CreateStreamedClipMemory(const StreamedClip& clip, StreamedClipMemory& memory, memory::Allocator& allocator)
    {
        memory.keys = memory::ConstructArray<StreamedCurveKey>(allocator, clip.curveCount, 4);
        if (clip.curveCount != 0 && memory.keys == nullptr)
        {
            memory.curveCount = 0;
            return false;
        }
        memory.curveCount = int32_t(clip.curveCount);
        Restart(memory);
        return true;
    }

    // Clearing the pointer and count makes a second call do nothing.
    void DestroyStreamedClipMemory(StreamedClipMemory& memory, memory::Allocator& allocator)
    {
        if (memory.keys != nullptr)
            allocator.Deallocate(memory.keys);
        memory.keys = nullptr;
        memory.curveCount = 0;
    }

    // Returns null on failure after releasing what was already built. DestroyClipMemory can take
    // the half-built record because its pointers start as null.
    ClipMemory* CreateClipMemory(const Clip& clip, memory::Allocator& allocator)
    {
        ClipMemory* memory = memory::ConstructObject<ClipMemory>(allocator, 4);
        if (memory == nullptr)
            return nullptr;
        const uint32_t curves = CurveTotal(clip);
        // Two entries per curve, while m_BindingCount holds curves: 3 streamed and 2 dense curves
        // give a count of 5 and 10 integers.
        memory->m_Bindings = memory::ConstructArray<int32_t>(allocator, size_t(curves) * 2, 4);
        if (curves != 0 && memory->m_Bindings == nullptr)
        {
            DestroyClipMemory(memory, allocator);
            return nullptr;
        }
        memory->m_BindingCount = curves;
        std::fill_n(memory->m_Bindings, size_t(curves) * 2, -1);
        if (!CreateStreamedClipMemory(clip.m_StreamedClip, memory->m_StreamedClipMemory, allocator))
        {
            DestroyClipMemory(memory, allocator);
            return nullptr;
        }
        return memory;
    }

    // The record goes last, since the pointers to its parts are read from it.
    void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
    {
        if (memory == nullptr)
            return;
        if (memory->m_Bindings != nullptr)
            allocator.Deallocate(memory->m_Bindings);
        DestroyStreamedClipMemory(memory->m_StreamedClipMemory, allocator);
        allocator.Deallocate(memory);
    }

    // The value array is laid out from the clip's binding, and a clip without one passes null on.
    // The caller owns the result and releases it with DestroyClipOutput.
    ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator)
    {
        ClipOutput* output = memory::ConstructObject<ClipOutput>(allocator, 4);
        if (output == nullptr)
            return nullptr;
        output->m_Values = CreateValueArray(clip.m_Binding.IsNull() ? nullptr : clip.m_Binding.Get(), allocator);
        if (output->m_Values == nullptr)
        {
            DestroyClipOutput(output, allocator);
            return nullptr;
        }
        return output;
    }

    void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
    {
        if (output == nullptr)
            return;
        DestroyValueArray(output->m_Values, allocator);
        allocator.Deallocate(output);
    }

    // Finds the two frames around a time and the blend between them. At 30 samples per second from
    // time 0, time 0.05 gives x = 1.5, so frames 1 and 2 with fraction 0.5. Past the end both are
    // the last frame and the fraction has no effect. The frame count must be above 0, or the last
    // index would be -1; both samplers check this first.
    DenseClipFrames GetDenseClipFrames(const DenseClip& clip, float time)
    {
        const float x = (time - clip.m_BeginTime) * clip.m_SampleRate;
        float whole;
        const float fraction = std::modf(x, &whole);
        // Converting an out-of-range float to an integer is undefined, so huge values are
        // replaced. The replacements stay one short of the limits so that i + 1 below cannot
        // overflow.
        const int32_t i = std::isfinite(whole) && std::fabs(whole) < 2.0e9f ? int32_t(whole) : (whole < 0 ? INT32_MIN + 1 : INT32_MAX - 1);
        const int32_t last = clip.m_FrameCount - 1;
        const int32_t frame0 = std::min(std::max(i, 0), last);
        const int32_t frame1 = std::min(std::max(i + 1, 0), last);
        const float* samples = clip.m_SampleArray.IsNull() ? nullptr : clip.m_SampleArray.Get();
        // Samples are stored frame by frame, one float per curve, so a frame starts at its index
        // times the curve count.
        DenseClipFrames frames = { samples + size_t(frame0) * clip.m_CurveCount, samples + size_t(frame1) * clip.m_CurveCount, fraction };
        return frames;
    }

    // Writes m_CurveCount floats. With no frames the array keeps its former contents, whereas the
    // single-curve form returns 0.
    void SampleDenseClip(const DenseClip& clip, float time, float* values)
    {
        if (clip.m_FrameCount <= 0)
            return; // no frame to read
        const DenseClipFrames frames = GetDenseClipFrames(clip, time);
        for (uint32_t c = 0; c < clip.m_CurveCount; ++c)
            values[c] = frames.frame0[c] + (frames.frame1[c] - frames.frame0[c]) * frames.fraction;
    }

    // The curve index is not checked here and must be below m_CurveCount.
    float SampleDenseClipAtIndex(const DenseClip& clip, uint32_t curve, float time)
    {
        if (clip.m_FrameCount <= 0)
            return 0.0f;
        const DenseClipFrames frames = GetDenseClipFrames(clip, time);
        return frames.frame0[curve] + (frames.frame1[curve] - frames.frame0[curve]) * frames.fraction;
    }

    // Brings the cached keys up to the given time by applying the frames before it. With frames at
    // 0, 1 and 2, a seek to 1.5 applies the first two and leaves the read position at the third. A
    // frame exactly at the requested time stays unread until a later time is asked for.
    void SeekStreamedClip(const StreamedClip& clip, StreamedClipMemory& memory, float time)
    {
        if (time == memory.lastTime)
            return;
        // Cached keys cannot be undone one by one, so going back means replaying the stream from
        // its start.
        if (time < memory.lastTime)
            Restart(memory);
        const uint32_t* words = clip.data.IsNull() ? nullptr : clip.data.Get();
        // dataSize counts words while offsets count bytes; 64 bits keep the product from wrapping.
        const uint64_t end = uint64_t(clip.dataSize) * 4;
        uint64_t offset = uint64_t(memory.readOffset);
        // The walk ends at the end of the stream even when no closing frame lies beyond the time.
        while (offset + kFrameHeader <= end)
        {
            const size_t at = size_t(offset / 4);
            const float frameTime = ReadFloat(words, at);
            if (!(frameTime < time))
                break;
            const uint64_t keyCount = words[at + 1];
            // Limits the keys to those the stream can hold: with 48 bytes left after the header
            // and a count of 5, two are read and the walk then jumps to the end.
            const uint64_t fit = std::min(keyCount, (end - offset - kFrameHeader) / kKeySize);
            for (uint64_t k = 0; k < fit; ++k)
            {
                const size_t key = at + 2 + size_t(k) * 5;
                const uint32_t curve = words[key];
                if (curve >= uint32_t(memory.curveCount))
                    continue;
                StreamedCurveKey& cached = memory.keys[curve];
                // The key stores no time of its own; it takes its frame's, which EvaluateKey
                // subtracts.
                cached.time = frameTime;
                cached.a = ReadFloat(words, key + 1);
                cached.b = ReadFloat(words, key + 2);
                cached.c = ReadFloat(words, key + 3);
                cached.d = ReadFloat(words, key + 4);
            }
            offset = fit < keyCount ? end : offset + kFrameHeader + keyCount * kKeySize;
        }
        memory.readOffset = int32_t(std::min<uint64_t>(offset, INT32_MAX));
        memory.lastTime = time;
    }

    // The values array needs room for memory.curveCount floats. With 11 curves, two steps of four
    // are followed by three single ones.
    void SampleStreamedClip(const StreamedClip& clip, StreamedClipMemory& memory, float time, float* values)
    {
        SeekStreamedClip(clip, memory, time);
        const int32_t n = memory.curveCount;
        const StreamedCurveKey* keys = memory.keys;
        int32_t i = 0;
        // Four curves per step; the same operations in the same order as the single path.
        for (; i + 4 <= n; i += 4)
        {
            float x[4], v[4];
            for (int l = 0; l < 4; ++l)
                x[l] = time - keys[i + l].time;
            for (int l = 0; l < 4; ++l)
                v[l] = ((keys[i + l].a * x[l] + keys[i + l].b) * x[l] + keys[i + l].c) * x[l] + keys[i + l].d;
            for (int l = 0; l < 4; ++l)
                values[i + l] = v[l];
        }
        for (; i < n; ++i)
            values[i] = EvaluateKey(keys[i], time);
    }

    // The seek updates the keys of all curves, not just this one, so further curves read at the
    // same time need no new walk. The index must be below memory.curveCount.
    float SampleStreamedClipAtIndex(const StreamedClip& clip, StreamedClipMemory& memory, uint32_t curve, float time)
    {
        SeekStreamedClip(clip, memory, time);
        return EvaluateKey(memory.keys[curve], time);
    }

    // Either set writes from values[0]; dense curves are not shifted past the streamed ones.
    void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
    {
        float* values = output.m_Values->m_FloatValues.IsNull() ? nullptr : output.m_Values->m_FloatValues.Get();
        if (clip.IsStreamed())
            SampleStreamedClip(clip.m_StreamedClip, memory.m_StreamedClipMemory, time, values);
        else
            SampleDenseClip(clip.m_DenseClip, time, values);
    }

    // Shares the streamed position with EvaluateClip, so alternating between a late and an early
    // time restarts the walk again and again.
    float EvaluateClipAtIndex(const Clip& clip, float time, ClipMemory& memory, uint32_t curve)
    {
        if (clip.IsStreamed())
            return SampleStreamedClipAtIndex(clip.m_StreamedClip, memory.m_StreamedClipMemory, curve, time);
        return SampleDenseClipAtIndex(clip.m_DenseClip, curve, time);
    }

    // Returns the first problem found. The order matters, as later checks use what earlier ones
    // established.
    const char* ValidateClip(const Clip& clip)
    {
        const StreamedClip& streamed = clip.m_StreamedClip;
        if (streamed.dataSize != 0 && streamed.data.IsNull())
            return "the key stream is missing";
        const uint64_t end = uint64_t(streamed.dataSize) * 4;
        for (uint64_t offset = 0; offset < end;)
        {
            if (offset + kFrameHeader > end)
                return "a frame of the key stream is cut";
            const uint32_t* words = streamed.data.Get() + offset / 4;
            const uint64_t keys = words[1];
            // Checked before the key loop reads any key. A 48-byte stream has room for (48 - 8) /
            // 20 = 2 keys in its first frame, so a count of 3 is refused.
            if (keys > (end - offset - kFrameHeader) / kKeySize)
                return "a frame's keys run past the key stream";
            for (uint64_t k = 0; k < keys; ++k)
                if (words[2 + k * 5] >= streamed.curveCount)
                    return "a key names a curve the stream does not have";
            offset += kFrameHeader + keys * kKeySize;
        }
        const DenseClip& dense = clip.m_DenseClip;
        // Must come before the cast below, which would turn a negative count into a huge one.
        if (dense.m_FrameCount < 0)
            return "the dense frame count is negative";
        if (uint64_t(dense.m_FrameCount) * dense.m_CurveCount != dense.m_SampleArraySize ||
            (dense.m_SampleArraySize != 0 && dense.m_SampleArray.IsNull()))
            return "the dense samples are not frames x curves";
        // The clip's memory holds both sets' curves, so the set not played needs its slots too:
        // a count backed by nothing would size that memory from the bytes alone.
        const uint32_t widest = std::max(streamed.curveCount, dense.m_CurveCount);
        const ValueArrayConstant* binding = clip.m_Binding.IsNull() ? nullptr : clip.m_Binding.Get();
        // Without curves no slots are needed, so a missing binding is accepted.
        if (widest == 0)
            return nullptr;
        if (binding == nullptr || (binding->m_Count != 0 && binding->m_ValueArray.IsNull()) || CountValues(*binding, kFloatType) < widest)
            return "the binding has no float slot for every curve";
        return nullptr;
    }

    // Moves the value by the share d / (m_DampTime + d) of the remaining distance, which stays
    // below 1 and so does not overshoot. With damping 0.3, step 0.1 and target 4, a value of 0
    // goes to 1, then 1.75. A negative step acts like a positive one, and without damping the
    // value jumps to the target, which also avoids 0 / 0.
    void FloatDamper::Evaluate(float target, float deltaTime)
    {
        const float d = std::fabs(deltaTime);
        if (m_DampTime > 0.0f)
            m_Value = m_Value + (target - m_Value) * d / (m_DampTime + d);
        else
            m_Value = target;
    }
}
