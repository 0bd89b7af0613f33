// Two binding paths against the engine calls they forward to, in one run: 1,000 float writes of
// a script's state callback through the managed bit stream against the same writes into the
// state packer from C++, and a script reading all 513 x 513 heights of a terrain into a new array
// against the heightmap's own block read into a buffer. Prints binding / native for each (time
// ratios: above 1 is slower than the baseline).
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/ExportGenerated/Network/BitStreamBindings.h"
#include "Runtime/ExportGenerated/Terrain/TerrainDataBindings.h"
#include "Runtime/Network/StatePacker.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Terrain/TerrainData.h"
#include "bench/EngineBench.h"

static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchBindings {\n"
    "  public static float Serialize(BitStream stream, int n) { float v = 1.5f; for (int i = 0; i < n; i++) { v += 0.001f; stream.Serialize(ref v, 0.0001f); } return v; }\n"
    "  public static float Heights(TerrainData data, int n) { float sum = 0; for (int i = 0; i < n; i++) sum += data.GetHeights(0, 0, 513, 513)[256, 256]; return sum; }\n"
    "}\n";

namespace
{
    const int kFloats = 1000;
    const int kStreamRounds = 2000;
    const int kHeightRounds = 40;

    double InvokeRounds(MonoMethod* method, MonoObject* target, int count, int rounds, void (*beforeEach)())
    {
        void* arguments[] = { target, &count };
        double seconds = 0;
        for (int round = 0; round < rounds; ++round)
        {
            if (beforeEach != nullptr)
                beforeEach();
            MonoObject* exception = nullptr;
            const auto start = std::chrono::steady_clock::now();
            mono_runtime_invoke(method, nullptr, arguments, &exception);
            seconds += Seconds(start);
            if (exception != nullptr)
            {
                fprintf(stderr, "the managed loop raised\n");
                exit(1);
            }
        }
        return seconds;
    }

    NetworkKit::BitStream s_Stream;
    void ResetStream() { s_Stream.Reset(); }
}

int main()
{
    AddBitStreamBindingsRegistration();
    AddTerrainDataBindingsRegistration();
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
    MonoClass* klass = LoadEngineBenchClass("network-terrain-bindings", kSource, "BenchBindings");
    if (klass == nullptr)
        return 1;

    // Floats: the managed stream over a writing packer, against the packer itself.
    StatePacker packer(s_Stream, nullptr, 0, nullptr, false);
    MonoObject* stream = static_cast<MonoObject*>(CreateScriptingBitStream(packer));
    const double bound = InvokeRounds(mono_class_get_method_from_name(klass, "Serialize", 2), stream, kFloats, kStreamRounds, &ResetStream);
    double native = 0;
    for (int round = 0; round < kStreamRounds; ++round)
    {
        ResetStream();
        const auto start = std::chrono::steady_clock::now();
        float v = 1.5f;
        for (int i = 0; i < kFloats; ++i)
        {
            v += 0.001f;
            float copy = v;
            packer.SerializeFloat(copy, 0.0001f);
        }
        native += Seconds(start);
    }
    DetachScriptingBitStream(stream);

    // Heights: a 513 x 513 terrain read whole.
    TerrainData* terrain = static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
    terrain->Reset();
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetResolution(513);
    std::vector<float> heights(size_t(513) * 513);
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = float(i % 977) / 977.0f;
    heightmap.SetHeights(0, 0, 513, 513, heights.data(), false);
    const double boundHeights = InvokeRounds(mono_class_get_method_from_name(klass, "Heights", 2),
        static_cast<MonoObject*>(ScriptingObjectOfObject(terrain)), 1, kHeightRounds, nullptr);
    double nativeHeights = 0;
    for (int round = 0; round < kHeightRounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        heightmap.GetHeights(0, 0, 513, 513, heights.data());
        nativeHeights += Seconds(start);
    }

    printf("Serializef x %d: binding %.3f us, state packer %.3f us, ratio %.2f\n", kFloats, bound * 1e6 / kStreamRounds,
        native * 1e6 / kStreamRounds, bound / native);
    printf("GetHeights 513 x 513: binding %.3f ms, heightmap %.3f ms, ratio %.2f\n", boundHeights * 1e3 / kHeightRounds,
        nativeHeights * 1e3 / kHeightRounds, boundHeights / nativeHeights);
    return 0;
}
