#pragma once

#include <cstdarg>

// Raisers for internal-call implementations. Each sets the managed exception as the thread's
// pending exception and returns; the caller then returns at once with a neutral value, and the
// runtime throws the exception when the internal call is back in managed code. C++ destructors
// of the caller run normally. Messages are cut to 5119 bytes (at a character boundary).
enum { kRaiseMessageBufferSize = 5120 };

void RaiseManagedException(const char* nameSpace, const char* name, const char* format, va_list args);
void RaiseSystemException(const char* name, const char* format, va_list args);
void RaiseKestoException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullReferenceExceptionNoMessage();
