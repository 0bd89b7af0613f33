#pragma once

#include "External/shaderlang/Library/ShaderValues.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ChannelAssigns;

namespace ShaderLang
{
    class PropertySheet;
    class Program;
    enum { kShaderStateProgramSlots = 6 };

    // The render state of one pass: the device state objects, the values that may name
    // properties, and the programs by slot.
    class ShaderState
    {
    public:
        ShaderState();
        ~ShaderState();
        ShaderState(const ShaderState&) = delete;
        ShaderState& operator=(const ShaderState&) = delete;

        // Sets fog, programs, lighting, material, colour, blend, depth, raster and stencil state in
        // that order; the vertex sub-program's channel assignments, or null.
        const ChannelAssigns* ApplyShaderState(const PropertySheet* sheet);
        // The program's feature flags; an unusable program marks the state invalid and gives 0.
        int SetProgram(int slot, Program* program);
        void ReleasePrograms();
        bool IsSupportedByDevice() const;
        bool HasShadowVariants() const;

        const DeviceBlendState* blendState = nullptr;
        const DeviceDepthState* depthState = nullptr;
        const DeviceRasterState* rasterState = nullptr;
        const DeviceStencilState* stencilState = nullptr;
        FloatVal alphaRef;
        FloatVal shininess;
        bool lighting = false;
        bool alphaToMask = false;
        VectorVal color, diffuse, ambient, specular, emission;
        bool separateSpecular = false;
        FloatVal stencilRef, fogStart, fogEnd, fogDensity;
        VectorVal fogColor;
        int fogMode = -1;
        int colorMaterial = 0;
        Program* programs[kShaderStateProgramSlots] = {};
        bool invalidProgram = false;
    };
}
