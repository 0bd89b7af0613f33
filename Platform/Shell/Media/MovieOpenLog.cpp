/*
 * Routes the library's log lines to whichever MovieOpenLog is alive on the thread that logs them.
 * Constructing one installs the process-wide callback the first time and puts the object in a
 * thread-local slot; the callback then hands each line to Keep, which counts redirects and stores
 * secure-layer errors in that object. On a thread with no such object the lines are dropped.
 */
#include "Platform/Shell/Media/MovieOpenLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace Platform
{
namespace Media
{
    namespace
    {
        thread_local MovieOpenLog* t_Log = nullptr;

        const char* ContextName(void* context)
        {
            const AVClass* cls = context != nullptr ? *static_cast<const AVClass**>(context) : nullptr;
            return cls != nullptr && cls->item_name != nullptr ? cls->item_name(context) : "";
        }

        void Callback(void* context, int level, const char* format, va_list args)
        {
            if (t_Log == nullptr || format == nullptr)
                return;
            // Where va_list is an array type, the parameter has decayed to a pointer and its
            // address would not be a va_list*; the local copy gives Keep a real one.
            va_list copy;
            va_copy(copy, args);
            MovieOpenLog::Keep(context, level, format, &copy);
            va_end(copy);
        }
    }

    void QuietLibraryLog()
    {
        static std::once_flag s_Once;
        std::call_once(s_Once, [] {
            av_log_set_level(AV_LOG_QUIET);
            av_log_set_callback(&Callback);
        });
    }

    MovieOpenLog::MovieOpenLog()
        : m_Outer(t_Log)
    {
        QuietLibraryLog();
        t_Log = this;
    }

    MovieOpenLog::~MovieOpenLog()
    {
        // Puts back the log that was current before this one, so nested logs must end in reverse
        // order and on the thread that made them.
        t_Log = m_Outer;
    }

    void MovieOpenLog::Keep(void* context, int level, const char* format, void* argsPointer)
    {
        MovieOpenLog* log = t_Log;
        va_list& args = *static_cast<va_list*>(argsPointer);
        const char* name = ContextName(context);
        // The HTTP layer traces each answer's status.
        if (level == AV_LOG_TRACE && std::strcmp(name, "http") == 0 && std::strcmp(format, "http_code=%d\n") == 0)
        {
            const int code = va_arg(args, int);
            if (code == 301 || code == 302 || code == 303 || code == 307 || code == 308)
                ++log->m_Redirects;
            return;
        }
        // Smaller levels are more severe, so errors and worse get through.
        if (level > AV_LOG_ERROR || std::strcmp(name, "tls") != 0)
            return;
        char text[256];
        std::vsnprintf(text, sizeof(text), format, args);
        size_t length = std::strlen(text);
        while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == ' '))
            text[--length] = '\0';
        if (length == 0)
            return;
        log->m_SecureError = text;
    }
}
}
