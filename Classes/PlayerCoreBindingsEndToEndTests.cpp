#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The sample scene's binding scripts in the real player: their "core" and "light" lines, in
// order, are those of the committed references, and a zero look rotation logs its message.
namespace
{
    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string LinesStartingWith(const std::string& text, const char* prefix)
    {
        std::istringstream in(text);
        std::string line, lines;
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0)
                lines += line + "\n";
        return lines;
    }

    int CheckTheCoreLines()
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        const std::string golden = std::string(source ? source : ".") + "/Testing/golden/";
        const std::string log = ReadFile(::testing::TempDir() + "e2e-core-bindings.log");
        const struct { const char* prefix; const char* reference; } groups[] = {
            { "core ", "sample-core-bindings.txt" },
            { "light ", "sample-light-bindings.txt" },
        };
        for (const auto& group : groups)
        {
            const std::string expected = ReadFile(golden + group.reference);
            const std::string lines = LinesStartingWith(log, group.prefix);
            if (expected.empty() || lines != expected)
            {
                fprintf(stderr, "e2e failed: the lines are\n%s\nexpected\n%s\n", lines.c_str(), expected.c_str());
                return 1;
            }
        }
        if (log.find("\nLook rotation viewing vector is zero") == std::string::npos)
        {
            fprintf(stderr, "e2e failed: a zero look rotation was not logged\n");
            return 1;
        }
        fprintf(stderr, "e2e: the core-bindings lines hold\n");
        return 0;
    }
}

TEST(PlayerEndToEnd, TheBindingScriptsLogTheirChecks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSamplePlayerAndExit("e2e-core-bindings", 12, nullptr, {}, &CheckTheCoreLines), ::testing::ExitedWithCode(0),
        "e2e: the core-bindings lines hold");
}
