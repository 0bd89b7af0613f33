// max_len: 8192
// The stored data of a particle system and of its renderer (a 16-bit length of the system's part
// first), read into live components of one game object as a load does, awoken, played for one
// frame on the job scheduler, drawn with the recording device and written back. Counts, rates,
// sizes and references from the bytes may be anything (the live-particle bound is held at
// 20,000); nothing may be read past the input. A sub-emitter reference that is set names the
// system itself, and a shape mesh reference the target's mesh, whose first sub-mesh's indices
// come from the input's last bytes (some past its vertices).
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Threads/JobScheduler.h"
#include <algorithm>

namespace
{
    const int kMaxSimulatedParticles = 20000;
    RecordingGfxDevice* s_Device = nullptr;
    Mesh* s_Mesh = nullptr;

    // Four vertices with normals and colours; the triangle indices are set per input.
    Mesh* MakeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        const Vector3f positions[4] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 1) };
        const ColorRGBA32 colors[4] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 0, 255, 255),
            ColorRGBA32(0, 0, 0, 0) };
        mesh->ResizeVerticesWithDefaultLayouts(4, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor));
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(positions, 4);
        mesh->SetColors32(colors, 4);
        mesh->SetSubMeshCount(1);
        return mesh;
    }

    // Six indices from the input's end, written straight into the index buffer so that bad ones
    // reach the shape's cache; a strip or a list by the first byte.
    void SetMeshIndices(const uint8_t* data, size_t size)
    {
        uint16_t indices[6] = { 0, 1, 2, 1, 3, 2 };
        s_Mesh->SetTriangles(indices, 6, 0, size > 0 && (data[0] & 1) ? kPrimitiveTriangleStrip : kPrimitiveTriangles, kIndicesAre16Bit);
        Mesh::IndexContainer& buffer = s_Mesh->GetIndexBuffer();
        for (size_t i = 0; i < 6 && i + 1 < size && 2 * i + 1 < buffer.size(); ++i)
            buffer[2 * i] = data[size - 1 - i] % 6;
    }

    void ReadInto(Object& object, const uint8_t* data, size_t size)
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(data, data + size);
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object.VirtualTransferRead(transfer);
    }

    void WriteBack(Object& object)
    {
        dynamic_array<uint8_t> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallParticleSystemClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Device = new RecordingGfxDevice();
    SetGfxDevice(s_Device);
    CreateJobScheduler(2);
    s_Mesh = MakeMesh();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t split = std::min(size - 2, size_t(data[0]) | (size_t(data[1]) << 8));
    Kesto::GameObject& go = CreateGameObjectWithComponents("Fuzzed Particles", "Transform", "ParticleSystem", nullptr);
    ParticleSystem* system = static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(go.QueryComponentExactClass(ParticleSystemRenderer::GetClassIDStatic()));
    if (system != nullptr && renderer != nullptr)
    {
        ReadInto(*system, data + 2, split);
        ReadInto(*renderer, data + 2 + split, size - 2 - split);
        // As a load does, the owner reference names the game object that holds the components.
        system->SetGameObjectInternal(&go);
        renderer->SetGameObjectInternal(&go);
        SubModule& sub = system->GetSubModule();
        for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
            if (sub.GetSlot(slot).GetInstanceID() != 0)
                sub.GetSlot(slot) = PPtr<ParticleSystem>(system);
        if (system->GetShapeModule().GetMesh().GetInstanceID() != 0)
            system->GetShapeModule().SetMesh(PPtr<Mesh>(s_Mesh));
        // The bytes may ask for millions of live particles, which a system honours; the search
        // holds one input's simulation to a bound it can run in its time.
        InitialModule& initial = system->GetInitialModule();
        initial.SetMaxNumParticles(std::min(initial.GetMaxNumParticles(), kMaxSimulatedParticles));
        SetMeshIndices(data, size);
        renderer->CheckConsistency();
        system->AwakeAfterLoad(1);
        renderer->AwakeAfterLoad(1);
        system->Play();
        system->Emit(int(data[size - 1]));
        ParticleSystem::BeginUpdateAll(0.05f);
        ParticleSystem::EndUpdateAll();
        ChannelAssigns channels;
        renderer->Render(0, channels);
        WriteBack(*system);
        WriteBack(*renderer);
        s_Device->ClearCalls();
    }
    DestroyObjectImmediate(&go);
    return 0;
}
