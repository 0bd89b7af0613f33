/*
 * Walks the Mesh objects after a lost GL context and hands those whose data was left in their file
 * to the registered reload function, warning about each failure.
 */
#include "Runtime/Filters/Mesh/MeshContextRestore.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <cstdio>

namespace
{
    MeshReloadFromDiskFunction* s_ReloadFromDisk = nullptr;
}

void SetMeshReloadFromDiskFunction(MeshReloadFromDiskFunction* function)
{
    s_ReloadFromDisk = function;
}

void RestoreMeshesLostWithTheContext()
{
    dynamic_array<Object*> meshes(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(Mesh::GetClassIDStatic(), &meshes, true);
    for (Object* object : meshes)
    {
        Mesh& mesh = *static_cast<Mesh*>(object);
        if (!mesh.LeftItsDataInItsFile())
            continue;
        // Without a registered function the mesh counts as failed and gets the warning.
        if (s_ReloadFromDisk != nullptr && s_ReloadFromDisk(&mesh))
            continue;
        // At most 200 characters of name and 88 of fixed text fit here.
        char message[320];
        snprintf(message, sizeof(message),
            "Mesh '%.200s' could not be read again from its file: its geometry was lost with the GL context", mesh.GetName());
        WarningStringWithInstanceID(message, mesh.GetInstanceID());
    }
}
