/*
 * Loads a movie asynchronously and plays it into a view or hands it out frame by frame for a
 * texture. loadVideo leads to prepareAsset, whose observers set _itemReady and _assetReady;
 * checkReady joins them into _playerReady, without which playback does not start. For a texture,
 * prepareReader opens a reader on the item's asset and stepToCurrentTime pulls samples from it to
 * keep up with the player's clock. unloadPlayer releases these objects and clears the flags.
 */
#include "Classes/Kesto/VideoPlayer.h"
#include "Classes/Kesto/RenderingSurface.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstring>

using namespace Platform;

VideoPlayer::VideoPlayer()
    : _alive(std::make_shared<bool>(true))
{
    memset(&_videoSampling, 0, sizeof(_videoSampling));
}

VideoPlayer::~VideoPlayer()
{
    unloadPlayer();
    _alive.reset();
}

bool VideoPlayer::CanPlayToTexture(const MediaURL& url)
{
    return IsMainContextGLES2() && url.IsFileURL();
}

void VideoPlayer::reportError(const char* error, const char* failureReason, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, error);
    if (failureReason != nullptr && failureReason[0] != '\0')
        PrintConsole("%s\n", failureReason);
}

void VideoPlayer::reportErrorWithString(const char* text, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, text);
}

bool VideoPlayer::loadVideo(const MediaURL& url)
{
    // True means only that loading has begun. Later failures go to the console, and success
    // arrives through onPlayerReady.
    if (url.scheme.empty())
        return false;
    std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(url);
    if (!asset)
        return false;
    _url = url;
    // The callback captures this and may run after the player is destroyed. The weak pointer
    // expires with _alive, which turns such a late call into a no-op.
    std::weak_ptr<bool> alive = _alive;
    LoadAssetKeysAsynchronously(asset, [this, alive, asset] {
        if (!alive.expired())
            prepareAsset(asset);
    });
    return true;
}

void VideoPlayer::dropItem()
{
    if (!_playerItem)
        return;
    // The player can still share this item, so letting go of it here need not destroy it. Its
    // callbacks capture this and have to come off first.
    _playerItem->RemoveStatusObserver();
    NotificationCenter::Default().RemoveObserver(this, kPlayerItemDidPlayToEndTimeNotification);
    _playerItem.reset();
}

void VideoPlayer::prepareAsset(const std::shared_ptr<MediaAsset>& asset)
{
    static const char* const kKeys[] = { "tracks", "playable" };
    for (const char* key : kKeys)
    {
        std::map<std::string, std::string>::const_iterator it = asset->keyErrors.find(key);
        if (it != asset->keyErrors.end())
        {
            reportError(it->second.c_str(), nullptr, "prepareAsset");
            return;
        }
    }
    if (!asset->playable)
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }

    // Keep the player's current item alive until the player lets go of it.
    std::shared_ptr<PlayerItem> previous = _playerItem;
    dropItem();

    _playerItem = std::make_shared<PlayerItem>(asset);
    _playerItem->ObserveStatus([this](int status) { onItemStatus(status); });
    NotificationCenter::Default().AddObserver(this, kPlayerItemDidPlayToEndTimeNotification, _playerItem.get(), [this](const Notification&) {
        if (delegate != nullptr)
            delegate->onPlayerDidFinishPlayingVideo();
    });

    if (!_player)
    {
        _player.reset(new MediaPlayer(_playerItem));
        _player->ObserveCurrentItem([this](PlayerItem* item) { onCurrentItem(item); });
        _player->allowsExternalPlayback = false;
    }
    // A player kept from an earlier load still has the previous item and is given the new one.
    if (_player->GetCurrentItem() != _playerItem)
        _player->ReplaceCurrentItem(_playerItem);
    else
        _player->SeekTo(CMTimeZero());
}

void VideoPlayer::onCurrentItem(PlayerItem* item)
{
    if (item == nullptr)
        return;
    _itemReady = true;
    checkReady();
}

void VideoPlayer::onItemStatus(int status)
{
    if (status == kPlayerItemFailed)
    {
        reportError(_playerItem->GetError().c_str(), nullptr, "prepareAsset");
        return;
    }
    if (status != kPlayerItemReadyToPlay)
        return;
    const MediaAsset& asset = *_playerItem->GetAsset();
    // Without a video track the size keeps its earlier value, 0 by 0 after unloadPlayer.
    if (asset.hasVideoTrack)
    {
        _videoWidth = asset.naturalWidth;
        _videoHeight = asset.naturalHeight;
    }
    // Set before checkReady, since the delegate may start playback from inside onPlayerReady and
    // prepareReader takes its time range from _duration.
    _duration = _playerItem->GetDuration();
    _assetReady = true;
    checkReady();
}

void VideoPlayer::checkReady()
{
    // The two reports may come in either order; the second one passes. _playerReady then blocks
    // further notifications until unloadPlayer clears it, and it is set before the delegate is
    // called so that playing from the callback works.
    if (_itemReady && _assetReady && !_playerReady)
    {
        _playerReady = true;
        if (delegate != nullptr)
            delegate->onPlayerReady();
    }
}

bool VideoPlayer::_play(VideoPlayerView* view)
{
    if (!_playerReady)
        return false;
    // The view only borrows the player, which _player goes on owning. No reader is opened on this
    // path.
    if (view != nullptr)
        view->player = _player.get();
    else
        prepareReader();
    _curFrameTimestamp = _lastFrameTimestamp = CMTimeZero();
    _player->Play();
    return true;
}

bool VideoPlayer::isPlaying() const
{
    return _playerReady && _player->GetRate() != 0.0f;
}

void VideoPlayer::pause()
{
    if (_playerReady && _player->GetRate() != 0.0f)
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && _player->GetRate() == 0.0f)
        _player->Play();
}

void VideoPlayer::seekToTimestamp(CMTime time)
{
    if (!_player)
        return;
    _player->SeekTo(time);
    _curFrameTimestamp = _lastFrameTimestamp = time;
}

void VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return;
    cleanupAssetReader();
    if (!_url.IsFileURL())
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    std::string error;
    _reader.reset(new AssetReader(_playerItem->GetAsset(), error));
    if (!error.empty())
        reportError(error.c_str(), nullptr, "prepareReader");
    _reader->SetTimeRange(CMTimeZero(), _duration);
    _videoOut = true;
    if (_reader->CanAddOutput())
    {
        _reader->AddOutput();
        if (_reader->StartReading())
        {
            // Drops the sample and sampling state of an earlier run before a new init.
            // _samplingLive records that an init took place, so that release is called only to
            // match one.
            cleanupCVTextureCache();
            VideoSamplingInit(&_videoSampling);
            _samplingLive = true;
        }
        else
        {
            reportError(_reader->GetError().c_str(), nullptr, "prepareReader");
        }
    }
    else
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
    }
}

int VideoPlayer::stepToCurrentTime()
{
    const CMTime time = _player ? _player->GetCurrentTime() : CMTimeZero();
    // A second call at the same player time has nothing to do, so the last frame stays.
    if (CMTimeCompare(time, _curTime) == 0)
        return 0;
    if (_reader->GetStatus() == kAssetReaderReading)
    {
        _curTime = time;
        // Reads on until a frame lies past the player's time, keeping only the last one. With
        // frames at 0, 0.04 and 0.08 s and the player at 0.05 s, it stops at 0.08 and returns 1;
        // at 0.07 s nothing is read and the answer is 0.
        while (_reader->GetStatus() == kAssetReaderReading && CMTimeCompare(_curFrameTimestamp, _curTime) <= 0)
        {
            SampleBuffer next = _reader->CopyNextSampleBuffer();
            // A frame still being decoded: the last one stays until it comes.
            if (!next && _reader->GetStatus() == kAssetReaderReading)
            {
                // Makes the next call differ from _curTime even if the player is paused. Otherwise
                // the equal-time test above would return early and the pending frame would not be
                // fetched.
                _curTime = CMTimeMake(-1, 1);
                return 0;
            }
            _cmSampleBuffer = next;
            // No sample and no longer reading: the movie has ended or the reader has stopped.
            // Later calls skip the reading block and return 0 with an empty buffer.
            if (!_cmSampleBuffer)
            {
                cleanupCVTextureCache();
                return -1;
            }
            _curFrameTimestamp = _cmSampleBuffer->presentationTime;
        }
    }
    if (CMTimeCompare(_lastFrameTimestamp, _curFrameTimestamp) < 0 && _cmSampleBuffer)
    {
        _lastFrameTimestamp = _curFrameTimestamp;
        return 1;
    }
    return 0;
}

unsigned VideoPlayer::curFrameTexture()
{
    if (!_reader)
        return 0;
    // Taken before stepping, as the answer for when no new frame is due.
    const unsigned answer = VideoSamplingCurrentTexture(&_videoSampling);
    switch (stepToCurrentTime())
    {
        case -1: return 0;
        case 1: return VideoSamplingUploadSampleBuffer(&_videoSampling, _cmSampleBuffer, (int)_videoWidth, (int)_videoHeight);
        default: return answer;
    }
}

SampleBuffer VideoPlayer::curFrameSampleBuffer(bool& isNew)
{
    isNew = false;
    if (!_reader)
        return SampleBuffer();
    const int step = stepToCurrentTime();
    if (step < 0)
        return SampleBuffer();
    // A repeated frame is still returned, with isNew false, so the caller can skip copying its
    // pixels.
    isNew = step == 1;
    return _cmSampleBuffer;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    // Rebuilt on each call, one entry per audio track, so repeated volume changes do not pile up.
    _playerItem->audioMix.clear();
    for (int trackID : _playerItem->GetAsset()->audioTrackIDs)
        _playerItem->audioMix.push_back(std::make_pair(trackID, volume));
    return true;
}

float VideoPlayer::durationSeconds() const
{
    return (_duration.flags & kCMTimeFlagsValid) ? (float)CMTimeGetSeconds(_duration) : 0.0f;
}

void VideoPlayer::cleanupCVTextureCache()
{
    _cmSampleBuffer.reset();
    // Release runs only after a matching init, which lets this be called repeatedly or before any
    // playback.
    if (_samplingLive)
        VideoSamplingRelease(&_videoSampling);
    _samplingLive = false;
    memset(&_videoSampling, 0, sizeof(_videoSampling));
}

void VideoPlayer::cleanupAssetReader()
{
    if (_reader)
        _reader->CancelReading();
    _reader.reset();
    _videoOut = false;
}

void VideoPlayer::cleanupPlayer()
{
    if (_player)
    {
        // The observer captures this, so it is removed before the player is torn down.
        _player->RemoveCurrentItemObserver();
        _player->Pause();
        _player.reset();
    }
    dropItem();
}

void VideoPlayer::unloadPlayer()
{
    // Sample and textures go before the reader that supplied them, and the player last. _alive is
    // kept, so the same object can load another movie afterwards.
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoWidth = _videoHeight = 0.0f;
    _duration = _curTime = _curFrameTimestamp = _lastFrameTimestamp = CMTimeZero();
    _playerReady = _assetReady = _itemReady = false;
}
