/*
 * Draws the casters of one shadow cascade in batches and softens a screen-space shadow texture
 * afterwards. DrawShadowCasters turns the visible caster subsets into sort entries, orders them by
 * pass and then by ShadowCasterSortKey, and feeds runs of matching entries to a BatchRenderer.
 * BlurScreenSpaceShadows is a separate step that trades its source texture for a blurred one. Both
 * put back the device matrices they save on entry.
 */
#include "Runtime/Camera/ShadowCasters.h"

#include <algorithm>
#include <cstring>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // One caster subset to draw. The indices refer to the casters and subsets arrays, which must
    // stay unchanged until drawing is done.
    struct ShadowCasterSortEntry
    {
        uint32_t key;
        uint32_t passHash;
        int casterIndex;
        int subsetIndex;
    };

    // Brings the cached transform up to date, so it has to run before GetTransformInfo is read.
    void RefreshTransform(BaseRenderer& renderer)
    {
        if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
            renderer.UpdateTransformInfoAndClearDirty();
    }

    // Poisson-disc offsets of the screen-space blur.
    struct BlurOffsets
    {
        float xy[8][2] = { { -0.957152f, -0.387798f }, { -0.799006f, 0.953368f }, { 0.940856f, 0.726248f }, { 0.599230f, -0.881100f },
            { -0.288248f, -0.855525f }, { 0.038728f, 0.890072f }, { 0.954100f, -0.130284f }, { -0.455428f, 0.317178f } };
    };

    PPtr<Kesto::Material> s_BlurMaterial;
    PPtr<Kesto::Material> s_RotatedBlurMaterial;

    // Returns null when the script mapper or the shader is missing; the caller uses that to choose
    // a fallback.
    Kesto::Material* BlurMaterial(PPtr<Kesto::Material>& slot, const char* shaderName)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString(shaderName)) : nullptr;
        return shader != nullptr ? GetHiddenMaterial(slot, shader) : nullptr;
    }
}

// Packs the mesh's low 16 bits on top, then 2 bits of transform type, then 14 bits of depth. Mesh
// 5, type 1 and depth 0.5 give 327680 + 16384 + 8191 = 352255. Depth is clamped to 0..1, so it
// cannot spill into the type bits.
uint32_t ShadowCasterSortKey(uint32_t meshID, int transformType, float clipDepth)
{
    uint32_t depth;
    if (clipDepth > 1.0f)
        depth = 16383u;
    else
        depth = uint32_t(std::max(clipDepth, 0.0f) * 16383.0f) & 16383u;
    return ((meshID & 0xFFFFu) << 16) | (uint32_t(transformType & 3) << 14) | depth;
}

// Handles the casters whose visibleCascades has this cascade's bit. The view and world matrices
// are restored at the end, and the projection is left as the caller set it.
void DrawShadowCasters(int cascade, const ShadowCasterRecords& casters, const ShadowCasterSubsets& subsets, const ShadowCullData& data)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f savedView(device.GetViewMatrix());
    Matrix4x4f savedWorld(device.GetWorldMatrix());
    device.SetInverseScale(1.0f);

    dynamic_array<ShadowCasterSortEntry> entries(kMemTempAlloc);
    entries.reserve(subsets.size());
    const uint32_t bit = 1u << cascade;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterRecord& caster = casters[c];
        if ((caster.visibleCascades & bit) == 0 || caster.node->renderer == nullptr)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        for (int s = caster.subsetIndexStart; s < caster.subsetIndexEnd; ++s)
        {
            RefreshTransform(renderer);
            Kesto::Material& material = *subsets[size_t(s)].material;
            material.BuildProperties();
            Vector3f clip;
            // A centre that cannot be projected gets depth 0. That affects only its place in the
            // order; the caster is still drawn.
            if (!data.cullingMatrix.PerspectiveMultiplyPoint3(caster.worldBounds->GetCenter(), clip))
                clip = Vector3f(0, 0, 0);
            entries.push_back(ShadowCasterSortEntry { ShadowCasterSortKey(renderer.GetMeshIDForBatching(),
                renderer.GetTransformInfo().transformType, clip.z), material.GetShadowCasterHash(), int(c), s });
        }
    }
    // Pass hash first, so that pass changes are few; within a pass the key puts equal meshes and
    // transform types next to each other, ordered by growing depth.
    std::sort(entries.begin(), entries.end(), [](const ShadowCasterSortEntry& a, const ShadowCasterSortEntry& b) {
        if (a.passHash != b.passHash)
            return a.passHash < b.passHash;
        return a.key < b.key;
    });
    // Counts subsets rather than objects: a caster with three visible subsets adds 3.
    device.GetFrameStats().counters.shadowCasters += int32_t(entries.size());

    BatchRenderer batcher;
    const ShadowCasterSortEntry* previous = nullptr;
    const ChannelAssigns* channels = nullptr;
    for (const ShadowCasterSortEntry& entry : entries)
    {
        const ShadowCasterSubset& subset = subsets[size_t(entry.subsetIndex)];
        BaseRenderer& renderer = *casters[size_t(entry.casterIndex)].node->renderer;
        RefreshTransform(renderer);
        const TransformInfo& transform = renderer.GetTransformInfo();
        if (renderer.GetCustomProperties() != nullptr)
        {
            // Properties of its own: drawn alone.
            batcher.Flush();
            // The custom properties and pass have replaced the shared state, so the next entry
            // must set its pass again even if it matches the one before.
            previous = nullptr;
            renderer.ApplyCustomProperties(*subset.material, subset.shader, subset.subShaderIndex);
            if (const ChannelAssigns* own = subset.material->SetShadowCasterPass(subset.shader, subset.subShaderIndex))
            {
                device.SetWorldMatrixAndType(transform.worldMatrix.GetPtr(), transform.transformType);
                renderer.Render(subset.subsetIndex, *own);
            }
            continue;
        }
        // Shifting by 14 drops the depth bits, so entries of the same mesh, transform type and
        // pass share a batch at any depth.
        if (previous == nullptr || (previous->key >> 14) != (entry.key >> 14) || previous->passHash != entry.passHash)
        {
            // Pending geometry has to go out before the pass changes, or it would be drawn with
            // the new one.
            batcher.Flush();
            channels = subset.material->SetShadowCasterPass(subset.shader, subset.subShaderIndex);
        }
        previous = &entry;
        // If the pass could not be set, the whole run is skipped until a later entry sets one.
        if (channels != nullptr)
            batcher.Add(&renderer, subset.subsetIndex, channels, transform.worldMatrix, transform.transformType);
    }
    // The last run is still pending here and must be drawn before the matrices are restored.
    batcher.Flush();
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

// Grows with the pixel count and is 1 at 640 by 480. A size of 800 by 600 gives 1.25 * 1.25 =
// 1.5625, while 1280 by 720 would give 3 and is held at 2. Smaller sizes stay at 1.
float ShadowBlurScreenFactor(int width, int height)
{
    const float s = (float(width) * 0.0015625f) * (float(height) * 0.0020833334f);
    return std::clamp(s, 1.0f, 2.0f);
}

// The caller must go on with the returned texture. On success the source has been released and the
// new temporary buffer is returned, still set as the active target; on an early exit the source
// itself comes back unreleased.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* source, int, float farPlane, float softness, float softnessFade)
{
    if (source == nullptr || !HasGfxDevice())
        return source;
    Kesto::Material* rotated = BlurMaterial(s_RotatedBlurMaterial, "Hidden/Shadow-ScreenBlurRotated");
    // Looked up only when the rotated version is missing, so at most one of the two materials is
    // used.
    Kesto::Material* plain = rotated == nullptr ? BlurMaterial(s_BlurMaterial, "Hidden/Shadow-ScreenBlur") : nullptr;
    Kesto::Material* material = rotated != nullptr ? rotated : plain;
    if (material == nullptr)
        return source; // without the blur shaders the hard shadows stay
    const float blurScale = rotated != nullptr ? softness * 0.8f : softness;

    if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
        globals->SetVectorComponents(ShaderPropertyID("kesto_ShadowBlurParams"), 0.2f / farPlane, 4.0f * softnessFade / farPlane, 0.0f, 0.0f);
    source->SetFilterMode(0);
    RenderTexture* blurred = GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1);
    if (blurred == nullptr)
        return source;
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(blurred);
    // Turned off so that the full-screen quad is filled, and set back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const float radius = blurScale * ShadowBlurScreenFactor(blurred->GetWidth(), blurred->GetHeight());

    // Copies, taken before LoadFullScreenOrthoMatrix replaces the device's matrices.
    Matrix4x4f view(device.GetViewMatrix()), world(device.GetWorldMatrix()), projection(device.GetProjectionMatrix());
    const float clear[4] = { 1.0f, 0.0f, 1.0f, 0.0f };
    device.Clear(1, clear, 1.0f, 0);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false);
    static const BlurOffsets s_Offsets;
    static const char* const kOffsetNames[8] = { "_BlurOffsets0", "_BlurOffsets1", "_BlurOffsets2", "_BlurOffsets3", "_BlurOffsets4",
        "_BlurOffsets5", "_BlurOffsets6", "_BlurOffsets7" };
    // The offsets are given in texels and converted to texture coordinates. An offset of 0.9541
    // with radius 2 on a source 1000 wide becomes about 0.0019. A source without size gives 0
    // instead of a division by zero.
    const float texelX = source->GetWidth() > 0 ? 1.0f / float(source->GetWidth()) : 0.0f;
    const float texelY = source->GetHeight() > 0 ? 1.0f / float(source->GetHeight()) : 0.0f;
    for (int i = 0; i < 8; ++i)
        material->GetProperties().SetVector(ShaderPropertyID(kOffsetNames[i]),
            Vector4f(s_Offsets.xy[i][0] * texelX * radius, s_Offsets.xy[i][1] * texelY * radius, 0.0f, 0.0f));
    material->SetTexture(ShaderPropertyID("_MainTex"), source);
    if (material->SetPass(0) != nullptr)
    {
        // The same 0..1 pairs serve as position and texture coordinate, so the source covers the
        // target exactly once.
        const float corners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
        device.ImmediateBegin(kPrimitiveQuads);
        for (const float* c : corners)
        {
            device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
            device.ImmediateVertex(c[0], c[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    // Released only now because the draw above samples it.
    GetRenderBufferManager().ReleaseTempBuffer(source);
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetWireframe(wireframe);
    return blurred;
}
