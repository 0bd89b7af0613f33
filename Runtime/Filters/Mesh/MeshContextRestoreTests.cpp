/*
 * Awakes quads with different storage flags, runs the restore as if the GL context had been lost,
 * and checks which of them are read again. The registered reload function replays the stored bytes
 * and awakes the mesh, and the recorded device calls show whether its buffers were filled. Each
 * case restores twice, first with reloading that succeeds and then with reloading that fails.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/MeshContextRestore.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Filters/Mesh/TransferBytesTestSupport.h"

namespace
{
    std::vector<Object*> s_Reloaded;
    bool s_ReloadSucceeds = true;
    dynamic_array<uint8_t> s_StoredBytes(kMemTempAlloc);

    // Stands in for the file: the mesh is read again from its stored bytes, then awakes.
    bool ReloadFromStoredBytes(Object* object)
    {
        s_Reloaded.push_back(object);
        if (!s_ReloadSucceeds)
            return false;
        Mesh& mesh = *static_cast<Mesh*>(object);
        ReadFromBytes(mesh, s_StoredBytes);
        mesh.AwakeAfterLoad(1);
        return true;
    }
}

// After a lost context only the meshes whose copies live in their file alone are read again; each
// comes back uploaded and lets its copies go again; one that cannot be read again is named once.
TEST_F(MeshTest, ALostContextReadsAgainTheStoredMeshesThatLetTheirCopiesGo)
{
    struct Case
    {
        const char* name;
        bool persistent, readable, keepVertices, keepIndices;
        bool reloaded;
    };
    // One missing copy is enough: a mesh that keeps its vertices but not its indices is still read
    // again.
    const Case cases[] = {
        { "stored, not readable", true, false, false, false, true },
        { "stored, not readable, keeps its vertices", true, false, true, false, true },
        { "stored, not readable, keeps both", true, false, true, true, false },
        { "stored, readable", true, true, false, false, false },
        { "made at run time, not readable", false, false, false, false, false },
    };
    SetMeshReloadFromDiskFunction(&ReloadFromStoredBytes);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh* mesh = NewQuad(1);
        mesh->SetName(c.name);
        mesh->SetIsPersistent(c.persistent);
        mesh->SetIsReadable(c.readable);
        mesh->SetKeepVertices(c.keepVertices);
        mesh->SetKeepIndices(c.keepIndices);
        // The bytes are taken while the quad still has its copies; awaking it below may let them
        // go.
        s_StoredBytes = WriteToBytes(*mesh);
        mesh->AwakeAfterLoad(1);
        EXPECT_EQ(c.reloaded, mesh->LeftItsDataInItsFile());

        s_Reloaded.clear();
        s_ReloadSucceeds = true;
        // Drops the uploads made by the first awake, so the counts below cover the restore alone.
        m_Device.ClearCalls();
        LogCapture log;
        RestoreMeshesLostWithTheContext();
        EXPECT_EQ(c.reloaded ? 1u : 0u, s_Reloaded.size());
        EXPECT_EQ(c.reloaded ? 1 : 0, Count("VBO::SetVertexData")) << "read again, it fills its buffer";
        EXPECT_EQ(c.reloaded ? 1 : 0, Count("VBO::SetIndexData"));
        if (c.reloaded)
        {
            EXPECT_EQ(4u, m_Device.GetLastVertexUpload().vertexCount) << "the stored quad's vertices were sent";
            EXPECT_NE(nullptr, m_Device.GetLastVertexUpload().buffer);
            EXPECT_EQ(!c.keepVertices, mesh->GetVertexData().GetDataPtr() == nullptr) << "its copies go again";
            EXPECT_TRUE(mesh->GetIndexBuffer().empty());
        }
        EXPECT_TRUE(log.entries().empty());

        // The successful reload let the copies go again, so the same mesh qualifies a second time,
        // and the failure gives the log its first entry.
        s_ReloadSucceeds = false;
        RestoreMeshesLostWithTheContext();
        EXPECT_EQ(c.reloaded ? 1 : 0,
            log.Count((std::string("Mesh '") + c.name + "' could not be read again from its file: its geometry was lost with the GL context").c_str()));
        mesh->SetIsPersistent(false);
        Destroy(mesh);
    }
    // The registered function is global state, so it is cleared here and does not carry over into
    // other tests.
    SetMeshReloadFromDiskFunction(nullptr);
}
