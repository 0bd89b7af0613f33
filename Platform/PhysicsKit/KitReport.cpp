/*
 * Passes kit errors and assert messages to the current output stream, and drops them when there is
 * none.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <cstdarg>
#include <cstdio>

namespace PhysicsKit
{
    UserOutputStream* CurrentOutputStream();

    void KitReport(ErrorCode code, const char* file, int line, const char* format, ...)
    {
        UserOutputStream* output = CurrentOutputStream();
        if (output == nullptr)
            return;
        // Text longer than 511 characters is cut, and this stack buffer is gone once reportError
        // returns.
        char message[512];
        va_list args;
        va_start(args, format);
        vsnprintf(message, sizeof(message), format, args);
        va_end(args);
        output->reportError(code, message, file, line);
    }

    void KitAssert(const char* message, const char* file, int line)
    {
        if (UserOutputStream* output = CurrentOutputStream())
            output->reportAssertViolation(message, file, line);
    }
}
