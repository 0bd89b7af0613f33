// Golden files of script-field serialization: the type tree, the written stream, the values read
// back and the remap pass of a script holding every field kind, compared byte for byte with
// the files under Runtime/Mono/TestData/ScriptFieldGolden. The stream file lists every byte
// with the field it belongs to, decoded through the type tree, so a stream that the tree does
// not describe fails too.
//
// Regenerate on purpose only (never in CI), then review the diff:
//   KESTO_REGENERATE_GOLDEN=1 <build>/KestoScriptingTests --gtest_filter='ScriptFieldGolden.*'
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

using namespace ScriptingTests;

namespace
{
typedef std::vector<uint8_t> Bytes;

// Unset, empty and exactly "0" all mean compare. Every other value, even "no", makes CheckGolden
// overwrite the golden files.
bool Regenerating()
{
    const char* value = getenv("KESTO_REGENERATE_GOLDEN");
    return value != nullptr && value[0] != 0 && strcmp(value, "0") != 0;
}

std::string GoldenPath(const char* name)
{
    return GetSourceFolder() + "/Runtime/Mono/TestData/ScriptFieldGolden/" + name;
}

// Returns false only if the file can't be opened; an empty file gives an empty text and true.
// Binary mode keeps line endings as they are stored, which a byte-for-byte comparison needs.
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// A final newline doesn't add an empty last line: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// A line diff (longest common subsequence) with two lines of context: "-" golden, "+" now.
std::string LineDiff(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> a = SplitLines(expected), b = SplitLines(actual);
    const size_t n = a.size(), m = b.size();
    // common[i][j] is the length of the longest common subsequence of a from line i on and b from
    // line j on. The extra row and column stay 0 and stand for a text that has run out. The table
    // is filled from the end so that the walk below can go forwards from (0, 0).
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    // text points into a and b, so both must stay unchanged while ops is in use. line counts from
    // 1, in the golden text for kept and removed lines and in the new text for added ones.
    struct Op { char kind; size_t line; const std::string* text; };
    std::vector<Op> ops;
    size_t i = 0, j = 0;
    while (i < n || j < m)
    {
        // On a tie the golden line goes first, so a replaced line reads as "-" and then "+". With
        // a = {x, y} and b = {x, z}, x is kept, then common[2][1] and common[1][2] are both 0, so
        // y is removed and z is added after it. The last branch is reached only while b still has
        // lines.
        if (i < n && j < m && a[i] == b[j])
            ops.push_back({ ' ', i + 1, &a[i] }), ++i, ++j;
        else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1]))
            ops.push_back({ '-', i + 1, &a[i] }), ++i;
        else
            ops.push_back({ '+', j + 1, &b[j] }), ++j;
    }
    std::string out;
    int shown = 0;
    size_t lastShown = size_t(-1);
    // At most 300 lines are shown, so a golden file that changed completely still gives a readable
    // failure.
    for (size_t k = 0; k < ops.size() && shown < 300; ++k)
    {
        bool near = false;
        // A line is shown if an operation at most two places away is a change. The window is
        // clipped at both ends: k = 1 looks at 0 to 3 when there are that many. ops.size() - 1
        // can't wrap, because the loop body runs only when ops has entries.
        for (size_t d = (k >= 2 ? k - 2 : 0); d <= std::min(ops.size() - 1, k + 2) && !near; ++d)
            near = ops[d].kind != ' ';
        if (!near)
            continue;
        // Marks a gap between two groups of shown lines. The size_t(-1) start value keeps the
        // marker from appearing before the first group.
        if (lastShown != size_t(-1) && k != lastShown + 1)
            out += "  ...\n";
        char number[32];
        snprintf(number, sizeof(number), "%5zu ", ops[k].line);
        out += std::string(1, ops[k].kind) + number + *ops[k].text + "\n";
        lastShown = k;
        ++shown;
    }
    return out;
}

// Compares text with its golden file, or writes the file when regenerating.
void CheckGolden(const char* name, const std::string& actual)
{
    const std::string path = GoldenPath(name);
    // A regenerating run compares nothing: whatever the code produces now becomes the expected
    // text, and only a failing output stream is reported.
    if (Regenerating())
    {
        std::ofstream out(path, std::ios::binary);
        out << actual;
        printf("regenerated %s\n", path.c_str());
        EXPECT_TRUE(out.good()) << path;
        return;
    }
    std::string expected;
    if (!ReadText(path, expected))
    {
        ADD_FAILURE() << "missing golden file " << path << " (regenerate with KESTO_REGENERATE_GOLDEN=1)";
        return;
    }
    // The whole strings decide and the diff only explains, so a difference in nothing but the
    // final newline fails too.
    if (expected != actual)
        ADD_FAILURE() << name << " differs from its golden file (- golden, + now):\n" << LineDiff(expected, actual);
}

// The type tree, one node a line: name, type, byte size, meta flags, version when not 1, array.
void DumpTree(const TypeTree& node, int depth, std::string& out)
{
    char line[512];
    // The "%*s" with an empty string prints depth * 2 spaces, which indents each level by two.
    snprintf(line, sizeof(line), "%*s%s : %s  size %d  meta 0x%x%s", depth * 2, "", node.m_Name.c_str(), node.m_Type.c_str(),
        node.m_ByteSize, node.m_MetaFlag, node.m_IsArray ? "  array" : "");
    out += line;
    if (node.m_Version != 1)
        out += "  version " + std::to_string(node.m_Version);
    out += "\n";
    for (const TypeTree& child : node.m_Children)
        DumpTree(child, depth + 1, out);
}

// The stream decoded through a type tree: every byte on a line "offset | bytes | field = value".
class StreamListing
{
public:
    // Only a reference to the bytes is kept, so they must outlive the listing.
    explicit StreamListing(const Bytes& bytes) : m_Bytes(bytes) {}

    // The children of root over the whole stream; false (with the reason in the text) when the
    // tree does not describe the stream exactly.
    bool Decode(const TypeTree& root)
    {
        // The root itself is not decoded and its name is left out, so paths start at the field:
        // "baseNumber", not "Base.baseNumber".
        for (const TypeTree& child : root.m_Children)
            if (!Node(child, child.m_Name.c_str()))
                return false;
        // Without this check a tree that lacks the last fields would still pass, as each node it
        // does have would decode.
        if (m_Position != m_Bytes.size())
            return Fail("bytes left after the last field: " + std::to_string(m_Bytes.size() - m_Position));
        return true;
    }

    const std::string& Text() const { return m_Text; }

private:
    // The reason is appended to the lines decoded so far, so the text shows how far the tree
    // matched. It returns false so that callers can pass the failure straight up.
    bool Fail(const std::string& reason)
    {
        m_Text += "ERROR at " + std::to_string(m_Position) + ": " + reason + "\n";
        return false;
    }

    // Prints count bytes, eight to a line, and then moves past them. Only the first line has the
    // label: 12 bytes give a labelled line of 8 and a "..." line of 4. The caller must have made
    // sure that the bytes are there.
    void Emit(size_t count, const std::string& label)
    {
        size_t done = 0;
        do
        {
            const size_t chunk = std::min<size_t>(8, count - done);
            char head[16];
            snprintf(head, sizeof(head), "%06zx |", m_Position + done);
            std::string hex;
            for (size_t i = 0; i < chunk; ++i)
            {
                char byte[4];
                snprintf(byte, sizeof(byte), " %02x", m_Bytes[m_Position + done + i]);
                hex += byte;
            }
            // Each byte takes three characters, so a full line has 24. Padding shorter lines to
            // that width keeps the second bar in the same column.
            hex.resize(24, ' ');
            m_Text += std::string(head) + hex + " | " + (done == 0 ? label : std::string("  ...")) + "\n";
            done += chunk;
        } while (done < count);
        // The position moves only after the loop, because the offsets and bytes above are taken
        // from m_Position + done.
        m_Position += count;
    }

    // Compares with the bytes left instead of adding count to the position, so a huge count can't
    // overflow. The subtraction is unsigned and needs m_Position to be no further than the end.
    bool Has(size_t count) const { return m_Bytes.size() - m_Position >= count; }

    void Align()
    {
        // Bytes up to the next multiple of 4: position 5 gives 3, position 8 gives 0. If the
        // stream ends before that, nothing is consumed, and the next node or the check in Decode
        // deals with the remaining bytes.
        const size_t pad = (4 - m_Position % 4) % 4;
        if (pad != 0 && Has(pad))
            Emit(pad, "(align)");
    }

    // Reads the value at the current position without moving it; the caller has checked that the
    // node's bytes are there. Both type name and size must match a case. Otherwise the value is
    // shown as the type name in brackets, and the hex column still shows the bytes. The multi-byte
    // values are copied with memcpy because the position may be unaligned for them.
    std::string Scalar(const TypeTree& node) const
    {
        const uint8_t* at = &m_Bytes[m_Position];
        const std::string type = node.m_Type.c_str();
        char text[64];
        if ((type == "int" || type == "SInt32") && node.m_ByteSize == 4)
        {
            int32_t v;
            memcpy(&v, at, 4);
            snprintf(text, sizeof(text), "%d", v);
        }
        else if (type == "UInt32" && node.m_ByteSize == 4)
        {
            uint32_t v;
            memcpy(&v, at, 4);
            snprintf(text, sizeof(text), "0x%08x", v);
        }
        else if (type == "float" && node.m_ByteSize == 4)
        {
            float v;
            memcpy(&v, at, 4);
            // Nine significant digits tell any two floats apart, and 17 do the same for doubles,
            // so a change in the last bit shows up in the text.
            snprintf(text, sizeof(text), "%.9g", v);
        }
        else if (type == "double" && node.m_ByteSize == 8)
        {
            double v;
            memcpy(&v, at, 8);
            snprintf(text, sizeof(text), "%.17g", v);
        }
        else if ((type == "UInt8" || type == "bool") && node.m_ByteSize == 1)
            snprintf(text, sizeof(text), "%u", at[0]);
        else if (type == "UInt16" && node.m_ByteSize == 2)
        {
            uint16_t v;
            memcpy(&v, at, 2);
            snprintf(text, sizeof(text), "%u", v);
        }
        else
            snprintf(text, sizeof(text), "(%s)", type.c_str());
        return text;
    }

    // Everything but printable ASCII is written as \x and two digits, and so are the quote and the
    // backslash. A newline becomes \x0a, so a string can't break the one-line format that
    // BytesOfListing and the line diff rely on.
    static std::string Quote(const uint8_t* data, size_t size)
    {
        std::string out = "\"";
        for (size_t i = 0; i < size; ++i)
        {
            if (data[i] >= 0x20 && data[i] < 0x7F && data[i] != '"' && data[i] != '\\')
                out += char(data[i]);
            else
            {
                char escaped[8];
                snprintf(escaped, sizeof(escaped), "\\x%02x", data[i]);
                out += escaped;
            }
        }
        return out + "\"";
    }

    // Decodes one node and, through recursion, all it contains: an array, a node with children or
    // a leaf. A leaf of size 0 consumes nothing and prints nothing. The align flag is handled
    // last, so padding follows the complete value and not its first part.
    bool Node(const TypeTree& node, const std::string& path)
    {
        if (node.m_IsArray)
        {
            if (node.m_Children.size() != 2)
                return Fail(path + ": an array node needs a size and a data child");
            // The data child describes one element and is decoded once for each element. The size
            // child is not walked; the count is read as four bytes right here.
            const TypeTree& data = node.m_Children.back();
            if (!Has(4))
                return Fail(path + ": no room for the count");
            int32_t count;
            memcpy(&count, &m_Bytes[m_Position], 4);
            if (count < 0 || !Has(size_t(count)))
                return Fail(path + ": count " + std::to_string(count) + " does not fit");
            Emit(4, path + ".size = " + std::to_string(count));
            // Characters are listed as one quoted string instead of one line per element. An empty
            // string has only its size line.
            if (data.m_Children.empty() && std::string(data.m_Type.c_str()) == "char")
            {
                if (count > 0)
                    Emit(size_t(count), path + " = " + Quote(&m_Bytes[m_Position], size_t(count)));
            }
            else
            {
                for (int32_t i = 0; i < count; ++i)
                    if (!Node(data, path + "[" + std::to_string(i) + "]"))
                        return false;
            }
        }
        else if (!node.m_Children.empty())
        {
            for (const TypeTree& child : node.m_Children)
            {
                // The "Array" level is a wrapper without a meaning of its own, so it is left out
                // of the path: elements of a field f appear as "f[0]", not "f.Array[0]".
                const std::string name = child.m_Name.c_str();
                if (!Node(child, name == "Array" ? path : path + "." + name))
                    return false;
            }
        }
        else if (node.m_ByteSize != 0)
        {
            // Must come before the cast below, which would turn a negative size into a huge one
            // and report it as a truncated stream.
            if (node.m_ByteSize < 0)
                return Fail(path + ": a leaf without a byte size");
            if (!Has(size_t(node.m_ByteSize)))
                return Fail(path + ": truncated");
            // The value has to be read before Emit, which moves the position past it.
            const std::string value = Scalar(node);
            Emit(size_t(node.m_ByteSize), path + " = " + value);
        }
        if ((node.m_MetaFlag & kAlignBytesMetaFlag) != 0)
            Align();
        return true;
    }

    const Bytes& m_Bytes;
    size_t m_Position = 0;
    std::string m_Text;
};

// The bytes of a listing's middle column.
Bytes BytesOfListing(const std::string& listing)
{
    // Reverses what Emit printed: "000004 | 03 00 00 00 | n.size = 3" gives back the four bytes 03
    // 00 00 00. The "..." lines count as well, since they carry bytes of a longer value. Lines
    // with fewer than two bars give nothing.
    Bytes bytes;
    for (const std::string& line : SplitLines(listing))
    {
        const size_t first = line.find('|');
        // Only the first two bars matter, so a bar inside a quoted value in the last column does
        // no harm.
        const size_t second = first == std::string::npos ? std::string::npos : line.find('|', first + 1);
        if (second == std::string::npos)
            continue;
        std::istringstream hex(line.substr(first + 1, second - first - 1));
        unsigned value;
        while (hex >> std::hex >> value)
            bytes.push_back(uint8_t(value));
    }
    return bytes;
}

// The tests append this to their golden text, so a message that appears, disappears or changes
// during a transfer fails the comparison.
std::string LogLines(const ScriptingLogCapture& log)
{
    std::string out;
    for (const ScriptingLogCapture::Entry& entry : log.Entries())
        out += "log: " + entry.message + "\n";
    return out;
}

// Finds the method by name and parameter count in the class of the target. A missing method or a
// managed exception is recorded as a non-fatal failure and the test goes on, so callers must be
// ready for a null result.
MonoObject* Invoke(MonoObject* target, const char* method, int count = 0, void** arguments = nullptr)
{
    MonoMethod* m = mono_class_get_method_from_name(mono_object_get_class(target), method, count);
    EXPECT_NE(nullptr, m) << method;
    if (m == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(m, target, arguments, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return result;
}

// The script's own Dump method produces the text. Its result is cast to a string without a check,
// so that method must return one.
std::string Dump(MonoObject* instance)
{
    MonoObject* text = Invoke(instance, "Dump");
    return text != nullptr ? MonoStringToEngineString(reinterpret_cast<MonoString*>(text)).c_str() : "<no dump>";
}

// Fixed instance ids, so that the references in the stream are the same in every run.
enum : int32_t
{
    kOtherID = 1000002,
    kTargetID = 1000004,
    kAssetID = 1000006,
    kRemappedOtherID = 1000008,
    kRemappedTargetID = 1000010,
    kScriptID = 1000012,
    kBehaviourID = 1000014,
};

class ScriptFieldGolden : public ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function. Without this check the
        // code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        MonoScript* target = MakeScript("GoldenTarget");
        m_Other = MakeWithID(target, kOtherID);
        m_Target = MakeWithID(target, kTargetID);
        m_Asset = MakeWithID(MakeScript("GoldenAsset"), kAssetID);
        // RemapPass maps references to these two ids. They use the same script as the originals,
        // so a remapped reference finds a live object of the same class.
        MakeWithID(target, kRemappedOtherID);
        MakeWithID(target, kRemappedTargetID);
        m_Script = MakeScript("GoldenFields");
        m_Source = MakeLoose(m_Script);
        ASSERT_NE(nullptr, m_Source->GetInstance());
        // The managed objects are passed, not the native behaviours. Fill takes them in this
        // order, and the ids they were made with end up in the stream.
        void* arguments[3] = { m_Other->GetInstance(), m_Target->GetInstance(), m_Asset->GetInstance() };
        Invoke(m_Source->GetInstance(), "Fill", 3, arguments);
    }

    // The id must be free, or the golden files would describe some other object. The script is set
    // before AwakeAfterLoad, and the managed instance is expected to exist after it.
    MonoBehaviour* MakeWithID(MonoScript* script, int32_t instanceID)
    {
        EXPECT_EQ(nullptr, Object::FindByInstanceID(instanceID));
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, instanceID, kMemBaseObject, kRegisterNow));
        behaviour->Reset();
        behaviour->SetScript(PPtr<MonoScript>(script));
        m_Made.push_back(instanceID);
        behaviour->AwakeAfterLoad(4);
        EXPECT_NE(nullptr, behaviour->GetInstance());
        return behaviour;
    }

    // A failed preparation is recorded, but the context is returned all the same. The transfers
    // below each take a new one.
    ScriptFieldTransfer ContextOf(MonoBehaviour* behaviour)
    {
        ScriptFieldTransfer context = {};
        EXPECT_TRUE(PrepareBehaviourScriptTransfer(*behaviour, context));
        return context;
    }

    // The script fields under a "Base" root, as the behaviour's own tree holds them.
    void BuildTree(MonoBehaviour* behaviour, TypeTree& tree)
    {
        ScriptFieldTransfer context = ContextOf(behaviour);
        TypeTreeTransfer transfer(tree, 0, nullptr, 0);
        // TransferScriptFields adds only the fields, so the root around them is opened and closed
        // by hand.
        transfer.BeginField("Base", "MonoBehaviour", nullptr, 0);
        TransferScriptFields(context, transfer);
        transfer.EndField();
    }

    Bytes Write(MonoBehaviour* behaviour)
    {
        ScriptFieldTransfer context = ContextOf(behaviour);
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer write(0);
        write.GetCachedWriter().InitWrite(sink);
        TransferScriptFields(context, write);
        EXPECT_TRUE(write.GetCachedWriter().CompleteWriting());
        // Copied only after CompleteWriting, so that nothing still held in the cached writer is
        // missing.
        return Bytes(bytes.begin(), bytes.end());
    }

    // Whether the read consumed exactly the bytes.
    bool Read(MonoBehaviour* behaviour, const Bytes& data)
    {
        ScriptFieldTransfer context = ContextOf(behaviour);
        dynamic_array<uint8_t> bytes;
        for (uint8_t b : data)
            bytes.push_back(b);
        MemoryCacheReader source(bytes);
        BinaryReadTransfer read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        TransferScriptFields(context, read);
        // Two different errors are caught: a read that wanted more bytes than there are, and one
        // that stopped early and left some over.
        return !read.GetCachedReader().IsOutOfBounds() && read.GetCachedReader().GetPosition() == bytes.size();
    }

    // If decoding fails, the partial text with its ERROR line is still returned, so the golden
    // comparison shows it as well.
    std::string Listing(const TypeTree& tree, const Bytes& bytes)
    {
        StreamListing listing(bytes);
        EXPECT_TRUE(listing.Decode(tree)) << listing.Text();
        return listing.Text();
    }

    MonoScript* m_Script = nullptr;
    MonoBehaviour* m_Source = nullptr;
    MonoBehaviour* m_Other = nullptr;
    MonoBehaviour* m_Target = nullptr;
    MonoBehaviour* m_Asset = nullptr;
};
}

TEST_F(ScriptFieldGolden, TypeTree)
{
    // The capture starts before the tree is built, so messages from building it are part of this
    // golden file. WrittenStream starts its capture after the tree and records only what comes
    // later.
    ScriptingLogCapture log;
    TypeTree tree;
    BuildTree(m_Source, tree);
    std::string text;
    DumpTree(tree, 0, text);
    CheckGolden("GoldenFields.typetree.txt", text + LogLines(log));
}

TEST_F(ScriptFieldGolden, WrittenStream)
{
    TypeTree tree;
    BuildTree(m_Source, tree);
    ScriptingLogCapture log;
    const Bytes written = Write(m_Source);
    const std::string listing = Listing(tree, written);
    CheckGolden("GoldenFields.stream.txt", listing + LogLines(log));

    std::string golden;
    // The listing can change through labels alone, so the bytes are compared separately to show
    // whether the stored data changed. This is skipped when regenerating, as the file has just
    // been written from this same listing.
    if (!Regenerating() && ReadText(GoldenPath("GoldenFields.stream.txt"), golden))
    {
        const Bytes expected = BytesOfListing(golden);
        if (expected != written)
        {
            size_t at = 0;
            // Stops at the first difference: 01 02 03 against 01 02 04 gives offset 2. If one
            // stream is the beginning of the other, the offset is the length of the shorter one.
            while (at < expected.size() && at < written.size() && expected[at] == written[at])
                ++at;
            ADD_FAILURE() << "the stream differs from the golden bytes from offset 0x" << std::hex << at << std::dec
                          << " (golden " << expected.size() << " bytes, now " << written.size() << ")";
        }
    }
}

TEST_F(ScriptFieldGolden, ReadBackValues)
{
    const Bytes written = Write(m_Source);
    // A new behaviour on which Fill was never called, so the filled values in its dump can only
    // have come from the stream.
    MonoBehaviour* target = MakeLoose(m_Script);
    ASSERT_NE(nullptr, target->GetInstance());
    ScriptingLogCapture log;
    EXPECT_TRUE(Read(target, written));
    // Taken before Dump runs, so that messages from dumping don't get into the golden file.
    const std::string logged = LogLines(log);
    CheckGolden("GoldenFields.read.txt", Dump(target->GetInstance()) + logged);
    // What was read writes the same stream again.
    EXPECT_TRUE(Write(target) == written);
}

TEST_F(ScriptFieldGolden, RemapPass)
{
    // Records each call in order with its meta flags, so the golden file also fixes which
    // references are visited, how often and in what sequence.
    struct Functor : GenerateIDFunctor
    {
        std::string calls;
        int32_t MapInstanceID(int32_t id, int meta) override
        {
            // Other and target get new ids, for example 1000002 becomes 1000008. Every other id,
            // such as that of the asset, comes back unchanged.
            const int32_t mapped = id == kOtherID ? kRemappedOtherID : id == kTargetID ? kRemappedTargetID : id;
            char line[96];
            snprintf(line, sizeof(line), "map %d meta 0x%x -> %d\n", id, meta, mapped);
            calls += line;
            return mapped;
        }
    };
    // The remap runs on a behaviour whose fields were read, as after loading.
    const Bytes written = Write(m_Source);
    MonoBehaviour* target = MakeLoose(m_Script);
    ASSERT_TRUE(Read(target, written));
    TypeTree tree;
    BuildTree(target, tree);

    ScriptingLogCapture log;
    Functor functor;
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    ScriptFieldTransfer context = ContextOf(target);
    TransferScriptFields(context, remap);
    // Taken before the behaviour is written again below, so only messages from the remap pass are
    // included.
    const std::string logged = LogLines(log);

    // The stream lines the remap changed.
    const std::vector<std::string> before = SplitLines(Listing(tree, written));
    // The same tree decodes both streams, since a remap changes ids and not the layout. Both
    // listings should therefore have the same number of lines and can be compared line by line.
    const std::vector<std::string> after = SplitLines(Listing(tree, Write(target)));
    std::string changed;
    EXPECT_EQ(before.size(), after.size());
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i])
            changed += "- " + before[i] + "\n+ " + after[i] + "\n";
    CheckGolden("GoldenFields.remap.txt", functor.calls + "stream lines changed:\n" + changed + logged);
}

// The last field holds elements that store nothing: their count is more than the bytes left and
// still reads back (see the golden files); a count past any plausible size, or a negative one,
// is refused and the field stays empty.
TEST_F(ScriptFieldGolden, ElementsThatStoreNothingReadBackWhateverTheBytesLeft)
{
    const Bytes written = Write(m_Source);
    ASSERT_GE(written.size(), 4u);
    int32_t count = 0;
    // The elements of the last field add no bytes, so the stream ends with their count.
    memcpy(&count, &written[written.size() - 4], 4);
    EXPECT_EQ(3, count);
    // A negative count, 1048577 as the first value above 1 << 20, and the largest int. Each one
    // gets a new behaviour, so nothing is carried over from the previous read.
    for (int32_t bad : { -1, (1 << 20) + 1, 0x7fffffff })
    {
        Bytes corrupt = written;
        memcpy(&corrupt[corrupt.size() - 4], &bad, 4);
        MonoBehaviour* target = MakeLoose(m_Script);
        ScriptingLogCapture log;
        Read(target, corrupt);
        EXPECT_TRUE(log.Contains("Invalid element count")) << bad;
        // The newlines on both sides make this match a whole line of the dump, not the end of some
        // longer field name.
        EXPECT_NE(std::string::npos, Dump(target->GetInstance()).find("\nempties = null\n")) << bad;
    }
}

// The whole object: the behaviour's own fields come first (game object, enabled flag, script,
// name), then the script fields exactly as the script-field stream holds them.
TEST_F(ScriptFieldGolden, BehaviourEngineFieldsComeFirst)
{
    ASSERT_EQ(nullptr, Object::FindByInstanceID(kScriptID));
    // The engine fields include the reference to the script, so the script needs a fixed id too,
    // or the golden bytes would depend on the run.
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, kScriptID, kMemBaseObject, kRegisterNow));
    m_Made.push_back(kScriptID);
    script->SetNames("GoldenFields", "KestoScripts", "KestoTestScripts.dll");
    script->SetName("GoldenFields");
    script->AwakeAfterLoad(4);
    MonoBehaviour* behaviour = MakeWithID(script, kBehaviourID);
    ASSERT_NE(nullptr, behaviour->GetInstance());
    behaviour->SetName("golden");
    void* arguments[3] = { m_Other->GetInstance(), m_Target->GetInstance(), m_Asset->GetInstance() };
    Invoke(behaviour->GetInstance(), "Fill", 3, arguments);

    ScriptingLogCapture log;
    TypeTree tree;
    GenerateTypeTree(*behaviour, tree, 0);
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(sink);
    behaviour->VirtualTransferWrite(write);
    ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());
    const Bytes written(bytes.begin(), bytes.end());

    // The engine fields: the nodes and stream lines before the first script field.
    std::string text;
    // Works on a copy, because the complete tree is still needed to decode the whole stream.
    // Children are dropped from the back until m_Name is the last one.
    TypeTree engineFields = tree;
    while (!engineFields.m_Children.empty() && std::string(engineFields.m_Children.back().m_Name.c_str()) != "m_Name")
        engineFields.m_Children.pop_back();
    DumpTree(engineFields, 0, text);
    const std::string listing = Listing(tree, written);
    // baseNumber is the first script field, so its line marks the border between the two parts of
    // the listing.
    const size_t scriptFields = listing.find("| baseNumber = ");
    ASSERT_NE(std::string::npos, scriptFields);
    // The end of the line before the border; lineStart + 1 is where the baseNumber line starts. If
    // there were no earlier line, npos + 1 would wrap to 0 and the engine part would be empty.
    const size_t lineStart = listing.rfind('\n', scriptFields);
    CheckGolden("GoldenFields.behaviour.txt", text + listing.substr(0, lineStart + 1) + LogLines(log));

    // The rest is the script-field stream, and a behaviour reading it writes it again.
    const Bytes scriptStream = Write(behaviour);
    // The listing shows every byte once, padding included, so the number of bytes in its engine
    // part is the offset at which the script fields start.
    const size_t engineBytes = BytesOfListing(listing.substr(0, lineStart + 1)).size();
    // Must hold before the next line, which moves an iterator by engineBytes.
    ASSERT_EQ(written.size(), engineBytes + scriptStream.size());
    EXPECT_TRUE(Bytes(written.begin() + engineBytes, written.end()) == scriptStream);
    MonoBehaviour* target = MakeLoose(script);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read(0);
    read.GetCachedReader().InitRead(reader, 0, bytes.size());
    target->VirtualTransferRead(read);
    EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
    EXPECT_EQ(bytes.size(), read.GetCachedReader().GetPosition());
    EXPECT_STREQ("golden", target->GetName());
    EXPECT_TRUE(Write(target) == scriptStream);
}
