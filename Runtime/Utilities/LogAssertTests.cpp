/*
 * Checks the mapping from mode bits to type and level, the console formats, the hooks' rules and
 * the output under concurrent writers. The LogTest fixture installs capture hooks that append to
 * two global vectors, which the tests then compare with the expected entries. StdoutCapture
 * redirects the real output descriptor where the written bytes matter. The last test runs without
 * the fixture, lets several threads write at once and parses the resulting text line by line.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Platform/Shell/FileGrowthRefusalTestSupport.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    struct ConsoleLine { int level; std::string text; };
    struct HookEntry { std::string message; std::string trace; LogType type; };

    // Plain vectors without a lock: a worker may fill them only while the main thread waits for
    // it, as LogOnWorkerThread does.
    std::vector<ConsoleLine> g_Console;
    std::vector<HookEntry> g_Entries;

    void CaptureConsole(int level, const char* format, va_list args)
    {
        char buffer[8192];
        vsnprintf(buffer, sizeof(buffer), format, args); // consumes the hook's copy
        g_Console.push_back({ level, buffer });
    }

    void CaptureEntry(const char* message, const char* trace, LogType type)
    {
        g_Entries.push_back({ message, trace, type });
    }

    // Records the outer entry before logging again, so a nested entry that got through would show
    // up as a second one.
    void LogFromInsideHook(const char* message, const char* trace, LogType type)
    {
        CaptureEntry(message, trace, type);
        LogMessage("nested", 0, "g", 1, kLogModeError, 0, 0);
    }

    // Sends file descriptor 1 to a temporary file while alive.
    class StdoutCapture
    {
    public:
        StdoutCapture()
        {
            // Text still buffered from before must go to the old output, or it would turn up in
            // the capture. Redirecting the descriptor itself catches stdio output and direct
            // writes alike.
            fflush(stdout);
            m_File = tmpfile();
            m_Saved = dup(1);
            dup2(fileno(m_File), 1);
        }
        ~StdoutCapture() { Restore(); fclose(m_File); }
        std::string Text()
        {
            Restore();
            std::string text;
            rewind(m_File);
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), m_File)) > 0)
                text.append(buffer, n);
            return text;
        }

    private:
        void Restore()
        {
            // Text() and the destructor both come here; -1 marks the output as already restored,
            // so the saved descriptor is closed once.
            if (m_Saved < 0)
                return;
            // Has to come before dup2: what stdio still buffers belongs in the temporary file,
            // which descriptor 1 refers to until then.
            fflush(stdout);
            dup2(m_Saved, 1);
            close(m_Saved);
            m_Saved = -1;
        }
        FILE* m_File;
        int m_Saved;
    };

    class LogTest : public ::testing::Test
    {
    protected:
        // Starts each test with empty captures and an entry hook limited to the main thread; a
        // test that needs worker entries installs it again as thread-safe.
        void SetUp() override
        {
            g_Console.clear();
            g_Entries.clear();
            m_OldConsoleHook = GetConsoleOutputHook();
            SetConsoleOutputHook(CaptureConsole);
            SetLogEntryHook(CaptureEntry, false);
        }
        void TearDown() override
        {
            SetLogEntryHook(nullptr, false);
            SetConsoleOutputHook(m_OldConsoleHook);
        }
        ConsoleOutputHook m_OldConsoleHook = nullptr;
    };

    struct ModeCase { int mode; LogType type; ConsoleLevel level; };

    TEST(LogModes, TypeAndConsoleLevelFollowTheModeBits)
    {
        // The rows include modes where type and level part ways. 0x1000 is a warning bit for the
        // type but in none of the level masks, so it prints at error level; 0x202 is an assert by
        // type, yet the level test meets 0x200 first and says warning.
        const ModeCase cases[] = {
            { kLogModeError, kLogTypeError, kConsoleError },
            { kLogModeAssert, kLogTypeAssert, kConsoleAssert },
            { kLogModeLog, kLogTypeLog, kConsoleLog },
            { kLogModeWarning, kLogTypeWarning, kConsoleWarning },
            { 0x80, kLogTypeWarning, kConsoleWarning },
            { 0x804, kLogTypeError, kConsoleLog },
            { 0x1000, kLogTypeWarning, kConsoleError },
            { 0x20104, kLogTypeException, kConsoleLog },
            { 0x20000, kLogTypeException, kConsoleError },
            { 0x8011, kLogTypeError, kConsoleError },
            { 0x100000, kLogTypeError, kConsoleError },
            { 0x400, kLogTypeLog, kConsoleLog },
            { 0x202, kLogTypeAssert, kConsoleWarning },
            { 0x3, kLogTypeError, kConsoleAssert },
            { 0x40000, kLogTypeLog, kConsoleError },
            { 0, kLogTypeLog, kConsoleError },
        };
        for (const ModeCase& c : cases)
        {
            EXPECT_EQ(c.type, GetLogTypeForMode(c.mode)) << std::hex << c.mode;
            EXPECT_EQ(c.level, GetConsoleLevelForMode(c.mode)) << std::hex << c.mode;
        }
    }

    TEST_F(LogTest, LogMessagePrintsTheMultiLineFormAndFeedsTheHook)
    {
        EXPECT_EQ(0, LogMessage("msg", 0, "f", 12, kLogModeError, 1234, 5));
        ASSERT_EQ(1u, g_Console.size());
        EXPECT_EQ(kConsoleError, g_Console[0].level);
        // The first line break comes from joining the trace, the space and second break from the
        // multi-line format. Instance ID and identifier do not appear in the text.
        EXPECT_EQ("msg\n \n(Filename: f Line: 12)\n\n", g_Console[0].text);
        ASSERT_EQ(1u, g_Entries.size());
        EXPECT_EQ("msg", g_Entries[0].message);
        EXPECT_EQ("", g_Entries[0].trace);
        EXPECT_EQ(kLogTypeError, g_Entries[0].type);

        LogMessage("warn", 0, "f", 1, kLogModeWarning, 0, 0);
        EXPECT_EQ(kConsoleWarning, g_Console.back().level);
        EXPECT_EQ(kLogTypeWarning, g_Entries.back().type);
    }

    struct FormatCase { const char* full; int error; const char* expected; };

    TEST_F(LogTest, FormatDependsOnErrorNumberAndLineBreaks)
    {
        // A null trace leaves the message on one line, while a present one, even if empty, adds a
        // line break and so selects the multi-line form.
        const FormatCase cases[] = {
            { nullptr, 0, "msg (Filename: f Line: 3)\n" },
            { nullptr, 42, "msg (Error: 42 Filename: f Line: 3)\n" },
            { "", 42, "msg\n \n(Error: 42 Filename: f Line: 3)\n\n" },
            { "at A\nat B", 0, "msg\nat A\nat B \n(Filename: f Line: 3)\n\n" },
        };
        for (const FormatCase& c : cases)
        {
            g_Console.clear();
            LogMessageWithStackTrace("msg", "at A", c.full, c.error, "f", 3, kLogModeLog, 0, 0);
            ASSERT_EQ(1u, g_Console.size());
            EXPECT_EQ(c.expected, g_Console[0].text);
            EXPECT_EQ(kConsoleLog, g_Console[0].level);
        }
        EXPECT_EQ("at A", g_Entries.back().trace);
    }

    TEST_F(LogTest, StandardOutputGetsTheSameTextAsTheConsoleHook)
    {
        StdoutCapture capture;
        LogMessage("to stdout", 7, "file.cpp", 99, kLogModeLog, 0, 0);
        PrintConsole("%d-%s|", 5, "five");
        // Reading the capture also restores standard output, so failure messages from the checks
        // below reach the real console.
        std::string text = capture.Text();
        EXPECT_EQ("to stdout\n \n(Error: 7 Filename: file.cpp Line: 99)\n\n5-five|", text);
        ASSERT_EQ(2u, g_Console.size());
        EXPECT_EQ("5-five|", g_Console[1].text);
        EXPECT_EQ(kConsolePlain, g_Console[1].level);
    }

    TEST_F(LogTest, LoggingInsideTheHookIsDropped)
    {
        SetLogEntryHook(LogFromInsideHook, false);
        LogMessage("outer", 0, "f", 1, kLogModeError, 0, 0);
        // One entry and one console line show that the nested message was dropped from both
        // outputs, not just from the hook.
        ASSERT_EQ(1u, g_Entries.size());
        EXPECT_EQ("outer", g_Entries[0].message);
        ASSERT_EQ(1u, g_Console.size());
        EXPECT_NE(std::string::npos, g_Console[0].text.find("outer"));
        // The guard is released afterwards.
        LogMessage("again", 0, "f", 1, kLogModeError, 0, 0);
        EXPECT_EQ(2u, g_Entries.size());
    }

    int LogFromWorker(void*)
    {
        LogMessage("from worker", 0, "w", 2, kLogModeLog, 0, 0);
        return 0;
    }

    void LogOnWorkerThread()
    {
        Thread worker;
        worker.Run(LogFromWorker, nullptr);
        // Waiting here is what lets the caller read the captured vectors without a lock.
        worker.WaitForExit(false);
    }

    TEST_F(LogTest, HookSeesWorkerEntriesOnlyWhenInstalledThreadSafe)
    {
        LogOnWorkerThread();
        // The main-thread-only hook is skipped for the worker, but the console hook has no such
        // limit and still gets the line.
        EXPECT_EQ(0u, g_Entries.size());
        EXPECT_EQ(1u, g_Console.size());

        SetLogEntryHook(CaptureEntry, true);
        LogOnWorkerThread();
        ASSERT_EQ(1u, g_Entries.size());
        EXPECT_EQ("from worker", g_Entries[0].message);
        EXPECT_EQ(kLogTypeLog, g_Entries[0].type);
    }

    TEST_F(LogTest, LongMessagesPrintLineByLine)
    {
        PrintLongMessageInLines("\r\na\r\n\r\nb", -1);
        ASSERT_EQ(2u, g_Console.size());
        EXPECT_EQ("a\n", g_Console[0].text);
        EXPECT_EQ("b\n", g_Console[1].text);

        g_Console.clear();
        std::string longLine(2500, 'x');
        PrintLongMessageInLines(longLine.c_str(), -1);
        // 2500 characters split into 1023 + 1023 + 454; the added line break makes the sizes 1024,
        // 1024 and 455.
        ASSERT_EQ(3u, g_Console.size());
        EXPECT_EQ(1024u, g_Console[0].text.size());
        EXPECT_EQ(1024u, g_Console[1].text.size());
        EXPECT_EQ(455u, g_Console[2].text.size());

        g_Console.clear();
        PrintLongMessageInLines("abcdefg\nhi", 3);
        ASSERT_EQ(4u, g_Console.size());
        EXPECT_EQ("abc\n", g_Console[0].text);
        EXPECT_EQ("def\n", g_Console[1].text);
        EXPECT_EQ("g\n", g_Console[2].text);
        EXPECT_EQ("hi\n", g_Console[3].text);

        g_Console.clear();
        PrintLongMessageInLines("ab", 0); // a zero maximum takes the default instead of looping
        ASSERT_EQ(1u, g_Console.size());
    }

    // Workers log while the main thread prints, and the log's file refuses to grow now and then
    // (as a full disk does): every line still arrives once, whole, and in its writer's order.
    TEST(LogOutput, EveryWritersLinesArriveWholeAndInOrderThroughRefusedWrites)
    {
        const ConsoleOutputHook savedHook = GetConsoleOutputHook();
        // The writers below run at the same time and would call an installed console hook
        // concurrently; only the written text is examined here.
        SetConsoleOutputHook(nullptr);
        const int kWorkers = 4;
        const int kLines = 300;
        std::string text;
        {
            StdoutCapture capture;
            std::vector<std::thread> workers;
            for (int w = 0; w < kWorkers; ++w)
            {
                // w is captured by value, as the loop variable changes while the workers run.
                workers.emplace_back([w] {
                    for (int i = 0; i < kLines; ++i)
                        LogMessage(("worker " + std::to_string(w) + " line " + std::to_string(i)).c_str(), 0, "log.cpp", 7, kLogModeLog, 0, 0);
                });
            }
            std::unique_ptr<FileGrowthRefusal> full;
            for (int i = 0; i < kLines; ++i)
            {
                if (i % 60 == 10)
                {
                    // Descriptor 1 is the capture file here. Main-thread lines are 13 or 14 bytes
                    // at these points, so counting them alone, a limit 37 bytes ahead falls inside
                    // the third. Refusals start at i = 10, 70, 130, 190 and 250, and each is
                    // lifted 30 passes later.
                    struct stat info = {};
                    fstat(1, &info);
                    full.reset(new FileGrowthRefusal(info.st_size + 37));
                }
                else if (i % 60 == 40)
                    full.reset();
                PrintConsole("main line %d\n", i);
                std::this_thread::yield();
            }
            for (std::thread& worker : workers)
                worker.join();
            full.reset();
            // Printed after the workers have finished and the refusal is gone, so it must be the
            // last line of the text.
            PrintConsole("end\n");
            text = capture.Text();
        }
        SetConsoleOutputHook(savedHook);

        std::vector<std::string> lines;
        for (size_t start = 0; start < text.size();)
        {
            size_t end = text.find('\n', start);
            ASSERT_NE(std::string::npos, end) << "the log ends in a cut line: " << text.substr(start);
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("end", lines.back());
        lines.pop_back();
        // A worker's entry is its message, a blank line, the place it was logged and an empty line.
        std::vector<int> next(kWorkers + 1, 0);
        for (size_t at = 0; at < lines.size(); ++at)
        {
            const std::string& line = lines[at];
            // The writer stays kWorkers, the main thread's index in next, unless a worker line
            // matches. %n stores how many characters were read and does not count in sscanf's
            // result, hence 2 and 1; comparing it with the line's size exposes trailing text from
            // another writer.
            int writer = kWorkers, number = -1, consumed = 0;
            if (sscanf(line.c_str(), "worker %d line %d%n", &writer, &number, &consumed) == 2)
            {
                ASSERT_TRUE(at + 3 < lines.size() && lines[at + 1] == " " && lines[at + 2] == "(Filename: log.cpp Line: 7)"
                    && lines[at + 3].empty()) << "the entry of " << line << " is cut";
                // With the loop's own step this moves past all four lines of the entry.
                at += 3;
            }
            else if (sscanf(line.c_str(), "main line %d%n", &number, &consumed) != 1)
                consumed = -1;
            ASSERT_TRUE(consumed == int(line.size()) && writer >= 0 && writer <= kWorkers) << "a line no writer wrote whole: " << line;
            // next[writer] is the number due from that writer, so a lost, repeated or swapped line
            // fails at once. The range check above must come first, because writer was parsed from
            // the text.
            ASSERT_EQ(next[writer], number) << "writer " << writer << " lost or reordered lines before: " << line;
            ++next[writer];
        }
        // Lines missing at a writer's end leave no gap in its numbers; only the final count of 300
        // shows them.
        for (int writer = 0; writer <= kWorkers; ++writer)
            EXPECT_EQ(kLines, next[writer]) << "writer " << writer;
    }
}
