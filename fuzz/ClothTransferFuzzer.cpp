// max_len: 4096
// The stored data of an interactive cloth (first byte even) or a skinned cloth (odd) read into a
// live object with the physics kit up, awoken and written back; a read interactive cloth is then
// given a small sheet mesh, so its stored settings build a kit cloth that is stepped. Settings,
// accelerations, attachments and coefficient counts from the bytes may be anything.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SkinnedCloth.h"

namespace
{
    Mesh* s_Sheet = nullptr;

    Mesh* Sheet()
    {
        if (s_Sheet != nullptr)
            return s_Sheet;
        s_Sheet = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (s_Sheet == nullptr)
            return nullptr;
        s_Sheet->Reset();
        const Vector3f positions[4] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1) };
        const Vector3f normals[4] = { Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0) };
        const int32_t triangles[6] = { 0, 2, 1, 1, 2, 3 };
        s_Sheet->SetVertices(positions, 4);
        s_Sheet->SetNormals(normals, 4);
        s_Sheet->SetIndices(triangles, 6, 0, 0);
        return s_Sheet;
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallPhysicsClassImplementations();
    InstallMeshClassImplementation();
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int classID = (data[0] & 1) ? Kesto::SkinnedCloth::GetClassIDStatic() : Kesto::InteractiveCloth::GetClassIDStatic();
    Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    ReadAwakeAndWriteBack(*object, data + 1, size - 1, [](Object& read) {
        if (Kesto::InteractiveCloth* cloth = dynamic_cast<Kesto::InteractiveCloth*>(&read))
        {
            cloth->SetMesh(PPtr<Mesh>(Sheet()));
            if (cloth->GetKitCloth() != nullptr && GetDynamicsScene() != nullptr)
                for (int i = 0; i < 2; ++i)
                    if (GetDynamicsScene()->simulate(0.02f))
                        GetDynamicsScene()->fetchResults(true);
            cloth->FixedUpdate();
            cloth->UpdateRenderMesh();
        }
        if (Kesto::SkinnedCloth* cloth = dynamic_cast<Kesto::SkinnedCloth*>(&read))
            cloth->ApplyCoefficients();
    });
    DestroySingleObject(object);
    return 0;
}
