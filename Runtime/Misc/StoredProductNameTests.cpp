/*
 * Checks the early name reader against settings written by the real transfer code, so a change in
 * the stored field order shows up here. Files are built in memory, altered where a case needs it
 * and read back; the last test also goes through a file on disk. Names start out as "stale" where
 * the tests check that old contents are replaced.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/StoredProductName.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"

namespace
{
    // A "mainData" of settings written by the real transfer: another manager first, then the
    // player settings with the given names.
    TestSerializedFile MainData(const char* company, const std::string& product)
    {
        EnsureTestClassesRegistered({ &RegisterClass_PlayerSettings });
        PlayerSettings* settings = NewTestObject<PlayerSettings>();
        settings->companyName = company;
        // Passes the size explicitly so that a name with a zero byte in it is stored whole.
        settings->productName = EngineString(product.c_str(), product.size());
        const TestBytes stream = WriteObject(*settings);
        DestroySingleObject(settings);
        TestSerializedFile file;
        TestSerializedObject other;
        // A different manager comes first, so the reader has to find the settings by class and not
        // by position.
        other.localID = 1;
        other.classID = 11;
        other.data = { 0, 0, 128, 63 };
        TestSerializedObject player;
        player.localID = 2;
        player.classID = PlayerSettings::GetClassIDStatic();
        player.data.assign(stream.begin(), stream.end());
        file.objects = { other, player };
        return file;
    }

    bool Read(const TestSerializedFile& file, EngineString& name)
    {
        TestByteSource source(BuildTestSerializedFile(file));
        return ReadStoredProductName(source, name);
    }
}

TEST(StoredProductName, TheSettingsNameIsReadAsStored)
{
    // Covers an empty name, path characters, a byte that is not valid UTF-8, an embedded zero and
    // a length of 300. The empty one must still return true, which sets it apart from an
    // unreadable file.
    for (const std::string& product : { std::string("Kesto Game Sample"), std::string(""), std::string("../a/b\n\xff"),
             std::string("z\0z", 3), std::string(300, 'x') })
    {
        EngineString name("stale");
        ASSERT_TRUE(Read(MainData("Company of many letters", product), name)) << product;
        EXPECT_EQ(product, std::string(name.c_str(), name.size()));
    }
}

TEST(StoredProductName, FilesWithoutReadableSettingsGiveNoName)
{
    TestSerializedFile none = MainData("", "Game");
    none.objects.pop_back();
    TestSerializedFile destroyed = MainData("", "Game");
    destroyed.objects.back().destroyed = 1;
    // The stored name runs past the object's end.
    TestSerializedFile cut = MainData("", "Game");
    // 24 bytes of leading fields, 4 for the length of the empty company name, 4 for the product
    // length, then only 2 of the 4 bytes of "Game".
    cut.objects.back().data.resize(24 + 4 + 4 + 2);
    // A name longer than a folder would ever keep.
    TestSerializedFile huge = MainData("", std::string(5000, 'n'));
    // The 5000 characters of the last case exceed the reader's limit of 4096, although the data
    // itself is complete.
    const struct { const char* what; TestSerializedFile file; } cases[] = {
        { "no player settings", none }, { "destroyed", destroyed }, { "cut short", cut }, { "too long", huge } };
    for (const auto& c : cases)
    {
        EngineString name("stale");
        EXPECT_FALSE(Read(c.file, name)) << c.what;
        EXPECT_TRUE(name.empty()) << c.what;
    }
    EngineString name;
    TestByteSource shortSource(std::vector<uint8_t>(10, 7));
    EXPECT_FALSE(ReadStoredProductName(shortSource, name));
}

TEST(StoredProductName, AMissingFileIsLeftToTheLoadToReport)
{
    LogCapture log;
    EngineString name("stale");
    EXPECT_FALSE(ReadStoredProductNameOfFile("/nonexistent/Data/mainData", name));
    EXPECT_TRUE(name.empty());
    EXPECT_TRUE(log.entries().empty());

    // The process ID keeps test runs going on at the same time from sharing a file.
    const std::string path = ::testing::TempDir() + "stored-product-" + std::to_string(getpid());
    ASSERT_TRUE(WriteTestSerializedFile(path, MainData("Co", "On Disk")));
    EXPECT_TRUE(ReadStoredProductNameOfFile(path.c_str(), name));
    EXPECT_STREQ("On Disk", name.c_str());
    unlink(path.c_str());
}
