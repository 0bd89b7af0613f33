// max_len: 4096
// The stored data of light probes, lightmap settings or render settings (the first byte picks
// which), read into a live object as a load does and awoken; the probes must then answer
// interpolations anywhere, the lightmap settings set up any lightmap index and append their
// own list, and the render settings apply their fog and ambient.
#include <cmath>
#include <cstdlib>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallLightingClassImplementations();
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int kClasses[] = { LightProbes::GetClassIDStatic(), LightmapSettings::GetClassIDStatic(),
        RenderSettings::GetClassIDStatic() };
    const int classID = kClasses[data[0] % 3];
    Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    object->Reset();
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object->VirtualTransferRead(transfer);
    object->CheckConsistency();
    object->AwakeAfterLoad(1);

    if (classID == LightProbes::GetClassIDStatic())
    {
        const LightProbes& probes = *static_cast<LightProbes*>(object);
        const Vector3f points[4] = { Vector3f(0, 0, 0), Vector3f(1.5f, 1.5f, 0), Vector3f(-100, 3, 7), Vector3f(1e6f, -1e6f, 2) };
        int hint = -1;
        for (const Vector3f& p : points)
        {
            float sh[27], weights[4], t = 0.0f;
            probes.GetInterpolatedLightProbe(p, nullptr, sh, hint, weights, t);
            if (hint < -1 || hint >= probes.GetTetrahedraSize())
                abort();
        }
    }
    else if (classID == LightmapSettings::GetClassIDStatic())
    {
        LightmapSettings& settings = *static_cast<LightmapSettings*>(object);
        for (int index : { -1, 0, 1, 253, 254, 255, 100000 })
            settings.SetupLightmap(index, Vector4f(1, 1, 0, 0), true);
        const dynamic_array<LightmapData> own = settings.GetLightmaps();
        settings.AppendLightmaps(own);
        if (settings.GetLightmaps().size() > size_t(LightmapSettings::kMaxLightmaps) && own.size() <= LightmapSettings::kMaxLightmaps)
            abort();
        settings.GetUseDualLightmapsInForward();
    }
    else
    {
        RenderSettings& settings = *static_cast<RenderSettings*>(object);
        settings.ApplyFog();
        settings.ApplyAmbient();
        const float f = settings.CalcFogFactor(10.0f);
        if (!(f >= 0.0f && f <= 1.0f) && !std::isnan(f))
            abort();
    }
    DestroySingleObject(object);
    return 0;
}
