#pragma once

#include "Runtime/NavMesh/Library/AgentCrowd.h"

// The context the manager hands to the crowd step: logging and timing switched on, every hook
// empty, no time accumulated.
class CrowdProfiler : public dtContext
{
public:
    CrowdProfiler()
    {
        loggingEnabled = 1;
        timingEnabled = 1;
    }
    void StartTimer(int) override {}
    void StopTimer(int) override {}
    int32_t AccumulatedTime(int) override { return -1; }
};
