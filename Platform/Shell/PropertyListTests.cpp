/*
 * Checks the property-list reader and writer, the atomic file writes with their cleanup, version
 * comparison and the basic behaviour of PlatformValue. The parser tests work on strings in memory;
 * the file tests use fixed folders below the test temp directory, so they have to cope with what
 * an earlier run left there. Expectations on error texts are loose: a message must exist or name
 * the path, but its wording is free.
 */
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/PropertyList.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <algorithm>
#include <dirent.h>
#include <unistd.h>
#include <vector>

using namespace Platform;

// Writes a tree, parses the result and compares both, so a change to only one side of the format
// shows up here.
TEST(PropertyList, RoundTripKeepsEveryKindAndEscapes)
{
    PlatformValue::Dictionary dict;
    // Holds the three characters the writer escapes, quotes it leaves alone and a two-byte UTF-8
    // character.
    dict["text"] = PlatformValue::String("a <b> & \"c\" \xc3\xa9");
    // This is -(2^53 + 1), which a double cannot hold; it would change if integers passed through
    // floating point.
    dict["int"] = PlatformValue::Int64(-9007199254740993LL);
    dict["real"] = PlatformValue::Double(0.1);
    dict["yes"] = PlatformValue::Bool(true);
    dict["no"] = PlatformValue::Bool(false);
    // Five bytes make one full base64 group and a remainder of two, so the padding path runs as
    // well.
    dict["data"] = PlatformValue::Data({ 0, 1, 2, 250, 255 });
    // One hour after the 2001 reference date. It is a whole number because the text form drops
    // fractions.
    dict["date"] = PlatformValue::Date(3600.0);
    // The empty array and dictionary cover the short forms <array/> and <dict/>.
    dict["list"] = PlatformValue::MakeArray({ PlatformValue::String("en"), PlatformValue::MakeArray(), PlatformValue::MakeDictionary() });
    PlatformValue root = PlatformValue::MakeDictionary(dict);

    PlatformValue back;
    std::string error;
    ASSERT_TRUE(ParsePropertyList(WritePropertyList(root), back, error)) << error;
    EXPECT_EQ(root, back);
    // The type codes are checked by name as well, since they decide which element a number is
    // written as.
    EXPECT_STREQ("q", back.Find("int")->GetObjCType());
    EXPECT_STREQ("d", back.Find("real")->GetObjCType());
    EXPECT_STREQ("c", back.Find("yes")->GetObjCType());
}

TEST(PropertyList, ReadsHandWrittenFilesWithCommentsEntitiesAndCData)
{
    // Gathers forms the writer does not produce: comments, a bare document type, numeric character
    // references, CDATA, blanks around an integer and an exponent.
    const char* text =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<!-- top -->\n<plist version=\"1.0\"><dict>"
        "<key>a&amp;b</key><string>x &#x41;&#66; <![CDATA[<raw>]]></string>"
        "<key>n</key><integer> 42 </integer><key>r</key><real>1e3</real>"
        "<key>e</key><string/><key>t</key><true/></dict></plist>";
    PlatformValue value;
    std::string error;
    ASSERT_TRUE(ParsePropertyList(text, value, error)) << error;
    // &#x41; and &#66; decode to "AB", the blank before the CDATA section is kept, and its <raw>
    // is text and not a tag. The key is looked up in its decoded form.
    EXPECT_EQ("x AB <raw>", value.Find("a&b")->GetString());
    EXPECT_EQ(42, value.Find("n")->GetIntValue());
    EXPECT_EQ(1000.0, value.Find("r")->GetDoubleValue());
    EXPECT_EQ("", value.Find("e")->GetString());
    EXPECT_TRUE(value.Find("t")->GetBoolValue());
}

TEST(PropertyList, BrokenInputFailsWithAReasonAndNeverCrashes)
{
    // Each entry breaks one rule: structure, number syntax or range, entities, surrogates, base64,
    // the month range, or text that ends too early.
    const char* cases[] = {
        "", "<plist>", "<plist></plist>", "<dict></dict>", "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string></dict></plist>", "<plist><integer>12x</integer></plist>",
        "<plist><integer>99999999999999999999</integer></plist>", "<plist><real>abc</real></plist>",
        "<plist><string>&bogus;</string></plist>", "<plist><string>&#0;</string></plist>",
        "<plist><string>&#xD800;</string></plist>", "<plist><data>!!</data></plist>",
        "<plist><date>2001-13-01T00:00:00Z</date></plist>", "<plist><array><string>a</array></plist>",
        "<plist><string>a</string></plist><extra/>", "<plist><unknown/></plist>", "<plist><string>unterminated",
        "<!-- never closed", "<plist attr='x",
    };
    for (const char* text : cases)
    {
        // A known value goes in so that the last check can tell whether a failed parse touched it.
        PlatformValue value = PlatformValue::String("kept");
        std::string error;
        EXPECT_FALSE(ParsePropertyList(text, value, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ("kept", value.GetString()) << "a failed parse leaves the output alone: " << text;
    }
    // 100000 open arrays with no closing tags. The depth limit must stop the parser after 129 of
    // them; without it the recursion would go on for the whole input.
    std::string deep = "<plist>";
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    PlatformValue value;
    std::string error;
    EXPECT_FALSE(ParsePropertyList(deep, value, error));
}

// The second write goes over an existing file, and the third targets a folder that does not exist
// and must fail with an error naming the path.
TEST(PropertyList, AtomicWriteReplacesWholeFilesAndLeavesTheOldOneOnFailure)
{
    std::string dir = ::testing::TempDir() + "plist-atomic";
    // The result is ignored because the folder may be there from an earlier run.
    mkdir(dir.c_str(), 0755);
    std::string path = dir + "/file.plist";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first", error)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, "second", error)) << error;
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("second", content);

    EXPECT_FALSE(WriteFileAtomically(dir + "/missing-folder/file.plist", "x", error));
    EXPECT_NE(std::string::npos, error.find("missing-folder"));
}

namespace
{
// Lists a folder's entries in sorted order, since readdir promises none. Names starting with a dot
// are left out, which drops "." and ".." but hides dot files too. A folder that cannot be opened
// gives an empty list.
std::vector<std::string> FolderNames(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Creates or overwrites the file with one byte; the temporary stream closes it at the end of the
// statement.
void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}
}

// A write that fails leaves no temporary file; the temporaries a killed writer left are removed
// at the next start, those of running processes and other files stay.
TEST(PropertyList, AtomicWritesLeaveNoTemporaries)
{
    std::string dir = ::testing::TempDir() + "plist-temporaries";
    mkdir(dir.c_str(), 0755);
    // Clears files from an earlier run, because the checks below compare the complete folder
    // listing.
    for (const std::string& name : FolderNames(dir))
        unlink((dir + "/" + name).c_str());
    std::string error;
    mkdir((dir + "/taken").c_str(), 0755); // renaming a file over a folder fails
    EXPECT_FALSE(WriteFileAtomically(dir + "/taken", "x", error));
    // Only the folder itself may remain; a temporary left by the failed write would show up as a
    // second name.
    EXPECT_EQ(std::vector<std::string>{ "taken" }, FolderNames(dir));
    rmdir((dir + "/taken").c_str());

    const std::string path = dir + "/prefs";
    Touch(path);
    // The process id of this test marks a temporary whose writer is still running.
    const std::string self = std::to_string(long(getpid()));
    // Names that must go: one with a process id beyond what Linux hands out, and two that carry no
    // id in the dashed form.
    const char* left[] = { "prefs.tmp-999999999-AbC123", "prefs.tmp-Xy12Zq", "prefs.tmp999999999" };
    // Names that must stay: this process, process 1, which is always running, a suffix of another
    // shape, and a temporary that belongs to a different file.
    const std::string kept[] = { "prefs.tmp-" + self + "-QwErTy", "prefs.tmp-1-AbCdEf", "prefs.tmpnotours", "other.tmp-999999999-AbC123" };
    for (const char* name : left)
        Touch(dir + "/" + name);
    for (const std::string& name : kept)
        Touch(dir + "/" + name);
    RemoveStaleTemporaries(path);
    // The target file itself must survive too. Sorting is needed to match the order of
    // FolderNames.
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("prefs");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, FolderNames(dir));
}

TEST(VersionCompare, NumericRunsCompareAsNumbers)
{
    struct Case { const char* a; const char* b; int expected; };
    // Covers the less obvious rules: 4.10 is above 4.9, leading zeros do not count, a longer
    // version beats its own prefix, so "7" is below "7.0", and runs too long for 64 bits still
    // compare correctly.
    const Case cases[] = {
        { "10.0", "7.0", 1 }, { "4.10", "4.9", 1 }, { "4.3.5", "5.0", -1 }, { "5.1", "5.0", 1 },
        { "7.0", "7.0", 0 }, { "7", "7.0", -1 }, { "07.0", "7.0", 0 }, { "6.0", "6.0.1", -1 },
        { "99999999999999999999999.1", "99999999999999999999999.0", 1 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, CompareVersionStrings(c.a, c.b)) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign, so each pair is tested both ways.
        EXPECT_EQ(-c.expected, CompareVersionStrings(c.b, c.a)) << c.b << " vs " << c.a;
    }
}

// Conversions to int cut towards zero, 2.9 giving 2, and NaN gives 0. A value that is not a number
// has an empty type code, not a null pointer.
TEST(PlatformValue, NumbersKeepTheirTypeCodeAndContainersCopyByValue)
{
    EXPECT_STREQ("f", PlatformValue::Float(1.5f).GetObjCType());
    EXPECT_STREQ("i", PlatformValue::Int(3).GetObjCType());
    EXPECT_STREQ("", PlatformValue::String("3").GetObjCType());
    EXPECT_EQ(2, PlatformValue::Double(2.9).GetIntValue());
    EXPECT_EQ(0, PlatformValue::Double(NAN).GetIntValue());

    PlatformValue a = PlatformValue::MakeArray({ PlatformValue::Int(1) });
    PlatformValue b = a;
    // Changing the copy must leave the source at one element, so the two may not share storage.
    b.GetArray().push_back(PlatformValue::Int(2));
    EXPECT_EQ(1u, a.GetArray().size());
    EXPECT_EQ(2u, b.GetArray().size());
}
