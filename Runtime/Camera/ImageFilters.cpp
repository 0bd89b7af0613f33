#include "Runtime/Camera/ImageFilters.h"
#include <algorithm>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    Kesto::Material* BlitCopyMaterial()
    {
        // Kept by id: a destroyed material is made again.
        static PPtr<Kesto::Material> s_Material;
        ScriptMapper* mapper = GetScriptMapperPtr();
        return GetHiddenMaterial(s_Material, mapper != nullptr ? mapper->FindShader(EngineString("Hidden/BlitCopy")) : nullptr);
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

namespace
{
    // What the running chain sees; saved and put back around each stage.
    struct ChainState
    {
        bool inFilter = false;
        RenderTexture* source = nullptr;
        RenderTexture* destination = nullptr;
    };
    ChainState s_Chain;

    bool ImageFiltersUsable()
    {
        return RenderTexture::IsEnabled() && GetGraphicsCaps().npotRenderTextureSupport != 0;
    }

    RenderTexture* CreateTemporary(bool withDepth, bool hdr, bool linear, int antiAliasing)
    {
        if (!HasGfxDevice())
            return nullptr;
        GfxDevice& device = GetGfxDevice();
        RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(-1, -1, withDepth ? 2 : 0,
            hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat(), 0, linear && !hdr ? 2 : 1, antiAliasing);
        if (texture != nullptr)
            texture->CorrectVerticalTexelSize(true);
        return texture;
    }

    // The filter's place among its game object's components; -1 when it is not there.
    int ComponentPosition(const ImageFilter& filter)
    {
        Kesto::Component* component = filter.component;
        Kesto::GameObject* go = component != nullptr ? component->GetGameObjectPtr() : nullptr;
        if (go == nullptr)
            return -1;
        for (int i = 0; i < go->GetComponentCount(); ++i)
            if (go->GetComponentPtrAtIndex(i) == component)
                return i;
        return -1;
    }
}

ImageFilters::ImageFilters()
    : m_OpaqueFilters(kMemRenderer), m_FinalFilters(kMemRenderer), m_FirstTemporary(nullptr), m_SecondTemporary(nullptr),
      m_FinalTarget(nullptr)
{
}

ImageFilters::~ImageFilters()
{
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& list = filter.opaque ? m_OpaqueFilters : m_FinalFilters;
    const int position = ComponentPosition(filter);
    size_t at = 0;
    for (size_t i = list.size(); i > 0; --i)
        if (ComponentPosition(list[i - 1]) <= position)
        {
            at = i;
            break;
        }
    list.insert(list.begin() + at, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    for (dynamic_array<ImageFilter>* list : { &m_OpaqueFilters, &m_FinalFilters })
        for (size_t i = list->size(); i > 0; --i)
            if ((*list)[i - 1].component == filter.component && (*list)[i - 1].render == filter.render)
                list->erase(list->begin() + (i - 1));
}

RenderTexture* ImageFilters::GetSourceTexture(bool flag, int mode) const
{
    if (!m_OpaqueFilters.empty() && (!m_FinalFilters.empty() || flag) && (flag || mode != 1))
        return m_SecondTemporary;
    return m_FirstTemporary;
}

void ImageFilters::Prepare(bool force, bool hdr, int antiAliasing)
{
    if (!HasFilters() && !force)
        return;
    if (!ImageFiltersUsable())
    {
        static bool s_Reported = false;
        if (!s_Reported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        s_Reported = true;
        return;
    }
    const bool linear = ActiveColorSpaceIsLinear();
    m_FirstTemporary = CreateTemporary(true, hdr, linear, antiAliasing);
    bool secondHDR = hdr;
    for (const ImageFilter& filter : m_OpaqueFilters)
        if (filter.transformsToLDR)
            secondHDR = false;
    m_SecondTemporary = CreateTemporary(false, secondHDR, linear, antiAliasing);
}

void ImageFilters::ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(texture);
}

RenderTexture* ImageFilters::ReplaceWithLDR(RenderTexture* texture, bool linear)
{
    if (texture == nullptr)
        return nullptr;
    RenderTexture* replacement = CreateTemporary(false, false, linear, 1);
    ReleaseTemporary(texture);
    if (texture == m_FirstTemporary)
        m_FirstTemporary = replacement;
    if (texture == m_SecondTemporary)
        m_SecondTemporary = replacement;
    return replacement;
}

void ImageFilters::DoRender(RenderTexture* target, bool secondTemporary, bool opaqueStage, bool targetFirst, bool hdr)
{
    if (!ImageFiltersUsable() || !HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    m_FinalTarget = RenderTexture::GetActive();
    const bool linear = ActiveColorSpaceIsLinear();

    RenderTexture* source;
    RenderTexture* destination;
    if (opaqueStage)
    {
        source = m_FirstTemporary;
        destination = (!m_FinalFilters.empty() && !targetFirst) || secondTemporary ? m_SecondTemporary : target;
    }
    else
    {
        const bool fromFirst = m_OpaqueFilters.empty() || (m_FinalFilters.empty() && !secondTemporary) ||
            (targetFirst && !secondTemporary);
        source = fromFirst ? m_FirstTemporary : m_SecondTemporary;
        destination = target;
    }

    const ChainState saved = s_Chain;
    s_Chain.inFilter = false;
    s_Chain.source = source;
    s_Chain.destination = destination;

    // The list may change while a script runs: walk a copy.
    dynamic_array<ImageFilter> filters(kMemTempAlloc);
    const dynamic_array<ImageFilter>& stage = opaqueStage ? m_OpaqueFilters : m_FinalFilters;
    filters.assign(stage.begin(), stage.end());
    const size_t n = filters.size();
    RenderTexture* spare = nullptr;
    RenderTexture* carried = nullptr;
    bool hdrLeft = hdr;
    for (size_t i = 0; i < n; ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* d;
        if (i == n - 1)
            d = destination;
        else
        {
            if (filter.transformsToLDR && hdrLeft)
            {
                spare = ReplaceWithLDR(spare, linear);
                hdrLeft = false;
            }
            d = spare != nullptr ? spare : CreateTemporary(false, hdrLeft, linear, 1);
        }

        s_Chain.inFilter = true;
        RenderSurfaceHandle color, depth;
        GetSurfaces(d, color, depth);
        RenderSurfaceHandle sourceColor, sourceDepth;
        GetSurfaces(s_Chain.source, sourceColor, sourceDepth);
        if (color != nullptr)
            device.DiscardContents(color);
        if (depth != nullptr && depth != sourceDepth)
            device.DiscardContents(depth);
        if (filter.component != nullptr && filter.render != nullptr)
            filter.render(*filter.component, source, d);
        s_Chain.inFilter = false;

        RenderTexture* oldSource = source;
        carried = spare;
        if (filter.transformsToLDR && hdr && !hdrLeft)
        {
            if (oldSource == m_FirstTemporary)
                m_FirstTemporary = nullptr;
            if (oldSource == m_SecondTemporary)
                m_SecondTemporary = nullptr;
            ReleaseTemporary(oldSource);
            spare = nullptr;
        }
        else
        {
            spare = oldSource;
            if (spare != nullptr)
                spare->CorrectVerticalTexelSize(true);
        }
        source = i == n - 1 ? carried : d;
    }

    if (!opaqueStage && secondTemporary && n == 0)
    {
        // The camera's image goes into its own rectangle of the target, not over the whole of it.
        SetRenderTarget(target, 0);
        if (RenderManager* manager = GetRenderManagerPtr())
        {
            const int* rect = manager->GetCurrentViewport();
            IntViewport viewport;
            viewport.x = rect[0];
            viewport.y = rect[1];
            viewport.width = unsigned(std::max(rect[2], 0));
            viewport.height = unsigned(std::max(rect[3], 0));
            if (viewport.width > 0 && viewport.height > 0)
            {
                FlipViewportY(device, viewport);
                device.SetViewport(viewport.x, viewport.y, int(viewport.width), int(viewport.height));
            }
        }
        BlitMaterial(source, target, BlitCopyMaterial(), -1, false);
        m_FinalTarget = target;
    }
    else if (n != 0)
        m_FinalTarget = target;

    auto isOwnTemporary = [&](RenderTexture* texture) {
        return texture != nullptr && texture != m_FirstTemporary && texture != m_SecondTemporary && texture != destination;
    };
    if (n != 0)
    {
        if (isOwnTemporary(spare))
            ReleaseTemporary(spare);
        if (source != spare && isOwnTemporary(source))
            ReleaseTemporary(source);
    }

    if (!opaqueStage)
    {
        if (m_FinalTarget == m_SecondTemporary && m_SecondTemporary != nullptr)
            m_FinalTarget = nullptr;
        ReleaseTemporary(m_FirstTemporary);
        if (m_SecondTemporary != m_FirstTemporary)
            ReleaseTemporary(m_SecondTemporary);
        m_FirstTemporary = nullptr;
        m_SecondTemporary = nullptr;
    }
    device.SetSRGBWrite(false);
    s_Chain = saved;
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
    // A filter writing the stage's destination keeps the depth the camera rendered.
    RenderTexture* source = s_Chain.source;
    if (s_Chain.inFilter && texture == s_Chain.destination && source != nullptr && source != texture &&
        source->GetDataWidth() == texture->GetDataWidth() && source->GetDataHeight() == texture->GetDataHeight())
    {
        if (!source->IsCreated())
            source->Create();
        depth = source->GetDepthSurfaceHandle();
    }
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

void ImageFilters::BlitMultiTap(Texture* source, RenderTexture* destination, Kesto::Material* material, int count,
    const Vector2f* offsets)
{
    if (!HasGfxDevice() || material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const RenderTexture* active = RenderTexture::GetActive();
    const bool msaa = active != nullptr && active->GetAntiAliasing() > 1;
    SetRenderTarget(destination, msaa ? 2 : 0);
    bool flipped = false;
    float width = 0.0f, height = 0.0f;
    if (source != nullptr)
    {
        if (material->HasProperty(MainTexName()))
            material->SetTexture(MainTexName(), source);
        flipped = source->GetTexelSizeY() < 0.0f;
        width = float(source->GetGLWidth());
        height = float(source->GetGLHeight());
    }
    static FastPropertyName s_BlurOffsets;
    if (!s_BlurOffsets.IsValid())
        s_BlurOffsets.Init("_BlurOffsets");
    const float stepX = width > 0.0f ? 1.0f / width : 0.0f;
    const float stepY = height > 0.0f ? 1.0f / height : 0.0f;
    DeviceMVPMatricesState saved;
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false);
    static const float kCorners[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        const Vector2f first = count > 0 && offsets != nullptr ? offsets[0] : Vector2f(0, 0);
        material->SetColor(s_BlurOffsets, ColorRGBA(first.x, first.y, 0.0f, flipped ? 1.0f : 0.0f));
        material->SetPass(pass);
        device.ImmediateBegin(kPrimitiveQuads);
        for (const float* corner : kCorners)
        {
            const float u = corner[0], v = flipped ? 1.0f - corner[1] : corner[1];
            for (int j = 0; j < count && offsets != nullptr; ++j)
            {
                const float oy = flipped ? -offsets[j].y : offsets[j].y;
                device.ImmediateTexCoord(j, u + offsets[j].x * stepX, v + oy * stepY, 0.0f);
            }
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    saved.Restore();
}
