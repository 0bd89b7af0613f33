#pragma once
// The built-in effects: low-pass, high-pass, echo, distortion, chorus and the SFX reverb.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

#include <memory>

namespace AudioKit
{
    class DSPEffect : public KitObject
    {
    public:
        struct Parameter
        {
            float minimum, maximum, initial;
        };
        DSPEffect(const Parameter* parameters, int count);
        virtual ~DSPEffect() {}
        int ParameterCount() const { return m_Count; }
        // Values outside a parameter's range are refused.
        Result Set(int index, float value);
        Result Get(int index, float* value) const;
        // `out` starts as a copy of `in`.
        virtual void Process(const float* in, float* out, unsigned int frames, int channels, int rate) = 0;

    protected:
        virtual void Changed() {}
        float Value(int index) const { return m_Values[index]; }

    private:
        const Parameter* m_Parameters;
        int m_Count;
        float m_Values[16];
    };

    std::unique_ptr<DSPEffect> CreateEffect(DSPType type);
}
