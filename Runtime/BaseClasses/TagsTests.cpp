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

// ---- the stored TagManager

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
typedef dynamic_array<uint8_t> Bytes;

TagManager* NewTagManager()
{
    if (Object::FindClassInfo(78) == nullptr)
    {
        RegisterClass_Object();
        RegisterClass_TagManager();
        Object::InitializeAllClasses();
    }
    return static_cast<TagManager*>(Object::CreateByClassID(78, 0, kMemBaseObject, kRegisterNow));
}

// The stream of a TagManager: the tag list, then 32 layer names.
Bytes TagManagerStream(const std::vector<std::string>& tags, const std::vector<std::pair<int, std::string> >& layers)
{
    Bytes bytes;
    auto put = [&](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(static_cast<const uint8_t*>(p)[i]);
    };
    auto putString = [&](const std::string& s) {
        int32_t n = int32_t(s.size());
        put(&n, 4);
        put(s.data(), s.size());
        while (bytes.size() % 4)
            bytes.push_back(0);
    };
    int32_t count = int32_t(tags.size());
    put(&count, 4);
    for (const std::string& t : tags)
        putString(t);
    for (int layer = 0; layer < 32; ++layer)
    {
        std::string name;
        for (auto& l : layers)
            if (l.first == layer)
                name = l.second;
        putString(name);
    }
    return bytes;
}

bool ReadTagManager(TagManager& manager, const Bytes& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    manager.VirtualTransferRead(transfer);
    return !transfer.GetCachedReader().IsOutOfBounds();
}

Bytes WriteTagManager(TagManager& manager)
{
    Bytes bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    manager.VirtualTransferWrite(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}
}

TEST(TagManagerStream, ReadRegistersUserTagsAndWritesThemBack)
{
    TagManager* manager = NewTagManager();
    Bytes stored = TagManagerStream({ "Enemy", "Pickup", "" }, { { 3, "Ignored" }, { 8, "Ground" }, { 31, "Last" } });
    ASSERT_TRUE(ReadTagManager(*manager, stored));
    EXPECT_EQ(TagFromName("Enemy"), 20000);
    EXPECT_EQ(TagFromName("Pickup"), 20001);
    EXPECT_EQ(TagToName(20002), "");
    EXPECT_EQ(TagFromName("Untagged"), 0);
    EXPECT_EQ(LayerToName(3), "");
    EXPECT_EQ(LayerFromName("Ignored"), -1);
    EXPECT_EQ(LayerFromName("Ground"), 8);
    EXPECT_EQ(LayerToName(31), "Last");

    // Written back: the same three tags, the built-in layer names and the user layers.
    Bytes written = WriteTagManager(*manager);
    Bytes expected = TagManagerStream({ "Enemy", "Pickup", "" },
        { { 0, "Default" }, { 1, "TransparentFX" }, { 2, "Ignore Raycast" }, { 4, "Water" }, { 8, "Ground" }, { 31, "Last" } });
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(memcmp(written.data(), expected.data(), written.size()), 0);
    DestroySingleObject(manager);
}

TEST(TagManagerStream, WrittenTagListAlwaysEndsWithAnEmptyName)
{
    TagManager* manager = NewTagManager();
    ASSERT_TRUE(ReadTagManager(*manager, TagManagerStream({}, {})));
    Bytes written = WriteTagManager(*manager);
    Bytes expected = TagManagerStream({ "" }, { { 0, "Default" }, { 1, "TransparentFX" }, { 2, "Ignore Raycast" }, { 4, "Water" } });
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(memcmp(written.data(), expected.data(), written.size()), 0);

    ASSERT_TRUE(ReadTagManager(*manager, TagManagerStream({ "A", "B" }, {})));
    TagNameArray tags;
    GetUserTagListForWriting(tags);
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[2], "");
    DestroySingleObject(manager);
}

TEST(TagManagerStream, DuplicatesInAStoredManagerLogAndKeepTheFirst)
{
    TagManager* manager = NewTagManager();
    SetManagerByIndex(kTagManager, manager);
    LogCapture log;
    ASSERT_TRUE(ReadTagManager(*manager, TagManagerStream({ "Player", "Enemy", "Enemy" }, { { 8, "Ground" }, { 9, "Ground" } })));
    EXPECT_TRUE(log.Contains("Default GameObject Tag: Player already registered"));
    EXPECT_TRUE(log.Contains("Default GameObject Tag: Enemy already registered"));
    EXPECT_TRUE(log.Contains("Default GameObject BitMask: Ground already registered"));
    EXPECT_EQ(TagFromName("Player"), 6);
    EXPECT_EQ(TagFromName("Enemy"), 20001);
    EXPECT_EQ(LayerFromName("Ground"), 8);
    DestroySingleObject(manager);
    EXPECT_EQ(GetManagerByIndex(kTagManager), nullptr);
}

TEST(TagManagerStream, TruncatedStreamFailsWithoutCrashing)
{
    TagManager* manager = NewTagManager();
    Bytes stored = TagManagerStream({ "Enemy" }, { { 8, "Ground" } });
    Bytes part;
    part.assign(stored.begin(), stored.begin() + 10);
    LogCapture log;
    EXPECT_FALSE(ReadTagManager(*manager, part));
    DestroySingleObject(manager);
}

TEST(TagManagerStream, TypeTreeHasTheTagsAndLayerFields)
{
    TagManager* manager = NewTagManager();
    TypeTree tree;
    GenerateTypeTree(*manager, tree, 0);
    EXPECT_EQ(tree.m_Type, "TagManager");
    ASSERT_EQ(tree.m_Children.size(), 33u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "tags");
    EXPECT_EQ(tree.m_Children.front().m_MetaFlag & 0x800, 0x800);
    auto second = std::next(tree.m_Children.begin());
    EXPECT_EQ(second->m_Name, "Builtin Layer 0");
    EXPECT_EQ(second->m_MetaFlag & 16, 16);
    EXPECT_EQ(tree.m_Children.back().m_Name, "User Layer 31");
    DestroySingleObject(manager);
}
