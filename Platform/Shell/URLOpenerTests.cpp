/*
 * Checks the URL filter and both ways of handing a URL on, with a log hook that counts messages.
 * The fixture resets the opener and the counter before each test and removes the hook afterwards,
 * since all three are state that outlives a test.
 */
#include "Platform/Shell/URLOpener.h"
#include "Platform/Shell/PlatformLog.h"
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace
{
    int s_Warnings = 0;
    void CountWarnings(bool, const char*) { ++s_Warnings; }

    class URLOpenerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Platform::ResetURLOpener();
            s_Warnings = 0;
            Platform::SetPlatformLogHook(CountWarnings);
        }
        void TearDown() override
        {
            Platform::SetPlatformLogHook(nullptr);
            Platform::ResetURLOpener();
        }
    };
}

TEST_F(URLOpenerTest, HeadlessRecordsOnlyWebAndMailURLs)
{
    struct Case { const char* url; bool accepted; };
    const Case cases[] = {
        { "http://example.com/", true },
        { "HTTPS://example.com/a?b=c", true },
        { "mailto:someone@example.com", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "tel:123", false },
        { "example.com", false },
        { ":nothing", false },
        { "http://example.com/\nsecond line", false },
        { "", false },
    };
    size_t accepted = 0;
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.accepted, Platform::OpenURLWithSystem(c.url)) << c.url;
        // A bool adds 0 or 1, so this counts the accepted rows: 3 of 10, which leaves 7 refusals
        // and 7 expected warnings.
        accepted += c.accepted;
    }
    ASSERT_EQ(accepted, Platform::GetRecordedURLRequests().size());
    // The recorded text keeps its upper-case scheme, because lowering is done on a copy used for
    // the comparison.
    EXPECT_EQ("HTTPS://example.com/a?b=c", Platform::GetRecordedURLRequests()[1]);
    EXPECT_EQ(int(sizeof(cases) / sizeof(cases[0]) - accepted), s_Warnings) << "each refusal is logged";
}

TEST_F(URLOpenerTest, WindowModeStartsTheOpenerWithoutAShell)
{
    std::string marker = std::string(::testing::TempDir()) + "/opened-through-a-shell";
    // A marker left by an earlier run would make the check below fail.
    unlink(marker.c_str());
    Platform::SetURLOpenerWindowMode(true, "true");
    // A shell would run touch through the ";" or the "$( )" and create the marker. The program
    // "true" ignores its argument and succeeds, so nothing else can create it.
    EXPECT_TRUE(Platform::OpenURLWithSystem("https://example.com/;touch " + marker + ";$(touch " + marker + ")"));
    EXPECT_NE(0, access(marker.c_str(), F_OK)) << "the URL reached no shell";
    EXPECT_TRUE(Platform::GetRecordedURLRequests().empty());

    Platform::SetURLOpenerWindowMode(true, "no-such-opener-program");
    EXPECT_FALSE(Platform::OpenURLWithSystem("https://example.com/"));
    // The successful start above logged nothing, so the one warning comes from the program that
    // could not be started.
    EXPECT_EQ(1, s_Warnings);
}
