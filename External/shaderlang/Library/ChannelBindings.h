#pragma once

#include <cstdint>

namespace ShaderLang
{
    class ShaderErrors;

    // Which vertex channel feeds each vertex input (targets 1 ... 28).
    struct ChannelBindings
    {
        enum { kTargetCount = 29 };

        int source[kTargetCount];
        uint32_t targetMask;
        uint32_t sourceMask;

        ChannelBindings();
        // With the test on, a pair that is not allowed adds "Invalid channel binding (%d to %d)".
        void Bind(int sourceChannel, int target, bool test, ShaderErrors* errors);
        void Merge(const ChannelBindings& other);
        bool IsEmpty() const { return targetMask == 0; }
    };

    // VERTEX 0, NORMAL 1, COLOR 2, TEXCOORD 3, TEXCOORD1 4, TANGENT 5 (case ignored), else -1.
    int GetChannelFromName(const char* name);
}
