#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyNameTransfer.h"

// A resource a kernel binds: a name and the slot it goes to.
struct ComputeShaderResource
{
    FastPropertyName name;
    int bindPoint = 0;

    static const char* GetTypeString() { return "ComputeShaderResource"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(bindPoint, "bindPoint");
    }
};

struct ComputeShaderBuiltinSampler
{
    int sampler = 0;
    int bindPoint = 0;

    static const char* GetTypeString() { return "ComputeShaderBuiltinSampler"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(sampler, "sampler");
        transfer.Transfer(bindPoint, "bindPoint");
    }
};

// One program with what it binds: constant buffers, textures, fixed samplers, buffers read and
// buffers (or textures) written.
struct ComputeShaderKernel
{
    FastPropertyName name;
    std::vector<ComputeShaderResource> cbs;
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderBuiltinSampler> builtinSamplers;
    std::vector<ComputeShaderResource> inBuffers;
    std::vector<ComputeShaderResource> outBuffers;
    std::vector<uint8_t> code;

    static const char* GetTypeString() { return "ComputeShaderKernel"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(cbs, "cbs");
        transfer.Transfer(textures, "textures");
        transfer.Transfer(builtinSamplers, "builtinSamplers");
        transfer.Transfer(inBuffers, "inBuffers");
        transfer.Transfer(outBuffers, "outBuffers");
        transfer.Transfer(code, "code");
        transfer.Align();
    }
};

// A value inside a constant buffer; offset in bytes from the buffer's start.
struct ComputeShaderParam
{
    FastPropertyName name;
    int type = 0;
    int offset = 0;
    int arraySize = 0;
    int rowCount = 0;
    int colCount = 0;

    static const char* GetTypeString() { return "ComputeShaderParam"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(type, "type");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(arraySize, "arraySize");
        transfer.Transfer(rowCount, "rowCount");
        transfer.Transfer(colCount, "colCount");
    }
};

struct ComputeShaderCB
{
    FastPropertyName name;
    int byteSize = 0;
    std::vector<ComputeShaderParam> params;

    static const char* GetTypeString() { return "ComputeShaderCB"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(byteSize, "byteSize");
        transfer.Transfer(params, "params");
    }
};

// General-purpose GPU programs with their parameters. The asset keeps its constant-buffer
// values and bindings; the device runs the programs where it can (none of this engine's
// devices can, so every dispatch logs an error).
class ComputeShader : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(ComputeShader, NamedObject, 72, false)
public:
    // The runtime tables hold this many constant buffers per shader and resources of each kind
    // per kernel; an asset declaring more has the extras ignored with a warning.
    enum { kMaxConstantBuffers = 16, kMaxResources = 16 };
    // The largest constant buffer kept; a larger or negative size counts as empty.
    enum { kMaxConstantBufferSize = 65536 };

    ComputeShader(MemoryLabel label, ObjectCreationMode mode);
    ~ComputeShader() override;

    void AwakeAfterLoad(int mode) override;

    // Index of the first kernel of that name, or -1.
    int FindKernel(const FastPropertyName& name) const;
    // Writes the bytes into every parameter of that name, buffer by buffer, and marks the
    // buffers changed; stops at the first parameter the bytes do not fit.
    void SetValue(const FastPropertyName& name, size_t byteCount, const void* data);
    // Binds a texture (device id) to the kernel's textures and written resources of that name.
    void SetTexture(int kernel, const FastPropertyName& name, TextureID texture);
    // Binds a compute buffer handle to the kernel's buffers read and written of that name.
    void SetBuffer(int kernel, const FastPropertyName& name, uint32_t buffer);
    void Dispatch(int kernel, int threadsX, int threadsY, int threadsZ);

    std::vector<ComputeShaderKernel>& GetKernels() { return m_Kernels; }
    std::vector<ComputeShaderCB>& GetConstantBuffers() { return m_ConstantBuffers; }

    // The runtime state, as the device is handed it.
    struct KernelState
    {
        uint32_t program = 0;
        int cbBindPoints[kMaxConstantBuffers];
        unsigned textureCount = 0;
        int textureBindPoints[kMaxResources];
        TextureID textures[kMaxResources];
        unsigned samplerCount = 0;
        unsigned samplers[kMaxResources];  // bind point | sampler << 16
        unsigned inBufferCount = 0;
        int inBufferBindPoints[kMaxResources];
        uint32_t inBuffers[kMaxResources];
        unsigned outBufferCount = 0;
        uint32_t outBufferBindPoints[kMaxResources];  // top bit: a texture is bound
        uint32_t outBuffers[kMaxResources];
        TextureID outTextures[kMaxResources];
    };
    unsigned GetConstantBufferCount() const { return m_CBCount; }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    const uint8_t* GetConstantBufferStorage() const { return m_CBStorage; }
    size_t GetConstantBufferStorageSize() const { return m_CBStorageSize; }
    uint32_t GetConstantBufferOffset(unsigned index) const { return m_CBOffsets[index]; }
    uint32_t GetConstantBufferSize(unsigned index) const { return m_CBSizes[index]; }
    const std::vector<KernelState>& GetKernelStates() const { return m_KernelStates; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void CreateRuntimeData();
    void DestroyRuntimeData();

    std::vector<ComputeShaderKernel> m_Kernels;
    std::vector<ComputeShaderCB> m_ConstantBuffers;

    std::vector<KernelState> m_KernelStates;
    unsigned m_CBCount;
    uint8_t* m_CBStorage;
    size_t m_CBStorageSize;
    uint32_t m_DirtyMask;
    uint32_t m_CBHandles[kMaxConstantBuffers];
    uint32_t m_CBSizes[kMaxConstantBuffers];
    uint32_t m_CBOffsets[kMaxConstantBuffers];
};

void RegisterClass_ComputeShader();
// The compute shader's class replaces the registry's empty entry (before the classes register).
void InstallComputeShaderClassImplementation();

template<class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Kernels, "kernels");
    transfer.Transfer(m_ConstantBuffers, "constantBuffers");
}
