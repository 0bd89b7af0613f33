/*
 * Checks how settings files change the simulated device, how the bundle reads its information
 * dictionary, how languages come from the locale, and how notifications are delivered. The fixture
 * writes small property lists to a folder of its own, loads them through the real reader and
 * counts warnings through the log hook. Settings, screens, bundle and device are shared by the
 * whole process, so the tests put them back or reset them around their work.
 */
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Screen.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;

namespace
{
    // A static, because the hook is a plain function pointer and cannot capture a fixture member.
    int s_WarningCount = 0;
    // Counts errors as well as warnings, so an expected 0 means that neither was reported.
    void CountWarning(bool, const char*) { ++s_WarningCount; }

    class SettingsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_WarningCount = 0;
            SetPlatformLogHook(CountWarning);
            ResetPlatformSettings();
            // The test's name in the folder keeps the files of different tests apart. The folder
            // may be there from an earlier run; mkdir then fails, which does no harm.
            m_Dir = ::testing::TempDir() + "settings-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
            mkdir(m_Dir.c_str(), 0755);
        }
        void TearDown() override
        {
            SetPlatformLogHook(nullptr);
            ResetPlatformSettings();
            // Comes after the settings are reset, so that a test's screens do not carry over into
            // the next test.
            ResetScreens();
        }
        std::string Write(const char* name, const std::string& text)
        {
            std::string path = m_Dir + "/" + name;
            // The temporary stream is closed at the end of this statement, so the text is on disk
            // before the path is returned.
            std::ofstream(path) << text;
            return path;
        }
        std::string m_Dir;
    };
}

TEST_F(SettingsTest, SettingsFileOverridesOnlyWhatItGivesAndDrivesScreens)
{
    // One file for several rules: a second screen without "Scale", a capability turned off and one
    // added, and an "Idiom" of the wrong type. "SystemName" is left out to show that its default
    // stays.
    std::string path = Write("device.plist",
        "<plist><dict><key>Model</key><string>iPad2,5</string><key>SystemVersion</key><string>6.1</string>"
        "<key>Screens</key><array><dict><key>Width</key><integer>768</integer><key>Height</key><integer>1024</integer>"
        "<key>Scale</key><real>1</real></dict><dict><key>Width</key><integer>1280</integer><key>Height</key><integer>720</integer></dict></array>"
        "<key>Capabilities</key><dict><key>GameKit</key><false/><key>iCloud</key><true/></dict><key>Idiom</key><string>wrong type</string>"
        "<key>GyroscopeInUse</key><true/></dict></plist>");
    ASSERT_TRUE(LoadPlatformSettings(path));
    EXPECT_EQ("iPad2,5", Device::Current().GetModel());
    EXPECT_EQ("6.1", Device::Current().GetSystemVersion());
    EXPECT_EQ("iPhone OS", Device::Current().GetSystemName());
    // The string given for "Idiom" is ignored without a warning, as the count at the end confirms.
    EXPECT_EQ(0, GetPlatformSettings().idiom);
    EXPECT_TRUE(GetPlatformSettings().gyroscopeInUse);
    EXPECT_FALSE(HasCapability("GameKit")) << "the file turns the phone's Game Center off";
    EXPECT_TRUE(HasCapability("iCloud"));
    EXPECT_FALSE(HasCapability("iAd"));
    // The screens are rebuilt from the settings, so this has to follow the load.
    ResetScreens();
    ASSERT_EQ(2u, GetScreens().size());
    EXPECT_EQ(768, GetMainScreen().GetPixelWidth());
    // No "Scale" was given, so the default of 2 applies: 1280 points make 2560 pixels.
    EXPECT_EQ(1280 * 2, GetScreens()[1].GetPixelWidth());
    EXPECT_EQ(0, s_WarningCount);
}

TEST_F(SettingsTest, BrokenOrMissingSettingsKeepDefaultsWithOneWarning)
{
    // The text ends inside the dictionary, so parsing fails and the model must keep its default.
    EXPECT_FALSE(LoadPlatformSettings(Write("broken.plist", "<plist><dict><key>Model</key>")));
    EXPECT_EQ(1, s_WarningCount);
    EXPECT_EQ("iPhone4,1", GetPlatformSettings().model);
    EXPECT_FALSE(LoadPlatformSettings(m_Dir + "/absent.plist"));
    // The counter runs on from the first failure: 2 here means one more warning for the absent
    // file.
    EXPECT_EQ(2, s_WarningCount);
}

TEST_F(SettingsTest, BundleInfoDictionaryAndResources)
{
    // A run before this one may have left its file in the folder, and the first checks need it
    // gone.
    unlink((m_Dir + "/Info.plist").c_str());
    Bundle& bundle = Bundle::Main();
    bundle.SetBundlePath(m_Dir);
    EXPECT_TRUE(bundle.GetInfoDictionary().IsDictionary());
    EXPECT_TRUE(bundle.GetInfoDictionary().GetDictionary().empty());
    EXPECT_EQ(0, s_WarningCount) << "no Info.plist is not an error";

    Write("Info.plist", "<plist><dict><key>Kesto_LoadingActivityIndicatorStyle</key><integer>2</integer></dict></plist>");
    // The dictionary is kept once read, so a changed file shows up only after a reload.
    bundle.ReloadInfoDictionary();
    EXPECT_EQ(2, bundle.GetInfoDictionary().Find("Kesto_LoadingActivityIndicatorStyle")->GetIntValue());

    Write("Info.plist", "<plist><dict><key>Kesto_LoadingActivityIndicatorStyle</key>");
    bundle.ReloadInfoDictionary();
    // The value 2 from the good file must not survive a reload that fails.
    EXPECT_EQ(nullptr, bundle.GetInfoDictionary().Find("Kesto_LoadingActivityIndicatorStyle"));
    // A second read after the failure: the broken file must not be parsed and reported again.
    bundle.GetInfoDictionary();
    EXPECT_EQ(1, s_WarningCount) << "one warning, read once";

    EXPECT_EQ(m_Dir + "/Info.plist", bundle.PathForResource("Info", "plist"));
    EXPECT_EQ("", bundle.PathForResource("Missing", "png"));
    // The main bundle is shared by the process, so the test's folder is taken out again.
    bundle.SetBundlePath("");
}

TEST_F(SettingsTest, LanguagesFromTheLocale)
{
    struct Case { const char* lang; const char* expected; };
    const Case cases[] = { { "pt_PT.UTF-8", "pt-PT" }, { "C.UTF-8", "en" }, { "POSIX", "en" }, { "de_DE@euro", "de-DE" }, { "", "en" } };
    for (const Case& c : cases)
    {
        // LC_ALL is read first, so a locale set here decides the result whatever LANG holds.
        setenv("LC_ALL", c.lang, 1);
        EXPECT_EQ(std::vector<std::string> { c.expected }, GetLanguagesFromEnvironment()) << c.lang;
    }
    setenv("LC_ALL", "C.UTF-8", 1);
}

TEST(NotificationCenterTest, FiltersBySenderAndRemovedObserversAreNotCalled)
{
    NotificationCenter center;
    int a = 0, b = 0, any = 0;
    // Only the addresses matter, as identities of owners and senders; the values are never read.
    int ownerA, ownerB, ownerAny, sender, other;
    center.AddObserver(&ownerA, "n", &sender, [&](const Notification&) {
        ++a;
        // The first observer removes the second while the post is still running. This exercises
        // changing the list during delivery, and b must stay 0.
        center.RemoveObserver(&ownerB);  // removed during the post: not called
    });
    center.AddObserver(&ownerB, "n", nullptr, [&](const Notification&) { ++b; });
    center.AddObserver(&ownerAny, "n", nullptr, [&](const Notification& n) { any += n.userInfo.Find("k")->GetIntValue(); });
    PlatformValue info = PlatformValue::MakeDictionary({ { "k", PlatformValue::Int(5) } });
    // Reaches the observer bound to this sender and the one without a sender, which adds 5 to its
    // sum.
    center.Post("n", &sender, info);
    EXPECT_EQ(1, a);
    EXPECT_EQ(0, b);
    EXPECT_EQ(5, any);
    // Another sender: the bound observer is filtered out, while the unbound one brings its sum to
    // 10. The post of "m" after it matches no observer's name.
    center.Post("n", &other, info);
    center.Post("m", &sender, info);
    EXPECT_EQ(1, a);
    EXPECT_EQ(10, any);
    center.RemoveObserver(&ownerAny);
    // One was removed inside the callback and one just above, which leaves the first observer.
    EXPECT_EQ(1u, center.GetObserverCount());
}

TEST(DeviceTest, OrientationNotificationsOnlyWhileGenerating)
{
    Device& device = Device::Current();
    // The device is one shared object, so state from other tests is cleared first and this test's
    // state at the end.
    device.Reset();
    int posts = 0;
    int owner;
    NotificationCenter::Default().AddObserver(&owner, kDeviceOrientationDidChangeNotification, nullptr, [&](const Notification&) { ++posts; });
    // Generation has not begun, so the change itself must not post.
    device.SetOrientation(3);
    EXPECT_EQ(0, posts);
    device.BeginGeneratingOrientationNotifications();
    device.SetOrientation(4);
    // Setting the same orientation again is no change, so the count stays at 1.
    device.SetOrientation(4);
    EXPECT_EQ(1, posts);
    device.EndGeneratingOrientationNotifications();
    // One end more than there were begins: generation must simply stay off.
    device.EndGeneratingOrientationNotifications();
    EXPECT_FALSE(device.IsGeneratingOrientationNotifications());
    // The callback refers to a local counter and the default center outlives this function, so the
    // observer must go before the return.
    NotificationCenter::Default().RemoveObserver(&owner);
    device.Reset();
}

TEST_F(SettingsTest, CaptureDevicesAllowedAtStartDefaultToBothAndTheFileNamesThem)
{
    EXPECT_EQ((std::vector<std::string> { "WebCam", "Microphone" }), GetPlatformSettings().authorizedAtStart);
    // An empty array is a valid answer that grants nothing, unlike a missing key, which keeps both
    // names.
    ASSERT_TRUE(LoadPlatformSettings(Write("none.plist", "<plist><dict><key>AuthorizedAtStart</key><array/></dict></plist>")));
    EXPECT_TRUE(GetPlatformSettings().authorizedAtStart.empty());
    ASSERT_TRUE(LoadPlatformSettings(Write("mic.plist",
        "<plist><dict><key>AuthorizedAtStart</key><array><string>Microphone</string><integer>1</integer></array></dict></plist>")));
    EXPECT_EQ((std::vector<std::string> { "Microphone" }), GetPlatformSettings().authorizedAtStart) << "entries that are no text are left out";
    EXPECT_EQ(0, s_WarningCount);
    // A key of the wrong type grants nothing, whatever was granted before, and says so.
    const char* const wrong[] = {
        "<plist><dict><key>AuthorizedAtStart</key><string>WebCam</string></dict></plist>",
        "<plist><dict><key>AuthorizedAtStart</key><dict><key>WebCam</key><true/></dict></dict></plist>",
        "<plist><dict><key>AuthorizedAtStart</key><integer>1</integer></dict></plist>",
    };
    for (const char* text : wrong)
    {
        // Restores both default names in each round, so an empty list afterwards proves that the
        // load cleared them.
        ResetPlatformSettings();
        s_WarningCount = 0;
        // A bad key does not fail the whole file: the load still succeeds and the warning carries
        // the news.
        ASSERT_TRUE(LoadPlatformSettings(Write("wrong.plist", text)));
        EXPECT_TRUE(GetPlatformSettings().authorizedAtStart.empty()) << text;
        EXPECT_EQ(1, s_WarningCount) << text;
    }
}
