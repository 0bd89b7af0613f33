// 100 streamed curves, keyed every 1/30 s over 10 s, sampled at rising times through the clip's
// incremental walk, against the same cubics evaluated from a flat array indexed by time. Prints
// the ratio.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/Tarvel/clip/Clip.h"
#include "Runtime/Tarvel/memory/Construct.h"

using namespace tarvel;

namespace
{
    // The same cubic coefficients are written twice, once as a streamed clip and once as a flat
    // array, and both are sampled at the same rising times. The stream is a run of words that has
    // to be complete, with its closing frame, before it is copied into the clip; the clip is then
    // bound, validated, and given its memory and output. Clip memory persists between samples,
    // which is what lets the evaluation move forward from the previous time.
    typedef std::chrono::steady_clock Clock;
    const uint32_t kCurves = 100;
    const float kRate = 30.0f;
    const uint32_t kFrames = 300;
    const int kPasses = 200;
    const int kSamplesPerPass = 600;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // Copies the bits of the float without converting its value: 1.0f becomes 0x3F800000.
    uint32_t Word(float f)
    {
        uint32_t w;
        memcpy(&w, &f, 4);
        return w;
    }
    // The value depends on nothing but its arguments and stays within -0.5 and 0.5, so both
    // layouts receive identical numbers.
    float Coefficient(uint32_t frame, uint32_t curve, int which) { return std::sin(float(frame * 7 + curve * 3 + which)) * 0.5f; }
}

int main()
{
    memory::ChainedAllocator allocator;
    std::vector<uint32_t> words;
    std::vector<float> flat(size_t(kFrames) * kCurves * 4);
    for (uint32_t f = 0; f < kFrames; ++f)
    {
        // A frame is its time, its key count, then five words per curve (index and four
        // coefficients): 2 + 100 * 5 = 502 words.
        words.push_back(Word(float(f) / kRate));
        words.push_back(kCurves);
        for (uint32_t c = 0; c < kCurves; ++c)
        {
            words.push_back(c);
            for (int k = 0; k < 4; ++k)
            {
                words.push_back(Word(Coefficient(f, c, k)));
                // Frame 1, curve 2, coefficient 3 goes to (1 * 100 + 2) * 4 + 3 = 411.
                flat[(size_t(f) * kCurves + c) * 4 + size_t(k)] = Coefficient(f, c, k);
            }
        }
    }
    // A last frame at infinite time with no keys ends the stream, so a finite sample time never
    // passes the final frame.
    words.push_back(Word(INFINITY));
    words.push_back(0);

    Clip clip;
    uint32_t* data = memory::ConstructArray<uint32_t>(allocator, words.size());
    memcpy(data, words.data(), words.size() * 4);
    clip.m_StreamedClip.data.Set(data);
    // The size is counted in 32-bit words, not bytes, unlike the length given to memcpy.
    clip.m_StreamedClip.dataSize = uint32_t(words.size());
    clip.m_StreamedClip.curveCount = kCurves;
    ValueArrayConstant* bound = memory::ConstructObject<ValueArrayConstant>(allocator);
    ValueConstant* entries = memory::ConstructArray<ValueConstant>(allocator, kCurves);
    for (uint32_t c = 0; c < kCurves; ++c)
    {
        // Curve c writes to float slot c, the slot the sampling loop reads back.
        entries[c].m_Type = kFloatType;
        entries[c].m_Index = c;
    }
    bound->m_Count = kCurves;
    bound->m_ValueArray.Set(entries);
    clip.m_Binding.Set(bound);
    if (ValidateClip(clip) != nullptr)
    {
        fprintf(stderr, "the clip is not sound\n");
        return 1;
    }
    ClipMemory* memory = CreateClipMemory(clip, allocator);
    ClipOutput* output = CreateClipOutput(clip, allocator);

    const float length = float(kFrames - 1) / kRate;
    float sink = 0;
    Clock::time_point start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
        for (int s = 0; s < kSamplesPerPass; ++s)
        {
            // Times rise through a pass and fall back to 0.001 at the next, so the walk restarts
            // once per pass. The highest is about 9.951 s, inside frame 298 of 0 to 299.
            const float t = length * float(s) / float(kSamplesPerPass) + 0.001f;
            EvaluateClip(clip, t, *memory, *output);
            sink += output->m_Values->GetFloat(uint32_t(s) % kCurves);
        }
    const double streamed = Seconds(start);

    std::vector<float> values(kCurves);
    start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
        for (int s = 0; s < kSamplesPerPass; ++s)
        {
            const float t = length * float(s) / float(kSamplesPerPass) + 0.001f;
            const uint32_t frame = uint32_t(t * kRate);
            // The cubic takes the time since its own key: t = 1.05 falls in frame 31, which leaves
            // x of about 0.017.
            const float x = t - float(frame) / kRate;
            const float* keys = &flat[size_t(frame) * kCurves * 4];
            for (uint32_t c = 0; c < kCurves; ++c)
            {
                const float* k = keys + c * 4;
                // Coefficients are stored from the cubic term down to the constant, which is the
                // order Horner's scheme uses them in.
                values[c] = ((k[0] * x + k[1]) * x + k[2]) * x + k[3];
            }
            sink += values[uint32_t(s) % kCurves];
        }
    const double baseline = Seconds(start);

    // One sample evaluates the full set of 100 curves, so the printed times are per 100 curves.
    const double samples = double(kPasses) * kSamplesPerPass;
    printf("curves: %u, frames: %u, samples: %.0f at rising times (one restart per pass)\n", kCurves, kFrames, samples);
    printf("streamed clip:        %.1f ns/sample\n", streamed * 1e9 / samples);
    printf("flat cubic array:     %.1f ns/sample (baseline)\n", baseline * 1e9 / samples);
    printf("ratio streamed/flat:  %.2f (checksum %g)\n", streamed / baseline, double(sink));
    return 0;
}
