#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    Kesto::Material* BlitCopyMaterial()
    {
        static Kesto::Material* s_Material = nullptr;
        if (s_Material != nullptr)
            return s_Material;
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString("Hidden/BlitCopy")) : nullptr;
        if (shader != nullptr)
            s_Material = Kesto::Material::CreateMaterial(*shader, 13);
        return s_Material;
    }

    FastPropertyName MainTexName()
    {
        static FastPropertyName s_Name;
        if (!s_Name.IsValid())
            s_Name.Init("_MainTex");
        return s_Name;
    }

    // Corners of [0,1]^2 at z 0.1; a flipped source reads its rows the other way.
    void DrawQuad(GfxDevice& device, bool flipped)
    {
        static const float kCorners[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
        device.ImmediateBegin(kPrimitiveQuads);
        for (const float* corner : kCorners)
        {
            device.ImmediateColor(1, 1, 1, 1);
            device.ImmediateTexCoordAll(corner[0], flipped ? 1.0f - corner[1] : corner[1], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
}

void ImageFilters::GetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    color = depth = nullptr;
    if (texture == nullptr)
        return;
    if (!texture->IsCreated())
        texture->Create();
    color = texture->GetColorSurfaceHandle();
    depth = texture->GetDepthSurfaceHandle();
}

void ImageFilters::SetRenderTarget(RenderTexture* texture, uint32_t flags)
{
    RenderSurfaceHandle colors[1];
    RenderSurfaceHandle depth;
    GetSurfaces(texture, colors[0], depth);
    const int width = texture != nullptr ? texture->GetDataWidth() : 0;
    const int height = texture != nullptr ? texture->GetDataHeight() : 0;
    RenderTexture::SetActiveSurfaces(1, colors, depth, texture, width, height, -1, flags);
    RenderTexture::SetSRGBWriteForTarget(texture);
}

void ImageFilters::BlitMaterial(Texture* source, RenderTexture* destination, Kesto::Material* material, int pass,
    bool setRenderTarget)
{
    if (!HasGfxDevice() || material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const RenderTexture* active = RenderTexture::GetActive();
    const bool msaa = active != nullptr && active->GetAntiAliasing() > 1;
    if (msaa || setRenderTarget)
        SetRenderTarget(destination, msaa ? 2 : 0);
    bool flipped = false;
    if (source != nullptr)
    {
        if (material->HasProperty(MainTexName()))
            material->SetTexture(MainTexName(), source);
        flipped = source->GetTexelSizeY() < 0.0f;
    }
    DeviceMVPMatricesState saved;
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false);
    const int passes = material->GetPassCount();
    if (pass == -1)
        for (int i = 0; i < passes; ++i)
        {
            material->SetPass(i);
            DrawQuad(device, flipped);
        }
    else if (pass >= 0 && pass < passes)
    {
        material->SetPass(pass);
        DrawQuad(device, flipped);
    }
    else
        ErrorString("Invalid pass number for Graphics.Blit");
    saved.Restore();
}

void ImageFilters::Blit(Texture* source, RenderTexture* destination)
{
    BlitMaterial(source, destination, BlitCopyMaterial(), -1, true);
}
