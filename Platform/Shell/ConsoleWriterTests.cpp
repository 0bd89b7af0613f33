/*
 * Runs the console writer against real descriptors that refuse bytes: a temporary file whose
 * growth is capped, and a non-blocking pipe whose reader starts late. Both tests send numbered
 * lines of a fixed size, so a cut, lost or reordered line shows up when the received bytes are
 * compared with the lines that were sent. Refused text is held by the writer, so each test ends
 * with a call that gets it out before checking.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include "Platform/Shell/ConsoleWriter.h"
#include "Platform/Shell/FileGrowthRefusalTestSupport.h"

namespace
{
    std::string ReadAll(FILE* file)
    {
        // pread goes past the stdio buffer, so buffered text is pushed to the descriptor first.
        // pread also leaves the file position alone, and the next write still lands at the end.
        fflush(file);
        std::string text;
        char buffer[65536];
        ssize_t n;
        off_t offset = 0;
        while ((n = pread(fileno(file), buffer, sizeof(buffer), offset)) > 0)
        {
            text.append(buffer, size_t(n));
            offset += n;
        }
        return text;
    }

    off_t FileSize(FILE* file)
    {
        struct stat info = {};
        fstat(fileno(file), &info);
        return info.st_size;
    }

    // A line of exactly 100 bytes.
    std::string NumberedLine(int number)
    {
        // 5 characters of "line ", 5 digits, a space, 88 digits and a line feed make 100; a number
        // above 99999 would break that.
        char line[128];
        snprintf(line, sizeof(line), "line %05d %088d\n", number, 0);
        return line;
    }

    bool WriteNumberedLine(FILE* stream, int number)
    {
        const std::string line = NumberedLine(number);
        return Platform::WriteConsoleText(stream, line.data(), line.size());
    }

    TEST(ConsoleWriter, TextRefusedPastTheWaitingLimitIsDroppedWholeAndCounted)
    {
        FILE* file = tmpfile();
        ASSERT_NE(nullptr, file);
        // Text a stdio caller left in the stream's buffer goes out first.
        fputs("through stdio\n", file);
        EXPECT_TRUE(Platform::WriteConsoleText(file, "before\n", 7));
        ASSERT_EQ("through stdio\nbefore\n", ReadAll(file));

        const int kLines = 15000;
        const std::string before = ReadAll(file);
        {
            FileGrowthRefusal full(FileSize(file) + 40);
            for (int i = 0; i < kLines; ++i)
                EXPECT_FALSE(WriteNumberedLine(file, i)) << i;
        }
        EXPECT_TRUE(Platform::WriteConsoleText(file, "after\n", 6));

        const std::string text = ReadAll(file);
        ASSERT_EQ(before, text.substr(0, before.size()));
        size_t at = before.size();
        int kept = 0;
        // The notice starts with a parenthesis, which ends the count of kept lines.
        while (text.compare(at, 5, "line ") == 0)
        {
            ASSERT_EQ(NumberedLine(kept), text.substr(at, 100)) << "line " << kept << " is cut or out of order";
            at += 100;
            ++kept;
        }
        // The lines waited up to the limit, the first of them cut by the refused write.
        EXPECT_LE(size_t(kept) * 100, Platform::kConsoleWaitingLimit + 40);
        // With a limit of 1048576 the two bounds admit 10485 or 10486 kept lines; 10486 leaves
        // 4514 dropped, so the notice says 451400 bytes.
        EXPECT_GT(size_t(kept) * 100, Platform::kConsoleWaitingLimit - 100);
        const std::string notice = "(" + std::to_string((kLines - kept) * 100)
            + " bytes of console text were dropped: the output refused them for too long)\n";
        EXPECT_EQ(notice + "after\n", text.substr(at));
        fclose(file);
    }

    // Reads the pipe to its end after a pause.
    void ReadAfter(int descriptor, std::chrono::milliseconds pause, std::string* text)
    {
        std::this_thread::sleep_for(pause);
        char buffer[65536];
        for (;;)
        {
            ssize_t n = read(descriptor, buffer, sizeof(buffer));
            // Zero means that the write end is closed; an interrupted read is tried again.
            if (n > 0)
                text->append(buffer, size_t(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
    }

    struct StallCase { int pauseMilliseconds; bool writesGetThrough; };

    TEST(ConsoleWriter, ANonBlockingOutputIsWaitedForOrGetsItsTextOnceItsReaderIsBack)
    {
        // A reader back within the writer's wait, then one that stalls past it.
        const StallCase cases[] = { { 100, true }, { 1500, false } };
        for (const StallCase& c : cases)
        {
            int ends[2];
            ASSERT_EQ(0, pipe(ends));
            // A full pipe now refuses the write at once instead of blocking the writer's thread.
            fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
            FILE* stream = fdopen(ends[1], "w");
            ASSERT_NE(nullptr, stream);
            std::string received;
            std::thread reader(ReadAfter, ends[0], std::chrono::milliseconds(c.pauseMilliseconds), &received);

            // Three times what the pipe holds.
            const int kLines = 2000;
            std::string expected;
            int refused = 0;
            for (int i = 0; i < kLines; ++i)
            {
                expected += NumberedLine(i);
                if (!WriteNumberedLine(stream, i))
                    ++refused;
            }
            if (c.writesGetThrough)
                EXPECT_EQ(0, refused) << c.pauseMilliseconds;
            else
                EXPECT_GT(refused, 0) << c.pauseMilliseconds;
            bool flushed = false;
            // One flush may give up while the pipe is still full, so it is repeated, with a bound
            // that keeps a failure from hanging the test.
            for (int tries = 0; tries < 30 && !flushed; ++tries)
                flushed = Platform::FlushConsoleText();
            EXPECT_TRUE(flushed) << c.pauseMilliseconds;
            // Closing the write end gives the reader its end of file; joining first would wait
            // forever. The received text belongs to the reader thread until the join.
            fclose(stream);
            reader.join();
            close(ends[0]);
            // Compared as a bool, so a mismatch prints the sizes and not 200000 bytes of text.
            EXPECT_TRUE(received == expected) << c.pauseMilliseconds << " ms: " << received.size() << " of "
                                              << expected.size() << " bytes arrived";
        }
    }
}
