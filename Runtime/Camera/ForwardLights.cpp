/*
 * Chooses the lights that reach an object and prepares them for vertex-lit and forward rendering.
 * FindObjectLights filters and ranks them in a shared scratch array; FindVertexLitLights and
 * BuildForwardLightsBlock pack the ranked lights into a byte stream, return an offset, and shrink
 * the scratch array to its former size. The forward path splits them into a main light, per-pixel
 * lights, up to four vertex lights and spherical harmonics, with fades that soften changes of
 * rank. SetupBasePassLights later turns such a block into shader constants. Harmonics are 27
 * floats, with coefficient k of channel c at 3 * k + c.
 */
#include "Runtime/Camera/ForwardLights.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    int s_VertexLightKeyword = -1;

    // The keyword index is looked up on first use and kept; a negative value means not resolved
    // yet.
    int VertexLightKeyword()
    {
        if (s_VertexLightKeyword < 0)
            s_VertexLightKeyword = GetShaderKeywordIndex("VERTEXLIGHT_ON");
        return s_VertexLightKeyword;
    }

    int MaxVertexLights()
    {
        return std::min(GetGraphicsCaps().maxLights, 8);
    }

    // Pads the stream to pointer alignment and returns the offset there.
    size_t AlignStream(LightStream& stream)
    {
        // Rounds up to a multiple of the pointer size: with 8-byte pointers a stream of 13 bytes
        // is padded to 16.
        const size_t offset = (stream.size() + alignof(void*) - 1) & ~(alignof(void*) - 1);
        stream.resize_initialized(offset, 0);
        return offset;
    }

    void AppendPointer(LightStream& stream, Light* light)
    {
        // The stream holds raw bytes, so pointers are copied in with memcpy rather than stored
        // through a cast.
        const size_t at = stream.size();
        stream.resize_initialized(at + sizeof(Light*), 0);
        memcpy(stream.data() + at, &light, sizeof(Light*));
    }

    float Luminance(const ColorRGBA& c)
    {
        return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    }

    // Treats the spot cone as a square frustum and tests it against the bounds in the renderer's
    // own space, which is tighter than a test of world boxes. The pyramid encloses the cone, so an
    // object just outside the cone can still pass.
    bool SpotLightTouchesLocalBounds(const Light& light, const Matrix4x4f& rendererWorld, const AABB& localBounds)
    {
        const float range = light.GetRange();
        // The near plane must be above zero for the projection, and grows with the range to limit
        // the depth ratio: range 100 gives 0.001.
        const float zNear = std::max(0.0001f, 0.00001f * range);
        const float zFar = range;
        Matrix4x4f projection;
        projection.SetZero();
        projection.Get(0, 0) = light.GetCotanHalfSpotAngle();
        projection.Get(1, 1) = light.GetCotanHalfSpotAngle();
        projection.Get(2, 2) = (zNear + zFar) / (zNear - zFar);
        projection.Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
        projection.Get(3, 2) = -1.0f;
        Matrix4x4f flip;
        // The light shines along its +z axis while this projection looks along -z, so z is
        // mirrored first.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        // Including the renderer's world matrix makes the extracted planes come out in renderer
        // space, where localBounds lives.
        const Matrix4x4f clip = projection * flip * light.GetWorldToLocalMatrix() * rendererWorld;
        Plane planes[kPlaneFrustumCount];
        ExtractProjectionPlanes(clip, planes);
        return IntersectAABBFrustum(localBounds, planes);
    }

    bool PointLightTouchesLocalBounds(const Light& light, const Matrix4x4f& world, float invScale, const AABB& localBounds)
    {
        const Vector3f d = light.GetWorldPosition() - world.GetPosition();
        const float s2 = invScale * invScale;
        // Each world axis carries the object's scale, so its dot product must be divided by the
        // scale squared. With scale 2 and a light 4 units along x, the dot product is 8, and 8 *
        // 0.25 gives 2 local units. A range of 6 becomes 3. This assumes uniform scale.
        const Vector3f local(Dot(world.GetAxisX(), d) * s2, Dot(world.GetAxisY(), d) * s2, Dot(world.GetAxisZ(), d) * s2);
        return IntersectAABBSphere(localBounds, Vector4f(local.x, local.y, local.z, light.GetRange() * invScale));
    }

    // Tells how far record i stands above the next one within the gap between its neighbours.
    // Importances 5, 4 and 1 give 3 / 4.001, about 0.75; a light level with its successor gets 0,
    // so it has faded out by the time they swap. The caller must ensure that both neighbours
    // exist.
    float FadeBetween(const ObjectLightRecord* records, int i)
    {
        const float d = records[i - 1].importance - records[i + 1].importance;
        // Render modes shift importance by 1000, so a gap this large means the neighbours are
        // ranked by mode and no fade applies; -1 reports that. The negated test also catches NaN.
        if (!(d < 1000.0f))
            return -1.0f;
        return std::clamp((records[i].importance - records[i + 1].importance) / (d + 0.001f), 0.0f, 1.0f);
    }
}

int FindObjectLights(LightManager& manager, const AABB& worldBounds, const AABB& localBounds, const VisibleNode& node,
    float invScale, uint32_t layerMask, ObjectLightRecords& scratch, bool skipAutomatic, bool dualLightmaps)
{
    // Appends to the scratch array and sorts only its own tail, so records already there stay
    // untouched. The caller finds the result from the old size onwards and must shrink the array
    // again.
    const size_t first = scratch.size();
    for (const ActiveLight& active : manager.GetActiveLights())
    {
        Light& light = *active.light;
        const int type = light.GetType();
        // Skips automatic lights that are already baked, which would otherwise light the object
        // twice. With dual lightmaps they are kept.
        if (skipAutomatic && !dualLightmaps && light.GetActuallyLightmapped() && type != kLightArea &&
            light.GetLightmappingMode() == kLightmappingAuto)
            continue;
        if ((light.GetCullingMask() & layerMask) == 0 || !light.IsRenderable())
            continue;
        const AABB lightBounds(active.boundsCenter, active.boundsExtents);
        if (type == kLightSpot)
        {
            // The cheap box test runs first, and the tighter test in local space only for lights
            // that pass it. Directional lights are not tested against bounds.
            if (!IntersectAABBAABB(worldBounds, lightBounds) ||
                !SpotLightTouchesLocalBounds(light, node.transformInfo.worldMatrix, localBounds))
                continue;
        }
        else if (type == kLightPoint)
        {
            if (!IntersectAABBAABB(worldBounds, lightBounds) ||
                !PointLightTouchesLocalBounds(light, node.transformInfo.worldMatrix, invScale, localBounds))
                continue;
        }
        float importance = light.GetIntensity() * Luminance(light.GetColor());
        if (type == kLightDirectional)
        {
            // A white directional light of intensity 1 ranks at 16 with shadows and at 1 without,
            // so shadow casters tend to come first.
            if (light.GetShadows() != 0)
                importance *= 16.0f;
        }
        else if (type == kLightSpot || type == kLightPoint)
            importance *= light.AttenuationAtSqrDistance(SqrMagnitude(worldBounds.GetCenter() - light.GetWorldPosition()));
        // The offset puts important lights ahead of automatic ones, and unimportant ones behind,
        // as long as ordinary importances stay well below 1000.
        if (light.GetRenderMode() == kLightRenderModeImportant)
            importance += 1000.0f;
        else if (light.GetRenderMode() == kLightRenderModeNotImportant)
            importance -= 1000.0f;
        // Visibility does not filter here; it travels with the record, and BuildForwardLightsBlock
        // uses it to drop pixel lights.
        scratch.push_back(ObjectLightRecord { &light, importance, active.visible });
    }
    std::sort(scratch.begin() + first, scratch.end(),
        [](const ObjectLightRecord& a, const ObjectLightRecord& b) { return a.importance > b.importance; });
    return int(scratch.size() - first);
}

size_t FindVertexLitLights(LightManager& manager, const VisibleNode& node, bool lightmapped, LightStream& stream,
    ObjectLightRecords& scratch, bool dualLightmaps)
{
    const size_t scratchSize = scratch.size();
    // The mask keeps the shift within 32 bits. A node without a renderer counts as layer 0.
    const uint32_t layerMask = node.renderer != nullptr ? 1u << (node.renderer->GetLayer() & 31) : 1u;
    const int found = FindObjectLights(manager, node.transformInfo.worldAABB, node.transformInfo.localAABB, node,
        node.transformInfo.invScale, layerMask, scratch, lightmapped, dualLightmaps);
    const int count = std::min(found, MaxVertexLights());
    const size_t offset = AlignStream(stream);
    // The count takes a whole pointer-sized slot so that the pointers behind it stay aligned: with
    // offset 16 and 8-byte pointers, the count is at 16 and the first light at 24.
    stream.resize_initialized(offset + sizeof(void*), 0);
    memcpy(stream.data() + offset, &count, sizeof(count));
    for (int i = 0; i < count; ++i)
        AppendPointer(stream, scratch[scratchSize + i].light);
    scratch.resize_uninitialized(scratchSize);
    // An offset stays valid when the stream grows and moves its memory; a pointer would not.
    return offset;
}

int GetVertexLitLightCount(const LightStream& stream, size_t offset)
{
    int count;
    memcpy(&count, stream.data() + offset, sizeof(count));
    return count;
}

// The index is not checked, so it must lie below GetVertexLitLightCount for the same offset.
Light* GetVertexLitLight(const LightStream& stream, size_t offset, int index)
{
    Light* light;
    memcpy(&light, stream.data() + offset + sizeof(void*) + size_t(index) * sizeof(Light*), sizeof(light));
    return light;
}

size_t BuildForwardLightsBlock(LightManager& manager, const VisibleNode& node, bool lightmapped, bool dualLightmaps,
    bool vertexLitShader, int pixelLightBudget, bool pixelLightsDisabled, const ColorRGBA& ambient, LightStream& stream,
    ObjectLightRecords& scratch)
{
    const size_t scratchSize = scratch.size();
    Renderer* probeUser = GetLightProbeUser(node);
    const bool useProbes = probeUser != nullptr;
    const uint32_t layerMask = node.renderer != nullptr ? 1u << (node.renderer->GetLayer() & 31) : 1u;
    const int n = FindObjectLights(manager, node.transformInfo.worldAABB, node.transformInfo.localAABB, node,
        node.transformInfo.invScale, layerMask, scratch, lightmapped || (useProbes && !dualLightmaps), dualLightmaps);
    // Points into the scratch array, so nothing may be appended there until the block is finished.
    const ObjectLightRecord* records = scratch.data() + scratchSize;

    ForwardLightsBlock block;
    std::fill(block.sh, block.sh + 27, 0.0f);
    block.mainLight = nullptr;
    block.pixelLightCount = 0;
    block.vertexLightCount = 0;
    block.lastPixelLightFade = 1.0f;
    block.lastVertexLightFade = 1.0f;
    Light* pixelLights[64];
    Light* vertexLights[5];
    // The record each vertex light came from: the vertex fade compares the last one with the
    // records beside it, which need not sit at P + V - 1 when the main light's record or a
    // dropped one comes earlier.
    int vertexRecords[5];
    int P = 0, V = 0;
    bool extraPointer = false;

    if (vertexLitShader)
    {
        V = std::min(MaxVertexLights(), n);
        for (int i = 0; i < V; ++i)
            vertexLights[i] = records[i].light;
    }
    else
    {
        Light* main = manager.GetMainLight();
        // The manager's main light is used only if it reaches this layer, has no cookie, and is
        // not already contained in the light probes the object uses.
        if (main != nullptr && (main->GetCullingMask() & layerMask) != 0 && main->GetCookie() == nullptr &&
            !(useProbes && !dualLightmaps && main->GetActuallyLightmapped() && main->GetLightmappingMode() == kLightmappingAuto &&
                main->GetType() != kLightArea))
            block.mainLight = main;
        // Twice the square root of pi, which UploadSphericalHarmonics divides out again, so
        // ambient light reaches the shader unchanged.
        block.sh[0] = ambient.r * 3.5449078f;
        block.sh[1] = ambient.g * 3.5449078f;
        block.sh[2] = ambient.b * 3.5449078f;

        int k = -1;
        for (int i = 0; i < n; ++i)
        {
            Light& light = *records[i].light;
            const int type = light.GetType();
            // On a lightmapped object, marks a light whose contribution is not in the lightmap.
            // Such a light goes on to the pixel light selection below, even when it is the main
            // light.
            const bool realtimeOnly = lightmapped && type != kLightArea &&
                (!light.GetActuallyLightmapped() || light.GetLightmappingMode() == kLightmappingRealtimeOnly);
            if (&light == block.mainLight)
            {
                if (!realtimeOnly)
                    continue;
            }
            else if (block.mainLight == nullptr && type == kLightDirectional && light.GetRenderMode() != kLightRenderModeNotImportant &&
                light.GetCookie() == nullptr && !realtimeOnly)
            {
                block.mainLight = &light;
                continue;
            }
            const int mode = light.GetRenderMode();
            // Important lights are taken regardless of the budget, automatic ones while it lasts,
            // and unimportant ones not at all.
            const bool pixelCandidate = mode == kLightRenderModeImportant ? true :
                (mode == kLightRenderModeNotImportant ? false : P < pixelLightBudget);
            if (pixelCandidate && !pixelLightsDisabled)
            {
                // A pixel light that is not visible is dropped altogether; it does not fall back
                // to vertex lighting.
                if (!records[i].visible || P >= int(sizeof(pixelLights) / sizeof(pixelLights[0])))
                    continue;
                pixelLights[P++] = &light;
                // Remembers the record that used up the budget. It is the one that would lose its
                // place next, so it is faded below; an important light cannot lose its place and
                // is not recorded.
                if (P == pixelLightBudget && mode != kLightRenderModeImportant)
                    k = i;
            }
            else if (!lightmapped)
            {
                // Directional lights, and any light after the fourth vertex light, go into the
                // harmonics, which cost the same however many lights they hold.
                if (type == kLightDirectional || V == 4)
                    AddLightToSphericalHarmonics(node, light, block.sh, 1.0f);
                else
                {
                    vertexRecords[V] = i;
                    vertexLights[V++] = &light;
                }
            }
        }

        // The fade compares both neighbours, so the first and the last record are left out.
        if (k >= 1 && k < n - 1)
        {
            const float fade = FadeBetween(records, k);
            if (fade >= 0.0f)
            {
                block.lastPixelLightFade = fade;
                // What the last pixel light loses through its fade is given back in a cheaper
                // form, so it changes over smoothly. A lightmapped object gets neither vertex
                // lights nor light harmonics, so nothing is added there.
                if (!lightmapped)
                {
                    Light& light = *records[k].light;
                    if (light.GetType() == kLightDirectional)
                        AddLightToSphericalHarmonics(node, light, block.sh, 1.0f - fade);
                    else
                    {
                        // Shifts the vertex lights and their record numbers together, from the
                        // back, to free slot 0.
                        for (int v = std::min(V, 4); v > 0; --v)
                        {
                            vertexLights[v] = vertexLights[v - 1];
                            vertexRecords[v] = vertexRecords[v - 1];
                        }
                        // Slot 0 is the one SetupBasePassLights scales by 1 - lastPixelLightFade,
                        // so the remainder of this light has to sit there.
                        vertexLights[0] = &light;
                        vertexRecords[0] = k;
                        if (++V == 5)
                        {
                            // With four vertex lights already present, the weakest is pushed out.
                            // The count stays at 4, and a null pointer is written after the
                            // counted ones.
                            V = 4;
                            extraPointer = true;
                        }
                    }
                }
            }
        }
        if (V >= 1)
        {
            block.lastVertexLightFade = 1.0f;
            // Taken after the shift, so the fade belongs to the light that is now last.
            const int j = vertexRecords[V - 1];
            if (j >= 1 && j < n - 1)
            {
                const float fade = FadeBetween(records, j);
                if (fade >= 0.0f)
                    block.lastVertexLightFade = fade;
            }
        }
    }
    block.pixelLightCount = P;
    block.vertexLightCount = V;
    if (useProbes && !vertexLitShader)
        AddInterpolatedLightProbes(*probeUser, node, block.sh);

    // The block and its light pointers are written whole, in one growth of the stream.
    const size_t offset = AlignStream(stream);
    const size_t pointers = size_t(P) + size_t(V) + (extraPointer ? 1u : 0u);
    stream.resize_uninitialized(offset + sizeof(ForwardLightsBlock) + pointers * sizeof(Light*));
    // If the stream could not grow to the full size, nothing is written.
    if (stream.size() == offset + sizeof(ForwardLightsBlock) + pointers * sizeof(Light*))
    {
        uint8_t* at = stream.data() + offset;
        memcpy(at, &block, sizeof(block));
        at += sizeof(block);
        // Pixel lights come first and vertex lights after them, so vertex light j is found at
        // pixelLightCount + j.
        memcpy(at, pixelLights, size_t(P) * sizeof(Light*));
        at += size_t(P) * sizeof(Light*);
        memcpy(at, vertexLights, size_t(V) * sizeof(Light*));
        at += size_t(V) * sizeof(Light*);
        if (extraPointer)
        {
            Light* const none = nullptr;
            memcpy(at, &none, sizeof(none));
        }
    }
    scratch.resize_uninitialized(scratchSize);
    return offset;
}

// Returns the renderer only if probe data exists and it asks for probes. Intermediate renderers,
// and objects that are not a Renderer, give null, which callers take as no probes.
Renderer* GetLightProbeUser(const VisibleNode& node)
{
    BaseRenderer* base = node.renderer;
    if (base == nullptr || base->GetRendererType() == kRendererIntermediate)
        return nullptr;
    const LightProbes* probes = GetLightProbes();
    if (probes == nullptr || probes->GetPositionsSize() == 0)
        return nullptr;
    Renderer* renderer = dynamic_cast<Renderer*>(base);
    return renderer != nullptr && renderer->GetUseLightProbes() ? renderer : nullptr;
}

// Adds to the coefficients already gathered, so ambient and light terms are kept. The cell,
// weights and blend value reported by the lookup are not used further.
void AddInterpolatedLightProbes(Renderer& renderer, const VisibleNode& node, float sh[27])
{
    const LightProbes* probes = GetLightProbes();
    if (probes == nullptr)
        return;
    float coefficients[27];
    float weights[4];
    float t = 0.0f;
    int tetrahedron = -1;
    probes->GetInterpolatedLightProbe(renderer.GetLightProbeInterpolationPosition(&node.transformInfo.worldAABB), &renderer,
        coefficients, tetrahedron, weights, t);
    for (int i = 0; i < 27; ++i)
        sh[i] += coefficients[i];
}

// Projects one light onto the nine basis functions of the first three bands. Local lights are
// treated as directional, seen from the centre of the object's bounds.
void AddLightToSphericalHarmonics(const VisibleNode& node, const Light& light, float sh[27], float factor)
{
    Vector3f n(0, 0, 0);
    float s = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
        n = light.RotateDirection(Vector3f(0, 0, -1));
    else
    {
        const Vector3f v = light.GetWorldPosition() - node.transformInfo.worldAABB.GetCenter();
        const float length = Magnitude(v);
        // A light at the centre has no direction; the zero vector then removes the directional
        // terms instead of dividing by zero.
        if (length > 0.00001f)
            n = v / length;
        const float invScale = node.transformInfo.invScale != 0.0f ? node.transformInfo.invScale : 1.0f;
        const float r2 = SqrMagnitude(node.transformInfo.localAABB.GetExtent() / invScale);
        const float range2 = light.GetRange() * light.GetRange();
        // r2 is the squared radius of the bounds in world units. An object larger than the light's
        // range gets only a share: range 2 and radius 4 give 4 / 16, a quarter.
        if (r2 > range2)
            s *= range2 / r2;
        // The distance is taken as at least the object's radius, so a light inside the bounds does
        // not become overly bright.
        s *= light.AttenuationAtSqrDistance(std::max(length * length, r2));
    }
    const ColorRGBA color = LightColorInActiveSpace(light.GetColor()) * s;
    const float basis[9] = { 0.2820948f, -0.4886025f * n.y, 0.4886025f * n.z, -0.4886025f * n.x, 1.0925485f * n.x * n.y,
        -1.0925485f * n.y * n.z, 0.9461747f * (n.z * n.z - 1.0f / 3.0f), -1.0925485f * n.x * n.z, 0.5462742f * (n.x * n.x - n.y * n.y) };
    const float rgb[3] = { color.r, color.g, color.b };
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            sh[3 * k + c] += basis[k] * rgb[c] * 2.0f * factor * 2.9567931f;
}

// Regroups the coefficients into seven vectors: per channel one for the linear and constant terms
// and one for four quadratic terms, plus a shared one for the last term. The signs undo the
// negative factors in the basis of AddLightToSphericalHarmonics.
void UploadSphericalHarmonics(const float L[27])
{
    static const float sqrtPi = std::sqrt(3.14159265358979f);
    const float c0 = 1.7320508f / (3.0f * sqrtPi);
    const float c1 = 2.236068f / (16.0f * sqrtPi);
    const float c2 = 3.8729835f / (8.0f * sqrtPi);
    const float c3 = 3.0f * 2.236068f / (16.0f * sqrtPi);
    const float c4 = 3.8729835f / (16.0f * sqrtPi);
    // Written for every draw: the names are resolved once.
    static const int kA[3] = { BuiltinVectorIndex("kesto_SHAr"), BuiltinVectorIndex("kesto_SHAg"), BuiltinVectorIndex("kesto_SHAb") };
    static const int kB[3] = { BuiltinVectorIndex("kesto_SHBr"), BuiltinVectorIndex("kesto_SHBg"), BuiltinVectorIndex("kesto_SHBb") };
    static const int kC = BuiltinVectorIndex("kesto_SHC");
    for (int c = 0; c < 3; ++c)
    {
        // The x, y and z terms are coefficients 3, 1 and 2. The last basis function is
        // proportional to 3z² - 1; its constant part is subtracted here in w, and its z² part is
        // c3 below, which is three times c1.
        WriteBuiltinVectorAt(kA[c], -c0 * L[9 + c], -c0 * L[3 + c], c0 * L[6 + c], L[c] / (2.0f * sqrtPi) - c1 * L[18 + c]);
        WriteBuiltinVectorAt(kB[c], c2 * L[12 + c], -c2 * L[15 + c], c3 * L[18 + c], -c2 * L[21 + c]);
    }
    WriteBuiltinVectorAt(kC, c4 * L[24], c4 * L[25], c4 * L[26], 1.0f);
}

void SetupBasePassLights(const ForwardLightsBlock& block)
{
    UploadSphericalHarmonics(block.sh);
    const int V = block.vertexLightCount;
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    if (V >= 1)
    {
        // The shader takes four lights at once, so positions are stored by component: one vector
        // holds the four x values, and so on. Unused slots keep position 0 and attenuation 1.
        float x[4] = {}, y[4] = {}, z[4] = {}, atten[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        ColorRGBA colors[4];
        for (int j = 0; j < V && j < 4; ++j)
        {
            const Light& light = *block.GetLight(block.pixelLightCount + j);
            float e = 2.0f * light.GetIntensity();
            if (j == 0 && block.lastPixelLightFade != 1.0f)
                e *= 1.0f - block.lastPixelLightFade;
            else if (j == V - 1)
                e *= block.lastVertexLightFade;
            colors[j] = LightColorInActiveSpace(light.GetColor()) * e;
            x[j] = light.GetWorldPosition().x;
            y[j] = light.GetWorldPosition().y;
            z[j] = light.GetWorldPosition().z;
            atten[j] = QuadraticAttenuationForRange(light.GetRange());
        }
        WriteBuiltinVector("kesto_4LightPosX0", x[0], x[1], x[2], x[3]);
        WriteBuiltinVector("kesto_4LightPosY0", y[0], y[1], y[2], y[3]);
        WriteBuiltinVector("kesto_4LightPosZ0", z[0], z[1], z[2], z[3]);
        WriteBuiltinVector("kesto_4LightAtten0", atten[0], atten[1], atten[2], atten[3]);
        static const char* const kColors[4] = { "kesto_LightColor0", "kesto_LightColor1", "kesto_LightColor2", "kesto_LightColor3" };
        for (int j = 0; j < 4; ++j)
            WriteBuiltinVector(kColors[j], colors[j].r, colors[j].g, colors[j].b, colors[j].a);
        keywords.Enable(VertexLightKeyword());
    }
    else
        keywords.Disable(VertexLightKeyword());

    const Light* main = block.mainLight;
    if (main == nullptr)
    {
        // Black is written so that the colour of an earlier main light does not remain in effect.
        WriteBuiltinVector("_LightColor0", 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const Vector3f towards = main->RotateDirection(Vector3f(0, 0, -1));
    // The vector points towards the light, and w = 0 marks it as a direction, not a position.
    WriteBuiltinVector("_WorldSpaceLightPos0", towards.x, towards.y, towards.z, 0.0f);
    Matrix4x4f matrix;
    main->BuildLightTextureMatrix(main->GetWorldToLocalMatrix(), matrix);
    WriteBuiltinMatrix("_LightMatrix0", matrix);
    main->SelectLightKeyword();
    main->BindColorAndTexture(1.0f);
}

void ApplyVertexLights(int count, Light* const* lights)
{
    if (!HasGfxDevice())
        return;
    const int m = std::min(count, GetGraphicsCaps().maxLights);
    for (int i = 0; i < m; ++i)
        lights[i]->ApplyDeviceLight(i);
    // Receives the number applied, with a negative count turned into 0. The pointers must not be
    // null, unlike in the variant below.
    GetGfxDevice().DisableLights(std::max(m, 0));
}

void ApplyVertexLightsWithAmbient(int count, Light* const* lights, const ColorRGBA& ambient)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const float value[4] = { ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a };
    device.SetAmbient(value);
    int applied = 0;
    // Null entries are skipped without leaving a gap: for a light, null and a light, device slots
    // 0 and 1 are used and 2 is passed on.
    for (int i = 0; i < count && applied < GetGraphicsCaps().maxLights; ++i)
        if (lights[i] != nullptr)
            lights[i]->ApplyDeviceLight(applied++);
    device.DisableLights(applied);
}

// The rectangle is given as fractions of the viewport: x 0.25 and width 0.5 on an 800 pixel
// viewport give 200 and 400. With keepOrigin the viewport's own offset is left out.
void SetLightScissorRect(const float lightRect[4], const Rectf& viewport, bool keepOrigin, GfxDevice& device)
{
    Rectf rect(lightRect[0] * viewport.width, lightRect[1] * viewport.height, lightRect[2] * viewport.width, lightRect[3] * viewport.height);
    if (!keepOrigin)
    {
        rect.x += viewport.x;
        rect.y += viewport.y;
    }
    IntViewport pixels = RectfToViewport(rect);
    // Flipped after the conversion to whole pixels, because the helper works on the pixel
    // rectangle in place.
    FlipViewportY(device, pixels);
    device.SetScissorRect(pixels.x, pixels.y, int(pixels.width), int(pixels.height));
}

// Takes a rectangle already in device pixels, without the scaling and flip done above. Disabling
// matters as much as setting, since the scissor otherwise stays active for later draws.
void SetOrDisableScissor(bool enable, const IntViewport& rect, GfxDevice& device)
{
    if (enable)
        device.SetScissorRect(rect.x, rect.y, int(rect.width), int(rect.height));
    else
        device.DisableScissor();
}
