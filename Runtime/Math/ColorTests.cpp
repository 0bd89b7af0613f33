#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Math/Color.h"

// Script colours become bytes channel by channel: clamped to 0..1, scaled and rounded half up;
// not a number gives 0.
TEST(Color, ScriptColoursBecomeBytesChannelByChannel)
{
    struct Case { ColorRGBA in; ColorRGBA32 out; };
    const Case cases[] = {
        { ColorRGBA(2.0f, -1.0f, 0.5f, 1.0f), ColorRGBA32(255, 0, 128, 255) },
        { ColorRGBA(0.0f, 1.0f, 0.2f, 0.001f), ColorRGBA32(0, 255, 51, 0) },
        { ColorRGBA(NAN, INFINITY, -INFINITY, 0.998f), ColorRGBA32(0, 255, 0, 254) },
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 got = ColorToColorRGBA32(c.in);
        EXPECT_EQ(c.out, got) << c.in.r << " " << c.in.g << " " << c.in.b << " " << c.in.a << " -> "
                              << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
}
