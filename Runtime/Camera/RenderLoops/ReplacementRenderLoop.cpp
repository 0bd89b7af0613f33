/*
 * Draws renderers with a replacement shader in place of their materials' own shaders. Both entry
 * points, one for visible nodes and one for render items, collect ReplacementDraw records through
 * AddReplacementDraw and hand them to DrawReplacements, which sorts and draws them under the
 * current camera's view matrix. RenderForwardObjectsIntoCameraTextures builds on the item version
 * to add forward-drawn objects to the pre-pass's depth and normals textures, and sets up the
 * camera's render again after each texture.
 */
#include <algorithm>
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// One draw of a renderer's material slot with the replacement shader.
struct ReplacementDraw
{
    // View-space z for visible nodes and the item's sortDistance for render items. The two scales
    // can differ, but a list is filled from one source only.
    float distance; // larger is nearer
    int subShader;
    Kesto::Material* material;
    // Points into the caller's nodes, which must outlive the draw list.
    const VisibleNode* node;
    Shader* shader;
    // Turned into a subset index by the renderer at draw time, since the two need not be equal.
    int materialSlot;
};
typedef dynamic_array<ReplacementDraw> ReplacementDraws;

// Appends the draw when the replacement shader has a subshader for the material's tag value.
void AddReplacementDraw(ReplacementDraws& draws, Shader& replacement, int tagID, Kesto::Material* material,
    const VisibleNode& node, int slot, float distance)
{
    // The same fallback as in BuildRenderItems, needed again because the material is fetched
    // afresh from the renderer.
    if (material == nullptr)
        material = Kesto::Material::GetDefault();
    if (material == nullptr)
        return;
    // A negative tag means no tag was given and selects subshader 0 without looking at the shader;
    // DrawReplacements checks that it exists.
    const int subShader = tagID < 0 ? 0 : FindReplacementSubShader(replacement, material->GetShader(), tagID);
    if (subShader < 0)
        return;
    draws.push_back({ distance, subShader, material, &node, &replacement, slot });
}

int ReplacementTagID(const char* tag)
{
    return tag != nullptr && tag[0] != '\0' ? ShaderLang::GetTagID(tag) : -1;
}

// The matrix comes from the render manager's current camera. Without one it is the identity, so
// positions are treated as already being in camera space.
Matrix4x4f CurrentWorldToCamera()
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    Matrix4x4f matrix;
    matrix.SetIdentity();
    if (camera != nullptr)
        matrix = camera->GetWorldToCameraMatrix();
    return matrix;
}

void DrawReplacements(ReplacementDraws& draws, const Matrix4x4f& worldToCamera)
{
    // Grouping by subshader comes first and distance only orders draws within a group. A draw at
    // -2 with subshader 1 thus follows one at -50 with subshader 0, while -2 precedes -50 within
    // the same subshader.
    std::sort(draws.begin(), draws.end(), [](const ReplacementDraw& a, const ReplacementDraw& b) {
        if (a.subShader != b.subShader)
            return a.subShader < b.subShader;
        return a.distance > b.distance;
    });
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(worldToCamera.GetPtr());
    for (const ReplacementDraw& draw : draws)
    {
        ShaderLang::IntShader* parsed = draw.shader->GetShaderLangShader();
        // Covers a shader without parsed data and the unchecked subshader 0 of the untagged case.
        if (parsed == nullptr || draw.subShader >= int(parsed->GetSubShaders().size()))
            continue;
        BaseRenderer& renderer = *draw.node->renderer;
        device.SetInverseScale(1.0f);
        // Applied once per draw, ahead of the passes, against the replacement shader and subshader
        // rather than the material's own.
        renderer.ApplyCustomProperties(*draw.material, draw.shader, draw.subShader);
        const int passes = int(parsed->GetSubShader(draw.subShader).GetPasses().size());
        for (int pass = 0; pass < passes; ++pass)
        {
            const ChannelAssigns* channels = draw.material->SetPassWithShader(pass, draw.shader, draw.subShader);
            // A pass that yields no channels is skipped; the remaining passes are still drawn.
            if (channels == nullptr)
                continue;
            device.SetWorldMatrixAndType(draw.node->transformInfo.worldMatrix.GetPtr(), draw.node->transformInfo.transformType);
            renderer.Render(renderer.GetSubsetIndex(draw.materialSlot), *channels);
        }
    }
}
}

void RenderNodesWithShaderReplacement(const VisibleNodes& nodes, Shader& shader, const char* tag)
{
    if (!HasGfxDevice())
        return;
    const int tagID = ReplacementTagID(tag);
    const Matrix4x4f worldToCamera = CurrentWorldToCamera();
    ReplacementDraws draws(kMemTempAlloc);
    // A starting guess only; the list grows when more than a quarter of the nodes give draws.
    draws.reserve(nodes.size() / 4);
    for (const VisibleNode& node : nodes)
    {
        if (node.renderer == nullptr)
            continue;
        const Vector3f centre = node.transformInfo.worldAABB.GetCenter();
        // In front of the camera z is negative, so -2 is nearer than -10 and sorts first. All
        // slots of a renderer share this value.
        const float distance = worldToCamera.MultiplyPoint3(centre).z;
        for (int slot = 0; slot < node.renderer->GetMaterialCount(); ++slot)
            AddReplacementDraw(draws, shader, tagID, node.renderer->GetMaterial(slot), node, slot, distance);
    }
    DrawReplacements(draws, worldToCamera);
}

void RenderItemsWithShaderReplacement(const RenderItems& items, Shader& shader, const char* tag)
{
    if (!HasGfxDevice())
        return;
    const int tagID = ReplacementTagID(tag);
    ReplacementDraws draws(kMemTempAlloc);
    draws.reserve(items.size() / 4);
    // The slot's material is read from the renderer again instead of item.material, and the
    // subshader is chosen anew for this shader, whatever the item already carries.
    for (const RenderItem& item : items)
        if (item.node != nullptr && item.node->renderer != nullptr)
            AddReplacementDraw(draws, shader, tagID, item.node->renderer->GetMaterial(item.materialIndex), *item.node,
                item.materialIndex, item.sortDistance);
    DrawReplacements(draws, CurrentWorldToCamera());
}

void RenderForwardObjectsIntoCameraTextures(Camera& camera, RenderTexture* normals, RenderTexture* depthNormals,
    const RenderItems& items, bool opaqueRun)
{
    // A null normals texture means no pre-pass ran, so there is nothing to add to.
    if (normals == nullptr || items.empty() || !HasGfxDevice())
        return;
    // The transparent run also passes the final-target flag when the camera is set up again after
    // a draw.
    const int restoreFlags = opaqueRun ? kRenderFlagSetRenderTarget : kRenderFlagSetRenderTarget | kRenderFlagSetRenderTargetFinal;
    RenderTexture* target = camera.GetCurrentTargetTexture();
    // The camera target's own depth surface is bound with the new colour surface, so these objects
    // are tested against the depth already drawn. Width and height follow that target to match it.
    RenderSurfaceHandle depth = target != nullptr ? target->GetDepthSurfaceHandle() : nullptr;
    const int width = target != nullptr ? target->GetWidth() : normals->GetWidth();
    const int height = target != nullptr ? target->GetHeight() : normals->GetHeight();
    ScriptMapper* mapper = GetScriptMapperPtr();
    auto drawInto = [&](RenderTexture* texture, const char* shaderName) {
        Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString(shaderName)) : nullptr;
        // Leaving before the surfaces are switched means there is nothing to restore.
        if (shader == nullptr || !shader->IsSupported())
            return;
        RenderSurfaceHandle colors[1] = { texture->GetColorSurfaceHandle() };
        RenderTexture::SetActiveSurfaces(1, colors, depth, texture, width, height, -1, 0);
        RenderItemsWithShaderReplacement(items, *shader, "RenderType");
        // Puts the camera's render target back, since the surfaces set above would otherwise
        // receive the next draws.
        camera.SetupRender(restoreFlags);
    };
    const uint32_t mode = camera.GetDepthTextureMode();
    // Only transparent items go into this texture, and only when the device has native depth
    // textures and the camera asks for depth. The opaque run can add to the depth-and-normals
    // texture alone.
    if (!opaqueRun && GetGraphicsCaps().hasNativeDepthTexture && (mode & kDepthTexDepthBit) != 0)
        drawInto(normals, "Hidden/Camera-DepthTexture");
    if (depthNormals != nullptr && (mode & kDepthTexDepthNormalsBit) != 0)
        drawInto(depthNormals, "Hidden/Camera-DepthNormalTexture");
}
