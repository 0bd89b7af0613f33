/*
 * Converts XML property-list text to a PlatformValue tree and back. Reading runs through a
 * single-use recursive reader that moves one byte position forward; a failing step stores a
 * message and returns false, and the outermost call adds the position to it. Writing recurses over
 * the tree and appends tab-indented lines to one string. The file loader caps the size, passes the
 * bytes to the same parser and puts the path in front of its message. Escapes, number forms and
 * the date layout are shared by both halves, so change them together.
 */
#include "Platform/Shell/PropertyList.h"
#include "Platform/Shell/TextEncoding.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
    // Bounds the recursion in ReadValue, so deeply nested input ends in an error instead of
    // exhausting the stack. The root is depth 0, so 129 nested containers pass and the 130th
    // element is refused.
    const int kMaxDepth = 128;
    // Seconds between 1970-01-01 and 2001-01-01.
    const double kReferenceDateOffset = 978307200.0;

    // Reads one document in one pass. The position is not reset, so make a new reader for another
    // text.
    class PlistReader
    {
    public:
        // Keeps a reference and no copy; the text must outlive the reader.
        explicit PlistReader(const std::string& text) : m_Text(text) {}

        // Accepts exactly one value inside <plist>. On failure out may already hold part of a
        // tree, which is why ParsePropertyList passes a local.
        bool Parse(PlatformValue& out, std::string& error)
        {
            if (!SkipMisc())
                return Fail(error);
            std::string name;
            bool empty;
            // Whatever goes wrong in the first tag, the message becomes the one below. Empty input
            // lands here too, since SkipMisc succeeds at the end of the text.
            if (!ReadOpenTag(name, empty) || name != "plist")
            {
                m_Error = "no <plist> element";
                return Fail(error);
            }
            if (empty)
            {
                m_Error = "empty <plist> element";
                return Fail(error);
            }
            // The chain follows document order and stops at the first failure, so m_Error and
            // m_Pos still describe that step. An empty <plist></plist> fails in ReadValue, which
            // finds '/' where a name must start.
            if (!SkipMisc() || !ReadValue(out, 0) || !SkipMisc() || !ReadCloseTag("plist") || !SkipMisc())
                return Fail(error);
            // SkipMisc has passed trailing blanks and comments, so anything left is a second root
            // or stray text.
            if (m_Pos != m_Text.size())
            {
                m_Error = "content after </plist>";
                return Fail(error);
            }
            return true;
        }

    private:
        // Returns false so that callers can report and leave in one statement. The byte is where
        // reading stopped, which can lie past the fault: a bad <integer> is noticed after its
        // closing tag was read.
        bool Fail(std::string& error)
        {
            char where[48];
            snprintf(where, sizeof(where), " (at byte %zu)", m_Pos);
            error = (m_Error.empty() ? std::string("malformed property list") : m_Error) + where;
            return false;
        }

        bool AtEnd() const { return m_Pos >= m_Text.size(); }
        // compare clips at the end of the text, so a short remainder simply does not match. It
        // throws when m_Pos is beyond the size, so no step may move the position past the end.
        bool StartsWith(const char* s) const { return m_Text.compare(m_Pos, strlen(s), s) == 0; }

        void SkipSpace()
        {
            while (!AtEnd() && (m_Text[m_Pos] == ' ' || m_Text[m_Pos] == '\t' || m_Text[m_Pos] == '\n' || m_Text[m_Pos] == '\r'))
                ++m_Pos;
        }

        // Blanks, comments, the XML declaration and the document type.
        bool SkipMisc()
        {
            for (;;)
            {
                SkipSpace();
                const char* end = nullptr;
                // The comment test must come before the plain "<!" test: a comment may contain
                // '>', and the shorter rule would end it there.
                if (StartsWith("<?"))
                    end = "?>";
                else if (StartsWith("<!--"))
                    end = "-->";
                else if (StartsWith("<!"))
                    end = ">";
                // Also reached at the end of the text, so true does not promise that an element
                // follows.
                if (end == nullptr)
                    return true;
                size_t close = m_Text.find(end, m_Pos + 2);
                if (close == std::string::npos)
                {
                    m_Error = "unterminated markup";
                    return false;
                }
                // Lands just behind the terminator and loops, since blanks and further markup may
                // follow in any order.
                m_Pos = close + strlen(end);
            }
        }

        bool ReadName(std::string& name)
        {
            size_t start = m_Pos;
            // The cast matters because isalnum is undefined for negative values, which bytes above
            // 127 have where char is signed. The name ends at the first other byte, so "string/>"
            // yields "string".
            while (!AtEnd() && (isalnum((unsigned char)m_Text[m_Pos]) || m_Text[m_Pos] == '_' || m_Text[m_Pos] == '-' || m_Text[m_Pos] == ':' || m_Text[m_Pos] == '.'))
                ++m_Pos;
            name.assign(m_Text, start, m_Pos - start);
            if (name.empty())
            {
                m_Error = "missing element name";
                return false;
            }
            return true;
        }

        // "<name attr='...'>" or "<name/>"; attributes are skipped.
        bool ReadOpenTag(std::string& name, bool& empty)
        {
            if (AtEnd() || m_Text[m_Pos] != '<')
            {
                m_Error = "expected an element";
                return false;
            }
            ++m_Pos;
            if (!ReadName(name))
                return false;
            while (!AtEnd())
            {
                char c = m_Text[m_Pos];
                // A quoted attribute value is jumped over as a whole, so a '>' or "/>" inside it
                // does not end the tag.
                if (c == '"' || c == '\'')
                {
                    size_t close = m_Text.find(c, m_Pos + 1);
                    if (close == std::string::npos)
                        break;
                    m_Pos = close + 1;
                    continue;
                }
                if (c == '>')
                {
                    ++m_Pos;
                    empty = false;
                    return true;
                }
                // The bounds test comes first because '/' may be the last byte of the text.
                if (c == '/' && m_Pos + 1 < m_Text.size() && m_Text[m_Pos + 1] == '>')
                {
                    m_Pos += 2;
                    empty = true;
                    return true;
                }
                // A '<' outside quotes means the tag was never closed. Stopping here names this
                // tag in the error instead of swallowing the next one.
                if (c == '<')
                    break;
                ++m_Pos;
            }
            m_Error = "unterminated tag <" + name + ">";
            return false;
        }

        // Matches the name as a prefix and then demands '>' after optional blanks. With name
        // "dict", "</dict >" passes, while "</dictionary>" stops at the 'i' and fails.
        bool ReadCloseTag(const char* name)
        {
            std::string expected = std::string("</") + name;
            if (!StartsWith(expected.c_str()))
            {
                m_Error = std::string("expected </") + name + ">";
                return false;
            }
            m_Pos += expected.size();
            SkipSpace();
            if (AtEnd() || m_Text[m_Pos] != '>')
            {
                m_Error = std::string("unterminated </") + name + ">";
                return false;
            }
            ++m_Pos;
            return true;
        }

        // Character data up to the next tag, with entities decoded. Comments are skipped, CDATA kept.
        bool ReadText(std::string& out)
        {
            out.clear();
            while (!AtEnd())
            {
                char c = m_Text[m_Pos];
                if (c == '<')
                {
                    if (StartsWith("<!--"))
                    {
                        size_t close = m_Text.find("-->", m_Pos + 4);
                        // Leaving the loop here reaches the end-of-text error below it, as an
                        // unclosed CDATA section does.
                        if (close == std::string::npos)
                            break;
                        m_Pos = close + 3;
                        continue;
                    }
                    if (StartsWith("<![CDATA["))
                    {
                        size_t close = m_Text.find("]]>", m_Pos + 9);
                        if (close == std::string::npos)
                            break;
                        // Nine is the length of "<![CDATA[". The content is copied raw, so an '&'
                        // in it stays an '&'. With the section at byte 0 and "]]>" found at byte
                        // 12, three characters are copied.
                        out.append(m_Text, m_Pos + 9, close - m_Pos - 9);
                        m_Pos = close + 3;
                        continue;
                    }
                    // Stops on the '<' without consuming it, so the caller's ReadCloseTag sees it.
                    // A child element inside a <string> therefore fails there, as it is not the
                    // expected closing tag.
                    return true;
                }
                if (c != '&')
                {
                    out += c;
                    ++m_Pos;
                    continue;
                }
                size_t semi = m_Text.find(';', m_Pos);
                // At most 11 characters may stand between '&' and ';'. This keeps a stray '&' from
                // pairing with a distant ';', and still leaves room for the longest code point,
                // "#x10FFFF", at 8 characters.
                if (semi == std::string::npos || semi - m_Pos > 12)
                {
                    m_Error = "bad entity";
                    return false;
                }
                std::string entity = m_Text.substr(m_Pos + 1, semi - m_Pos - 1);
                m_Pos = semi + 1;
                if (entity == "amp") out += '&';
                else if (entity == "lt") out += '<';
                else if (entity == "gt") out += '>';
                else if (entity == "quot") out += '"';
                else if (entity == "apos") out += '\'';
                else if (entity.size() > 1 && entity[0] == '#')
                {
                    // "&#x41;" skips two characters and reads 41 in base 16, giving 'A'; "&#66;"
                    // skips one and reads 66 in base 10, giving 'B'.
                    bool hex = entity[1] == 'x' || entity[1] == 'X';
                    const char* digits = entity.c_str() + (hex ? 2 : 1);
                    char* end = nullptr;
                    errno = 0;
                    unsigned long cp = strtoul(digits, &end, hex ? 16 : 10);
                    // Refuses missing digits, trailing characters, overflow, zero, values past the
                    // last Unicode code point and surrogates, which have no valid UTF-8 form.
                    // errno is cleared beforehand because strtoul sets it only on failure.
                    if (*digits == '\0' || *end != '\0' || errno != 0 || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    {
                        m_Error = "bad character reference";
                        return false;
                    }
                    AppendUTF8(out, cp);
                }
                else
                {
                    m_Error = "unknown entity &" + entity + ";";
                    return false;
                }
            }
            m_Error = "unexpected end of text";
            return false;
        }

        // Reads a leaf element's text together with its closing tag. <string/> and
        // <string></string> both give an empty text.
        bool ReadSimple(const std::string& name, bool empty, std::string& text)
        {
            text.clear();
            if (empty)
                return true;
            return ReadText(text) && ReadCloseTag(name.c_str());
        }

        // Shifts six bits in per digit and takes a byte out whenever eight are there. For "AQI="
        // the digits are 0, 16 and 8: after 16 there are 12 bits, giving byte 1 with 4 left; after
        // 8 there are 10 bits, giving byte 2 with 2 left, which are dropped. Bytes are appended,
        // so the caller passes an empty vector.
        static bool DecodeBase64(const std::string& text, std::vector<std::uint8_t>& out)
        {
            unsigned value = 0;
            int bits = 0;
            bool padding = false;
            for (char c : text)
            {
                int digit;
                if (c >= 'A' && c <= 'Z') digit = c - 'A';
                else if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
                else if (c >= '0' && c <= '9') digit = c - '0' + 52;
                else if (c == '+') digit = 62;
                else if (c == '/') digit = 63;
                else if (c == '=') { padding = true; continue; }
                else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
                else return false;
                // Once '=' was seen only blanks and more '=' may follow.
                if (padding)
                    return false;
                value = (value << 6) | (unsigned)digit;
                bits += 6;
                if (bits >= 8)
                {
                    bits -= 8;
                    out.push_back((std::uint8_t)(value >> bits));
                    // Keeps just the bits not yet written out, so value stays small however long
                    // the input is.
                    value &= (1u << bits) - 1;
                }
            }
            return true;
        }

        static bool ParseDate(const std::string& text, double& out)
        {
            int y, mo, d, h, mi, s;
            char z = 0;
            // Seven conversions mean that the character after the seconds was present too; it must
            // be 'Z', so local times and numeric offsets are refused.
            if (sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 || z != 'Z')
                return false;
            // %2d also accepts a minus sign, hence the tests for negative values. Second 60 is let
            // through for leap seconds, and timegm carries it into the next minute.
            if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0)
                return false;
            tm t {};
            // tm counts years from 1900 and months from 0.
            t.tm_year = y - 1900;
            t.tm_mon = mo - 1;
            t.tm_mday = d;
            t.tm_hour = h;
            t.tm_min = mi;
            t.tm_sec = s;
            // timegm reads the fields as UTC whatever the local time zone, unlike mktime.
            // "2001-01-01T01:00:00Z" gives 978310800 - 978307200 = 3600.
            out = (double)timegm(&t) - kReferenceDateOffset;
            return true;
        }

        // Reads one element and, for containers, calls itself with depth + 1 for the children. The
        // position must already be on '<', so callers run SkipMisc first. out is assigned before a
        // container's children are read, so a failure can leave it half filled.
        bool ReadValue(PlatformValue& out, int depth)
        {
            if (depth > kMaxDepth)
            {
                m_Error = "property list nested too deeply";
                return false;
            }
            std::string name;
            bool empty = false;
            if (!ReadOpenTag(name, empty))
                return false;
            std::string text;
            if (name == "dict")
            {
                out = PlatformValue::MakeDictionary();
                if (empty)
                    return true;
                // Entries go straight into the container held by out, so out must not be
                // reassigned while this loop runs.
                PlatformValue::Dictionary& dict = out.GetDictionary();
                for (;;)
                {
                    if (!SkipMisc())
                        return false;
                    // Any closing tag ends the loop; ReadCloseTag then checks that it is the right
                    // one.
                    if (StartsWith("</"))
                        return ReadCloseTag("dict");
                    std::string keyTag;
                    bool keyEmpty = false;
                    if (!ReadOpenTag(keyTag, keyEmpty))
                        return false;
                    if (keyTag != "key")
                    {
                        m_Error = "expected <key> in <dict>, found <" + keyTag + ">";
                        return false;
                    }
                    std::string key;
                    // Comments and blanks may stand between a key and its value. If the value is
                    // missing, ReadValue meets "</dict>" and fails on the empty element name.
                    if (!ReadSimple(keyTag, keyEmpty, key) || !SkipMisc())
                        return false;
                    PlatformValue value;
                    if (!ReadValue(value, depth + 1))
                        return false;
                    // A repeated key replaces the earlier value, so the last one wins.
                    dict[key] = std::move(value);
                }
            }
            if (name == "array")
            {
                out = PlatformValue::MakeArray();
                if (empty)
                    return true;
                PlatformValue::Array& array = out.GetArray();
                for (;;)
                {
                    if (!SkipMisc())
                        return false;
                    if (StartsWith("</"))
                        return ReadCloseTag("array");
                    PlatformValue value;
                    if (!ReadValue(value, depth + 1))
                        return false;
                    array.push_back(std::move(value));
                }
            }
            if (name == "true" || name == "false")
            {
                // <true></true> is accepted like <true/>; the element name alone decides the
                // value.
                if (!empty && !ReadSimple(name, false, text))
                    return false;
                out = PlatformValue::Bool(name == "true");
                return true;
            }
            // The remaining kinds are plain text, so their content and closing tag are read once
            // here. An unknown element passes through this too and is rejected at the end.
            if (!ReadSimple(name, empty, text))
                return false;
            if (name == "string")
            {
                out = PlatformValue::String(text);
                return true;
            }
            if (name == "integer")
            {
                const char* s = text.c_str();
                // Leading blanks are skipped by hand so that s marks where digits must start. The
                // test end == s then still catches a text of blanks only, after end has been moved
                // over trailing blanks.
                while (*s == ' ' || *s == '\n' || *s == '\t' || *s == '\r')
                    ++s;
                char* end = nullptr;
                errno = 0;
                long long v = strtoll(s, &end, 10);
                while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r'))
                    ++end;
                // Without the ERANGE test a number beyond 64 bits, such as 99999999999999999999,
                // would be stored as the largest long long.
                if (end == s || *end != '\0' || errno == ERANGE)
                {
                    m_Error = "bad <integer> \"" + text + "\"";
                    return false;
                }
                out = PlatformValue::Int64(v);
                return true;
            }
            if (name == "real")
            {
                char* end = nullptr;
                // strtod also understands "nan", "+infinity" and "-infinity", the spellings
                // WriteValue uses for values that are not finite.
                double v = strtod(text.c_str(), &end);
                while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r'))
                    ++end;
                if (end == text.c_str() || *end != '\0')
                {
                    m_Error = "bad <real> \"" + text + "\"";
                    return false;
                }
                out = PlatformValue::Double(v);
                return true;
            }
            if (name == "data")
            {
                std::vector<std::uint8_t> bytes;
                if (!DecodeBase64(text, bytes))
                {
                    m_Error = "bad base64 in <data>";
                    return false;
                }
                // The bytes are moved, as this vector is not needed again.
                out = PlatformValue::Data(std::move(bytes));
                return true;
            }
            if (name == "date")
            {
                double seconds;
                if (!ParseDate(text, seconds))
                {
                    m_Error = "bad <date> \"" + text + "\"";
                    return false;
                }
                out = PlatformValue::Date(seconds);
                return true;
            }
            m_Error = "unknown element <" + name + ">";
            return false;
        }

        const std::string& m_Text;
        // Offset of the next unread byte; it only grows and stays at or below the text size.
        size_t m_Pos = 0;
        std::string m_Error;
    };

    // Quotes stay as they are because the writer puts this text only between tags, never into an
    // attribute. Bytes above 127 are copied unchanged, so UTF-8 input stays UTF-8.
    void AppendEscaped(std::string& out, const std::string& text)
    {
        for (char c : text)
        {
            switch (c)
            {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
            }
        }
    }

    // Writes one unbroken line of base64. The bytes 1, 2, 3 form 0x010203, which splits into the
    // digits 0, 16, 8, 3 and gives "AQID".
    void AppendBase64(std::string& out, const std::vector<std::uint8_t>& bytes)
    {
        static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        size_t i = 0;
        // Written as i + 2 < size because size() - 2 would wrap around for fewer than two bytes.
        for (; i + 2 < bytes.size(); i += 3)
        {
            unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
            out += kDigits[v >> 18];
            out += kDigits[(v >> 12) & 63];
            out += kDigits[(v >> 6) & 63];
            out += kDigits[v & 63];
        }
        // One or two bytes are left over. They are padded with zero bits and '=' up to four
        // characters: 1, 2 becomes "AQI=" and a lone 1 becomes "AQ==".
        if (i < bytes.size())
        {
            unsigned v = bytes[i] << 16;
            if (i + 1 < bytes.size())
                v |= bytes[i + 1] << 8;
            out += kDigits[v >> 18];
            out += kDigits[(v >> 12) & 63];
            out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
            out += '=';
        }
    }

    // Appends one value as whole lines, indented by the given number of tabs; children are written
    // one level deeper.
    void WriteValue(std::string& out, const PlatformValue& value, int indent)
    {
        std::string pad(indent, '\t');
        switch (value.GetType())
        {
        // The format has no null element, so an unset value is written as an empty string and
        // reads back as a string.
        case PlatformValue::Type::kNone:
            out += pad + "<string></string>\n";
            break;
        case PlatformValue::Type::kString:
            out += pad + "<string>";
            AppendEscaped(out, value.GetString());
            out += "</string>\n";
            break;
        case PlatformValue::Type::kNumber:
        {
            char buffer[64];
            // The stored type code separates booleans from other numbers. It must be tested before
            // IsIntegral, so that a 'c' number is written as <true/> or <false/>.
            char code = value.GetObjCType()[0];
            if (code == 'c')
                out += pad + (value.GetBoolValue() ? "<true/>\n" : "<false/>\n");
            else if (value.IsIntegral())
            {
                snprintf(buffer, sizeof(buffer), "%lld", (long long)value.GetInt64Value());
                out += pad + "<integer>" + buffer + "</integer>\n";
            }
            else
            {
                // Values that are not finite are spelled out so the text does not depend on
                // printf. Others get 17 significant digits, enough to restore the same double: 0.1
                // is written as 0.10000000000000001.
                double d = value.GetDoubleValue();
                if (std::isnan(d))
                    snprintf(buffer, sizeof(buffer), "nan");
                else if (std::isinf(d))
                    snprintf(buffer, sizeof(buffer), d > 0 ? "+infinity" : "-infinity");
                else
                    snprintf(buffer, sizeof(buffer), "%.17g", d);
                out += pad + "<real>" + buffer + "</real>\n";
            }
            break;
        }
        case PlatformValue::Type::kData:
            out += pad + "<data>";
            AppendBase64(out, value.GetData());
            out += "</data>\n";
            break;
        case PlatformValue::Type::kDate:
        {
            // The text form holds whole seconds only. floor goes downwards for times before 1970
            // too: a sum of -0.5 becomes -1, or 23:59:59 on 1969-12-31, where a plain cast would
            // give 0.
            time_t t = (time_t)std::floor(value.GetDate() + kReferenceDateOffset);
            tm parts {};
            // The UTC fields match the 'Z' in the format and the timegm call in ParseDate.
            gmtime_r(&t, &parts);
            char buffer[32];
            strftime(buffer, sizeof(buffer), "%Y-%m-%dT%H:%M:%SZ", &parts);
            out += pad + "<date>" + buffer + "</date>\n";
            break;
        }
        case PlatformValue::Type::kArray:
            // An empty container takes the short form, which ReadOpenTag reports as empty.
            if (value.GetArray().empty())
            {
                out += pad + "<array/>\n";
                break;
            }
            out += pad + "<array>\n";
            for (const PlatformValue& item : value.GetArray())
                WriteValue(out, item, indent + 1);
            out += pad + "</array>\n";
            break;
        case PlatformValue::Type::kDictionary:
            if (value.GetDictionary().empty())
            {
                out += pad + "<dict/>\n";
                break;
            }
            out += pad + "<dict>\n";
            // Keys come out in the dictionary's own iteration order. The key is indented by one
            // extra tab to line up with its value, written at indent + 1.
            for (const auto& entry : value.GetDictionary())
            {
                out += pad + "\t<key>";
                AppendEscaped(out, entry.first);
                out += "</key>\n";
                WriteValue(out, entry.second, indent + 1);
            }
            out += pad + "</dict>\n";
            break;
        }
    }
}

// Parses into a local and moves it out only on success, so a failed parse leaves the caller's
// value alone.
bool ParsePropertyList(const std::string& text, PlatformValue& out, std::string& error)
{
    PlistReader reader(text);
    PlatformValue value;
    if (!reader.Parse(value, error))
        return false;
    out = std::move(value);
    return true;
}

std::string WritePropertyList(const PlatformValue& root)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The root starts at column 0; <plist> does not count as a level.
    WriteValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

// Reads the whole file into memory before parsing. Messages from the parser get the path in front,
// as in "a.plist: no <plist> element (at byte 0)", which is what an empty file gives.
bool ReadPropertyListFile(const std::string& path, PlatformValue& out, std::string& error)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = "cannot open " + path + ": " + strerror(errno);
        return false;
    }
    std::string text;
    char buffer[8192];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        text.append(buffer, count);
        // The limit is 67108864 bytes, and a file of exactly that size passes. Checking after each
        // block means that a huge or endless file is dropped at most one 8192-byte buffer past the
        // limit.
        if (text.size() > (64u << 20))
        {
            fclose(file);
            error = path + " is too large for a property list";
            return false;
        }
    }
    // fread returns 0 both at the end and on an error, so ferror must tell them apart, and it has
    // to be asked before fclose. Otherwise a half-read file would go to the parser.
    bool readFailed = ferror(file) != 0;
    fclose(file);
    if (readFailed)
    {
        error = "cannot read " + path;
        return false;
    }
    if (!ParsePropertyList(text, out, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}
