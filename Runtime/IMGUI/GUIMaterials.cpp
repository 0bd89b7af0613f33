/*
 * Builds the GUI's three materials and its clip texture on first request and keeps them in
 * file-wide references. GetMaterial makes the clip texture before the material, so that the
 * texture can be bound in the material's own sheet as well as in the global one.
 * ApplyGUIClipToDevice sets viewport and matrices, then goes through GUIStyle::SetGUIClipRect,
 * which calls back into SetGUIClipTextureMatrix here. After CleanupGUIMaterials the references are
 * empty and the next request builds new objects.
 */
#include "Runtime/IMGUI/GUIMaterials.h"

#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Filters/Misc/GeneratedTexture.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/IMGUI/GUIClip.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // Held by instance ID rather than raw pointer, so an object destroyed elsewhere resolves to
    // null and the getters make it again.
    PPtr<Kesto::Material> s_Blit, s_Blend, s_Text;
    PPtr<Texture2D> s_ClipTexture;

    Shader* LookUpBuiltinShader(const char* name) { return GetDefaultResourceTable().GetResource<Shader>(name); }
    GUIShaderLookup s_ShaderLookup = &LookUpBuiltinShader;

    // The clip texture's binding: coordinates from eye-linear generation through the clip matrix.
    void BindClipTexture(ShaderLang::PropertySheet& sheet, Texture2D* texture)
    {
        if (ShaderLang::TexEnv* env = sheet.SetTexture(ShaderPropertyID("_GUIClipTexture"), texture))
        {
            env->SetTexGen(kTexGenEyeLinear);
            env->SetMatrixName(ShaderPropertyID("_GUIClipTextureMatrix").index);
        }
    }

    void ClipTexel(unsigned char* texel, int x, int y, int width, int height)
    {
        // In the 16 texel wide texture x = 0 and x = 15 give 0, and x = 1 to 14 give 255 unless y
        // is on the border. Clamped sampling repeats the zero border, so whatever lies outside the
        // clip rectangle reads 0.
        texel[0] = x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 255;
    }

    Kesto::Material* GetMaterial(PPtr<Kesto::Material>& cached, const char* shaderName)
    {
        if (Kesto::Material* material = cached)
            return material;
        // Has to come before the binding below, which looks at s_ClipTexture. The result is not
        // checked: without the texture the material is still made, just unbound.
        InitializeGUIClipTexture();
        Shader* shader = s_ShaderLookup(shaderName);
        // The cache stays empty when the shader is not found, so the next call looks it up again.
        if (shader == nullptr)
            return nullptr;
        Kesto::Material* material = Kesto::Material::CreateMaterial(*shader, 13);
        cached = PPtr<Kesto::Material>(material);
        // A material's sheet lists every texture its passes name, which would hide the global one.
        if (material != nullptr)
            if (Texture2D* clip = s_ClipTexture)
                BindClipTexture(material->GetProperties(), clip);
        return material;
    }
}

void SetGUIShaderLookup(GUIShaderLookup lookup)
{
    s_ShaderLookup = lookup != nullptr ? lookup : &LookUpBuiltinShader;
}

Kesto::Material* GetGUIBlitMaterial()
{
    return GetMaterial(s_Blit, "Internal-GUITextureBlit.shader");
}

Kesto::Material* GetGUIBlendMaterial()
{
    return GetMaterial(s_Blend, "Internal-GUITextureClip.shader");
}

Kesto::Material* GetGUITextMaterial()
{
    return GetMaterial(s_Text, "Internal-GUITextureClipText.shader");
}

Texture2D* InitializeGUIClipTexture()
{
    if (Texture2D* texture = s_ClipTexture)
        return texture;
    Texture2D* texture = BuildGeneratedTexture(kGUIClipTextureSize, kGUIClipTextureSize, kTexFormatAlpha8, &ClipTexel, false);
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    s_ClipTexture = PPtr<Texture2D>(texture);
    // Without a global sheet this binding is skipped; materials made by GetMaterial still get
    // their own.
    if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
        BindClipTexture(*globals, texture);
    return texture;
}

void SetGUIClipTextureMatrix(const Matrix4x4f& matrix)
{
    static int s_Index = -1;
    // The slot index is searched for once and then kept. A failed search returns without writing,
    // and the next call tries again while the index is negative.
    if (s_Index < 0 && !BuiltinShaderParamNames::FindMatrix("_GUIClipTextureMatrix", &s_Index))
        return;
    if (!HasGfxDevice())
        return;
    BuiltinShaderMatrix& slot = GetGfxDevice().GetBuiltinParamValues().GetWritableMatrix(s_Index);
    for (int i = 0; i < 16; ++i)
        slot.m[i] = matrix[i];
}

void ApplyGUIClipToDevice(const GUIClipDeviceState& state)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    SetGLViewport(state.viewport);
    device.SetProjectionMatrix(state.projection.GetPtr());
    // With view and world at identity, eye space equals GUI pixel space, which the eye-linear clip
    // coordinates are generated from.
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
    device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
    // Also updates the clip texture matrix, so rectangle and shader clipping change together.
    GUIStyle::SetGUIClipRect(state.clipRect);
}

bool GetGUIActiveRenderTextureSize(int& width, int& height)
{
    RenderTexture* active = RenderTexture::GetActive();
    // Width and height are left untouched on false, so the caller must test the result before
    // using them.
    if (active == nullptr)
        return false;
    width = active->GetWidth();
    height = active->GetHeight();
    return true;
}

void CleanupGUIMaterials()
{
    // At the engine's clean-up they are gone already; elsewhere they go now.
    for (PPtr<Kesto::Material>* material : { &s_Blit, &s_Blend, &s_Text })
    {
        // The search by ID returns null for an object that is already gone, so nothing is
        // destroyed twice.
        if (Object* object = Object::FindByInstanceID(material->GetInstanceID()))
            DestroySingleObject(object);
        *material = PPtr<Kesto::Material>();
    }
    if (Object* texture = Object::FindByInstanceID(s_ClipTexture.GetInstanceID()))
        DestroySingleObject(texture);
    s_ClipTexture = PPtr<Texture2D>();
}
