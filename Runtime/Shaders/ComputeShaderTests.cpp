/*
 * Tests ComputeShader and ComputeBuffer against a device that notes what it is handed. The fixture
 * installs the device, registers the class when needed and, through MakeShader, builds a shader
 * with one kernel and two constant buffers, from which most of the expected numbers follow. The
 * shader tests cover layout, values, bindings, dispatch, limits and the stored form; the last
 * three cover ComputeBuffer. Graphics capabilities and the unsupported warning are shared by the
 * whole process, so TearDown resets the first and the warning test resets the second.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"

namespace
{
    // Keeps what the compute operations were handed.
    class ComputeDevice : public RecordingGfxDevice
    {
    public:
        void CreateComputeConstantBuffers(unsigned count, const uint32_t* sizes, uint32_t* outBuffers) override
        {
            for (unsigned i = 0; i < count; ++i)
                outBuffers[i] = 100 + i;
        }
        // A fixed id that the tests look for in the kernel state and at dispatch. It must not be
        // 0, which DestroyRuntimeData takes as no program.
        uint32_t CreateComputeProgram(const uint8_t* code, size_t codeSize) override { return 7; }
        void UpdateComputeConstantBuffers(unsigned count, uint32_t* buffers, uint32_t dirtyMask, size_t dataSize,
            const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints) override
        {
            // Kept by value during the call, before Dispatch clears any bits, so a test can
            // compare what was sent with what remains.
            sentDirtyMask = dirtyMask;
            sentBufferCount = count;
        }
        void DispatchComputeProgram(uint32_t program, int x, int y, int z) override { ++dispatches; dispatchedProgram = program; }
        void SetComputeBufferData(uint32_t buffer, const void* data, size_t size) override { sentBytes = size; }
        void GetComputeBufferData(uint32_t buffer, void* dest, size_t size) override { readBytes = size; }
        void CopyComputeBufferCount(uint32_t source, uint32_t destination, uint32_t offset) override { ++countCopies; }
        void DestroyComputeBuffer(uint32_t handle) override { ++destroyedBuffers; }

        uint32_t sentDirtyMask = 0;
        unsigned sentBufferCount = 0;
        int dispatches = 0;
        uint32_t dispatchedProgram = 0;
        size_t sentBytes = 0, readBytes = 0;
        int countCopies = 0, destroyedBuffers = 0;
    };

    class ComputeShaderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Must come before any shader is made, since AwakeAfterLoad creates programs and
            // constant buffers through the current device.
            SetGfxDevice(&m_Device);
            // Registration outlives a single test while SetUp runs before each one, so it is
            // skipped once the class is known.
            if (Object::FindClassInfo(ComputeShader::GetClassIDStatic()) == nullptr)
            {
                RegisterClass_Object();
                ComputeShader::RegisterClassStatic();
                Object::InitializeAllClasses();
            }
        }
        void TearDown() override
        {
            // The shaders go while the device is still set, because their destructor returns
            // programs and constant buffers through it.
            for (ComputeShader* shader : m_Shaders)
                DestroySingleObject(shader);
            ResetGraphicsCaps();
            SetGfxDevice(nullptr);
        }

        static FastPropertyName Name(const char* name) { return ShaderPropertyID(name); }
        static ComputeShaderResource Resource(const char* name, int bindPoint)
        {
            ComputeShaderResource r;
            r.name = Name(name);
            r.bindPoint = bindPoint;
            return r;
        }
        // SetValue looks at the name and offset alone, so the type and dimensions can stay 0.
        static ComputeShaderParam Param(const char* name, int offset)
        {
            ComputeShaderParam p;
            p.name = Name(name);
            p.offset = offset;
            return p;
        }
        static ComputeShaderCB Buffer(const char* name, int size, std::vector<ComputeShaderParam> params)
        {
            ComputeShaderCB cb;
            cb.name = Name(name);
            cb.byteSize = size;
            cb.params = params;
            return cb;
        }

        // One kernel "Main" over constant buffers "Globals" (32 bytes) and "Extra" (16 bytes).
        ComputeShader& MakeShader()
        {
            ComputeShader* shader = static_cast<ComputeShader*>(
                Object::CreateByClassID(ComputeShader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            // TearDown destroys what is on this list, so a test may call MakeShader several times
            // without cleaning up.
            m_Shaders.push_back(shader);
            shader->SetName("Sample Compute");
            ComputeShaderKernel kernel;
            kernel.name = Name("Main");
            // "Globals" matches a constant buffer and gets slot 2, "NotABuffer" matches none, and
            // "Extra" is left out so that one buffer stays unbound.
            kernel.cbs = { Resource("Globals", 2), Resource("NotABuffer", 5) };
            kernel.textures = { Resource("_Input", 0) };
            ComputeShaderBuiltinSampler sampler;
            sampler.sampler = 3;
            sampler.bindPoint = 1;
            kernel.builtinSamplers = { sampler };
            kernel.inBuffers = { Resource("_Points", 4) };
            kernel.outBuffers = { Resource("_Result", 6) };
            kernel.code = { 1, 2, 3 };
            shader->GetKernels().push_back(kernel);
            // "_Scale" is in both buffers, at 0 and at 8. "_Tint" takes up the last 16 bytes of
            // "Globals", and "_Late" starts 8 bytes before its end.
            shader->GetConstantBuffers() = { Buffer("Globals", 32, { Param("_Scale", 0), Param("_Tint", 16), Param("_Late", 24) }),
                Buffer("Extra", 16, { Param("_Scale", 8) }) };
            // The lists were filled by hand, so the runtime tables exist only after this call.
            shader->AwakeAfterLoad(4);
            return *shader;
        }

        ComputeDevice m_Device;
        std::vector<ComputeShader*> m_Shaders;
    };

    // The position counts from the start of the whole block, so a value in "Extra" needs 32 added.
    // memcpy avoids reading a float through a byte pointer.
    float StoredFloat(const ComputeShader& shader, size_t at)
    {
        float value;
        memcpy(&value, shader.GetConstantBufferStorage() + at, sizeof(value));
        return value;
    }
}

TEST_F(ComputeShaderTest, AwakeLaysOutBuffersAndBindPoints)
{
    ComputeShader& shader = MakeShader();
    EXPECT_EQ(2u, shader.GetConstantBufferCount());
    // 32 bytes of "Globals" plus 16 of "Extra", back to back, which also puts "Extra" at offset
    // 32.
    EXPECT_EQ(48u, shader.GetConstantBufferStorageSize());
    EXPECT_EQ(0u, shader.GetConstantBufferOffset(0));
    EXPECT_EQ(32u, shader.GetConstantBufferOffset(1));
    EXPECT_EQ(0u, shader.GetDirtyMask());
    for (size_t i = 0; i < 48; ++i)
        ASSERT_EQ(0, shader.GetConstantBufferStorage()[i]);

    ASSERT_EQ(1u, shader.GetKernelStates().size());
    const ComputeShader::KernelState& state = shader.GetKernelStates()[0];
    EXPECT_EQ(7u, state.program);
    EXPECT_EQ(2, state.cbBindPoints[0]) << "the kernel's entry for Globals";
    EXPECT_EQ(-1, state.cbBindPoints[1]) << "Extra is not used; NotABuffer names no buffer and is ignored";
    EXPECT_EQ(1u | (3u << 16), state.samplers[0]);
    EXPECT_EQ(1u, state.textureCount);
    EXPECT_EQ(4, state.inBufferBindPoints[0]);
    EXPECT_EQ(6u, state.outBufferBindPoints[0]);

    EXPECT_EQ(0, shader.FindKernel(Name("Main")));
    EXPECT_EQ(-1, shader.FindKernel(Name("Other")));
}

TEST_F(ComputeShaderTest, SetValueWritesOnlyWhatFitsItsBuffer)
{
    ComputeShader& shader = MakeShader();
    const float vector[4] = { 1, 2, 3, 4 };
    shader.SetValue(Name("_Tint"), 16, vector);
    EXPECT_EQ(1u, shader.GetDirtyMask());
    // "_Tint" starts at 16, so the third float, 3, lies at 16 + 2 * 4 = 24.
    EXPECT_EQ(3.0f, StoredFloat(shader, 24));

    // 8 bytes before the end of "Globals": a vector does not fit, nothing changes.
    ComputeShader& other = MakeShader();
    // 24 + 16 = 40 is past the 32 bytes of "Globals". Below, 24 + 8 = 32 ends exactly at the limit
    // and is accepted.
    other.SetValue(Name("_Late"), 16, vector);
    EXPECT_EQ(0u, other.GetDirtyMask());
    for (size_t i = 0; i < other.GetConstantBufferStorageSize(); ++i)
        ASSERT_EQ(0, other.GetConstantBufferStorage()[i]);
    other.SetValue(Name("_Late"), 8, vector);
    EXPECT_EQ(1u, other.GetDirtyMask()) << "two floats do fit";

    // A name in two buffers is written into both.
    const float scale = 2.5f;
    shader.SetValue(Name("_Scale"), 4, &scale);
    // Bit 0 for "Globals" and bit 1 for "Extra": 1 | 2 = 3.
    EXPECT_EQ(3u, shader.GetDirtyMask());
    EXPECT_EQ(2.5f, StoredFloat(shader, 0));
    EXPECT_EQ(2.5f, StoredFloat(shader, 32 + 8));
    // The second buffer is too small for 16 bytes at 8: the first is written, then it stops.
    ComputeShader& third = MakeShader();
    // In "Globals" the bytes run from 0 to 16 and fit; in "Extra" they would run from 8 to 24 in a
    // buffer of 16.
    third.SetValue(Name("_Scale"), 16, vector);
    EXPECT_EQ(1u, third.GetDirtyMask());
    EXPECT_EQ(0.0f, StoredFloat(third, 32 + 8));
}

TEST_F(ComputeShaderTest, BadOffsetsSizesAndKernelIndicesChangeNothing)
{
    ComputeShader& shader = MakeShader();
    // SetValue reads parameters straight from this list, but the buffer sizes are taken over at
    // awake, hence the second AwakeAfterLoad.
    shader.GetConstantBuffers()[0].params.push_back(Param("_Before", -4));
    shader.GetConstantBuffers()[1].byteSize = -16;
    shader.AwakeAfterLoad(4);
    const float value = 1.0f;
    // A write at -4 would land in front of the block, so it has to be refused before the copy.
    shader.SetValue(Name("_Before"), 4, &value);
    EXPECT_EQ(0u, shader.GetDirtyMask()) << "a negative offset lies outside the buffer";
    EXPECT_EQ(32u, shader.GetConstantBufferStorageSize()) << "a negative size counts as empty";

    // The shader has kernel 0 alone, so these are one below the range, the first past it and one
    // far beyond.
    for (int kernel : { -1, 1, 1000 })
    {
        shader.SetTexture(kernel, Name("_Input"), 9);
        shader.SetBuffer(kernel, Name("_Points"), 9);
    }
    EXPECT_EQ(0u, shader.GetKernelStates()[0].textures[0]);
    EXPECT_EQ(0u, shader.GetKernelStates()[0].inBuffers[0]);
}

TEST_F(ComputeShaderTest, TexturesAndBuffersBindByNameAndMarkWrittenTextures)
{
    ComputeShader& shader = MakeShader();
    shader.SetTexture(0, Name("_Input"), 12);
    shader.SetTexture(0, Name("_Result"), 13);
    // The reference stays valid because binding by name does not resize the kernel states; another
    // AwakeAfterLoad would rebuild them.
    const ComputeShader::KernelState& state = shader.GetKernelStates()[0];
    EXPECT_EQ(12u, state.textures[0]);
    EXPECT_EQ(13u, state.outTextures[0]);
    EXPECT_EQ(6u | 0x80000000u, state.outBufferBindPoints[0]) << "a texture is bound to the written slot";
    shader.SetBuffer(0, Name("_Result"), 21);
    shader.SetBuffer(0, Name("_Points"), 22);
    EXPECT_EQ(21u, state.outBuffers[0]);
    // SetBuffer clears the top bit that SetTexture had set, which brings back the plain bind
    // point.
    EXPECT_EQ(6u, state.outBufferBindPoints[0]) << "a buffer again";
    EXPECT_EQ(22u, state.inBuffers[0]);
}

TEST_F(ComputeShaderTest, EveryDispatchWithoutComputeSupportLogsItsError)
{
    ComputeShader& shader = MakeShader();
    const float scale = 1.0f;
    // Marks both buffers, so the mask is 3 before the first dispatch.
    shader.SetValue(Name("_Scale"), 4, &scale);
    {
        LogCapture log;
        shader.Dispatch(0, 1, 1, 1);
        shader.Dispatch(0, 1, 1, 1);
        // Kernel 5 does not exist, yet this call gives the third error, since support is checked
        // before the index.
        shader.Dispatch(5, 1, 1, 1);
        EXPECT_EQ(3, log.Count("Platform does not support compute shaders"));
    }
    EXPECT_EQ(0, m_Device.dispatches);
    EXPECT_EQ(3u, shader.GetDirtyMask()) << "nothing was sent";

    // A device that could run it gets the buffers, then the dirty bits of the kernel's buffers go.
    GetGraphicsCaps().hasComputeShaders = true;
    shader.Dispatch(0, 4, 4, 1);
    EXPECT_EQ(1, m_Device.dispatches);
    EXPECT_EQ(7u, m_Device.dispatchedProgram);
    EXPECT_EQ(3u, m_Device.sentDirtyMask);
    // The kernel binds "Globals" alone, so bit 0 goes and 3 becomes 2.
    EXPECT_EQ(2u, shader.GetDirtyMask()) << "Extra is not the kernel's";
    shader.Dispatch(1, 1, 1, 1);
    EXPECT_EQ(1, m_Device.dispatches) << "a kernel index past the end is ignored";
}

TEST_F(ComputeShaderTest, TablesKeepSixteenEntriesAndWarnAboutTheRest)
{
    ComputeShader& shader = MakeShader();
    ComputeShaderKernel& kernel = shader.GetKernels()[0];
    // With "_Input" already there this makes 21 textures, 5 more than a kernel's table holds.
    for (int i = 0; i < 20; ++i)
        kernel.textures.push_back(Resource("_Many", i));
    std::vector<ComputeShaderCB>& buffers = shader.GetConstantBuffers();
    // 2 + 18 = 20 buffers are declared, of which 16 are kept, so 14 of these are in use. Each has
    // 4 bytes, just enough for the float written below.
    for (int i = 0; i < 18; ++i)
        buffers.push_back(Buffer("More", 4, { Param("_More", 0) }));
    // Has to exist before the awake, which is where the warnings are logged.
    LogCapture log;
    shader.AwakeAfterLoad(4);
    EXPECT_EQ(16u, shader.GetConstantBufferCount());
    EXPECT_EQ(16u, shader.GetKernelStates()[0].textureCount);
    EXPECT_EQ(1, log.Count("Compute shader 'Sample Compute' declares 20 constant buffers"));
    EXPECT_EQ(1, log.Count("Compute shader 'Sample Compute' declares 21 textures"));
    const float value = 1.0f;
    shader.SetValue(Name("_More"), 4, &value);
    // The two named buffers have no "_More", so bits 0 and 1 stay clear: 0xFFFF - 3 = 0xFFFC.
    EXPECT_EQ(0xFFFCu, shader.GetDirtyMask()) << "buffers 2 to 15 are kept, the rest ignored";
}

TEST_F(ComputeShaderTest, TheStoredFormKeepsNamesAsText)
{
    ComputeShader& shader = MakeShader();
    dynamic_array<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        shader.VirtualTransferWrite(transfer);
        // Writing must have completed before the bytes are read back below.
        ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    }
    ComputeShader* copy = static_cast<ComputeShader*>(Object::CreateByClassID(ComputeShader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    m_Shaders.push_back(copy);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    copy->VirtualTransferRead(transfer);
    // The reader must end exactly at the last byte: reading and writing agree on the length, with
    // nothing left over.
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
    // The stored form has kernels and constant buffers but no runtime tables, so the copy needs
    // its own awake before the 48-byte block checked below exists.
    copy->AwakeAfterLoad(1);
    EXPECT_STREQ("Sample Compute", copy->GetName());
    ASSERT_EQ(1u, copy->GetKernels().size());
    EXPECT_EQ(Name("Main"), copy->GetKernels()[0].name);
    EXPECT_EQ(3u, copy->GetKernels()[0].code.size());
    EXPECT_EQ(Name("_Result"), copy->GetKernels()[0].outBuffers[0].name);
    ASSERT_EQ(2u, copy->GetConstantBuffers().size());
    EXPECT_EQ(Name("_Late"), copy->GetConstantBuffers()[0].params[2].name);
    EXPECT_EQ(24, copy->GetConstantBuffers()[0].params[2].offset);
    EXPECT_EQ(48u, copy->GetConstantBufferStorageSize());
}

TEST_F(ComputeShaderTest, BufferDataIsCutToWholeElements)
{
    // 8 elements of 4 bytes, 32 bytes in all.
    ComputeBuffer buffer(8, 4, 0);
    const uint8_t data[100] = {};
    // 10 bytes hold two whole elements, so 8 are sent; 100 is cut to the buffer's 32; 3 is less
    // than one element and gives 0.
    const struct { size_t given, sent; } cases[] = { { 10, 8 }, { 100, 32 }, { 32, 32 }, { 3, 0 } };
    for (const auto& c : cases)
    {
        // No case sends 12345 bytes, so if the device were not called at all, the old value would
        // remain and the check would fail.
        m_Device.sentBytes = 12345;
        buffer.SetData(data, c.given);
        EXPECT_EQ(c.sent, m_Device.sentBytes) << c.given;
    }
    uint8_t out[100];
    buffer.GetData(out, 10);
    EXPECT_EQ(8u, m_Device.readBytes);

    // Nothing for no data, no bytes or a released buffer.
    m_Device.sentBytes = 12345;
    buffer.SetData(nullptr, 10);
    buffer.SetData(data, 0);
    EXPECT_EQ(12345u, m_Device.sentBytes);
    buffer.Release();
    EXPECT_EQ(0u, buffer.GetHandle());
    EXPECT_EQ(1, m_Device.destroyedBuffers);
    buffer.SetData(data, 10);
    EXPECT_EQ(12345u, m_Device.sentBytes);
    // The handle is already 0, so the second Release does not reach the device and the count stays
    // at 1.
    buffer.Release();
    EXPECT_EQ(1, m_Device.destroyedBuffers);

    ComputeBuffer empty(0, 0, 0);
    empty.SetData(data, 10);
    // The device is still called, with size 0, which replaces the 12345 left from above. The size
    // is settled before any division by the stride of 0.
    EXPECT_EQ(0u, m_Device.sentBytes) << "no elements, no bytes";
}

TEST_F(ComputeShaderTest, BufferDataWithoutComputeSupportSaysSoOnce)
{
    // The flag is shared by all buffers in the process, and an earlier test may already have used
    // up the warning.
    ComputeBuffer::ResetUnsupportedWarning();
    ComputeBuffer buffer(8, 4, 0);
    const uint8_t data[32] = {};
    {
        LogCapture log;
        buffer.SetData(data, 32);
        buffer.SetData(data, 32);
        // A second buffer shows that the warning is given once for the process, not once per
        // buffer.
        ComputeBuffer other(2, 4, 0);
        other.SetData(data, 8);
        EXPECT_EQ(1, log.Count("this device has no compute support"));
    }
    // The last call was for the smaller buffer: 2 elements of 4 bytes.
    EXPECT_EQ(8u, m_Device.sentBytes) << "the data still goes to the device";

    // Without this reset the count of 0 below would prove nothing, since the warning would be
    // silent anyway.
    ComputeBuffer::ResetUnsupportedWarning();
    GetGraphicsCaps().hasComputeShaders = true;
    {
        LogCapture log;
        buffer.SetData(data, 32);
        EXPECT_EQ(0, log.Count("this device has no compute support")) << "a device with compute support";
    }
    GetGraphicsCaps().hasComputeShaders = false;
}

TEST_F(ComputeShaderTest, BufferHandlesCountUpAndCountsCopyFromAppendBuffers)
{
    // Counts are compared with this starting value, because the list is process-wide and may
    // already hold other buffers.
    const size_t live = ComputeBuffer::GetLiveBufferCount();
    // Types 2 and 4 each have a counter that can be copied and type 0 has none. The declarators
    // are constructed from left to right, so the handles follow one another.
    ComputeBuffer first(4, 4, 2), second(4, 4, 0), third(4, 4, 4);
    EXPECT_EQ(first.GetHandle() + 1, second.GetHandle());
    EXPECT_EQ(second.GetHandle() + 1, third.GetHandle());
    EXPECT_EQ(live + 3, ComputeBuffer::GetLiveBufferCount());

    ComputeBuffer::CopyCount(&first, &second, 0);
    ComputeBuffer::CopyCount(&third, &second, 4);
    EXPECT_EQ(2, m_Device.countCopies);
    // Three refusals: a source without a counter, a null destination and, after the Release, a
    // source whose handle is 0.
    ComputeBuffer::CopyCount(&second, &first, 0);
    ComputeBuffer::CopyCount(&first, nullptr, 0);
    third.Release();
    ComputeBuffer::CopyCount(&third, &first, 0);
    EXPECT_EQ(2, m_Device.countCopies) << "only a source of type 2 or 4, and both alive";
    {
        ComputeBuffer gone(1, 4, 0);
        // The third buffer was released but not destroyed, so it still counts: 3 + 1 = 4.
        EXPECT_EQ(live + 4, ComputeBuffer::GetLiveBufferCount());
    }
    // Leaving the scope runs the destructor, which unlinks the buffer from the list.
    EXPECT_EQ(live + 3, ComputeBuffer::GetLiveBufferCount());
}
