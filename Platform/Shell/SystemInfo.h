#pragma once

namespace PlatformShell
{
    // Processors the system has online; never less than 1.
    int GetProcessorCount();
}
