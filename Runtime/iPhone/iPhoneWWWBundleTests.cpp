#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoading.h"
#include "Runtime/Misc/AssetBundleTestSupport.h"
#include "Runtime/iPhone/iPhoneWWW.h"

using namespace PlatformNet;

namespace
{
enum class Serve { kWhole, kTruncated, kCorrupted };
} // namespace

// A compressed web bundle holding one asset bundle, served in pieces by the loopback server
// and downloaded by the platform download; the bundle opens only from intact data.
static void DownloadServedBundles()
{
    SetUpBundleEngine();
    WebBundleOptions options;
    options.compressed = true;
    const Bytes bundle = BuildWebBundle({ { "CAB-served", BundleFile("CAB-served") } }, options);
    const size_t headerSize = WebBundleHeaderSize(bundle);
    ASSERT_GT(bundle.size(), headerSize + 64);

    struct Case
    {
        const char* name;
        Serve serve;
    };
    const Case cases[] = { { "whole", Serve::kWhole }, { "truncated", Serve::kTruncated }, { "corrupted", Serve::kCorrupted } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackHTTPServer server;
        ASSERT_TRUE(server.Start([&](const LoopbackRequest&) {
            LoopbackResponse response;
            response.headers.push_back({ "Content-Type", "application/octet-stream" });
            response.body.assign(bundle.begin(), bundle.end());
            if (c.serve == Serve::kTruncated)
            {
                response.claimedContentLength = (long long)bundle.size();
                response.body.resize(headerSize + (bundle.size() - headerSize) / 2);
            }
            else if (c.serve == Serve::kCorrupted)
                for (size_t i = headerSize + 16; i < response.body.size(); i += 7)
                    response.body[i] = char(response.body[i] ^ 0x5a);
            response.pieceSize = 37;
            return response;
        }));
        WWW* download = CreateIPhoneWWW(server.URL("/hero.kesto3d").c_str(), nullptr, 0, nullptr, false, 0, 0);
        iPhoneWWW& www = *static_cast<iPhoneWWW*>(download);
        www.WaitForTransfer();
        EXPECT_TRUE(www.IsDownloadingDone());
        ASSERT_NE(nullptr, www.GetKestoWebStream());
        // The stream parses its header on its own thread.
        www.WaitForWebStream();
        if (c.serve != Serve::kCorrupted)
        {
            EXPECT_EQ(int(bundle.size()), www.GetWebStreamFileSize());
        }
        EXPECT_TRUE(www.IsDone());

        AssetBundle* loaded = www.GetAssetBundle();
        if (c.serve == Serve::kWhole)
        {
            EXPECT_EQ(nullptr, www.GetError());
            ASSERT_NE(nullptr, loaded);
            EXPECT_TRUE(loaded->Contains("assets/hero.prefab"));
            EXPECT_EQ(loaded, www.GetAssetBundle());
            UnloadAssetBundle(loaded, true);
        }
        else
        {
            EXPECT_EQ(nullptr, loaded);
            EXPECT_TRUE(www.GetError() != nullptr || www.GetKestoWebStream()->HasError());
        }
        download->Release();
    }
}

TEST(iPhoneWWWBundle, ACompressedWebBundleFromTheServerOpensAsAnAssetBundle)
{
    // The loading test engine registers classes of its own: it runs in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DownloadServedBundles();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
