#pragma once

#include <string>

// What FFmpeg says while a movie opens. The library's lines never reach the output (the media
// layer reports each failure itself, once, naming the movie), but while an open runs on a thread
// the lines that tell one network failure from another are kept: the redirects the server
// answered with and the secure layer's errors.
namespace Platform
{
namespace Media
{
    // Installs the library's log callback once; no line is printed.
    void QuietLibraryLog();

    // Keeps the lines of the opens on this thread while it lives.
    class MovieOpenLog
    {
    public:
        MovieOpenLog();
        ~MovieOpenLog();
        MovieOpenLog(const MovieOpenLog&) = delete;
        MovieOpenLog& operator=(const MovieOpenLog&) = delete;

        // Redirect answers (3xx) seen.
        int Redirects() const { return m_Redirects; }
        // The last error of the secure layer.
        const std::string& SecureError() const { return m_SecureError; }

        static void Keep(void* context, int level, const char* format, void* args);

    private:
        MovieOpenLog* m_Outer = nullptr;
        int m_Redirects = 0;
        std::string m_SecureError;
    };
}
}
