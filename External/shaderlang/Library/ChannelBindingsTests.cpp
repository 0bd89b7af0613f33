#include <gtest/gtest.h>
#include "External/shaderlang/Library/ChannelBindings.h"
#include "External/shaderlang/Library/ShaderErrors.h"

using namespace ShaderLang;

TEST(ChannelBindings, TestedPairsAndUnknownSources)
{
    struct Case { const char* source; int target; bool bound; const char* message; };
    const Case cases[] = {
        { "normal", 5, false, "Invalid channel binding (1 to 5)" },
        { "NORMAL", 16, true, "" },
        { "vertex", 1, true, "" },
        { "color", 3, false, "Invalid channel binding (2 to 3)" },
        { "tangent", 12, true, "" },
        { "nonsense", 20, false, "" },
        { "nonsense", 1, false, "Invalid channel binding (-1 to 1)" },
    };
    for (const Case& c : cases)
    {
        ChannelBindings bindings;
        ShaderErrors errors;
        bindings.Bind(GetChannelFromName(c.source), c.target, true, &errors);
        EXPECT_EQ(bindings.source[c.target] != -1, c.bound) << c.source << " " << c.target;
        EXPECT_EQ(bindings.targetMask != 0, c.bound) << c.source;
        EXPECT_EQ(errors.empty() ? std::string() : std::string(errors.GetErrors().begin()->message.c_str()), c.message) << c.source;
        if (!errors.empty())
            EXPECT_EQ(errors.GetErrors().begin()->line, 0);
    }

    ChannelBindings merged;
    ChannelBindings other;
    other.Bind(0, 1, false, nullptr);
    other.Bind(3, 5, false, nullptr);
    merged.Merge(other);
    EXPECT_EQ(merged.targetMask, (1u << 1) | (1u << 5));
    EXPECT_EQ(merged.sourceMask, (1u << 0) | (1u << 3));
}
