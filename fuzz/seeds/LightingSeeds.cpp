#include "fuzz/seeds/LightingSeeds.h"

#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    std::vector<uint8_t> Stored(uint8_t selector, Object& object)
    {
        dynamic_array<uint8_t> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        std::vector<uint8_t> bytes(1, selector);
        bytes.insert(bytes.end(), written.begin(), written.end());
        return bytes;
    }

    template<class T>
    T& Make()
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        object->Reset();
        return *object;
    }

    // Corner 3 at the origin, unit edges; outer cells k + 1 across the faces, their matrices zero.
    void FillProbes(LightProbes& probes)
    {
        const Vector3f P[4] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0) };
        for (int i = 0; i < 4; ++i)
        {
            probes.GetPositionsForWriting().push_back(P[i]);
            probes.GetHullRaysForWriting().push_back(P[i] - Vector3f(0.25f, 0.25f, 0.25f));
            LightProbeCoefficients c = {};
            c.sh[i] = 1.0f;
            probes.GetCoefficientsForWriting().push_back(c);
        }
        Tetrahedron inner = {};
        for (int k = 0; k < 4; ++k)
        {
            inner.indices[k] = k;
            inner.neighbors[k] = k + 1;
        }
        inner.Get(0, 0) = inner.Get(1, 1) = inner.Get(2, 2) = 1.0f;
        probes.GetTetrahedraForWriting().push_back(inner);
        for (int k = 0; k < 4; ++k)
        {
            Tetrahedron outer = {};
            int n = 0;
            for (int i = 0; i < 4; ++i)
                if (i != k)
                {
                    outer.indices[n] = i;
                    outer.neighbors[n] = i + 1;
                    ++n;
                }
            outer.indices[3] = k % 2 == 0 ? -1 : -2;
            outer.Get(1, 3) = 1.0f;
            probes.GetTetrahedraForWriting().push_back(outer);
        }
    }
}

void LightingSeeds(void (*put)(const char* target, const std::string& name, const std::vector<uint8_t>& bytes))
{
    const char* target = "LightingTransferFuzzer";
    LightProbes& probes = Make<LightProbes>();
    FillProbes(probes);
    const std::vector<uint8_t> stored = Stored(0, probes);
    put(target, "probes", stored);
    put(target, "probes-cut", std::vector<uint8_t>(stored.begin(), stored.begin() + stored.size() / 2));
    probes.GetTetrahedraForWriting()[2].neighbors[1] = 77;
    put(target, "probes-bad-neighbour", Stored(0, probes));
    probes.GetTetrahedraForWriting()[2].neighbors[1] = 0;
    probes.GetCoefficientsForWriting().pop_back();
    put(target, "probes-few-coefficients", Stored(0, probes));
    DestroySingleObject(&probes);

    LightmapSettings& lightmaps = Make<LightmapSettings>();
    dynamic_array<LightmapData> list;
    list.resize_initialized(3, LightmapData());
    lightmaps.SetLightmaps(list);
    lightmaps.SetLightmapsMode(kDirectionalLightmapsMode);
    lightmaps.SetUseDualLightmapsInForward(true);
    const std::vector<uint8_t> settings = Stored(1, lightmaps);
    put(target, "lightmap-settings", settings);
    put(target, "lightmap-settings-cut", std::vector<uint8_t>(settings.begin(), settings.begin() + 9));
    DestroySingleObject(&lightmaps);

    RenderSettings& render = Make<RenderSettings>();
    render.SetFog(true);
    render.SetFogMode(1);
    render.SetLinearFogStart(12.0f);
    render.SetLinearFogEnd(24.0f);
    render.SetFogDensity(0.5f);
    put(target, "render-settings", Stored(2, render));
    DestroySingleObject(&render);
}
