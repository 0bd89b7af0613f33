// max_len: 4096
// One compressed rotation curve (path, packed key times, quaternions and slopes, wrap modes)
// read through the binary transfer and unpacked into a rotation curve, which is then evaluated
// across its range and packed again. Nothing may be read past a vector, whatever its counts.
#include "fuzz/FuzzSupport.h"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    CompressedAnimationCurve record;
    record.Transfer(transfer);
    QuaternionCurve curve;
    if (record.DecompressQuaternionCurve(curve) && curve.curve.GetKeyCount() > 0)
    {
        const std::pair<float, float> range = curve.curve.GetRange();
        for (int i = 0; i <= 8; ++i)
            curve.curve.EvaluateClamp(range.first + (range.second - range.first) * float(i) / 8.0f - 0.5f + float(i) * 0.125f);
    }
    CompressedAnimationCurve again;
    again.CompressQuaternionCurve(curve);
    return 0;
}
