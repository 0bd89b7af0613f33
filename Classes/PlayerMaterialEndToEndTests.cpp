/*
 * Starts the sample player in a death-test child process and judges it by its exit code and pass
 * line. CheckMaterial is the step given for frame 2 of 4, so it looks at live objects; it stops at
 * the first failed check and returns that problem's text, or an empty string when all is well.
 * CheckTheDispatchErrors is the at-exit check and works from the run's log instead of the objects.
 * Both report through RunCheckedSamplePlayer.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

// The sample material and compute shader as the player's real start-up (KestoMain on the sample
// data) loads them, checked on the main run loop of a child process between frames, and the
// sample compute script's dispatches.

namespace
{
    // The run and the log path are both built from this name, so the two must stay the same for
    // the count to read this run's log.
    const char* const kRunName = "e2e-materials";

    std::string CheckMaterial()
    {
        const CommonStringTable& common = GetCommonStrings();
        // Order and size both count: a third common string in the sample data fails here too.
        if (common.size() != 2 || strcmp(common[0], "") != 0 || strcmp(common[1], "TextMesh") != 0)
            return "the common strings are not exactly \"\" and \"TextMesh\"";
        Kesto::Material* material = FindLoadedObject<Kesto::Material>("Sample Material");
        if (material == nullptr)
            return "the sample material was not loaded";
        Shader* shader = material->GetShader();
        if (shader == nullptr || shader->GetDeclaredName() != "Sample/Unlit Color" || !shader->IsSupported())
            return "the sample material does not resolve \"Sample/Unlit Color\"";
        if (GetActiveColorSpace() == kLinearColorSpace)
            return "the player runs in linear space on a device without sRGB";
        const Vector4f* color = material->GetProperties().FindVector(ShaderPropertyID("_Color"));
        // 1, 0.5 and 0 are exact in binary floating point, so the comparison needs no tolerance.
        if (color == nullptr || color->x != 1.0f || color->y != 0.5f || color->z != 0.0f || color->w != 1.0f)
            return "the sheet's _Color is not the saved (1, 0.5, 0, 1)";
        const FastPropertyName gloss = ShaderPropertyID("_Glossiness");
        const Kesto::KestoPropertySheet::FloatMap& floats = material->GetSavedProperties().m_Floats;
        // The count comes first because find() on a missing key gives end(), which must not be
        // dereferenced.
        if (floats.count(gloss) == 0 || floats.find(gloss)->second != 0.75f)
            return "the undeclared float left the saved properties";
        if (material->HasProperty(gloss))
            return "the undeclared float reached the sheet";
        // The source map holds one bit per channel; only the position's bit is tested, so further
        // bound channels do no harm.
        const ChannelAssigns* channels = material->SetPass(0, 0);
        if (channels == nullptr || (channels->GetSourceMap() & (1u << kShaderChannelVertex)) == 0)
            return "SetPass(0, 0) on the device does not bind the position";
        // Two null pointers would compare equal, hence the second test.
        if (GetDefaultMaterialForPrimitives() != Kesto::Material::GetDefaultDiffuse() || GetDefaultMaterialForPrimitives() == nullptr)
            return "the primitives' default material is not the default diffuse material";

        ComputeShader* compute = FindLoadedObject<ComputeShader>("Sample Compute");
        if (compute == nullptr || compute->GetConstantBufferCount() != 1)
            return "the sample compute shader was not loaded";
        if (compute->FindKernel(ShaderPropertyID("CSMain")) != 0)
            return "the sample compute shader lost its kernel";
        return "";
    }

    // The sample compute script's two dispatches, on a device without compute shaders, each logged
    // the error.
    std::string CheckTheDispatchErrors()
    {
        const int errors = CountInTextFile(SamplePlayerLogPath(kRunName), "Platform does not support compute shaders");
        // The count must be exact: 3 matches give "two dispatches logged 3 compute errors".
        return errors == 2 ? "" : "two dispatches logged " + std::to_string(errors) + " compute errors";
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheMaterial()
    {
        RunCheckedSamplePlayer({ .name = kRunName, .frames = 4, .steps = { { 2, &CheckMaterial } },
            .atExit = &CheckTheDispatchErrors, .passLine = "e2e: the sample material and compute shader work in the player" });
    }
}

TEST(PlayerMaterialEndToEnd, TheSampleMaterialAndComputeShaderLoadAndRunInThePlayer)
{
    // This style runs the test binary afresh for the child, so the player does not start in a fork
    // of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheMaterial(), ::testing::ExitedWithCode(0),
        "e2e: the sample material and compute shader work in the player");
}
