/*
 * Feeds the sound kit from two live sources: the bytes of a download, read through file callbacks,
 * and samples computed by script methods. InitWebStream settles the sound type and ties clip and
 * download together before it calls LoadSound. CreateWebStreamSound gives the kit the WWW pointer
 * in place of a file name; WebStreamOpen casts it back and allocates the state that read and seek
 * use and close deletes. The PCM callbacks find their clip through the sound's user data instead.
 * Partial download data is read only between LockPartialData and UnlockPartialData.
 */
#include "Runtime/Audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptCallScope.h"
#include "Runtime/Audio/ScriptBuffers.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

namespace
{
    // State of one open: its own read position, and a size that is estimated once at open and not
    // updated as more bytes arrive.
    struct WebStreamFile
    {
        WWW* download;
        size_t position;
        unsigned size;
    };
}

unsigned EstimateWebStreamSize(size_t received, float progress)
{
    double size = double(received);
    if (progress > 0.0f)
    {
        const double estimate = (1.0 / double(progress)) * double(received);
        // Zero, negative and NaN progress fail the test above, so the received count stands.
        if (std::isfinite(estimate))
            size = estimate;
    }
    // The cap comes before the cast, because converting a double outside the range of unsigned is
    // undefined. 3,000,000,000 bytes at 0.25 give 12,000,000,000 and return 0xffffffff.
    return size > 4294967295.0 ? 0xffffffffu : unsigned(size);
}

Result WebStreamOpen(const char* name, int, unsigned int* fileSize, void** handle, void** userData)
{
    // The name is not text: CreateWebStreamSound passed the download's address through it.
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (download == nullptr)
        return kErrInvalidParam;
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    // With no bytes there is nothing to base a size on, so the open fails before any state is
    // allocated.
    if (received == 0)
    {
        download->UnlockPartialData();
        return kErrNotReady;
    }
    WebStreamFile* file = new WebStreamFile{ download, 0, EstimateWebStreamSize(received, download->GetProgress()) };
    if (fileSize != nullptr)
        *fileSize = file->size;
    *handle = download;
    *userData = file;
    download->UnlockPartialData();
    return kOK;
}

Result WebStreamClose(void* handle, void* userData)
{
    if (handle == nullptr)
        return kErrInvalidParam;
    // Only the open's state goes; the open took no reference on the download, so none is dropped
    // here.
    delete static_cast<WebStreamFile*>(userData);
    return kOK;
}

Result WebStreamRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData)
{
    WebStreamFile* file = static_cast<WebStreamFile*>(userData);
    if (handle == nullptr || file == nullptr)
        return kErrInvalidParam;
    WWW* download = file->download;
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    // A seek may go as far as the estimated size, ahead of what has arrived. This test also keeps
    // the unsigned subtraction below from wrapping.
    if (received < file->position)
    {
        download->UnlockPartialData();
        return kErrNotReady;
    }
    const size_t n = std::min<size_t>(received - file->position, sizeBytes);
    if (n > 0)
        memcpy(buffer, download->GetPartialData() + file->position, n);
    file->position += n;
    download->UnlockPartialData();
    if (bytesRead != nullptr)
        *bytesRead = unsigned(n);
    // A short read reports end of file even while the download still runs, and its bytes still
    // count. With 1000 received, position 900 and a request for 256, it copies 100 and returns
    // kErrFileEOF.
    return n < sizeBytes ? kErrFileEOF : kOK;
}

Result WebStreamSeek(void* handle, unsigned int position, void* userData)
{
    WebStreamFile* file = static_cast<WebStreamFile*>(userData);
    if (handle == nullptr || file == nullptr)
        return kErrInvalidParam;
    AudioClip* clip = file->download->GetAudioClip();
    // A clip that plays during its download refuses every seek. Otherwise the estimated end itself
    // is still a valid position.
    if ((clip != nullptr && clip->StreamsWhileDownloading()) || position > file->size)
        return kErrFileCouldNotSeek;
    file->position = position;
    return kOK;
}

Sound* AudioManager::CreateWebStreamSound(WWW* download, bool threeD, int type, int format, int frequency, int channels,
    bool streamWhileDownloading)
{
    if (m_System == nullptr)
        return nullptr;
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.decodeBufferSize = 16384;
    info.suggestedSoundType = SoundType(type);
    info.format = SoundFormat(format);
    info.defaultFrequency = frequency;
    info.numChannels = channels;
    info.fileOpen = &WebStreamOpen;
    info.fileClose = &WebStreamClose;
    info.fileRead = &WebStreamRead;
    info.fileSeek = &WebStreamSeek;
    info.userData = download;
    Mode mode = kMode3DCustomRolloff | kModeLoopNormal | kModeSoftware | (threeD ? kMode3D : kMode2D);
    if (type == kSoundTypeRaw)
        mode |= kModeOpenRaw;
    mode |= type == kSoundTypeMPEG ? kModeMpegSearch : kModeIgnoreTags;
    mode |= streamWhileDownloading ? kModeCreateStream : kModeCreateSample;
    Sound* sound = nullptr;
    // The WWW pointer travels as the name and must stay valid while the kit can still call the
    // file callbacks.
    if (!CheckKitResult(m_System->createSound(reinterpret_cast<const char*>(download), mode, &info, &sound)))
        return nullptr;
    sound->setMode(kModeLoopOff);
    return sound;
}

// Each refusal returns before the download is linked or retained, so on false the caller's
// reference count is unchanged. Without a download, only the stream flag, the buffer and the load
// remain.
bool AudioClip::InitWebStream(WWW* download, bool stream, int audioType)
{
    if (download != nullptr)
    {
        const char* url = download->GetUrl() != nullptr ? download->GetUrl() : "";
        std::string last(url);
        const size_t query = last.find_first_of("?#");
        if (query != std::string::npos)
            last.resize(query);
        last = last.substr(last.find_last_of('/') == std::string::npos ? 0 : last.find_last_of('/') + 1);
        const size_t dot = last.find_last_of('.');
        std::string ext = dot == std::string::npos ? std::string() : last.substr(dot + 1);
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // An explicit type wins over the extension.
        m_Type = audioType != 0 ? audioType : GetAudioTypeFromExtension(ext.c_str());
        if (m_Type == 0)
        {
            char message[1024];
            snprintf(message, sizeof(message), "Unable to determine the audio type from the URL (%s) . Please specify the type.", url);
            ErrorStringWithInstanceID(message, GetInstanceID());
            return false;
        }
        if (stream && IsTrackerAudioType(m_Type))
        {
            ErrorStringWithInstanceID(
                "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.",
                GetInstanceID());
            return false;
        }
        if (!IsWebStreamAudioTypeSupported(m_Type))
        {
            char message[256];
            snprintf(message, sizeof(message), "Streaming of '%s' on this platform is not supported", ext.c_str());
            ErrorString(message);
            return false;
        }
        m_Download = download;
        // The link back lets WebStreamSeek find the clip, and the reference keeps the download
        // alive for it. Both must be in place before LoadSound.
        download->SetAudioClip(this);
        download->Retain();
        m_WebClip = true;
    }
    m_StreamWhileDownloading = stream;
    {
        // The inner block releases the mutex before LoadSound runs, as a std::mutex must not be
        // locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StreamBuffer.reserve(65536);
    }
    // The result is not passed on: true means the download was accepted, not that a sound exists
    // yet.
    LoadSound();
    return true;
}

// Fills the kit's buffer with floats from the script's reader method. Every early exit returns kOK
// and leaves the part not yet written as the kit handed it over.
Result ClipPCMReadCallback(Sound* sound, void* data, unsigned int dataBytes)
{
    void* user = nullptr;
    if (sound == nullptr || sound->getUserData(&user) != kOK || user == nullptr)
        return kOK;
    AudioClip* clip = static_cast<AudioClip*>(user);
    AudioManager* manager = GetAudioManagerPtr();
    AudioScriptCallScope scope(clip->GetScriptDomain());
    if (!scope.Ready() || manager == nullptr || clip->GetReaderMethod() == nullptr)
        return kOK;
    ScriptBuffers* buffers = manager->GetScriptBuffers();
    MonoObject* instance = static_cast<MonoObject*>(clip->GetCachedScriptingObject());
    if (buffers == nullptr || !buffers->IsValid() || instance == nullptr)
        return kOK;
    // A request larger than the array is served in pieces, one callback each.
    float* out = static_cast<float*>(data);
    unsigned remaining = dataBytes / 4;
    while (remaining > 0)
    {
        // With a capacity of 400, a request of 4096 bytes is 1024 floats and takes three calls:
        // 400, 400 and 224.
        const int count = int(std::min<unsigned>(remaining, unsigned(buffers->GetReaderCapacity())));
        MonoArray* array = buffers->GetReaderArray(count);
        ScriptingInvocation invocation(clip->GetReaderMethod());
        invocation.object = instance;
        invocation.objectInstanceIDContextForException = clip->GetInstanceID();
        invocation.Arguments().AddObject(reinterpret_cast<MonoObject*>(array));
        MonoException* exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
            return kOK;
        memcpy(out, mono_array_addr_with_size(array, sizeof(float), 0), size_t(count) * sizeof(float));
        out += count;
        remaining -= unsigned(count);
    }
    return kOK;
}

// Tells the script where reading continues. The time unit is ignored, and a script exception does
// not change the result the kit gets.
Result ClipPCMSetPositionCallback(Sound* sound, int, unsigned int position, TimeUnit)
{
    void* user = nullptr;
    if (sound == nullptr || sound->getUserData(&user) != kOK || user == nullptr)
        return kOK;
    AudioClip* clip = static_cast<AudioClip*>(user);
    AudioScriptCallScope scope(clip->GetScriptDomain());
    MonoObject* instance = static_cast<MonoObject*>(clip->GetCachedScriptingObject());
    if (!scope.Ready() || clip->GetPositionMethod() == nullptr || instance == nullptr)
        return kOK;
    ScriptingInvocation invocation(clip->GetPositionMethod());
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = clip->GetInstanceID();
    invocation.Arguments().AddInt(int(position));
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
    return kOK;
}
