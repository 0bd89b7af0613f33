#include <thread>
#include <gtest/gtest.h>
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoading.h"
#include "Runtime/Misc/AssetBundleTestSupport.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"

namespace
{
class WWWTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUpBundleEngine();
        root = FormatString("%swww-cache-%d", ::testing::TempDir().c_str(), int(getpid()));
        DeleteFileOrDirectory(root);
        SetCacheRootOverride(root);
        GetCachingManager().GetCurrentCache().WaitForReady();
        SetLocalDownloadPieceSize(50000);
    }
    void TearDown() override
    {
        DeletePreloadManager();
        DeleteCachingManager();
        SetCacheRootOverride("");
        DeleteFileOrDirectory(root);
        ClearLocalDownloads();
    }
    EngineString root;
};

const char* const kURL = "http://user:secret@example.com/bundles/hero.kesto3d?session=1";
const char* const kShownURL = "http://example.com/bundles/hero.kesto3d?session=1";

AssetBundle* TakeBundle(WWW& www)
{
    www.WaitForWebStream();
    return www.GetAssetBundle();
}
} // namespace

TEST_F(WWWTest, PlainDownloadsOfDataAndOfBundles)
{
    RegisterLocalDownload("http://h/data.txt", Bytes(120000, 'a'));
    WWW* data = CreateWWW("http://h/data.txt", nullptr, 0, nullptr, false, 0, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetAssetBundle(), nullptr); // not finished yet
    data->WaitForWebStream();
    EXPECT_TRUE(data->IsDone());
    EXPECT_EQ(data->GetKestoWebStream(), nullptr);
    EXPECT_EQ(data->GetSize(), 120000u);
    EXPECT_EQ(data->GetAssetBundle(), nullptr);
    EXPECT_EQ(data->GetProgress(), 1.0f);
    data->Release();

    Bytes bundleBytes = BuildWebBundle({ { "CAB-plain", BundleFile("CAB-plain") } });
    RegisterLocalDownload("http://h/plain.kesto3d", bundleBytes);
    SetLocalDownloadPieceSize(100);
    WWW* bundle = CreateWWW("http://h/plain.kesto3d", nullptr, 0, nullptr, false, 0, 0);
    static_cast<WWWLocal*>(bundle)->Step();
    ASSERT_NE(bundle->GetKestoWebStream(), nullptr);
    EXPECT_FALSE(bundle->IsCached());
    // The asset bundle is null until the transfer has finished.
    EXPECT_EQ(bundle->GetAssetBundle(), nullptr);
    AssetBundle* loaded = TakeBundle(*bundle);
    EXPECT_EQ(bundle->GetWebStreamFileSize(), int(bundleBytes.size()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Contains("assets/hero.prefab"));
    // The same download answers the same bundle.
    EXPECT_EQ(bundle->GetAssetBundle(), loaded);
    UnloadAssetBundle(loaded, true);
    bundle->Release();

    WWW* missing = CreateWWW("http://h/missing", nullptr, 0, nullptr, false, 0, 0);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_STREQ(missing->GetError(), "Cannot connect to destination host");
    missing->Release();
}

TEST_F(WWWTest, CachedDownloadFillsTheCacheThenServesFromIt)
{
    RegisterLocalDownload(kURL, BuildWebBundle({ { "CAB-cached", BundleFile("CAB-cached") } }));
    const int starts = GetLocalDownloadStartCount();
    ConsoleLines console;
    WWWCached* first = new WWWCached(kURL, 2, 0);
    AssetBundle* bundle = TakeBundle(*first);
    ASSERT_NE(bundle, nullptr) << (first->GetError() ? first->GetError() : "");
    EXPECT_TRUE(first->IsLoadingAfterDownload());
    EXPECT_EQ(first->GetProgress(), 1.0f);
    EXPECT_EQ(GetLocalDownloadStartCount(), starts + 1);
    EXPECT_TRUE(GetCachingManager().IsVersionCached(kURL, 2));
    const std::string& text = console.text();
    EXPECT_NE(text.find(std::string("starting www download: ") + kShownURL), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("loading from cache: ") + kShownURL), std::string::npos);
    EXPECT_NE(text.find(std::string(kShownURL) + " cached to "), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    {
        LogCapture log;
        EXPECT_EQ(first->GetData(), nullptr);
        EXPECT_EQ(first->GetSize(), 0u);
        EXPECT_EQ(log.Count("WWWCached data can only be accessed using the assetBundle property!"), 2);
    }
    UnloadAssetBundle(bundle, true);
    first->Release();

    // Present in the cache: no network access at all.
    WWWCached* second = new WWWCached(kURL, 2, 0);
    AssetBundle* again = TakeBundle(*second);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(second->IsLoadingAfterDownload());
    EXPECT_EQ(GetLocalDownloadStartCount(), starts + 1);

    // Its files are open now: a second cached load of them is a name clash, reported and not
    // downloaded again.
    WWWCached* clash = new WWWCached("http://elsewhere.org/hero.kesto3d", 2, 0);
    clash->WaitForWebStream();
    EXPECT_TRUE(clash->IsDone());
    EXPECT_STREQ(clash->GetError(), "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.");
    EXPECT_EQ(GetLocalDownloadStartCount(), starts + 1);
    {
        LogCapture log;
        EXPECT_EQ(clash->GetAssetBundle(), nullptr);
        EXPECT_TRUE(log.Contains("You are trying to load data from a www stream which had the following error when downloading."));
    }
    clash->Release();
    UnloadAssetBundle(again, true);
    second->Release();
}

TEST_F(WWWTest, CancellingUnloadsABundleNeverHandedOut)
{
    RegisterLocalDownload(kURL, BuildWebBundle({ { "CAB-cancel", BundleFile("CAB-cancel") } }));
    WWWCached* fill = new WWWCached(kURL, 1, 0);
    AssetBundle* bundle = TakeBundle(*fill);
    ASSERT_NE(bundle, nullptr);
    UnloadAssetBundle(bundle, true);
    fill->Release();

    WWWCached* cached = new WWWCached(kURL, 1, 0);
    cached->WaitForWebStream();
    EXPECT_TRUE(GetPersistentManager().IsStreamLoaded("CAB-cancel"));
    cached->Cancel();
    EXPECT_TRUE(cached->IsDone());
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("CAB-cancel"));
    cached->Release();
}

TEST_F(WWWTest, WithoutCachingEveryDownloadGoesToMemory)
{
    RegisterLocalDownload(kURL, BuildWebBundle({ { "CAB-memory", BundleFile("CAB-memory") } }));
    GetCachingManager().SetEnabled(false);
    const int starts = GetLocalDownloadStartCount();
    for (int round = 0; round < 2; ++round)
    {
        WWWCached* www = new WWWCached(kURL, 1, 0);
        ASSERT_NE(www->GetDownload(), nullptr);
        EXPECT_FALSE(www->GetDownload()->GetCacheIt());
        AssetBundle* bundle = TakeBundle(*www);
        ASSERT_NE(bundle, nullptr);
        UnloadAssetBundle(bundle, true);
        www->Release();
    }
    EXPECT_EQ(GetLocalDownloadStartCount(), starts + 2);
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kURL, 1));
}

TEST_F(WWWTest, FailedDownloadsBecomeTheError)
{
    WWWCached* www = new WWWCached("http://h/nowhere.kesto3d", 1, 0);
    www->WaitForWebStream();
    EXPECT_TRUE(www->IsDone());
    EXPECT_STREQ(www->GetError(), "Cannot connect to destination host");
    www->Release();
    EXPECT_DOUBLE_EQ(WWW::EstimateRemainingTime(0, 100, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(WWW::EstimateRemainingTime(100, 100, GetWWWTime()), 0.0);
    EXPECT_NEAR(WWW::EstimateRemainingTime(50, 150, GetWWWTime()), 0.2, 0.01); // 50 bytes in the 0.1 s floor
}

TEST_F(WWWTest, CallWhenDoneWaitsForTheDownload)
{
    TimeManager* time = NewLoadingTestObject<TimeManager>();
    DelayedCallManager* calls = NewLoadingTestObject<DelayedCallManager>();
    TestAsset* target = NewLoadingTestObject<TestAsset>();
    SetManagerByIndex(kTimeManager, time);
    SetManagerByIndex(kDelayedCallManager, calls);
    time->Update();
    time->Update();

    RegisterLocalDownload("http://h/slow", Bytes(1000, 'x'));
    SetLocalDownloadPieceSize(300);
    WWW* www = CreateWWW("http://h/slow", nullptr, 0, nullptr, false, 0, 0);
    static int s_Calls = 0, s_Cleanups = 0;
    s_Calls = s_Cleanups = 0;
    WWW::CallWhenDone(www, [](Object*, void* data) { ++*static_cast<int*>(data); }, target, &s_Calls,
        [](void*) { ++s_Cleanups; });
    EXPECT_EQ(www->GetRefCount(), 2);
    int frames = 0;
    while (s_Calls == 0 && frames < 20)
    {
        UpdateLocalDownloads();
        time->Update();
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        ++frames;
    }
    EXPECT_EQ(s_Calls, 1);
    EXPECT_GE(frames, 4); // four pieces arrive one a frame
    EXPECT_EQ(s_Cleanups, 1);
    EXPECT_EQ(www->GetRefCount(), 1);
    www->Release();

    SetManagerByIndex(kDelayedCallManager, nullptr);
    SetManagerByIndex(kTimeManager, nullptr);
    DestroySingleObject(calls);
    DestroySingleObject(time);
    DestroySingleObject(target);
}

TEST_F(WWWTest, CancelledWaitsNeverCallAndReleasesFromOtherThreadsWaitForTheMainThread)
{
    TimeManager* time = NewLoadingTestObject<TimeManager>();
    DelayedCallManager* calls = NewLoadingTestObject<DelayedCallManager>();
    TestAsset* target = NewLoadingTestObject<TestAsset>();
    SetManagerByIndex(kTimeManager, time);
    SetManagerByIndex(kDelayedCallManager, calls);
    time->Update();
    time->Update();

    RegisterLocalDownload("http://h/two-waits", Bytes(10, 'x'));
    WWW* www = CreateWWW("http://h/two-waits", nullptr, 0, nullptr, false, 0, 0);
    static int s_Cleanups = 0;
    s_Cleanups = 0;
    WWW::DoneCallback* count = [](Object*, void* data) { ++*static_cast<int*>(data); };
    WWW::DoneCallback* other = [](Object*, void*) {};
    WWW::DoneCleanup* cleanup = [](void*) { ++s_Cleanups; };
    int kept = 0, dropped = 0;
    WWW::CallWhenDone(www, count, target, &kept, cleanup);
    WWW::CallWhenDone(www, count, target, &dropped, cleanup);
    EXPECT_EQ(www->GetRefCount(), 3);

    // Another callback, or user data the match refuses, is left alone.
    WWW::CancelCallWhenDone(target, other, nullptr, nullptr);
    EXPECT_EQ(s_Cleanups, 0);
    WWW::DoneMatch* same = [](void* userData, void* matchData) { return userData == matchData; };
    WWW::CancelCallWhenDone(target, count, same, &dropped);
    EXPECT_EQ(s_Cleanups, 1);
    EXPECT_EQ(www->GetRefCount(), 2);

    UpdateLocalDownloads();
    for (int frame = 0; frame < 3; ++frame)
    {
        time->Update();
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(s_Cleanups, 2);
    EXPECT_EQ(www->GetRefCount(), 1);

    // A release from another thread (the collector's finalizer) is only queued.
    www->Retain();
    std::thread finalizer([www]() { www->ReleaseFromAnyThread(); });
    finalizer.join();
    EXPECT_EQ(www->GetRefCount(), 2);
    EXPECT_EQ(WWW::GetQueuedReleaseCount(), 1);
    WWW::ReleaseQueued();
    EXPECT_EQ(WWW::GetQueuedReleaseCount(), 0);
    EXPECT_EQ(www->GetRefCount(), 1);
    www->ReleaseFromAnyThread();

    SetManagerByIndex(kDelayedCallManager, nullptr);
    SetManagerByIndex(kTimeManager, nullptr);
    DestroySingleObject(calls);
    DestroySingleObject(time);
    DestroySingleObject(target);
}

// A callback that cancels its own wait and starts a new one on the same target: the new wait
// (whose record may take the freed one's address) must still run.
TEST_F(WWWTest, AWaitStartedByTheCallbackOfACancelledWaitStillRuns)
{
    TimeManager* time = NewLoadingTestObject<TimeManager>();
    DelayedCallManager* calls = NewLoadingTestObject<DelayedCallManager>();
    TestAsset* target = NewLoadingTestObject<TestAsset>();
    SetManagerByIndex(kTimeManager, time);
    SetManagerByIndex(kDelayedCallManager, calls);
    time->Update();
    time->Update();

    static int s_Restarts = 0, s_Resumed = 0, s_Cleanups = 0;
    s_Restarts = s_Resumed = s_Cleanups = 0;
    static WWW::DoneCallback* s_Restart = nullptr;
    static WWW::DoneCleanup* s_Cleanup = [](void*) { ++s_Cleanups; };
    s_Restart = [](Object* object, void*) {
        ++s_Restarts;
        // Cancels (and frees) the record of the wait that is running, then waits anew.
        WWW::CancelCallWhenDone(object, s_Restart, nullptr, nullptr);
        WWW::CallWhenDone(nullptr, [](Object*, void*) { ++s_Resumed; }, object, nullptr, s_Cleanup);
    };
    WWW::CallWhenDone(nullptr, s_Restart, target, nullptr, s_Cleanup);
    for (int frame = 0; frame < 4; ++frame)
    {
        time->Update();
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    }
    EXPECT_EQ(s_Restarts, 1);
    EXPECT_EQ(s_Resumed, 1);
    EXPECT_EQ(s_Cleanups, 2);

    SetManagerByIndex(kDelayedCallManager, nullptr);
    SetManagerByIndex(kTimeManager, nullptr);
    DestroySingleObject(calls);
    DestroySingleObject(time);
    DestroySingleObject(target);
}

TEST_F(WWWTest, WrongCrcIsNeverLoaded)
{
    RegisterLocalDownload(kURL, BuildWebBundle({ { "CAB-crc", BundleFile("CAB-crc") } }));
    // Cached without a CRC first.
    WWWCached* fill = new WWWCached(kURL, 5, 0);
    AssetBundle* bundle = TakeBundle(*fill);
    ASSERT_NE(bundle, nullptr);
    UnloadAssetBundle(bundle, true);
    fill->Release();
    ASSERT_TRUE(GetCachingManager().IsVersionCached(kURL, 5));

    // The cached copy fails the check and is deleted; the downloads fail it too.
    LogCapture log;
    WWWCached* checked = new WWWCached(kURL, 5, 0x12345678);
    checked->WaitForWebStream();
    EXPECT_TRUE(checked->IsDone());
    ASSERT_NE(checked->GetError(), nullptr);
    EXPECT_EQ(std::string(checked->GetError()).find("CRC Mismatch. Expected 12345678"), 0u) << checked->GetError();
    EXPECT_EQ(checked->GetAssetBundle(), nullptr);
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("CAB-crc"));
    checked->Release();
}
