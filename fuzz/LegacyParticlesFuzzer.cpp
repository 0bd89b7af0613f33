// max_len: 8192
// The stored data of the legacy particle components of one game object (an ellipsoid or a mesh
// emitter by the last byte, the animator, the renderer and the world collider) and of a particle
// system's collision module, five 16-bit lengths first. Read as a load does, awoken, emitted and
// run for one frame, drawn with the recording device and written back; the collision module's
// system plays one frame against its own transform as a plane and a scripted floor of the
// raycast interface. Counts, rates, lifetimes, sizes, tiles and references from the bytes may be
// anything; a mesh reference that is set names the target's mesh, whose first sub-mesh's indices
// come from the input's last bytes (some past its vertices).
#include <algorithm>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/IRaycast.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    // Set as the engine's device once and shared by all inputs, so RunLegacy clears its recorded
    // calls after every draw.
    RecordingGfxDevice* s_Device = nullptr;
    // One mesh serves every input: its four vertices stay as MakeMesh set them, while
    // SetMeshIndices rewrites its indices for each mesh emitter run.
    Mesh* s_Mesh = nullptr;

    // The floor y = 0, hit by every segment that crosses it downwards.
    class Floor : public IRaycast
    {
    public:
        // Writes at most one hit per segment and stops when hits, whose size is the capacity, is
        // full; the return value is the number filled in. A segment that starts exactly on y = 0
        // and goes below it counts, one that ends exactly on it does not, and a NaN height fails
        // both comparisons.
        size_t Intersect(const dynamic_array<Segment>& segments, dynamic_array<SegmentHit>& hits, uint32_t, bool) override
        {
            size_t written = 0;
            for (size_t s = 0; s < segments.size() && written < hits.size(); ++s)
                if (segments[s].start.y >= 0.0f && segments[s].end.y < 0.0f)
                {
                    SegmentHit& hit = hits[written++];
                    hit.segmentIndex = int(s);
                    // The point is put straight above the segment's end, not at the exact
                    // crossing: from (0, 1, 0) to (2, -1, 0) it is (2, 0, 0), not (1, 0, 0).
                    hit.point = Vector3f(segments[s].end.x, 0.0f, segments[s].end.z);
                    hit.normal = Vector3f(0, 1, 0);
                    hit.colliderInstanceID = 5;
                    hit.rigidbodyOrColliderInstanceID = 5;
                }
            return written;
        }
    } s_Floor;

    Mesh* MakeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        const Vector3f positions[4] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 1) };
        mesh->ResizeVerticesWithDefaultLayouts(4, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
        mesh->SetVertices(positions, 4);
        // The positions double as normals, so the mesh holds one normal of zero length, two unit
        // ones and one longer than 1.
        mesh->SetNormals(positions, 4);
        mesh->SetSubMeshCount(1);
        return mesh;
    }

    // Six indices from the input's end, straight into the index buffer; a strip or a list by
    // the first byte.
    void SetMeshIndices(const uint8_t* data, size_t size)
    {
        // Setting valid indices first gives the sub-mesh its size and topology and undoes what the
        // previous input left. The topology bit is also the lowest bit of the first length, so an
        // odd emitter length selects a strip.
        uint16_t indices[6] = { 0, 1, 2, 1, 3, 2 };
        s_Mesh->SetTriangles(indices, 6, 0, size > 0 && (data[0] & 1) ? kPrimitiveTriangleStrip : kPrimitiveTriangles, kIndicesAre16Bit);
        Mesh::IndexContainer& buffer = s_Mesh->GetIndexBuffer();
        // Only the low byte of each 16-bit index is replaced; the high byte stays 0 from the valid
        // set. The remainder gives 0 to 5 while the vertices end at 3, so a byte of 11 becomes
        // index 5, past the end. Stopping at i + 1 < size keeps the first byte of the input out.
        for (size_t i = 0; i < 6 && i + 1 < size && 2 * i + 1 < buffer.size(); ++i)
            buffer[2 * i] = data[size - 1 - i] % 6;
    }

    // Only reads: attaching the object to its game object, checking it and awaking it are left to
    // the caller. The local copy is declared before the reader and the transfer, so it outlives
    // both.
    void ReadInto(Object& object, const uint8_t* data, size_t size)
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(data, data + size);
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object.VirtualTransferRead(transfer);
    }

    // The module is not an Object of its own, so its Transfer is called directly, and its
    // consistency check runs here before anything uses the values.
    void ReadModule(CollisionModule& module, const uint8_t* data, size_t size)
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(data, data + size);
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        module.Transfer(transfer);
        module.CheckConsistency();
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

    // Matches derived classes too, so asking for ParticleEmitter finds either emitter kind; null
    // when the game object has no such component.
    template<class T>
    T* Find(Kesto::GameObject& go)
    {
        Kesto::Component* component = go.QueryComponentDerivedFrom(T::GetClassIDStatic());
        return component != nullptr ? static_cast<T*>(component) : nullptr;
    }

    // Uses the first four entries of at and lengths, in the order of parts. The last input byte
    // has several roles: its lowest bit picks the emitter kind, its value is the emit count, and
    // with a mesh emitter it also gives the first index.
    void RunLegacy(const uint8_t* data, size_t size, const size_t* at, const size_t* lengths)
    {
        const bool mesh = (data[size - 1] & 1) != 0;
        Kesto::GameObject& go = CreateGameObjectWithComponents("Fuzzed Legacy Particles", "Transform",
            mesh ? "MeshParticleEmitter" : "EllipsoidParticleEmitter", "ParticleAnimator", "ParticleRenderer", "WorldParticleCollider", nullptr);
        ParticleEmitter* emitter = Find<ParticleEmitter>(go);
        ParticleAnimator* animator = Find<ParticleAnimator>(go);
        ParticleRenderer* renderer = Find<ParticleRenderer>(go);
        WorldParticleCollider* collider = Find<WorldParticleCollider>(go);
        if (emitter != nullptr && animator != nullptr && renderer != nullptr && collider != nullptr)
        {
            Object* parts[4] = { emitter, animator, renderer, collider };
            for (int i = 0; i < 4; ++i)
            {
                ReadInto(*parts[i], data + at[i], lengths[i]);
                // Done after the read, so that each part belongs to go when it is awoken, whatever
                // the bytes held.
                static_cast<Kesto::Component*>(parts[i])->SetGameObjectInternal(&go);
            }
            if (mesh)
            {
                MeshParticleEmitter& meshEmitter = *static_cast<MeshParticleEmitter*>(emitter);
                // An unset reference is left alone, so an emitter without a mesh is run as well.
                if (meshEmitter.GetMesh().GetInstanceID() != 0)
                    meshEmitter.SetMesh(PPtr<Mesh>(s_Mesh));
                SetMeshIndices(data, size);
            }
            renderer->CheckConsistency();
            // All four parts are read and attached before the first one awakes, so an awake that
            // looks at its siblings finds them filled in.
            for (Object* part : parts)
                part->AwakeAfterLoad(1);
            emitter->Emit(int(data[size - 1]), 20.0f);
            ScriptParticle some[3] = {};
            // The count is capped at 3, the size of the array, and falls to the number of live
            // particles when there are fewer.
            emitter->ReadParticles(some, 0, std::min(3, emitter->GetParticleCount()));
            emitter->UpdateParticleSystem(0.05f);
            ChannelAssigns channels;
            renderer->UpdateSceneRegistration();
            renderer->UpdateTransformInfo();
            renderer->Render(0, channels);
            for (Object* part : parts)
                WriteBack(*part);
            s_Device->ClearCalls();
        }
        // Outside the condition, so the game object also goes away when a component was missing
        // and nothing of it reaches the next input.
        DestroyObjectImmediate(&go);
    }

    void RunCollision(const uint8_t* data, size_t size, size_t at, size_t length)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Fuzzed Collision", "Transform", "ParticleSystem", nullptr);
        ParticleSystem* system = static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
        if (system != nullptr)
        {
            CollisionModule& module = system->GetCollisionModule();
            ReadModule(module, data + at, length);
            // References that are set name the system's own transform.
            for (int i = 0; i < CollisionModule::kMaxPlanes; ++i)
                if (module.GetPlane(i).GetInstanceID() != 0)
                    module.GetPlane(i) = PPtr<Transform>(QueryTransform(go));
            // Comes after the read, so the module takes part whatever state the bytes gave it.
            module.SetEnabled(true);
            // The system sits 0.1 above the floor. At speed 3 a particle covers 0.15 in the 0.05
            // frame, so one heading straight down crosses y = 0 within the single update.
            QueryTransform(go)->SetPosition(Vector3f(0.0f, 0.1f, 0.0f));
            system->GetInitialModule().GetSpeedCurve().SetScalar(-3.0f);
            system->Play();
            system->Emit(int(data[size - 1] % 64));
            ParticleSystem::BeginUpdateAll(0.05f);
            ParticleSystem::EndUpdateAll();
        }
        DestroyObjectImmediate(&go);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The class implementations are installed before StartFuzzEngine, which sets up the engine's
    // classes.
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallParticleSystemClassImplementations();
    InstallLegacyParticleClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Device = new RecordingGfxDevice();
    SetGfxDevice(s_Device);
    s_Mesh = MakeMesh();
    SetRaycastInterface(&s_Floor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t kHeader = 10;
    // Ten bytes hold the five lengths and one more is needed as the control byte at the end;
    // shorter inputs are ignored.
    if (size < kHeader + 1)
        return 0;
    size_t at[5], lengths[5];
    size_t cursor = kHeader;
    for (int i = 0; i < 5; ++i)
    {
        const size_t wanted = size_t(data[2 * i]) | (size_t(data[2 * i + 1]) << 8);
        at[i] = cursor;
        // Lengths are little-endian and cut to what is left before the last byte. The subtraction
        // cannot wrap, because cursor starts at most at size - 1 and grows only by what remains.
        // With 31 bytes and lengths 8 and 50, the blocks are 8 bytes at 10 and 12 bytes at 18; the
        // other three are empty at 30.
        lengths[i] = std::min(wanted, size - 1 - cursor);
        cursor += lengths[i];
    }
    RunLegacy(data, size, at, lengths);
    RunCollision(data, size, at[4], lengths[4]);
    return 0;
}
