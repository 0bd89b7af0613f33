#include <gtest/gtest.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/Tags.h"

TEST(TagsAndLayers, NothingIsRegisteredBeforeTheDefaults)
{
    CleanupTagsAndLayers();
    EXPECT_EQ(TagFromName("Untagged"), -1);
    EXPECT_EQ(TagToName(0), "");
    EXPECT_EQ(LayerFromName("Default"), -1);
}

TEST(TagsAndLayers, BuiltinTagsAndLayers)
{
    RegisterDefaultTagsAndLayers();
    struct { const char* name; int tag; } tags[] = {
        { "Untagged", 0 }, { "Respawn", 1 }, { "Finish", 2 }, { "EditorOnly", 3 },
        { "MainCamera", 5 }, { "Player", 6 }, { "GameController", 7 },
    };
    for (const auto& t : tags)
    {
        EXPECT_EQ(TagFromName(t.name), t.tag) << t.name;
        EXPECT_EQ(TagToName(t.tag), t.name);
    }
    EXPECT_EQ(TagToName(4), "");
    EXPECT_EQ(TagFromName("Enemy"), -1);

    EXPECT_EQ(LayerFromName("Default"), 0);
    EXPECT_EQ(LayerFromName("TransparentFX"), 1);
    EXPECT_EQ(LayerFromName("Ignore Raycast"), 2);
    EXPECT_EQ(LayerFromName("Water"), 4);
    EXPECT_EQ(LayerToName(3), "");
    EXPECT_EQ(LayerToName(31), "");
    EXPECT_EQ(GetDefaultLayerIndex(), 0);
}

TEST(TagsAndLayers, LayerOutOfRangeLogsAndAnswersEmpty)
{
    RegisterDefaultTagsAndLayers();
    LogCapture log;
    EXPECT_EQ(LayerToName(40), "");
    EXPECT_EQ(LayerToName(32), "");
    EXPECT_EQ(log.Count("Layer index out of bounds"), 2);
    RegisterLayer(32, "Beyond");
    EXPECT_EQ(LayerFromName("Beyond"), -1);
}

TEST(TagsAndLayers, DuplicatesLogAndTheFirstWins)
{
    RegisterDefaultTagsAndLayers();
    LogCapture log;
    RegisterTag(20000, "Player");
    EXPECT_TRUE(log.Contains("Default GameObject Tag: Player already registered"));
    EXPECT_EQ(TagFromName("Player"), 6);
    EXPECT_EQ(TagToName(20000), "Player");

    RegisterTag(20000, "Other");
    EXPECT_TRUE(log.Contains("Default GameObject Tag for name: Other already registered"));
    EXPECT_EQ(TagToName(20000), "Player");

    log.clear();
    RegisterLayer(8, "Ground");
    RegisterLayer(9, "Ground");
    EXPECT_EQ(log.Count("Default GameObject BitMask: Ground already registered"), 1);
    EXPECT_EQ(LayerFromName("Ground"), 8);
    EXPECT_EQ(LayerToName(8), "Ground");
    EXPECT_EQ(LayerToName(9), "Ground");

    RegisterLayer(8, "Sky");
    EXPECT_TRUE(log.Contains("Default GameObject BitMask for name: Sky already registered"));
    EXPECT_EQ(LayerToName(8), "Ground");
}
