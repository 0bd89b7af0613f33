/*
 * Checks through real files that PreferencesStore keeps floats exactly and rejects malformed float
 * lines. One test writes with one store and reads with a second, so the values must come from
 * disk; the other starts from a handwritten file and inspects the text that Sync produces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <unistd.h>
#include "Platform/Shell/PreferencesStore.h"

namespace
{
// The process id keeps test processes that run at the same time from sharing a file, and the name
// keeps the tests within one process apart.
std::string StorePath(const char* name)
{
    std::string dir = ::testing::TempDir();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir + "floatprefs-" + std::to_string((long)getpid()) + "-" + name;
}

void WriteText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string ReadText(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return text;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), f)) > 0)
        text.append(buffer, count);
    fclose(f);
    return text;
}
} // namespace

TEST(PreferencesStoreFloats, FloatsSurviveSyncExactlyAndKeepTheirKind)
{
    // Covers a fraction with no exact binary form, both ends of the positive range, an infinity
    // and 2^24.
    const float values[] = { 0.1f, -2.75f, 0.0f, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::infinity(), 16777216.0f };
    std::string path = StorePath("roundtrip");
    {
        PlatformShell::PreferencesStore store(path);
        for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i)
            store.SetFloat("f" + std::to_string(i), values[i]);
        // Kept out of the table because NaN never equals itself, so EXPECT_EQ could not check it.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetInt("i", 3);
        ASSERT_TRUE(store.Sync());
    }
    PlatformShell::PreferencesStore store(path);
    for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i)
    {
        // A start value that is not in the table, so a getter that returned true without writing
        // would be noticed.
        float read = 1234.0f;
        ASSERT_TRUE(store.GetFloat("f" + std::to_string(i), read)) << i;
        EXPECT_EQ(values[i], read) << i;
    }
    float read = 0.0f;
    ASSERT_TRUE(store.GetFloat("nan", read));
    EXPECT_TRUE(std::isnan(read));
    long long number = 0;
    std::string text;
    EXPECT_FALSE(store.GetInt("f1", number)) << "a float is not an integer";
    EXPECT_FALSE(store.GetString("f1", text)) << "a float is not a string";
    EXPECT_FALSE(store.GetFloat("i", read)) << "an integer is not a float";
}

TEST(PreferencesStoreFloats, FilesWithoutFloatsStillReadAndBadFloatLinesAreSkipped)
{
    std::string path = StorePath("older");
    // A file as the store wrote it before floats existed, plus float lines of every shape.
    WriteText(path, "KestoPrefs 1\ns\tname\tvalue\ni\tlevel\t-4\nf\tgood\t1.5\nf\tcomma\t1,5\n"
                    "f\tempty\t\nf\ttrailing\t2.0x\nf\thuge\t1e99\nf\tspace\t 1\n");
    PlatformShell::PreferencesStore store(path);
    std::string text;
    long long number = 0;
    float real = 0.0f;
    ASSERT_TRUE(store.GetString("name", text));
    EXPECT_EQ("value", text);
    ASSERT_TRUE(store.GetInt("level", number));
    EXPECT_EQ(-4, number);
    ASSERT_TRUE(store.GetFloat("good", real));
    EXPECT_EQ(1.5f, real);
    // HasKey ignores the kind, so this proves that the bad lines left no entry at all. 1e99 is
    // beyond the range of a float, and " 1" fails on its leading space.
    for (const char* bad : { "comma", "empty", "trailing", "huge", "space" })
        EXPECT_FALSE(store.HasKey(bad)) << bad;

    // Writing keeps the older kinds in their old form.
    store.SetFloat("added", 0.25f);
    ASSERT_TRUE(store.Sync());
    std::string written = ReadText(path);
    // Searching for whole lines keeps the check independent of their order, which follows the
    // sorted keys and not the original file.
    EXPECT_NE(std::string::npos, written.find("s\tname\tvalue\n"));
    EXPECT_NE(std::string::npos, written.find("i\tlevel\t-4\n"));
    EXPECT_NE(std::string::npos, written.find("f\tadded\t0.25\n"));
}
