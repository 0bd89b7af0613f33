// Rect offsets and GUI styles held in script fields: their stored form, type tree, round trip
// and remap.
#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/ExportGenerated/GUIStyleBindings.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

using namespace ScriptingTests;

namespace
{
// Checks rect offsets and GUI styles in script fields, both as single fields and as elements of
// arrays and lists, against streams written by hand. The Golden builders lay down the expected
// bytes, AddStyle and AddPlainStyle supply the style part, and the fixture makes behaviours whose
// managed methods fill in known values. Each test runs a transfer context through writing,
// reading, type tree building or remapping and then compares bytes, text from the managed Describe
// method, or the native records behind the objects. Null handling runs through all of it: a null
// single record is replaced in its field by any transfer, a null array stays null on writing, and
// a null element is stored as a default.
struct Golden
{
    std::vector<uint8_t> bytes;
    void Raw(const void* data, size_t size) { bytes.insert(bytes.end(), (const uint8_t*)data, (const uint8_t*)data + size); }
    void Int(int32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Byte(uint8_t v) { bytes.push_back(v); }
    // Padding depends on the total length so far, so a builder must append its parts in stream
    // order to an object that already holds everything before them.
    void Align() { while (bytes.size() % 4) bytes.push_back(0); }
    void Offset(int32_t l, int32_t r, int32_t t, int32_t b) { Int(l); Int(r); Int(t); Int(b); }
    void Color(float r, float g, float b, float a) { Float(r); Float(g); Float(b); Float(a); }
};

// A style as the constructor makes it, or as FillStyle sets it.
void AddStyle(Golden& g, bool filled)
{
    // A filled style takes 316 bytes and a plain one 312. The difference is the name: a length of
    // 3, three characters and one byte of padding, against a bare length of 0.
    if (filled)
    {
        g.Int(3); g.Raw("btn", 3); g.Align();
    }
    else
    {
        g.Int(0);
    }
    // Each state is a background reference of two ints followed by a text colour of four floats,
    // 24 bytes. State 1 is the hover state, the one whose colour FillStyle changes; the others
    // keep opaque black.
    for (int state = 0; state < 8; ++state)
    {
        g.Int(0); g.Int(0);
        if (filled && state == 1)
            g.Color(0.5f, 0.25f, 1.0f, 1.0f);
        else
            g.Color(0, 0, 0, 1);
    }
    // Four offsets follow the states, and FillStyle sets the third of them.
    g.Offset(0, 0, 0, 0);
    g.Offset(0, 0, 0, 0);
    if (filled)
        g.Offset(5, 6, 7, 8);
    else
        g.Offset(0, 0, 0, 0);
    g.Offset(0, 0, 0, 0);
    g.Int(0); g.Int(0);                       // m_Font
    // Font size, font style and alignment. Alignment 4 is what the description prints as
    // MiddleCenter, and 0 as UpperLeft.
    g.Int(filled ? 12 : 0); g.Int(0); g.Int(filled ? 4 : 0);
    g.Byte(filled ? 1 : 0); g.Byte(1); g.Align();     // wrap, rich text, 2 bytes of padding
    // Text clipping and image position, then the content offset as x and y, then fixed width and
    // fixed height.
    g.Int(0); g.Int(0);
    g.Float(filled ? 1.0f : 0.0f); g.Float(filled ? 2.0f : 0.0f);
    g.Float(0); g.Float(filled ? 20.0f : 0.0f);
    g.Byte(1); g.Byte(filled ? 1 : 0); g.Align();     // stretch width and height, 2 bytes of padding
}

// A style as the constructor makes it, with a name and a font size.
void AddPlainStyle(Golden& g, const char* name, int32_t fontSize)
{
    // An empty name adds only its zero length: Raw appends nothing and the stream is already
    // aligned. The name "a" takes 4 + 1 + 3 = 8 bytes.
    g.Int(int32_t(strlen(name))); g.Raw(name, strlen(name)); g.Align();
    for (int state = 0; state < 8; ++state)
    {
        g.Int(0); g.Int(0);
        g.Color(0, 0, 0, 1);
    }
    for (int offset = 0; offset < 4; ++offset)
        g.Offset(0, 0, 0, 0);
    g.Int(0); g.Int(0);
    g.Int(fontSize); g.Int(0); g.Int(0);
    // Rich text is on in a new style, as is stretch width below, so a null style element is not
    // stored as plain zeros the way a null offset is.
    g.Byte(0); g.Byte(1); g.Align();
    g.Int(0); g.Int(0);
    g.Float(0); g.Float(0);
    g.Float(0); g.Float(0);
    g.Byte(1); g.Byte(0); g.Align();
}

// StyleArrayScript after NameStyles.
Golden StyleArrayGolden()
{
    // The count of styles lands at offset 4 + 2 * 16 = 36. The two styles take 316 and 312 bytes,
    // and the whole stream 676.
    Golden g;
    g.Int(2); g.Offset(1, 2, 3, 4); g.Offset(0, 0, 0, 0);   // pads, the null element as zeros
    g.Int(2); AddPlainStyle(g, "a", 9); AddPlainStyle(g, "", 0);   // styles, the null element as a new style
    g.Int(0);                                                // none (an empty list is made)
    g.Int(4);                                                // after
    return g;
}

Golden StyleScriptGolden(bool filled)
{
    // The style starts at offset 20, after one int and one offset of four ints. A filled one ends
    // at 336, which is what the test with short streams counts on.
    Golden g;
    g.Int(3);                   // before
    g.Offset(1, 2, 3, 4);       // offset
    AddStyle(g, filled);        // style
    g.Offset(0, 0, 0, 0);       // missing (made)
    g.Byte(1); g.Align();       // flag
    // A null array is stored as a count of 0, the same bytes as an empty one, so the difference is
    // lost when it is read back.
    g.Int(0);                   // holders (null)
    g.Int(4);                   // after
    return g;
}

// The context is passed by reference and its behaviour may be altered: record fields that were
// null hold objects afterwards. Tests that need the earlier state look at it before calling this.
std::vector<uint8_t> WriteScriptFields(ScriptFieldTransfer& context)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(sink);
    TransferScriptFields(context, write);
    EXPECT_TRUE(write.GetCachedWriter().CompleteWriting());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Both conditions are needed. A stream that is too short fails the first, and one with bytes left
// over fails the second.
bool ReadScriptFields(ScriptFieldTransfer& context, const std::vector<uint8_t>& data)
{
    dynamic_array<uint8_t> bytes;
    for (uint8_t b : data)
        bytes.push_back(b);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    TransferScriptFields(context, read);
    return !read.GetCachedReader().IsOutOfBounds() && read.GetCachedReader().GetPosition() == bytes.size();
}

// With maxDepth given, nodes below that depth are left out, which keeps expected texts short. A
// maxDepth of 0 prints the node's own line alone.
std::string Dump(const TypeTree& node, int depth = 0, int maxDepth = 100)
{
    char line[256];
    snprintf(line, sizeof(line), "%*s%s %s %d 0x%x v%d\n", depth * 2, "", node.m_Name.c_str(), node.m_Type.c_str(), node.m_ByteSize, node.m_MetaFlag, node.m_Version);
    std::string text = line;
    if (depth < maxDepth)
        for (const TypeTree& child : node.m_Children)
            text += Dump(child, depth + 1, maxDepth);
    return text;
}

// Finds the method by name with no parameters and runs it on the target. A missing method or a
// managed exception is reported with the method's name.
MonoObject* Invoke(MonoObject* target, const char* method)
{
    MonoMethod* m = mono_class_get_method_from_name(mono_object_get_class(target), method, 0);
    EXPECT_NE(nullptr, m) << method;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(m, target, nullptr, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return result;
}

std::string Describe(MonoObject* instance)
{
    return MonoStringToEngineString(reinterpret_cast<MonoString*>(Invoke(instance, "Describe"))).c_str();
}

// Returns the reference held in the field, so two results can be compared to tell whether a
// transfer kept the object or put a new one in its place.
MonoObject* GetObjectField(MonoObject* instance, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
    MonoObject* value = nullptr;
    mono_field_get_value(instance, field, &value);
    return value;
}

void SetObjectField(MonoObject* instance, const char* name, MonoObject* value)
{
    mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), value);
}

// Notes each reference it is asked to map, in order of visit, with its flags at the same index of
// the second vector. Adding 100 to the id makes a result that was stored distinguishable from one
// that was dropped.
struct RecordingFunctor : GenerateIDFunctor
{
    std::vector<int32_t> seen;
    std::vector<int> flags;
    int32_t MapInstanceID(int32_t instanceID, int metaFlags) override
    {
        seen.push_back(instanceID);
        flags.push_back(metaFlags);
        return instanceID + 100;
    }
};

class StyleScriptFields : public ScriptComponentFixture
{
protected:
    // Without filling, the instance is as its constructor left it. A missing instance is recorded
    // as a failure but the behaviour is still returned, so callers that go on to use the instance
    // check it themselves.
    MonoBehaviour* MakeBehaviour(bool filled)
    {
        MonoBehaviour* behaviour = MakeLoose(MakeScript("StyleFieldScript"));
        EXPECT_NE(nullptr, behaviour->GetInstance());
        if (filled && behaviour->GetInstance() != nullptr)
            Invoke(behaviour->GetInstance(), "FillStyle");
        return behaviour;
    }

    ScriptFieldTransfer ContextOf(MonoBehaviour* behaviour)
    {
        ScriptFieldTransfer context;
        EXPECT_TRUE(PrepareBehaviourScriptTransfer(*behaviour, context));
        return context;
    }
};

// The parts between bars are the fields in stream order. Within the style they are the name, the
// green of the hover colour, the third offset, font size, alignment, word wrap, rich text, the y
// of the content offset, fixed height and the two stretch flags. The text fits an instance after a
// transfer, when the null offset field has been filled.
const char kDefaultDescription[] = "3|RectOffset (l:1 r:2 t:3 b:4)|:0:RectOffset (l:0 r:0 t:0 b:0):0:UpperLeft:False:True:0:0:True:False"
                                   "|RectOffset (l:0 r:0 t:0 b:0)|True|null|4";
const char kFilledDescription[] = "3|RectOffset (l:1 r:2 t:3 b:4)|btn:0.25:RectOffset (l:5 r:6 t:7 b:8):12:MiddleCenter:True:True:2:20:True:True"
                                  "|RectOffset (l:0 r:0 t:0 b:0)|True|null|4";
}

TEST_F(StyleScriptFields, WriteMatchesTheHandWrittenStreamAndFillsNullFields)
{
    for (bool filled : { true, false })
    {
        SCOPED_TRACE(filled);
        MonoBehaviour* behaviour = MakeBehaviour(filled);
        MonoObject* instance = behaviour->GetInstance();
        ASSERT_NE(nullptr, instance);
        // Has to be checked before the write, which fills this field.
        EXPECT_EQ(nullptr, GetObjectField(instance, "missing"));
        ScriptFieldTransfer context = ContextOf(behaviour);
        EXPECT_EQ(StyleScriptGolden(filled).bytes, WriteScriptFields(context));
        // Null record fields hold objects made by their constructors now; null arrays stay null.
        EXPECT_NE(nullptr, GetObjectField(instance, "missing"));
        EXPECT_NE(nullptr, GetObjectField(instance, "style"));
        EXPECT_EQ(nullptr, GetObjectField(instance, "holders"));
        EXPECT_EQ(filled ? kFilledDescription : kDefaultDescription, Describe(instance));
    }
}

TEST_F(StyleScriptFields, ReadOverwritesTheRecordsOfTheObjectsInTheFields)
{
    MonoBehaviour* source = MakeBehaviour(true);
    ScriptFieldTransfer sourceContext = ContextOf(source);
    const std::vector<uint8_t> written = WriteScriptFields(sourceContext);

    MonoBehaviour* target = MakeBehaviour(false);
    MonoObject* instance = target->GetInstance();
    MonoObject* offset = GetObjectField(instance, "offset");
    // A value found in neither stream nor constructor, so the later check for 1 proves that the
    // record was overwritten.
    GetRectOffsetRecord(offset)->left = 99;
    // Makes the read create the style object itself, while the offset beside it covers the case of
    // an object already present.
    SetObjectField(instance, "style", nullptr);
    ScriptFieldTransfer context = ContextOf(target);
    ASSERT_TRUE(ReadScriptFields(context, written));
    // The null array reads back as an empty one.
    std::string expected = kFilledDescription;
    // The holders field was null when written and comes back as an array of length 0, which
    // Describe prints as 0 instead of null.
    expected.replace(expected.rfind("|null|"), 6, "|0|");
    EXPECT_EQ(expected, Describe(instance));
    // The object already in the field keeps its identity; its record took the stored values.
    EXPECT_EQ(offset, GetObjectField(instance, "offset"));
    EXPECT_EQ(1, GetRectOffsetRecord(offset)->left);
    // The bytes agree although one side had a null array and the other an empty one, since both
    // are stored as a count of 0.
    EXPECT_EQ(written, WriteScriptFields(context));
}

TEST_F(StyleScriptFields, ShortStreamsLeaveTheStyleRecordAsItWas)
{
    MonoBehaviour* source = MakeBehaviour(true);
    ScriptFieldTransfer sourceContext = ContextOf(source);
    const std::vector<uint8_t> written = WriteScriptFields(sourceContext);

    // Cut inside the style's states, and just before its last padding.
    for (size_t keep : { size_t(4 + 16 + 8 + 30), size_t(4 + 16 + 316 - 3) })
    {
        SCOPED_TRACE(keep);
        MonoBehaviour* target = MakeBehaviour(false);
        MonoObject* instance = target->GetInstance();
        ScriptFieldTransfer context = ContextOf(target);
        EXPECT_FALSE(ReadScriptFields(context, std::vector<uint8_t>(written.begin(), written.begin() + keep)));
        GUIStyle* style = GetGUIStyleRecord(GetObjectField(instance, "style"));
        ASSERT_NE(nullptr, style);
        // Both cuts contain the whole name "btn", and the longer one the hover colour too, yet
        // neither reaches the record. A style is taken over as a whole or not at all, so a partly
        // read one cannot mix with the old values.
        EXPECT_EQ("", style->m_Name);
        EXPECT_EQ(ColorRGBA(0, 0, 0, 1), style->m_Hover.textColor);
        EXPECT_FALSE(style->m_StretchHeight);
        // The offset before it was complete and was read.
        EXPECT_EQ(RectOffset(1, 2, 3, 4), *GetRectOffsetRecord(GetObjectField(instance, "offset")));
    }
}

TEST_F(StyleScriptFields, TypeTreeDescribesTheStream)
{
    MonoBehaviour* behaviour = MakeBehaviour(false);
    MonoObject* instance = behaviour->GetInstance();
    ScriptFieldTransfer context = ContextOf(behaviour);
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(context, transfer);
    transfer.EndField();
    EXPECT_NE(nullptr, GetObjectField(instance, "missing"));
    EXPECT_NE(nullptr, GetObjectField(instance, "style"));

    // The root is skipped and its children are printed at depth 0 without their own children,
    // giving one line without indent for each script field.
    std::string top;
    for (const TypeTree& child : tree.m_Children)
        top += Dump(child, 0, 0);
    EXPECT_EQ("before int 4 0x800 v1\n"
              "offset RectOffset 16 0x800 v1\n"
              "style GUIStyle -1 0x8800 v1\n"
              "missing RectOffset 16 0x800 v1\n"
              "flag UInt8 1 0x4900 v1\n"
              "holders StyleHolder -1 0x8800 v1\n"
              "after int 4 0x800 v1\n", top);

    // Indexes follow the order of the fields listed above: 1 is the offset, 2 the style and 5 the
    // holders. The child is reached by stepping an iterator through the container.
    auto child = [&tree](int index) -> const TypeTree& { return *std::next(tree.m_Children.begin(), index); };
    EXPECT_EQ("offset RectOffset 16 0x800 v1\n"
              "  m_Left int 4 0x800 v1\n"
              "  m_Right int 4 0x800 v1\n"
              "  m_Top int 4 0x800 v1\n"
              "  m_Bottom int 4 0x800 v1\n", Dump(child(1)));
    const std::string style = Dump(child(2));
    // The style is checked in three pieces, each of which must occur as an unbroken run: the start
    // through the first state, the last of the offsets, and everything from the font on. The
    // states and offsets in between are not compared.
    const char* const expectedStyleNodes[] = {
        "style GUIStyle -1 0x8800 v1\n"
        "  m_Name string -1 0xc800 v1\n"
        "    Array Array -1 0x4801 v1\n"
        "      size SInt32 4 0x801 v1\n"
        "      data char 1 0x801 v1\n"
        "  m_Normal GUIStyleState 24 0x800 v1\n"
        "    m_Background PPtr<Texture2D> 8 0x800 v1\n"
        "      m_FileID SInt32 4 0x801 v1\n"
        "      m_PathID SInt32 4 0x801 v1\n"
        "    m_TextColor ColorRGBA 16 0x800 v1\n"
        "      r float 4 0x801 v1\n",
        "  m_Overflow RectOffset 16 0x800 v1\n"
        "    m_Left int 4 0x800 v1\n",
        "  m_Font PPtr<Font> 8 0x800 v1\n"
        "    m_FileID SInt32 4 0x801 v1\n"
        "    m_PathID SInt32 4 0x801 v1\n"
        "  m_FontSize int 4 0x800 v1\n"
        "  m_FontStyle int 4 0x800 v1\n"
        "  m_Alignment int 4 0x800 v1\n"
        "  m_WordWrap bool 1 0x800 v1\n"
        "  m_RichText bool 1 0x4800 v1\n"
        "  m_TextClipping int 4 0x800 v1\n"
        "  m_ImagePosition int 4 0x800 v1\n"
        "  m_ContentOffset Vector2f 8 0x200800 v1\n"
        "    x float 4 0x200800 v1\n"
        "    y float 4 0x200800 v1\n"
        "  m_FixedWidth float 4 0x800 v1\n"
        "  m_FixedHeight float 4 0x800 v1\n"
        "  m_StretchWidth bool 1 0x800 v1\n"
        "  m_StretchHeight bool 1 0x4800 v1\n",
    };
    for (const char* expected : expectedStyleNodes)
        EXPECT_NE(std::string::npos, style.find(expected)) << expected << "\nin\n" << style;
    // Elements of a nested class carry the records too, built without an owner.
    const std::string holders = Dump(child(5), 0, 4);
    EXPECT_NE(std::string::npos, holders.find("    data Generic Mono -1 0x8800 v1\n"
                                              "      pad RectOffset 16 0x800 v1\n")) << holders;
    EXPECT_NE(std::string::npos, holders.find("      look GUIStyle -1 0x8800 v1\n")) << holders;
}

TEST_F(StyleScriptFields, RemapPassesTheStyleReferencesUnderTheScriptFieldFlag)
{
    MonoBehaviour* behaviour = MakeBehaviour(true);
    MonoObject* instance = behaviour->GetInstance();
    GUIStyle* style = GetGUIStyleRecord(GetObjectField(instance, "style"));
    ASSERT_NE(nullptr, style);
    // Different ids for each reference make the order of visits readable from the recorded list.
    for (int i = 0; i < kGUIStyleStateCount; ++i)
        style->GetStyleState(i)->background.SetInstanceID(10 + i);
    style->m_Font.SetInstanceID(50);
    ScriptFieldTransfer context = ContextOf(behaviour);
    RecordingFunctor functor;
    // The second argument decides whether mapped ids are stored back; with true the style's own
    // record receives them.
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    TransferScriptFields(context, remap);
    // Only the style holds references: its eight backgrounds, then its font.
    EXPECT_EQ((std::vector<int32_t>{ 10, 11, 12, 13, 14, 15, 16, 17, 50 }), functor.seen);
    for (int flags : functor.flags)
        EXPECT_EQ(0x800, flags);
    // The ids 10 and 50 went through the functor, which adds 100, and were written back into the
    // record.
    EXPECT_EQ(110, style->m_Normal.background.GetInstanceID());
    EXPECT_EQ(150, style->m_Font.GetInstanceID());
    // The null offset field was filled in the remap pass too.
    EXPECT_NE(nullptr, GetObjectField(instance, "missing"));
}

TEST_F(StyleScriptFields, ArraysAndListsStoreOneRecordPerElement)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("StyleArrayScript"));
    MonoObject* instance = behaviour->GetInstance();
    ASSERT_NE(nullptr, instance);
    Invoke(instance, "NameStyles");
    ScriptFieldTransfer context = ContextOf(behaviour);
    const std::vector<uint8_t> written = WriteScriptFields(context);
    EXPECT_EQ(StyleArrayGolden().bytes, written);
    // Writing makes no elements; the null list of a stored kind is a new empty list now.
    EXPECT_EQ("2:1,4:null|2:a,9:null|0|4", Describe(instance));

    MonoBehaviour* target = MakeLoose(MakeScript("StyleArrayScript"));
    MonoObject* targetInstance = target->GetInstance();
    MonoObject* oldPads = GetObjectField(targetInstance, "pads");
    ScriptFieldTransfer targetContext = ContextOf(target);
    ASSERT_TRUE(ReadScriptFields(targetContext, written));
    // A read makes a new array of new objects, one per stored element.
    EXPECT_EQ("2:1,4:0,0|2:a,9:,0|0|4", Describe(targetInstance));
    // Arrays are replaced on reading, unlike a single record, whose object stays in the field.
    // Script code holding the old array would not see the new values.
    EXPECT_NE(oldPads, GetObjectField(targetInstance, "pads"));
    EXPECT_EQ(written, WriteScriptFields(targetContext));

    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(context, transfer);
    transfer.EndField();
    // Depth 4 is the least that shows a member of an element: root, field, Array, data, member.
    const std::string dump = Dump(tree, 0, 4);
    EXPECT_NE(std::string::npos, dump.find("  pads vector -1 0x800 v1\n"
                                           "    Array Array -1 0x800 v1\n"
                                           "      size SInt32 4 0x800 v1\n"
                                           "      data RectOffset 16 0x800 v1\n"
                                           "        m_Left int 4 0x800 v1\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("  styles vector -1 0x8800 v1\n"
                                           "    Array Array -1 0x8800 v1\n"
                                           "      size SInt32 4 0x800 v1\n"
                                           "      data GUIStyle -1 0x8800 v1\n"
                                           "        m_Name string -1 0xc800 v1\n")) << dump;
}

TEST_F(StyleScriptFields, ArrayRemapMapsEachStyleAndFillsNullElementsOnWriteBack)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("StyleArrayScript"));
    MonoObject* instance = behaviour->GetInstance();
    ASSERT_NE(nullptr, instance);
    Invoke(instance, "NameStyles");
    MonoObject* list = GetObjectField(instance, "styles");
    MonoArray* items = nullptr;
    // A managed List keeps its elements in the private field _items. That array may be longer than
    // the list, so the indexes used here stay below the known count of 2.
    mono_field_get_value(list, mono_class_get_field_from_name(mono_object_get_class(list), "_items"), &items);
    GUIStyle* first = GetGUIStyleRecord(mono_array_get(items, MonoObject*, 0));
    ASSERT_NE(nullptr, first);
    // Hover is the second of the eight states and the font follows them all, so these become the
    // references numbered 1 and 8 of the first style.
    first->m_Hover.background.SetInstanceID(7);
    first->m_Font.SetInstanceID(8);

    ScriptFieldTransfer context = ContextOf(behaviour);
    RecordingFunctor look;
    // Looks without storing: the functor's answers are dropped and the null elements stay null, as
    // the description below confirms.
    RemapTransfer lookOnly(0, false);
    lookOnly.SetGenerateIDFunctor(&look);
    TransferScriptFields(context, lookOnly);
    // Two styles of nine references each; the null one as a default style.
    ASSERT_EQ(18u, look.seen.size());
    EXPECT_EQ(7, look.seen[1]);
    EXPECT_EQ(8, look.seen[8]);
    // Index 17 is the font of the second style, the last of references 9 to 17, and is 0 because a
    // default style refers to nothing.
    EXPECT_EQ(0, look.seen[17]);
    EXPECT_EQ("2:1,4:null|2:a,9:null|0|4", Describe(instance));

    RecordingFunctor functor;
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    TransferScriptFields(context, remap);
    for (int flags : functor.flags)
        EXPECT_EQ(0x800, flags);
    // 7 + 100. Had the first pass stored its results, this would be 207.
    EXPECT_EQ(107, first->m_Hover.background.GetInstanceID());
    EXPECT_EQ(108, first->m_Font.GetInstanceID());
    // Writing back gives null elements new objects holding the remapped copies.
    EXPECT_EQ("2:1,4:0,0|2:a,9:,0|0|4", Describe(instance));
    // The array is fetched again because storing elements back may have put another one into the
    // list.
    mono_field_get_value(list, mono_class_get_field_from_name(mono_object_get_class(list), "_items"), &items);
    GUIStyle* second = GetGUIStyleRecord(mono_array_get(items, MonoObject*, 1));
    ASSERT_NE(nullptr, second);
    // The null element was mapped as a default style, whose font id 0 became 100, and the new
    // object holds that mapped value.
    EXPECT_EQ(100, second->m_Font.GetInstanceID());
}

TEST_F(StyleScriptFields, BadElementCountsAreRefusedAndLeaveTheFieldAlone)
{
    MonoBehaviour* source = MakeLoose(MakeScript("StyleArrayScript"));
    ASSERT_NE(nullptr, source->GetInstance());
    ScriptFieldTransfer sourceContext = ContextOf(source);
    const std::vector<uint8_t> written = WriteScriptFields(sourceContext);
    // (offset of the count, stored count, text logged)
    struct Case { size_t at; int32_t count; const char* message; };
    // Past the count of pads and its two offsets of 16 bytes each lies the count of styles.
    const size_t stylesAt = 4 + 2 * 16;
    // A count can be refused for being negative or for asking for more than the stream has left:
    // 100 offsets would need 1600 bytes. A count of 2 styles is fine in StyleArrayGolden, so here
    // it is refused for the data that follows it, not for its size.
    const Case cases[] = {
        { 0, -1, "Invalid element count -1 in the serialized field 'pads'" },
        { 0, 100, "Invalid element count 100 in the serialized field 'pads'" },
        { stylesAt, 2, "Invalid element count 2 in the serialized field 'styles'" },
        { stylesAt, 0x7fffffff, "Invalid element count 2147483647 in the serialized field 'styles'" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::vector<uint8_t> bytes = written;
        memcpy(bytes.data() + c.at, &c.count, 4);
        MonoBehaviour* target = MakeLoose(MakeScript("StyleArrayScript"));
        MonoObject* instance = target->GetInstance();
        MonoObject* pads = GetObjectField(instance, "pads");
        ScriptFieldTransfer context = ContextOf(target);
        ScriptingLogCapture log;
        // The result is not looked at; the outcome under test is the logged message and the state
        // of the field.
        ReadScriptFields(context, bytes);
        EXPECT_EQ(1, log.Count(c.message));
        // In the cases for styles the pads come first in the stream and are read normally, which
        // puts a new array in the field. The old array can be expected only when the count of pads
        // itself was refused.
        if (c.at == 0)
        {
            EXPECT_EQ(pads, GetObjectField(instance, "pads"));
        }
    }
}
