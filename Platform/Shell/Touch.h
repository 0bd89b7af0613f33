#pragma once

namespace Platform
{
    class View;

    // One finger as the platform reports it: phase (0 began, 1 moved, 2 stationary, 3 ended,
    // 4 cancelled), timestamp in seconds of uptime, tap count, and its location and previous
    // location in the points of its view.
    struct Touch
    {
        int phase = 0;
        double timestamp = 0.0;
        int tapCount = 1;
        float x = 0.0f, y = 0.0f;
        float previousX = 0.0f, previousY = 0.0f;
        View* view = nullptr;
    };
}
