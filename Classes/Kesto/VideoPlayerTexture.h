#pragma once

#include "Classes/Kesto/VideoPlayer.h"
#include "Runtime/Graphics/BaseVideoTexture.h"

// A texture of the scene that shows a movie of the shell's video player frame by frame: the
// player's texture path (file URLs only) hands each frame due at the movie's time to the video
// texture base, which pads and uploads it in place. Made in code and hidden; never saved.
class VideoPlayerTexture : public BaseVideoTexture, private VideoPlayerDelegate
{
public:
    VideoPlayerTexture(MemoryLabel label, ObjectCreationMode mode);
    ~VideoPlayerTexture() override;
    static VideoPlayerTexture* Create();

    void AwakeAfterLoad(int) override {}
    void AwakeOnLoadingThread() override {}
    void ResetFromContext() override {}
    bool HasPerObjectTypeTree() const override { return false; }
    TextureID GetUnscaledTextureID() const override { return GetTextureID(); }
    void ApplySettings() override {}

    // Starts loading the movie; false when the URL cannot be played to a texture.
    bool Load(const Platform::MediaURL& url);
    // Plays once the movie is ready.
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Update() override;
    int GetBufferTextureFormat() const override;
    bool HasFinished() const { return m_Finished; }
    VideoPlayer& GetPlayer() { return m_Player; }

private:
    void onPlayerReady() override;
    void onPlayerDidFinishPlayingVideo() override { m_Finished = true; }
    void StartWhenReady();
    void CopyFrame(const Platform::MediaFrame& frame);

    VideoPlayer m_Player;
    bool m_Started = false;
    bool m_Finished = false;
};
