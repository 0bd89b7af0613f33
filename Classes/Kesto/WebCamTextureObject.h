#pragma once

#include <memory>
#include <string>
#include "Classes/Kesto/WebCamTexture.h"
#include "Runtime/Graphics/Texture.h"

namespace Kesto
{
// The engine object of a script's camera texture (ClassID 158): the requested capture settings
// and the shell's camera texture that captures into its frame buffer.
class WebCamTexture : public ::Texture
{
    KESTO_DECLARE_OBJECT_CLASS(WebCamTexture, ::Texture, 158, false)
public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    // A new texture with an instance id (the class registry knows 158 only by name).
    static WebCamTexture* Create();

    int GetDataWidth() const override { return m_Capture->GetDataWidth(); }
    int GetDataHeight() const override { return m_Capture->GetDataHeight(); }
    bool HasMipMap() const override { return false; }
    int GetDimension() const override { return 2; }

    void Play() { m_Capture->Play(); }
    void Pause() { m_Capture->Pause(); }
    void Stop() { m_Capture->Stop(); }
    bool IsPlaying() const { return m_Capture->IsPlaying(); }
    // The capture runs and has a frame buffer to read.
    bool IsCapturing() const { return m_Capture->IsCaptureCreated() && m_Capture->IsPlaying(); }

    const std::string& GetDevice() const { return m_Capture->GetDevice(); }
    void SetDevice(const std::string& name) { m_Capture->SetDevice(name); }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedWidth(int width);
    void SetRequestedHeight(int height);
    void SetRequestedFPS(float fps);

    // The frame loop's step: shows a frame that arrived since the last one.
    void UpdateFrame();
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }

    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    void SetWrapMode(int mode) { m_TextureSettings.m_WrapMode = mode; }

    ::WebCamTexture& GetCapture() { return *m_Capture; }
    const ::WebCamTexture& GetCapture() const { return *m_Capture; }

private:
    std::unique_ptr<::WebCamTexture> m_Capture;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    bool m_DidUpdateThisFrame = false;
};

// Every camera texture, from the player's video-texture step and shutdown (main thread).
void UpdateAllWebCamTextures();
void StopAllWebCamTextures();
} // namespace Kesto
