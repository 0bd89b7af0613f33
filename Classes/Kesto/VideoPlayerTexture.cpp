/*
 * Feeds a movie's frames into a scene texture. Load checks the URL and starts the player, and
 * playback begins once Play has been asked for and the movie is ready, whichever comes last.
 * Update then polls the player, fetches the frame due and copies it into the base's image buffer
 * for upload. m_Started separates a first start from a resume.
 */
#include "Classes/Kesto/VideoPlayerTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstring>

using namespace Platform;

VideoPlayerTexture::VideoPlayerTexture(MemoryLabel label, ObjectCreationMode mode)
    : BaseVideoTexture(label, mode)
{
    m_Player.delegate = this;
}

VideoPlayerTexture::~VideoPlayerTexture()
{
    // Detached first, so that unloading cannot call back into an object being destroyed.
    m_Player.delegate = nullptr;
    m_Player.unloadPlayer();
}

VideoPlayerTexture* VideoPlayerTexture::Create()
{
    VideoPlayerTexture* texture = KESTO_NEW(VideoPlayerTexture, kMemTexture)(kMemTexture, kRegisterNow);
    texture->SetHideFlags(13);
    return texture;
}

bool VideoPlayerTexture::Load(const MediaURL& url)
{
    if (!VideoPlayer::CanPlayToTexture(url))
    {
        VideoPlayer::reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    // Reset before loading, so a ready notification for the new movie finds it not started.
    m_Started = m_Finished = false;
    return m_Player.loadVideo(url);
}

int VideoPlayerTexture::GetBufferTextureFormat() const { return kTexFormatBGRA32; }

void VideoPlayerTexture::Play()
{
    BaseVideoTexture::Play();
    if (m_Started)
        m_Player.resume();
    else
        StartWhenReady();
}

void VideoPlayerTexture::Pause()
{
    BaseVideoTexture::Pause();
    m_Player.pause();
}

void VideoPlayerTexture::Stop()
{
    BaseVideoTexture::Stop();
    m_Player.pause();
    // m_Started stays set, so the next Play resumes the rewound movie instead of starting it
    // again.
    m_Player.rewind();
}

void VideoPlayerTexture::onPlayerReady()
{
    if (IsPlaying())
        StartWhenReady();
}

void VideoPlayerTexture::StartWhenReady()
{
    // A refused start leaves m_Started false, and the next call tries again.
    if (!m_Started && m_Player.readyToPlay())
        m_Started = m_Player.playToTexture();
}

void VideoPlayerTexture::Update()
{
    StartWhenReady();
    // The player's sound is mixed up to its clock, and its end noticed, here.
    if (Platform::MediaPlayer* player = m_Player.GetPlatformPlayer())
        player->Poll();
    bool isNew = false;
    const SampleBuffer frame = m_Player.curFrameSampleBuffer(isNew);
    if (frame && isNew)
        CopyFrame(*frame);
}

void VideoPlayerTexture::CopyFrame(const MediaFrame& frame)
{
    // Rejects sizes and strides that would make the row copies below read past the frame's pixels.
    if (frame.width <= 0 || frame.height <= 0 || frame.bytesPerRow < frame.width * 4 ||
        frame.pixels.size() < (size_t)frame.bytesPerRow * (size_t)frame.height)
        return;
    if (GetDataWidth() != frame.width || GetDataHeight() != frame.height || GetImageBuffer() == nullptr)
        InitVideoMemory(frame.width, frame.height);
    uint32_t* buffer = GetImageBuffer();
    if (buffer == nullptr)
    {
        UploadTextureData();
        return;
    }
    // The buffer keeps the bottom row first; the frame's rows come top first.
    const size_t row = (size_t)frame.width * 4;
    // Source rows step by bytesPerRow, target rows by the padded width in pixels. With height 2,
    // frame row 0 lands in buffer row 1 and frame row 1 in row 0.
    for (int y = 0; y < frame.height; ++y)
        memcpy(buffer + (size_t)(frame.height - 1 - y) * GetPaddedWidth(), &frame.pixels[(size_t)y * frame.bytesPerRow], row);
    UploadTextureData();
}
