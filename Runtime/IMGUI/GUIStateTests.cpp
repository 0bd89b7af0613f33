/*
 * Runs one table of flags, controls and raw types through both event-type filters of GUIState and
 * compares the results with the expected type.
 */
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIState.h"

namespace
{
struct Case
{
    bool enabled;
    bool clipEnabled;
    int hot;
    int keyboard;
    int control;
    int rawType;
    int expected;
};
} // namespace

TEST(GUIState, EventTypeFilter)
{
    // Columns follow the fields of Case, and an expected 11 means ignored. With the clip off and
    // nothing hot, type 10 becomes 11 while type 3 passes unchanged.
    const Case cases[] = {
        { true, true, 0, 0, 1, 0, 0 },
        { true, false, 0, 0, 1, 0, 11 },
        { true, false, 0, 0, 1, 10, 11 },
        { true, false, 0, 0, 1, 3, 3 },
        { false, true, 0, 0, 1, 4, 11 },
        { false, true, 0, 0, 1, 8, 8 },
        { false, true, 0, 0, 1, 12, 12 },
        { false, true, 0, 0, 1, 9, 11 },
        // With a hot control.
        { true, false, 5, 0, 5, 0, 0 },
        { true, false, 5, 0, 6, 3, 11 },
        { true, false, 5, 6, 6, 4, 4 },
        { true, false, 5, 6, 7, 6, 11 },
        { false, true, 5, 0, 5, 0, 11 },
        { false, true, 5, 0, 5, 9, 9 },
        { true, true, 5, 0, 6, 1, 1 },
    };
    for (const Case& c : cases)
    {
        GUIState state;
        state.m_Enabled = c.enabled;
        state.m_ClipEnabled = c.clipEnabled;
        state.m_HotControl = c.hot;
        state.m_KeyboardControl = c.keyboard;
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " clip " << c.clipEnabled << " hot " << c.hot
                                        << " control " << c.control << " type " << c.rawType);
        EXPECT_EQ(c.expected, state.GetEventTypeForControl(c.rawType, c.control));
        // With nothing hot both filters must agree. With a hot control they may differ: in the row
        // { true, false, 5, 0, 5, 0, 0 } the hot control keeps type 0, where GetEventType would
        // give 11.
        if (c.hot == 0)
        {
            EXPECT_EQ(c.expected, state.GetEventType(c.rawType));
        }
    }
}
