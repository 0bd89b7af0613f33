/*
 * Turns the loaded kernels and constant buffers into fixed-size tables for the device, and keeps
 * values and bindings set by name until a dispatch. AwakeAfterLoad rebuilds the tables and must
 * run again when kernels, resources or buffer sizes have been edited. SetValue writes into one
 * shared byte block and marks the buffer in m_DirtyMask, while SetTexture and SetBuffer fill the
 * slots of one kernel. Dispatch hands all of this to the device and then clears the dirty bits of
 * the buffers that kernel binds.
 */
#include "Runtime/Shaders/ComputeShader.h"

#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Shares a word with the bind point, which keeps the lower 31 bits: slot 6 with a texture
    // becomes 0x80000006.
    const uint32_t kOutBufferTextureBit = 0x80000000u;

    // Copies up to kMaxResources bind points, warning once about the rest.
    template<class Source, class Store>
    unsigned TakeResources(const std::vector<Source>& source, const char* kind, const ComputeShader& shader, Store store)
    {
        const size_t count = source.size();
        if (count > ComputeShader::kMaxResources)
        {
            const EngineString message = FormatString("Compute shader '%s' declares %u %s in one kernel; only the first %d are used",
                shader.GetName(), unsigned(count), kind, int(ComputeShader::kMaxResources));
            WarningStringWithInstanceID(message.c_str(), shader.GetInstanceID());
        }
        // The store callbacks write into arrays of kMaxResources entries without a check of their
        // own, so this limit is what keeps them in range. For 21 declared entries, indices 0 to 15
        // are stored.
        const unsigned kept = count > ComputeShader::kMaxResources ? unsigned(ComputeShader::kMaxResources) : unsigned(count);
        for (unsigned i = 0; i < kept; ++i)
            store(i, source[i]);
        return kept;
    }
}

// The counts, pointer and tables must start empty because the first AwakeAfterLoad calls
// DestroyRuntimeData before anything has been created.
ComputeShader::ComputeShader(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CBCount(0), m_CBStorage(nullptr), m_CBStorageSize(0), m_DirtyMask(0)
{
    memset(m_CBHandles, 0, sizeof(m_CBHandles));
    memset(m_CBSizes, 0, sizeof(m_CBSizes));
    memset(m_CBOffsets, 0, sizeof(m_CBOffsets));
}

ComputeShader::~ComputeShader()
{
    DestroyRuntimeData();
}

void ComputeShader::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Awake can run again on the same object, so the programs, handles and block of the last run
    // are released first. Values and bindings set since then are lost and have to be set again.
    DestroyRuntimeData();
    CreateRuntimeData();
}

void ComputeShader::CreateRuntimeData()
{
    GfxDevice* device = GetCurrentGfxDevice();

    // Constant buffers back to back in one zeroed block.
    const size_t declared = m_ConstantBuffers.size();
    if (declared > kMaxConstantBuffers)
    {
        const EngineString message = FormatString("Compute shader '%s' declares %u constant buffers; only the first %d are used",
            GetName(), unsigned(declared), int(kMaxConstantBuffers));
        WarningStringWithInstanceID(message.c_str(), GetInstanceID());
    }
    m_CBCount = declared > kMaxConstantBuffers ? unsigned(kMaxConstantBuffers) : unsigned(declared);
    size_t total = 0;
    for (unsigned i = 0; i < m_CBCount; ++i)
    {
        const int size = m_ConstantBuffers[i].byteSize;
        // Offsets are the running sum of the kept sizes: buffers of 32 and 16 bytes get offsets 0
        // and 32 and a total of 48. A rejected size adds 0, so that buffer shares its offset with
        // the next one, and SetValue refuses writes to it.
        m_CBOffsets[i] = uint32_t(total);
        m_CBSizes[i] = size > 0 && size <= kMaxConstantBufferSize ? uint32_t(size) : 0;
        total += m_CBSizes[i];
    }
    m_CBStorageSize = total;
    if (total > 0)
    {
        m_CBStorage = static_cast<uint8_t*>(KESTO_MALLOC(kMemShader, total));
        if (m_CBStorage == nullptr)
        {
            m_CBStorageSize = 0;
            // With all sizes at 0, the range test in SetValue fails for every parameter, so
            // nothing is copied to the null block.
            memset(m_CBSizes, 0, sizeof(m_CBSizes));
        }
        else
            memset(m_CBStorage, 0, total);
    }
    m_DirtyMask = 0;
    memset(m_CBHandles, 0, sizeof(m_CBHandles));
    // Without a device the handles and programs stay 0, but the tables are still built, so values
    // and bindings can be set by name.
    if (device != nullptr && m_CBCount > 0)
        device->CreateComputeConstantBuffers(m_CBCount, m_CBSizes, m_CBHandles);

    m_KernelStates.resize(m_Kernels.size());
    for (size_t k = 0; k < m_Kernels.size(); ++k)
    {
        const ComputeShaderKernel& kernel = m_Kernels[k];
        KernelState& state = m_KernelStates[k];
        state = KernelState();
        if (device != nullptr && !kernel.code.empty())
            state.program = device->CreateComputeProgram(kernel.code.data(), kernel.code.size());
        // A bind point of 0 is valid, so an unused buffer needs -1. Dispatch relies on this when
        // it tests for >= 0.
        for (int& bindPoint : state.cbBindPoints)
            bindPoint = -1;
        // Each constant buffer the kernel names gets its bind point; unknown names are ignored.
        // The table is indexed by buffer, so any number of entries fits it.
        for (const ComputeShaderResource& cb : kernel.cbs)
            for (unsigned i = 0; i < m_CBCount; ++i)
                if (m_ConstantBuffers[i].name == cb.name)
                {
                    state.cbBindPoints[i] = cb.bindPoint;
                    // When two constant buffers share a name, the first one gets the bind point.
                    // When a kernel lists the same name twice, its last entry wins.
                    break;
                }
        state.textureCount = TakeResources(kernel.textures, "textures", *this, [&](unsigned i, const ComputeShaderResource& r) {
            state.textureBindPoints[i] = r.bindPoint;
            state.textures[i] = 0;
        });
        // Sampler 3 at bind point 1 is packed as 1 | 3 << 16 = 0x30001.
        state.samplerCount = TakeResources(kernel.builtinSamplers, "samplers", *this,
            [&](unsigned i, const ComputeShaderBuiltinSampler& s) { state.samplers[i] = unsigned(s.bindPoint) | (unsigned(s.sampler) << 16); });
        state.inBufferCount = TakeResources(kernel.inBuffers, "input buffers", *this, [&](unsigned i, const ComputeShaderResource& r) {
            state.inBufferBindPoints[i] = r.bindPoint;
            state.inBuffers[i] = 0;
        });
        state.outBufferCount = TakeResources(kernel.outBuffers, "output buffers", *this, [&](unsigned i, const ComputeShaderResource& r) {
            state.outBufferBindPoints[i] = uint32_t(r.bindPoint);
            state.outBuffers[i] = 0;
            state.outTextures[i] = 0;
        });
    }
}

void ComputeShader::DestroyRuntimeData()
{
    GfxDevice* device = GetCurrentGfxDevice();
    // Device objects can be given back only through a device; the tables and the block below are
    // cleared either way.
    if (device != nullptr)
    {
        for (KernelState& state : m_KernelStates)
            if (state.program != 0)
                device->DestroyComputeProgram(state.program);
        // Needs the count and handles that are reset further down, so it has to come first.
        if (m_CBCount > 0)
            device->DestroyComputeConstantBuffers(m_CBCount, m_CBHandles);
    }
    m_KernelStates.clear();
    KESTO_FREE(kMemShader, m_CBStorage);
    m_CBStorage = nullptr;
    m_CBStorageSize = 0;
    m_CBCount = 0;
    m_DirtyMask = 0;
    memset(m_CBHandles, 0, sizeof(m_CBHandles));
    memset(m_CBSizes, 0, sizeof(m_CBSizes));
    memset(m_CBOffsets, 0, sizeof(m_CBOffsets));
}

int ComputeShader::FindKernel(const FastPropertyName& name) const
{
    for (size_t i = 0; i < m_Kernels.size(); ++i)
        if (m_Kernels[i].name == name)
            return int(i);
    return -1;
}

void ComputeShader::SetValue(const FastPropertyName& name, size_t byteCount, const void* data)
{
    if (data == nullptr && byteCount > 0)
        return;
    // The count dates from the last awake, but the list can be edited through GetConstantBuffers,
    // so both bounds are needed if it has since become shorter.
    for (unsigned b = 0; b < m_CBCount && b < m_ConstantBuffers.size(); ++b)
    {
        const ComputeShaderCB& cb = m_ConstantBuffers[b];
        // Signed, so that a negative offset compares as negative and not as a huge unsigned
        // number.
        const int64_t size = m_CBSizes[b];
        for (const ComputeShaderParam& param : cb.params)
        {
            if (param.name != name)
                continue;
            // A value that does not lie wholly inside its buffer (a negative offset included)
            // ends the write here.
            const int64_t offset = param.offset;
            // In a 32-byte buffer, 16 bytes at offset 24 would end at 40 and are refused, while 8
            // bytes end exactly at 32 and fit. The return leaves the whole call, so later buffers
            // are skipped, but those already written keep their bytes and dirty bits.
            if (offset < 0 || offset >= size || offset + int64_t(byteCount) > size)
                return;
            memcpy(m_CBStorage + m_CBOffsets[b] + offset, data, byteCount);
            // Bit b stands for constant buffer b; with at most 16 buffers the 32-bit mask has room
            // for all.
            m_DirtyMask |= 1u << b;
        }
    }
}

void ComputeShader::SetTexture(int kernel, const FastPropertyName& name, TextureID texture)
{
    // The states are sized at awake, while GetKernels lets callers change the kernel list
    // afterwards, so the index must lie inside both.
    if (kernel < 0 || size_t(kernel) >= m_KernelStates.size() || size_t(kernel) >= m_Kernels.size())
        return;
    const ComputeShaderKernel& source = m_Kernels[kernel];
    KernelState& state = m_KernelStates[kernel];
    // There is no break: every entry of that name takes the texture, and the written resources
    // below are searched as well.
    for (unsigned i = 0; i < state.textureCount && i < source.textures.size(); ++i)
        if (source.textures[i].name == name)
            state.textures[i] = texture;
    for (unsigned i = 0; i < state.outBufferCount && i < source.outBuffers.size(); ++i)
        if (source.outBuffers[i].name == name)
        {
            state.outTextures[i] = texture;
            // Tells the device to read outTextures for this slot; a later SetBuffer on the same
            // name takes the mark off again.
            state.outBufferBindPoints[i] |= kOutBufferTextureBit;
        }
}

void ComputeShader::SetBuffer(int kernel, const FastPropertyName& name, uint32_t buffer)
{
    if (kernel < 0 || size_t(kernel) >= m_KernelStates.size() || size_t(kernel) >= m_Kernels.size())
        return;
    const ComputeShaderKernel& source = m_Kernels[kernel];
    KernelState& state = m_KernelStates[kernel];
    for (unsigned i = 0; i < state.inBufferCount && i < source.inBuffers.size(); ++i)
        if (source.inBuffers[i].name == name)
            state.inBuffers[i] = buffer;
    for (unsigned i = 0; i < state.outBufferCount && i < source.outBuffers.size(); ++i)
        if (source.outBuffers[i].name == name)
        {
            state.outBuffers[i] = buffer;
            // The id in outTextures stays as it was; the cleared bit alone says that the buffer
            // now counts.
            state.outBufferBindPoints[i] &= ~kOutBufferTextureBit;
        }
}

void ComputeShader::Dispatch(int kernel, int threadsX, int threadsY, int threadsZ)
{
    // Support is checked before the kernel index, so even an invalid index logs the error on such
    // a device, and it does so on each call.
    if (!GetGraphicsCaps().hasComputeShaders || !HasGfxDevice())
    {
        ErrorString("Platform does not support compute shaders");
        return;
    }
    if (kernel < 0 || size_t(kernel) >= m_KernelStates.size())
        return;
    KernelState& state = m_KernelStates[kernel];
    GfxDevice& device = GetGfxDevice();
    // The constant buffers and the resources are handed over before the dispatch that uses them.
    device.UpdateComputeConstantBuffers(m_CBCount, m_CBHandles, m_DirtyMask, m_CBStorageSize, m_CBStorage, m_CBSizes, m_CBOffsets,
        state.cbBindPoints);
    device.UpdateComputeResources(state.textureCount, state.textures, state.textureBindPoints, state.samplerCount, state.samplers,
        state.inBufferCount, state.inBuffers, state.inBufferBindPoints, state.outBufferCount, state.outBuffers, state.outTextures,
        state.outBufferBindPoints);
    device.DispatchComputeProgram(state.program, threadsX, threadsY, threadsZ);
    // A dirty buffer that this kernel does not bind keeps its bit for a kernel that does. With
    // mask 3 and only buffer 0 bound, the mask becomes 2.
    for (unsigned i = 0; i < m_CBCount; ++i)
        if (state.cbBindPoints[i] >= 0)
            m_DirtyMask &= ~(1u << i);
}

void InstallComputeShaderClassImplementation()
{
    InstallEngineClassImplementation(ComputeShader::GetClassIDStatic(), &RegisterClass_ComputeShader, &ComputeShader::RegisterClassStatic);
}

KESTO_IMPLEMENT_OBJECT_CLASS(ComputeShader)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ComputeShader, nullptr, nullptr, nullptr)
