/*
 * Forwards each kind of kit message to the engine log under its own log mode, except errors with
 * the dropped code.
 */
#include "Runtime/Physics/ErrorStream.h"

#include "Runtime/Utilities/LogAssert.h"

void ErrorStream::reportError(PhysicsKit::ErrorCode code, const char* message, const char* file, int line)
{
    if (int(code) == kDroppedCode)
        return;
    LogMessage(message, 0, file, line, kLogModeError, 0, 0);
}

PhysicsKit::AssertResponse ErrorStream::reportAssertViolation(const char* message, const char* file, int line)
{
    LogMessage(message, 0, file, line, kLogModeAssert, 0, 0);
    // Zero is the kit's continue response, so a failed assertion is logged and execution goes on.
    return PhysicsKit::AssertResponse(0);
}

void ErrorStream::print(const char* message)
{
    LogMessage(message, 0, "", 0, kLogModeLog, 0, 0);
}
