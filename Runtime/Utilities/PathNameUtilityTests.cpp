/*
 * Checks the path functions mostly with tables of inputs and expected results, printing the inputs
 * when a row fails. The rows concentrate on the edges: empty strings, slashes on either side of a
 * seam, dots in folder names and prefixes that stop in the middle of a name. The last test changes
 * the shared application folder and clears it again.
 */
#include <gtest/gtest.h>
#include "Runtime/Utilities/PathNameUtility.h"

TEST(PathNameUtility, AppendPathName)
{
    struct Case { const char* a; const char* b; const char* joined; };
    const Case cases[] = {
        { "a/", "/b", "a/b" }, { "a", "b", "a/b" }, { "", "b", "b" }, { "a", "", "a" },
        { "a/", "b", "a/b" }, { "a", "/b", "a/b" }, { "/", "/", "/" }, { "", "", "" },
    };
    // The literals convert to EngineString on the call. For "/" and "/" the second slash is
    // dropped, leaving a single one.
    for (const Case& c : cases)
        EXPECT_EQ(AppendPathName(c.a, c.b), EngineString(c.joined)) << c.a << " + " << c.b;
}

TEST(PathNameUtility, ExtensionsAndComponents)
{
    struct Case { const char* path; const char* extension; const char* withoutExtension; const char* last; const char* parent; };
    // Each row feeds one path to four functions. "archive.tar.gz" loses only its last extension,
    // and "trailing/" has an empty last component, with "trailing" as its parent.
    const Case cases[] = {
        { "dir.x/file", "", "dir.x/file", "file", "dir.x" },
        { "a/b.txt", "txt", "a/b", "b.txt", "a" },
        { "archive.tar.gz", "gz", "archive.tar", "archive.tar.gz", "" },
        { "/abs/.hidden", "hidden", "/abs/", ".hidden", "/abs" },
        { "trailing/", "", "trailing/", "", "trailing" },
        { "", "", "", "", "" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetPathNameExtension(c.path), EngineString(c.extension)) << c.path;
        EXPECT_EQ(DeletePathNameExtension(c.path), EngineString(c.withoutExtension)) << c.path;
        EXPECT_EQ(GetLastPathNameComponent(c.path), EngineString(c.last)) << c.path;
        EXPECT_EQ(DeleteLastPathNameComponent(c.path), EngineString(c.parent)) << c.path;
    }
    EXPECT_EQ(AppendPathNameExtension("a/b", "txt"), EngineString("a/b.txt"));
    EXPECT_EQ(AppendPathNameExtension("a/b", ""), EngineString("a/b"));
}

TEST(PathNameUtility, StartsWithPath)
{
    struct Case { const char* path; const char* prefix; bool starts; };
    // In the last row "[" and "{" differ by 0x20, just as upper and lower case letters do, so
    // folding by that bit alone would wrongly match them. The "/" after "[" satisfies the boundary
    // test, which leaves the character comparison to decide.
    const Case cases[] = {
        { "Assets/Foo", "assets", true }, { "AssetsFoo", "Assets", false }, { "Assets/", "Assets/", true },
        { "Assets", "Assets", true }, { "Assets", "", true }, { "As", "Assets", false },
        { "Assets/Foo/Bar", "ASSETS/foo", true }, { "Assets/Foo", "Assets/", true },
        { "Assets[/x", "Assets{", false }, // only A to Z fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartsWithPath(c.path, c.prefix), c.starts) << c.path << " / " << c.prefix;
}

TEST(PathNameUtility, FindSeparatedPathComponents)
{
    dynamic_array<EngineString> parts;
    const char text[] = "//a/bc///d/ignored";
    // Length 10 ends right after "d", so "ignored" must not appear, and the doubled and leading
    // slashes must yield no empty pieces.
    FindSeparatedPathComponents(parts, text, 10, '/');
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "a");
    EXPECT_EQ(parts[1], "bc");
    EXPECT_EQ(parts[2], "d");
    FindSeparatedPathComponents(parts, "x", 1, '/');
    EXPECT_EQ(parts.size(), 4u); // appends
}

TEST(PathNameUtility, RelativePathsResolveAgainstTheApplicationFolder)
{
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_FALSE(IsAbsolutePath("x"));
    EXPECT_FALSE(IsAbsolutePath(""));
    SetApplicationFolder("/game/Data");
    EXPECT_EQ(PathToAbsolutePath("mainData"), EngineString("/game/Data/mainData"));
    EXPECT_EQ(PathToAbsolutePath("/etc/x"), EngineString("/etc/x"));
    // The folder outlives the test, so it is cleared here; this also covers the case where a
    // relative path comes back unchanged.
    ClearApplicationFolder();
    EXPECT_EQ(PathToAbsolutePath("mainData"), EngineString("mainData"));
}
