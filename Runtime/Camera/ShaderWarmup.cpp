/*
 * Walks the loaded shaders and draws one tiny chunk for each keyword variant of each normal pass.
 * The vertex chunk is filled once, before the loop, and every draw reuses it, so only the pass
 * state changes between draws. Two sets remember the passes and programs already handled, which
 * keeps shared ones from being drawn twice. The global keywords and the device matrices are
 * changed along the way and put back afterwards.
 */
#include "Runtime/Camera/ShaderWarmup.h"

#include <cstring>
#include <unordered_set>
#include "External/shaderlang/Library/ShaderState.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const uint32_t kAllChannels = 0x3F;
const uint32_t kWarmupVertexCount = 3;

double Now()
{
    const GfxDeviceServices& services = GetGfxDeviceServices();
    return services.getTimeSinceStartup != nullptr ? services.getTimeSinceStartup() : 0.0;
}

// ApplyPass can yield no channels; the draw is then skipped, although the caller still counts the
// combination.
void DrawWarmupChunk(const ChannelAssigns* channels)
{
    if (channels != nullptr)
        GetGfxDevice().GetDynamicVBO().DrawChunk(*channels);
}
}

void WarmupAllShaders()
{
    if (!HasGfxDevice())
        return;
    const double start = Now();
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.AcquireChunk(kAllChannels, kWarmupVertexCount, 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices))
        return;
    // A successful acquire is always followed by a submit, so the chunk is closed here with zero
    // vertices.
    if (vertices == nullptr)
    {
        vbo.SubmitChunk(0, 0);
        return;
    }
    // Three vertices of all six channels (12 + 12 + 4 + 8 + 8 + 16 bytes), all zero.
    memset(vertices, 0, size_t(kWarmupVertexCount) * 60);
    vbo.SubmitChunk(kWarmupVertexCount, 0);

    // Declared before LoadPixelMatrix replaces the matrices, so that Restore at the end can bring
    // back the earlier ones.
    DeviceMVPMatricesState saved;
    int viewport[4];
    device.GetViewport(viewport);
    LoadPixelMatrix(Rectf(float(viewport[0]), float(viewport[1]), float(viewport[2]), float(viewport[3])), device, true, 0);

    std::unordered_set<const void*> warmedPasses;
    std::unordered_set<const void*> warmedPrograms;
    int shaderCount = 0;
    int combinations = 0;
    dynamic_array<int32_t> ids(kMemTempAlloc);
    // The object registry's order.
    Object::FindAllDerivedObjects(Shader::GetClassIDStatic(), &ids, false);
    for (int32_t id : ids)
    {
        Shader* shader = static_cast<Shader*>(Object::FindByInstanceID(id));
        ShaderLang::IntShader* parsed = shader != nullptr ? shader->GetShaderLangShader() : nullptr;
        if (parsed == nullptr)
            continue;
        // A copy, because the variant loop overwrites the global mask; it is written back after
        // each shader.
        const ShaderKeywordSet keywords = GlobalShaderKeywords();
        const ShaderLang::PropertySheet* sheet = parsed->GetDefaultProperties();
        for (ShaderLang::SubShader* subShader : parsed->GetSubShaders())
            for (ShaderLang::Pass* pass : subShader->GetPasses())
            {
                // insert().second is false for a pass already in the set, so this test both
                // records the pass and skips repeats.
                if (pass == nullptr || pass->GetKind() != ShaderLang::Pass::kNormal || !warmedPasses.insert(pass).second)
                    continue;
                ShaderLang::Program* vertex = pass->GetState().programs[kShaderVertex];
                ShaderLang::Program* fragment = pass->GetState().programs[kShaderFragment];
                // The program with more variants (the fragment one on a tie), or the only one.
                ShaderLang::Program* program = vertex != nullptr ? vertex : fragment;
                // With 4 vertex and 6 fragment variants the fragment program is chosen and the
                // pass is drawn 6 times, once under each of its keyword masks.
                if (vertex != nullptr && fragment != nullptr)
                    program = vertex->GetSubProgramCount() > fragment->GetSubProgramCount() ? vertex : fragment;
                // Without any program there are no variants to step through, so one draw covers
                // the pass.
                if (program == nullptr)
                {
                    DrawWarmupChunk(pass->ApplyPass(sheet));
                    ++combinations;
                    continue;
                }
                // A program shared by several passes is stepped through only for the first of
                // them.
                if (!warmedPrograms.insert(program).second)
                    continue;
                for (int variant = 0; variant < program->GetSubProgramCount(); ++variant)
                {
                    GlobalShaderKeywords().SetMask(program->GetSubProgramKeywordMask(variant));
                    DrawWarmupChunk(pass->ApplyPass(sheet));
                    ++combinations;
                }
            }
        GlobalShaderKeywords() = keywords;
        ++shaderCount;
    }
    PrintConsole("Shader warmup: %i shaders %i combinations %.3fs\n", shaderCount, combinations, Now() - start);
    saved.Restore();
}
