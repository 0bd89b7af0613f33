/*
 * Runs the managed WWW and Caching test classes, then checks the script console writer and the
 * texture compression rule from native code. For the WWW tests a CannedDownloads object replaces
 * the download factory, so a script's request reaches CreateCannedWWW, which picks the reply by
 * URL. Static counters and the last request text carry what happened on the native side back to
 * the scripts through internal calls. Both cache users redirect the cache root before they touch
 * the caching manager, and delete the manager before the folder it worked in.
 */
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>
#include <cstdarg>
#include <cstdio>
#include "Runtime/ExportGenerated/WWWBindings.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"

namespace
{
// Canned downloads, chosen by URL, for the managed tests of KestoEngine.WWW.
class CannedWWW : public WWW
{
public:
    // The live count rises here and falls in the destructor, so scripts can tell whether a
    // disposed or collected download was really deleted.
    CannedWWW(const char* url) : WWW(false, 0, 0), m_URL(url) { ++s_Live; }
    ~CannedWWW() override { --s_Live; }

    const uint8_t* GetData() override { return reinterpret_cast<const uint8_t*>(m_Data.data()); }
    const uint8_t* GetPartialData() override { return GetData(); }
    size_t GetSize() override { return m_Data.size(); }
    size_t GetPartialSize() override { return m_Data.size(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override
    {
        ++s_Cancels;
        if (!m_Done)
        {
            m_Done = true;
            m_Error = "aborted";
        }
    }
    float GetProgress() override { return m_Done ? 1.0f : 0.25f; }
    float GetUploadProgress() override { return 1.0f; }
    // No error is reported as null, not as an empty string.
    const char* GetError() override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    const char* GetUrl() override { return m_URL.c_str(); }
    bool IsDownloadingDone() override { return m_Done; }
    void WaitForWebStream() override {}
    bool HasCrossDomainAccess() override { return m_Access; }
    int GetType() override { return m_Type; }
    bool IsDoneImpl() override { return m_Done; }

    void SetHeaders(const char* headers) { SetResponseHeaders(headers); }

    std::string m_URL;
    std::string m_Data;
    std::string m_Error;
    bool m_Done = true;
    bool m_Access = true;
    int m_Type = kWWWTypePlain;

    static int s_Live;
    static int s_Cancels;
};

// A 16 x 8 PNG whose pixel (x, y), counted from the bottom row, is (16 x, 32 y, 200, 255).
std::string GradientPNG()
{
    Image image(16, 8, kTexFormatRGBA32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Rows are stepped by GetRowBytes rather than by 16 * 4, so padding at a row's end
            // would do no harm. The largest values, 16 * 15 = 240 and 32 * 7 = 224, still fit a
            // byte, so each pixel's colour tells its position.
            uint8_t* p = image.GetImageData() + y * image.GetRowBytes() + x * 4;
            p[0] = uint8_t(16 * x);
            p[1] = uint8_t(32 * y);
            p[2] = 200;
            p[3] = 255;
        }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ConvertImageToPNGBuffer(image, bytes);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int CannedWWW::s_Live = 0;
int CannedWWW::s_Cancels = 0;
std::string s_LastRequest;

// Stands in for the platform's factory and returns a new object that the caller must delete. The
// last two parameters are ignored. Replies are complete at once unless a branch clears m_Done.
WWW* CreateCannedWWW(const char* url, const void* postData, size_t postLength, const char* requestHeaders, bool cacheIt,
    int32_t, uint32_t)
{
    CannedWWW* download = new CannedWWW(url);
    const std::string name = url;
    if (name == "test://plain")
    {
        download->m_Data = "hello";
        download->SetHeaders("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n");
    }
    else if (name == "test://latin1")
    {
        // A lone E9 byte is an accented e in Latin-1 but is not valid UTF-8. The header spells the
        // charset key in capitals, with blanks round the equals sign and single quotes, to
        // exercise the header parsing.
        download->m_Data = "caf\xe9";
        download->SetHeaders("HTTP/1.1 200 OK\nContent-Type: text/html; CHARSET = 'iso-8859-1' \n");
    }
    else if (name == "test://quoted-charset")
    {
        // Here the accented e is two UTF-8 bytes while the header names iso-8859-1, so the decoded
        // text shows which charset was applied: one character for UTF-8, two for Latin-1. The
        // headers also lack a status line.
        download->m_Data = "caf\xc3\xa9";
        download->SetHeaders("Content-Type: text/plain; charset=\"iso-8859-1\"; format=flowed\n");
    }
    else if (name == "test://failed")
    {
        download->m_Error = "404 not found";
        download->SetHeaders("HTTP/1.1 404 Not Found\n");
    }
    else if (name == "test://cached")
        download->m_Type = WWW::kWWWTypeCached;
    else if (name == "test://image.png" || name == "test://image-denied.png" || name == "test://image-running.png")
    {
        // The three URLs share the same bytes and differ in one flag each: one denies cross-domain
        // access, one is still running.
        download->m_Data = GradientPNG();
        download->m_Access = name != "test://image-denied.png";
        download->m_Done = name != "test://image-running.png";
    }
    else if (name == "test://image-damaged.png")
        download->m_Data = GradientPNG().substr(0, 60);
    else if (name == "test://denied")
    {
        download->m_Data = "secret";
        download->m_Access = false;
    }
    else
    {
        download->m_Done = false;
        s_LastRequest = name + "|" + (postData != nullptr ? std::string(static_cast<const char*>(postData), postLength) : "<none>") +
                        "|" + (requestHeaders != nullptr ? requestHeaders : "<none>") + "|" + (cacheIt ? "cached" : "plain");
    }
    return download;
}

MonoString* TestServer_LastRequest() { return CreateScriptingStringOrEmpty(s_LastRequest.c_str()); }
int TestServer_LiveDownloads() { return CannedWWW::s_Live; }
int TestServer_Cancels() { return CannedWWW::s_Cancels; }
int TestServer_QueuedReleases() { return WWW::GetQueuedReleaseCount(); }

class CannedDownloads
{
public:
    // The internal calls stay registered after this object is gone; only the factory is put back.
    CannedDownloads()
    {
        RegisterInternalCall("KestoEngineTests.WWWTestServer::LastRequest", (const void*)&TestServer_LastRequest);
        RegisterInternalCall("KestoEngineTests.WWWTestServer::LiveDownloads", (const void*)&TestServer_LiveDownloads);
        RegisterInternalCall("KestoEngineTests.WWWTestServer::Cancels", (const void*)&TestServer_Cancels);
        RegisterInternalCall("KestoEngineTests.WWWTestServer::QueuedReleases", (const void*)&TestServer_QueuedReleases);
        SetCreateWWWFunction(&CreateCannedWWW);
    }
    // Sets the local factory by name rather than whichever one was active before.
    ~CannedDownloads() { SetCreateWWWFunction(&CreateLocalWWW); }
};
} // namespace

TEST(ManagedTests, WWWTests)
{
    // The texture calls make engine textures.
    ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's cache.
    const EngineString root = FormatString("%swww-bindings-cache-%d", ::testing::TempDir().c_str(), int(getpid()));
    SetCacheRootOverride(root);
    GetCachingManager().GetCurrentCache().WaitForReady();
    {
        // The inner scope puts the factory back before the caching manager is deleted.
        CannedDownloads canned;
        ScriptingTests::RunManagedTestClass("WWWTests");
    }
    DeleteCachingManager();
    SetCacheRootOverride("");
    DeleteFileOrDirectory(root);
}

TEST(ManagedTests, CachingTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const EngineString root = FormatString("%scaching-bindings-%d", ::testing::TempDir().c_str(), int(getpid()));
    // Clears what an earlier run with the same process id may have left, so the cache starts
    // empty.
    DeleteFileOrDirectory(root);
    SetCacheRootOverride(root);
    GetCachingManager().GetCurrentCache().WaitForReady();
    // A second cache beside the current one.
    CreateDirectoryRecursive(root + "/Named");
    ScriptingTests::RunManagedTestClass("CachingTests");
    DeleteCachingManager();
    SetCacheRootOverride("");
    DeleteFileOrDirectory(root);
}

namespace
{
std::string s_Console;

// Appends, so text split over several writes is joined in order. One write is cut to 255 bytes by
// the buffer.
void CaptureConsole(int, const char* format, va_list args)
{
    char text[256];
    vsnprintf(text, sizeof(text), format, args);
    s_Console += text;
}
} // namespace

// The script console's writes reach the engine console as they are, with no line break added.
TEST(ManagedTests, TheLogWriterPrintsOnTheEngineConsole)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoClass* writerClass = GetMonoManager().GetEngineClass("KestoLogWriter");
    ASSERT_NE(nullptr, writerClass);
    MonoObject* writer = mono_object_new(mono_domain_get(), writerClass);
    mono_runtime_object_init(writer);
    MonoMethod* write = nullptr;
    void* iterator = nullptr;
    // Matching the name alone could pick another overload, so the parameter list must be exactly
    // one string.
    while (MonoMethod* method = mono_class_get_methods(writerClass, &iterator))
        if (strcmp(mono_method_get_name(method), "Write") == 0 &&
            strcmp(mono_signature_get_desc(mono_method_signature(method), false), "string") == 0)
            write = method;
    ASSERT_NE(nullptr, write);

    s_Console.clear();
    // The hook is installed after the last ASSERT, so an early return cannot leave it in place for
    // later tests.
    ConsoleOutputHook previous = GetConsoleOutputHook();
    SetConsoleOutputHook(&CaptureConsole);
    for (const char* text : { "x", "y", "\xc3\xa9" })
    {
        // A managed string is a reference, so the object pointer itself goes into the argument
        // array. Passing &raised makes an exception come back as an object that the test can
        // check.
        void* arguments[] = { mono_string_new(mono_domain_get(), text) };
        MonoObject* raised = nullptr;
        mono_runtime_invoke(write, writer, arguments, &raised);
        EXPECT_EQ(nullptr, raised);
    }
    SetConsoleOutputHook(previous);
    EXPECT_EQ("xy\xc3\xa9", s_Console);
}

// Only the three DXT formats ask the image decoder to keep them compressed; the other compressed
// formats (PVRTC, ETC, ATC and the rest) are replaced by the decoded image's format.
TEST(WWWBindings, OnlyDXTTexturesAskToKeepCompression)
{
    // The loop covers both neighbours of the accepted range: 9 and 13 must answer false, 10 to 12
    // true.
    for (int format = 0; format <= 48; ++format)
        EXPECT_EQ(format >= 10 && format <= 12, ImageLoadKeepsCompression(format)) << format;
}
