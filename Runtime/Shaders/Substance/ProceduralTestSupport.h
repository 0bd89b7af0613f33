#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"

// A small package: "$outputsize" (UID 1, log2 sizes 2 x 2: 4 x 4 outputs), "$randomseed"
// (UID 2), "tint" (UID 3, a float colour feeding "flat"), a 2 x 2 checker "checker" (UID 10)
// and "flat" (UID 11).
namespace TestPackage
{
    enum : uint32_t { kOutputSizeUID = 1, kRandomSeedUID = 2, kTintUID = 3, kCheckerUID = 10, kFlatUID = 11 };
    const float kA[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
    const float kB[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    std::vector<uint8_t> Build();
}

// Procedural classes registered, a recording device, a fresh system (its worker running) and the
// download cache rooted in a folder of this test.
class ProceduralTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    SubstanceArchive& NewArchive(const std::vector<uint8_t>& package);
    ProceduralTexture& NewTexture(uint32_t packageUID, const char* name, int format = ProceduralTexture::kFormatRaw);
    // A material of the archive with its inputs as the package has them and the given outputs,
    // references resolved.
    ProceduralMaterial& NewMaterial(SubstanceArchive& archive, std::vector<ProceduralTexture*> textures,
        int behavior = kProceduralLoadingGenerate, uint32_t flags = 0);
    // Queues the material and waits until it is linked, computed and uploaded.
    void Generate(ProceduralMaterial& material);
    void Destroy(Object* object);

    SubstanceSystem& System() { return *GetSubstanceSystem(); }

    RecordingGfxDevice m_Device;
    std::vector<int32_t> m_Objects;
    std::string m_CacheRoot;
};
