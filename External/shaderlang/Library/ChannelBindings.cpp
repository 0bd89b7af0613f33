#include "External/shaderlang/Library/ChannelBindings.h"

#include "External/shaderlang/Library/ShaderErrors.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderLang
{
    namespace
    {
        bool IsAllowed(int sourceChannel, int target)
        {
            if (target >= 13 && target <= 28)
                return true;
            switch (sourceChannel)
            {
                case 0: return target == 1;
                case 1: return target == 3;
                case 2: return target == 2;
                case 3: case 4: case 5: return target >= 4 && target <= 12;
                default: return false;
            }
        }
    }

    ChannelBindings::ChannelBindings() : targetMask(0), sourceMask(0)
    {
        for (int& s : source)
            s = -1;
    }

    void ChannelBindings::Bind(int sourceChannel, int target, bool test, ShaderErrors* errors)
    {
        if (test && !IsAllowed(sourceChannel, target))
        {
            if (errors != nullptr)
                errors->AddShaderError(FormatString("Invalid channel binding (%d to %d)", sourceChannel, target), 0, false);
            return;
        }
        // A source that names no channel, or a target outside the table, sets nothing.
        if (target < 0 || target >= kTargetCount || sourceChannel < 0 || sourceChannel >= 32)
            return;
        source[target] = sourceChannel;
        targetMask |= 1u << target;
        sourceMask |= 1u << sourceChannel;
    }

    void ChannelBindings::Merge(const ChannelBindings& other)
    {
        for (int target = 0; target < kTargetCount; ++target)
        {
            if (other.source[target] == -1)
                continue;
            source[target] = other.source[target];
            targetMask |= 1u << target;
            sourceMask |= 1u << other.source[target];
        }
    }

    int GetChannelFromName(const char* name)
    {
        static const char* const kNames[] = { "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" };
        for (int i = 0; i < 6; ++i)
            if (StrICmp(name, kNames[i]) == 0)
                return i;
        return -1;
    }
}
