#pragma once

#include <gtest/gtest.h>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

// Registers the mesh class with its bases once per suite and installs a recording device.
class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A mesh made from code (id assigned, not awake).
    Mesh* NewMesh();
    // A quad: 4 vertices with the channels, 6 indices in one triangle sub-mesh.
    Mesh* NewQuad(uint32_t channels);
    void Destroy(Mesh*& mesh);
    int Count(const char* call) const { return m_Device.CountCalls(call); }

    RecordingGfxDevice m_Device;
};
