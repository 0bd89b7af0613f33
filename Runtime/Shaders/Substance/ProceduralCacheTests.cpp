/*
 * Exercises the disk cache of generated textures: writing computed outputs, reading them back,
 * recovering from damaged files and coping with a cache that has no room. NewCachedMaterial gives
 * its materials one fixed hash, so a second material lands in the folder the first one filled. The
 * tests that need a warm cache first run Generate on one material, then build fresh textures and a
 * fresh material and run Generate again. File sizes and folder listings show what reached the
 * disk, and the textures show whether an output was delivered.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Shaders/Substance/ProceduralTestSupport.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
    class ProceduralCacheTest : public ProceduralTest
    {
    protected:
        ProceduralMaterial& NewCachedMaterial(std::vector<ProceduralTexture*> textures)
        {
            SubstanceArchive& archive = NewArchive(TestPackage::Build());
            ProceduralMaterial& material = NewMaterial(archive, textures, kProceduralLoadingCache);
            // Just three hash bytes are set, and the folder test expects the rest to be zero.
            // Changing them changes the folder name for the whole suite.
            material.GetHash().bytes[0] = 1;
            material.GetHash().bytes[1] = 0;
            material.GetHash().bytes[2] = 255;
            return material;
        }
        EngineString Folder(ProceduralMaterial& material)
        {
            // The lookup must not create the folder: the full cache test calls it and then expects
            // the directory to be absent.
            return GetCachePathForName(GetCachingManager().GetCurrentCache(), material.GetCacheFolder(), false);
        }
        int Uploads() { return int(m_Device.CallsStartingWith("UploadTexture2D").size()); }
    };

    // Returns -1 when the file can't be opened, so a missing file fails a size check differently
    // from an empty one, which gives 0.
    long FileSize(const EngineString& path)
    {
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
            return -1;
        fseek(file, 0, SEEK_END);
        const long size = ftell(file);
        fclose(file);
        return size;
    }
}

TEST_F(ProceduralCacheTest, TheFolderJoinsTheDecimalHashBytes)
{
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewCachedMaterial({ &checker });
    // Bytes 1, 0 and 255 join without padding or separators as "10255", and the 13 remaining zero
    // bytes of the 16 add one "0" each.
    EXPECT_EQ(EngineString("10255") + EngineString(13, '0'), material.GetCacheFolder());
}

TEST_F(ProceduralCacheTest, AFirstLoadComputesAndWritesEveryOutputASecondReadsThemBack)
{
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewCachedMaterial({ &checker, &flat });
    Generate(material);
    // The material starts in cache mode and is expected in generate mode afterwards, both here,
    // where the outputs are computed, and below, where they are read back.
    EXPECT_EQ(kProceduralLoadingGenerate, material.GetLoadingBehavior());
    const EngineString folder = Folder(material);
    // The record, n and the chain of three levels and one more (64 + 16 + 4 + 4 bytes).
    EXPECT_EQ(16 + 88, FileSize(folder + "/10.cache"));
    EXPECT_EQ(16 + 88, FileSize(folder + "/11.cache"));
    int64_t time;
    std::vector<EngineString> names;
    ASSERT_TRUE(ReadCachedFolderInfo(folder, time, names));
    // Sorting keeps the comparison independent of the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<EngineString>{ "10.cache", "11.cache" }), names);

    // A second material of the same hash reads both outputs back without starting the kit.
    ProceduralTexture& checker2 = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralTexture& flat2 = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& second = NewCachedMaterial({ &checker2, &flat2 });
    Generate(second);
    EXPECT_EQ(kProceduralLoadingGenerate, second.GetLoadingBehavior());
    EXPECT_TRUE(checker2.HasBeenGenerated());
    EXPECT_TRUE(flat2.HasBeenGenerated());
    // Width 4 matches the 64 byte top level: 4 x 4 pixels of 4 bytes.
    EXPECT_EQ(4, checker2.GetDataWidth());
}

// The cases share one folder and damage the same file, so each relies on the Generate of the case
// before it having restored 10.cache to its full 104 bytes.
TEST_F(ProceduralCacheTest, BadFilesAreDeletedAndOnlyTheirOutputsComputed)
{
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewCachedMaterial({ &checker, &flat });
    Generate(material);
    const EngineString folder = Folder(material);

    // A record claiming more pixels than the file or its chain holds (n past both).
    const struct { const char* what; long cut; uint32_t n; } cases[] = {
        { "truncated", 40, 0 },
        { "n past the file", 0, 100000 },
        { "n past the chain", 0, 60 },
    };
    for (const auto& c : cases)
    {
        // Mode "r+b" edits in place and keeps the rest of the file; a write mode would empty it.
        FILE* file = fopen((folder + "/10.cache").c_str(), "r+b");
        ASSERT_NE(nullptr, file) << c.what;
        if (c.n != 0)
        {
            // The count is the last 4 bytes of the 16 byte record, stored low byte first: 100000
            // becomes 160, 134, 1, 0.
            fseek(file, 12, SEEK_SET);
            const uint8_t n[4] = { uint8_t(c.n), uint8_t(c.n >> 8), uint8_t(c.n >> 16), uint8_t(c.n >> 24) };
            fwrite(n, 1, 4, file);
        }
        fclose(file);
        // A cut at 40 keeps the 16 byte record and only 24 of the 88 pixel bytes.
        if (c.cut != 0)
            ASSERT_EQ(0, truncate((folder + "/10.cache").c_str(), c.cut));

        ProceduralTexture& checker2 = NewTexture(TestPackage::kCheckerUID, "checker");
        ProceduralTexture& flat2 = NewTexture(TestPackage::kFlatUID, "flat");
        ProceduralMaterial& again = NewCachedMaterial({ &checker2, &flat2 });
        SubstanceTexture record;
        EXPECT_FALSE(ProceduralMaterial::ReadCacheFile(folder + "/10.cache", record)) << c.what;
        // A failed read must leave no buffer behind, since this test doesn't free one.
        EXPECT_EQ(nullptr, record.buffer);
        Generate(again);
        EXPECT_TRUE(checker2.HasBeenGenerated()) << c.what;
        EXPECT_TRUE(flat2.HasBeenGenerated()) << c.what;
        // The broken file was deleted and, being computed, written again.
        EXPECT_EQ(16 + 88, FileSize(folder + "/10.cache")) << c.what;
        int64_t time;
        std::vector<EngineString> names;
        ASSERT_TRUE(ReadCachedFolderInfo(folder, time, names));
        // Two names mean that the repair left no stray file and that the undamaged 11.cache is
        // still listed.
        EXPECT_EQ(2u, names.size()) << c.what;
    }
}

TEST_F(ProceduralCacheTest, AFullCacheRefusesTheWriteAndTheOutputIsStillShown)
{
    // The limit of 10 bytes is below the 104 that one output needs, and it has to be set before
    // Generate tries to write.
    GetCachingManager().GetCurrentCache().SetMaximumDiskSpace(10);
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewCachedMaterial({ &checker });
    Generate(material);
    EXPECT_TRUE(checker.HasBeenGenerated());
    EXPECT_FALSE(IsFileCreated(Folder(material) + "/10.cache"));
    EXPECT_FALSE(IsDirectoryCreated(Folder(material)));
}
