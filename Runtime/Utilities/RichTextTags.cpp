#include "Runtime/Utilities/RichTextTags.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Runtime/Utilities/Word.h"

namespace
{
    // Tags first (with their kind bits), then the quad's attributes.
    const char* const kNames[] = { "b", "i", "color", "size", "material", "quad", "x", "y", "width", "height" };
    enum { kNameCount = 10, kTagNameCount = 6, kQuadName = 5 };
    const int kKindBits[kTagNameCount] = { kFormatBold, kFormatItalic, kFormatColor, kFormatSize, kFormatMaterial, kFormatImage };

    struct NamedColor
    {
        const char* name;
        uint8_t r, g, b, a;
    };
    const NamedColor kColors[] = {
        { "red", 0xff, 0x00, 0x00, 0xff }, { "cyan", 0x00, 0xff, 0xff, 0xff }, { "blue", 0x00, 0x00, 0xff, 0xff },
        { "darkblue", 0x00, 0x00, 0xa0, 0xff }, { "lightblue", 0xad, 0xd8, 0xe6, 0xff }, { "purple", 0x80, 0x00, 0x80, 0xff },
        { "yellow", 0xff, 0xff, 0x00, 0xff }, { "lime", 0x00, 0xff, 0x00, 0xff }, { "fuchsia", 0xff, 0x00, 0xff, 0xff },
        { "white", 0xff, 0xff, 0xff, 0xff }, { "silver", 0xc0, 0xc0, 0xc0, 0xff }, { "grey", 0x80, 0x80, 0x80, 0xff },
        { "black", 0x00, 0x00, 0x00, 0xff }, { "orange", 0xff, 0xa5, 0x00, 0xff }, { "brown", 0xa5, 0x2a, 0x2a, 0xff },
        { "maroon", 0x80, 0x00, 0x00, 0xff }, { "green", 0x00, 0x80, 0x00, 0xff }, { "olive", 0x80, 0x80, 0x00, 0xff },
        { "navy", 0x00, 0x00, 0x80, 0xff }, { "teal", 0x00, 0x80, 0x80, 0xff }, { "aqua", 0x00, 0xff, 0xff, 0xff },
        { "magenta", 0xff, 0x00, 0xff, 0xff },
    };

    // Only the low 8 bits take part in name comparisons, A to Z lowered.
    char LowerUnit(uint16_t unit)
    {
        char c = char(unit & 0xff);
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }

    struct Parser
    {
        const uint16_t* text;
        int length;

        bool At(int p, char c) const { return p >= 0 && p < length && text[p] == uint16_t(uint8_t(c)); }

        // The name at p followed by one of the allowed units; p moves to that unit.
        bool MatchName(int& p, int name, bool allowValue, bool allowSpace) const
        {
            const char* n = kNames[name];
            const int count = int(strlen(n));
            if (p + count >= length)
                return false;
            for (int k = 0; k < count; ++k)
                if (LowerUnit(text[p + k]) != n[k])
                    return false;
            const int after = p + count;
            if (!(At(after, '>') || (allowValue && At(after, '=')) || (allowSpace && At(after, ' '))))
                return false;
            p = after;
            return true;
        }

        // The tag's name index, or -1; p moves to the unit after the name.
        int ParseTag(int& p, bool& closing) const
        {
            if (!At(p, '<') || p + 1 >= length)
                return -1;
            closing = At(p + 1, '/');
            int q = p + (closing ? 2 : 1);
            for (int name = 0; name < kNameCount; ++name)
                if (MatchName(q, name, !closing, name == kQuadName))
                {
                    p = q;
                    return name;
                }
            return -1;
        }

        std::string ParseValue(int& p, bool stopAtSpace) const
        {
            std::string value;
            if (!At(p, '='))
                return value;
            ++p;
            while (p < length && !At(p, '>') && !(stopAtSpace && At(p, ' ')))
                value += char(text[p++] & 0xff);
            if (value.size() >= 3 && value.front() == value.back())
                value = value.substr(1, value.size() - 2);
            return value;
        }

        void ParseQuadAttributes(int& p, TextFormatChange& change) const
        {
            while (p < length && !At(p, '>'))
            {
                int name = 0;
                int q = p;
                for (; name < kNameCount; ++name)
                {
                    q = p;
                    if (MatchName(q, name, true, false) && At(q, '='))
                        break;
                }
                if (name == kNameCount)
                {
                    ++p;
                    continue;
                }
                p = q;
                const std::string value = ParseValue(p, true);
                switch (name)
                {
                case 2: change.flags |= kFormatColor; change.format.color = ParseColor(value); break;
                case 3: change.flags |= kFormatSize; change.format.size = atoi(value.c_str()); break;
                case 4: change.flags |= kFormatMaterial; change.format.material = atoi(value.c_str()); break;
                case 6: change.format.imageRect.x = ParseFloat(value); break;
                case 7: change.format.imageRect.y = ParseFloat(value); break;
                case 8: change.format.imageRect.width = ParseFloat(value); break;
                case 9: change.format.imageRect.height = ParseFloat(value); break;
                default: break;
                }
            }
        }

        static float ParseFloat(const std::string& value)
        {
            float f = 0.0f;
            sscanf(value.c_str(), "%f", &f);
            return f;
        }

        static ColorRGBA32 ParseColor(std::string value)
        {
            ColorRGBA32 color(255, 255, 255, 255);
            if (!value.empty() && value[0] == '#')
            {
                if (value.size() == 4 || value.size() == 5)
                {
                    std::string wide("#");
                    for (size_t k = 1; k < value.size(); ++k)
                        wide.append(2, value[k]);
                    value = wide;
                }
                if (value.size() != 7 && value.size() != 9)
                    return color;
                uint8_t bytes[4] = { 255, 255, 255, 255 };
                HexStringToBytes(value.c_str() + 1, (value.size() - 1) / 2, bytes);
                return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
            }
            for (const NamedColor& named : kColors)
                if (strcasecmp(named.name, value.c_str()) == 0)
                    return ColorRGBA32(named.r, named.g, named.b, named.a);
            return color;
        }
    };

    bool TagsNest(const dynamic_array<TextFormatChange>& formats)
    {
        dynamic_array<int> stack(kMemTempAlloc);
        for (const TextFormatChange& change : formats)
        {
            if ((change.flags & kFormatPop) == 0)
            {
                stack.push_back(change.flags);
                continue;
            }
            if (stack.empty() || stack.back() != (change.flags & ~kFormatPop))
                return false;
            stack.pop_back();
        }
        return stack.empty();
    }
}

void ParseRichTextTags(const uint16_t* text, int length, dynamic_array<TextFormatChange>& formats)
{
    if (text == nullptr || length <= 0)
        return;
    const Parser parser = { text, length };
    for (int a = 0; a < length;)
    {
        int p = a;
        bool closing = false;
        const int name = parser.ParseTag(p, closing);
        if (name < 0)
        {
            ++a;
            continue;
        }
        TextFormatChange change;
        change.startPosition = a;
        const int kind = name < kTagNameCount ? kKindBits[name] : 0;
        change.flags = closing ? (kFormatPop | kind) : kind;
        if (!closing)
        {
            if (name == 2)
                change.format.color = Parser::ParseColor(parser.ParseValue(p, false));
            else if (name == 3)
                change.format.size = atoi(parser.ParseValue(p, false).c_str());
            else if (name == 4)
                change.format.material = atoi(parser.ParseValue(p, false).c_str());
            else if (name == kQuadName)
                parser.ParseQuadAttributes(p, change);
        }
        change.skipCharacters = p - a + 1;
        formats.push_back(change);
        if (name == kQuadName && !closing)
        {
            TextFormatChange close = change;
            close.flags |= kFormatPop;
            close.skipCharacters = 0;
            formats.push_back(close);
        }
        a = p + 1;
    }
    if (!TagsNest(formats))
        formats.clear();
}
