#pragma once

#include <cstdint>
#include <cstring>
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDevice;
class Light;
class LightManager;
class Renderer;
struct VisibleNode;

// One light that may light a renderer, with its ranking.
struct ObjectLightRecord
{
    Light* light;
    float importance;
    bool visible;
};
typedef dynamic_array<ObjectLightRecord> ObjectLightRecords;

// The light streams hold Light pointers after a small header; blocks start at offsets aligned
// for pointers and the pointers are read and written through memcpy.
typedef dynamic_array<uint8_t> LightStream;

// The base-pass lighting of one renderer: SH coefficient k of channel c at 3k + c, the main
// light, then P pixel lights and V vertex lights after the header.
struct ForwardLightsBlock
{
    float sh[27];
    Light* mainLight;
    int pixelLightCount;
    int vertexLightCount;
    float lastPixelLightFade;
    float lastVertexLightFade;

    Light* GetLight(int index) const
    {
        Light* light;
        memcpy(&light, reinterpret_cast<const uint8_t*>(this) + sizeof(ForwardLightsBlock) + size_t(index) * sizeof(Light*), sizeof(light));
        return light;
    }
};
static_assert(sizeof(ForwardLightsBlock) % alignof(void*) == 0, "the lights follow the header at pointer alignment");

// Appends the records of the lights that may light the renderer, sorted by importance (highest first).
int FindObjectLights(LightManager& manager, const AABB& worldBounds, const AABB& localBounds, const VisibleNode& node,
    float invScale, uint32_t layerMask, ObjectLightRecords& scratch, bool skipAutomatic, bool dualLightmaps);
// Appends a count and that many Light pointers; returns the offset of the list in the stream.
size_t FindVertexLitLights(LightManager& manager, const VisibleNode& node, bool lightmapped, LightStream& stream,
    ObjectLightRecords& scratch, bool dualLightmaps);
// Appends one block; returns its offset in the stream.
size_t BuildForwardLightsBlock(LightManager& manager, const VisibleNode& node, bool lightmapped, bool dualLightmaps,
    bool vertexLitShader, int pixelLightBudget, bool pixelLightsDisabled, const ColorRGBA& ambient, LightStream& stream,
    ObjectLightRecords& scratch);
inline const ForwardLightsBlock& GetForwardLightsBlock(const LightStream& stream, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(stream.data() + offset);
}
// The vertex-lit list at an offset: its count and its lights.
int GetVertexLitLightCount(const LightStream& stream, size_t offset);
Light* GetVertexLitLight(const LightStream& stream, size_t offset, int index);

void AddLightToSphericalHarmonics(const VisibleNode& node, const Light& light, float sh[27], float factor);
// The scene renderer that uses the scene's light probes (a probe asset with a probe), or null.
Renderer* GetLightProbeUser(const VisibleNode& node);
// Adds the probes interpolated at the renderer's probe position to the harmonics.
void AddInterpolatedLightProbes(Renderer& renderer, const VisibleNode& node, float sh[27]);
void UploadSphericalHarmonics(const float sh[27]);
void SetupBasePassLights(const ForwardLightsBlock& block);
void ApplyVertexLights(int count, Light* const* lights);
void ApplyVertexLightsWithAmbient(int count, Light* const* lights, const ColorRGBA& ambient);

void SetLightScissorRect(const float lightRect[4], const Rectf& viewport, bool keepOrigin, GfxDevice& device);
void SetOrDisableScissor(bool enable, const IntViewport& rect, GfxDevice& device);
