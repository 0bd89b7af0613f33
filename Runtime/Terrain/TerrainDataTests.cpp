/*
 * Checks the terrain data asset from its defaults through storing, reading and change notices to
 * the awake step on the loading thread, and the terrain manager's answers on top of it. The
 * fixture makes transforms record the change messages they receive in s_Received, which the user
 * tests compare with the expected flags. Write and Read pass a terrain through a byte array, with
 * no file involved. Read does no awake step, so a test that needs one calls it itself.
 */
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    // (game object, flags) of every "OnTerrainChanged" a transform received.
    std::vector<std::pair<int32_t, int>> s_Received;

    // Registered for transforms, so the cast to a component holds. The game object's ID is stored
    // because the terrain's users are game objects.
    void RecordChange(Object* receiver, int, MessageData& data)
    {
        s_Received.push_back({ static_cast<Kesto::Component*>(receiver)->GetGameObject().GetInstanceID(), data.GetInt() });
    }

    class TerrainDataTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            TerrainTest::SetUp();
            RebuildMessages([] {
                RegisterMessageCallback(Transform::GetClassIDStatic(), kOnTerrainChanged, &RecordChange, MessageIdentifier::kIntParameter);
            });
            // The list outlives a single test, so notices from an earlier one would otherwise be
            // counted.
            s_Received.clear();
        }
    };

    dynamic_array<uint8_t> Write(TerrainData& terrain)
    {
        dynamic_array<uint8_t> written(kMemTempAlloc);
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        terrain.VirtualTransferWrite(writer);
        // The writer is cached, so it must be completed before the array is handed back; bytes
        // still in the cache would be absent from it.
        writer.GetCachedWriter().CompleteWriting();
        return written;
    }

    void Read(TerrainData& terrain, dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        terrain.VirtualTransferRead(transfer);
        transfer.GetCachedReader().End();
    }

    // Looks at direct children only and returns null for an unknown name, so the tests assert on a
    // database's node before they search inside it.
    const TypeTree* Child(const TypeTree& node, const char* name)
    {
        for (const TypeTree& child : node.m_Children)
            if (child.m_Name == name)
                return &child;
        return nullptr;
    }
}

TEST_F(TerrainDataTest, ACodeMadeTerrainHasTheDefaults)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    // A resolution argument of 0 leaves the heightmap at its default of 33 samples a side, which
    // is 32 intervals.
    EXPECT_EQ(33, terrain.GetHeightmap().GetWidth());
    EXPECT_EQ(512, terrain.GetSplatDatabase().GetAlphamapResolution());
    EXPECT_EQ(512, terrain.GetSplatDatabase().GetBaseMapResolution());
    EXPECT_EQ(0, terrain.GetSplatDatabase().GetDepth());
    EXPECT_TRUE(terrain.GetTreeDatabase().GetInstances().empty());
    EXPECT_TRUE(terrain.GetDetailDatabase().GetDetailPrototypes().empty());
    EXPECT_EQ(8, terrain.GetDetailDatabase().GetPatchSamples());
    EXPECT_EQ(ColorRGBA(0.7f, 0.6f, 0.5f, 0), terrain.GetDetailDatabase().GetWavingGrassTint());
}

TEST_F(TerrainDataTest, StoredDataRoundTripsUnderTheExactFieldNames)
{
    TerrainData& written = NewTerrainData(65, Vector3f(64, 20, 32));
    // The slopes along x and z differ, so swapped axes would show, and the highest value, (64 +
    // 128) / 200 = 0.96, stays below 1.
    FillHeights(written, [](int x, int z) { return (x + 2 * z) / 200.0f; });
    SplatPrototype splat;
    splat.tileSize = Vector2f(4, 8);
    splat.tileOffset = Vector2f(1, 2);
    dynamic_array<SplatPrototype> splats(kMemTempAlloc);
    splats.push_back(splat);
    written.GetSplatDatabase().SetSplatPrototypes(splats);
    TreeInstance instance;
    instance.position = Vector3f(0.25f, 0, 0.75f);
    instance.color = ColorRGBA32(10, 20, 30, 40);
    instance.index = 3;
    written.GetTreeDatabase().GetInstances().push_back(instance);
    written.GetTreeDatabase().GetTreePrototypes().push_back(TreePrototype());
    written.GetDetailDatabase().GetDetailPrototypes().push_back(DetailPrototype());
    dynamic_array<uint8_t> bytes = Write(written);

    TerrainData& read = NewTerrainData(0, Vector3f(1, 1, 1));
    Read(read, bytes);
    const Heightmap& heightmap = read.GetHeightmap();
    ASSERT_EQ(65, heightmap.GetWidth());
    EXPECT_EQ(2, heightmap.GetLevels());
    // 65 samples make 64 intervals, so 64 units along x give steps of 1 and 32 units along z give
    // steps of 0.5.
    EXPECT_EQ(Vector3f(1, 20, 0.5f), heightmap.GetScale());
    // The first sample, one inside and the last, 65 * 65 - 1 = 4224, so a shortened array is
    // noticed.
    for (int i : { 0, 100, 65 * 65 - 1 })
        EXPECT_EQ(written.GetHeightmap().GetRawHeight(i), heightmap.GetRawHeight(i));
    EXPECT_EQ(written.GetHeightmap().GetPatchError(0, 0, 2), heightmap.GetPatchError(0, 0, 2));
    ASSERT_EQ(1, read.GetSplatDatabase().GetDepth());
    EXPECT_EQ(Vector2f(4, 8), read.GetSplatDatabase().GetSplatPrototypes()[0].tileSize);
    EXPECT_EQ(1, read.GetSplatDatabase().GetAlphamapTextureCount());
    ASSERT_EQ(1u, read.GetTreeDatabase().GetInstances().size());
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), read.GetTreeDatabase().GetInstances()[0].color);
    EXPECT_EQ(3, read.GetTreeDatabase().GetInstances()[0].index);
    EXPECT_EQ(1u, read.GetTreeDatabase().GetTreePrototypes().size());
    ASSERT_EQ(1u, read.GetDetailDatabase().GetDetailPrototypes().size());
    EXPECT_EQ(2, read.GetDetailDatabase().GetDetailPrototypes()[0].renderMode);

    // The round trip would pass with a renamed field, since both directions share one Transfer.
    // The type tree shows the names themselves.
    TypeTree tree;
    GenerateTypeTree(read, tree, 0);
    EXPECT_EQ("TerrainData", std::string(tree.m_Type.c_str()));
    const TypeTree* detail = Child(tree, "m_DetailDatabase");
    ASSERT_NE(nullptr, detail);
    // Tree instances and prototypes are looked for under the detail database, as
    // TerrainData::Transfer has no entry for the tree database. WavingGrassTint is the one name
    // here without the m_ prefix.
    for (const char* name : { "m_Patches", "m_DetailPrototypes", "m_PatchCount", "m_PatchSamples", "m_RandomRotations", "WavingGrassTint",
             "m_WavingGrassStrength", "m_WavingGrassAmount", "m_WavingGrassSpeed", "m_TreeInstances", "m_TreePrototypes",
             "m_PreloadTextureAtlasData" })
        EXPECT_NE(nullptr, Child(*detail, name)) << name;
    const TypeTree* heights = Child(tree, "m_Heightmap");
    ASSERT_NE(nullptr, heights);
    for (const char* name : { "m_Heights", "m_PrecomputedError", "m_MinMaxPatchHeights", "m_DefaultPhysicMaterial", "m_Width", "m_Height",
             "m_Levels", "m_Scale" })
        EXPECT_NE(nullptr, Child(*heights, name)) << name;
    const TypeTree* splatDatabase = Child(tree, "m_SplatDatabase");
    ASSERT_NE(nullptr, splatDatabase);
    for (const char* name : { "m_Splats", "m_AlphaTextures", "m_AlphamapResolution", "m_BaseMapResolution" })
        EXPECT_NE(nullptr, Child(*splatDatabase, name)) << name;
}

TEST_F(TerrainDataTest, UsersAreToldInAscendingOrderAndALoadTellsThemTwice)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    Kesto::GameObject& first = NewUser("First");
    Kesto::GameObject& second = NewUser("Second");
    // Added in the reverse order of creation, and one of them twice: the set drops the repeat and
    // orders the users by instance ID.
    terrain.AddUser(&second);
    terrain.AddUser(&first);
    terrain.AddUser(&first);
    EXPECT_EQ(2u, terrain.GetUsers().size());
    EXPECT_TRUE(terrain.HasUser(&first));
    terrain.RemoveUser(nullptr);
    EXPECT_EQ(2u, terrain.GetUsers().size());

    const float one = 0.5f;
    // The last argument selects the notice: true sends kHeightsChangedLodDelayed, false sends
    // kHeightsChanged.
    terrain.GetHeightmap().SetHeights(3, 3, 1, 1, &one, true);
    terrain.GetHeightmap().SetHeights(3, 3, 1, 1, &one, false);
    terrain.AwakeAfterLoad(1);
    // Instance IDs need not rise with creation, so the expected order is worked out from the IDs.
    // Four notices to two users make eight entries; AddUser itself sends none.
    const int32_t low = std::min(first.GetInstanceID(), second.GetInstanceID());
    const int32_t high = std::max(first.GetInstanceID(), second.GetInstanceID());
    const std::vector<std::pair<int32_t, int>> expected = { { low, kHeightsChangedLodDelayed }, { high, kHeightsChangedLodDelayed },
        { low, kHeightsChanged }, { high, kHeightsChanged }, { low, kReloadEverything }, { high, kReloadEverything },
        { low, kReloadEverything }, { high, kReloadEverything } };
    EXPECT_EQ(expected, s_Received);

    // A destroyed user stays listed and is skipped.
    const int32_t gone = second.GetInstanceID();
    DestroyObjectImmediate(&second);
    s_Received.clear();
    // Both IDs are still in the set, but only the live user gets the notice of the resize.
    terrain.GetHeightmap().SetSize(Vector3f(64, 10, 64));
    EXPECT_EQ(2u, terrain.GetUsers().size());
    ASSERT_EQ(1u, s_Received.size());
    EXPECT_NE(gone, s_Received[0].first);
}

TEST_F(TerrainDataTest, DestructionTellsTheUsersFirst)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    Kesto::GameObject& user = NewUser("User");
    terrain.AddUser(&user);
    // Exactly one notice is expected, so destruction must not send a second change flag beside
    // kWillBeDestroyed.
    DestroyObjectImmediate(&terrain);
    ASSERT_EQ(1u, s_Received.size());
    EXPECT_EQ(kWillBeDestroyed, s_Received[0].second);
}

TEST_F(TerrainDataTest, TheTerrainManagerAnswersInsideTheTerrainOnly)
{
    ASSERT_NE(nullptr, GetTerrainManager());
    // With its origin at (10, 5, 20) the terrain covers x 10 to 42 and z 20 to 36. Each sample is
    // 0.25 of 64 units, so an answer inside is 5 + 16 = 21.
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 64, 16));
    FillHeights(terrain, [](int, int) { return 0.25f; });
    const ITerrainManager& manager = *GetTerrainManager();
    const Vector3f origin(10, 5, 20);
    struct Case { Vector3f world; bool inside; };
    // The edges belong to the terrain and the query's y is ignored, as the corner (42, 100, 36)
    // shows. x = 43 gives 33 / 32, just over 1, and z = 19.5 gives -0.5 / 16, just under 0.
    const Case cases[] = { { Vector3f(26, 0, 28), true }, { Vector3f(42, 100, 36), true }, { Vector3f(10, 0, 20), true },
        { Vector3f(43, 0, 30), false }, { Vector3f(20, 0, 19.5f), false }, { Vector3f(20, 0, 37), false } };
    for (const Case& c : cases)
    {
        float height = -1;
        EXPECT_EQ(c.inside, manager.GetInterpolatedHeight(&terrain, origin, c.world, height)) << c.world.x << ", " << c.world.z;
        EXPECT_NEAR(c.inside ? 5 + 0.25f * 64 : -1.0f, height, 1e-3f);
    }
    // A game object must be refused by its class, as null is, and neither call may write the
    // height.
    float height = -1;
    Kesto::GameObject& other = NewUser("Not a terrain");
    EXPECT_FALSE(manager.GetInterpolatedHeight(&other, origin, Vector3f(26, 0, 28), height));
    EXPECT_FALSE(manager.GetInterpolatedHeight(nullptr, origin, Vector3f(26, 0, 28), height));
    EXPECT_EQ(-1.0f, height);
}

// A load's two threads side by side: the loading thread's awake step of a freshly read terrain
// while the main thread uploads the splat and grass textures it reads, which frees an unreadable
// texture's pixels. Readable ones are blended into the base map and packed into the grass atlas
// there (the upload keeps their pixels); unreadable ones are never read there, both left to the
// main thread's awake step, which finds the pixels gone and says so.
TEST_F(TerrainDataTest, TheLoadingThreadReadsOnlyPixelsTheUploadKeeps)
{
    for (bool readable : { true, false })
    {
        SCOPED_TRACE(readable);
        LogCapture log;
        TerrainData& written = NewTerrainData(33, Vector3f(32, 8, 32));
        SplatDatabase& writtenSplats = written.GetSplatDatabase();
        writtenSplats.SetAlphamapResolution(16);
        writtenSplats.SetBaseMapResolution(16);
        Texture2D& sand = NewTexture(16, ColorRGBA32(200, 100, 40, 255));
        SplatPrototype splat;
        splat.texture = PPtr<Texture2D>(&sand);
        dynamic_array<SplatPrototype> splats(kMemTempAlloc);
        splats.push_back(splat);
        writtenSplats.SetSplatPrototypes(splats);
        Track(*writtenSplats.GetAlphamapTexture(0));
        // A grass of another texture, whose atlas the load packs.
        Texture2D& blade = NewTexture(8, ColorRGBA32(60, 150, 50, 255));
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(&blade);
        written.GetDetailDatabase().GetDetailPrototypes().push_back(grass);
        written.GetDetailDatabase().GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>(&blade));
        // The read terrain refers to these same two textures, so the flag set here decides what
        // its awake step may read on the loading thread.
        sand.SetIsReadable(readable);
        blade.SetIsReadable(readable);
        dynamic_array<uint8_t> bytes = Write(written);

        // Made as a file makes it, then read.
        TerrainData& read = *static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
        Track(read);
        Read(read, bytes);
        // Read before the terrain, the texture is queued for the main thread's upload.
        sand.AwakeOnLoadingThread();
        blade.AwakeOnLoadingThread();
        // Tells the main thread when the loading thread is done without blocking it: joining at
        // once would stop the uploads that are meant to run alongside.
        std::atomic<bool> awoken(false);
        std::thread loading([&] {
            read.AwakeOnLoadingThread();
            awoken.store(true);
        });
        do
            Texture2D::ProcessUploadQueue();
        while (!awoken.load());
        loading.join();
        // Uploads what was queued between the loop's last pass and the end of the thread.
        Texture2D::ProcessUploadQueue();
        EXPECT_EQ(readable, sand.GetRawImageData() != nullptr);
        EXPECT_EQ(readable, blade.GetRawImageData() != nullptr);
        // An unreadable splat leaves the base map dirty, which is how the work passes to the main
        // thread. No failure may have been logged up to here.
        EXPECT_EQ(!readable, read.GetSplatDatabase().IsBasemapDirty());
        EXPECT_EQ(readable, read.GetDetailDatabase().GetAtlasTexture() != nullptr);
        EXPECT_EQ(0, log.Count("Failed to get pixels of splat texture"));

        read.AwakeAfterLoad(2);
        Texture2D* basemap = read.GetSplatDatabase().GetBasemap();
        ASSERT_NE(nullptr, basemap);
        EXPECT_FALSE(read.GetSplatDatabase().IsBasemapDirty());
        std::vector<ColorRGBA32> pixels(16 * 16);
        // For the pixel checked next, column 7 of row 5, the products 199.2, 99.6 and 39.8 of 200,
        // 100 and 40 are cut to 199, 99 and 39, not rounded.
        ASSERT_TRUE(basemap->GetPixels32(0, pixels.data()));
        // The splat's colour x 255 / 256, or black of a splat whose pixels are gone.
        EXPECT_EQ(readable ? ColorRGBA32(199, 99, 39, 0) : ColorRGBA32(0, 0, 0, 0), pixels[5 * 16 + 7]);
        EXPECT_EQ(readable ? 0 : 1, log.Count("Failed to get pixels of splat texture"));
        EXPECT_EQ(readable ? 0 : 1, log.Count("is not readable"));
        // The grass atlas: packed on the loading thread, or on the main thread, which finds no pixels.
        EXPECT_EQ(readable, log.Count("Texture is not accessible.") == 0);
    }
}
