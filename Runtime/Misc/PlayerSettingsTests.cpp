/*
 * Checks how PlayerSettings is stored, converted and applied. PlayerSettingsStream builds the
 * expected bytes by hand from a StoredSettings, so the same stream can serve as input for a read
 * and as the reference for a write. The fixture makes a new settings object for each test and
 * afterwards resets process-wide state: the manager slot, the sRGB capability and the active
 * colour space. Some tests use that reset state as their starting point.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
struct StoredSettings
{
    int orientation = 0;
    int targetResolution = 0;
    int colorSpace = 0;
    int webWidth = 960;
    std::string bundle = "com.Company.ProductName";
};

// The stream a PlayerSettings of these values (defaults elsewhere) is stored as.
TestBytes PlayerSettingsStream(const StoredSettings& s)
{
    // Position alone ties a value to its field, so these calls must keep the exact write order and
    // each Align its place. Moving one shifts everything after it.
    TestStream t;
    t.Bool(false).Align();
    t.Int(s.orientation).Int(2).Int(1).Int(s.targetResolution).Int(60).Align();
    t.String("").String("");
    t.PPtr(0).Float(0.0f).Float(0.0f);
    t.Int(1024).Int(768).Int(s.webWidth).Int(600).Int(1).Int(s.colorSpace);
    t.Bool(true).Bool(false).Align();
    t.Int(-1).Int(-1).Int(1);
    for (bool b : { true, true, true, true, true, true, false })
        t.Bool(b);
    t.Align();
    for (bool b : { true, true, false, false, false, false, true, true, false, false, false, true, false, false, false, false })
        t.Bool(b);
    t.Align();
    t.Int(2).Int(0).Bool(false).Align();
    t.Int(-1).Int(0).Float(1.0f).Float(1.0f).Float(1.0f).Float(1.0f).Int(1000).String("");
    t.Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f);
    for (int i = 0; i < 5; ++i)
        t.Bool(true);
    t.Align();
    t.String(s.bundle);
    return t.bytes;
}

class PlayerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestClassesRegistered({ &RegisterClass_PlayerSettings });
        settings = NewTestObject<PlayerSettings>();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override
    {
        // The slot is emptied before the object is destroyed, so it is not left pointing at a dead
        // object. ManagerSlotAccess also expects to find it empty.
        SetManagerByIndex(kPlayerSettings, nullptr);
        DestroySingleObject(settings);
        // Both values outlive the fixture; the colour space test starts with no sRGB and an unset
        // space.
        GetGraphicsCaps().hasSRGB = false;
        SetActiveColorSpace(kColorSpaceUninitialized);
    }
    PlayerSettings* settings = nullptr;
};
} // namespace

TEST_F(PlayerSettingsTest, FreshSettingsWriteTheDefaultStream)
{
    EXPECT_TRUE(SameBytes(WriteObject(*settings), PlayerSettingsStream(StoredSettings())));
}

TEST_F(PlayerSettingsTest, TypeTreeListsTheFieldsInFileOrder)
{
    TypeTree tree;
    GenerateTypeTree(*settings, tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    // Children count fields, not stream writes: the two floats after the PPtr at index 8 are the
    // single Vector2f at index 9.
    ASSERT_EQ(names.size(), 55u);
    EXPECT_EQ(names[0], "AndroidProfiler");
    EXPECT_EQ(names[4], "targetResolution");
    EXPECT_EQ(names[12], "defaultScreenWidthWeb");
    EXPECT_EQ(names[32], "Override IPod Music");
    EXPECT_EQ(names[45], "xboxSpeechDB");
    EXPECT_EQ(names[53], "m_SupportedAspectRatios");
    EXPECT_EQ(names[54], "iPhoneBundleIdentifier");
    auto child = tree.m_Children.begin();
    std::advance(child, 8);
    EXPECT_EQ(child->m_Type, "PPtr<Texture2D>");
    ++child;
    EXPECT_EQ(child->m_Type, "Vector2f");
    EXPECT_NE(child->m_MetaFlag & 0x200000, 0);
    std::advance(child, 36);
    EXPECT_EQ(child->m_Type, "UInt32");
    EXPECT_EQ(tree.m_Children.back().m_Type, "string");
}

TEST_F(PlayerSettingsTest, TargetResolutionIsConvertedInEveryVisitor)
{
    // Only 1 and 2 are remapped, to 6 and 0. The other values, even the negative one, come through
    // unchanged.
    struct Case { int stored; int read; } cases[] = { { 1, 6 }, { 2, 0 }, { 0, 0 }, { 3, 3 }, { 6, 6 }, { 7, 7 }, { -5, -5 } };
    for (const Case& c : cases)
    {
        StoredSettings stored;
        stored.targetResolution = c.stored;
        ASSERT_TRUE(ReadObjectFrom(*settings, PlayerSettingsStream(stored)));
        EXPECT_EQ(settings->GetTargetResolution(), c.read) << c.stored;
        // The read has already converted the value, so writing gives the new number: a stored 1
        // comes back out as 6.
        StoredSettings again;
        again.targetResolution = c.read;
        EXPECT_TRUE(SameBytes(WriteObject(*settings), PlayerSettingsStream(again))) << c.stored;
    }
    // Writing converts the field after it was written out.
    settings->targetResolution = 1;
    StoredSettings written;
    written.targetResolution = 1;
    EXPECT_TRUE(SameBytes(WriteObject(*settings), PlayerSettingsStream(written)));
    EXPECT_EQ(settings->GetTargetResolution(), 6);
}

TEST_F(PlayerSettingsTest, StoredValuesAreKeptAndRowsReadByPosition)
{
    StoredSettings stored;
    stored.colorSpace = 7;   // kept until a consistency check
    stored.webWidth = 1280;  // older data's "defaultWebScreenWidth" sits in the same place
    stored.bundle = "org.example.game";
    ASSERT_TRUE(ReadObjectFrom(*settings, PlayerSettingsStream(stored)));
    EXPECT_EQ(settings->GetDesiredColorSpace(), 7);
    EXPECT_EQ(settings->defaultScreenWidthWeb, 1280);
    EXPECT_EQ(settings->GetBundleIdentifier(), "org.example.game");
    // The read kept 7 and the field takes -3 as it is; CheckConsistency then brings them to 1 and
    // 0.
    settings->m_RenderingPath = -3;
    settings->CheckConsistency();
    EXPECT_EQ(settings->GetDesiredColorSpace(), 1);
    EXPECT_EQ(settings->GetRenderingPath(), 0);

    // A stream cut short fails.
    TestBytes cut = PlayerSettingsStream(stored);
    // The bundle id is the last field, so only its end goes missing while everything before it is
    // intact. The read must still report failure.
    cut.resize(cut.size() - 6);
    EXPECT_FALSE(ReadObjectFrom(*settings, cut));
}

TEST_F(PlayerSettingsTest, OrientationMapping)
{
    const int expected[] = { 1, 2, 4, 3, 5, 0, 0 };
    for (int orientation = 0; orientation < 7; ++orientation)
    {
        // The last row stands for a stored -1, which maps to 0 just as 5 does.
        settings->defaultScreenOrientation = orientation == 6 ? -1 : orientation;
        EXPECT_EQ(settings->GetStartupScreenOrientation(), expected[orientation]) << orientation;
    }
    settings->defaultScreenOrientation = 2;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeLeft = false;
    ScreenManager screen;
    // All four bits start set, so the cleared ones show what the settings changed: 0xF without
    // bits 2 and 4 leaves 1 | 8, or 9.
    screen.SetAutorotateOrientation(0xF, true);
    SetScreenManager(&screen);
    settings->ApplyStartupOrientation();
    // The global must let go of the stack object before that goes out of scope.
    SetScreenManager(nullptr);
    EXPECT_EQ(screen.GetAutorotationMask(), 1 | 8);
    EXPECT_EQ(screen.GetScreenOrientation(), 4);

    LogCapture log;
    EXPECT_FALSE(settings->GetAutorotationAllowed(4));
    EXPECT_FALSE(settings->GetAutorotationAllowed(-1));
    EXPECT_EQ(log.Count("orientation out of range"), 2);
}

TEST_F(PlayerSettingsTest, ColourSpaceFollowsTheDeviceCapability)
{
    // The capability is off here, so a wanted 1 is reported as 0 while the desired value stays 1.
    settings->m_ActiveColorSpace = 1;
    EXPECT_EQ(settings->GetActiveColorSpace(), 0);
    EXPECT_EQ(settings->GetDesiredColorSpace(), 1);
    settings->AwakeAfterLoad(0);
    EXPECT_EQ(GetActiveColorSpace(), 0);

    // Already set: awake leaves it.
    GetGraphicsCaps().hasSRGB = true;
    settings->AwakeAfterLoad(0);
    EXPECT_EQ(GetActiveColorSpace(), 0);
    // Awake sets the global space only while it is uninitialised, so it is reset here to let the
    // new capability count.
    SetActiveColorSpace(kColorSpaceUninitialized);
    settings->AwakeAfterLoad(0);
    EXPECT_EQ(GetActiveColorSpace(), 1);
}

TEST_F(PlayerSettingsTest, ManagerSlotAccess)
{
    EXPECT_EQ(GetPlayerSettingsPtr(), nullptr);
    SetManagerByIndex(kPlayerSettings, settings);
    EXPECT_EQ(GetPlayerSettingsPtr(), settings);
}
