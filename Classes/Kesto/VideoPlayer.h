#pragma once

#include "Classes/Kesto/VideoSampling.h"
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/View.h"
#include <memory>

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() {}
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

// A view that shows a player; the player is dropped with the view.
class VideoPlayerView : public Platform::View
{
public:
    explicit VideoPlayerView(const Platform::ViewRect& frame) : Platform::View(frame) {}
    ~VideoPlayerView() override { player = nullptr; }
    Platform::MediaPlayer* player = nullptr;
};

// Opens a movie from a URL and plays it into a view or, frame by frame, into a GL texture.
// Main thread only.
class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    VideoPlayerDelegate* delegate = nullptr;

    static bool CanPlayToTexture(const Platform::MediaURL& url);

    bool loadVideo(const Platform::MediaURL& url);
    bool playToView(VideoPlayerView* view) { return _play(view); }
    bool playToTexture() { return _play(nullptr); }
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind() { seekToTimestamp(Platform::CMTimeZero()); }
    void seekTo(float seconds) { seekToTimestamp(Platform::CMTimeMakeWithSeconds(seconds, 1)); }
    void seekToTimestamp(Platform::CMTime time);
    unsigned curFrameTexture();
    // The frame curFrameTexture would upload, for a texture that keeps its own pixels: isNew when
    // it was not handed out before; null once no frame is left.
    Platform::SampleBuffer curFrameSampleBuffer(bool& isNew);
    bool setAudioVolume(float volume);
    bool readyToPlay() const { return _playerReady; }
    void videoSize(float& width, float& height) const { width = _videoWidth; height = _videoHeight; }
    Platform::CMTime duration() const { return _duration; }
    float durationSeconds() const;
    void unloadPlayer();

    static void reportError(const char* error, const char* failureReason, const char* category);
    static void reportErrorWithString(const char* text, const char* category);

    // The platform objects, for the layer's owner and tests.
    Platform::MediaPlayer* GetPlatformPlayer() const { return _player.get(); }
    Platform::PlayerItem* GetPlayerItem() const { return _playerItem.get(); }
    const CMVideoSampling& GetSampling() const { return _videoSampling; }

private:
    bool _play(VideoPlayerView* view);
    void prepareAsset(const std::shared_ptr<Platform::MediaAsset>& asset);
    void prepareReader();
    void onItemStatus(int status);
    void onCurrentItem(Platform::PlayerItem* item);
    void checkReady();
    // Steps the reader to the player's time: 1 when a new frame is due, 0 when the last stays,
    // -1 when no frame is left (the texture state is released).
    int stepToCurrentTime();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void dropItem();

    std::shared_ptr<Platform::PlayerItem> _playerItem;
    std::unique_ptr<Platform::MediaPlayer> _player;
    std::unique_ptr<Platform::AssetReader> _reader;
    bool _videoOut = false;
    Platform::SampleBuffer _cmSampleBuffer;
    CMVideoSampling _videoSampling;
    bool _samplingLive = false;
    Platform::CMTime _duration, _curTime, _curFrameTimestamp, _lastFrameTimestamp;
    float _videoWidth = 0.0f, _videoHeight = 0.0f;
    bool _playerReady = false, _assetReady = false, _itemReady = false;
    Platform::MediaURL _url;
    std::shared_ptr<bool> _alive;
};
