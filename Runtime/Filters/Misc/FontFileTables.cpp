#include "Runtime/Filters/Misc/FontFileTables.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    uint32_t BigEndian32(const uint8_t* p)
    {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    // The sum of the bytes as big-endian 32-bit words, the last one padded with zeros.
    uint32_t Checksum(const uint8_t* p, uint64_t length)
    {
        uint32_t sum = 0;
        uint64_t i = 0;
        for (; i + 4 <= length; i += 4)
            sum += BigEndian32(p + i);
        uint8_t last[4] = {};
        memcpy(last, p + i, size_t(length - i));
        return sum + BigEndian32(last);
    }

    bool IsFontVersion(uint32_t version)
    {
        return version == 0x00010000u || version == 0x4F54544Fu /* OTTO */ || version == 0x74727565u /* true */ ||
            version == 0x74797031u /* typ1 */;
    }

    void SetTag(FontTablesCheck& check, const uint8_t* tag)
    {
        for (int i = 0; i < 4; ++i)
            check.tag[i] = tag[i] >= 32 && tag[i] < 127 ? char(tag[i]) : '?';
        check.tag[4] = 0;
    }

    // The tables checked so far, by place: the fonts of a collection share them. The bytes summed
    // are held to a few times the file, so that tables laid over one another cannot make the
    // check run for long.
    struct TableChecker
    {
        const uint8_t* data;
        uint64_t size;
        uint64_t budget;
        dynamic_array<uint64_t> checked = dynamic_array<uint64_t>(kMemTempAlloc); // start << 32 | length, sorted

        bool WasChecked(uint64_t key) const
        {
            const uint64_t* found = std::lower_bound(checked.begin(), checked.end(), key);
            return found != checked.end() && *found == key;
        }

        // Spends part of the budget; false when it is spent.
        bool Spend(uint64_t bytes)
        {
            if (bytes > budget)
                return false;
            budget -= bytes;
            return true;
        }
    };

    // One font's directory at the offset; the whole font's checksum only for a single font (the
    // fonts of a collection share tables, and their adjustments are rarely made again).
    FontTablesCheck CheckFont(TableChecker& checker, uint64_t offset, bool single)
    {
        const uint8_t* data = checker.data;
        const uint64_t size = checker.size;
        FontTablesCheck check;
        if (offset + 12 > size)
        {
            check.fault = kFontTablesDirectoryCut;
            check.end = offset + 12;
            return check;
        }
        const uint8_t* font = data + offset;
        if (!IsFontVersion(BigEndian32(font)))
        {
            check.fault = kFontTablesNotAFont;
            return check;
        }
        const uint32_t tables = uint32_t(font[4]) << 8 | font[5];
        const uint64_t directoryEnd = offset + 12 + 16 * uint64_t(tables);
        if (directoryEnd > size)
        {
            check.fault = kFontTablesDirectoryCut;
            check.end = directoryEnd;
            return check;
        }
        if (!checker.Spend(12 + 16 * uint64_t(tables)))
        {
            check.fault = kFontTablesOverlapping;
            return check;
        }
        // Tables of this font, added to the ones checked once the font is done.
        dynamic_array<uint64_t> added(kMemTempAlloc);
        uint32_t fontSum = Checksum(font, 12 + 16 * uint64_t(tables));
        uint32_t adjustment = 0;
        bool haveHead = false;
        for (uint32_t i = 0; i < tables; ++i)
        {
            const uint8_t* record = font + 12 + 16 * i;
            const uint32_t stored = BigEndian32(record + 4);
            const uint64_t start = BigEndian32(record + 8), length = BigEndian32(record + 12);
            if (start + length > size)
            {
                check.fault = kFontTablesTableOutside;
                check.end = start + length;
                SetTag(check, record);
                return check;
            }
            const bool head = memcmp(record, "head", 4) == 0 && length >= 12;
            if (head)
            {
                adjustment = BigEndian32(data + start + 8);
                haveHead = true;
            }
            const uint64_t key = start << 32 | length;
            if (!single && !head && checker.WasChecked(key))
            {
                fontSum += stored;
                continue;
            }
            if (!checker.Spend(length))
            {
                check.fault = kFontTablesOverlapping;
                SetTag(check, record);
                return check;
            }
            uint32_t sum = Checksum(data + start, length);
            // The head table's own sum is made with its adjustment taken as 0.
            if (head)
                sum -= adjustment;
            if (sum != stored)
            {
                check.fault = kFontTablesTableChecksum;
                check.end = start + length;
                SetTag(check, record);
                return check;
            }
            if (!single && !head)
                added.push_back(key);
            fontSum += sum;
        }
        if (!added.empty())
        {
            for (uint64_t key : added)
                checker.checked.push_back(key);
            std::sort(checker.checked.begin(), checker.checked.end());
        }
        if (single && haveHead && uint32_t(0xB1B0AFBAu - fontSum) != adjustment)
            check.fault = kFontTablesFontChecksum;
        return check;
    }
}

FontTablesCheck CheckFontTables(const uint8_t* data, size_t size)
{
    FontTablesCheck check;
    if (data == nullptr || size < 12)
    {
        const bool fontHead = data != nullptr && size >= 4 && (IsFontVersion(BigEndian32(data)) || memcmp(data, "ttcf", 4) == 0);
        check.fault = fontHead ? kFontTablesDirectoryCut : kFontTablesNotAFont;
        check.end = 12;
        return check;
    }
    TableChecker checker{ data, size, 2 * uint64_t(size) + 65536 };
    if (memcmp(data, "ttcf", 4) != 0)
        return CheckFont(checker, 0, true);
    const uint64_t fonts = BigEndian32(data + 8);
    if (fonts == 0 || 12 + 4 * fonts > size)
    {
        check.fault = fonts == 0 ? kFontTablesNotAFont : kFontTablesDirectoryCut;
        check.end = 12 + 4 * fonts;
        return check;
    }
    for (uint64_t i = 0; i < fonts; ++i)
    {
        check = CheckFont(checker, BigEndian32(data + 12 + 4 * i), false);
        if (check.fault != kFontTablesWhole)
            return check;
    }
    return check;
}
