// Write plus read of the serialized fields of a 200-field script (ints, floats, bools, bytes,
// doubles, strings, Vector3, Quaternion, Color and an int enum, 20 of each) through the script
// field walk, against the same values written field by field from a native struct through the
// same binary visitors, in this run. Both streams are checked to be identical first. Best and
// median of five rounds.
// Goal: the script field walk at most 10 times the native struct
// Usage: bench_ScriptFields [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"
#include "bench/BenchGoal.h"

namespace
{
// Used by the generated script and the native struct alike, so both sides grow together. With ten
// kinds it gives the 200 fields that main prints as a literal.
const int kPerKind = 20;
// The position in this list is the kind number. ScriptSource uses it as the case label that
// formats the value, and WideNative::Transfer visits the kinds in the same order, so a reordering
// has to be made in all three places.
const char* const kKinds[] = { "int", "float", "bool", "byte", "double", "string", "Vector3", "Quaternion", "Color", "Mode" };
const int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

// The values of field i of each kind, shared by the script and the native struct.
int32_t IntValue(int i) { return i * 7 + 1; }
// Multiples of one half are exact in binary, so the C# literal and the native value end up with
// the same bits.
float FloatValue(int i) { return float(i) * 0.5f; }
bool BoolValue(int i) { return i % 2 == 0; }
// Runs from 100 to 119 for the 20 fields, inside the range of a byte.
uint8_t ByteValue(int i) { return uint8_t(i + 100); }
double DoubleValue(int i) { return double(i) * 0.25; }
Vector3f VectorValue(int i) { return Vector3f(float(i), float(i + 1), float(i + 2)); }
Quaternionf QuaternionValue(int i) { return Quaternionf(0.5f * float(i), 0.0f, 0.0f, 1.0f); }
// Red runs from 0 to 4.75, past 1, so a clamp applied on just one side would show up when the
// streams are compared.
ColorRGBA ColorValue(int i) { return ColorRGBA(0.25f * float(i), 0.5f, 0.75f, 1.0f); }
// Cycles through 0, 1 and 2, the values of A, B and C in the generated enum.
int32_t ModeValue(int i) { return i % 3; }
// Gives 13 characters for i below 10 and 14 from there on, so the streams hold strings of two
// lengths.
std::string StringValue(int i) { return "field value " + std::to_string(i); }

// Kind 3 with i 7 gives "f3_7", the eighth byte field.
std::string FieldName(int kind, int i)
{
    return std::string("f") + std::to_string(kind) + "_" + std::to_string(i);
}

// The script: the fields in the native struct's transfer order, and a Fill with the values.
std::string ScriptSource()
{
    std::string fields, fill;
    char line[256];
    for (int i = 0; i < kPerKind; ++i)
    {
        // The kinds form the inner loop, so the declarations run f0_0, f1_0 up to f9_0 and then
        // f0_1. Grouping them by kind would change the order of the script's stream and break the
        // match with the native one.
        for (int kind = 0; kind < kKindCount; ++kind)
        {
            const std::string name = FieldName(kind, i);
            fields += std::string("  public ") + kKinds[kind] + " " + name + ";\n";
            switch (kind)
            {
            case 0: snprintf(line, sizeof(line), "%d", IntValue(i)); break;
            // Nine significant digits are enough to bring a float back unchanged. For i = 3 this
            // writes "1.5f", for i = 0 "0f", both valid C# float literals.
            case 1: snprintf(line, sizeof(line), "%.9gf", FloatValue(i)); break;
            case 2: snprintf(line, sizeof(line), "%s", BoolValue(i) ? "true" : "false"); break;
            case 3: snprintf(line, sizeof(line), "%d", ByteValue(i)); break;
            // Seventeen digits do the same for a double. Whole values such as 1 for i = 4 come out
            // without a decimal point, and C# converts the integer literal implicitly.
            case 4: snprintf(line, sizeof(line), "%.17g", DoubleValue(i)); break;
            case 5: snprintf(line, sizeof(line), "\"%s\"", StringValue(i).c_str()); break;
            case 6: snprintf(line, sizeof(line), "new Vector3(%df, %df, %df)", i, i + 1, i + 2); break;
            case 7: snprintf(line, sizeof(line), "new Quaternion(%.9gf, 0f, 0f, 1f)", 0.5f * float(i)); break;
            case 8: snprintf(line, sizeof(line), "new Color(%.9gf, 0.5f, 0.75f, 1f)", 0.25f * float(i)); break;
            // Kind 9, the enum. The cast lets the number be written directly, for example (Mode)2
            // for i = 5.
            default: snprintf(line, sizeof(line), "(Mode)%d", ModeValue(i)); break;
            }
            fill += "    " + name + " = " + line + ";\n";
        }
    }
    // Joins the two texts built side by side above. Fill is public and takes no parameters, which
    // is how main looks it up, and the enum is declared outside the class so the fields can name
    // it plainly.
    return "using KestoEngine;\n"
           "public enum Mode { A, B, C }\n"
           "public class Wide : MonoBehaviour {\n" + fields +
           "  public void Fill() {\n" + fill + "  }\n"
           "}\n";
}

// The same fields natively, transferred one by one in the script's order.
struct WideNative
{
    // Storage is grouped by kind, while the stream order comes from Transfer alone, so the arrays
    // may be rearranged without changing the bytes written.
    int32_t ints[kPerKind];
    float floats[kPerKind];
    bool bools[kPerKind];
    uint8_t bytes[kPerKind];
    double doubles[kPerKind];
    EngineString strings[kPerKind];
    Vector3f vectors[kPerKind];
    Quaternionf rotations[kPerKind];
    ColorRGBA colors[kPerKind];
    int32_t modes[kPerKind];

    // Takes its numbers from the same helpers that ScriptSource prints into the C# Fill, which is
    // what makes a byte-for-byte comparison possible.
    void Fill()
    {
        for (int i = 0; i < kPerKind; ++i)
        {
            ints[i] = IntValue(i);
            floats[i] = FloatValue(i);
            bools[i] = BoolValue(i);
            bytes[i] = ByteValue(i);
            doubles[i] = DoubleValue(i);
            strings[i] = ToEngineString(StringValue(i));
            vectors[i] = VectorValue(i);
            rotations[i] = QuaternionValue(i);
            colors[i] = ColorValue(i);
            modes[i] = ModeValue(i);
        }
    }

    // One body serves both directions: given a BinaryWriteTransfer it writes the members, given a
    // BinaryReadTransfer it overwrites them. The sequence of calls is the stream format.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // These names differ from the script's f0_0 style. The comparison in main still expects
        // equal bytes, so it also relies on the names leaving no trace in the binary stream.
        static const char* const kNames[] = { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" };
        for (int i = 0; i < kPerKind; ++i)
        {
            transfer.Transfer(ints[i], kNames[0]);
            transfer.Transfer(floats[i], kNames[1]);
            transfer.Transfer(bools[i], kNames[2]);
            // Single-byte values are followed by padding here and after the byte below. The
            // padding is part of the layout compared with the script's stream, so these calls
            // belong to the format and not just to speed.
            transfer.Align();
            transfer.Transfer(bytes[i], kNames[3]);
            transfer.Align();
            transfer.Transfer(doubles[i], kNames[4]);
            transfer.Transfer(strings[i], kNames[5]);
            transfer.Transfer(vectors[i], kNames[6]);
            transfer.Transfer(rotations[i], kNames[7]);
            transfer.Transfer(colors[i], kNames[8]);
            transfer.Transfer(modes[i], kNames[9]);
        }
    }
};

// Replaces the contents of bytes with what body writes. CompleteWriting has to follow the body,
// since the writer is cached and the buffer is complete only after it.
template<class Body>
void WriteStream(dynamic_array<uint8_t>& bytes, Body body)
{
    bytes.clear();
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(sink);
    body(write);
    write.GetCachedWriter().CompleteWriting();
}

// Runs body over the stream and returns true only if it consumed the bytes exactly. The bounds
// test catches reading too far, the position test stopping early: a body that reads 900 of 1,000
// bytes gives false.
template<class Body>
bool ReadStream(dynamic_array<uint8_t>& bytes, Body body)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    body(read);
    return !read.GetCachedReader().IsOutOfBounds() && read.GetCachedReader().GetPosition() == bytes.size();
}

// Stays at zero for the whole run, as nothing in this benchmark depends on time passing inside the
// engine.
double s_Now = 0.0;
double Clock() { return s_Now; }
}

int main(int argc, char** argv)
{
    // A count below 1, or text that is not a number, becomes 1, so the divisions by rounds further
    // down are defined.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-scriptfields-" + std::to_string(getpid());
    const std::string source = project + "/Wide.cs";
    const std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + source + "'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && mcs -nologo -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed + "/KestoEngine.dll' '" + source + "'";
    // The temporary string lives until the end of this statement, and setenv copies its text, so
    // no variable has to keep it.
    setenv("KESTO_BENCH_SOURCE", ScriptSource().c_str(), 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return 1;
    }

    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return 1;
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InitializeMessageHandler();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    if (manager->ReloadAssembly(manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
        return 1;
    TimeManager::SetRealTimeFunction(&Clock);
    SetManagerByIndex(kTimeManager, Object::CreateByClassID(5, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));

    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    script->SetNames("Wide", "", "BenchScripts.dll");
    // Comes after SetNames and before GetClass, whose null result below means that the script
    // could not be tied to its compiled class.
    script->AwakeAfterLoad(4);
    if (script->GetClass() == nullptr)
    {
        fprintf(stderr, "the script class could not be loaded\n");
        return 1;
    }
    // The behaviour gets no game object: the field walk needs its script instance, not a place in
    // the scene or in the Update list.
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
    behaviour->Reset();
    behaviour->SetScript(PPtr<MonoScript>(script));
    behaviour->AwakeAfterLoad(4);
    MonoObject* exception = nullptr;
    // Runs the generated Fill in managed code, so that the script instance holds the values the
    // native struct gets from its own Fill.
    mono_runtime_invoke(mono_class_get_method_from_name(script->GetClass(), "Fill", 0), behaviour->GetInstance(), nullptr, &exception);
    ScriptFieldTransfer context;
    // The exception is tested first, so the context is prepared only from an instance whose Fill
    // finished. It is then reused for every write and read, which keeps this preparation out of
    // the timings.
    if (exception != nullptr || !PrepareBehaviourScriptTransfer(*behaviour, context))
    {
        fprintf(stderr, "the script instance could not be prepared\n");
        return 1;
    }

    WideNative native;
    native.Fill();
    // Native reads go into this second struct. The script side reads back into the instance it was
    // written from, which leaves its values as they were and the next round's stream unchanged.
    WideNative nativeTarget;
    dynamic_array<uint8_t> scriptBytes, nativeBytes;
    WriteStream(scriptBytes, [&](BinaryWriteTransfer& write) { TransferScriptFields(context, write); });
    WriteStream(nativeBytes, [&](BinaryWriteTransfer& write) { native.Transfer(write); });
    // The sizes are compared first, so memcmp runs only when both buffers have the length it is
    // given.
    if (scriptBytes.size() != nativeBytes.size() || memcmp(scriptBytes.data(), nativeBytes.data(), scriptBytes.size()) != 0)
    {
        fprintf(stderr, "the script stream (%zu bytes) differs from the native one (%zu bytes)\n", scriptBytes.size(), nativeBytes.size());
        return 1;
    }

    double scriptTime = 1e9, nativeTime = 1e9;
    std::vector<double> ratios;
    bool readsOK = true;
    for (int pass = 0; pass < 5; ++pass)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
        {
            WriteStream(scriptBytes, [&](BinaryWriteTransfer& write) { TransferScriptFields(context, write); });
            // ReadStream stands to the left of &&, so it still runs after an earlier failure and
            // the timed work stays the same; readsOK keeps the failure.
            readsOK = ReadStream(scriptBytes, [&](BinaryReadTransfer& read) { TransferScriptFields(context, read); }) && readsOK;
        }
        // Seconds for one write plus one read. With 2,000 rounds, a pass of 0.1 s gives 50
        // microseconds.
        const double scriptTimeRound = Seconds(start) / rounds;
        scriptTime = std::min(scriptTime, scriptTimeRound);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
        {
            WriteStream(nativeBytes, [&](BinaryWriteTransfer& write) { native.Transfer(write); });
            readsOK = ReadStream(nativeBytes, [&](BinaryReadTransfer& read) { nativeTarget.Transfer(read); }) && readsOK;
        }
        const double nativeTimeRound = Seconds(start) / rounds;
        nativeTime = std::min(nativeTime, nativeTimeRound);
        ratios.push_back(scriptTimeRound / nativeTimeRound);
    }
    // Checked after the timed passes, so the reports below are printed only if the reads of all
    // passes consumed their streams.
    if (!readsOK)
    {
        fprintf(stderr, "a read did not consume its stream exactly\n");
        return 1;
    }
    printf("200 fields, %zu bytes per stream, %d rounds (best of 5)\n", scriptBytes.size(), rounds);
    printf("script fields write+read %.2f us, native struct write+read %.2f us (best)\n", scriptTime * 1e6, nativeTime * 1e6);
    // Receives the five per-pass ratios; the best times printed above may come from different
    // passes.
    PrintBenchGoal("ratio script/native", ratios, AtMost(10.0), "%.1f");
    const std::string cleanup = "rm -rf '" + project + "'";
    if (system(cleanup.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    return 0;
}
