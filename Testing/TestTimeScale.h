#pragma once
// The factor of a test's time limits: 1 in plain builds, more in builds that run slower (a
// ThreadSanitizer build). The build sets KESTO_TIME_SCALE in every test process's environment.
#include <cstdlib>

namespace Testing
{
inline int TimeScale()
{
    const char* value = std::getenv("KESTO_TIME_SCALE");
    const int scale = value != nullptr ? std::atoi(value) : 1;
    return scale >= 1 ? scale : 1;
}

// A limit of the given seconds as measured on a plain build.
inline int ScaledSeconds(int seconds)
{
    return seconds * TimeScale();
}
}
