#pragma once

// The internal calls of the managed Profiler (not available in this player) and of the
// development-only screenshot capture.
bool RegisterProfilerBindings();
