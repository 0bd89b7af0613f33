#pragma once

#include <cstdarg>
#include "Runtime/Utilities/EngineString.h"

enum { kFormatStringBufferSize = 10240 };

// printf-style formatting into an engine string; the result is cut to 10,239 characters.
EngineString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
EngineString VFormat(const char* format, va_list args);
