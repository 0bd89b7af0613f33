/*
 * Feeds hand-built byte streams to BuildSettings and checks level lookups, class hashes, defaults
 * and the bytes written back. BuildStream lays out the fields in the order in which Transfer reads
 * them, so a change to one needs the same change in the other. The fixture gives each test a fresh
 * object, and AwakeAfterLoad has to follow a read before derived data is checked.
 */
#include <gtest/gtest.h>
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Utilities/VersionNumber.h"

namespace
{
TestBytes BuildStream(const std::vector<std::string>& levels, const std::string& version,
    const std::vector<std::pair<int, uint32_t> >& hashes)
{
    TestStream t;
    t.Int(int32_t(levels.size()));
    for (const std::string& level : levels)
        t.String(level);
    // The flags go in as isEmbedded, enableDynamicBatching, isDebugBuild and usesOnMouseEvents;
    // the first three differ from the constructor's defaults, which shows that they were really
    // read.
    t.Bool(true).Bool(false).Bool(false).Bool(true).Align();
    t.String(version).Int(int32_t(hashes.size()));
    for (const auto& hash : hashes)
        t.Int(hash.first).Put(hash.second);
    return t.bytes;
}

class BuildSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestClassesRegistered({ &RegisterClass_BuildSettings });
        settings = NewTestObject<BuildSettings>();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override { DestroySingleObject(settings); }
    BuildSettings* settings = nullptr;
};
} // namespace

TEST_F(BuildSettingsTest, LevelsFilesAndNames)
{
    // Class 4 comes before class 1 on purpose: the lookup must work whatever the order in the
    // stream.
    ASSERT_TRUE(ReadObjectFrom(*settings, BuildStream({ "Assets/Scenes/Menu.scene", "Assets/Level One.scene", "Final" },
        "3.5.2", { { 4, 0x1234u }, { 1, 0xABCDu } })));
    settings->AwakeAfterLoad(0);
    EXPECT_TRUE(settings->isEmbedded);
    EXPECT_FALSE(settings->enableDynamicBatching);
    EXPECT_TRUE(settings->usesOnMouseEvents);
    EXPECT_EQ(settings->GetLevelPathName(0), "mainData");
    EXPECT_EQ(settings->GetLevelPathName(1), "level0");
    EXPECT_EQ(settings->GetLevelPathName(2), "level1");
    EXPECT_EQ(settings->GetLevelPathName(3), "");
    EXPECT_EQ(settings->GetLevelPathName(-1), "");
    EXPECT_EQ(settings->GetLevelName(0), "Menu");
    EXPECT_EQ(settings->GetLevelName(2), "Final");
    EXPECT_EQ(settings->GetLevelName(5), "");

    // Case is ignored, but the whole base name has to match, so a query with an extension or a
    // folder fails.
    struct Case { const char* name; int index; } cases[] = {
        { "Menu", 0 }, { "menu", 0 }, { "LEVEL ONE", 1 }, { "final", 2 }, { "Menu.scene", -1 },
        { "Scenes/Menu", -1 }, { "", -1 }, { "Other", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings->FindLevelIndexByName(c.name), c.index) << c.name;

    EXPECT_EQ(settings->GetClassHash(4), 0x1234u);
    EXPECT_EQ(settings->GetClassHash(1), 0xABCDu);
    // ID 2 lies between the two stored IDs, so the search lands on a neighbour and must reject it.
    EXPECT_EQ(settings->GetClassHash(2), 0u);
    EXPECT_EQ(settings->GetVersionNumber(), int32_t(ParseVersionNumber("3.5.2")));
}

TEST_F(BuildSettingsTest, DefaultsAndAnEmptyLevelList)
{
    EXPECT_EQ(settings->GetVersion(), "1.6.0");
    EXPECT_EQ(settings->GetVersionNumber(), int32_t(ParseVersionNumber("1.6.0")));
    EXPECT_TRUE(settings->enableDynamicBatching);
    EXPECT_TRUE(settings->isDebugBuild);
    // Written before AwakeAfterLoad, so the level count is still 0; a rebuild would have added the
    // unnamed level.
    TestBytes written = WriteObject(*settings);
    TestStream expected;
    expected.Int(0).Bool(false).Bool(true).Bool(true).Bool(true).Align().String("1.6.0").Int(0);
    EXPECT_TRUE(SameBytes(written, expected.bytes));

    ASSERT_TRUE(ReadObjectFrom(*settings, BuildStream({}, "1.6.0", {})));
    settings->AwakeAfterLoad(0);
    ASSERT_EQ(settings->GetLevelCount(), 1);
    EXPECT_EQ(settings->GetLevelName(0), "");
    EXPECT_EQ(settings->GetLevelPathName(0), "mainData");
    // The added level has an empty base name, which is why an empty query finds it here.
    EXPECT_EQ(settings->FindLevelIndexByName(""), 0);

    TestBytes cut = BuildStream({ "a" }, "1.0", { { 1, 2u } });
    // Two bytes short, the last four-byte hash is incomplete and the read has to fail.
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(ReadObjectFrom(*settings, cut));
}
