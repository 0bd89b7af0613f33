/*
 * Maps a platform code to a pointer width through a fixed switch, without state.
 */
#include "Runtime/Serialize/TransferFunctions/TargetPlatformPointerSize.h"

bool TargetPlatformUses8BytePointers(int32_t targetPlatform)
{
    switch (targetPlatform)
    {
        case 19:
        case 22:
        case 24:
        case 25:
            return true;
        default:
            return false;
    }
}
