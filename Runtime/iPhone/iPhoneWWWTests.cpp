#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Platform/Net/HTTPTransfer.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/iPhone/iPhoneWWW.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Testing/TestTimeScale.h"

using namespace PlatformNet;

namespace
{
// Entries from every thread: completions run on the transfer's worker.
class AnyThreadLog
{
public:
    AnyThreadLog() : m_Previous(GetLogEntryHook())
    {
        std::lock_guard<std::mutex> guard(Lock());
        Entries().clear();
        SetLogEntryHook(&AnyThreadLog::Hook, true);
    }
    ~AnyThreadLog() { SetLogEntryHook(m_Previous, false); }
    std::string All() const
    {
        std::lock_guard<std::mutex> guard(Lock());
        std::string all;
        for (const std::string& e : Entries())
            all += e + "\n";
        return all;
    }

private:
    static std::mutex& Lock() { static std::mutex m; return m; }
    static std::vector<std::string>& Entries() { static std::vector<std::string> e; return e; }
    static void Hook(const char* message, const char*, LogType)
    {
        std::lock_guard<std::mutex> guard(Lock());
        Entries().push_back(message ? message : "");
    }
    LogEntryHook m_Previous;
};

struct DownloadRef
{
    explicit DownloadRef(WWW* w) : www(static_cast<iPhoneWWW*>(w)) {}
    ~DownloadRef() { if (www) www->Release(); }
    iPhoneWWW* operator->() const { return www; }
    iPhoneWWW* www;
};

iPhoneWWW* Download(const std::string& url, const std::string& body = std::string(), const char* headers = nullptr)
{
    iPhoneWWW* www = static_cast<iPhoneWWW*>(CreateIPhoneWWW(url.c_str(), body.empty() ? nullptr : body.data(), body.size(), headers, false, 0, 0));
    www->WaitForTransfer();
    return www;
}

LoopbackResponse Body(const std::string& body, int status = 200, const char* reason = "OK")
{
    LoopbackResponse response;
    response.status = status;
    response.reason = reason;
    response.body = body;
    return response;
}

std::mutex s_GrowthLock;
std::vector<size_t> s_Growths;
bool RecordGrowth(size_t size)
{
    std::lock_guard<std::mutex> guard(s_GrowthLock);
    s_Growths.push_back(size);
    return true;
}
bool RefuseGrowth(size_t size) { return size <= 2; }
}

TEST(iPhoneWWW, SplitsCredentialsOnlyFromTheAuthority)
{
    const std::string longUser(300, 'u');
    struct Case { std::string url, clean, user, password; bool found; } cases[] = {
        {"http://user:secret@host/x", "http://host/x", "user", "secret", true},
        {"https://user:p%40ss@host:8443/a?b", "https://host:8443/a?b", "user", "p%40ss", true},
        {"user:secret@host/x", "host/x", "user", "secret", true},
        {"http://onlyuser@host:80/", "http://host:80/", "onlyuser", "", true},
        {"http://:pw@host/", "http://host/", "", "pw", true},
        {"http://host/path?mail=a@b.c", "http://host/path?mail=a@b.c", "", "", false},
        {"http://host/", "http://host/", "", "", false},
        {"http://user:p@ss@host/x", "http://host/x", "user", "p@ss", true},
        {"http://" + longUser + ":pw@host/", "http://host/", std::string(255, 'u'), "pw", true},
    };
    for (const Case& c : cases)
    {
        EngineString clean;
        char user[256], password[256];
        EXPECT_EQ(c.found, SplitURLCredentials(c.url.c_str(), clean, user, password)) << c.url;
        EXPECT_EQ(c.clean, ToStdString(clean)) << c.url;
        EXPECT_EQ(c.user, std::string(user)) << c.url;
        EXPECT_EQ(c.password, std::string(password)) << c.url;
    }
}

TEST(iPhoneWWW, DownloadsWithURLCredentialsAnsweringTheChallengeAndKeepsThemOutOfTheURLAndLog)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest& request) {
        if (request.Header("authorization") == "Basic dXNlcjpzZWNyZXQ=")
        {
            LoopbackResponse response = Body("welcome");
            response.headers.push_back({"X-Answer", "42"});
            return response;
        }
        LoopbackResponse response = Body("denied", 401, "Unauthorized");
        response.headers.push_back({"WWW-Authenticate", "Basic realm=\"r\""});
        return response;
    }));
    std::string url = "http://user:secret@127.0.0.1:" + std::to_string(server.GetPort()) + "/private";
    AnyThreadLog log;
    DownloadRef www(Download(url));
    EXPECT_TRUE(www->IsDownloadingDone());
    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(nullptr, www->GetError());
    EXPECT_EQ(server.URL("/private"), std::string(www->GetUrl()));
    EXPECT_EQ(std::string("welcome"), std::string(reinterpret_cast<const char*>(www->GetData()), www->GetSize()));
    EXPECT_NE(std::string::npos, ToStdString(www->GetResponseHeaders()).find("X-Answer: 42\n"));
    EXPECT_EQ(1.0f, www->GetProgress());
    EXPECT_EQ(1.0f, www->GetUploadProgress());
    EXPECT_EQ(0.0, www->GetETA());
    EXPECT_EQ(int(WWW::kWWWTypePlain), www->GetType());
    std::vector<LoopbackRequest> seen = server.GetRequests();
    ASSERT_EQ(2u, seen.size());
    EXPECT_FALSE(seen[0].HasHeader("authorization"));
    EXPECT_EQ(std::string::npos, log.All().find("secret"));

    // Refused credentials end the download with the HTTP error; no credentials answer nothing.
    DownloadRef refused(Download("http://user:wrong@127.0.0.1:" + std::to_string(server.GetPort()) + "/private"));
    ASSERT_NE(nullptr, refused->GetError());
    EXPECT_STREQ("401 unauthorized", refused->GetError());
    DownloadRef anonymous(Download(server.URL("/private")));
    ASSERT_NE(nullptr, anonymous->GetError());
    EXPECT_STREQ("401 unauthorized", anonymous->GetError());
    EXPECT_EQ(5u, server.GetRequests().size()) << "the refused credentials were tried once";
}

TEST(iPhoneWWW, ErrorStatusEndsTheDownloadWithoutCollectingTheBody)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) { return Body(std::string(50000, 'e'), 404, "Not Found"); }));
    DownloadRef www(Download(server.URL("/missing")));
    EXPECT_TRUE(www->IsDone());
    ASSERT_NE(nullptr, www->GetError());
    EXPECT_STREQ("404 not found", www->GetError());
    EXPECT_EQ(0u, www->GetSize());
    EXPECT_EQ(1.0f, www->GetUploadProgress());
}

TEST(iPhoneWWW, GetSendsNoHeaderMapAndPostSendsItWithContentLength)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) { return Body("ok"); }));
    const char* headers = "X-Zed: last\nX-Alpha: first\nX-Bad: a\rInjected: 1\nno colon line\nContent-Length: 5000\n";
    AnyThreadLog log;
    DownloadRef get(Download(server.URL("/get"), std::string(), headers));
    DownloadRef post(Download(server.URL("/post"), "field=value", headers));
    EXPECT_EQ(nullptr, post->GetError());
    std::vector<LoopbackRequest> seen = server.GetRequests();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("GET", seen[0].method);
    EXPECT_FALSE(seen[0].HasHeader("x-alpha"));
    EXPECT_EQ("POST", seen[1].method);
    EXPECT_EQ("field=value", seen[1].body);
    EXPECT_EQ("11", seen[1].Header("content-length"));
    EXPECT_LT(seen[1].rawHeaders.find("X-Alpha: first"), seen[1].rawHeaders.find("X-Zed: last"));
    EXPECT_FALSE(seen[1].HasHeader("x-bad"));
    EXPECT_FALSE(seen[1].HasHeader("injected"));
    EXPECT_NE(std::string::npos, log.All().find("request header with an invalid name or value was dropped"));
}

TEST(iPhoneWWW, BufferGrowsToTheExpectedSizeOrByHalfPlusTheChunk)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest& request) {
        LoopbackResponse response = Body(std::string(request.target == "/sized" ? 1000 : 200000, 'd'));
        response.sendContentLength = request.target == "/sized";
        response.pieceSize = request.target == "/sized" ? 100 : 4000;
        response.pieceDelayMilliseconds = 1;
        return response;
    }));
    SetWWWBufferGrowthCheck(&RecordGrowth);
    {
        std::lock_guard<std::mutex> guard(s_GrowthLock);
        s_Growths.clear();
    }
    {
        DownloadRef sized(Download(server.URL("/sized")));
        EXPECT_EQ(1000u, sized->GetSize());
        std::lock_guard<std::mutex> guard(s_GrowthLock);
        // The first growth goes straight to the expected size and no second one is needed.
        ASSERT_EQ(2u, s_Growths.size());
        EXPECT_EQ(2u, s_Growths[0]);
        EXPECT_EQ(1000u, s_Growths[1]);
        s_Growths.clear();
    }
    {
        DownloadRef unsized(Download(server.URL("/unsized")));
        EXPECT_EQ(200000u, unsized->GetSize());
        EXPECT_EQ(0.0f, unsized->GetProgress()) << "no expected size, no progress";
        std::lock_guard<std::mutex> guard(s_GrowthLock);
        ASSERT_GE(s_Growths.size(), 3u);
        for (size_t i = 2; i < s_Growths.size(); ++i)
            EXPECT_GT(s_Growths[i], s_Growths[i - 1] + s_Growths[i - 1] / 2) << i;
    }
    SetWWWBufferGrowthCheck(nullptr);
}

TEST(iPhoneWWW, ABufferThatCannotGrowEndsTheDownload)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) { return Body(std::string(4096, 'm')); }));
    SetWWWBufferGrowthCheck(&RefuseGrowth);
    AnyThreadLog log;
    DownloadRef www(Download(server.URL("/big")));
    SetWWWBufferGrowthCheck(nullptr);
    EXPECT_TRUE(www->IsDone());
    ASSERT_NE(nullptr, www->GetError());
    EXPECT_STREQ("WWW: out of memory", www->GetError());
    EXPECT_NE(std::string::npos, log.All().find("WWW: out of memory"));
}

TEST(iPhoneWWW, CancelAndReleaseEndARunningDownload)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) {
        LoopbackResponse response = Body(std::string(100000, 's'));
        response.pieceSize = 1000;
        response.pieceDelayMilliseconds = 20;
        return response;
    }));
    iPhoneWWW* www = static_cast<iPhoneWWW*>(CreateIPhoneWWW(server.URL("/slow").c_str(), nullptr, 0, nullptr, false, 0, 0));
    EXPECT_FALSE(www->IsDone());
    for (int i = 0; i < 1000 * Testing::TimeScale() && www->GetSize() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(www->GetProgress(), 0.0f);
    EXPECT_LT(www->GetProgress(), 1.0f);
    EXPECT_GT(www->GetETA(), 0.0);
    www->Cancel();
    www->WaitForTransfer();
    EXPECT_TRUE(www->IsDone());
    EXPECT_STREQ("aborted", www->GetError());
    EXPECT_LT(www->GetSize(), 100000u);
    www->Release();

    // An owner that goes away while the transfer runs stops it.
    WWW* dropped = CreateIPhoneWWW(server.URL("/slow").c_str(), nullptr, 0, nullptr, false, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    dropped->Release();
    EXPECT_TRUE(WaitForAllTransfers(5.0 * Testing::TimeScale()));
}

TEST(iPhoneWWW, FileURLsAndRefusedSchemes)
{
    std::string path = ::testing::TempDir() + "/kesto-www-file.bin";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    std::fputs("file body", out);
    std::fclose(out);
    DownloadRef file(Download("file://" + path));
    EXPECT_EQ(nullptr, file->GetError());
    EXPECT_EQ("file body", std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize()));
    DownloadRef ftp(Download("ftp://127.0.0.1/none"));
    EXPECT_TRUE(ftp->IsDone());
    EXPECT_NE(nullptr, ftp->GetError());
}

TEST(iPhoneWWW, TheFactoryIsInstalledForCreateWWW)
{
    InstallIPhoneWWW();
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) { return Body("through the factory"); }));
    WWW* www = CreateWWW(server.URL("/f").c_str(), nullptr, 0, nullptr, false, 0, 0);
    ASSERT_NE(nullptr, www);
    static_cast<iPhoneWWW*>(www)->WaitForTransfer();
    EXPECT_EQ(19u, www->GetSize());
    www->Release();
    SetCreateWWWFunction(&CreateLocalWWW);
}

TEST(iPhoneWWW, DownloadsCancelledWhileTheirTransferRuns)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) {
        LoopbackResponse response = Body(std::string(60000, 'c'));
        response.pieceSize = 3000;
        response.pieceDelayMilliseconds = 1;
        return response;
    }));
    const int kDownloads = 24;
    for (int i = 0; i < kDownloads; ++i)
    {
        iPhoneWWW* www = static_cast<iPhoneWWW*>(CreateIPhoneWWW(server.URL("/c").c_str(), nullptr, 0, nullptr, false, 0, 0));
        // The main thread reads while the transfer writes, then cancels at a different point
        // each time: before any byte, in the middle, or about when the body ends.
        const size_t cancelAt = size_t(i % 4) * 20000;
        for (int poll = 0; poll < 5000 && !www->IsDone() && www->GetSize() < cancelAt; ++poll)
        {
            www->LockPartialData();
            const size_t size = www->GetPartialSize();
            const uint8_t* data = www->GetPartialData();
            if (size > 0)
            {
                EXPECT_EQ('c', data[size - 1]);
            }
            www->UnlockPartialData();
            EXPECT_GE(www->GetProgress(), 0.0f);
            www->GetETA();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        www->Cancel();
        if (i % 3 == 2)
        {
            // Dropped at once: the transfer stops at its next callback and frees what it had.
            www->Release();
            continue;
        }
        www->WaitForTransfer();
        EXPECT_TRUE(www->IsDone());
        // A download cancelled before its end reports "aborted"; one that had ended keeps its body.
        if (www->GetError() != nullptr)
        {
            EXPECT_STREQ("aborted", www->GetError());
            EXPECT_LE(www->GetSize(), 60000u);
        }
        else
            EXPECT_EQ(60000u, www->GetSize());
        www->Release();
    }
    EXPECT_TRUE(WaitForAllTransfers(10.0 * Testing::TimeScale()));
}
