/*
 * Holds the render state of one pass, hands it to the graphics device and tells whether the device
 * can draw it. ApplyShaderState turns literals and property names into plain values with the given
 * sheet, picks a sub-program per slot for the current global keywords, and then sets the device
 * state. Each filled slot owns one reference to its program, taken in SetProgram and given back in
 * ReleasePrograms or when the program is replaced.
 */
#include "External/shaderlang/Library/ShaderState.h"

#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "Runtime/Shaders/RenderSettingsFog.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderProgram.h"

namespace ShaderLang
{
    ShaderState::ShaderState() {}

    ShaderState::~ShaderState()
    {
        ReleasePrograms();
    }

    // The device's *FromProperties entry points take property names only, so the values, which
    // may be literals, are resolved here and handed over through the plain setters.
    const ChannelAssigns* ShaderState::ApplyShaderState(const PropertySheet* sheet)
    {
        GfxDevice& device = GetGfxDevice();
        // -1 means the pass names no mode of its own and follows the render settings.
        const int mode = fogMode == -1 ? GetRenderSettingsFogMode() : fogMode;
        if (mode == kFogDisabled)
            device.DisableFog();
        else
        {
            GfxFogParams fog;
            fog.mode = mode;
            // Copied at once, because the resolved pointer lasts only until the next vector is
            // resolved.
            const float* c = fogColor.Resolve(sheet);
            for (int i = 0; i < 4; ++i)
                fog.color[i] = c[i];
            fog.start = fogStart.Resolve(sheet);
            fog.end = fogEnd.Resolve(sheet);
            fog.density = fogDensity.Resolve(sheet);
            device.EnableFog(fog);
        }

        SubProgram* subPrograms[kShaderStateProgramSlots] = {};
        GpuProgram* gpuPrograms[kShaderTypeCount] = {};
        // A slot with no program, or with no sub-program matching the keywords, passes null to the
        // device.
        for (int slot = 0; slot < kShaderStateProgramSlots; ++slot)
        {
            if (programs[slot] != nullptr)
                subPrograms[slot] = programs[slot]->GetMatchingSubProgram(GlobalShaderKeywords());
            gpuPrograms[slot] = subPrograms[slot] != nullptr ? subPrograms[slot]->GetGpuProgram() : nullptr;
        }
        device.SetShaders(gpuPrograms, sheet);
        device.SetFFLighting(lighting, separateSpecular, ColorMaterialMode(colorMaterial));
        // Material values are sent for fixed-function lighting or when a vertex sub-program, slot
        // 1, is in use; otherwise the device keeps the ones it has.
        if (lighting || subPrograms[1] != nullptr)
        {
            // Each vector needs its own copy: four kept pointers could all end up showing the one
            // resolved last.
            float values[4][4];
            const VectorVal* sources[4] = { &ambient, &diffuse, &specular, &emission };
            for (int v = 0; v < 4; ++v)
            {
                const float* resolved = sources[v]->Resolve(sheet);
                for (int i = 0; i < 4; ++i)
                    values[v][i] = resolved[i];
            }
            device.SetMaterial(values[0], values[1], values[2], values[3], shininess.Resolve(sheet));
        }
        float c[4];
        const float* colorValue = color.Resolve(sheet);
        for (int i = 0; i < 4; ++i)
            c[i] = colorValue[i];
        device.SetColor(c);
        device.SetBlendState(blendState, alphaRef.Resolve(sheet));
        device.SetDepthState(depthState);
        device.SetRasterState(rasterState);
        if (ShaderStencilEnabled())
            device.SetStencilState(stencilState, ClampToInt(stencilRef.Resolve(sheet)));
        // The assignments stay the sub-program's property, so the caller must not free them or use
        // them after the program is released.
        return subPrograms[1] != nullptr ? &subPrograms[1]->GetChannels() : nullptr;
    }

    int ShaderState::SetProgram(int slot, Program* program)
    {
        // A null program or a slot outside 0 to 5 changes nothing and does not mark the state
        // invalid.
        if (program == nullptr || slot < 0 || slot >= kShaderStateProgramSlots)
            return 0;
        if (!program->IsSupported())
        {
            // The slot keeps the program it had, and nothing in this class resets the flag, so
            // IsSupportedByDevice answers false from here on.
            invalidProgram = true;
            return 0;
        }
        // Taken before the old reference is dropped, so setting the same program again moves its
        // count from 1 to 2 and back instead of through 0.
        program->AddRef();
        if (programs[slot] != nullptr)
            programs[slot]->Release();
        programs[slot] = program;
        return program->GetFeatureFlags();
    }

    void ShaderState::ReleasePrograms()
    {
        for (Program*& program : programs)
        {
            if (program != nullptr)
                program->Release();
            // Cleared so that a second call, such as the destructor's, does not release the
            // program twice.
            program = nullptr;
        }
    }

    bool ShaderState::IsSupportedByDevice() const
    {
        if (invalidProgram)
            return false;
        if (blendState == nullptr)
            return true;
        const GraphicsCaps& caps = GetGraphicsCaps();
        const GfxBlendState& blend = blendState->sourceState;
        const uint32_t src = blend.srcBlend, dst = blend.dstBlend;
        // Source colour as source factor, or destination colour as destination factor, is a
        // capability of its own.
        if ((src == kBlendSrcColor || src == kBlendOneMinusSrcColor || dst == kBlendDstColor || dst == kBlendOneMinusDstColor)
            && !caps.hasSwappedColorBlendFactors)
            return false;
        // Colour kBlendOpSub with alpha kBlendOpMax, for example, needs separate alpha blending
        // here and then both subtract and min/max support in the loop below.
        const bool separate = src != blend.srcBlendAlpha || dst != blend.dstBlendAlpha || blend.blendOp != blend.blendOpAlpha;
        if (separate && !caps.hasSeparateAlphaBlend)
            return false;
        for (uint32_t op : { blend.blendOp, blend.blendOpAlpha })
        {
            if ((op == kBlendOpSub || op == kBlendOpRevSub) && !caps.hasBlendSubtract)
                return false;
            if ((op == kBlendOpMin || op == kBlendOpMax) && !caps.hasBlendMinMax)
                return false;
        }
        return true;
    }

    bool ShaderState::HasShadowVariants() const
    {
        for (const Program* program : programs)
            if (program != nullptr && program->HasShadowVariants())
                return true;
        return false;
    }
}
