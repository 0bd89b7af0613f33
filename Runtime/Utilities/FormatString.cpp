/*
 * Formats printf-style text in a fixed stack buffer, with the variadic function forwarding to the
 * va_list one.
 */
#include "Runtime/Utilities/FormatString.h"
#include <cstdio>

EngineString VFormat(const char* format, va_list args)
{
    char buffer[kFormatStringBufferSize];
    int length = vsnprintf(buffer, sizeof(buffer), format, args);
    if (length < 0)
        return EngineString();
    // vsnprintf reports the untruncated length: 20000 becomes 10239, the number of characters
    // actually in the buffer.
    if (length >= kFormatStringBufferSize)
        length = kFormatStringBufferSize - 1;
    return EngineString(buffer, (size_t)length);
}

EngineString FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    EngineString result = VFormat(format, args);
    va_end(args);
    return result;
}
