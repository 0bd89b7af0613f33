/*
 * Runs the splash screen and the activity indicator against a simulated device and a temporary
 * bundle. The fixture resets the shared platform state around each test, and its helpers write the
 * property list and the screen settings. Those must be in place before the splash is created,
 * because creation reads them. The checks cover image names, permitted orientations, status-bar
 * answers and the rule that one indicator exists at a time.
 */
#include "Classes/ActivityIndicator.h"
#include "Classes/ActivityIndicatorBindings.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Classes/Orientation.h"
#include "Classes/SplashScreen.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/ClassMethods.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Screen.h"
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // A bundle with an information property list and the given launch images.
    class SplashTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Settings are reset before the screens, in the same order as in Device, where the
            // screens are reset so that they pick up new settings.
            Platform::ResetPlatformSettings();
            Platform::ResetScreens();
            Platform::ResetClassMethods();
            ResetSplashScreenState();
            // Per process: the test cases run in parallel processes sharing one temporary folder.
            folder = ::testing::TempDir() + "splash-bundle-" + std::to_string((long)getpid());
            mkdir(folder.c_str(), 0755);
            Platform::Bundle::Main().SetBundlePath(folder);
        }
        void TearDown() override
        {
            HideActivityIndicator();
            ResetSplashScreenState();
            std::remove((folder + "/Info.plist").c_str());
            // Removes the folder only if it is empty, so the property list goes first and a test
            // that writes an image must delete it itself.
            std::remove(folder.c_str());
            Platform::Bundle::Main().ReloadInfoDictionary();
            Platform::ResetClassMethods();
            Platform::ResetScreens();
            Platform::ResetPlatformSettings();
        }
        void Info(const std::string& body)
        {
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the reload reads it.
            std::ofstream(folder + "/Info.plist") << "<plist><dict>" << body << "</dict></plist>";
            Platform::Bundle::Main().ReloadInfoDictionary();
        }
        static std::string Orientations(std::initializer_list<const char*> names)
        {
            std::string s = "<key>UISupportedInterfaceOrientations</key><array>";
            for (const char* n : names)
                s += std::string("<string>") + n + "</string>";
            return s + "</array>";
        }
        void Device(int idiom, int height, float scale)
        {
            Platform::GetPlatformSettings().idiom = idiom;
            Platform::GetPlatformSettings().screens[0].height = height;
            Platform::GetPlatformSettings().screens[0].scale = scale;
            Platform::ResetScreens();
        }
        std::string folder;
    };
}

TEST_F(SplashTest, LaunchImageNames)
{
    // Portrait alone; fourWays adds the other three names.
    const char* all = "UIInterfaceOrientationPortrait";
    struct Case { int idiom, height; float scale; std::string info; int orientation; const char* name; };
    const std::string fourWays = Orientations({ all, "UIInterfaceOrientationPortraitUpsideDown", "UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight" });
    // Phone rows show that orientation has no effect: 3 at height 480 gives no orientation suffix.
    // Tablet rows show permission winning over the request: orientation 1 with only landscape
    // permitted gives landscape, and 4 with only portrait permitted gives portrait. When all four
    // are permitted, the request decides.
    const Case cases[] = {
        { 0, 568, 2.0f, "", 1, "Default-568h@2x" },
        { 0, 480, 2.0f, "", 3, "Default@2x" },
        { 0, 480, 1.0f, "", 1, "Default" },
        { 1, 1024, 1.0f, Orientations({ "UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight" }), 1, "Default-Landscape" },
        { 1, 1024, 1.0f, fourWays, 3, "Default-Landscape" },
        { 1, 1024, 1.0f, fourWays, 1, "Default-Portrait" },
        { 1, 1024, 2.0f, Orientations({ all }), 4, "Default-Portrait@2x" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Device(c.idiom, c.height, c.scale);
        Info(c.info);
        Platform::Window window(Platform::ViewRect { 0, 0, 320, (float)c.height }, 0);
        CreateSplashScreen(&window);
        // Creation already chose an image for the controller's own orientation; this call replaces
        // it with the one under test.
        SplashScreen::Instance()->UpdateOrientation(c.orientation);
        EXPECT_EQ(c.name, SplashScreen::Instance()->GetImageName());
        EXPECT_EQ(c.orientation, SplashScreen::Instance()->GetSplashImageOrient());
        // Destroyed while the window still exists, since the view is one of its subviews.
        DestroySplashScreen();
    }
}

TEST_F(SplashTest, ControllerReadsThePermittedOrientationsByNumber)
{
    Info(Orientations({ "UIInterfaceOrientationLandscapeRight" }) + "<key>UIStatusBarHidden</key><false/>");
    // Below 6.0, so that creation registers the autorotation method checked further down; it must
    // be set before CreateSplashScreen.
    Platform::GetPlatformSettings().systemVersion = "5.1";
    // The default device here is a phone with a scale above 1 and a height other than 568, hence
    // this file name.
    std::ofstream(folder + "/Default@2x.png") << "png";
    Platform::Window window(Platform::ViewRect { 0, 0, 320, 480 }, 0);
    CreateSplashScreen(&window);
    SplashScreenController* controller = SplashScreenController::Instance();
    ASSERT_NE(nullptr, controller);
    EXPECT_FALSE(controller->ShouldAutorotate()) << "one entry: no rotation";
    EXPECT_EQ(8u, controller->SupportedInterfaceOrientations());
    EXPECT_TRUE(controller->ShouldAutorotateToInterfaceOrientation(3));
    EXPECT_FALSE(controller->ShouldAutorotateToInterfaceOrientation(4));
    EXPECT_EQ(controller, window.rootViewController);
    EXPECT_EQ(SplashScreen::Instance(), window.GetSubviews().back());
    EXPECT_EQ(folder + "/Default@2x.png", SplashScreen::Instance()->GetImagePath());
    EXPECT_TRUE(Platform::ClassRespondsTo("SplashScreenController", "shouldAutorotateToInterfaceOrientation:"));
    EXPECT_FALSE(PrefersStatusBarHidden());
    DestroySplashScreen();
    EXPECT_TRUE(window.GetSubviews().empty());
    std::remove((folder + "/Default@2x.png").c_str());

    // An empty dictionary drops the orientation list, and the new controller must not carry over
    // the earlier flags.
    Info("");
    Platform::Window other(Platform::ViewRect { 0, 0, 320, 480 }, 0);
    CreateSplashScreen(&other);
    EXPECT_EQ(0u, SplashScreenController::Instance()->SupportedInterfaceOrientations()) << "no key: nothing";
    EXPECT_TRUE(SplashScreen::Instance()->GetImagePath().empty()) << "a missing image leaves the view empty";
    EXPECT_TRUE(PrefersStatusBarHidden()) << "YES when the key is missing";
}

TEST_F(SplashTest, BlackStatusBarStyleSticks)
{
    EXPECT_EQ(0, PreferredStatusBarStyle());
    Info("<key>UIStatusBarStyle</key><string>UIStatusBarStyleBlackOpaque</string>");
    EXPECT_EQ(1, PreferredStatusBarStyle());
    // This is not one of the two black styles, so the stored 1 is left as it was.
    Info("<key>UIStatusBarStyle</key><string>UIStatusBarStyleDefault</string>");
    EXPECT_EQ(1, PreferredStatusBarStyle()) << "never returns to 0";
}

TEST_F(SplashTest, OneActivityIndicatorAtATime)
{
    Platform::View view(Platform::ViewRect { 0, 0, 320, 480 });
    ShowActivityIndicator(&view, -1);
    EXPECT_EQ(nullptr, ActivityIndicator::Instance()) << "a negative style shows nothing";
    ShowActivityIndicator(&view, 2);
    ActivityIndicator* first = ActivityIndicator::Instance();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->IsAnimating());
    // The centre is half of the 320 by 480 view.
    EXPECT_EQ(160.0f, first->GetCenterX());
    EXPECT_EQ(240.0f, first->GetCenterY());
    // Showing again while one exists keeps the first object and its style 2; the requested style 0
    // is ignored.
    ShowActivityIndicator(&view, 0);
    EXPECT_EQ(first, ActivityIndicator::Instance());
    EXPECT_EQ(2, ActivityIndicator::Instance()->GetStyle());
    EXPECT_EQ(1u, view.GetSubviews().size());
    HideActivityIndicator();
    EXPECT_TRUE(view.GetSubviews().empty());
    HideActivityIndicator();
    ShowActivityIndicator(&view, 1);
    EXPECT_EQ(1, ActivityIndicator::Instance()->GetStyle());
}

TEST_F(SplashTest, ScriptsShowAndHideTheIndicatorWithTheSettingsStyle)
{
    Handheld_StartActivityIndicator();
    EXPECT_EQ(nullptr, ActivityIndicator::Instance()) << "style -1 shows nothing";
    GetHeadlessPlayerSettings().iosShowActivityIndicatorOnLoading = 1;
    Handheld_StartActivityIndicator();
    // Put back before the assertion, because a failed ASSERT_NE leaves the test at once and the
    // setting would stay changed for later tests.
    GetHeadlessPlayerSettings().iosShowActivityIndicatorOnLoading = -1;
    ASSERT_NE(nullptr, ActivityIndicator::Instance());
    EXPECT_EQ(1, ActivityIndicator::Instance()->GetStyle());
    Handheld_StopActivityIndicator();
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
}
