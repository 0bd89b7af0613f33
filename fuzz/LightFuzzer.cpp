// max_len: 512
// The stored data of a light, read into a live light and checked as a load checks it; every
// value it keeps afterwards must lie in its range, and the light must build its derived values
// and its device record.
#include <cstdlib>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallLightClassImplementation();
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Light* light = static_cast<Light*>(Object::CreateByClassID(Light::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (light == nullptr)
        return 0;
    light->Reset();
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    light->VirtualTransferRead(transfer);
    light->CheckConsistency();
    light->AwakeAfterLoad(1);
    light->BuildDeviceLight();
    const ShadowSettings& shadows = light->GetShadowSettings();
    if (!(light->GetIntensity() >= 0.0f && light->GetIntensity() <= 8.0f) || !(light->GetRange() >= 0.0f) ||
        !(light->GetSpotAngle() >= 1.0f && light->GetSpotAngle() <= 179.0f) || !(light->GetCookieSize() >= 0.0f) ||
        !(shadows.m_Bias >= 0.0f && shadows.m_Bias <= 10.0f) || !(shadows.m_Softness >= 1.0f && shadows.m_Softness <= 8.0f) ||
        !(shadows.m_SoftnessFade >= 0.1f && shadows.m_SoftnessFade <= 5.0f))
        abort();
    DestroySingleObject(light);
    return 0;
}
