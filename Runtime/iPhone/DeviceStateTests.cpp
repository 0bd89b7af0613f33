/*
 * These tests check the device state services against a simulated device. Some feed the pure
 * helpers a table of inputs; the others change the simulated settings and then ask the public
 * getters. Because some answers are cached for the process, a change of model or language shows
 * only after ResetDeviceStateCaches, and the tests check both sides of that rule. The fixture
 * resets the simulated platform and the caches around each of its tests, while the plain TEST
 * cases use helpers that take their input as arguments.
 */
#include "Runtime/iPhone/DeviceState.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/UserDefaults.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
    class DeviceStateTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The caches are cleared after the simulated settings, screens and device are back at
            // their defaults, so the next query computes its answer from those defaults.
            Platform::ResetPlatformSettings();
            Platform::ResetScreens();
            Platform::Device::Current().Reset();
            ResetDeviceStateCaches();
        }
        // The same reset runs afterwards, so a changed model or version does not leak into a later
        // test.
        void TearDown() override { SetUp(); }
    };
}

TEST(DeviceLanguage, CodesFromTheFirstTwoLetters)
{
    struct Case { const char* tag; int code; };
    // "af" gives 0, so 0 is a real language code and cannot stand for unknown; that is 40. "hr"
    // and "sr-Latn" share 31, "IW" shows that case is ignored, and "e" is too short to hold a
    // code.
    const Case cases[] = {
        { "en-GB", 10 }, { "pt-PT", 28 }, { "zh-Hans", 6 }, { "hr", 31 }, { "sr-Latn", 31 }, { "IW", 17 }, { "in", 20 },
        { "af", 0 }, { "vi", 39 }, { "xx", 40 }, { "e", 40 }, { "", 40 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, LanguageCodeFromTag(c.tag)) << c.tag;
    EXPECT_EQ(40, LanguageCodeFromTag(nullptr));
}

TEST_F(DeviceStateTest, SystemLanguageComesFromTheDefaultsAndIsCached)
{
    Platform::UserDefaults::Standard().RegisterDefaults(Platform::PlatformValue::MakeDictionary({
        { "AppleLanguages", Platform::PlatformValue::MakeArray({ Platform::PlatformValue::String("fr-CA") }) } }));
    EXPECT_EQ(14, GetSystemLanguage());
    // Replacing the list without a reset must change nothing: the answer stays 14 until the caches
    // are cleared, then becomes 40.
    Platform::UserDefaults::Standard().RegisterDefaults(Platform::PlatformValue::MakeDictionary({
        { "AppleLanguages", Platform::PlatformValue::MakeArray() } }));
    EXPECT_EQ(14, GetSystemLanguage()) << "cached for the process";
    ResetDeviceStateCaches();
    EXPECT_EQ(40, GetSystemLanguage()) << "an empty list is unknown";
}

TEST(DeviceGeneration, ModelTable)
{
    struct Case { const char* model; int generation; };
    // An unlisted model falls back by family: 10001 for iPhone, 10002 for iPad, 10003 for iPod,
    // and 0 for other names. "iPhone1,1x" gives 10001, not 1, so a phone model must match in full,
    // yet "iPad2," still gives 10. Within iPad2 the number after the comma matters: 4 gives 10, 5
    // gives 15.
    const Case cases[] = {
        { "iPhone1,1", 1 }, { "iPhone1,2", 2 }, { "iPhone2,1", 3 }, { "iPhone3,3", 8 }, { "iPhone4,1", 11 },
        { "iPhone6,2", 18 }, { "iPod1,1", 4 }, { "iPod2,1", 5 }, { "iPod3,1", 6 }, { "iPod4,1", 9 }, { "iPod5,1", 14 },
        { "iPad1,1", 7 }, { "iPhone5,2", 13 }, { "iPhone5,3", 17 }, { "iPad2,4", 10 }, { "iPad2,5", 15 },
        { "iPad3,3", 12 }, { "iPad3,4", 16 }, { "iPhone7,1", 10001 }, { "iPad4,1", 10002 }, { "iPod7,1", 10003 },
        { "x86_64", 0 }, { "", 0 }, { "iPhone1,1x", 10001 }, { "iPad2,", 10 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.generation, DeviceGenerationFromModel(c.model)) << c.model;
}

TEST_F(DeviceStateTest, DensityModelNamesAndVersionRange)
{
    EXPECT_EQ(167.0f, ScreenDPIFromModel("iPad2,5", 15, 1.0f));
    EXPECT_EQ(130.0f, ScreenDPIFromModel("iPad2,4", 10, 1.0f));
    EXPECT_EQ(320.0f, ScreenDPIFromModel("iPhone4,1", 11, 2.0f));
    EXPECT_EQ(320.0f, GetScreenDPI()) << "the default device is a phone with scale 2";
    EXPECT_TRUE(IsIPhone());
    EXPECT_EQ("iPhone4,1", std::string(GetDeviceModel().c_str()));
    EXPECT_EQ(11, GetDeviceGeneration());
    EXPECT_EQ("iPhone OS", std::string(GetSystemName().c_str()));

    Platform::GetPlatformSettings().systemVersion = "6.0";
    ResetDeviceStateCaches();
    // The lower bound is inclusive and the upper one exclusive, so 6.0 lies in 6.0 to 7.0 but not
    // in 5.0 to 6.0.
    EXPECT_TRUE(IsSystemVersionInRange("6.0", "7.0"));
    EXPECT_FALSE(IsSystemVersionInRange("5.0", "6.0"));
    // As text "4.10" sorts before "4.9"; as numbers 10 is above 9, so the check holds. No cache
    // reset comes first, so the range check has to see the new version at once.
    Platform::GetPlatformSettings().systemVersion = "4.10";
    EXPECT_TRUE(IsSystemVersionInRange("4.9", "5"));

    // This call fills the cache that was cleared above; without it, the query after the model
    // change would already compute 15.
    EXPECT_EQ(11, GetDeviceGeneration());
    Platform::GetPlatformSettings().model = "iPad2,5";
    EXPECT_EQ(11, GetDeviceGeneration()) << "cached until reset";
    ResetDeviceStateCaches();
    EXPECT_EQ(15, GetDeviceGeneration());
    EXPECT_FALSE(IsIPhone());
}

TEST(DeviceReachability, FlagRules)
{
    // The valid flag wins over the bits: 2 alone means reachable, but a failed query gives 0.
    EXPECT_EQ(0, InternetReachabilityFromFlags(false, 2));
    EXPECT_EQ(0, InternetReachabilityFromFlags(true, 0));
    EXPECT_EQ(2, InternetReachabilityFromFlags(true, 2));
    EXPECT_EQ(1, InternetReachabilityFromFlags(true, 2 | 0x40000));
    EXPECT_EQ(0, InternetReachabilityFromFlags(true, 2 | 4)) << "connection required over Wi-Fi";
    EXPECT_EQ(1, InternetReachabilityFromFlags(true, 2 | 4 | 0x40000)) << "connection required over WWAN";
}

TEST_F(DeviceStateTest, ReachabilityScreenDimmingOrientationAndClock)
{
    EXPECT_EQ(2, GetInternetReachability());
    // With -1 taken as plain flags every bit would be set, which the rules turn into 1; the
    // expected 0 shows that it is handled as a failure. No reset is needed, so reachability is not
    // cached.
    Platform::GetPlatformSettings().reachabilityFlags = -1;
    EXPECT_EQ(0, GetInternetReachability()) << "a failed query is not reachable";

    EXPECT_TRUE(GetScreenCanDarken());
    SetScreenCanDarken(false);
    EXPECT_FALSE(GetScreenCanDarken());
    SetScreenCanDarken(true);

    Platform::Device::Current().SetOrientation(4);
    EXPECT_FALSE(Platform::Device::Current().IsGeneratingOrientationNotifications());
    // Asking for the orientation is what turns the notifications on, hence the checks before and
    // after it.
    EXPECT_EQ(4, GetDeviceOrientation());
    EXPECT_TRUE(Platform::Device::Current().IsGeneratingOrientationNotifications());
    StopOrientationNotifications();
    EXPECT_FALSE(Platform::Device::Current().IsGeneratingOrientationNotifications());

    double first = GetTimeSinceStartup();
    // The pause of 2 ms makes the strict comparison of the two readings dependable.
    usleep(2000);
    double second = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_GT(second, first);
    // Seconds since this process started, not since an epoch; the whole test program may run
    // for more than 1,000 s on a loaded machine.
    EXPECT_LT(second, 1.0e6);
}

TEST_F(DeviceStateTest, FoldersAreCreatedUnderTheUserHomes)
{
    EngineString documents, library, caches;
    GetDocumentsPath(documents);
    GetLibraryPath(library);
    GetCachesPath(caches);
    for (const EngineString* path : { &documents, &library, &caches })
    {
        struct stat st;
        // An empty path ends the test here, before stat is asked about it.
        ASSERT_FALSE(path->empty());
        EXPECT_EQ(0, stat(path->c_str(), &st)) << path->c_str();
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
    EXPECT_NE(documents, caches);
}

TEST(DeviceNoBackup, ReturnsThePlatformResultUnchanged)
{
    std::string path = ::testing::TempDir() + "nobackup-file";
    std::ofstream(path) << "x";
    // Probe: some filesystems refuse user attributes.
    unsigned char one = 1;
    int probe = setxattr(path.c_str(), "user.kesto.probe", &one, 1, 0);
    // Saved at once, because removexattr may overwrite errno.
    int probeErrno = errno;
    removexattr(path.c_str(), "user.kesto.probe");

    // The probe decides which result is right: with attribute support the flag must be stored as
    // one byte of value 1, otherwise the call must return -1 with the same errno as the probe.
    int set = SetNoBackupFlag(path.c_str());
    if (probe == 0)
    {
        EXPECT_EQ(0, set);
        unsigned char value = 0;
        EXPECT_EQ(1, getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1));
        EXPECT_EQ(1, value);
        EXPECT_EQ(0, ResetNoBackupFlag(path.c_str()));
    }
    else
    {
        EXPECT_EQ(-1, set);
        EXPECT_EQ(probeErrno, errno);
    }
    // A missing file fails on either kind of filesystem, so this check stands outside the branch.
    EXPECT_EQ(-1, ResetNoBackupFlag((path + "-missing").c_str()));
}
