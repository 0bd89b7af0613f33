/*
 * Checks the style records' defaults, rectangle arithmetic and serialization against data written
 * out by hand. MakeStyle and MakeStyleStream describe the same style twice, once as an object and
 * once as bytes, and must be changed together. Write and Read run a record through the binary
 * visitors in memory, Dump and TypeTreeOf turn a type tree into comparable text, and
 * RecordingFunctor logs what a remap visits.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

namespace
{
// Builds expected bytes without the write visitor, so a mistake there cannot hide in the
// expectation too. Numbers are copied as they lie in memory, in the byte order of the host.
struct Stream
{
    std::vector<uint8_t> bytes;
    void Raw(const void* data, size_t size) { bytes.insert(bytes.end(), (const uint8_t*)data, (const uint8_t*)data + size); }
    void Int(int32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Byte(uint8_t v) { bytes.push_back(v); }
    // Counts from the start of the stream: after the length and "btn" there are 7 bytes, so one
    // zero is added.
    void Align() { while (bytes.size() % 4) bytes.push_back(0); }
};

// A style with a distinct value in every serialized member.
GUIStyle MakeStyle()
{
    GUIStyle style;
    style.m_Name = "btn";
    for (int i = 0; i < kGUIStyleStateCount; ++i)
    {
        GUIStyleState* state = style.GetStyleState(i);
        // Ids 10 to 17 tell the states apart, so two swapped states change the stream.
        state->background.SetInstanceID(10 + i);
        state->textColor = ColorRGBA(0.125f * i, 0.5f, 0.25f, 1.0f);
    }
    // The offsets get 1 to 16 in stream order; m_Overflow, at index 3, holds 13, 14, 15 and 16.
    for (int i = 0; i < kGUIStyleOffsetCount; ++i)
        *style.GetRectOffset(i) = RectOffset(i * 4 + 1, i * 4 + 2, i * 4 + 3, i * 4 + 4);
    style.m_Font.SetInstanceID(77);
    style.m_FontSize = 14;
    style.m_FontStyle = 2;
    style.m_Alignment = 4;
    // Neighbouring bools get opposite values, here and for the stretch flags, so that swapping a
    // pair shows up in the bytes.
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_TextClipping = 1;
    style.m_ImagePosition = kImageAbove;
    style.m_ContentOffset = Vector2f(1.5f, -2.0f);
    // Has no counterpart in MakeStyleStream: if this member were ever written, the comparison of
    // the streams would fail.
    style.m_ClipOffset = Vector2f(9.0f, 9.0f);
    style.m_FixedWidth = 30.0f;
    style.m_FixedHeight = 40.0f;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;
    return style;
}

// The stream of MakeStyle written without file remapping: references are (id, 0).
std::vector<uint8_t> MakeStyleStream()
{
    Stream s;
    // A string is its length, its characters and then padding, 8 bytes in all for this one.
    s.Int(3); s.Raw("btn", 3); s.Align();
    for (int i = 0; i < kGUIStyleStateCount; ++i)
    {
        s.Int(10 + i); s.Int(0);
        s.Float(0.125f * i); s.Float(0.5f); s.Float(0.25f); s.Float(1.0f);
    }
    for (int i = 0; i < kGUIStyleOffsetCount; ++i)
        for (int k = 1; k <= 4; ++k)
            s.Int(i * 4 + k);
    s.Int(77); s.Int(0);
    s.Int(14); s.Int(2); s.Int(4);
    // Word wrap and rich text share one group of four bytes with two zeros of padding.
    s.Byte(1); s.Byte(0); s.Align();
    s.Int(1); s.Int(kImageAbove);
    s.Float(1.5f); s.Float(-2.0f);
    s.Float(30.0f); s.Float(40.0f);
    s.Byte(0); s.Byte(1); s.Align();
    return s.bytes;
}

template<class Record>
std::vector<uint8_t> Write(Record& record)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(sink);
    write.Transfer(record, "Base");
    // The check has to come before the bytes are copied out, as the writer may still hold some
    // until it completes. It is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(write.GetCachedWriter().CompleteWriting());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Whether the read stayed in bounds and used every byte.
template<class Record>
bool Read(Record& record, const std::vector<uint8_t>& data)
{
    dynamic_array<uint8_t> bytes;
    for (uint8_t b : data)
        bytes.push_back(b);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    read.Transfer(record, "Base");
    // Both halves are needed: the first catches a stream that is too short, the second one with
    // bytes left over.
    return !read.GetCachedReader().IsOutOfBounds() && read.GetCachedReader().GetPosition() == bytes.size();
}

std::string Dump(const TypeTree& node, int depth = 0)
{
    char line[256];
    // Prints name, type, byte size, meta flag and version. The width argument pads an empty string
    // to two spaces per level, which gives the indentation.
    snprintf(line, sizeof(line), "%*s%s %s %d 0x%x v%d\n", depth * 2, "", node.m_Name.c_str(), node.m_Type.c_str(), node.m_ByteSize, node.m_MetaFlag, node.m_Version);
    std::string text = line;
    for (const TypeTree& child : node.m_Children)
        text += Dump(child, depth + 1);
    return text;
}

template<class Record>
TypeTree TypeTreeOf(Record& record)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &record, sizeof(record));
    // The root is named "Base", which is why the full dumps below start with that word.
    transfer.Transfer(record, "Base");
    return tree;
}

// Answers each id with the id plus 1000, so a value that was written back differs from the
// original. The lists keep growing when the functor is used for a second remap.
struct RecordingFunctor : GenerateIDFunctor
{
    std::vector<int32_t> seen;
    std::vector<int> flags;
    int32_t MapInstanceID(int32_t instanceID, int metaFlags) override
    {
        seen.push_back(instanceID);
        flags.push_back(metaFlags);
        return instanceID + 1000;
    }
};
}

TEST(GUIStyleRecord, NewRecordsHoldTheDocumentedDefaults)
{
    GUIStyle style;
    EXPECT_EQ("", style.m_Name);
    for (int i = 0; i < kGUIStyleStateCount; ++i)
    {
        EXPECT_EQ(0, style.GetStyleState(i)->background.GetInstanceID());
        EXPECT_EQ(ColorRGBA(0, 0, 0, 1), style.GetStyleState(i)->textColor);
    }
    for (int i = 0; i < kGUIStyleOffsetCount; ++i)
        EXPECT_EQ(RectOffset(), *style.GetRectOffset(i));
    EXPECT_TRUE(style.m_RichText);
    EXPECT_TRUE(style.m_StretchWidth);
    EXPECT_FALSE(style.m_StretchHeight);
    EXPECT_FALSE(style.m_WordWrap);
    EXPECT_EQ(0, style.m_Font.GetInstanceID());
    // Indexes follow the member order; anything else has no record.
    EXPECT_EQ(&style.m_Normal, style.GetStyleState(0));
    EXPECT_EQ(&style.m_OnFocused, style.GetStyleState(7));
    EXPECT_EQ(&style.m_Padding, style.GetRectOffset(2));
    EXPECT_EQ(&style.m_Overflow, style.GetRectOffset(3));
    // Covers one below the range, the first index past it and one far beyond.
    for (int bad : { -1, 8, 1 << 30 })
        EXPECT_EQ(nullptr, style.GetStyleState(bad)) << bad;
    for (int bad : { -1, 4 })
        EXPECT_EQ(nullptr, style.GetRectOffset(bad)) << bad;
}

TEST(GUIStyleRecord, RectOffsetGrowsAndShrinksRectangles)
{
    const RectOffset offset(1, 2, 3, 4);
    EXPECT_EQ(3, offset.GetHorizontal());
    EXPECT_EQ(7, offset.GetVertical());
    EXPECT_EQ(Rectf(9, 7, 103, 57), offset.Add(Rectf(10, 10, 100, 50)));
    // Remove undoes Add exactly here because floats hold these small whole numbers without
    // rounding.
    EXPECT_EQ(Rectf(10, 10, 100, 50), offset.Remove(offset.Add(Rectf(10, 10, 100, 50))));
    // The left and top insets move the corner by 1 and 3; the size loses 1 + 2 and 3 + 4.
    EXPECT_EQ(Rectf(11, 13, 97, 93), offset.Remove(Rectf(10, 10, 100, 100)));
    // Insets set by scripts may be any int: the sums wrap (checked at compile time, where an
    // overflow would not build).
    static_assert(RectOffset(INT32_MAX, 1, 0, 0).GetHorizontal() == INT32_MIN);
    // Wrapping in the other direction: one below the smallest int is the greatest.
    static_assert(RectOffset(0, 0, INT32_MIN, -1).GetVertical() == INT32_MAX);
    // Twice 0x7fffffff is 0xfffffffe as an unsigned sum, which reads as -2 when signed.
    EXPECT_EQ(-2, RectOffset(INT32_MAX, INT32_MAX, 0, 0).GetHorizontal());
}

TEST(GUIStyleRecord, WriteMatchesTheHandWrittenStreamWithItsPaddings)
{
    GUIStyle style = MakeStyle();
    const std::vector<uint8_t> expected = MakeStyleStream();
    // The sum is 8 for the name, 192 for eight states, 64 for four offsets, 8 for the font, 12 for
    // three ints, 4 for two padded bools, 8 for two ints, 8 for the content offset, 8 for the
    // fixed sizes and 4 for the last bools.
    EXPECT_EQ(316u, expected.size());
    EXPECT_EQ(expected, Write(style));

    // A negative inset and one too large for a single byte show that all four bytes of an int are
    // written.
    RectOffset offset(-1, 2, 300, 4);
    Stream s;
    s.Int(-1); s.Int(2); s.Int(300); s.Int(4);
    EXPECT_EQ(s.bytes, Write(offset));
}

TEST(GUIStyleRecord, ReadRestoresEveryMemberButTheClipOffset)
{
    GUIStyle style;
    // Differs from both the default and the value in MakeStyle, so any change by the read would be
    // noticed.
    style.m_ClipOffset = Vector2f(5, 6);
    ASSERT_TRUE(Read(style, MakeStyleStream()));
    GUIStyle expected = MakeStyle();
    // The clip offset is not serialized: the read leaves it alone.
    EXPECT_EQ(Vector2f(5, 6), style.m_ClipOffset);
    style.m_ClipOffset = expected.m_ClipOffset;
    // Comparing the streams compares all serialized members at once, as GUIStyle has no equality
    // operator. The direct checks that follow do not depend on Write.
    EXPECT_EQ(Write(expected), Write(style));
    EXPECT_EQ("btn", style.m_Name);
    EXPECT_EQ(17, style.m_OnFocused.background.GetInstanceID());
    EXPECT_EQ(RectOffset(13, 14, 15, 16), style.m_Overflow);
    EXPECT_TRUE(style.m_StretchHeight);

    RectOffset offset;
    Stream s;
    s.Int(5); s.Int(6); s.Int(7); s.Int(8);
    ASSERT_TRUE(Read(offset, s.bytes));
    EXPECT_EQ(RectOffset(5, 6, 7, 8), offset);
}

TEST(GUIStyleRecord, BadNameLengthsAndShortStreamsFailWithoutReadingPastTheEnd)
{
    std::vector<uint8_t> good = MakeStyleStream();
    // (name length, bytes kept)
    struct Case { int32_t nameLength; size_t keep; };
    // In turn: a negative length, a length far past the end, a cut inside the states, a cut right
    // after the length, and an empty stream. At 100 bytes the name and three states are whole (8 +
    // 72), and the fourth lacks its last float.
    const Case cases[] = { { -5, good.size() }, { 0x7fffffff, good.size() }, { 3, 100 }, { 3, 4 }, { 3, 0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nameLength);
        SCOPED_TRACE(c.keep);
        std::vector<uint8_t> bytes(good.begin(), good.begin() + c.keep);
        // The empty stream has no room for a length, so there is nothing to overwrite.
        if (bytes.size() >= 4)
            memcpy(bytes.data(), &c.nameLength, 4);
        GUIStyle style;
        EXPECT_FALSE(Read(style, bytes));
        // The name may be empty or "btn", but a bad length must not produce a longer string.
        EXPECT_LE(style.m_Name.size(), 3u);
    }
}

TEST(GUIStyleRecord, TypeTreeNamesEveryMemberInStreamOrder)
{
    RectOffset offset;
    EXPECT_EQ("Base RectOffset 16 0x0 v1\n"
              "  m_Left int 4 0x0 v1\n"
              "  m_Right int 4 0x0 v1\n"
              "  m_Top int 4 0x0 v1\n"
              "  m_Bottom int 4 0x0 v1\n", Dump(TypeTreeOf(offset)));

    GUIStyleState state;
    // The state is 24 bytes here but 20 in memory: a reference is stored as two ints, while the
    // PPtr holds one instance id. The colour channels show the flag passed to them as childMeta.
    EXPECT_EQ("Base GUIStyleState 24 0x0 v1\n"
              "  m_Background PPtr<Texture2D> 8 0x0 v1\n"
              "    m_FileID SInt32 4 0x1 v1\n"
              "    m_PathID SInt32 4 0x1 v1\n"
              "  m_TextColor ColorRGBA 16 0x0 v1\n"
              "    r float 4 0x1 v1\n"
              "    g float 4 0x1 v1\n"
              "    b float 4 0x1 v1\n"
              "    a float 4 0x1 v1\n", Dump(TypeTreeOf(state)));

    GUIStyle style;
    TypeTree tree = TypeTreeOf(style);
    std::string top;
    for (const TypeTree& child : tree.m_Children)
    {
        char line[128];
        snprintf(line, sizeof(line), "%s %s %d 0x%x\n", child.m_Name.c_str(), child.m_Type.c_str(), child.m_ByteSize, child.m_MetaFlag);
        top += line;
    }
    // The string has no fixed size, hence -1. The 0x4000 on m_RichText and m_StretchHeight comes
    // from the Align call after each; the byte sizes do not include the padding.
    EXPECT_EQ("m_Name string -1 0xc000\n"
              "m_Normal GUIStyleState 24 0x0\n"
              "m_Hover GUIStyleState 24 0x0\n"
              "m_Active GUIStyleState 24 0x0\n"
              "m_Focused GUIStyleState 24 0x0\n"
              "m_OnNormal GUIStyleState 24 0x0\n"
              "m_OnHover GUIStyleState 24 0x0\n"
              "m_OnActive GUIStyleState 24 0x0\n"
              "m_OnFocused GUIStyleState 24 0x0\n"
              "m_Border RectOffset 16 0x0\n"
              "m_Margin RectOffset 16 0x0\n"
              "m_Padding RectOffset 16 0x0\n"
              "m_Overflow RectOffset 16 0x0\n"
              "m_Font PPtr<Font> 8 0x0\n"
              "m_FontSize int 4 0x0\n"
              "m_FontStyle int 4 0x0\n"
              "m_Alignment int 4 0x0\n"
              "m_WordWrap bool 1 0x0\n"
              "m_RichText bool 1 0x4000\n"
              "m_TextClipping int 4 0x0\n"
              "m_ImagePosition int 4 0x0\n"
              "m_ContentOffset Vector2f 8 0x200000\n"
              "m_FixedWidth float 4 0x0\n"
              "m_FixedHeight float 4 0x0\n"
              "m_StretchWidth bool 1 0x0\n"
              "m_StretchHeight bool 1 0x4000\n", top);
    // Child 21 follows the name, eight states, four offsets, the font and seven plain members.
    // Adding a member before it shifts this index.
    EXPECT_EQ("m_ContentOffset Vector2f 8 0x200000 v1\n"
              "  x float 4 0x200000 v1\n"
              "  y float 4 0x200000 v1\n", Dump(*std::next(tree.m_Children.begin(), 21)));
}

TEST(GUIStyleRecord, RemapPassesTheEightBackgroundsThenTheFont)
{
    GUIStyle style = MakeStyle();
    RecordingFunctor functor;
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    // The pushed flag has to reach the functor with each of the nine references, which the loop
    // below checks.
    remap.PushMetaFlag(0x800);
    GUIStyle::TransferRemap(style, remap);
    remap.PopMetaFlag();
    EXPECT_EQ((std::vector<int32_t>{ 10, 11, 12, 13, 14, 15, 16, 17, 77 }), functor.seen);
    for (int flags : functor.flags)
        EXPECT_EQ(0x800, flags);
    EXPECT_EQ(1010, style.m_Normal.background.GetInstanceID());
    EXPECT_EQ(1017, style.m_OnFocused.background.GetInstanceID());
    EXPECT_EQ(1077, style.m_Font.GetInstanceID());

    // Without write-back the record keeps its ids.
    RemapTransfer look(0, false);
    // The functor would now answer 2077 for the font, so an unchanged 1077 proves that the answer
    // was dropped. Its lists were checked before this second pass and are not looked at again.
    look.SetGenerateIDFunctor(&functor);
    GUIStyle::TransferRemap(style, look);
    EXPECT_EQ(1077, style.m_Font.GetInstanceID());
}
