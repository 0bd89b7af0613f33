/*
 * Crafts small serialized files in memory, often with one field bent, and checks what
 * ReadSerializedFileHeader makes of them: whether they open, which layout and tables come out, and
 * what reaches the console. The files start from the same single-object contents, are edited
 * before or after being turned into bytes, and go through Open, which reads them from a memory
 * source and gathers the results in an OpenResult. The hinted table search and the engine version
 * rule are tested directly, without a file.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/ConsoleCaptureTestSupport.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"

namespace
{
// The baseline that the crafted files are derived from. Its object has eight data bytes, so a
// stored size of 8 fits exactly and 9 is already one too many; the range tests depend on that.
TestSerializedFile OneObjectFile()
{
    TestSerializedFile file;
    TestSerializedObject o;
    o.localID = 1;
    o.classID = 4;
    o.data = { 1, 2, 3, 4, 5, 6, 7, 8 };
    file.objects.push_back(o);
    return file;
}

// The metadata and layout mean something only when opened is true, so tests assert opened before
// they look at them.
struct OpenResult
{
    bool opened = false;
    std::string console;
    SerializedFileMetadata metadata;
    SerializedFileLayout layout;
    bool bigEndian = false;
};

OpenResult Open(const std::vector<uint8_t>& bytes, int options = 0, uint64_t baseOffset = 0)
{
    OpenResult r;
    // No pathForMessages is passed below, so messages fall back on this source's path. The
    // expected texts contain the same name and must change together with it.
    TestByteSource source(bytes, 64, "crafted.assets");
    // Has to exist before the read and be finished after it, so that the console text covers just
    // this one call.
    ConsoleCapture capture;
    r.opened = ReadSerializedFileHeader(source, baseOffset, options, r.layout, r.bigEndian, r.metadata);
    r.console = capture.Finish();
    return r;
}

const char* kCorrupted = "Failed to read file 'crafted.assets' because it is corrupted.";
// Stops before the expected version itself; the text is searched for as a substring, so the test
// doesn't depend on what follows.
const char* kWrongVersion = "Invalid serialized file version. File: \"crafted.assets\". Expected version: ";
const char* kTypeTrees = "Serialized file contains typetrees but the target can't use them. Will ignore typetrees.";

struct Variant
{
    const char* name;
    std::function<std::vector<uint8_t>()> build;
    int options;
    bool opens;
    const char* message; // expected in the console output; null: nothing at all is printed
};

// Edits the contents before they are serialized, so a test can state a false count, size or offset
// in a file that is otherwise written as usual.
std::vector<uint8_t> Build(std::function<void(TestSerializedFile&)> edit)
{
    TestSerializedFile file = OneObjectFile();
    edit(file);
    return BuildTestSerializedFile(file);
}

// Overwrites four bytes of a finished file, most significant byte first, as the header words are
// stored. Patching 1 at offset 8 puts 0, 0, 0, 1 over the third header word, the version. The
// caller keeps at + 3 inside the vector; it isn't checked here.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint32_t bigEndianWord)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(bigEndianWord >> (24 - 8 * i));
    return bytes;
}

// Refusals come in two kinds. A header that can't belong to a serialized file is turned down
// without a word, since the caller may only be probing; bad metadata, a wrong target or a wrong
// engine version must also leave a message.
TEST(SerializedFileFormat, CraftedHeaderAndMetadataVariants)
{
    // Some rows work only through their numbers. For the object far past the end, start and size
    // add up to 0xFFFFFFFE, and adding the data offset passes 32 bits, so a 32-bit sum would wrap
    // to a small value and look valid. The huge counts must be refused before memory is reserved
    // for them. The type-tree row also stores a foreign engine version, yet opens with only a
    // warning. Engine version 0.9.9 is refused by default but accepted with the built-in resources
    // option or with an empty object table.
    const std::vector<Variant> variants = {
        { "valid", [] { return Build([](TestSerializedFile&) {}); }, 0, true, nullptr },
        { "19 bytes", [] { auto b = Build([](TestSerializedFile&) {}); b.resize(19); return b; }, 0, false, nullptr },
        { "truncated below file size", [] { auto b = Build([](TestSerializedFile&) {}); b.pop_back(); return b; }, 0, false, nullptr },
        { "version 10", [] { return Build([](TestSerializedFile& f) { f.version = 10; }); }, 0, false, nullptr },
        { "version 1", [] { return Patched(Build([](TestSerializedFile&) {}), 8, 1); }, 0, false, nullptr },
        { "metadata size all ones", [] { return Build([](TestSerializedFile& f) { f.metadataSize = 0xFFFFFFFFu; }); }, 0, false, nullptr },
        { "metadata past the file", [] { return Build([](TestSerializedFile& f) { f.metadataSize = 0x7FFFFFF0u; }); }, 0, false, nullptr },
        { "file size below data offset", [] { return Build([](TestSerializedFile& f) { f.dataOffset = 0x10000; }); }, 0, false, nullptr },
        { "endianness byte 2", [] { return Build([](TestSerializedFile& f) { f.endiannessByte = 2; }); }, 0, false, nullptr },
        { "metadata cut short", [] { return Build([](TestSerializedFile& f) { f.metadataSize = 30; }); }, 0, false, kCorrupted },
        { "wrong target", [] { return Build([](TestSerializedFile& f) { f.targetPlatform = 2; }); }, 0, false, "File's Build target is: 2\n" },
        { "version text ending in line break and 1", [] { return Build([](TestSerializedFile& f) { f.engineVersion = "whatever build\n1"; }); }, 0, true, nullptr },
        { "version text ending in line break and 2", [] { return Build([](TestSerializedFile& f) { f.engineVersion = "whatever build\n2"; }); }, 0, false, kWrongVersion },
        { "other release string", [] { return Build([](TestSerializedFile& f) { f.engineVersion = "0.9.9"; }); }, 0, false, ". Actual version: 0.9.9." },
        { "any version in built-in resources", [] { return Build([](TestSerializedFile& f) { f.engineVersion = "0.9.9"; }); }, kSerializedFileBuiltinResources, true, nullptr },
        { "any version without objects", [] { return Build([](TestSerializedFile& f) { f.engineVersion = "0.9.9"; f.objects.clear(); }); }, 0, true, nullptr },
        { "version 6 holds no version text", [] { return Build([](TestSerializedFile& f) { f.version = 6; }); }, 0, false, kWrongVersion },
        { "version 6 built-in resources", [] { return Build([](TestSerializedFile& f) { f.version = 6; }); }, kSerializedFileBuiltinResources, true, nullptr },
        { "type-tree flag", [] { return Build([](TestSerializedFile& f) { f.typeTreeFlag = 1; f.engineVersion = "0.9.9"; }); }, 0, true, kTypeTrees },
        { "object one byte past the end", [] { return Build([](TestSerializedFile& f) { f.objects[0].byteSize = 9; }); }, 0, false, kCorrupted },
        { "object far past the end", [] { return Build([](TestSerializedFile& f) { f.objects[0].byteStart = 0x7FFFFFFF; f.objects[0].byteSize = 0x7FFFFFFF; }); }, 0, false, kCorrupted },
        { "negative byte start", [] { return Build([](TestSerializedFile& f) { f.objects[0].byteStart = -8; }); }, 0, false, kCorrupted },
        { "negative byte size", [] { return Build([](TestSerializedFile& f) { f.objects[0].byteSize = -1; }); }, 0, false, kCorrupted },
        { "huge object count", [] { return Build([](TestSerializedFile& f) { f.objectCount = 0x7FFFFFFF; }); }, 0, false, kCorrupted },
        { "negative object count", [] { return Build([](TestSerializedFile& f) { f.objectCount = -1; }); }, 0, false, kCorrupted },
        { "huge external count", [] { return Build([](TestSerializedFile& f) { f.externalCount = 0x40000000; }); }, 0, false, kCorrupted },
        { "one external too many", [] { return Build([](TestSerializedFile& f) { f.externalCount = 1; }); }, 0, false, kCorrupted },
        { "old layout version 8", [] { return Build([](TestSerializedFile& f) { f.version = 8; }); }, 0, true, nullptr },
        { "old layout metadata size 0", [] { return Build([](TestSerializedFile& f) { f.version = 8; f.metadataSize = 0; }); }, 0, false, nullptr },
        { "old layout metadata above file size", [] { return Build([](TestSerializedFile& f) { f.version = 8; f.metadataSize = 0x10000; }); }, 0, false, nullptr },
        { "big-endian metadata", [] { return Build([](TestSerializedFile& f) { f.bigEndian = true; }); }, 0, true, nullptr },
    };

    for (const Variant& v : variants)
    {
        SCOPED_TRACE(v.name);
        OpenResult r = Open(v.build(), v.options);
        // An expectation rather than an assertion, so one failing variant doesn't keep the later
        // ones from running.
        EXPECT_EQ(v.opens, r.opened);
        if (v.message == nullptr)
            EXPECT_EQ("", r.console);
        else
            EXPECT_NE(std::string::npos, r.console.find(v.message)) << r.console;
    }
}

TEST(SerializedFileFormat, ValidFileGivesItsTableRelativeToTheDataOffset)
{
    TestSerializedFile file = OneObjectFile();
    TestExternalReference ext;
    ext.path = "library/kesto default resources";
    ext.guid[2] = 7;
    ext.type = 3;
    file.externals.push_back(ext);
    OpenResult r = Open(BuildTestSerializedFile(file));
    ASSERT_TRUE(r.opened);
    // Asserted, because the next line indexes the table and would read out of range if it were
    // empty.
    ASSERT_EQ(1u, r.metadata.objects.size());
    const ObjectInfo& info = r.metadata.objects[0];
    EXPECT_EQ(1, info.localID);
    EXPECT_EQ(TestSerializedObjectOffset(file, 0), info.byteStart);
    // The first object sits right at the start of the data, so its stored start is 0 and the
    // parsed one equals the data offset.
    EXPECT_EQ(r.layout.dataOffset, info.byteStart);
    EXPECT_EQ(8, info.byteSize);
    EXPECT_EQ(4, info.classID);
    EXPECT_EQ(9, r.metadata.targetPlatform);
    ASSERT_EQ(1u, r.metadata.externals.size());
    EXPECT_EQ("library/kesto default resources", ToStdString(r.metadata.externals[0].path));
    EXPECT_EQ(7u, r.metadata.externals[0].guid[2]);
    EXPECT_EQ(3, r.metadata.externals[0].type);
}

// The objects are written with IDs 9 and 2 but must come out as 2 and 9, because FindObjectInfo
// needs a table sorted by local ID. The replacement of 1012 is checked in both fields: the second
// object has it only as type ID, the first is given it as class ID and is expected to show 1011 in
// both.
TEST(SerializedFileFormat, ClassAndTypeID1012AreReadAs1011AndTableIsSorted)
{
    TestSerializedFile file = OneObjectFile();
    file.objects[0].localID = 9;
    file.objects[0].classID = 1012;
    TestSerializedObject second;
    second.localID = 2;
    second.classID = 4;
    second.typeID = 1012;
    file.objects.push_back(second);
    OpenResult r = Open(BuildTestSerializedFile(file));
    ASSERT_TRUE(r.opened);
    ASSERT_EQ(2u, r.metadata.objects.size());
    EXPECT_EQ(2, r.metadata.objects[0].localID);
    EXPECT_EQ(1011, r.metadata.objects[0].typeID);
    EXPECT_EQ(9, r.metadata.objects[1].localID);
    EXPECT_EQ(1011, r.metadata.objects[1].classID);
    EXPECT_EQ(1011, r.metadata.objects[1].typeID);
    EXPECT_NE(nullptr, FindObjectInfo(r.metadata.objects, 9));
    EXPECT_EQ(nullptr, FindObjectInfo(r.metadata.objects, 5));
}

// The hint may only speed up the search, never change its answer. With a hint of 2, the entry
// there does have ID 4, but index 1 has it too, so the result must be index 1 and the new hint 2.
TEST(SerializedFileFormat, AHintedSearchFindsWhatTheSearchFinds)
{
    // Local IDs 2, 4, 4 (a damaged file may repeat one), 7.
    dynamic_array<ObjectInfo> table;
    for (int32_t id : { 2, 4, 4, 7 })
    {
        ObjectInfo info = {};
        info.localID = id;
        table.push_back(info);
    }
    struct Case
    {
        int32_t localID;
        size_t hint;
        int expectedIndex; // -1: absent
        size_t expectedHint;
    };
    const Case cases[] = {
        { 2, 0, 0, 1 },   // the hint is right
        { 4, 1, 1, 2 },
        { 7, 0, 3, 4 },   // the hint is wrong: searched
        { 4, 2, 1, 2 },   // the hint names the second of two equal IDs: the first is found
        { 7, 99, 3, 4 },  // a hint past the end
        { 5, 1, -1, 1 },  // absent: the hint stays
    };
    for (const Case& c : cases)
    {
        // A copy, because the search writes the index after the found entry back into its
        // argument.
        size_t hint = c.hint;
        const ObjectInfo* found = FindObjectInfo(static_cast<const dynamic_array<ObjectInfo>&>(table), c.localID, hint);
        EXPECT_EQ(c.expectedIndex, found != nullptr ? int(found - table.begin()) : -1) << c.localID << " hint " << c.hint;
        EXPECT_EQ(c.expectedHint, hint) << c.localID << " hint " << c.hint;
    }
}

TEST(SerializedFileFormat, LongIDsUseTheLowWordInEitherByteOrder)
{
    for (bool bigEndian : { false, true })
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        TestSerializedFile file = OneObjectFile();
        file.bigEndian = bigEndian;
        file.longIDFlag = 1;
        // The 64-bit ID is 0x100000005: high word 1, low word 5. Little-endian files store the low
        // word first and big-endian files the high word first, so a reader that simply took the
        // first four bytes would get 1 in the big-endian case.
        file.objects[0].localID = (int64_t(1) << 32) | 5;
        OpenResult r = Open(BuildTestSerializedFile(file));
        ASSERT_TRUE(r.opened);
        EXPECT_EQ(bigEndian, r.bigEndian);
        EXPECT_TRUE(r.metadata.longIDs);
        ASSERT_EQ(1u, r.metadata.objects.size());
        EXPECT_EQ(5, r.metadata.objects[0].localID);
        // Shows that both words of the ID were consumed; otherwise the fields after it would be
        // read from the wrong place.
        EXPECT_EQ(4, r.metadata.objects[0].classID);
    }
}

TEST(SerializedFileFormat, EmbeddedFileAtABaseOffset)
{
    // Filler that isn't zero, so reading at base offset 0 meets header words of 0xEEEEEEEE.
    std::vector<uint8_t> image(100, 0xEE);
    std::vector<uint8_t> file = BuildTestSerializedFile(OneObjectFile());
    image.insert(image.end(), file.begin(), file.end());
    OpenResult r = Open(image, 0, 100);
    ASSERT_TRUE(r.opened);
    // The metadata offset counts from the start of the source, here 100 + 20 = 120, while the
    // layout's data offset is relative to the base.
    EXPECT_EQ(100u + kSerializedFileHeaderSize, r.layout.metadataOffset);
    // Header at the wrong place: not a serialized file.
    EXPECT_FALSE(Open(image, 0, 0).opened);
    // A base offset that leaves less than a header.
    EXPECT_FALSE(Open(image, 0, image.size() - 19).opened);
}

TEST(SerializedFileFormat, OldLayoutKeepsObjectRangesBeforeTheMetadata)
{
    TestSerializedFile file = OneObjectFile();
    file.version = 8;
    OpenResult r = Open(BuildTestSerializedFile(file));
    ASSERT_TRUE(r.opened);
    // With a data offset of 0, the starts stored in the object table already count from the start
    // of the file.
    EXPECT_EQ(0u, r.layout.dataOffset);
    EXPECT_EQ(TestSerializedObjectOffset(file, 0), r.metadata.objects[0].byteStart);

    // An object reaching into the trailing metadata is refused.
    file.objects[0].byteSize = 8 + 8;
    EXPECT_FALSE(Open(BuildTestSerializedFile(file)).opened);
}

// The external entry lacks the asset path in both versions and the GUID in version 4. A reader
// that expected either would consume bytes of the path, which is why comparing the path is enough.
TEST(SerializedFileFormat, VersionFiveHasNoAssetPathsAndVersionFourNoGuids)
{
    for (uint32_t version : { 4u, 5u })
    {
        SCOPED_TRACE(version);
        TestSerializedFile file = OneObjectFile();
        file.version = version;
        TestExternalReference ext;
        ext.assetPath = "ignored";
        ext.path = "sharedassets0.assets";
        file.externals.push_back(ext);
        // The option lets these files open without a matching engine version, as in the version 6
        // variants.
        OpenResult r = Open(BuildTestSerializedFile(file), kSerializedFileBuiltinResources);
        ASSERT_TRUE(r.opened);
        ASSERT_EQ(1u, r.metadata.externals.size());
        EXPECT_EQ("sharedassets0.assets", ToStdString(r.metadata.externals[0].path));
    }
}

// Accepted are exactly 1.0.0 or a text whose last two characters are a line break and 1. Anything
// after the 1 spoils it, a carriage return doesn't count as the line break, and a lone 1 is too
// short.
TEST(SerializedFileFormat, CompatibleEngineVersions)
{
    struct Case { const char* text; bool ok; };
    const Case cases[] = {
        { "1.0.0", true }, { "1.0.0 ", false }, { "", false }, { "x\n1", true }, { "\n1", true },
        { "x\n1\n", false }, { "x\n12", false }, { "x\r1", false }, { "1", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ok, IsCompatibleEngineVersion(c.text, strlen(c.text))) << c.text;
}
} // namespace
