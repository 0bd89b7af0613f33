// Curves and gradients held in script fields: their stored form, type tree and round trip.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/ExportGenerated/AnimationCurveBindings.h"
#include "Runtime/ExportGenerated/GradientBindings.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Scripting/ScriptingStrings.h"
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
// Checks how animation curves and gradients in the fields of a managed script are written, read
// back, remapped and described as a type tree, with bytes laid down by hand as the reference.
// Golden collects such a stream in field order. A test makes a behaviour, gets a transfer context
// for it from ContextOf, runs the context through one of the transfers and then inspects the
// managed object through Mono's field and invoke calls. A transfer can change the instance it
// visits, because null curve and gradient fields are filled on the way, so a check that a field is
// null has to come before it.
struct Golden
{
    std::vector<uint8_t> bytes;
    // Copies the value as it lies in memory, so the expected stream is in the byte order of the
    // machine running the test.
    void Raw(const void* data, size_t size) { bytes.insert(bytes.end(), (const uint8_t*)data, (const uint8_t*)data + size); }
    void Int(int32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Short(uint16_t v) { Raw(&v, 2); }
    void Byte(uint8_t v) { bytes.push_back(v); }
    // Pads to a multiple of 4 counted from the start of the whole stream, not of the current
    // field. That works because bytes begins at stream offset 0.
    void Align() { while (bytes.size() % 4) bytes.push_back(0); }
    void Key(float time, float value, float inSlope, float outSlope) { Float(time); Float(value); Float(inSlope); Float(outSlope); }
    // A gradient of two keys at 0 and 1, with the key colours given as packed RGBA bytes.
    void Gradient2(const uint8_t first[4], const uint8_t second[4])
    {
        // Eight colour slots are stored whatever the number of keys, so six zero colours follow
        // the two given ones.
        Raw(first, 4);
        Raw(second, 4);
        for (int i = 2; i < 8; ++i) Int(0);
        // The first round lays down the colour key times and the second the alpha key times, eight
        // 16-bit slots each. Times 0 and 1 become 0 and 65535, the ends of the 16-bit range.
        for (int kind = 0; kind < 2; ++kind)
        {
            Short(0);
            Short(65535);
            for (int i = 2; i < 8; ++i) Short(0);
        }
        // The two key counts bring the gradient to 32 + 32 + 2 = 66 bytes, and the padding makes
        // it 68 in the stream.
        Byte(2);
        Byte(2);
        Align();
    }
};

// The bytes are copied out after CompleteWriting has finished the stream. A failure there is
// recorded with EXPECT because gtest's fatal ASSERT macros need a function that returns void.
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

// True when the read stayed inside the data and also used up exactly all of it. The bounds check
// alone would accept a read that stopped early and left bytes behind.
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

// Prints a node and then its children depth first, one line per node with two spaces of indent per
// level, so that a whole tree can be compared as plain text.
std::string Dump(const TypeTree& node, int depth = 0)
{
    char line[256];
    snprintf(line, sizeof(line), "%*s%s %s %d 0x%x v%d\n", depth * 2, "", node.m_Name.c_str(), node.m_Type.c_str(), node.m_ByteSize, node.m_MetaFlag, node.m_Version);
    std::string text = line;
    for (const TypeTree& child : node.m_Children)
        text += Dump(child, depth + 1);
    return text;
}

MonoObject* Invoke(MonoObject* target, const char* method)
{
    MonoMethod* m = mono_class_get_method_from_name(mono_object_get_class(target), method, 0);
    EXPECT_NE(nullptr, m) << method;
    // With this slot given, Mono hands a managed exception back through it, and the check below
    // reports it under the method's name.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(m, target, nullptr, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return result;
}

std::string Describe(MonoObject* instance)
{
    return MonoStringToEngineString(reinterpret_cast<MonoString*>(Invoke(instance, "Describe"))).c_str();
}

MonoObject* GetObjectField(MonoObject* instance, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
    // For a field of reference type Mono copies the reference itself into this variable. The named
    // field must therefore be of a class type; a struct's contents would be written over the
    // pointer.
    MonoObject* value = nullptr;
    mono_field_get_value(instance, field, &value);
    return value;
}

void SetObjectField(MonoObject* instance, const char* name, MonoObject* value)
{
    // For a reference field Mono takes the object pointer itself, not the address of a variable
    // holding it, so passing null clears the field.
    mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), value);
}

// The bytes are in red, green, blue, alpha order. kRed reads the same in both directions, so it is
// kBlueClear that would reveal a reversed byte order.
const uint8_t kWhite[4] = { 255, 255, 255, 255 };
const uint8_t kRed[4] = { 255, 0, 0, 255 };
const uint8_t kBlueClear[4] = { 0, 0, 255, 0 };

// The script-field bytes of a CurveFieldScript; the gradient as made by MakeGradient or new.
Golden CurveScriptGolden(bool madeGradient)
{
    // The fields start at offsets 0 (before), 4 (curve), 48 (gradient), 116 (missing) and 128
    // (after), 132 bytes in all. The tests with damaged streams rely on these positions.
    Golden g;
    g.Int(3);                               // before
    g.Int(2);                               // curve: two keys, clamped both sides
    // The keys run from (0, 0) to (1, 2), so the slopes between them are 2 / 1 = 2, while the
    // outer slopes are 0.
    g.Key(0, 0, 0, 2);
    g.Key(1, 2, 2, 0);
    g.Int(2); g.Int(2);
    if (madeGradient)
        g.Gradient2(kRed, kBlueClear);      // gradient
    else
        g.Gradient2(kWhite, kWhite);        // a null gradient gets a new one
    g.Int(0); g.Int(2); g.Int(2);           // missing: a new empty curve
    g.Int(4);                               // after
    return g;
}

class ScriptCurveFields : public ScriptComponentFixture
{
protected:
    // A failed preparation is recorded but does not stop the test, and the context is returned all
    // the same.
    ScriptFieldTransfer ContextOf(MonoBehaviour* behaviour)
    {
        ScriptFieldTransfer context;
        EXPECT_TRUE(PrepareBehaviourScriptTransfer(*behaviour, context));
        return context;
    }
};
}

TEST_F(ScriptCurveFields, WriteMatchesTheHandWrittenStreamAndFillsNullFields)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("CurveFieldScript"));
    ASSERT_NE(nullptr, behaviour->GetInstance());
    // The field has to start as null, or the comparison below would not cover the filling of null
    // fields.
    ASSERT_EQ(nullptr, GetObjectField(behaviour->GetInstance(), "gradient"));
    ScriptFieldTransfer context = ContextOf(behaviour);
    EXPECT_EQ(CurveScriptGolden(false).bytes, WriteScriptFields(context));
    // Null record fields hold new objects made by their constructors.
    MonoObject* gradient = GetObjectField(behaviour->GetInstance(), "gradient");
    MonoObject* missing = GetObjectField(behaviour->GetInstance(), "missing");
    ASSERT_NE(nullptr, gradient);
    ASSERT_NE(nullptr, missing);
    EXPECT_NE(nullptr, GetGradientOfScriptingObject(gradient));
    EXPECT_EQ(0, GetAnimationCurveOfScriptingObject(missing)->GetKeyCount());

    Invoke(behaviour->GetInstance(), "MakeGradient");
    // The context was prepared before MakeGradient ran, yet the new colours appear: field values
    // are fetched at each transfer, not when the context is made.
    EXPECT_EQ(CurveScriptGolden(true).bytes, WriteScriptFields(context));
}

TEST_F(ScriptCurveFields, TypeTreeNodesAreTheRecordsOwnForms)
{
    MonoBehaviour* behaviour = MakeLoose(MakeScript("CurveFieldScript"));
    ASSERT_NE(nullptr, behaviour->GetInstance());
    // The constructor gives this field a curve, so it is cleared by hand to have a null one to
    // fill.
    SetObjectField(behaviour->GetInstance(), "curve", nullptr);
    ScriptFieldTransfer context = ContextOf(behaviour);
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    // The script fields become children of the node that is open, so a root is opened around them
    // and closed afterwards.
    transfer.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(context, transfer);
    transfer.EndField();
    // Building the type tree alone fills the null field.
    EXPECT_NE(nullptr, GetObjectField(behaviour->GetInstance(), "curve"));

    std::string expected =
        "Base MonoBehaviour -1 0x8000 v1\n"
        "  before int 4 0x800 v1\n"
        "  curve AnimationCurve -1 0x800 v2\n"
        "    m_Curve vector -1 0x801 v1\n"
        "      Array Array -1 0x801 v1\n"
        "        size SInt32 4 0x801 v1\n"
        "        data Keyframe 16 0x801 v1\n"
        "          time float 4 0x801 v1\n"
        "          value float 4 0x801 v1\n"
        "          inSlope float 4 0x801 v1\n"
        "          outSlope float 4 0x801 v1\n"
        "    m_PreInfinity int 4 0x801 v1\n"
        "    m_PostInfinity int 4 0x801 v1\n"
        "  gradient GradientNEW 66 0x8800 v1\n";
    // Eight colours of 4 bytes, sixteen times of 2 and two counts of 1 add up to the 66 given for
    // the gradient node; the padding in the stream is not part of that size.
    for (int i = 0; i < 8; ++i)
        expected += "    key" + std::to_string(i) + " ColorRGBA 4 0x801 v2\n      rgba UInt32 4 0x801 v1\n";
    for (const char* kind : { "ctime", "atime" })
        for (int i = 0; i < 8; ++i)
            expected += std::string("    ") + kind + std::to_string(i) + " UInt16 2 0x801 v1\n";
    expected += "    m_NumColorKeys UInt8 1 0x801 v1\n    m_NumAlphaKeys UInt8 1 0x4801 v1\n";
    const std::string dump = Dump(tree);
    // Position 0 means the dump begins with the expected text. The later fields are looked up by
    // their own lines alone.
    EXPECT_EQ(0u, dump.find(expected)) << dump;
    EXPECT_NE(std::string::npos, dump.find("  missing AnimationCurve -1 0x800 v2\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("  after int 4 0x800 v1\n")) << dump;
}

TEST_F(ScriptCurveFields, ScriptComponentRoundTripRestoresCurveAndGradient)
{
    MonoScript* script = MakeScript("CurveFieldScript");
    MonoBehaviour* source = MakeLoose(script);
    ASSERT_NE(nullptr, source->GetInstance());
    Invoke(source->GetInstance(), "MakeGradient");
    // Curves start out clamped, so a different mode shows whether the setting really travels
    // through the stream.
    GetAnimationCurveOfScriptingObject(GetObjectField(source->GetInstance(), "curve"))->SetPostInfinity(kScriptingWrapPingPong);
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(sink);
    source->VirtualTransferWrite(write);
    ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());

    MonoBehaviour* target = MakeLoose(script);
    ASSERT_NE(nullptr, target->GetInstance());
    // The read replaces what the constructor made, including a curve with other keys.
    MonoObject* targetCurve = GetObjectField(target->GetInstance(), "curve");
    // The target now has three keys against two in the stream, so a read that merged keys instead
    // of replacing them would show.
    GetAnimationCurveOfScriptingObject(targetCurve)->AddKey(Keyframe(5, 5));
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read(0);
    read.GetCachedReader().InitRead(reader, 0, bytes.size());
    target->VirtualTransferRead(read);
    EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
    EXPECT_EQ(bytes.size(), read.GetCachedReader().GetPosition());

    const std::string described = Describe(target->GetInstance());
    EXPECT_EQ(Describe(source->GetInstance()), described);
    // Equal descriptions would not notice a setting lost on both sides, so the start of the text
    // is also compared with a literal.
    EXPECT_EQ(0u, described.find("3|2:1:PingPong|2:")) << described;
    EXPECT_EQ(targetCurve, GetObjectField(target->GetInstance(), "curve")) << "the field's object is kept";

    ScriptFieldTransfer sourceContext = ContextOf(source);
    ScriptFieldTransfer targetContext = ContextOf(target);
    // Comparing the bytes also covers values that Describe does not print.
    EXPECT_EQ(WriteScriptFields(sourceContext), WriteScriptFields(targetContext));
}

TEST_F(ScriptCurveFields, RemapVisitsNothingButFillsNullFields)
{
    struct Functor : GenerateIDFunctor
    {
        int calls = 0;
        int32_t MapInstanceID(int32_t id, int) override { ++calls; return id; }
    };
    MonoBehaviour* behaviour = MakeLoose(MakeScript("CurveFieldScript"));
    ASSERT_NE(nullptr, behaviour->GetInstance());
    Functor functor;
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    ScriptFieldTransfer context = ContextOf(behaviour);
    TransferScriptFields(context, remap);
    // Curves and gradients hold no object references, so there is nothing to map, though the pass
    // still walks the fields and fills the null ones.
    EXPECT_EQ(0, functor.calls);
    EXPECT_NE(nullptr, GetObjectField(behaviour->GetInstance(), "gradient"));
    EXPECT_NE(nullptr, GetObjectField(behaviour->GetInstance(), "missing"));
}

TEST_F(ScriptCurveFields, BadStoredCurvesLeaveTheRecordsAsTheyWere)
{
    MonoBehaviour* source = MakeLoose(MakeScript("CurveFieldScript"));
    ASSERT_NE(nullptr, source->GetInstance());
    ScriptFieldTransfer sourceContext = ContextOf(source);
    const std::vector<uint8_t> good = WriteScriptFields(sourceContext);
    // The key count of the curve follows the 4 bytes of the first field.
    const size_t curveCountAt = 4;
    // One count is negative, one needs 1000 * 16 = 16000 bytes from a stream of 132, and for the
    // last the byte size wraps to -16 in 32-bit arithmetic.
    for (int32_t count : { -1, 1000, 0x7fffffff })
    {
        std::vector<uint8_t> bad = good;
        memcpy(&bad[curveCountAt], &count, 4);
        MonoBehaviour* target = MakeLoose(MakeScript("CurveFieldScript"));
        ASSERT_NE(nullptr, target->GetInstance());
        ScriptFieldTransfer context = ContextOf(target);
        ScriptingLogCapture log;
        EXPECT_FALSE(ReadScriptFields(context, bad)) << count;
        AnimationCurve* curve = GetAnimationCurveOfScriptingObject(GetObjectField(target->GetInstance(), "curve"));
        ASSERT_NE(nullptr, curve);
        // Two is the number of keys the constructor made, so the refused data has not touched the
        // curve.
        EXPECT_EQ(2, curve->GetKeyCount()) << count;
    }
    // The cuts fall 2 bytes into the first key, 12 bytes into the gradient (48 + 12), and one byte
    // before the end of the last field. In the last two the curve itself is complete and reads
    // back with its two keys.
    for (size_t cut : { size_t(10), size_t(60), good.size() - 1 })
    {
        std::vector<uint8_t> truncated(good.begin(), good.begin() + long(cut));
        MonoBehaviour* target = MakeLoose(MakeScript("CurveFieldScript"));
        ASSERT_NE(nullptr, target->GetInstance());
        ScriptFieldTransfer context = ContextOf(target);
        ScriptingLogCapture log;
        EXPECT_FALSE(ReadScriptFields(context, truncated)) << cut;
        EXPECT_EQ(2, GetAnimationCurveOfScriptingObject(GetObjectField(target->GetInstance(), "curve"))->GetKeyCount()) << cut;
    }
}
