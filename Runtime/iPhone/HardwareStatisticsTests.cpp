/*
 * Tests the report's text rules directly and its sending against a local HTTP server. The plain
 * tests cover escaping, field order, driver removal and the endpoint check, and need no set-up.
 * The fixture is for the sending tests: it sets the command line, clears the preferences, saves
 * the settings and installs the iPhone WWW, then undoes this afterwards. Those tests look at three
 * results: the holder, the stored mark and the requests the server saw.
 */
#include <gtest/gtest.h>

#include "Platform/Net/HTTPTransfer.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Platform/Shell/MD5.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/iPhone/HardwareStatistics.h"
#include "Runtime/iPhone/iPhonePlayerPrefs.h"
#include "Runtime/iPhone/iPhoneWWW.h"
#include "Testing/TestTimeScale.h"

namespace
{
// The version ends in the driver, so the form has something to remove. The flags and build fields
// keep their defaults and appear in the expected form as 0 and 0.0.0.
HardwareStatisticsValues SampleValues()
{
    HardwareStatisticsValues v;
    v.os = "iPhone OS 6.1";
    v.cpu = "arm v7";
    v.gfxName = "PowerVR SGX 543";
    v.gfxVendor = "Imagination Technologies";
    v.gfxVersion = "OpenGL ES 2.0 IMGSGX543-73.1";
    v.gfxDriver = "IMGSGX543-73.1";
    v.cpuCount = 2;
    v.ramMB = 512;
    v.vramMB = 128;
    v.screenWidth = 640;
    v.screenHeight = 960;
    v.appId = "com.example.game";
    v.uuid = "0123456789abcdef0123456789abcdef";
    v.model = "iPhone4,1";
    v.kesto = "1.0.0";
    return v;
}

class HardwareStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetArgs({"player"});
        iPhone::PlayerPrefs::DeleteAll();
        // Tests overwrite the shared endpoint, so the settings are copied here and put back in
        // TearDown.
        m_Saved = GetHardwareStatisticsSettings();
        InstallIPhoneWWW();
    }
    void TearDown() override
    {
        ReleaseStatsRequest(m_Holder);
        // Waits after the release, so that a transfer still running does not reach into the next
        // test.
        PlatformNet::WaitForAllTransfers(5.0 * Testing::TimeScale());
        GetHardwareStatisticsSettings() = m_Saved;
        iPhone::PlayerPrefs::DeleteAll();
        SetCreateWWWFunction(&CreateLocalWWW);
        SetArgs({"player"});
    }
    void SetArgs(std::vector<const char*> args)
    {
        // Kept in a member because SetupArgv receives a pointer to the array, which then lives on
        // after this call.
        m_Args = args;
        SetupArgv(int(m_Args.size()), m_Args.data());
    }
    // The default "unset" differs from the "no" used by the sender, so a result of "unset" shows
    // that nothing was stored.
    std::string Done()
    {
        EngineString done;
        iPhone::PlayerPrefs::GetString(done, "StatsDone", "unset");
        return ToStdString(done);
    }

    std::vector<const char*> m_Args;
    HardwareStatisticsSettings m_Saved;
    WWW* m_Holder = nullptr;
};
}

TEST(HardwareStatisticsForm, EscapesAndOrdersTheFields)
{
    EngineString out;
    // Covers a space, each reserved character and the limits of the plain range: 0x1f and 0x7f are
    // escaped, while '~' (0x7e) passes. The two bytes of a UTF-8 character are escaped one by one.
    EscapeFormValue(out, "a b@&;:<>=?'/\\!#%+\"z\x1f\x7f\xc3\xa9~");
    EXPECT_EQ("a+b%40%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%22z%1f%7f%c3%a9~", ToStdString(out));

    HardwareStatisticsValues v = SampleValues();
    std::string form = BuildHardwareStatisticsForm(v, "0123456789012345678901234567");
    // Computed from unescaped values and the shortened version, which fixes both the order of the
    // hash input and the point at which the driver is removed.
    std::string hash = PlatformShell::MD5Hex(std::string("0123456789012345678901234567") + v.uuid + v.os + v.cpu + v.gfxName +
        v.gfxVendor + "OpenGL ES 2.0");
    EXPECT_EQ("os=iPhone+OS+6.1&cpu=arm+v7&gfxname=PowerVR+SGX+543&gfxvendor=Imagination+Technologies"
              "&gfxversion=OpenGL+ES+2.0&gfxdriver=IMGSGX543-73.1&cpucount=2&ram=512&vram=128&screen=640+x+960"
              "&platform=8&flags=0&hash=" + hash + "&appId=com.example.game&uuid=0123456789abcdef0123456789abcdef"
              "&model=iPhone4,1&kesto=1.0.0&build=0.0.0", form);
}

TEST(HardwareStatisticsForm, DriverTailAndEndpointRules)
{
    // The rows cover a driver at the end, in the middle, at position 0, at 2 (the first position
    // searched), at 1 (just before it), and a driver that does not occur.
    struct { const char* version; const char* driver; const char* result; } cases[] = {
        {"OpenGL ES 2.0 DRV-1", "DRV-1", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0 DRV-1 build 7", "DRV-1", "OpenGL ES 2.0 build 7"},
        {"DRV-1 OpenGL", "DRV-1", "DRV-1 OpenGL"},
        {"X DRV-1", "DRV-1", "X"},
        {" DRV-1", "DRV-1", " DRV-1"},
        {"OpenGL ES 2.0", "", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0", "Mesa", "OpenGL ES 2.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, RemoveDriverFromVersion(c.version, c.driver)) << c.version;

    EXPECT_TRUE(IsAllowedStatisticsEndpoint("https://stats.example.com/report"));
    EXPECT_TRUE(IsAllowedStatisticsEndpoint("http://127.0.0.1:8080/r"));
    EXPECT_TRUE(IsAllowedStatisticsEndpoint("http://localhost/r"));
    EXPECT_TRUE(IsAllowedStatisticsEndpoint("http://[::1]:9/r"));
    EXPECT_FALSE(IsAllowedStatisticsEndpoint("http://stats.example.com/report"));
    // This row and the next begin with the loopback address but name another host, so a mere
    // prefix comparison would fail here.
    EXPECT_FALSE(IsAllowedStatisticsEndpoint("http://127.0.0.1@stats.example.com/"));
    EXPECT_FALSE(IsAllowedStatisticsEndpoint("http://127.0.0.1.example.com/"));
    EXPECT_FALSE(IsAllowedStatisticsEndpoint("file:///tmp/x"));
    EXPECT_FALSE(IsAllowedStatisticsEndpoint(""));
}

TEST_F(HardwareStatisticsTest, SendsOncePerInstallationAsAFormPost)
{
    PlatformNet::LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const PlatformNet::LoopbackRequest&) { return PlatformNet::LoopbackResponse(); }));
    // The server is reached over plain http, which the endpoint rule allows only because it runs
    // on the loopback host.
    GetHardwareStatisticsSettings().endpoint = server.URL("/stats");

    SendHardwareStatisticsValues(m_Holder, SampleValues(), true);
    ASSERT_NE(nullptr, m_Holder);
    EXPECT_EQ("yes", Done());
    static_cast<iPhoneWWW*>(m_Holder)->WaitForTransfer();
    std::vector<PlatformNet::LoopbackRequest> seen = server.GetRequests();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("POST", seen[0].method);
    EXPECT_EQ("application/x-www-form-urlencoded", seen[0].Header("content-type"));
    EXPECT_EQ(BuildHardwareStatisticsForm(SampleValues(), GetHardwareStatisticsSettings().hashKey), seen[0].body);
    EXPECT_NE(std::string::npos, seen[0].body.find("&screen=640+x+960&"));

    // A second start sends nothing.
    WWW* again = nullptr;
    // The first holder is still set, so a separate one is used to show that this call creates no
    // request.
    SendHardwareStatisticsValues(again, SampleValues(), true);
    EXPECT_EQ(nullptr, again);
    ReleaseStatsRequest(m_Holder);
    EXPECT_EQ(nullptr, m_Holder);
    EXPECT_EQ(1u, server.GetRequests().size());
}

TEST_F(HardwareStatisticsTest, NothingIsSentOrMarkedWhenTheConditionsFail)
{
    PlatformNet::LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const PlatformNet::LoopbackRequest&) { return PlatformNet::LoopbackResponse(); }));
    // Each row breaks one condition and keeps the others good, so a check that went missing would
    // show up in its own row.
    struct { std::vector<const char*> args; bool enabled; std::string endpoint; } cases[] = {
        {{"player", "-batchmode"}, true, server.URL("/s")},
        {{"player", "-automated"}, true, server.URL("/s")},
        {{"player"}, false, server.URL("/s")},
        {{"player"}, true, ""},
        {{"player"}, true, "http://stats.example.com/report"},
    };
    for (auto& c : cases)
    {
        SetArgs(c.args);
        GetHardwareStatisticsSettings().endpoint = c.endpoint;
        SendHardwareStatisticsValues(m_Holder, SampleValues(), c.enabled);
        EXPECT_EQ(nullptr, m_Holder) << c.endpoint;
        // The mark must stay unset, or a later run that meets the conditions would never send its
        // report.
        EXPECT_EQ("unset", Done()) << c.endpoint;
    }
    EXPECT_TRUE(server.GetRequests().empty());
}
