#pragma once
// Our reverberator: early reflections, four combs and two all-passes per channel, levels in
// millibels. A room level of -10000 or below is silent, so the signal stays dry.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
    float MillibelsToGain(float millibels);

    class ReverbEngine
    {
    public:
        void SetProperties(const ReverbProperties& properties) { m_Properties = properties; m_Dirty = true; }
        const ReverbProperties& Properties() const { return m_Properties; }
        // Adds the wet signal of `in` times `inputGain` into `out` (frames x channels).
        void Process(const float* in, float* out, unsigned int frames, int channels, int rate, float inputGain);

    private:
        void Prepare(int channels, int rate);

        ReverbProperties m_Properties = {};
        bool m_Dirty = true;
        int m_Channels = 0, m_Rate = 0;
        struct Line
        {
            KitVector<float> buffer;
            unsigned int pos = 0;
            float feedback = 0.0f;
            float damp = 0.0f;
            float store = 0.0f;
        };
        KitVector<Line> m_Combs, m_AllPasses, m_Predelay;
        float m_Wet = 0.0f, m_Reflections = 0.0f;
    };
}
