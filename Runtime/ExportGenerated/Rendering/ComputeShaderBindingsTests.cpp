// The compute shader and compute buffer bindings through their managed tests, on the recording
// device (which has no compute support and records the buffer copies).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/ExportGenerated/Rendering/ComputeShaderBindings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Added before the runtime starts.
const bool s_Registered = (AddComputeShaderBindingsRegistration(), true);

// The host functions below are plain functions called by the managed tests and cannot reach the
// fixture, so SetUp leaves the current shader and device here and TearDown clears them.
ComputeShader* s_Shader = nullptr;
RecordingGfxDevice* s_Device = nullptr;

MonoObject* ComputeTestHost_Shader() { return ScriptingObjectOfObject(s_Shader); }

// The constant buffer "Params" as four floats.
MonoArray* ComputeTestHost_Parameters()
{
    // Sixteen bytes fill the four singles: "_Scale" at byte 0 is element 0 and "_Offset" at byte 4
    // begins at element 1. The bytes are copied unconverted, so an int parameter would show up as
    // the float with the same bits.
    MonoArray* values = mono_array_new(mono_domain_get(), mono_get_single_class(), 4);
    memcpy(mono_array_addr_with_size(values, 4, 0), s_Shader->GetConstantBufferStorage(), 16);
    return values;
}

uint32_t ComputeTestHost_DirtyMask() { return s_Shader->GetDirtyMask(); }

// The byte counts of the buffer copies since the last call: "SetComputeBufferData handle size".
MonoArray* ComputeTestHost_TakeCopies()
{
    // Uploads are listed as positive sizes and downloads as negative ones: "SetComputeBufferData 3
    // 64" gives 64 and "GetComputeBufferData 3 16" gives -16. The uploads come first in the
    // result, whatever the order in which the calls were made.
    std::vector<int> sizes;
    for (const std::string& call : s_Device->CallsStartingWith("SetComputeBufferData "))
    {
        unsigned handle = 0, size = 0;
        if (sscanf(call.c_str(), "SetComputeBufferData %u %u", &handle, &size) == 2)
            sizes.push_back(int(size));
    }
    for (const std::string& call : s_Device->CallsStartingWith("GetComputeBufferData "))
    {
        unsigned handle = 0, size = 0;
        if (sscanf(call.c_str(), "GetComputeBufferData %u %u", &handle, &size) == 2)
            sizes.push_back(-int(size));
    }
    // Empties the whole record, not just the copies, so the next call starts from here.
    s_Device->ClearCalls();
    MonoArray* result = mono_array_new(mono_domain_get(), mono_get_int32_class(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        mono_array_set(result, int32_t, i, sizes[i]);
    return result;
}

// The handle of the kernel's first written buffer, and the texture bound to its first texture.
uint32_t ComputeTestHost_BoundBuffer() { return s_Shader->GetKernelStates()[0].outBuffers[0]; }
// Index 0 is "CSMain", the one kernel MakeShader adds, and its first texture is "_Source".
uint32_t ComputeTestHost_BoundTexture() { return s_Shader->GetKernelStates()[0].textures[0]; }
// Lets a managed test see whether a native buffer is really gone, which the managed object alone
// cannot show.
int ComputeTestHost_LiveBuffers() { return int(ComputeBuffer::GetLiveBufferCount()); }
// Buffers let go by the finalizer wait in the queue; this runs the queue, so a test can count the
// live buffers afterwards.
void ComputeTestHost_ReleaseQueued() { ReleaseObjectsQueuedForMainThread(); }
uint32_t ComputeTestHost_DeviceTextureID(MonoObject* texture)
{
    // The ID SetTexture hands to the shader, for comparison with BoundTexture. An object without a
    // native texture gives 0.
    Texture* native = ScriptingObjectToObject<Texture>(texture);
    return native != nullptr ? native->GetTextureID() : 0;
}

// The sample's shape: "Params" (16 bytes) holding "_Scale" at 0 and "_Offset" at 4; kernel "CSMain"
// with the texture "_Source" and the written buffer "_Result".
ComputeShader* MakeShader()
{
    ComputeShader* shader = static_cast<ComputeShader*>(Object::CreateByClassID(ComputeShader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    shader->Reset();
    shader->SetName("Test Compute");
    ComputeShaderCB params;
    params.name = ShaderPropertyID("Params");
    params.byteSize = 16;
    ComputeShaderParam scale;
    scale.name = ShaderPropertyID("_Scale");
    params.params.push_back(scale);
    ComputeShaderParam offset;
    offset.name = ShaderPropertyID("_Offset");
    // A byte offset: it puts "_Offset" right behind the four bytes of "_Scale".
    offset.offset = 4;
    params.params.push_back(offset);
    shader->GetConstantBuffers().push_back(params);
    ComputeShaderKernel kernel;
    kernel.name = ShaderPropertyID("CSMain");
    ComputeShaderResource cb;
    // The kernel names its constant buffer by the same property ID as the entry added above; the
    // two must agree.
    cb.name = params.name;
    kernel.cbs.push_back(cb);
    ComputeShaderResource source;
    source.name = ShaderPropertyID("_Source");
    kernel.textures.push_back(source);
    ComputeShaderResource result;
    result.name = ShaderPropertyID("_Result");
    kernel.outBuffers.push_back(result);
    shader->GetKernels().push_back(kernel);
    // Comes last, when the constant buffers and kernels are filled in, just as loaded data is
    // complete before an object awakes.
    shader->AwakeAfterLoad(0);
    return shader;
}

// Gives each test a recording device and a shader of its own, while the class registration, the
// scripting runtime and the host calls are set up once and shared by the tests of the process.
class ComputeShaderBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Registered);
        // Released buffers go at once on the main thread.
        Thread::SetCurrentThreadAsMainThread();
        // The classes may already be registered by an earlier test in the same process. The
        // compute shader's implementation is installed before the registration that follows.
        if (Object::FindClassInfo(ComputeShader::GetClassIDStatic()) == nullptr)
        {
            InstallComputeShaderClassImplementation();
            RegisterAllClasses();
            Object::InitializeAllClasses();
        }
        ShaderLang::InstallShaderLangServices();
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        s_Device = &m_Device;
        // Needs the classes and the device from the steps above.
        s_Shader = MakeShader();
        // The host's calls join the runtime's once it runs.
        ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
        // Static, so the names are registered in the first SetUp and not again. The chain stops at
        // the first name that fails, and the assertion below then reports it in each test.
        static const bool s_Host = RegisterInternalCall("KestoEngineTests.ComputeTestHost::Shader", (const void*)&ComputeTestHost_Shader)
            && RegisterInternalCall("KestoEngineTests.ComputeTestHost::Parameters", (const void*)&ComputeTestHost_Parameters)
            && RegisterInternalCall("KestoEngineTests.ComputeTestHost::DirtyMask", (const void*)&ComputeTestHost_DirtyMask)
            && RegisterInternalCall("KestoEngineTests.ComputeTestHost::TakeCopies", (const void*)&ComputeTestHost_TakeCopies)
            && RegisterInternalCall("KestoEngineTests.ComputeTestHost::BoundBuffer", (const void*)&ComputeTestHost_BoundBuffer)
            && RegisterInternalCall("KestoEngineTests.ComputeTestHost::BoundTexture", (const void*)&ComputeTestHost_BoundTexture)
            && RegisterInternalCall("KestoEngineTests.ComputeTestHost::LiveBuffers", (const void*)&ComputeTestHost_LiveBuffers)
            && RegisterInternalCall("KestoEngineTests.ComputeTestHost::ReleaseQueued", (const void*)&ComputeTestHost_ReleaseQueued)
            && RegisterInternalCall("KestoEngineTests.ComputeTestHost::DeviceTextureID", (const void*)&ComputeTestHost_DeviceTextureID);
        ASSERT_TRUE(s_Host);
    }

    void TearDown() override
    {
        // The shader goes while the recording device is still the current one; the device is taken
        // away after that.
        DestroySingleObject(s_Shader);
        s_Shader = nullptr;
        s_Device = nullptr;
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // A member, so it outlives the test body. TearDown withdraws its address before the fixture is
    // destroyed.
    RecordingGfxDevice m_Device;
};
} // namespace

TEST_F(ComputeShaderBindings, ManagedComputeShaderTests)
{
    // The checks themselves are in the managed class; this runs them against the shader and device
    // of SetUp.
    ScriptingTests::RunManagedTestClass("ComputeShaderTests");
}
