/*
 * Runs CheckFontTables over an installed font, over damaged copies of it and over a directory
 * built by hand, and compares the fault, tag and end it reports with what the damage should give.
 * The helpers load DejaVu Sans, find a record in its directory, and cut, flip or wrap the bytes
 * without touching the original. A second test feeds the check the fonts fontconfig lists, so that
 * it does not refuse undamaged files. Both tests need fonts installed on the machine and fail
 * without them.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Filters/Misc/FontFileTables.h"
#include "Runtime/Filters/Misc/GetFonts.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// Gives no bytes when the font is not listed. The name must follow a '/', so "MyDejaVuSans.ttf"
// does not stand in for "DejaVuSans.ttf"; the size test comes first so that the index of that '/'
// cannot run below zero.
Bytes InstalledFont(const char* fileName)
{
    dynamic_array<EngineString> paths;
    GetFontFilePaths(paths);
    for (const EngineString& path : paths)
    {
        const std::string p(path.c_str());
        if (p.size() > strlen(fileName) && p.compare(p.size() - strlen(fileName), std::string::npos, fileName) == 0 &&
            p[p.size() - strlen(fileName) - 1] == '/')
        {
            std::ifstream in(p, std::ios::binary);
            return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return Bytes();
}

// Font files store numbers with the high byte first. There is no bounds check: four bytes must
// exist from the given place on.
uint32_t Read32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void Write32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// The directory record of a table, or the file's size when the font has none.
size_t RecordOf(const Bytes& font, const char* tag)
{
    // The table count is the 16-bit number at byte 4. Records follow from byte 12, 16 bytes each:
    // tag at +0, checksum at +4, offset at +8, length at +12. The other helpers and the cases use
    // the same places.
    const size_t tables = size_t(font[4]) << 8 | font[5];
    for (size_t i = 0; i < tables; ++i)
        if (memcmp(&font[12 + 16 * i], tag, 4) == 0)
            return 12 + 16 * i;
    return font.size();
}

Bytes Cut(const Bytes& b, size_t size)
{
    return Bytes(b.begin(), b.begin() + long(size));
}

// The bytes come in by value, so the caller's font stays whole and one font can serve many cases.
Bytes Flipped(Bytes b, size_t at)
{
    b[at] ^= 0x10;
    return b;
}

// A collection of two fonts that are one font: both entries name it, and they share its tables.
Bytes Collection(const Bytes& font)
{
    // 12 bytes of header and two 4-byte offsets make 20, which is also where the one font begins;
    // both offsets therefore hold 20.
    const size_t header = 20;
    Bytes out(header);
    // Copied by length because the text holds zero bytes, at which a string function would stop.
    // The last four bytes are the number of fonts, 2.
    memcpy(out.data(), "ttcf\x00\x01\x00\x00\x00\x00\x00\x02", 12);
    Write32(out, 12, header);
    Write32(out, 16, header);
    out.insert(out.end(), font.begin(), font.end());
    // Table offsets in a collection count from the start of the file, not of the font, so each one
    // grows by the 20 bytes put in front.
    const size_t tables = size_t(font[4]) << 8 | font[5];
    for (size_t i = 0; i < tables; ++i)
        Write32(out, header + 12 + 16 * i + 8, Read32(out, header + 12 + 16 * i + 8) + header);
    return out;
}

// A font whose directory names one block of bytes again and again, each time with its right sum.
Bytes LaidOver(int records, uint32_t blockSize)
{
    // The block size must be a multiple of 4, as the sum reads four bytes at a time and would
    // otherwise run past the end. With 64 records and 4096 bytes the file has 1036 + 4096 = 5132
    // bytes, while its directory claims 64 * 4096 = 262144.
    const size_t directory = 12 + 16 * size_t(records);
    Bytes out(directory + blockSize);
    Write32(out, 0, 0x00010000);
    out[4] = uint8_t(records >> 8);
    out[5] = uint8_t(records);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < blockSize; ++i)
        out[directory + i] = uint8_t(i * 13);
    for (uint32_t i = 0; i < blockSize; i += 4)
        sum += Read32(out, directory + i);
    for (int i = 0; i < records; ++i)
    {
        const size_t record = 12 + 16 * size_t(i);
        memcpy(&out[record], "dat0", 4);
        out[record + 3] = uint8_t('0' + i % 10);
        Write32(out, record + 4, sum);
        Write32(out, record + 8, uint32_t(directory));
        Write32(out, record + 12, blockSize);
    }
    return out;
}

const char* FaultName(FontTablesFault fault)
{
    switch (fault)
    {
    case kFontTablesWhole: return "whole";
    case kFontTablesNotAFont: return "not a font";
    case kFontTablesDirectoryCut: return "directory cut";
    case kFontTablesTableOutside: return "table outside";
    case kFontTablesTableChecksum: return "table checksum";
    case kFontTablesFontChecksum: return "font checksum";
    case kFontTablesOverlapping: return "overlapping";
    }
    return "?";
}
}

TEST(FontFileTables, AWholeFontPassesAndEveryDamageToItsTablesIsNamed)
{
    const Bytes font = InstalledFont("DejaVuSans.ttf");
    ASSERT_GT(font.size(), 100000u) << "fontconfig lists DejaVu Sans";
    const size_t glyf = RecordOf(font, "glyf"), name = RecordOf(font, "name");
    ASSERT_LT(glyf, font.size());
    ASSERT_LT(name, font.size());
    // A place halfway into the glyph table: its offset plus half its length.
    const size_t glyphs = Read32(font, glyf + 8) + Read32(font, glyf + 12) / 2;
    const Bytes collection = Collection(font);
    // A null tag means the tag is not compared, because which table is hit first depends on how
    // the installed font is laid out; an empty one demands that no table is named.
    struct Case
    {
        const char* name;
        Bytes bytes;
        FontTablesFault fault;
        const char* tag;
    };
    // Flips at name + 5 and name + 1 fall in the same record with different results. The first
    // changes the stored checksum, so the table no longer matches it. The second changes the tag,
    // leaving the table and its checksum in agreement, and just the sum over the whole font shows
    // it. Byte 7 lies between the table count and the records, in no table, so it too is left to
    // the font's sum. A cut at 100 bytes keeps five whole records (12 + 5 * 16 = 92).
    const Case cases[] = {
        { "the font", font, kFontTablesWhole, "" },
        { "cut to 99%", Cut(font, font.size() * 99 / 100), kFontTablesTableOutside, nullptr },
        { "cut to 90%", Cut(font, font.size() * 9 / 10), kFontTablesTableOutside, nullptr },
        { "cut inside its directory", Cut(font, 100), kFontTablesDirectoryCut, "" },
        { "cut to its first bytes", Cut(font, 6), kFontTablesDirectoryCut, "" },
        { "a bit flipped among its glyphs", Flipped(font, glyphs), kFontTablesTableChecksum, "glyf" },
        { "a bit flipped in a table's checksum", Flipped(font, name + 5), kFontTablesTableChecksum, "name" },
        { "a bit flipped in a table's tag", Flipped(font, name + 1), kFontTablesFontChecksum, "" },
        { "a bit flipped in the table count's neighbours", Flipped(font, 7), kFontTablesFontChecksum, "" },
        { "a collection sharing the font's tables", collection, kFontTablesWhole, "" },
        { "a collection with a flipped glyph", Flipped(collection, 20 + glyphs), kFontTablesTableChecksum, "glyf" },
        { "a collection cut short", Cut(collection, collection.size() / 2), kFontTablesTableOutside, nullptr },
        { "one block named over and over", LaidOver(64, 4096), kFontTablesOverlapping, nullptr },
        { "a picture", Bytes{ 0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R' }, kFontTablesNotAFont, "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FontTablesCheck check = CheckFontTables(c.bytes.data(), c.bytes.size());
        EXPECT_STREQ(FaultName(c.fault), FaultName(check.fault));
        if (c.tag != nullptr)
        {
            EXPECT_STREQ(c.tag, check.tag);
        }
        if (c.fault == kFontTablesTableOutside || c.fault == kFontTablesDirectoryCut)
        {
            EXPECT_GT(check.end, c.bytes.size()) << "it names where the bytes it lacks end";
        }
    }
    EXPECT_STREQ("not a font", FaultName(CheckFontTables(nullptr, 0).fault));
}

// Every font the system lists that is a TrueType or OpenType file passes: the check refuses
// damage, not the fonts people have.
TEST(FontFileTables, TheInstalledFontsPass)
{
    dynamic_array<EngineString> paths;
    GetFontFilePaths(paths);
    int checked = 0;
    for (const EngineString& path : paths)
    {
        std::ifstream in(path.c_str(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const FontTablesCheck check = CheckFontTables(bytes.data(), bytes.size());
        // Fontconfig may list fonts of other formats, which the check does not judge.
        if (check.fault == kFontTablesNotAFont)
            continue;
        EXPECT_STREQ("whole", FaultName(check.fault)) << path.c_str() << " " << check.tag;
        ++checked;
    }
    // Without this the test would pass on a machine where no file was checked.
    EXPECT_GT(checked, 0);
}
