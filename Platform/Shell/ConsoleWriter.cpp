#include "Platform/Shell/ConsoleWriter.h"
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace Platform
{
namespace
{
    // Text a descriptor refused, kept until it takes it.
    struct Waiting
    {
        int descriptor = -1;
        char* text = nullptr;
        size_t size = 0;
        size_t capacity = 0;
        size_t dropped = 0;

        bool Empty() const { return size == 0 && dropped == 0; }
    };

    const int kWaitingSlots = 4;
    // How long a write waits for a non-blocking descriptor to take text before the text waits
    // here instead; a write behind text that already waits does not wait again.
    const int kWritableWaitMilliseconds = 1000;

    std::mutex s_Lock;
    // Plain storage, never destroyed: logging stays possible from other objects' destructors.
    Waiting s_Waiting[kWaitingSlots];

    // Writes as much of the text as the descriptor takes: short writes continued, interruptions
    // retried and, when allowed, a full non-blocking descriptor waited for. Returns the bytes
    // written.
    size_t WriteSome(int descriptor, const char* text, size_t length, bool mayWait)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWritableWaitMilliseconds);
        size_t done = 0;
        while (done < length)
        {
            ssize_t written = write(descriptor, text + done, length - done);
            if (written > 0)
            {
                done += size_t(written);
                continue;
            }
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && mayWait)
            {
                long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left > 0)
                {
                    pollfd writable = { descriptor, POLLOUT, 0 };
                    const int ready = poll(&writable, 1, int(left));
                    if (ready > 0 || (ready < 0 && errno == EINTR))
                        continue;
                }
            }
            break;
        }
        return done;
    }

    Waiting* FindWaiting(int descriptor)
    {
        for (Waiting& waiting : s_Waiting)
        {
            if (waiting.descriptor == descriptor && !waiting.Empty())
                return &waiting;
        }
        return nullptr;
    }

    Waiting* MakeWaiting(int descriptor)
    {
        if (Waiting* waiting = FindWaiting(descriptor))
            return waiting;
        for (Waiting& waiting : s_Waiting)
        {
            if (waiting.Empty())
            {
                waiting.descriptor = descriptor;
                return &waiting;
            }
        }
        return nullptr;
    }

    bool Append(Waiting& waiting, const char* text, size_t length)
    {
        if (waiting.size + length > waiting.capacity)
        {
            size_t capacity = waiting.capacity == 0 ? 4096 : waiting.capacity;
            while (capacity < waiting.size + length)
                capacity *= 2;
            char* grown = static_cast<char*>(realloc(waiting.text, capacity));
            if (grown == nullptr)
                return false;
            waiting.text = grown;
            waiting.capacity = capacity;
        }
        memcpy(waiting.text + waiting.size, text, length);
        waiting.size += length;
        return true;
    }

    // Keeps text the descriptor refused. The rest of a text the descriptor took in part is
    // always kept, so the line it cut gets its end; a whole text over the limit is dropped.
    void Keep(int descriptor, const char* text, size_t length, bool partlyWritten)
    {
        Waiting* waiting = MakeWaiting(descriptor);
        if (waiting == nullptr)
            return;
        bool fits = partlyWritten || waiting->size + length <= kConsoleWaitingLimit;
        if (!fits || !Append(*waiting, text, length))
            waiting->dropped += length;
    }

    // Writes what waits for the descriptor, then the line about any text dropped meanwhile.
    // True when nothing is left waiting.
    bool WriteWaiting(Waiting& waiting, bool mayWait)
    {
        for (;;)
        {
            if (waiting.size != 0)
            {
                size_t done = WriteSome(waiting.descriptor, waiting.text, waiting.size, mayWait);
                memmove(waiting.text, waiting.text + done, waiting.size - done);
                waiting.size -= done;
                if (waiting.size != 0)
                    return false;
            }
            if (waiting.dropped == 0)
                break;
            char notice[128];
            int length = snprintf(notice, sizeof(notice),
                "(%zu bytes of console text were dropped: the output refused them for too long)\n", waiting.dropped);
            waiting.dropped = 0;
            if (length <= 0 || !Append(waiting, notice, size_t(length)))
                break;
        }
        free(waiting.text);
        waiting = Waiting();
        return true;
    }
}

bool WriteConsoleText(FILE* stream, const char* text, size_t length)
{
    if (stream == nullptr || (text == nullptr && length != 0))
        return false;
    std::lock_guard<std::mutex> hold(s_Lock);
    // Whatever a stdio caller left in the stream's buffer keeps its place before this text.
    fflush(stream);
    const int descriptor = fileno(stream);
    if (descriptor < 0)
        return false;
    // While text waits the output is not waited for again: a stalled reader costs one wait.
    Waiting* waiting = FindWaiting(descriptor);
    if (waiting != nullptr && !WriteWaiting(*waiting, false))
    {
        Keep(descriptor, text, length, false);
        return false;
    }
    size_t done = WriteSome(descriptor, text, length, true);
    if (done == length)
        return true;
    Keep(descriptor, text + done, length - done, done != 0);
    return false;
}

bool WriteConsoleLine(FILE* stream, const char* text)
{
    std::string line = text != nullptr ? text : "";
    line += '\n';
    return WriteConsoleText(stream, line.data(), line.size());
}

bool FlushConsoleText()
{
    std::lock_guard<std::mutex> hold(s_Lock);
    bool empty = true;
    for (Waiting& waiting : s_Waiting)
    {
        if (!waiting.Empty() && !WriteWaiting(waiting, true))
            empty = false;
    }
    return empty;
}
}
