/*
 * Turns printf-style messages into pending managed exceptions. The raisers format into a fixed
 * stack buffer, then one shared helper looks up the class in an image and hands the exception to
 * the runtime. Framework classes come from corlib, the engine's own from the image the MonoManager
 * holds. If the class can't be found, the message is logged and no exception becomes pending.
 */
#include "Runtime/Mono/ScriptingExceptionRaisers.h"

#include <cstdio>
#include <cstring>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

// Formats into buffer and drops a UTF-8 sequence that the cut left incomplete.
static void FormatRaiseMessage(char (&buffer)[kRaiseMessageBufferSize], const char* format, va_list args)
{
    int written = vsnprintf(buffer, sizeof(buffer), format != nullptr ? format : "", args);
    // A negative result is a formatting error, after which the buffer content can't be relied on,
    // so the message becomes empty.
    if (written < 0)
    {
        buffer[0] = 0;
        return;
    }
    size_t length = (size_t)written < sizeof(buffer) ? (size_t)written : sizeof(buffer) - 1;
    if ((size_t)written < sizeof(buffer))
        return;
    // Steps back over continuation bytes to the lead byte of the last character and drops it if
    // bytes are missing. With 5118 ASCII bytes before C3 A9, the cut keeps C3 as byte 5119; it
    // needs 2 bytes and has 1, so the text ends at 5118.
    size_t start = length;
    while (start > 0 && ((unsigned char)buffer[start - 1] & 0xC0) == 0x80)
        start--;
    if (start > 0 && ((unsigned char)buffer[start - 1] & 0x80))
    {
        unsigned char lead = (unsigned char)buffer[start - 1];
        size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length - (start - 1) < needed)
            buffer[start - 1] = 0;
    }
}

static void RaiseInImage(MonoImage* image, const char* nameSpace, const char* name, const char* message)
{
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, nameSpace, name) : nullptr;
    if (klass == nullptr)
    {
        EngineString error = FormatString("Can't raise the exception %s.%s: the class was not found (message: %s)", nameSpace, name, message);
        ErrorString(error.c_str());
        return;
    }
    MonoException* exception = mono_exception_from_name_msg(image, nameSpace, name, message);
    // true lets this exception replace one that is already pending.
    mono_runtime_set_pending_exception(exception, true);
}

// Uses up args; va_end stays with the caller that started the list.
void RaiseManagedException(const char* nameSpace, const char* name, const char* format, va_list args)
{
    char message[kRaiseMessageBufferSize];
    FormatRaiseMessage(message, format, args);
    RaiseInImage(mono_get_corlib(), nameSpace, name, message);
}

void RaiseSystemException(const char* name, const char* format, va_list args)
{
    RaiseManagedException("System", name, format, args);
}

void RaiseKestoException(const char* format, ...)
{
    char message[kRaiseMessageBufferSize];
    va_list args;
    va_start(args, format);
    FormatRaiseMessage(message, format, args);
    va_end(args);
    // Without a manager the image is null, which ends in the logged error.
    MonoManager* manager = GetMonoManagerPtr();
    RaiseInImage(manager != nullptr ? manager->GetEngineImage() : nullptr, "KestoEngine", "KestoException", message);
}

#define KESTO_DEFINE_SYSTEM_RAISER(function, nameSpace, name) \
    void function(const char* format, ...) \
    { \
        va_list args; \
        va_start(args, format); \
        RaiseManagedException(nameSpace, name, format, args); \
        va_end(args); \
    }

KESTO_DEFINE_SYSTEM_RAISER(RaiseNullReferenceException, "System", "NullReferenceException")
KESTO_DEFINE_SYSTEM_RAISER(RaiseArgumentException, "System", "ArgumentException")
KESTO_DEFINE_SYSTEM_RAISER(RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException")
KESTO_DEFINE_SYSTEM_RAISER(RaiseSecurityException, "System.Security", "SecurityException")

void RaiseNullReferenceExceptionNoMessage()
{
    RaiseInImage(mono_get_corlib(), "System", "NullReferenceException", "");
}
