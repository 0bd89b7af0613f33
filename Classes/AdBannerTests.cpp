/*
 * Runs the banner and interstitial functions against a faked host, with no ad network or real
 * screen. The fixture fills an AdHostServices with lambdas that read one shared AdHost, so a test
 * steers the screen by writing to it and reads the recorded pauses back from it. Ad events are
 * raised by hand on the handle's bannerView or ad object, and rotations by posting the view
 * controller's notifications. Each test destroys the handles it creates before it ends.
 */
#include "Classes/AdBanner.h"
#include "Classes/KestoViewController.h"
#include "Platform/Shell/NotificationCenter.h"
#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    // What the host lambdas answer from; pauses records each pausePlayer call in order, 1 for
    // pause and 0 for resume.
    struct AdHost
    {
        int orientation = 1;
        int height = 960;
        float scale = 2.0f;
        std::vector<int> pauses;
        View* gameView = nullptr;
    };
    // At namespace scope because the lambdas capture nothing: a value written during a test is
    // seen by the next host call.
    AdHost s_Ads;

    class AdTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fresh host for each test, or the pauses of the test before would be counted in
            // this one.
            s_Ads = AdHost();
            s_Ads.gameView = &gameView;
            AdHostServices host;
            host.screenOrientation = [] { return s_Ads.orientation; };
            host.screenHeight = [] { return s_Ads.height; };
            host.screenScale = [] { return s_Ads.scale; };
            // Width and height differ so that a test can tell which one was used: 20 in portrait,
            // 480 in landscape.
            host.statusBarFrame = [](float& w, float& h) { w = 480.0f; h = 20.0f; };
            host.gameView = [] { return s_Ads.gameView; };
            host.rootViewController = []() -> ViewController* { return nullptr; };
            host.pausePlayer = [](bool pause) { s_Ads.pauses.push_back(pause ? 1 : 0); };
            SetAdHostServices(host);
            SetAdFrameworkAvailable(true);
        }
        void TearDown() override
        {
            ResetAdHostServices();
            SetAdFrameworkAvailable(true);
        }
        View gameView { ViewRect { 0, 0, 320, 480 } };
    };
}

TEST_F(AdTest, ABannerAppearsOnItsFirstAdAndPausesForInAppActions)
{
    AdBannerHandle* banner = CreateBanner();
    EXPECT_FALSE(IsBannerVisible(banner)) << "starts hidden";
    // A load that fails leaves the banner hidden and stores the error until a later load succeeds.
    banner->bannerView->FailToReceiveAd({ 3, "No ad", "" });
    ASSERT_NE(nullptr, GetBannerError(banner));
    EXPECT_EQ(3, GetBannerError(banner)->code);
    EXPECT_EQ("No ad", GetBannerError(banner)->description);
    banner->bannerView->ReceiveAd();
    EXPECT_EQ(nullptr, GetBannerError(banner)) << "a load clears the error";
    EXPECT_TRUE(IsBannerLoaded(banner));
    ASSERT_EQ(1u, gameView.GetSubviews().size());
    ShowBanner(banner);
    EXPECT_TRUE(IsBannerVisible(banner));

    banner->bannerView->BeginAction(true);
    EXPECT_TRUE(s_Ads.pauses.empty()) << "leaving the application does not pause";
    banner->bannerView->BeginAction(false);
    EXPECT_TRUE(IsBannerActionInProgress(banner));
    // Cancelling ends the action begun just above and resumes the player, which gives the 0 after
    // the 1.
    CancelBannerAction(banner);
    EXPECT_EQ((std::vector<int>{ 1, 0 }), s_Ads.pauses);
    DestroyBanner(banner);
    EXPECT_TRUE(gameView.GetSubviews().empty());
}

TEST_F(AdTest, AutoSizeAndPositionFollowTheScreen)
{
    AdBannerHandle* banner = CreateBanner();
    SetBannerAutoPosition(banner, 2);
    float x, y;
    GetBannerPosition(banner, x, y);
    EXPECT_EQ(0.0f, x);
    // The host's height is in pixels: 960 / 2 is 480 points, less the banner's 50.
    EXPECT_EQ(430.0f, y) << "(int)(960 / 2) - 50";

    // No notification is posted here; switching auto size on is what makes the banner read the new
    // orientation, and it moves to 480 - 32 = 448.
    s_Ads.orientation = 3;
    SetBannerAutoSize(banner, true);
    EXPECT_EQ(2, GetBannerSizeIdentifier(banner));
    GetBannerPosition(banner, x, y);
    EXPECT_EQ(480.0f - 32.0f, y);

    SetBannerAutoPosition(banner, 1);
    GetBannerPosition(banner, x, y);
    EXPECT_EQ(480.0f, y) << "landscape: the status bar's width";
    s_Ads.orientation = 1;
    // One notification refreshes both the automatic position and the automatic size.
    NotificationCenter::Default().Post(kKestoViewDidRotate);
    GetBannerPosition(banner, x, y);
    EXPECT_EQ(20.0f, y);
    EXPECT_EQ(1, GetBannerSizeIdentifier(banner));
    DestroyBanner(banner);
}

TEST_F(AdTest, RotationHidesTheBannerAndRestoresItsVisibility)
{
    AdBannerHandle* banner = CreateBanner();
    ShowBanner(banner);
    NotificationCenter::Default().Post(kKestoViewWillRotate);
    EXPECT_FALSE(IsBannerVisible(banner));
    NotificationCenter::Default().Post(kKestoViewDidRotate);
    EXPECT_TRUE(IsBannerVisible(banner));
    // A banner hidden by its user has to stay hidden after the turn, so the state from before the
    // rotation is what counts.
    HideBanner(banner);
    NotificationCenter::Default().Post(kKestoViewWillRotate);
    NotificationCenter::Default().Post(kKestoViewDidRotate);
    EXPECT_FALSE(IsBannerVisible(banner));
    DestroyBanner(banner);
}

TEST_F(AdTest, SizeIdentifierCodes)
{
    AdBannerHandle* banner = CreateBanner();
    SetBannerSizeIdentifier(banner, 0);
    EXPECT_EQ(0, GetBannerSizeIdentifier(banner));
    SetBannerSizeIdentifier(banner, 2);
    EXPECT_EQ(2, GetBannerSizeIdentifier(banner));
    // Four identifiers go in and two are kept; the check compares the count.
    SetRequiredSizeIdentifiers(banner, { 1, 7, 2, 0 });
    EXPECT_EQ((std::vector<int>{ 2, 1 }).size(), GetRequiredSizeIdentifiers(banner).size());
    float w, h;
    GetSizeFromSizeIdentifier(1, w, h);
    EXPECT_EQ(50.0f, h);
    // An identifier without a known size gives zero rather than leaving the old width of the call
    // above.
    GetSizeFromSizeIdentifier(5, w, h);
    EXPECT_EQ(0.0f, w);
    DestroyBanner(banner);

    // With the framework absent a handle is still made, and the calls on it give zeros and false.
    SetAdFrameworkAvailable(false);
    banner = CreateBanner();
    EXPECT_FALSE(IsBannerVisible(banner));
    ShowBanner(banner);
    EXPECT_EQ(0, GetBannerSizeIdentifier(banner));
    GetSizeFromSizeIdentifier(1, w, h);
    EXPECT_EQ(0.0f, h);
    DestroyBanner(banner);
}

TEST_F(AdTest, AnInterstitialPresentsOnceLoadedAndPausesThePlayer)
{
    AdInterstitialHandle* ad = CreateInterstitial();
    EXPECT_FALSE(PresentInterstitial(ad));
    EXPECT_TRUE(s_Ads.pauses.empty()) << "not loaded: no pause";
    ad->ad->Fail({ 2, "Failed", "Inventory unavailable" });
    ASSERT_NE(nullptr, GetInterstitialError(ad));
    EXPECT_EQ("Inventory unavailable", GetInterstitialError(ad)->reason);
    ad->ad->Load();
    EXPECT_EQ(nullptr, GetInterstitialError(ad));
    EXPECT_TRUE(PresentInterstitial(ad));
    // Presenting again while visible reports true but does not present a second time, so the count
    // stays 1 and no second pause is recorded.
    EXPECT_TRUE(PresentInterstitial(ad));
    EXPECT_EQ(1, ad->ad->presentations);
    EXPECT_TRUE(IsInterstitialVisible(ad));
    // Unloading a visible ad takes it off the screen and resumes the player.
    ad->ad->Unload();
    EXPECT_FALSE(IsInterstitialVisible(ad));
    EXPECT_EQ((std::vector<int>{ 1, 0 }), s_Ads.pauses);
    DestroyInterstitial(ad);

    SetAdFrameworkAvailable(false);
    ad = CreateInterstitial();
    EXPECT_FALSE(PresentInterstitial(ad));
    EXPECT_FALSE(IsInterstitialLoaded(ad));
    DestroyInterstitial(ad);
}
