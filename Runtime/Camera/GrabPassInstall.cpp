#include "Runtime/Camera/GrabPassInstall.h"

#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ShaderPass.h"

namespace
{
    bool GetCurrentCamera(ShaderLang::GrabPassCamera& out)
    {
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        if (RenderTexture* target = RenderTexture::GetActive())
        {
            out.targetWidth = target->GetWidth();
            out.targetHeight = target->GetHeight();
        }
        else
        {
            const Rectf& window = manager->GetWindowRect();
            out.targetWidth = int(window.width);
            out.targetHeight = int(window.height);
        }
        // The pixel rectangle within the target, rounded to whole pixels.
        const Rectf pixels = camera->GetScreenViewportRect(RenderTexture::GetActive() != nullptr);
        out.pixelX = int(pixels.x + 0.5f);
        out.pixelY = int(pixels.y + 0.5f);
        out.pixelWidth = int(pixels.x + pixels.width + 0.5f) - out.pixelX;
        out.pixelHeight = int(pixels.y + pixels.height + 0.5f) - out.pixelY;
        out.hdr = camera->IsHDRUsed();
        out.projection = camera->GetProjectionMatrix();
        out.flippedTarget = HasGfxDevice() && (GetGfxDevice().UsesOpenGLTextureCoords() || GetGfxDevice().GetInvertProjectionMatrix());
        return true;
    }

    Texture* GetTempTexture(int width, int height, int depthFormat, int colorFormat)
    {
        return GetRenderBufferManager().GetTempBuffer(width, height, depthFormat, colorFormat, 0, 0, 1);
    }

    void ReleaseTempTexture(Texture* texture)
    {
        if (RenderTexture* target = dynamic_cast<RenderTexture*>(texture))
            if (RenderBufferManager* manager = GetRenderBufferManagerPtr())
                manager->ReleaseTempBuffer(target);
    }

    void GrabPixels(Texture* texture, int x, int y, int width, int height)
    {
        if (RenderTexture* target = dynamic_cast<RenderTexture*>(texture))
            target->GrabPixels(x, y, width, height);
    }

    void CorrectVerticalTexelSize(Texture* texture, bool positive)
    {
        if (RenderTexture* target = dynamic_cast<RenderTexture*>(texture))
            target->CorrectVerticalTexelSize(positive);
    }

    void SetFilterMode(Texture* texture, int mode)
    {
        if (texture != nullptr)
            texture->SetFilterMode(mode);
    }

    ShaderLang::TexEnv* SetGlobalShaderProperty(Texture* texture, int propertyID)
    {
        ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties();
        return globals != nullptr ? globals->SetTexture(FastPropertyName(propertyID), texture) : nullptr;
    }

    const ShaderLang::GrabPassServices kGrabPassServices = {
        &GetCurrentCamera,
        &GetTempTexture,
        &ReleaseTempTexture,
        &GrabPixels,
        &CorrectVerticalTexelSize,
        &SetFilterMode,
        &SetGlobalShaderProperty,
    };
}

void InstallGrabPassServices()
{
    ShaderLang::SetGrabPassServices(&kGrabPassServices);
    SetRenderBufferPoolClearedHook(&ShaderLang::ForgetGrabTextures);
}
