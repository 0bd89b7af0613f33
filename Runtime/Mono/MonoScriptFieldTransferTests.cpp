/*
 * Checks the walk that streams a managed script's fields by running it over small test scripts and
 * comparing the outcome with bytes, text or type-tree nodes spelled out by hand. ContextOf
 * prepares a context for one behaviour, and TransferScriptFields takes that context together with
 * a writer, a reader, a type-tree builder or a remapper, so the same walk is tested in four roles.
 * WriteScriptFields and ReadScriptFields wrap the two binary roles, and Golden builds expected
 * bytes without using the writer. Describe and the field helpers look at the managed object
 * itself, which shows what a transfer left in it.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

using namespace ScriptingTests;

namespace
{
// The stream form written by hand: little-endian words, strings with their padding.
struct Golden
{
    std::vector<uint8_t> bytes;
    void Raw(const void* data, size_t size) { bytes.insert(bytes.end(), (const uint8_t*)data, (const uint8_t*)data + size); }
    // The value's own memory is copied, so the bytes come out little-endian only on a
    // little-endian host.
    void Int(int32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Double(double v) { Raw(&v, 8); }
    // Adds no padding, so that runs of bytes stay packed. A lone byte field needs Align after it:
    // flag becomes 01 00 00 00.
    void Byte(uint8_t v) { bytes.push_back(v); }
    // Pads to the next multiple of four, counted from the start of the stream; a size already on
    // the boundary gains nothing.
    void Align() { while (bytes.size() % 4) bytes.push_back(0); }
    // The count is the length in bytes without terminator or padding: "hi" takes 4 + 2 + 2 = 8
    // bytes, an empty string just its zero count.
    void String(const char* s) { Int(int32_t(strlen(s))); Raw(s, strlen(s)); Align(); }
};

// Returns the bytes the walk produces for the context's instance. The instance itself can change
// on the way, because a null nested-class field is given a new object.
std::vector<uint8_t> WriteScriptFields(ScriptFieldTransfer& context)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(sink);
    TransferScriptFields(context, write);
    // The writer is cached, so the array is complete only after this call; it has to come before
    // the copy below.
    EXPECT_TRUE(write.GetCachedWriter().CompleteWriting());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Reads bytes into the context's instance; whether the read stayed in bounds.
bool ReadScriptFields(ScriptFieldTransfer& context, const std::vector<uint8_t>& data)
{
    dynamic_array<uint8_t> bytes;
    for (uint8_t b : data)
        bytes.push_back(b);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    TransferScriptFields(context, read);
    // Both conditions are needed: a read past the end shows as out of bounds, while a walk that
    // skips a field stays in bounds but leaves bytes unread.
    return !read.GetCachedReader().IsOutOfBounds() && read.GetCachedReader().GetPosition() == bytes.size();
}

// Renders a node and its descendants depth first, one line each: name, type, byte size, flags in
// hex, version. The indent is two spaces per level, made by printing an empty string with a width
// of depth * 2.
std::string Dump(const TypeTree& node, int depth = 0)
{
    char line[256];
    snprintf(line, sizeof(line), "%*s%s %s %d 0x%x v%d\n", depth * 2, "", node.m_Name.c_str(), node.m_Type.c_str(), node.m_ByteSize, node.m_MetaFlag, node.m_Version);
    std::string text = line;
    for (const TypeTree& child : node.m_Children)
        text += Dump(child, depth + 1);
    return text;
}

// Calls a method without parameters, looked up on the object's runtime class. A value-type result
// comes back boxed, so a caller expecting an int has to unbox it.
MonoObject* Invoke(MonoObject* target, const char* method)
{
    MonoMethod* m = mono_class_get_method_from_name(mono_object_get_class(target), method, 0);
    EXPECT_NE(nullptr, m) << method;
    // With this slot passed, mono hands a managed exception back here, where it can be reported
    // with the method's name.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(m, target, nullptr, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return result;
}

// The text comes from the script's own Describe method, so it shows the fields as managed code
// sees them, independently of the transfer under test.
std::string Describe(MonoObject* instance)
{
    return MonoStringToEngineString(reinterpret_cast<MonoString*>(Invoke(instance, "Describe"))).c_str();
}

// For reference-type fields only: mono copies the field's raw value to the given address, and the
// local has room for one pointer.
MonoObject* GetObjectField(MonoObject* instance, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
    MonoObject* value = nullptr;
    mono_field_get_value(instance, field, &value);
    return value;
}

// For a reference-type field mono expects the object pointer itself, where a value type would need
// the address of its data. Passing null clears the field.
void SetObjectField(MonoObject* instance, const char* name, MonoObject* value)
{
    mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), value);
}

class ScriptFields : public ScriptComponentFixture
{
protected:
    ScriptFieldTransfer ContextOf(MonoBehaviour* behaviour)
    {
        ScriptFieldTransfer context;
        // EXPECT and not ASSERT, because the fatal form returns without a value and doesn't
        // compile in a function that returns one.
        EXPECT_TRUE(PrepareBehaviourScriptTransfer(*behaviour, context));
        return context;
    }
};

// The script-field bytes of a fresh FieldScript, in field order (base class first).
Golden FieldScriptGolden()
{
    // Every top-level field starts on a multiple of four. By offset: text at 28, position at 48,
    // matrix at 60, point at 168, numbers at 180 and shown at 240, which makes 244 bytes in all.
    Golden g;
    g.Int(1);                       // baseValue
    g.Byte(1); g.Align();           // flag
    g.Int(-7);                      // number
    g.Byte(200); g.Align();         // small
    g.Float(0.5f);                  // ratio
    // Starts at byte 20: eight-byte values follow the four-byte alignment too.
    g.Double(2.25);                 // precise
    g.String("hi");                 // text
    g.String("");                   // nothing (null)
    g.Byte(5); g.Align();           // smallEnum
    g.Int(300);                     // wideEnum; longEnum is left out
    g.Float(1); g.Float(2); g.Float(3);  // position
    // matrix: m<row><column> = column * 4 + row, streamed row by row.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            g.Float(float(column * 4 + row));
    g.Float(0.25f); g.Float(0.5f); g.Float(0.75f); g.Float(1.0f);  // color
    // Four packed bytes already fill a word, so no padding follows.
    g.Byte(1); g.Byte(2); g.Byte(3); g.Byte(4);  // color32
    g.Float(1); g.Float(1); g.Float(1); g.Float(2); g.Float(2); g.Float(2);  // bounds: centre, extent
    g.Int(11); g.String("p");       // point (created), its self field skipped
    g.Int(3); g.Int(1); g.Int(2); g.Int(3);  // numbers
    g.Int(5); for (int i = 1; i <= 5; ++i) g.Byte(uint8_t(i)); g.Align();  // bytes: 4 + 5 + 3
    g.Int(2); g.String("a"); g.String("bc");  // names
    g.Int(0);                       // points (null array)
    g.Int(0); g.Int(0);             // other (null reference)
    g.Int(8);                       // shown
    return g;
}
}

TEST_F(ScriptFields, WriteOfEveryFieldKindMatchesTheHandWrittenStream)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("FieldScript"));
    ASSERT_NE(nullptr, behaviour->GetInstance());
    // The expected matrix holds sixteen different values, 0 to 15, so swapped rows and columns
    // can't go unnoticed: the first streamed row is 0, 4, 8, 12.
    Invoke(behaviour->GetInstance(), "FillMatrix");
    ScriptFieldTransfer context = ContextOf(behaviour);
    // Capturing starts after the context is prepared, so the single enum message counted below
    // comes from the write.
    ScriptingLogCapture log;
    std::vector<uint8_t> written = WriteScriptFields(context);
    EXPECT_EQ(FieldScriptGolden().bytes, written);
    EXPECT_EQ(1, log.Count("Unsupported enum type: longEnum"));
    // The null nested field holds a new object now; the null list of doubles stays null.
    EXPECT_NE(nullptr, GetObjectField(behaviour->GetInstance(), "point"));
    EXPECT_EQ(nullptr, GetObjectField(behaviour->GetInstance(), "doubles"));
}

TEST_F(ScriptFields, ReadRestoresEveryFieldAndWritesTheSameBytesAgain)
{
    MonoBehaviour* source = MakeLoose(MakeScript("FieldScript"));
    Invoke(source->GetInstance(), "FillMatrix");
    ScriptFieldTransfer sourceContext = ContextOf(source);
    std::vector<uint8_t> written = WriteScriptFields(sourceContext);

    // FillMatrix isn't called on this one, so its matrix too must come from the stream.
    MonoBehaviour* target = MakeLoose(MakeScript("FieldScript"));
    MonoObject* instance = target->GetInstance();
    // Change what the read must restore.
    SetObjectField(instance, "text", nullptr);
    SetObjectField(instance, "names", nullptr);
    SetObjectField(instance, "numbers", nullptr);
    ScriptFieldTransfer context = ContextOf(target);
    ASSERT_TRUE(ReadScriptFields(context, written));
    // A null string reads back as an empty one, a null array as an empty array.
    EXPECT_EQ("1|True|-7|200|0.5|2.25|hi|null|B|Y|1,2,3|4,15|0.5|4|2|11p|3|5|a,bc|null|null|8", Describe(source->GetInstance()));
    EXPECT_EQ("1|True|-7|200|0.5|2.25|hi|''|B|Y|1,2,3|4,15|0.5|4|2|11p|3|5|a,bc|null|0|8", Describe(instance));
    // Null and empty strings or arrays share one stream form, a zero count, so the bytes agree
    // although the two descriptions differ.
    EXPECT_EQ(written, WriteScriptFields(context));
}

// Text is written as UTF-8 and read back whole, ASCII or not; a string that already holds the
// stream's text is kept, any other is replaced.
TEST_F(ScriptFields, TextFieldsRoundTripAsUTF8AndEqualStringsAreKept)
{
    MonoBehaviour* source = MakeLoose(MakeScript("FieldScript"));
    MonoBehaviour* target = MakeLoose(MakeScript("FieldScript"));
    auto text = [](MonoBehaviour* behaviour) {
        return std::string(ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetObjectField(behaviour->GetInstance(), "text"))).c_str());
    };
    // The first literal is split because a hex escape takes every hex digit that follows: the "e"
    // would otherwise join \x9F. The texts cover sequences of two, three and four bytes; the last
    // kind needs a surrogate pair in a managed string.
    const char* const kTexts[] = { "gr\xC3\xBC\xC3\x9F" "e \xE2\x98\x83", "plain", "", "\xF0\x9F\x8E\xB2 x" };
    for (const char* value : kTexts)
    {
        SetObjectField(source->GetInstance(), "text", reinterpret_cast<MonoObject*>(CreateScriptingStringOrEmpty(value)));
        ScriptFieldTransfer sourceContext = ContextOf(source);
        std::vector<uint8_t> written = WriteScriptFields(sourceContext);
        const size_t length = strlen(value);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(value);
        // Looks for the raw UTF-8 bytes anywhere in the stream. For the empty text the search
        // matches at the beginning, so that case is really tested by the read below.
        EXPECT_NE(written.end(), std::search(written.begin(), written.end(), bytes, bytes + length)) << value;
        ScriptFieldTransfer context = ContextOf(target);
        ASSERT_TRUE(ReadScriptFields(context, written));
        EXPECT_EQ(value, text(target));
    }

    SetObjectField(source->GetInstance(), "text", reinterpret_cast<MonoObject*>(CreateScriptingStringOrEmpty("same")));
    ScriptFieldTransfer sourceContext = ContextOf(source);
    std::vector<uint8_t> written = WriteScriptFields(sourceContext);
    // A separate object with equal text, so the pointer comparison after the read tells a kept
    // string from one created anew.
    MonoObject* held = reinterpret_cast<MonoObject*>(CreateScriptingStringOrEmpty("same"));
    SetObjectField(target->GetInstance(), "text", held);
    ScriptFieldTransfer context = ContextOf(target);
    ASSERT_TRUE(ReadScriptFields(context, written));
    EXPECT_EQ(held, GetObjectField(target->GetInstance(), "text"));
    // Same length and different only in the last character, so comparing lengths or a prefix would
    // wrongly keep it.
    SetObjectField(target->GetInstance(), "text", reinterpret_cast<MonoObject*>(CreateScriptingStringOrEmpty("samf")));
    ASSERT_TRUE(ReadScriptFields(context, written));
    EXPECT_EQ("same", text(target));
}

// The loading thread reads fields while the main thread writes another object's of the same
// class: both walks share the class's field plan.
TEST_F(ScriptFields, WalksOnTwoThreadsShareTheClassPlan)
{
    MonoBehaviour* source = MakeLoose(MakeScript("FieldScript"));
    MonoBehaviour* target = MakeLoose(MakeScript("FieldScript"));
    Invoke(source->GetInstance(), "FillMatrix");
    ScriptFieldTransfer sourceContext = ContextOf(source);
    const std::vector<uint8_t> written = WriteScriptFields(sourceContext);
    // Each thread works with its own context and instance. Besides the class's plan they share
    // just the constant input bytes.
    ScriptFieldTransfer targetContext = ContextOf(target);
    const int rounds = 100;
    int readsInBounds = 0;
    // Taken on the main thread, since mono_domain_get answers for the calling thread and the new
    // one has no domain until it is attached.
    MonoDomain* domain = mono_domain_get();
    std::thread loader([&] {
        // Must come before the reads, which create and store managed objects on this thread.
        AttachScriptingThread(domain);
        for (int i = 0; i < rounds; ++i)
            readsInBounds += ReadScriptFields(targetContext, written) ? 1 : 0;
        DetachScriptingThread();
    });
    int same = 0;
    for (int i = 0; i < rounds; ++i)
        same += WriteScriptFields(sourceContext) == written ? 1 : 0;
    // The join also orders memory: readsInBounds and the target's context belong to the loader
    // until here and may be used by this thread afterwards.
    loader.join();
    EXPECT_EQ(rounds, readsInBounds);
    EXPECT_EQ(rounds, same);
    EXPECT_EQ(written, WriteScriptFields(targetContext));
}

TEST_F(ScriptFields, TypeTreeDescribesTheStream)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("FieldScript"));
    ScriptFieldTransfer context = ContextOf(behaviour);
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    // Opens a root node, so that the script's fields become its children; EndField closes it once
    // the walk is done.
    transfer.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(context, transfer);
    transfer.EndField();
    std::string names;
    for (const TypeTree& child : tree.m_Children)
        names += child.m_Name + ":" + child.m_Type.c_str() + " ";
    // The list fixes both order and content: longEnum and doubles have no node, while points has
    // one although its array is null. Both colour kinds carry the type name ColorRGBA and differ
    // in size and version, as the nodes below show.
    EXPECT_EQ("baseValue:int flag:UInt8 number:int small:UInt8 ratio:float precise:double text:string nothing:string smallEnum:UInt8 "
              "wideEnum:int position:Vector3f matrix:Matrix4x4f color:ColorRGBA color32:ColorRGBA bounds:AABB point:FieldPoint "
              "numbers:vector bytes:vector names:vector points:FieldPoint other:PPtr<$MonoBehaviour> shown:int ", names);
    // Each fragment below must occur as one unbroken piece, which pins a node together with the
    // children that directly follow it. A size of -1 appears where the length depends on the data;
    // the matrix has a fixed 16 * 4 = 64.
    std::string dump = Dump(tree);
    const char* const expectedNodes[] = {
        "  flag UInt8 1 0x4900 v1\n  number int 4 0x800 v1\n  small UInt8 1 0x4800 v1\n",
        "  position Vector3f 12 0x200800 v1\n    x float 4 0x200800 v1\n",
        "  matrix Matrix4x4f 64 0x800 v1\n    e00 float 4 0x800 v1\n    e01 float 4 0x800 v1\n",
        "  color ColorRGBA 16 0x200800 v1\n    r float 4 0x200801 v1\n",
        "  color32 ColorRGBA 4 0x800 v2\n    rgba UInt32 4 0x801 v1\n",
        "  bounds AABB 24 0x800 v1\n    m_Center Vector3f 12 0x200800 v1\n",
        "  text string -1 0x8800 v1\n    Array Array -1 0x4801 v1\n      size SInt32 4 0x801 v1\n      data char 1 0x801 v1\n",
        "  numbers vector -1 0x800 v1\n    Array Array -1 0x800 v1\n      size SInt32 4 0x800 v1\n      data int 4 0x800 v1\n",
        "  bytes vector -1 0x4800 v1\n    Array Array -1 0x800 v1\n      size SInt32 4 0x800 v1\n      data UInt8 1 0x800 v1\n",
        "  points FieldPoint -1 0x8800 v1\n    Array Array -1 0x8800 v1\n      size SInt32 4 0x800 v1\n      data Generic Mono -1 0x8800 v1\n        a int 4 0x800 v1\n",
        "  other PPtr<$MonoBehaviour> 8 0x800 v1\n    m_FileID SInt32 4 0x801 v1\n    m_PathID SInt32 4 0x801 v1\n",
    };
    for (const char* expected : expectedNodes)
        EXPECT_NE(std::string::npos, dump.find(expected)) << expected << "\nin\n" << dump;
}

TEST_F(ScriptFields, PrivateFieldsNeedTheClassAttribute)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("PrivateFields"));
    ScriptFieldTransfer context = ContextOf(behaviour);
    // The stream must be exactly these two words. Comparing whole vectors catches a field too many
    // as well as one missing.
    Golden g;
    g.Int(1);
    g.Int(2);
    EXPECT_EQ(g.bytes, WriteScriptFields(context));
}

TEST_F(ScriptFields, MutuallyNestedClassesStopBelowTheDepthLimit)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("DeepScript"));
    ScriptFieldTransfer context = ContextOf(behaviour);
    std::vector<uint8_t> written = WriteScriptFields(context);
    // Ring (depth 1) ... the class at depth 8 ends at its first class-typed field: rings at
    // odd depths write depthMark before inner, Ring2 at even depths writes after after inner.
    // Depths 1..8 nest, so depthMark at 1,3,5,7 and after at 2,4,6 (depth 8 ends at inner).
    EXPECT_EQ(7u * 4, written.size());
    // Fetched after the write, because the walk is what puts objects into null nested-class
    // fields.
    MonoObject* ring = GetObjectField(behaviour->GetInstance(), "ring");
    ASSERT_NE(nullptr, ring);
    EXPECT_NE(nullptr, GetObjectField(ring, "inner"));
}

TEST_F(ScriptFields, ListsOfNestedClassesKeepALargeEnoughArrayAndReferencesReadBack)
{
    MonoScript* script = MakeScript("ListScript");
    MonoBehaviour* source = MakeLoose(script);
    MonoBehaviour* referenced = MakeLoose(MakeScript("FieldScript"));
    MonoObject* list = GetObjectField(source->GetInstance(), "points");
    MonoObject* others = GetObjectField(source->GetInstance(), "others");
    // The lists are filled through their managed Add method, found by name and a parameter count
    // of one, which keeps their internal count and array consistent.
    MonoMethod* add = mono_class_get_method_from_name(mono_object_get_class(list), "Add", 1);
    MonoMethod* addOther = mono_class_get_method_from_name(mono_object_get_class(others), "Add", 1);
    for (int i = 0; i < 2; ++i)
    {
        // For a reference-type parameter the array entry is the object pointer itself, so this
        // adds a null element.
        void* args[1] = { nullptr };
        MonoObject* exception = nullptr;
        mono_runtime_invoke(add, list, args, &exception);
        ASSERT_EQ(nullptr, exception);
    }
    void* args[1] = { referenced->GetInstance() };
    MonoObject* exception = nullptr;
    mono_runtime_invoke(addOther, others, args, &exception);
    ScriptFieldTransfer sourceContext = ContextOf(source);
    std::vector<uint8_t> written = WriteScriptFields(sourceContext);
    Golden g;
    // The count is the list's element count and not the capacity of its backing array, which List
    // grows in larger steps. In all the stream has 4 + 2 * 12 + 4 + 8 = 40 bytes.
    g.Int(2);
    g.Int(11); g.String("p");       // null slots were filled with new objects
    g.Int(11); g.String("p");
    // A reference takes two words: the instance ID of the referenced behaviour, then zero.
    g.Int(1); g.Int(referenced->GetInstanceID()); g.Int(0);
    EXPECT_EQ(g.bytes, written);

    MonoBehaviour* target = MakeLoose(script);
    ScriptFieldTransfer context = ContextOf(target);
    ASSERT_TRUE(ReadScriptFields(context, written));
    EXPECT_EQ(2, *reinterpret_cast<int32_t*>(mono_object_unbox(Invoke(target->GetInstance(), "Count"))));
    MonoObject* readOthers = GetObjectField(target->GetInstance(), "others");
    // _items is the backing array inside List; reading it directly shows the stored reference
    // without running more managed code.
    MonoArray* items = reinterpret_cast<MonoArray*>(GetObjectField(readOthers, "_items"));
    ASSERT_NE(nullptr, items);
    // The very same managed object is expected, so the ID was resolved to the living behaviour. It
    // has to stay loaded until the read is over.
    EXPECT_EQ(referenced->GetInstance(), mono_array_get(items, MonoObject*, 0));
}

TEST_F(ScriptFields, RemapPassesReferencesWithTheScriptFlagAndRebindsThem)
{
    struct Functor : GenerateIDFunctor
    {
        int32_t to = 0;
        std::vector<std::pair<int32_t, int>> seen;
        // Records each ID it is asked about with its flags, and answers every one with the same
        // replacement.
        int32_t MapInstanceID(int32_t id, int meta) override { seen.push_back({ id, meta }); return to; }
    };
    MonoBehaviour* behaviour = MakeLoose(MakeScript("FieldScript"));
    MonoBehaviour* first = MakeLoose(MakeScript("FieldScript"));
    MonoBehaviour* second = MakeLoose(MakeScript("FieldScript"));
    SetObjectField(behaviour->GetInstance(), "other", first->GetInstance());
    Functor functor;
    functor.to = second->GetInstanceID();
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    ScriptFieldTransfer context = ContextOf(behaviour);
    TransferScriptFields(context, remap);
    // FieldScript yields a single reference here, its field other. ASSERT stops the test before
    // seen[0] is read from an empty vector.
    ASSERT_EQ(1u, functor.seen.size());
    EXPECT_EQ(first->GetInstanceID(), functor.seen[0].first);
    // Just this one bit is tested; other flags may be set beside it.
    EXPECT_EQ(0x800, functor.seen[0].second & 0x800);
    // Read from the managed field, so the replacement ID must have been turned back into an object
    // and stored.
    EXPECT_EQ(second->GetInstance(), GetObjectField(behaviour->GetInstance(), "other"));
}

TEST_F(ScriptFields, CorruptCountsAreRefusedWithoutCrashing)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("FieldScript"));
    ScriptFieldTransfer context = ContextOf(behaviour);
    std::vector<uint8_t> good = WriteScriptFields(context);
    // The numbers count: the first 3, 1, 2, 3 run of words.
    const int32_t run[4] = { 3, 1, 2, 3 };
    // The match begins at the count, with the three elements behind it. The floats 1, 2, 3 of
    // position have other bit patterns and can't match.
    auto found = std::search(good.begin(), good.end(), (const uint8_t*)run, (const uint8_t*)run + sizeof(run));
    ASSERT_NE(good.end(), found);
    const size_t numbersAt = size_t(found - good.begin());
    // A negative count, one whose size in bytes overflows 32 bits (0x7fffffff * 4), and a
    // plausible one that needs 4000 bytes where the whole stream has 244.
    const int32_t bad[] = { -1, 0x7fffffff, 1000 };
    for (int32_t count : bad)
    {
        // A fresh copy each round, so that just one count is wrong at a time.
        std::vector<uint8_t> corrupt = good;
        memcpy(&corrupt[numbersAt], &count, 4);
        MonoBehaviour* target = MakeLoose(MakeScript("FieldScript"));
        ScriptFieldTransfer targetContext = ContextOf(target);
        ScriptingLogCapture log;
        EXPECT_FALSE(ReadScriptFields(targetContext, corrupt)) << count;
        EXPECT_TRUE(log.Contains("Invalid element count")) << count;
    }
    // Truncated data fails the read too.
    for (size_t cut : { size_t(3), good.size() / 2, good.size() - 1 })
    {
        // The cuts keep 3, 122 and 243 of 244 bytes: inside the first word, inside the matrix, and
        // one byte short of the end.
        std::vector<uint8_t> truncated(good.begin(), good.begin() + cut);
        MonoBehaviour* target = MakeLoose(MakeScript("FieldScript"));
        ScriptFieldTransfer targetContext = ContextOf(target);
        ScriptingLogCapture log;
        EXPECT_FALSE(ReadScriptFields(targetContext, truncated)) << cut;
    }
}

TEST_F(ScriptFields, BehaviourTransferCarriesTheScriptFieldsAfterItsOwn)
{
    MonoScript* script = MakeScript("FieldScript");
    MonoBehaviour* source = MakeLoose(script);
    // Differs from the script's initial "hi", so finding it in the target proves that it came
    // through the stream.
    SetObjectField(source->GetInstance(), "text", reinterpret_cast<MonoObject*>(CreateScriptingStringOrEmpty("changed")));
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(sink);
    // Writes the whole component through its virtual transfer, not just the script fields as the
    // helper above does.
    source->VirtualTransferWrite(write);
    ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());

    MonoBehaviour* target = MakeLoose(script);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read(0);
    read.GetCachedReader().InitRead(reader, 0, bytes.size());
    target->VirtualTransferRead(read);
    EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
    // Ending exactly at the last byte shows that reader and writer agree on the component's own
    // fields as well as the script's.
    EXPECT_EQ(bytes.size(), read.GetCachedReader().GetPosition());
    EXPECT_NE(std::string::npos, Describe(target->GetInstance()).find("|changed|"));

    TypeTree tree;
    GenerateTypeTree(*target, tree, 0);
    EXPECT_EQ("MonoBehaviour", std::string(tree.m_Type.c_str()));
    // The last child is the script's last field, so nothing of the component's own follows the
    // script fields.
    EXPECT_EQ("shown", std::string(tree.m_Children.back().m_Name.c_str()));
}

TEST_F(ScriptFields, ClassTestsOfArrayElements)
{
    // The name with its arity suffix gives the generic definition, whose type parameter is still
    // unbound.
    MonoClass* list = mono_class_from_name(mono_get_corlib(), "System.Collections.Generic", "List`1");
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(IsOpenGenericClass(list));
    EXPECT_FALSE(IsOpenGenericClass(GetTestClass("KestoScripts", "FieldPoint")));
    EXPECT_TRUE(IsAbstractClass(mono_class_from_name(mono_get_corlib(), "System", "Array")));
    EXPECT_FALSE(IsAbstractClass(GetTestClass("KestoScripts", "FieldPoint")));
}
