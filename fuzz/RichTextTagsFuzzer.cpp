// max_len: 1024
// Rich-text markup in displayed text (script strings, downloaded text): the tags parsed, and
// every record kept must lie inside the text and nest.
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/Utilities/RichTextTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bytes as code units, pairs of bytes above 0x7f as one wide unit.
    std::vector<uint16_t> units;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] < 0x80 || i + 1 == size)
            units.push_back(data[i]);
        else
        {
            units.push_back(uint16_t(data[i] << 8 | data[i + 1]));
            ++i;
        }
    }
    dynamic_array<TextFormatChange> formats;
    ParseRichTextTags(units.data(), int(units.size()), formats);
    int depth = 0;
    for (const TextFormatChange& change : formats)
    {
        depth += (change.flags & kFormatPop) ? -1 : 1;
        if (change.startPosition < 0 || change.startPosition >= int(units.size()) || change.skipCharacters < 0 || depth < 0)
        {
            fprintf(stderr, "a tag record outside the text or out of order\n");
            abort();
        }
    }
    if (depth != 0)
        abort();
    return 0;
}
