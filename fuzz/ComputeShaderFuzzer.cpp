// max_len: 4096
// The stored data of a compute shader (kernels with their bindings and code, constant buffers
// with their parameters), read into a live asset that builds its runtime tables, takes values
// for every parameter and dispatches every kernel.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Shaders/ComputeShader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallComputeShaderClassImplementation();
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ComputeShader* shader = static_cast<ComputeShader*>(Object::CreateByClassID(ComputeShader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    if (shader == nullptr)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    shader->VirtualTransferRead(transfer);
    shader->AwakeAfterLoad(1);
    const uint8_t values[64] = {};
    for (const ComputeShaderCB& cb : shader->GetConstantBuffers())
        for (const ComputeShaderParam& param : cb.params)
        {
            shader->SetValue(param.name, 4, values);
            shader->SetValue(param.name, 64, values);
        }
    for (size_t k = 0; k < shader->GetKernels().size() && k < 8; ++k)
    {
        for (const ComputeShaderResource& resource : shader->GetKernels()[k].outBuffers)
        {
            shader->SetTexture(int(k), resource.name, 3);
            shader->SetBuffer(int(k), resource.name, 4);
        }
        shader->Dispatch(int(k), 1, 1, 1);
    }
    DestroySingleObject(shader);
    return 0;
}
