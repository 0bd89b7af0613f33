#pragma once

#include <cstddef>
#include <cstdio>

// The one way console text reaches a stream's file (the log on standard output, the system log
// on standard error). Each text is written whole under one lock shared by every thread and
// stream, straight to the stream's descriptor after anything its stdio buffer holds; a write the
// descriptor takes in part is continued. Text the descriptor refuses for a while (a full disk, a
// pipe whose reader has stalled) waits, and goes out before the next text once writes get through
// again, so a line a failed write cut is completed before anything else. Up to
// kConsoleWaitingLimit bytes wait for each descriptor; texts beyond it are dropped whole, and a
// line telling how many bytes were dropped follows the waiting text.
namespace Platform
{
    const size_t kConsoleWaitingLimit = size_t(1) << 20;

    // True when the text, and whatever waited before it, is written.
    bool WriteConsoleText(FILE* stream, const char* text, size_t length);
    // The text and a line feed, written as one text.
    bool WriteConsoleLine(FILE* stream, const char* text);
    // Writes the text waiting for any descriptor; true when none is left.
    bool FlushConsoleText();
}
