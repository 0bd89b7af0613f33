/*
 * Turns the stored, streamed, downloaded or script-made audio of a clip into sounds of the audio
 * kit and starts channels on them. GetSoundMode and BuildCreationInfo translate the clip's fields,
 * CreateSound picks the source, and LoadSound keeps the result in m_Sound and reads the real
 * format back. CreateChannel plays that sound or, for streams, finds or makes an instance that is
 * free. SetData and GetData convert between floats and the locked bytes of sounds that are not
 * streams.
 */
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include "Platform/AudioKit/PcmLayout.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

namespace
{
    // True for the types that GetSoundMode plays from memory as compressed samples when m_Stream
    // is 1; other types become streams over the same memory.
    bool IsCompressedSampleType(int type)
    {
        switch (type)
        {
            case 2: case 9: case 10: case 12: case 13: case 17: case 20: case 21: case 22: return true;
            default: return false;
        }
    }

    AudioManager* Manager() { return GetAudioManagerPtr(); }

    // Locked regions carry no alignment promise.
    template<typename T>
    void StoreSample(uint8_t* out, unsigned index, T value)
    {
        // The index counts samples, not bytes: sample 3 of an int16_t goes to byte 6.
        std::memcpy(out + size_t(index) * sizeof(T), &value, sizeof(T));
    }

    template<typename T>
    T ClampToInt(double value, double low, double high)
    {
        // Truncated toward zero, then held in the format's signed range.
        double v = value < 0 ? std::ceil(value) : std::floor(value);
        // The range is applied before the cast, because converting a double that does not fit to
        // an integer is undefined. At 16 bits an input of 1.0 arrives as 32768.0 and is held at
        // 32767.
        v = std::min(high, std::max(low, v));
        return T(v);
    }
}

// Takes the extension without its dot, in upper or lower case: "MP3" gives kSoundTypeMPEG, while
// ".mp3", null and unknown text give 0. RefreshFormat treats a type of 0 as not yet known.
int GetAudioTypeFromExtension(const char* extension)
{
    std::string ext(extension != nullptr ? extension : "");
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "ogg") return kSoundTypeOggVorbis;
    if (ext == "mp2" || ext == "mp3") return kSoundTypeMPEG;
    if (ext == "wav") return kSoundTypeWAV;
    if (ext == "it") return kSoundTypeIT;
    if (ext == "xm") return kSoundTypeXM;
    if (ext == "s3m") return kSoundTypeS3M;
    if (ext == "mod") return kSoundTypeMOD;
    return 0;
}

bool IsWebStreamAudioTypeSupported(int type)
{
    return type != kSoundTypeOggVorbis;
}

bool IsTrackerAudioType(int type)
{
    return type == kSoundTypeIT || type == kSoundTypeMOD || type == kSoundTypeS3M || type == kSoundTypeXM;
}

// A new clip has no sound, and its m_LoadState of 3 stays until a load succeeds or a sound is
// handed in, which sets 0.
AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Frequency(0), m_Type(0), m_Format(0), m_Channels(0), m_3D(true), m_UseHardware(false),
      m_BitsPerSample(0), m_AudioData(kMemAudioData), m_Stream(0), m_StreamedOffset(0), m_StreamedSize(0), m_UserClip(false),
      m_UserLength(0), m_UserStream(true), m_Download(nullptr), m_WebClip(false), m_Sound(nullptr), m_LoadState(3),
      m_ScriptDomain(nullptr), m_ReaderMethod(nullptr), m_PositionMethod(nullptr), m_StreamWhileDownloading(false)
{
}

AudioClip::~AudioClip()
{
    // Sounds made from the download are released before the clip gives up its reference to it. The
    // download is also told to forget the clip first, as it can outlive it.
    ReleaseSounds();
    if (m_Download != nullptr)
    {
        m_Download->SetAudioClip(nullptr);
        m_Download->Release();
        m_Download = nullptr;
    }
}

void AudioClip::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // With the bit of value 2 set in mode no sound is made here; AwakeOnLoadingThread is the other
    // entry that makes one.
    if (!(mode & 2))
        LoadSound();
}

void AudioClip::AwakeOnLoadingThread()
{
    LoadSound();
}

// Stores the data and settings without touching the current sound. They take effect at the next
// LoadSound, whereas SetDataFromMemory loads at once.
void AudioClip::SetAudioData(const uint8_t* bytes, size_t length, int type, int format, int streamMode, bool threeD)
{
    m_AudioData.assign(bytes, bytes + length);
    m_Type = type;
    m_Format = format;
    m_Stream = streamMode;
    m_3D = threeD;
}

// The first source that applies decides how the kit opens the clip: web, user, streamed file, then
// bytes in memory. For bytes in memory, m_Stream 1 with type 13 gives a compressed sample, with
// type 5 a stream, and m_Stream 0 gives kModeOpenMemory alone.
Mode AudioClip::GetSoundMode() const
{
    Mode mode = kMode3DCustomRolloff | kModeMpegSearch | kModeSoftware | kModeLoopNormal | (m_3D ? kMode3D : kMode2D);
    if (m_WebClip)
        mode |= kModeCreateStream;
    else if (m_UserClip)
        mode |= kModeOpenUser | (m_UserStream ? Mode(kModeCreateStream) : Mode(0));
    else if (!m_StreamedPath.empty())
        mode |= kModeCreateStream;
    else if (m_Stream != 1)
        mode |= kModeOpenMemory;
    else
        mode |= kModeOpenMemory | (IsCompressedSampleType(m_Type) ? kModeCreateCompressedSample : kModeCreateStream);
    // Such data need not state its exact length, so the kit is asked to work it out for the length
    // queries.
    if (IsTrackerAudioType(m_Type) || m_Type == kSoundTypeMPEG)
        mode |= kModeAccurateTime;
    return mode;
}

CreateSoundExInfo AudioClip::BuildCreationInfo() const
{
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.suggestedSoundType = SoundType(m_Type);
    info.format = SoundFormat(m_Format);
    info.length = unsigned(m_AudioData.size());
    info.defaultFrequency = m_Frequency;
    info.numChannels = m_Channels;
    info.userData = const_cast<AudioClip*>(this);
    if (m_UserClip)
    {
        // Four bytes for each float sample: 2 channels of 48000 frames make 384000 bytes. The
        // product is formed in 64 bits so that it can be checked before it is narrowed, and a
        // length that is not positive or does not fit becomes 0, which CreateSound refuses.
        const int64_t length = int64_t(m_Channels) * int64_t(m_UserLength) * 4;
        info.length = length > 0 && length <= int64_t(0x7fffffff) ? unsigned(length) : 0;
        info.pcmReadCallback = &ClipPCMReadCallback;
        info.pcmSetPositionCallback = &ClipPCMSetPositionCallback;
    }
    else if (!m_StreamedPath.empty())
    {
        // Offset and size pick out the clip's own part of the file at m_StreamedPath.
        info.length = m_StreamedSize;
        info.fileOffset = m_StreamedOffset;
    }
    return info;
}

Sound* AudioClip::CreateSoundFromData()
{
    AudioManager* manager = Manager();
    if (manager == nullptr)
        return nullptr;
    const Mode mode = GetSoundMode();
    CreateSoundExInfo info = BuildCreationInfo();
    if (m_StreamedPath.empty())
    {
        // The bytes are also gone after an earlier call gave them up below; Reload then goes back
        // to the disk for them.
        if (m_AudioData.empty())
            return nullptr;
        // The name argument carries the bytes themselves here, not a path, and info.length gives
        // their number.
        Sound* sound = manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), mode, &info, m_UseHardware);
        // The kit has copied or decoded the bytes of a sample. A clip read from a file can read them
        // again after a restart of the audio system; one made at run time keeps them for that.
        if (sound != nullptr && !(mode & kModeCreateStream) && !(mode & kModeCreateCompressedSample) && IsPersistent())
            m_AudioData.clear_dealloc();
        return sound;
    }
    return manager->CreateSound(m_StreamedPath.c_str(), mode, &info, m_UseHardware);
}

Sound* AudioClip::CreateSound()
{
    AudioManager* manager = Manager();
    if (manager == nullptr)
        return nullptr;
    if (m_WebClip && m_Download != nullptr)
    {
        // Unless the clip may play during the download, null here means that the data is still on
        // its way; ReadyToPlay tries again at each call.
        if (!m_StreamWhileDownloading && m_Download->GetProgress() != 1.0f)
            return nullptr;
        Sound* sound = manager->CreateWebStreamSound(m_Download, m_3D, m_Type, m_Format, m_Frequency, m_Channels, m_StreamWhileDownloading);
        // Every bytes have come and the kit still refuses them: not a sound of that type. The
        // clip stays silent, and the script's log says why once (the clip is asked again each
        // time a script looks at it).
        if (sound == nullptr && m_Download->GetProgress() == 1.0f && !m_DownloadDecodeErrorLogged)
        {
            m_DownloadDecodeErrorLogged = true;
            const char* url = m_Download->GetUrl() != nullptr ? m_Download->GetUrl() : "";
            EngineString message = EngineString("The downloaded audio clip could not be decoded (") + url + "): " +
                manager->GetLastErrorText();
            ErrorStringWithInstanceID(message.c_str(), GetInstanceID());
        }
        return sound;
    }
    if (m_UserClip)
    {
        // A user clip longer than 2^31 - 1 bytes is refused.
        CreateSoundExInfo info = BuildCreationInfo();
        if (info.length == 0)
            return nullptr;
        // The name takes the place of a path, since a user sound gets its samples through the
        // callbacks in info.
        return manager->CreateSound(GetName(), GetSoundMode(), &info, m_UseHardware);
    }
    return CreateSoundFromData();
}

bool AudioClip::LoadSound()
{
    // The old sounds go first, so a failed load leaves the clip with no sound at all.
    ReleaseSounds();
    Sound* sound = CreateSound();
    if (sound == nullptr)
        return false;
    m_Sound = sound;
    m_LoadState = 0;
    const Mode mode = GetSoundMode();
    // A software stream enters the list without a channel, so the first CreateStreamInstance call
    // plays this sound instead of opening another.
    if ((mode & kModeCreateStream) && !m_UseHardware && !m_StreamWhileDownloading)
        m_StreamInstances.push_back({ sound, nullptr });
    // Has to run before the hardware branch below, because it reads the format from m_Sound.
    RefreshFormat();
    // A hardware stream is opened here just to learn its format; CreateStreamInstance makes a new
    // sound for each play.
    if (m_UseHardware && (mode & kModeCreateStream))
    {
        m_Sound->release();
        m_Sound = nullptr;
        m_StreamInstances.clear();
    }
    return true;
}

void AudioClip::ReleaseSounds()
{
    // When the list has entries, m_Sound points at one of their sounds, and releasing it here too
    // would release it twice.
    if (m_StreamInstances.empty())
    {
        if (m_Sound != nullptr)
            m_Sound->release();
    }
    for (StreamInstance& instance : m_StreamInstances)
    {
        // The channel is stopped while the sound it plays still exists.
        if (instance.channel != nullptr)
            instance.channel->stop();
        if (instance.sound != nullptr)
            instance.sound->release();
    }
    m_StreamInstances.clear();
    m_Sound = nullptr;
}

void AudioClip::Reload()
{
    PersistentManager* persistent = GetPersistentManagerPtr();
    // The bytes may have been given up once the sample was made, and then the disk has the
    // remaining copy. User and web clips have none there, so they are rebuilt from what they hold.
    if (m_AudioData.empty() && !m_UserClip && !m_WebClip && IsPersistent() && persistent != nullptr)
        persistent->ReloadObjectFromDisk(this);
    else
        LoadSound();
}

bool AudioClip::ReadyToPlay()
{
    // Without a download there is nothing to wait for, so the answer is true even if the clip has
    // no sound. With one, each call tries to load until a sound has been made.
    if (m_Download == nullptr || m_LoadState == 0)
        return true;
    LoadSound();
    m_LoadState = m_Sound != nullptr ? 0 : 3;
    return m_LoadState == 0;
}

// Gives each simultaneous play of a stream its own sound. An instance whose channel has ended is
// used again, and another sound is opened only when none can be. With two instances still playing,
// a third call adds a third; once the first has ended, the next call takes its sound.
Channel* AudioClip::CreateStreamInstance()
{
    AudioManager* manager = Manager();
    if (manager == nullptr)
        return nullptr;
    if (m_UseHardware)
    {
        // The hardware path keeps one sound, so a new play replaces the one before.
        if (m_Sound != nullptr)
            m_Sound->release();
        m_Sound = CreateSoundFromData();
        return m_Sound != nullptr ? manager->PlaySound(m_Sound, true) : nullptr;
    }
    for (StreamInstance& instance : m_StreamInstances)
    {
        bool playing = false, paused = false;
        // A paused channel counts as busy, because its owner may resume it. A failed query counts
        // as free, so a channel that the kit no longer knows does not block the instance.
        if (instance.channel != nullptr && instance.channel->isPlaying(&playing) == kOK && instance.channel->getPaused(&paused) == kOK &&
            (playing || paused))
            continue;
        m_Sound = instance.sound;
        // A source that still holds the old channel has to let go of it before the sound is played
        // for someone else.
        if (instance.channel != nullptr)
            if (AudioSource* owner = AudioSource::GetFromChannel(instance.channel))
                owner->StopChannel(instance.channel);
        Channel* channel = nullptr;
        if (manager->GetKitSystem()->playSound(-1, instance.sound, true, &channel) != kOK)
            continue;
        instance.channel = channel;
        return channel;
    }
    Sound* sound = CreateSound();
    if (sound == nullptr)
        return nullptr;
    Channel* channel = manager->PlaySound(sound, true);
    if (channel == nullptr)
    {
        // The sound is not in the list yet, so nothing else would release it.
        sound->release();
        return nullptr;
    }
    m_Sound = sound;
    m_StreamInstances.push_back({ sound, channel });
    return channel;
}

Channel* AudioClip::CreateChannel()
{
    AudioManager* manager = Manager();
    if (manager == nullptr)
        return nullptr;
    // The sound's own mode counts too: a type learned from the data at load can change the mode
    // the fields give, and a stream sound plays on one channel only.
    const bool stream = (GetSoundMode() & kModeCreateStream) != 0 || IsStream();
    Channel* channel = nullptr;
    if (!stream)
        channel = m_Sound != nullptr ? manager->PlaySound(m_Sound, true) : nullptr;
    else if (m_StreamWhileDownloading)
    {
        // A clip played during its download keeps a single sound, and each new play replaces it
        // with one started afresh on the download.
        if (m_Sound != nullptr)
            m_Sound->release();
        m_Sound = CreateSound();
        channel = m_Sound != nullptr ? manager->PlaySound(m_Sound, true) : nullptr;
    }
    else
        channel = CreateStreamInstance();
    // The channel was started paused, so its mode is set before anything is heard.
    if (channel != nullptr)
        channel->setMode(m_3D ? kMode3D : kMode2D);
    return channel;
}

bool AudioClip::SetDataFromMemory(const uint8_t* bytes, size_t length, bool threeD, bool useHardware, int streamMode, bool webFlag,
    int type, int format)
{
    m_3D = threeD;
    m_UseHardware = useHardware;
    m_Stream = streamMode;
    m_WebClip = webFlag;
    m_Type = type;
    m_Format = format;
    m_AudioData.assign(bytes, bytes + length);
    // The fields are filled first because GetSoundMode and BuildCreationInfo read them during the
    // load.
    return LoadSound();
}

bool AudioClip::CreateUserSound(const EngineString& name, int lengthFrames, int channels, int frequency, bool threeD, bool stream)
{
    // Reset comes before the assignments below so that it cannot overwrite them.
    Reset();
    ReleaseSounds();
    m_UserClip = true;
    m_UserLength = lengthFrames;
    m_UserStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = threeD;
    // User clips hold 32-bit floats, which the four bytes per sample in BuildCreationInfo rely on.
    m_Format = kFormatPCMFloat;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    // The script methods are looked up before the sound is made, because the kit may ask for
    // samples while it creates it.
    SetupScriptCallbacks();
    m_Sound = CreateSound();
    if (m_Sound != nullptr)
        m_LoadState = 0;
    return m_Sound != nullptr;
}

void AudioClip::SetupScriptCallbacks()
{
    // mono_domain_get answers for the calling thread, so this has to run on a thread that is in
    // the script's domain.
    m_ScriptDomain = mono_domain_get();
    MonoObject* instance = static_cast<MonoObject*>(GetCachedScriptingObject());
    ScriptingMethodTable* methods = GetScriptingMethodTable();
    // Without a script object or a method table the two methods keep their values, which are null
    // in a new clip.
    if (instance == nullptr || methods == nullptr)
        return;
    m_ReaderMethod = methods->GetMethod("KestoEngine", "AudioClip", "InvokePCMReaderCallback_Internal", 0);
    m_PositionMethod = methods->GetMethod("KestoEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal", 0);
}

// The clip takes over the sound, and ReleaseSounds releases it later.
bool AudioClip::SetSound(Sound* sound)
{
    ReleaseSounds();
    SetupScriptCallbacks();
    m_Sound = sound;
    m_LoadState = 0;
    RefreshFormat();
    // Gives the sound the same user data that BuildCreationInfo gives to sounds made here.
    if (sound != nullptr)
        sound->setUserData(this);
    return true;
}

void AudioClip::RefreshFormat()
{
    if (m_Sound == nullptr)
        return;
    SoundType type = kSoundTypeUnknown;
    SoundFormat format = kFormatNone;
    int channels = 0, bits = 0;
    if (m_Sound->getFormat(&type, &format, &channels, &bits) == kOK)
    {
        // A type or format that was set beforehand stays and only 0 is filled in, whereas
        // channels, bits, frequency and the 3D flag follow the sound whenever the kit answers.
        if (m_Type == 0)
            m_Type = type;
        if (m_Format == 0)
            m_Format = format;
        m_Channels = channels;
        m_BitsPerSample = bits;
    }
    float frequency = 0.0f, volume = 0.0f, pan = 0.0f;
    int priority = 0;
    if (m_Sound->getDefaults(&frequency, &volume, &pan, &priority) == kOK)
        m_Frequency = int(frequency);
    Mode mode = 0;
    if (m_Sound->getMode(&mode) == kOK)
        m_3D = (mode & kMode3D) != 0;
}

bool AudioClip::IsStream() const
{
    Mode mode = 0;
    return m_Sound != nullptr && m_Sound->getMode(&mode) == kOK && (mode & kModeCreateStream) != 0;
}

// Counts frames, not the samples of all channels: one second of stereo at 48000 Hz gives 48000.
// Without a sound the count is 0.
unsigned AudioClip::GetSampleCount() const
{
    unsigned length = 0;
    if (m_Sound != nullptr)
        m_Sound->getLength(&length, kTimeUnitPCM);
    return length;
}

float AudioClip::GetLengthSeconds() const
{
    unsigned length = 0;
    if (m_Sound != nullptr)
        m_Sound->getLength(&length, kTimeUnitMS);
    return float(length) / 1000.0f;
}

bool AudioClip::CanAccessSamples(const char* streamMessage, int frames, int offset)
{
    if (m_Sound == nullptr)
        return false;
    if (IsStream())
    {
        ErrorStringWithInstanceID(streamMessage, GetInstanceID());
        return false;
    }
    // Negative arguments fail without a message. Fewer than 8 bits would make the bytes per sample
    // zero, and both callers divide by that number.
    return frames >= 0 && offset >= 0 && m_BitsPerSample >= 8 && m_Channels > 0;
}

SoundFormat AudioClip::LockedSampleFormat() const
{
    // The sound's own layout of the locked bytes; the clip's stored format may say otherwise.
    SoundFormat format = kFormatNone;
    // The callers step through the bytes by m_BitsPerSample, so a format of another width cannot
    // be used. After kFormatNone, SetData writes no samples and GetData reports an error.
    if (m_Sound->getFormat(nullptr, &format, nullptr, nullptr) != kOK || BitsOfFormat(format) != m_BitsPerSample)
        return kFormatNone;
    return format;
}

bool AudioClip::LockFrames(int frames, int offset, void** regions, unsigned* lengths)
{
    const int64_t b = m_BitsPerSample / 8;
    // The kit wants bytes: with 2 channels of 16 bits, offset 100 and 50 frames lock 200 bytes
    // from byte 400. The answer can come in two regions, and the callers have to handle both.
    const Result result = m_Sound->lock(unsigned(m_Channels * int64_t(offset) * b), unsigned(m_Channels * int64_t(frames) * b), &regions[0],
        &regions[1], &lengths[0], &lengths[1]);
    if (result != kOK)
    {
        ErrorString((AudioKit::ErrorString)(result));
        return false;
    }
    return true;
}

// Both frames and offset count whole frames, so 100 frames of a stereo clip read 200 floats.
void AudioClip::SetData(const float* floats, int frames, int offset)
{
    if (!CanAccessSamples("Cannot set data on streamed sample", frames, offset))
        return;
    const unsigned total = GetSampleCount();
    if (total < unsigned(frames))
    {
        char message[512];
        snprintf(message, sizeof(message), "Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(),
            int(unsigned(frames) - total));
        WarningString(message);
        frames = int(total);
    }
    const int b = m_BitsPerSample / 8;
    void* regions[2] = {};
    unsigned lengths[2] = {};
    if (!LockFrames(frames, offset, regions, lengths))
        return;
    const SoundFormat format = LockedSampleFormat();
    // Runs on across both regions, so the second one continues in floats where the first stopped.
    size_t next = 0;
    for (int r = 0; r < 2; ++r)
    {
        const unsigned count = lengths[r] / unsigned(b);
        uint8_t* out = static_cast<uint8_t*>(regions[r]);
        for (unsigned i = 0; out != nullptr && i < count; ++i, ++next)
        {
            // A double holds the limits of the 32-bit format exactly, which a float with its 24
            // bits of precision cannot.
            const double v = floats[next];
            switch (format)
            {
                // Full scale is 128 here, so 0.5 is stored as 64 and -1.0 as -128, while 1.0 is
                // held at 127.
                case kFormatPCM8: StoreSample(out, i, ClampToInt<int8_t>(v * 128.0, -128, 127)); break;
                case kFormatPCM16: StoreSample(out, i, ClampToInt<int16_t>(v * 32768.0, -32768, 32767)); break;
                case kFormatPCM32: StoreSample(out, i, ClampToInt<int32_t>(v * 2147483648.0, -2147483648.0, 2147483647.0)); break;
                case kFormatPCMFloat: StoreSample(out, i, float(v)); break;
                default: break;
            }
        }
    }
    // Each successful lock needs this call, with the same pointers and lengths that the lock gave.
    m_Sound->unlock(regions[0], regions[1], lengths[0], lengths[1]);
}

void AudioClip::GetData(float* floats, int frames, int offset)
{
    if (!m_ReadAllowed)
    {
        ErrorStringWithInstanceID("Cannot get data from an audio clip whose download may not be read", GetInstanceID());
        return;
    }
    if (!CanAccessSamples("Cannot get data from streamed sample", frames, offset))
        return;
    const unsigned total = GetSampleCount();
    if (total < unsigned(frames))
    {
        char message[512];
        snprintf(message, sizeof(message), "Data longer than the AudioClip: %s. %i sample(s) copied", GetName(), int(total));
        WarningString(message);
        frames = int(total);
    }
    const int b = m_BitsPerSample / 8;
    void* regions[2] = {};
    unsigned lengths[2] = {};
    if (!LockFrames(frames, offset, regions, lengths))
        return;
    // The byte count of the request, which is what the caller's array is taken to hold. If two
    // regions add up to more, nothing is copied and the sound is unlocked before the return.
    const unsigned asked = unsigned(int64_t(m_Channels) * frames * b);
    if (regions[1] != nullptr && uint64_t(lengths[0]) + lengths[1] > asked)
    {
        char message[128];
        snprintf(message, sizeof(message), "Array can not hold the number of samples (%d)", int(uint64_t(lengths[0]) + lengths[1] - asked));
        WarningString(message);
        m_Sound->unlock(regions[0], regions[1], lengths[0], lengths[1]);
        return;
    }
    const SoundFormat format = LockedSampleFormat();
    size_t next = 0;
    for (int r = 0; r < 2; ++r)
    {
        const uint8_t* in = static_cast<const uint8_t*>(regions[r]);
        if (in == nullptr)
            continue;
        const unsigned count = lengths[r] / unsigned(b);
        if (format == kFormatNone)
        {
            ErrorString("Conversion from this format NOT supported");
            // Leaves just the loop, so the unlock below still runs.
            break;
        }
        for (unsigned i = 0; i < count; ++i)
            floats[next++] = NativeSample(in, i, format);
    }
    m_Sound->unlock(regions[0], regions[1], lengths[0], lengths[1]);
}

size_t AudioClip::GetClipMemorySize() const
{
    unsigned used = 0;
    if (m_Sound != nullptr)
        m_Sound->getMemoryInfo(0xffffffffu, 0xffffffffu, &used, nullptr);
    // For m_Stream 0 the kit's figure for the sound counts, and for 2 the size of its stream
    // buffer.
    switch (m_Stream)
    {
        case 0: return used;
        case 2:
        {
            unsigned size = 0;
            TimeUnit unit = kTimeUnitRawBytes;
            AudioManager* manager = Manager();
            if (manager != nullptr && manager->GetKitSystem() != nullptr)
                manager->GetKitSystem()->getStreamBufferSize(&size, &unit);
            return size;
        }
        case 1:
            if (m_Type == 9 || m_Type == 22)
                return m_AudioData.capacity();
            // The clip's own bytes and the kit's memory both count here: a capacity of 50000 and
            // 8000 used give 58000. Capacity is taken because reserved memory is occupied even
            // when unfilled.
            if (m_Type == kSoundTypeOggVorbis)
                return m_AudioData.capacity() + used;
            return used;
        default: return 0;
    }
}

size_t AudioClip::GetRuntimeMemorySize() const
{
    return NamedObject::GetRuntimeMemorySize() + GetClipMemorySize();
}

KESTO_IMPLEMENT_OBJECT_CLASS(AudioClip)
namespace
{
    // Fills both function slots of the registration below, as the clip has no class-wide work to
    // do in either.
    void DoAudioClipNothing() {}
}
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioClip, &DoAudioClipNothing, nullptr, &DoAudioClipNothing)
